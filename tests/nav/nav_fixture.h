// Shared helpers for the navigation tests: a world with static walls, agents and targets,
// stepped on the simulated clock.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_grid.h"
#include "engine/physics/physics.h"
#include "tests/core/test_world.h"

namespace nav_test {

using namespace seven;

constexpr float kFrame = 1.0f / 60.0f;

struct NavTest : ::testing::Test {
    void SetUp() override { log::setQuiet(true); }

    /// Runs frames of 1/60 s for `seconds` of game time.
    void run(float seconds) {
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i)
            world.runFrame(kFrame);
    }

    /// A static box centred at `centre`.
    GameObject* wall(Vec2 centre, Vec2 size) {
        GameObject* o = world.createObject("Wall");
        o->transform.localPosition = centre;
        o->addComponent<BoxCollider2D>()->size = size;
        world.enterScene(o);
        return o;
    }
    /// An empty object with a tag (a seek target).
    GameObject* target(Vec2 pos, const std::string& tag = "Player") {
        GameObject* o = world.createObject("Target");
        o->tag = tag;
        o->transform.localPosition = pos;
        world.enterScene(o);
        return o;
    }
    /// An agent on a dynamic body; with a circle collider when `solid`.
    NavAgent* agent(Vec2 pos, const std::string& seek = "Player", bool solid = true, float radius = 0.4f) {
        GameObject* o = world.createObject("Agent");
        o->tag = "Enemy";
        o->transform.localPosition = pos;
        auto* rb = o->addComponent<Rigidbody2D>();
        rb->setFreezeRotation(true);
        if (solid) o->addComponent<CircleCollider2D>()->radius = radius;
        auto* a = o->addComponent<NavAgent>();
        a->radius = radius;
        a->seekTag = seek;
        world.enterScene(o);
        return a;
    }

    test::TestWorld world;
};

} // namespace nav_test
