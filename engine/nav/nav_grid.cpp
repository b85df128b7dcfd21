/*
 * Turns static collider shapes into a clearance value per cell and answers point, line and
 * nearest-cell queries from those values. A refresh hashes the colliders, and a changed hash or a
 * dirty mark leads to a rebuild: size the grid, zero the cells the obstacles overlap, then spread
 * distances outward from them. The queries read only the stored clearances, so they describe the
 * colliders as of the last build, and update() or updateOnce() has to run first. A width of zero
 * means open ground everywhere, which is also the state after a build that finds no usable
 * obstacles.
 */
#include "engine/nav/nav_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics.h"

namespace seven {

namespace {

constexpr float kOpen = std::numeric_limits<float>::max(); // clearance outside the grid
constexpr float kSqrt2 = 1.41421356f;
constexpr float kTouch = 1e-4f; // shapes that only touch a cell's edge do not block it

/// The world shape of a static collider, as the grid needs it.
struct Obstacle {
    ColliderShape kind;
    Vec2 centre;
    Vec2 half;      // radius in x for a circle
    float rotation; // degrees, boxes only
    Bounds2D box;
};

// Reduces a collider to a circle or a box. A circle's radius is half its bounds' width; a box
// keeps its scaled size and rotation, with fabs so a mirrored scale still gives positive half
// extents; other shapes are treated as their unrotated bounding box.
Obstacle obstacleOf(Collider2D& c) {
    Obstacle o{c.shape(), c.worldCenter(), {}, 0.0f, c.bounds()};
    if (o.kind == ColliderShape::Circle) {
        float r = (o.box.max.x - o.box.min.x) * 0.5f;
        o.half = {r, r};
    } else if (auto* b = dynamic_cast<BoxCollider2D*>(&c)) {
        Vec2 s = c.gameObject().lossyScale();
        o.half = {std::fabs(b->size.x * s.x) * 0.5f, std::fabs(b->size.y * s.y) * 0.5f};
        o.rotation = c.gameObject().rotation();
    } else {
        o.half = o.box.size() * 0.5f;
    }
    return o;
}

/// Whether the shape overlaps the open square of half size `hc` around `p`.
bool overlapsCell(const Obstacle& o, Vec2 p, float hc) {
    Vec2 d = p - o.centre;
    if (o.kind == ColliderShape::Circle) {
        // Clamping finds the square's point nearest the circle's centre, so the gap is what is
        // left over. With d.x 1.0, d.y 0 and hc 0.125 the gap is 0.875, which a circle of radius
        // 0.9 overlaps and one of 0.8 does not.
        float qx = std::clamp(d.x, -hc, hc), qy = std::clamp(d.y, -hc, hc);
        Vec2 gap{d.x - qx, d.y - qy};
        return gap.lengthSquared() < (o.half.x - kTouch) * (o.half.x - kTouch);
    }
    // Separating axes of a square and a rotated box: the world axes and the box's own axes.
    Vec2 u = Vec2{1.0f, 0.0f}.rotated(o.rotation), v{-u.y, u.x};
    // Half extents of the rotated box along the world axes. A gap on any one of the four axes
    // proves the shapes apart, so the cell is blocked only when all four tests find overlap.
    float ex = std::fabs(u.x) * o.half.x + std::fabs(v.x) * o.half.y;
    float ey = std::fabs(u.y) * o.half.x + std::fabs(v.y) * o.half.y;
    if (std::fabs(d.x) >= hc + ex - kTouch || std::fabs(d.y) >= hc + ey - kTouch) return false;
    float cellOnAxis = hc * (std::fabs(u.x) + std::fabs(u.y));
    if (std::fabs(Vec2::dot(d, u)) >= o.half.x + cellOnAxis - kTouch) return false;
    cellOnAxis = hc * (std::fabs(v.x) + std::fabs(v.y));
    return std::fabs(Vec2::dot(d, v)) < o.half.y + cellOnAxis - kTouch;
}

// Each result feeds the next call, so the final hash depends on the order of the values as well as
// on the values themselves.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// The raw bit pattern, widened to 64 bits so that a caller can shift one float above another and
// pack two into one word.
std::uint64_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

} // namespace

// The comparison is also false for NaN, so that gets the default size too. baseCell_ copies cell_
// and so relies on being declared after it.
NavGrid::NavGrid(Physics* physics, float cellSize)
    : physics_(physics), cell_(cellSize > 0.01f ? cellSize : kDefaultCellSize), baseCell_(cell_) {}

std::uint64_t NavGrid::fingerprint() const {
    std::uint64_t h = 1469598103934665603ull;
    if (!physics_) return h;
    physics_->forEachStaticCollider([&h](Collider2D& c) {
        Bounds2D b = c.bounds();
        h = mix(h, reinterpret_cast<std::uintptr_t>(&c));
        h = mix(h, static_cast<std::uint64_t>(c.shape()));
        h = mix(h, bits(b.min.x) | bits(b.min.y) << 32);
        h = mix(h, bits(b.max.x) | bits(b.max.y) << 32);
        // Rotation is hashed besides the bounds because a 4 by 1 box has the same bounds at 45 and
        // at 135 degrees but covers different cells.
        h = mix(h, bits(c.gameObject().rotation()));
    });
    return h;
}

void NavGrid::update() {
    std::uint64_t print = fingerprint();
    if (dirty_ || print != builtPrint_) {
        // Stored before the build, so a build that gives up is not tried again at each update
        // while the colliders stay the same.
        builtPrint_ = print;
        rebuild();
    }
}

void NavGrid::updateOnce(long long stepKey) {
    // A dirty mark gets past the key, so a grid marked after this step's check is still rebuilt
    // within the step.
    if (stepKey == checkedKey_ && !dirty_) return;
    checkedKey_ = stepKey;
    update();
}

void NavGrid::rebuild() {
    dirty_ = false;
    // Counts builds that end with an empty grid as well. Flow fields remember this number, and
    // pathOnField() refuses one from another build because its cell indices may no longer fit.
    ++builds_;
    std::vector<Obstacle> obstacles;
    if (physics_)
        physics_->forEachStaticCollider([&obstacles](Collider2D& c) { obstacles.push_back(obstacleOf(c)); });

    w_ = h_ = 0;
    clear_.clear();
    nodes_.clear();
    // Starts again from the requested size, so cells widened for a large level do not stay wide
    // once the level shrinks.
    cell_ = baseCell_;
    if (obstacles.empty()) return;

    Vec2 lo = obstacles[0].box.min, hi = obstacles[0].box.max;
    for (const auto& o : obstacles) {
        lo = {std::min(lo.x, o.box.min.x), std::min(lo.y, o.box.min.y)};
        hi = {std::max(hi.x, o.box.max.x), std::max(hi.y, o.box.max.y)};
    }
    lo -= Vec2{kMargin, kMargin};
    hi += Vec2{kMargin, kMargin};
    float span = std::max(hi.x - lo.x, hi.y - lo.y);
    if (!std::isfinite(span)) {
        log::warning("NavGrid: static colliders with non-finite bounds; the level has no walk grid");
        return;
    }
    if (span / cell_ > kMaxCellsPerSide) {
        // A span of 1024 units at 0.25 would need 4096 cells, so the cell grows to 1024 / 2048 =
        // 0.5 units.
        cell_ = span / kMaxCellsPerSide;
        log::info("NavGrid: level is large; walk grid cells widened to " + std::to_string(cell_));
    }
    origin_ = lo;
    w_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell_)));
    h_ = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / cell_)));
    clear_.assign(static_cast<std::size_t>(w_) * h_, kOpen);
    nodes_.assign(clear_.size(), Node{});
    stamp_ = 0;

    const float hc = cell_ * 0.5f;
    for (const auto& o : obstacles) {
        // The bounding box only narrows the cells to try; overlapsCell() decides, so the empty
        // corners around a circle or a turned box stay free.
        int x0 = std::max(0, cellX(o.box.min.x)), x1 = std::min(w_ - 1, cellX(o.box.max.x));
        int y0 = std::max(0, cellY(o.box.min.y)), y1 = std::min(h_ - 1, cellY(o.box.max.y));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (overlapsCell(o, centre(x, y), hc)) clear_[index(x, y)] = 0.0f;
    }
    computeClearance();
}

