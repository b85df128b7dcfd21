// Flow fields: one search from a goal over the whole grid, read by every agent seeking it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/nav/nav_grid.h"

namespace seven {

namespace {

constexpr float kSqrt2 = 1.41421356f;
constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};

} // namespace

bool NavGrid::buildField(Vec2 to, float radius, NavField& out) {
    out = NavField{};
    radius = std::max(0.0f, radius);
    if (w_ == 0 || w_ * h_ > kMaxFieldCells || !std::isfinite(to.x) || !std::isfinite(to.y)) return false;
    int gx = std::clamp(cellX(to.x), 0, w_ - 1), gy = std::clamp(cellY(to.y), 0, h_ - 1);
    if (!passable(gx, gy, radius)) {
        const int c = nearestPassableCell(gx, gy, radius, static_cast<int>(std::ceil(8.0f / cell_)), to);
        if (c < 0) return false;
        gx = c % w_;
        gy = c / w_;
        out.goalMoved = true;
    }
    out.goal = index(gx, gy);
    out.radius = radius;
    out.builds = builds_;
    out.dist.assign(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_),
                    std::numeric_limits<float>::infinity());
    // Dijkstra from the goal with the moves of findPath; they are symmetric (a diagonal needs
    // both side cells free either way), so a distance to the goal is one from it.
    using Entry = std::pair<float, int>;
    std::vector<Entry> open;
    open.reserve(static_cast<std::size_t>(w_ + h_) * 8);
    out.dist[out.goal] = 0.0f;
    open.push_back({0.0f, out.goal});
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), std::greater<>());
        const auto [d, cur] = open.back();
        open.pop_back();
        if (d > out.dist[cur]) continue;
        ++out.expanded;
        const int cx = cur % w_, cy = cur / w_;
        for (int k = 0; k < 8; ++k) {
            const int nx = cx + kDx[k], ny = cy + kDy[k];
            if (!inside(nx, ny) || !passable(nx, ny, radius)) continue;
            if (k >= 4 && (!passable(cx + kDx[k], cy, radius) || !passable(cx, cy + kDy[k], radius)))
                continue;
            const int ni = index(nx, ny);
            const float nd = d + (k >= 4 ? kSqrt2 : 1.0f);
            if (nd < out.dist[ni]) {
                out.dist[ni] = nd;
                open.push_back({nd, ni});
                std::push_heap(open.begin(), open.end(), std::greater<>());
            }
        }
    }
    return true;
}

NavPath NavGrid::pathOnField(const NavField& field, Vec2 from, Vec2 to) const {
    NavPath path;
    const float radius = field.radius;
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y))
        return path;
    if (w_ == 0 || lineOfSight(from, to, radius)) {
        path.corners.push_back(to);
        return path;
    }
    if (field.goal < 0 || field.builds != builds_ || field.dist.size() != clear_.size()) return path;

    int sx = std::clamp(cellX(from.x), 0, w_ - 1), sy = std::clamp(cellY(from.y), 0, h_ - 1);
    const bool startFree = passable(sx, sy, radius);
    if (!startFree) {
        const int c = nearestPassableCell(sx, sy, radius, static_cast<int>(std::ceil(8.0f / cell_)), from);
        if (c < 0) return path;
        sx = c % w_;
        sy = c / w_;
    }
    int cur = index(sx, sy);
    if (!std::isfinite(field.dist[cur])) return path;

    // Downhill: each step to the neighbour whose distance plus the step is least.
    std::vector<Vec2> points{centre(sx, sy)};
    for (int guard = 0; cur != field.goal; ++guard) {
        if (guard > w_ * h_) return NavPath{};
        const int cx = cur % w_, cy = cur / w_;
        int next = -1;
        float best = field.dist[cur];
        for (int k = 0; k < 8; ++k) {
            const int nx = cx + kDx[k], ny = cy + kDy[k];
            if (!inside(nx, ny) || !passable(nx, ny, radius)) continue;
            if (k >= 4 && (!passable(cx + kDx[k], cy, radius) || !passable(cx, cy + kDy[k], radius)))
                continue;
            const int ni = index(nx, ny);
            if (field.dist[ni] < best) {
                best = field.dist[ni];
                next = ni;
            }
        }
        if (next < 0) return NavPath{};
        cur = next;
        points.push_back(centre(cur % w_, cur / w_));
    }
    path.expanded = static_cast<int>(points.size());
    if (startFree)
        points.front() = from;
    else
        points.insert(points.begin(), from);
    // The field may be a little older than the destination: go on to it when the goal sees it.
    const Vec2 goalCentre = centre(field.goal % w_, field.goal / w_);
    const bool toInGoal = cellX(to.x) == field.goal % w_ && cellY(to.y) == field.goal / w_;
    if (!field.goalMoved && (toInGoal || lineOfSight(goalCentre, to, radius))) {
        if (toInGoal)
            points.back() = to;
        else
            points.push_back(to);
    } else {
        path.partial = true;
    }

    std::vector<Vec2> smoothed =
        smooth(std::vector<Vec2>(points.begin() + (startFree ? 0 : 1), points.end()), radius);
    if (!startFree) path.corners.push_back(points[1]);
    path.corners.insert(path.corners.end(), smoothed.begin() + 1, smoothed.end());
    if (path.corners.empty()) path.corners.push_back(points.back());
    return path;
}

} // namespace seven
