// Collision is discrete: a fast body is held to kMaxTravelPerStep by splitting the step, and the
// game's fastest body (the dashing hero) cannot pass through the thinnest wall of its content.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/content_dir.h"
#include "hero/player_controller.h"
#include "tests/physics/physics_fixture.h"

using namespace physics_test;
using nlohmann::json;

namespace {

struct Solid {
    float thinnest = 1e9f; // smallest thickness of a static, solid collider
    std::string where;
};

float scaleOf(const json& o) {
    auto it = o.find("scale");
    if (it == o.end()) return 1.0f;
    if (it->is_number()) return std::abs(it->get<float>());
    return std::min(std::abs((*it)[0].get<float>()), std::abs((*it)[1].get<float>()));
}

// Walks an object and its children, scales multiplied down the tree.
void scan(const json& o, float scale, const std::string& file, Solid& out) {
    if (!o.is_object()) return;
    scale *= scaleOf(o);
    bool moving = false;
    if (auto comps = o.find("components"); comps != o.end() && comps->is_array()) {
        for (const auto& c : *comps)
            if (c.value("type", "") == "Rigidbody2D" && c.value("bodyType", 0) != 2) moving = true;
        for (const auto& c : *comps) {
            if (moving || c.value("isTrigger", false)) continue;
            float t = 1e9f;
            const std::string type = c.value("type", "");
            if (type == "BoxCollider2D") {
                json size = c.value("size", json::array({1.0, 1.0}));
                t = std::min(std::abs(size[0].get<float>()), std::abs(size[1].get<float>()));
            } else if (type == "CircleCollider2D") {
                t = 2.0f * c.value("radius", 0.5f);
            } else {
                continue;
            }
            if (t * scale < out.thinnest) {
                out.thinnest = t * scale;
                out.where = file + " " + o.value("name", "");
            }
        }
    }
    if (auto kids = o.find("children"); kids != o.end() && kids->is_array())
        for (const auto& k : *kids)
            scan(k, scale, file, out);
    if (auto objs = o.find("objects"); objs != o.end() && objs->is_array())
        for (const auto& k : *objs)
            scan(k, scale, file, out);
}

json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return json::parse(in, nullptr, false);
}

// The thinnest wall any scene or template of the game builds.
Solid thinnestWall() {
    Solid s;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& e :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(contentDir()) / folder))
            if (e.path().extension() == ".json") scan(readJson(e.path()), 1.0f, e.path().string(), s);
    return s;
}

} // namespace

TEST_F(PhysicsTest, AFastBodyIsSteppedInPiecesNoLongerThanTheLimit) {
    struct Case {
        float speed; // units per second
        int subSteps;
    };
    const float limit = Physics::kMaxTravelPerStep / kStep;
    for (Case c : {Case{0.0f, 1}, Case{3.0f, 1}, Case{limit, 1}, Case{limit * 1.01f, 2},
                   Case{limit * 2.5f, 3}, Case{1e6f, 8}}) {
        SCOPED_TRACE(c.speed);
        Rigidbody2D* rb = nullptr;
        GameObject* o = ball("b", {0, 0}, 0.25f, "", &rb);
        rb->setVelocity({0, c.speed});
        steps(1);
        EXPECT_EQ(world.physics().lastSubSteps(), c.subSteps);
        // Split or not, the step covers the same time.
        if (c.speed < 1e5f) {
            EXPECT_NEAR(o->position().y, c.speed * kStep, 1e-3f + c.speed * 1e-5f);
        }
        world.destroy(o);
        steps(1);
    }
}

TEST_F(PhysicsTest, TheDashingHeroStopsAtTheThinnestWallFromAnyStart) {
    const json hero = readJson(std::filesystem::path(contentDir()) / "templates/heroes/hero.json");
    ASSERT_FALSE(hero.is_discarded());
    float radius = 0.0f, dashPower = PlayerController{}.dashPower;
    for (const auto& c : hero["components"]) {
        if (c.value("type", "") == "CircleCollider2D" && !c.value("isTrigger", false))
            radius = c.value("radius", 0.5f);
        if (c.value("type", "") == "PlayerController") dashPower = c.value("dashPower", dashPower);
    }
    ASSERT_GT(radius, 0.0f);
    const Solid wall = thinnestWall();
    ASSERT_LT(wall.thinnest, 1e8f);
    // Past its radius plus half the wall in one step, the hero would be pushed out beyond it.
    EXPECT_LT(Physics::kMaxTravelPerStep, radius + wall.thinnest * 0.5f) << wall.where;

    // A stick pushed into its corner reads up to sqrt(2) on a square gate.
    for (float stick : {1.0f, std::sqrt(2.0f)})
        for (float phase : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f}) {
            SCOPED_TRACE(std::to_string(stick) + " / " + std::to_string(phase));
            const float speed = dashPower * stick;
            GameObject* w = box("wall", {5.0f, 0.0f}, {wall.thinnest, 4.0f}, false);
            Rigidbody2D* rb = nullptr;
            const float face = 5.0f - wall.thinnest * 0.5f;
            GameObject* h = ball("hero", {face - radius - 0.01f - phase * speed * kStep, 0}, radius, "", &rb);
            for (int i = 0; i < 20; ++i) {
                rb->setVelocity({speed, 0});
                steps(1);
            }
            EXPECT_LT(h->position().x, face - radius + 0.05f);
            world.destroy(h);
            world.destroy(w);
            steps(1);
        }
}
