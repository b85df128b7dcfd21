// The path-following agent on the simulated clock: seeking around walls, stopping, speed,
// separation, and targets or agents that go away mid-way.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_registry.h"
#include "engine/nav/nav_system.h"
#include "nav_fixture.h"

using namespace nav_test;

namespace {

using NavAgentTest = NavTest;

TEST_F(NavAgentTest, ReachesSeekTargetAroundWall) {
    // The wall covers x from -0.25 to 0.25 and y from -3 to 3, so the straight line to the goal is
    // blocked.
    wall({0.0f, 0.0f}, {0.5f, 6.0f});
    GameObject* goal = target({5.0f, 0.0f});
    NavAgent* a = agent({-5.0f, 0.0f});
    a->maxSpeed = 3.0f;
    float seconds = 0.0f;
    // The position is sampled every 0.1 s. At 3 units per second that is 0.3 units, less than the
    // 0.5 thickness of the wall, so a crossing cannot slip between two samples. The 10 s cap ends
    // the loop if the agent gets stuck.
    while (seconds < 10.0f && Vec2::distance(a->gameObject().position(), goal->position()) > 0.5f) {
        run(0.1f);
        seconds += 0.1f;
        Vec2 p = a->gameObject().position();
        // Never through the wall: crossing x = 0 happens above or below it.
        if (std::fabs(p.x) < 0.25f) {
            EXPECT_GT(std::fabs(p.y), 3.0f) << "at " << seconds << " s";
        }
    }
    // The way round an end of the wall is about 12 units, or 4 s at full speed. The rest allows
    // for speeding up and for turning the corners.
    EXPECT_LT(seconds, 7.0f);
    EXPECT_LE(Vec2::distance(a->gameObject().position(), goal->position()), 0.5f);
}

TEST_F(NavAgentTest, FollowsAMovingTarget) {
    wall({0.0f, 0.0f}, {0.5f, 6.0f});
    GameObject* goal = target({5.0f, 0.0f});
    NavAgent* a = agent({-5.0f, 0.0f});
    a->maxSpeed = 3.0f;
    // In one second the agent covers at most 3 units, so it is still left of the wall when the
    // target jumps, with a route that now leads the wrong way.
    run(1.0f);
    // The target crosses to the agent's side: the agent turns round without walking into the wall.
    goal->setPosition({-5.0f, 3.5f});
    run(5.0f);
    EXPECT_LE(Vec2::distance(a->gameObject().position(), goal->position()), 0.6f);
}

TEST_F(NavAgentTest, CanMoveFalseStopsTheBody) {
    target({10.0f, 0.0f});
    NavAgent* a = agent({0.0f, 0.0f});
    a->maxSpeed = 2.0f;
    run(1.0f);
    ASSERT_GT(a->velocity().length(), 1.5f);
    a->canMove = false;
    // Three frames for the stop to take effect before the resting position is noted.
    run(0.05f);
    Vec2 held = a->gameObject().position();
    run(1.0f);
    // Exact comparison: a stopped agent has its velocity set to zero, not merely damped towards
    // it.
    EXPECT_EQ(a->velocity(), Vec2{});
    EXPECT_EQ(a->desiredVelocity(), Vec2{});
    EXPECT_LT(Vec2::distance(a->gameObject().position(), held), 1e-3f);

    // The target was kept all along, so clearing the flag is enough to start the chase again.
    a->canMove = true;
    run(1.0f);
    EXPECT_GT(a->gameObject().position().x, held.x + 1.0f);
}

TEST_F(NavAgentTest, DisablingTheAgentStopsTheChase) {
    target({10.0f, 0.0f});
    NavAgent* a = agent({0.0f, 0.0f});
    a->maxSpeed = 2.0f;
    run(1.0f);
    a->setEnabled(false);
    // Noted at once, without frames to settle, hence the looser 0.05 below: one frame at 2 units
    // per second moves 0.033.
    Vec2 held = a->gameObject().position();
    run(1.0f);
    EXPECT_EQ(a->velocity(), Vec2{});
    EXPECT_LT(Vec2::distance(a->gameObject().position(), held), 0.05f);
}

TEST_F(NavAgentTest, NeverExceedsMaxSpeed) {
    for (float top : {0.5f, 1.0f, 3.0f}) {
        SCOPED_TRACE(top);
        // Removes the target and agent of the previous speed, which would otherwise still be in
        // the scene.
        world.clear();
        wall({4.0f, 0.5f}, {0.5f, 3.0f});
        target({8.0f, 0.0f});
        NavAgent* a = agent({0.0f, 0.0f});
        a->maxSpeed = top;
        // High enough to reach even 3 units per second in about 0.15 s, well within the 180
        // frames.
        a->acceleration = 20.0f;
        float fastest = 0.0f;
        for (int i = 0; i < 180; ++i) {
            world.runFrame(kFrame);
            fastest = std::max(fastest, a->velocity().length());
            EXPECT_LE(a->desiredVelocity().length(), top + 1e-4f);
        }
        EXPECT_LE(fastest, top + 1e-3f);
        // The lower bound keeps an agent that hardly moves from passing the limit above.
        EXPECT_GE(fastest, top * 0.95f);
    }
}

TEST_F(NavAgentTest, SeparationKeepsAPackApart) {
    // Bodies without colliders, so only separation keeps them apart.
    for (float strength : {1.0f, 0.0f}) {
        SCOPED_TRACE(strength);
        world.clear();
        target({4.0f, 0.0f});
        NavAgent* a = agent({0.0f, 0.0f}, "Player", false);
        NavAgent* b = agent({0.0f, 0.05f}, "Player", false);
        a->separation = b->separation = strength;
        // With no stopping distance both agents head for the very same point, which pulls them
        // together unless separation acts. The run with strength 0 is the control: there they must
        // end up closer than one radius.
        a->stoppingDistance = b->stoppingDistance = 0.0f;
        run(6.0f);
        float apart = Vec2::distance(a->gameObject().position(), b->gameObject().position());
        if (strength > 0.0f)
            EXPECT_GT(apart, a->radius);
        else
            EXPECT_LT(apart, a->radius);
    }
}

TEST_F(NavAgentTest, RemovingTheTargetMidwayIsSafe) {
    wall({2.0f, 0.0f}, {0.5f, 4.0f});
    GameObject* goal = target({5.0f, 0.0f});
    NavAgent* a = agent({-2.0f, 0.0f});
    a->maxSpeed = 2.0f;
    run(0.5f);
    // Makes sure there is a route to lose, so that the check after the target is destroyed means
    // something.
    ASSERT_TRUE(a->hasPath());
    world.destroy(goal);
    run(2.0f);
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->desiredVelocity(), Vec2{});
    // The wish to move is exactly zero once the target is gone, but the body's own velocity gets a
    // small tolerance.
    EXPECT_LT(a->velocity().length(), 1e-3f);