void NavGrid::computeClearance() {
    // Two-pass chamfer distance (1 and sqrt 2, in cells) to the nearest blocked cell.
    std::vector<float> d(clear_.size());
    // 1e9 stands for not reached yet and is far above any distance within the grid, while still
    // leaving room to add step costs.
    for (std::size_t i = 0; i < d.size(); ++i)
        d[i] = clear_[i] == 0.0f ? 0.0f : 1e9f;
    auto relax = [&](int x, int y, int nx, int ny, float cost) {
        if (inside(nx, ny)) d[index(x, y)] = std::min(d[index(x, y)], d[index(nx, ny)] + cost);
    };
    // This pass reads only neighbours already visited in its scan order, left and the row at y -
    // 1. The second pass runs backwards over the other four, and both are needed for distances to
    // spread in all directions.
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            relax(x, y, x - 1, y, 1.0f);
            relax(x, y, x, y - 1, 1.0f);
            relax(x, y, x - 1, y - 1, kSqrt2);
            relax(x, y, x + 1, y - 1, kSqrt2);
        }
    for (int y = h_ - 1; y >= 0; --y)
        for (int x = w_ - 1; x >= 0; --x) {
            relax(x, y, x + 1, y, 1.0f);
            relax(x, y, x, y + 1, 1.0f);
            relax(x, y, x + 1, y + 1, kSqrt2);
            relax(x, y, x - 1, y + 1, kSqrt2);
        }
    // A free cell's centre is at least half a cell from the blocked cell's edge.
    for (std::size_t i = 0; i < d.size(); ++i)
        clear_[i] = d[i] == 0.0f ? 0.0f : std::min(kOpen, (d[i] - 0.5f) * cell_);
}

