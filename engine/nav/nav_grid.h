// A walkability grid over the level's static obstacles, and grid path search on it.
//
// The grid covers the static, non-trigger colliders of the physics world plus a free margin
// around them; everything outside it is open ground. Each cell stores its clearance: the
// distance from its centre to the nearest obstacle (0 inside one). An agent of radius r may
// stand in a cell whose clearance is at least r, so one grid serves agents of every size.
//
// The grid is rebuilt lazily: update() compares the static colliders with the ones it was
// built from (at most once per physics step) and rebuilds when they differ or after
// markDirty(). Paths come from A* over 8 neighbours (no cutting past an obstacle's corner),
// bounded by a cap on expanded cells, then smoothed by line of sight.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace seven {

class Physics;
class World;

/// A planned route. `corners` are world points to walk through after the start; the last one
/// is where the route ends.
struct NavPath {
    std::vector<Vec2> corners;
    bool partial = false; ///< The route ends short of the requested goal (unreachable, or search cut off).
    int expanded = 0;     ///< Cells the search expanded, or walked down a field (0 for a straight line).
    bool found() const { return !corners.empty(); } ///< False when no route could be made at all.
};

/// Walking distances to one goal from every cell, for agents of one radius: one search over the
/// whole grid that any number of agents then read their routes from (NavGrid::pathOnField).
struct NavField {
    int goal = -1;           ///< The goal cell; -1 for no field.
    bool goalMoved = false;  ///< The goal was inside an obstacle and moved to the nearest free cell.
    float radius = 0.0f;     ///< Agent radius the field is for, world units.
    int builds = -1;         ///< The grid build it belongs to (NavGrid::builds).
    int expanded = 0;        ///< Cells the search reached.
    std::vector<float> dist; ///< Cells' walking distance to the goal, in cells; infinite where cut off.
    std::vector<int> corner; ///< Each cell's next route corner, found as routes are read (-1: not yet).
};

class NavGrid {
  public:
    static constexpr float kDefaultCellSize = 0.25f; ///< World units per cell.
    static constexpr int kDefaultMaxExpanded = 4000; ///< Search cap, in expanded cells.
    static constexpr float kMargin = 4.0f;           ///< Free border around the obstacles, world units.
    static constexpr int kMaxCellsPerSide = 2048;    ///< Larger levels get coarser cells.

    /// A grid over the static colliders of `physics` (not owned; may be null for an empty grid).
    explicit NavGrid(Physics* physics, float cellSize = kDefaultCellSize);

    /// The grid of a world, made on first use and freed with the world's objects (scene change).
    static NavGrid& of(World& world);

    /// Forces a rebuild at the next update().
    void markDirty() { dirty_ = true; }
    /// Rebuilds when marked dirty or when the static colliders changed since the last build.
    void update();
    /// Like update(), but checks the colliders at most once per `stepKey` value.
    void updateOnce(long long stepKey);

    /// Clearance in world units at a point: distance to the nearest obstacle (0 inside one).
    float clearance(Vec2 p) const;
    /// Whether an agent of `radius` can stand at `p`.
    bool walkable(Vec2 p, float radius) const { return clearance(p) >= radius; }
    /// Whether an agent of `radius` can walk the straight segment a-b.
    bool lineOfSight(Vec2 a, Vec2 b, float radius) const;
    /// The closest point where an agent of `radius` can stand (a cell centre), searching up to
    /// `maxDistance` world units; `p` itself when it is walkable or nothing free is that close.
    Vec2 nearestWalkable(Vec2 p, float radius, float maxDistance = 8.0f) const;

    /// A route for an agent of `radius` from `from` to `to`. A goal inside an obstacle is moved
    /// to the nearest free cell; an unreachable goal gives a partial route to the closest cell
    /// found. Expands at most `maxExpanded` cells.
    NavPath findPath(Vec2 from, Vec2 to, float radius, int maxExpanded = kDefaultMaxExpanded);
    /// Grids larger than this many cells get no flow fields (one would cost a frame).
    static constexpr int kMaxFieldCells = 1 << 18;
    /// Fills `out` with the distances to `to` for agents of `radius` (a goal inside an obstacle
    /// moves to the nearest free cell). False, leaving `out` empty, when the grid is empty or
    /// larger than kMaxFieldCells or nothing free is near the goal.
    bool buildField(Vec2 to, float radius, NavField& out);
    /// A route from `from` down `field` (built for this grid), then on to `to` when the field's
    /// goal cell sees it: the same kind of route as findPath. Not found() when `from` cannot
    /// reach the field's goal; a route that ends at the goal cell without seeing `to` is partial.
    /// The field keeps the corners it finds for the routes read from it later.
    NavPath pathOnField(NavField& field, Vec2 from, Vec2 to) const;
    /// Removes zig-zags: keeps only the points that the one before cannot see past.
    std::vector<Vec2> smooth(const std::vector<Vec2>& points, float radius) const;

    float cellSize() const { return cell_; } ///< World units per cell.
    int width() const { return w_; }         ///< Cells across (0 when there are no obstacles).
    int height() const { return h_; }        ///< Cells down.
    Vec2 origin() const { return origin_; }  ///< World position of the grid's lower-left corner.
    int builds() const { return builds_; }   ///< How many times the grid was built (tests).
    /// The integer cell of a value in cell units; NaN and far values give +-1,000,000.
    static int toCell(float units);

  private:
    struct Node {
        float g = 0.0f;
        int parent = -1;
        std::uint32_t stamp = 0;
        bool closed = false;
    };

    void rebuild();
    std::uint64_t fingerprint() const;
    void computeClearance();
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    int index(int x, int y) const { return y * w_ + x; }
    int cellX(float wx) const;
    int cellY(float wy) const;
    Vec2 centre(int x, int y) const;
    bool passable(int x, int y, float radius) const { return clear_[index(x, y)] >= radius; }
    int downhill(const NavField& field, int cell) const;
    int farthestSeen(const NavField& field, Vec2 from, int cell, int& walked) const;
    /// Nearest passable cell to a cell, or -1 within `maxRings` rings.
    int nearestPassableCell(int cx, int cy, float radius, int maxRings, Vec2 near) const;

    Physics* physics_;
    float cell_;
    float baseCell_;
    Vec2 origin_;
    int w_ = 0, h_ = 0;
    std::vector<float> clear_;
    std::vector<Node> nodes_;
    std::uint32_t stamp_ = 0;
    std::uint64_t builtPrint_ = 0;
    long long checkedKey_ = -1;
    int builds_ = 0;
    bool dirty_ = true;
};

} // namespace seven
