// The hero of HeroFixture in a level: a body with a collider that walks in and out of trigger
// areas, a look it can put skins on, the four action-button pictures, and a log that tests
// read. Items are made here (not taken from the content), so a test states every number it
// depends on.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "appearance/combined_skin.h"
#include "engine/physics/collider2d.h"
#include "tests/hero/hero_fixture.h"

namespace level_test {

using namespace seven;
using hero_test::kFrame;

/// Where the hero waits, out of every area the tests place (they sit near the origin).
inline constexpr Vec2 kAway{-30.0f, 0.0f};

class LevelFixture : public hero_test::HeroFixture {
  protected:
    void SetUp() override {
        HeroFixture::SetUp();
        log::setCapture(
            [this](std::string_view m, bool warn) { (warn ? warnings : messages).emplace_back(m); });
        makeHero();
        hero->addComponent<CircleCollider2D>()->radius = 0.3f;
        look = figure->addComponent<CombinedSkin>();
        pc->combinedSkin = look;
        GameObject* pictures = world.createObject("ActionButtons");
        for (const char* name : {"ActionSwing", "ActionTake", "ActionPortal", "ActionDig"}) {
            GameObject* p = world.createObject(name, pictures);
            p->setActive(pc->actionButtons.empty());
            pc->actionButtons.emplace_back(p);
        }
        world.enterScene(pictures);
        hero->setPosition(kAway);
        run(0.1f);
        messages.clear();
    }
    void TearDown() override {
        log::setCapture(nullptr);
        HeroFixture::TearDown();
    }

    /// A content-free item: `type` is its slot, `skin` its look, `dmg` its damage range bonus.
    const Item* makeItem(const std::string& name, int type, const std::string& skin = "", int health = 0,
                         int dmgMin = 0, int dmgMax = 0) {
        Item& it = items.emplace_back();
        it.instanceID = 990500 + static_cast<int>(items.size());
        it.assetPath = "test/items/" + name;
        it.name = name;
        it.itemType = type;
        it.skinPhrase = skin;
        it.health = health;
        it.damageMin = dmgMin;
        it.damageMax = dmgMax;
        return &it;
    }

    /// An object at `pos` with a trigger circle of `radius`, not yet in the scene.
    GameObject* area(const std::string& name, Vec2 pos, float radius = 0.8f) {
        GameObject* o = world.createObject(name);
        o->transform.localPosition = pos;
        auto* c = o->addComponent<CircleCollider2D>();
        c->isTrigger = true;
        c->radius = radius;
        return o;
    }
    /// Lets an object built by the test enter the scene and runs one frame.
    void enter(GameObject* o) {
        world.enterScene(o);
        frame();
    }

    /// The hero steps to `pos` (or away) and stands there for 0.1 s.
    void stepTo(Vec2 pos) {
        hero->setPosition(pos);
        run(0.1f);
    }
    void stepAway() { stepTo(kAway); }

    /// Index of the one action-button picture shown, or -1 when none or several show.
    int pictureShown() const {
        int shown = -1;
        for (std::size_t i = 0; i < pc->actionButtons.size(); ++i)
            if (pc->actionButtons[i]->activeSelf()) {
                if (shown >= 0) return -1;
                shown = static_cast<int>(i);
            }
        return shown;
    }
    int count(const std::string& m) const {
        return static_cast<int>(std::count(messages.begin(), messages.end(), m));
    }
    const std::vector<std::string>& lookNames() const { return *look->skinsToCombine; }

    CombinedSkin* look = nullptr;
    std::deque<Item> items; // a deque keeps the items where they are as more are made
    std::vector<std::string> messages, warnings;
};

} // namespace level_test