int NavGrid::toCell(float units) {
    // Floor, not a plain cast, so -0.3 lands in cell -1 rather than 0. The limits keep the
    // conversion to int defined for huge values.
    float f = std::floor(units);
    if (!(f > -1e6f)) return -1000000; // NaN lands here too
    if (f > 1e6f) return 1000000;
    return static_cast<int>(f);
}

int NavGrid::cellX(float wx) const {
    return toCell((wx - origin_.x) / cell_);
}
int NavGrid::cellY(float wy) const {
    return toCell((wy - origin_.y) / cell_);
}

Vec2 NavGrid::centre(int x, int y) const {
    return {origin_.x + (static_cast<float>(x) + 0.5f) * cell_,
            origin_.y + (static_cast<float>(y) + 0.5f) * cell_};
}

float NavGrid::clearance(Vec2 p) const {
    int x = cellX(p.x), y = cellY(p.y);
    if (!inside(x, y)) return kOpen;
    return clear_[index(x, y)];
}

bool NavGrid::lineOfSight(Vec2 a, Vec2 b, float radius) const {
    if (w_ == 0) return true;
    // Walk every cell the segment crosses (a supercover walk), in grid units.
    float ax = (a.x - origin_.x) / cell_, ay = (a.y - origin_.y) / cell_;
    float bx = (b.x - origin_.x) / cell_, by = (b.y - origin_.y) / cell_;
    // Clip to the grid: outside it the ground is open.
    float t0 = 0.0f, t1 = 1.0f;
    // Narrows t0..t1 to the part of the segment inside one grid edge: negative p enters and raises
    // t0, positive p leaves and lowers t1. False means the segment misses the grid, and so crosses
    // only open ground.
    auto clip = [&t0, &t1](float p, float q) {
        if (std::fabs(p) < 1e-9f) return q >= 0.0f;
        float r = q / p;
        if (p < 0.0f) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    float dx = bx - ax, dy = by - ay;
    if (!clip(-dx, ax) || !clip(dx, static_cast<float>(w_) - ax) || !clip(-dy, ay) ||
        !clip(dy, static_cast<float>(h_) - ay))
        return true;
    float sx = ax + dx * t0, sy = ay + dy * t0, ex = ax + dx * t1, ey = ay + dy * t1;
    // A clipped point on the far edge, such as sx equal to w_, would index one cell too many
    // without the clamp.
    int x = std::clamp(toCell(sx), 0, w_ - 1);
    int y = std::clamp(toCell(sy), 0, h_ - 1);
    int endX = std::clamp(toCell(ex), 0, w_ - 1);
    int endY = std::clamp(toCell(ey), 0, h_ - 1);
    int stepX = dx > 0 ? 1 : (dx < 0 ? -1 : 0), stepY = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    float inf = std::numeric_limits<float>::infinity();
    // tdx is the share of the clipped segment used to cross one cell, and tmx the share at which
    // the next column begins. From 0.5 to 4.5, tdx is 0.25 and tmx starts at 0.125.
    float tdx = stepX ? std::fabs(1.0f / (ex - sx == 0 ? 1e-9f : ex - sx)) : inf;
    float tdy = stepY ? std::fabs(1.0f / (ey - sy == 0 ? 1e-9f : ey - sy)) : inf;
    float tmx = stepX > 0   ? (static_cast<float>(x + 1) - sx) * tdx
                : stepX < 0 ? (sx - static_cast<float>(x)) * tdx
                            : inf;
    float tmy = stepY > 0   ? (static_cast<float>(y + 1) - sy) * tdy
                : stepY < 0 ? (sy - static_cast<float>(y)) * tdy
                            : inf;
    int guard = w_ + h_ + 4;
    while (guard-- > 0) {
        // Tested before the end check, so both the first and the last cell must have room for the
        // radius as well.
        if (!passable(x, y, radius)) return false;
        if (x == endX && y == endY) return true;
        if (std::fabs(tmx - tmy) < 1e-6f) {
            // Through a cell corner: both side cells must be free (no squeezing past corners).
            if (inside(x + stepX, y) && !passable(x + stepX, y, radius)) return false;
            if (inside(x, y + stepY) && !passable(x, y + stepY, radius)) return false;
            x += stepX;
            y += stepY;
            tmx += tdx;
            tmy += tdy;
        } else if (tmx < tmy) {
            x += stepX;
            tmx += tdx;
        } else {
            y += stepY;
            tmy += tdy;
        }
        if (!inside(x, y)) return true;
    }
    return true;
}

int NavGrid::nearestPassableCell(int cx, int cy, float radius, int maxRings, Vec2 near) const {
    int best = -1;
    float bestD = std::numeric_limits<float>::max();
    int foundRing = -1;
    for (int r = 0; r <= maxRings; ++r) {
        // One ring past the first hit can still hold a closer centre.
        if (foundRing >= 0 && r > foundRing + 1) break;
        // Only cells exactly r away in the larger of the two offsets are looked at, so each ring
        // is a square outline and no cell is tried twice.
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x) {
                if (std::max(std::abs(x - cx), std::abs(y - cy)) != r || !inside(x, y)) continue;
                if (!passable(x, y, radius)) continue;
                // Measured from the point itself, not from the centre of its cell. For a point
                // 0.45 cells right of and above the centre, ring 1's (-1, -1) is 2.05 cells away
                // but ring 2's (2, 0) only 1.61.
                float d = (centre(x, y) - near).lengthSquared();
                if (d < bestD) {
                    bestD = d;
                    best = index(x, y);
                    if (foundRing < 0) foundRing = r;
                }
            }
    }
    return best;
}

Vec2 NavGrid::nearestWalkable(Vec2 p, float radius, float maxDistance) const {
    // On an empty grid each point has open clearance, so this returns before the clamps and the
    // cell arithmetic below, which need at least one cell.
    if (walkable(p, radius)) return p;
    int x = std::clamp(cellX(p.x), 0, w_ - 1), y = std::clamp(cellY(p.y), 0, h_ - 1);
    int c = nearestPassableCell(x, y, radius, static_cast<int>(std::ceil(maxDistance / cell_)), p);
    return c < 0 ? p : centre(c % w_, c / w_);
}

} // namespace seven