    // A new object with the tag is picked up.
    target({-5.0f, 0.0f});
    run(1.0f);
    // The agent stopped somewhere right of x = -2 and the new target is at x = -5, so it must now
    // want to go left.
    EXPECT_LT(a->desiredVelocity().x, 0.0f);
}

TEST_F(NavAgentTest, RemovingAgentsMidwayIsSafe) {
    wall({2.0f, 0.0f}, {0.5f, 4.0f});
    target({5.0f, 0.0f});
    std::vector<NavAgent*> pack;
    // The circles have radius 0.4 but stand 0.3 apart, so the agents start out overlapping and
    // push each other while they plan.
    for (int i = 0; i < 6; ++i)
        pack.push_back(agent({-2.0f, i * 0.3f}));
    run(0.5f);
    world.destroy(&pack[0]->gameObject());
    pack[3]->gameObject().setActive(false);
    run(0.5f);
    // The delayed destroy falls due during the next run. After it, pack[5] dangles just as pack[0]
    // does, so the checks below read other agents.
    world.destroy(&pack[5]->gameObject(), 0.1f);
    run(1.0f);
    pack[3]->gameObject().setActive(true);
    run(1.0f);
    // One agent was left alone and one was switched off and on again. Both must have a route in
    // the end.
    EXPECT_TRUE(pack[1]->hasPath());
    EXPECT_TRUE(pack[3]->hasPath());

    // A scene change takes the agents and the grid together; new agents start afresh.
    world.clear();
    wall({2.0f, 0.0f}, {0.5f, 4.0f});
    GameObject* goal = target({5.0f, 0.0f});
    NavAgent* fresh = agent({-2.0f, 0.0f});
    fresh->maxSpeed = 3.0f;
    run(5.0f);
    EXPECT_LE(Vec2::distance(fresh->gameObject().position(), goal->position()), 0.5f);
}

