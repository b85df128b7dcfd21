// Path search on the walk grid: routes around walls, partial routes, smoothing, rebuilds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "nav_fixture.h"
#include "tests/core/test_world.h"

using namespace nav_test;

namespace {

struct Box {
    Vec2 centre, size;
};

struct PathCase {
    const char* name;
    std::vector<Box> walls;
    Vec2 from, to;
    bool partial;
    float maxEndToGoal; // how far the route's end may be from the goal
    float minLength;    // the route is at least this long (detours)
};

float routeLength(Vec2 from, const NavPath& p) {
    float total = 0.0f;
    for (Vec2 c : p.corners) {
        total += Vec2::distance(from, c);
        from = c;
    }
    return total;
}

// A U open to the left around the origin: the goal to the right is behind its back wall.
const std::vector<Box> kUTrap = {
    {{1.5f, 0.0f}, {0.5f, 5.0f}}, {{0.0f, 2.25f}, {3.5f, 0.5f}}, {{0.0f, -2.25f}, {3.5f, 0.5f}}};
// A closed ring of walls around (6, 0).
const std::vector<Box> kRing = {{{6.0f, 2.0f}, {4.5f, 0.5f}},
                                {{6.0f, -2.0f}, {4.5f, 0.5f}},
                                {{4.0f, 0.0f}, {0.5f, 4.5f}},
                                {{8.0f, 0.0f}, {0.5f, 4.5f}}};

const PathCase kPathCases[] = {
    {"OpenField", {{{0.0f, 10.0f}, {1.0f, 1.0f}}}, {-4.0f, 0.0f}, {4.0f, 1.0f}, false, 0.01f, 8.0f},
    {"WallWithGap",
     {{{0.0f, -3.0f}, {0.5f, 8.0f}}, {{0.0f, 5.5f}, {0.5f, 3.0f}}}, // gap between y = 1 and y = 4
     {-3.0f, 0.0f},
     {3.0f, 0.0f},
     false,
     0.01f,
     6.5f},
    {"UShapedTrap", kUTrap, {0.0f, 0.0f}, {5.0f, 0.0f}, false, 0.01f, 8.0f},
    {"UnreachableGoalGivesPartialRoute", kRing, {-4.0f, 0.0f}, {6.0f, 0.0f}, true, 3.0f, 6.0f},
    {"StartInsideObstacle", {{{0.0f, 0.0f}, {2.0f, 2.0f}}}, {0.2f, 0.1f}, {0.0f, 5.0f}, false, 0.01f, 4.0f},
    {"GoalInsideObstacle", {{{4.0f, 0.0f}, {2.0f, 2.0f}}}, {-3.0f, 0.0f}, {4.0f, 0.0f}, true, 1.8f, 5.0f},
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class NavPathCases : public NavTest, public ::testing::WithParamInterface<PathCase> {};

// Each case is routed by a search of its own and down a flow field built for the goal (what
// agents seeking a tag share); both must hold, and be about as short as each other.
TEST_P(NavPathCases, RouteAvoidsObstacles) {
    const PathCase& c = GetParam();
    for (const Box& b : c.walls)
        wall(b.centre, b.size);
    const float radius = 0.4f;
    NavGrid& grid = NavGrid::of(world);
    grid.update();
    const NavPath searched = grid.findPath(c.from, c.to, radius);
    NavField field;
    ASSERT_TRUE(grid.buildField(c.to, radius, field));
    NavPath downhill = grid.pathOnField(field, c.from, c.to);
    if (!downhill.found()) {
        // Only a start cut off from the goal finds nothing downhill; the agent then searches.
        EXPECT_TRUE(c.partial);
        downhill = searched;
    }
    EXPECT_NEAR(routeLength(c.from, downhill), routeLength(c.from, searched),
                0.05f * routeLength(c.from, searched));

    for (const NavPath* route : {&searched, static_cast<const NavPath*>(&downhill)}) {
        SCOPED_TRACE(route == &searched ? "searched" : "down the field");
        const NavPath& path = *route;
        ASSERT_TRUE(path.found());
        EXPECT_EQ(path.partial, c.partial);
        EXPECT_LE(Vec2::distance(path.corners.back(), c.to), c.maxEndToGoal);
        EXPECT_GE(routeLength(c.from, path), c.minLength);
        EXPECT_LE(path.expanded, NavGrid::kDefaultMaxExpanded);
        // Every leg is walkable; a start inside an obstacle first walks out to a free cell.
        Vec2 at = c.from;
        for (std::size_t i = 0; i < path.corners.size(); ++i) {
            Vec2 next = path.corners[i];
            EXPECT_TRUE(grid.walkable(next, radius)) << "corner " << i;
            if (grid.walkable(at, radius)) {
                EXPECT_TRUE(grid.lineOfSight(at, next, radius)) << "leg " << i;
            }
            at = next;
        }
        // The legs also clear the real shapes (the grid's approximation is conservative).
        Physics& physics = world.physics();
        at = path.corners.front();
        for (Vec2 next : path.corners) {
            Vec2 d = next - at;
            if (d.length() > 1e-3f) {
                EXPECT_FALSE(physics.raycast(at, d.normalized(), d.length()))
                    << "leg to " << next.x << "," << next.y;
            }
            at = next;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NavPathCases, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

using NavGridTest = NavTest;

TEST_F(NavGridTest, SmoothingRemovesZigZags) {
    wall({0.0f, -6.0f}, {1.0f, 1.0f});
    NavGrid& grid = NavGrid::of(world);
    grid.update();
    std::vector<Vec2> stairs;
    for (int i = 0; i < 8; ++i) {
        stairs.push_back({i * 0.25f, i * 0.25f});
        stairs.push_back({(i + 1) * 0.25f, i * 0.25f});
    }
    auto smoothed = grid.smooth(stairs, 0.3f);
    ASSERT_EQ(smoothed.size(), 2u);
    EXPECT_EQ(smoothed.front(), stairs.front());
    EXPECT_EQ(smoothed.back(), stairs.back());

    // A corner that hides the end from the start is kept.
    std::vector<Vec2> bend{{-2.0f, -6.0f}, {-2.0f, -4.0f}, {0.0f, -4.0f}, {2.0f, -4.0f}, {2.0f, -6.0f}};
    auto kept = grid.smooth(bend, 0.3f);
    EXPECT_GT(kept.size(), 2u);
    for (std::size_t i = 1; i < kept.size(); ++i)
        EXPECT_TRUE(grid.lineOfSight(kept[i - 1], kept[i], 0.3f));
}

TEST_F(NavGridTest, SearchCapGivesBestPartialRoute) {
    // A long wall with the only way round far away.
    wall({0.0f, 0.0f}, {0.5f, 60.0f});
    NavGrid& grid = NavGrid::of(world);
    grid.update();
    NavPath path = grid.findPath({-3.0f, 0.0f}, {3.0f, 0.0f}, 0.4f, 200);
    ASSERT_TRUE(path.found());
    EXPECT_TRUE(path.partial);
    EXPECT_LE(path.expanded, 200);
    EXPECT_LT(Vec2::distance(path.corners.back(), {3.0f, 0.0f}), 6.0f + 0.01f);
    NavPath full = grid.findPath({-3.0f, 0.0f}, {3.0f, 0.0f}, 0.4f, 100000);
    EXPECT_FALSE(full.partial);
}

TEST_F(NavGridTest, AFieldOfAnOlderGoalStillLeadsToANewGoalItSeesAndGoesWithTheGrid) {
    wall({0.0f, 0.0f}, {0.5f, 6.0f});
    NavGrid& grid = NavGrid::of(world);
    grid.update();
    NavField field;
    ASSERT_TRUE(grid.buildField({5.0f, 0.0f}, 0.3f, field));
    // The target stepped on, still in sight of the field's goal: the route ends at it.
    NavPath p = grid.pathOnField(field, {-5.0f, 0.0f}, {5.5f, 1.0f});
    ASSERT_TRUE(p.found());
    EXPECT_FALSE(p.partial);
    EXPECT_LT(Vec2::distance(p.corners.back(), {5.5f, 1.0f}), 1e-4f);
    // Behind a wall from the goal the route stops at the goal, partial, until a new field.
    wall({7.0f, 0.0f}, {0.5f, 20.0f});
    world.runFrame(kFrame);
    grid.update();
    EXPECT_FALSE(grid.pathOnField(field, {-5.0f, 0.0f}, {9.0f, 0.0f}).found())
        << "a field of an old grid is not used";
    ASSERT_TRUE(grid.buildField({5.0f, 0.0f}, 0.3f, field));
    p = grid.pathOnField(field, {-5.0f, 0.0f}, {9.0f, 0.0f});
    ASSERT_TRUE(p.found());
    EXPECT_TRUE(p.partial);
    EXPECT_LT(Vec2::distance(p.corners.back(), {5.0f, 0.0f}), grid.cellSize());
}

TEST_F(NavGridTest, WiderAgentsNeedWiderGaps) {
    // A gap 1 unit wide between two walls: a 0.3 agent passes, a 0.7 one goes round.
    wall({0.0f, 2.5f}, {0.5f, 4.0f});
    wall({0.0f, -2.5f}, {0.5f, 4.0f});
    NavGrid& grid = NavGrid::of(world);
    grid.update();
    EXPECT_TRUE(grid.walkable({0.0f, 0.0f}, 0.3f));
    EXPECT_FALSE(grid.walkable({0.0f, 0.0f}, 0.7f));
    NavPath narrow = grid.findPath({-2.0f, 0.0f}, {2.0f, 0.0f}, 0.3f);
    NavPath wide = grid.findPath({-2.0f, 0.0f}, {2.0f, 0.0f}, 0.7f);
    EXPECT_LT(routeLength({-2.0f, 0.0f}, narrow), 4.5f);
    EXPECT_GT(routeLength({-2.0f, 0.0f}, wide), 8.0f);
}

TEST_F(NavGridTest, RebuildsOnlyWhenStaticCollidersChange) {
    GameObject* w = wall({0.0f, 0.0f}, {0.5f, 4.0f});
    NavGrid& grid = NavGrid::of(world);
    grid.update();
    int builds = grid.builds();
    grid.update();
    EXPECT_EQ(grid.builds(), builds);
    EXPECT_FALSE(grid.lineOfSight({-2.0f, 0.0f}, {2.0f, 0.0f}, 0.3f));

    w->setPosition({0.0f, 10.0f});
    grid.update();
    EXPECT_EQ(grid.builds(), builds + 1);
    EXPECT_TRUE(grid.lineOfSight({-2.0f, 0.0f}, {2.0f, 0.0f}, 0.3f));

    w->setActive(false);
    grid.update();
    EXPECT_EQ(grid.builds(), builds + 2);
    EXPECT_EQ(grid.width(), 0);

    grid.markDirty();
    grid.update();
    EXPECT_EQ(grid.builds(), builds + 3);
}

TEST_F(NavGridTest, OneGridPerWorldFreedWithTheScene) {
    wall({0.0f, 0.0f}, {0.5f, 4.0f});
    NavGrid& a = NavGrid::of(world);
    EXPECT_EQ(&a, &NavGrid::of(world));
    test::TestWorld other;
    EXPECT_NE(&a, &NavGrid::of(other));
    // The grid is not an object the game can find.
    EXPECT_EQ(world.find("NavSystem"), nullptr);

    world.clear();
    NavGrid& fresh = NavGrid::of(world);
    fresh.update();
    EXPECT_EQ(fresh.width(), 0); // the wall went with the old scene
}

} // namespace

namespace {

TEST_F(NavGridTest, BrokenPointsGiveSafeAnswers) {
    wall({0.0f, 0.0f}, {0.5f, 4.0f});
    NavGrid& grid = NavGrid::of(world);
    grid.update();
    const float nan = std::nanf("");
    for (Vec2 p : {Vec2{nan, 0.0f}, Vec2{0.0f, nan}}) {
        EXPECT_FALSE(grid.findPath(p, {3.0f, 0.0f}, 0.4f).found());
        EXPECT_FALSE(grid.findPath({-3.0f, 0.0f}, p, 0.4f).found());
        grid.lineOfSight(p, {3.0f, 0.0f}, 0.4f);
        grid.nearestWalkable(p, 0.4f);
    }
    // Far points are open ground beyond the grid.
    NavPath far = grid.findPath({-3.0f, 0.0f}, {1e30f, -1e30f}, 0.4f);
    ASSERT_TRUE(far.found());
    for (Vec2 c : far.corners)
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
}

} // namespace
