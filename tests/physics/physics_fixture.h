// Shared helpers for the physics tests: a world stepped on the simulated clock, objects with
// bodies and colliders, and a behaviour that records its trigger notifications.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "tests/core/test_world.h"

namespace physics_test {

using namespace seven;

constexpr float kStep = 0.02f;

/// One trigger notification as a behaviour saw it.
struct Heard {
    bool enter;
    std::string otherTag;
    std::string otherName;
    Collider2D* other;
    long long frame;
};

class TriggerRecorder : public Behaviour {
  public:
    const char* typeName() const override { return "TriggerRecorder"; }
    std::vector<Heard> heard;
    std::function<void(Collider2D&)> onEnter;    // extra reaction, after recording
    std::vector<std::string>* journal = nullptr; // outlives the recorder: "name>other", "name<other"

    void onTriggerEnter(Collider2D& other) override {
        heard.push_back(
            {true, other.gameObject().tag, other.gameObject().name, &other, world().time.frameCount});
        if (journal) journal->push_back(gameObject().name + ">" + other.gameObject().name);
        if (onEnter) onEnter(other);
    }
    void onTriggerExit(Collider2D& other) override {
        heard.push_back(
            {false, other.gameObject().tag, other.gameObject().name, &other, world().time.frameCount});
        if (journal) journal->push_back(gameObject().name + "<" + other.gameObject().name);
    }
    int enters() const { return count(true); }
    int exits() const { return count(false); }

  private:
    int count(bool e) const {
        int n = 0;
        for (auto& h : heard)
            n += h.enter == e;
        return n;
    }
};

struct PhysicsTest : ::testing::Test {
    void SetUp() override { log::setQuiet(true); }

    /// Runs frames of exactly one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world.runFrame(kStep);
    }

    GameObject* object(const std::string& name, Vec2 pos, const std::string& tag = "",
                       GameObject* parent = nullptr) {
        GameObject* o = world.createObject(name, parent);
        o->tag = tag;
        o->transform.localPosition = pos;
        return o;
    }
    /// A root object with a dynamic body and a circle, already in the scene.
    GameObject* ball(const std::string& name, Vec2 pos, float radius = 0.25f, const std::string& tag = "",
                     Rigidbody2D** rbOut = nullptr) {
        GameObject* o = object(name, pos, tag);
        auto* rb = o->addComponent<Rigidbody2D>();
        o->addComponent<CircleCollider2D>()->radius = radius;
        world.enterScene(o);
        if (rbOut) *rbOut = rb;
        return o;
    }
    /// A root object with a static box collider, already in the scene.
    GameObject* box(const std::string& name, Vec2 pos, Vec2 size, bool trigger, const std::string& tag = "") {
        GameObject* o = object(name, pos, tag);
        auto* c = o->addComponent<BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        world.enterScene(o);
        return o;
    }

    test::TestWorld world;
};

} // namespace physics_test