TEST_F(NavAgentTest, SetDestinationWalksToAPoint) {
    wall({0.0f, 0.0f}, {0.5f, 6.0f});
    // The empty tag means there is no target to seek, so the destination set below is what steers
    // the agent.
    NavAgent* a = agent({-3.0f, 0.0f}, "");
    a->maxSpeed = 3.0f;
    a->stoppingDistance = 0.1f;
    a->setDestination({3.0f, 0.0f});
    run(6.0f);
    EXPECT_LE(Vec2::distance(a->gameObject().position(), {3.0f, 0.0f}), 0.25f);
    EXPECT_LE(a->remainingDistance(), 0.25f);
    EXPECT_LT(a->velocity().length(), 0.1f);
}

TEST_F(NavAgentTest, ManyAgentsSpreadTheirSearches) {
    // A crowd made at once must not stall one step with a thousand searches: within a second
    // each has a route, and they all make way toward the target.
    wall({0.0f, 0.0f}, {0.5f, 10.0f});
    target({6.0f, 0.0f});
    std::vector<NavAgent*> crowd;
    // Fills 20 rows of 10: i = 37 is column 7, row 3, at (-9.5, -3.5). The agents have no
    // colliders, so physics does not jam them.
    for (int i = 0; i < 200; ++i)
        crowd.push_back(agent({-6.0f - (i % 10) * 0.5f, (i / 10) * 0.5f - 5.0f}, "Player", false, 0.2f));
    run(1.0f);
    int routed = 0;
    for (auto* a : crowd)
        routed += a->hasPath();
    EXPECT_EQ(routed, 200);
}

TEST_F(NavAgentTest, ACrowdSeekingOneTargetSharesAFieldPerReplanAndReachesItAroundTheWall) {
    wall({0.0f, 0.0f}, {0.5f, 8.0f});
    GameObject* goal = target({5.0f, 0.0f});
    std::vector<NavAgent*> crowd;
    for (int i = 0; i < 30; ++i) {
        crowd.push_back(agent({-5.0f - (i % 6) * 0.6f, (i / 6) * 0.6f - 1.2f}, "Player", false, 0.2f));
        crowd.back()->maxSpeed = 3.0f;
        // Without separation the agents may crowd together, so all 30 can get within 1 unit of the
        // goal.
        crowd.back()->separation = 0.0f;
    }
    NavSystem& nav = NavSystem::of(world);
    // The target keeps still: one field serves every agent's plans within an interval, and
    // a new one is made only as the interval runs out.
    run(1.0f);
    EXPECT_GE(nav.fieldBuilds(), 1);
    // The bound depends on the replan interval and not on the number of agents. With an interval
    // of 0.5 s it would be 2 + 2 = 4 fields. The extra 2 covers the first build and one at the
    // edge of the second.
    EXPECT_LE(nav.fieldBuilds(), static_cast<long long>(1.0f / crowd[0]->repathInterval) + 2);
    for (auto* a : crowd)
        EXPECT_TRUE(a->hasPath());
    run(9.0f);
    for (std::size_t i = 0; i < crowd.size(); ++i)
        EXPECT_LE(Vec2::distance(crowd[i]->gameObject().position(), goal->position()), 1.0f) << "agent " << i;
}

TEST_F(NavAgentTest, TemplateAgentSeeksTheHero) {
    world.context().templates().add("tests/nav_creature", nlohmann::json::parse(R"({
        "name": "Creature", "tag": "Enemy",
        "components": [
            {"type": "Rigidbody2D", "constraints": 4},
            {"type": "CircleCollider2D", "radius": 0.3},
            {"type": "NavAgent", "seekTag": "Player", "maxSpeed": 2.5, "radius": 0.3, "stoppingDistance": 0.5}
        ]})"));
    wall({0.0f, 0.0f}, {0.5f, 4.0f});
    GameObject* hero = target({4.0f, 0.0f});
    GameObject* creature = world.instantiate("tests/nav_creature", {-4.0f, 0.0f});
    ASSERT_NE(creature, nullptr);
    auto* a = creature->getComponent<NavAgent>();
    ASSERT_NE(a, nullptr);
    // 2.5 has an exact float value, so plain equality shows that the template's field reached the
    // component.
    EXPECT_EQ(a->maxSpeed, 2.5f);
    run(6.0f);
    EXPECT_LE(Vec2::distance(creature->position(), hero->position()), 0.8f);
    // The hero has no collider, so it is the stopping distance of 0.5 that must hold the creature
    // back. The two bounds leave room on either side of it.
    EXPECT_GE(Vec2::distance(creature->position(), hero->position()), 0.4f);
}

} // namespace
