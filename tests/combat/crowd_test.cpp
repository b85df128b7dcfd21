// The authored hero and creatures in a walled room on the simulated clock: a pack that crowds
// the hero against a wall or into a corner must not hold him there. Pushed away from the wall,
// the stick walks him out through the pack within a short time, and however hard they press,
// neither he nor any creature is squeezed through a wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/enemy_controller.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider2d.h"
#include "hero/player_controller.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHalf = 5.0f; // the room's floor is [-5, 5] on both axes

class Crowd : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        ASSERT_EQ(world.testContext().loadGameContent(), 0);
        // Four walls a unit thick round the floor.
        wall({0.0f, kHalf + 0.5f}, {2 * kHalf + 2.0f, 1.0f});
        wall({0.0f, -kHalf - 0.5f}, {2 * kHalf + 2.0f, 1.0f});
        wall({kHalf + 0.5f, 0.0f}, {1.0f, 2 * kHalf + 2.0f});
        wall({-kHalf - 0.5f, 0.0f}, {1.0f, 2 * kHalf + 2.0f});
    }
    void TearDown() override { world.clear(); }

    void wall(Vec2 centre, Vec2 size) {
        GameObject* o = world.createObject("Wall");
        o->transform.localPosition = centre;
        o->addComponent<BoxCollider2D>()->size = size;
        world.enterScene(o);
    }
    void run(float seconds) {
        int n = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < n; ++i) {
            in.beginFrame(world.time.unscaledTime + kFrame);
            world.runFrame(kFrame);
        }
    }
    /// Whether an object's solid circle has its centre on the floor, at most half its radius
    /// into a wall (a body squeezed through would be past it).
    static bool onFloor(GameObject* o) {
        auto* c = o->getComponent<CircleCollider2D>();
        if (!c || c->isTrigger) return false;
        Vec2 p = c->worldCenter();
        float m = c->radius * 0.5f;
        return p.x > -kHalf + m && p.x < kHalf - m && p.y > -kHalf + m && p.y < kHalf - m;
    }

    test::TestWorld world;
    input::InputSystem& in = world.context().input();
};

} // namespace

TEST_F(Crowd, TheHeroWalksOutOfAPackThatPinsHimToAWallOrIntoACorner) {
    struct Case {
        const char* name;
        Vec2 start; // where the hero stands, his back to the wall
        Vec2 out;   // away from the wall(s)
        std::vector<const char*> keys;
    };
    const Case cases[] = {
        {"corner", {-4.55f, -4.55f}, Vec2{1.0f, 1.0f}.normalized(), {"<Keyboard>/d", "<Keyboard>/w"}},
        {"wall", {0.0f, -4.55f}, {0.0f, 1.0f}, {"<Keyboard>/w"}},
    };
    // The heaviest kinds with the ones that press in closest, the charger among them.
    const char* pack[] = {"enemies/boar",        "enemies/boar",         "enemies/aurochs",
                          "enemies/kikimora",    "enemies/kikimora",     "enemies/wolf",
                          "enemies/wolf",        "enemies/leshy_sprout", "enemies/leshy_sprout",
                          "enemies/leshy_sprout"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* hero = world.instantiate("heroes/hero", c.start);
        ASSERT_NE(hero, nullptr);
        auto* pc = hero->getComponent<PlayerController>();
        ASSERT_NE(pc, nullptr);
        pc->isGodModeOn = true; // blows would only get in the way of the walk
        std::vector<GameObject*> creatures;
        int i = 0;
        for (const char* kind : pack) {
            // A fan in front of the hero, two to three and a half units away.
            Vec2 side = Vec2{-c.out.y, c.out.x};
            float spread = static_cast<float>(i % 5) - 2.0f;
            float away = 2.0f + 0.75f * static_cast<float>(i / 5) + 0.1f * spread * spread;
            Vec2 at = c.start + c.out * away + side * (spread * 0.8f);
            at = {std::clamp(at.x, -kHalf + 0.6f, kHalf - 0.6f),
                  std::clamp(at.y, -kHalf + 0.6f, kHalf - 0.6f)};
            GameObject* e = world.instantiate(kind, at);
            ASSERT_NE(e, nullptr) << kind;
            creatures.push_back(e);
            ++i;
        }
        // The pack closes in and presses for a while; the hero stands.
        run(4.0f);
        int close = 0;
        for (GameObject* e : creatures)
            close += Vec2::distance(e->position(), hero->position()) < 1.8f;
        EXPECT_GE(close, 3) << "the pack crowds him";
        EXPECT_LT(Vec2::distance(hero->position(), c.start), 0.5f) << "and he stands his ground at the wall";

        // Pushed away from the wall, he is out through them within 1.2 s (0.6 s on open ground).
        const Vec2 from = hero->position();
        for (const char* k : c.keys)
            in.press(k);
        float walked = 0.0f;
        for (int f = 0; f < 72 && walked < 2.5f; ++f) {
            run(kFrame);
            walked = Vec2::dot(hero->position() - from, c.out);
        }
        EXPECT_GE(walked, 2.5f) << "he walks out through the pack";
        for (const char* k : c.keys)
            in.release(k);

        // However hard they pressed, everyone is still on the floor.
        EXPECT_TRUE(onFloor(hero)) << hero->position().x << ", " << hero->position().y;
        for (GameObject* e : creatures)
            EXPECT_TRUE(onFloor(e)) << e->name << " at " << e->position().x << ", " << e->position().y;
        world.destroy(hero);
        for (GameObject* e : creatures)
            world.destroy(e);
        run(0.1f);
    }
}
