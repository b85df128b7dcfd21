// A* over the walk grid and the smoothing of its result.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/nav/nav_grid.h"

namespace seven {

namespace {

constexpr float kSqrt2 = 1.41421356f;

/// Octile distance in cells: the exact cost of an unobstructed 8-neighbour walk.
float octile(int ax, int ay, int bx, int by) {
    int dx = std::abs(ax - bx), dy = std::abs(ay - by);
    return static_cast<float>(std::max(dx, dy)) + (kSqrt2 - 1.0f) * static_cast<float>(std::min(dx, dy));
}

} // namespace

NavPath NavGrid::findPath(Vec2 from, Vec2 to, float radius, int maxExpanded) {
    NavPath path;
    radius = std::max(0.0f, radius);
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y))
        return path;
    if (w_ == 0 || lineOfSight(from, to, radius)) {
        path.corners.push_back(to);
        return path;
    }

    // Points off the grid are open ground: search from and to the nearest border cell.
    int sx = std::clamp(cellX(from.x), 0, w_ - 1), sy = std::clamp(cellY(from.y), 0, h_ - 1);
    int gx = std::clamp(cellX(to.x), 0, w_ - 1), gy = std::clamp(cellY(to.y), 0, h_ - 1);
    const int searchRings = static_cast<int>(std::ceil(8.0f / cell_));
    bool startFree = passable(sx, sy, radius);
    if (!startFree) {
        int c = nearestPassableCell(sx, sy, radius, searchRings, from);
        if (c < 0) return path;
        sx = c % w_;
        sy = c / w_;
    }
    // A goal inside an obstacle moves to the nearest free cell. With none near, the goal cell
    // stays blocked and the search ends at the closest cell it reaches.
    const bool goalMoved = !passable(gx, gy, radius);
    if (goalMoved) {
        if (int c = nearestPassableCell(gx, gy, radius, searchRings, to); c >= 0) {
            gx = c % w_;
            gy = c / w_;
        }
    }

    if (++stamp_ == 0) {
        // The stamp wrapped: old marks would look current.
        for (auto& n : nodes_)
            n.stamp = 0;
        stamp_ = 1;
    }
    using Entry = std::pair<float, int>; // f, cell; a min-heap through std::greater
    std::vector<Entry> open;
    auto touch = [this](int i) -> Node& {
        Node& n = nodes_[i];
        if (n.stamp != stamp_) n = Node{std::numeric_limits<float>::max(), -1, stamp_, false};
        return n;
    };
    const int start = index(sx, sy), goal = index(gx, gy);
    touch(start).g = 0.0f;
    open.push_back({octile(sx, sy, gx, gy), start});
    int best = start;
    float bestH = octile(sx, sy, gx, gy), bestG = 0.0f;
    bool reached = false;
    static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};

    while (!open.empty() && path.expanded < maxExpanded) {
        std::pop_heap(open.begin(), open.end(), std::greater<>());
        int cur = open.back().second;
        open.pop_back();
        Node& cn = touch(cur);
        if (cn.closed) continue;
        cn.closed = true;
        ++path.expanded;
        int cx = cur % w_, cy = cur / w_;
        float h = octile(cx, cy, gx, gy);
        if (h < bestH || (h == bestH && cn.g < bestG)) {
            best = cur;
            bestH = h;
            bestG = cn.g;
        }
        if (cur == goal) {
            reached = true;
            break;
        }
        for (int k = 0; k < 8; ++k) {
            int nx = cx + kDx[k], ny = cy + kDy[k];
            if (!inside(nx, ny) || !passable(nx, ny, radius)) continue;
            // A diagonal step needs both side cells free, so it never cuts an obstacle's corner.
            if (k >= 4 && (!passable(cx + kDx[k], cy, radius) || !passable(cx, cy + kDy[k], radius)))
                continue;
            int ni = index(nx, ny);
            Node& nn = touch(ni);
            if (nn.closed) continue;
            float g = cn.g + (k >= 4 ? kSqrt2 : 1.0f);
            if (g < nn.g) {
                nn.g = g;
                nn.parent = cur;
                open.push_back({g + octile(nx, ny, gx, gy), ni});
                std::push_heap(open.begin(), open.end(), std::greater<>());
            }
        }
    }

    int end = reached ? goal : best;
    std::vector<Vec2> points;
    for (int i = end; i >= 0; i = nodes_[i].parent) {
        points.push_back(centre(i % w_, i / w_));
        if (i == start) break;
    }
    std::reverse(points.begin(), points.end());
    // The walk starts from where the agent really is, when it can stand there.
    if (startFree)
        points.front() = from;
    else
        points.insert(points.begin(), from);
    if (reached && !goalMoved) points.back() = to;
    path.partial = !reached || goalMoved;

    std::vector<Vec2> smoothed =
        smooth(std::vector<Vec2>(points.begin() + (startFree ? 0 : 1), points.end()), radius);
    // The first smoothed point is the start itself; an agent inside an obstacle first walks out.
    if (!startFree) path.corners.push_back(points[1]);
    path.corners.insert(path.corners.end(), smoothed.begin() + 1, smoothed.end());
    if (path.corners.empty()) path.corners.push_back(points.back());
    return path;
}

std::vector<Vec2> NavGrid::smooth(const std::vector<Vec2>& points, float radius) const {
    if (points.size() <= 2) return points;
    std::vector<Vec2> out{points.front()};
    std::size_t anchor = 0;
    // Greedy string pulling: from each kept point, walk ahead while it still sees the next one.
    for (std::size_t i = 2; i < points.size(); ++i) {
        if (lineOfSight(points[anchor], points[i], radius)) continue;
        anchor = i - 1;
        out.push_back(points[anchor]);
    }
    out.push_back(points.back());
    return out;
}

} // namespace seven
