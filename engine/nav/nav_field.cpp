// Flow fields: one search from a goal over the whole grid, read by every agent seeking it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/frame_work.h"
#include "engine/nav/nav_grid.h"

namespace seven {

namespace {

constexpr float kSqrt2 = 1.41421356f;
constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDy[8] = {0, 0, 1, -1, 1, -1, 1, -1};

} // namespace

bool NavGrid::buildField(Vec2 to, float radius, NavField& out) {
    frame_work::add(frame_work::Work::NavFields);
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

int NavGrid::downhill(const NavField& field, int cur) const {
    const int cx = cur % w_, cy = cur / w_;
    const float radius = field.radius;
    int next = -1;
    float best = field.dist[cur];
    for (int k = 0; k < 8; ++k) {
        const int nx = cx + kDx[k], ny = cy + kDy[k];
        if (!inside(nx, ny) || !passable(nx, ny, radius)) continue;
        if (k >= 4 && (!passable(cx + kDx[k], cy, radius) || !passable(cx, cy + kDy[k], radius))) continue;
        const int ni = index(nx, ny);
        if (field.dist[ni] < best) {
            best = field.dist[ni];
            next = ni;
        }
    }
    return next;
}

// The farthest cell down the field that `from` sees in a straight line (at least one step),
// or -1 when the way down breaks off. `walked` counts the cells looked at.
int NavGrid::farthestSeen(const NavField& field, Vec2 from, int cell, int& walked) const {
    int seen = cell;
    for (int guard = 0; seen != field.goal; ++guard) {
        const int next = downhill(field, seen);
        if (next < 0 || guard > w_ * h_) return -1;
        ++walked;
        if (seen != cell && !lineOfSight(from, centre(next % w_, next / w_), field.radius)) break;
        seen = next;
    }
    return seen;
}

NavPath NavGrid::pathOnField(NavField& field, Vec2 from, Vec2 to) const {
    NavPath path;
    const float radius = field.radius;
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y))
        return path;
    if (w_ == 0 || lineOfSight(from, to, radius)) {
        path.corners.push_back(to);
        return path;
    }
    if (field.goal < 0 || field.builds != builds_ || field.dist.size() != clear_.size()) return path;
    if (field.corner.size() != field.dist.size()) field.corner.assign(field.dist.size(), -1);

    int sx = std::clamp(cellX(from.x), 0, w_ - 1), sy = std::clamp(cellY(from.y), 0, h_ - 1);
    const bool startFree = passable(sx, sy, radius);
    if (!startFree) {
        const int c = nearestPassableCell(sx, sy, radius, static_cast<int>(std::ceil(8.0f / cell_)), from);
        if (c < 0) return path;
        sx = c % w_;
        sy = c / w_;
    }
    const int start = index(sx, sy);
    if (!std::isfinite(field.dist[start])) return path;

    // String pulling down the field, as smooth() does on a searched route: from each corner the
    // next is the farthest cell down the field it still sees. Corners from a cell are the same
    // for every agent, so the field keeps them: a crowd walks mostly known corners.
    int walked = 0;
    const Vec2 first = startFree ? from : centre(sx, sy);
    if (!startFree) path.corners.push_back(first);
    int at = farthestSeen(field, first, start, walked);
    if (at < 0) return NavPath{};
    while (true) {
        path.corners.push_back(centre(at % w_, at / w_));
        if (at == field.goal) break;
        int& next = field.corner[at];
        if (next < 0) next = farthestSeen(field, centre(at % w_, at / w_), at, walked);
        if (next < 0) return NavPath{};
        at = next;
    }
    path.expanded = std::max(1, walked);

    // The field may be a little older than the destination: go on to it when the goal sees it.
    const Vec2 goalCentre = centre(field.goal % w_, field.goal / w_);
    const bool toInGoal = cellX(to.x) == field.goal % w_ && cellY(to.y) == field.goal / w_;
    if (!field.goalMoved && (toInGoal || lineOfSight(goalCentre, to, radius))) {
        const Vec2 before = path.corners.size() >= 2 ? path.corners[path.corners.size() - 2] : first;
        if (toInGoal || lineOfSight(before, to, radius))
            path.corners.back() = to;
        else
            path.corners.push_back(to);
    } else {
        path.partial = true;
    }
    return path;
}

} // namespace seven
