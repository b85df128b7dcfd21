// A run map built by hand on the simulated clock: the twelve points of the game's map
// (Step0, Step1U, Step1L, ... Step5L, Step6) with their pictures, buttons, markers, glow and
// fire, five dots per route named "<point> up i" / "<point> down i", and the routes each
// point has in the game's scene. Runs in a fresh data folder with a "LoadingScreen" scene.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/save_files.h"
#include "data/save_io.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/serial/files.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "runmap/rm_point_manager.h"
#include "runmap/roadmap_manager.h"
#include "tests/core/test_world.h"
#include "tests/serial/temp_dir.h"

namespace roadmap_test {

using namespace seven;

/// The look the scene gives pictures and dots before the map paints them.
inline constexpr Color kScene{0.2f, 0.3f, 0.4f, 1.0f};
inline constexpr float kDt = 1.0f / 60.0f;

/// The name of a point: "Step0", "Step3U", "Step3L", "Step6".
inline std::string pointName(int step, int entry) {
    if (step == 0 || step == 6) return "Step" + std::to_string(step);
    return "Step" + std::to_string(step) + (entry == 0 ? "U" : "L");
}

/// Which routes each point has, as in the game's scene ("up" and "down" are only the two rows).
struct Routes {
    bool up, down;
};
inline Routes routesOf(const std::string& point) {
    static const std::map<std::string, Routes> routes{
        {"Step0", {true, true}},   {"Step1U", {true, false}}, {"Step1L", {true, false}},
        {"Step2U", {false, true}}, {"Step2L", {true, false}}, {"Step3U", {false, true}},
        {"Step3L", {true, true}},  {"Step4U", {true, true}},  {"Step4L", {true, false}},
        {"Step5U", {true, false}}, {"Step5L", {false, true}}, {"Step6", {false, false}}};
    return routes.at(point);
}

class RoadmapFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        world.context().dataFolder().set(dir.path());
        log::setQuiet(true);
        log::setCapture(
            [this](std::string_view m, bool warn) { (warn ? warnings : messages).emplace_back(m); });
        world.context().scenes().add("LoadingScreen", [](World&) {});
    }
    void TearDown() override {
        world.clear();
        log::setCapture(nullptr);
    }

    void writeRoad(int step, std::vector<int> road, int currentLevel = 0) {
        Roadmap rm;
        rm.currentLevel = currentLevel;
        rm.currentStep = step;
        for (std::size_t k = 0; k < road.size() && k < 7; ++k)
            rm.currentRoad[k] = road[k];
        rm.isNew = false;
        ASSERT_TRUE(saveSaveRecord(world.context(), kRoadmapDataFile, rm));
    }
    Roadmap readRoad() {
        Roadmap rm;
        EXPECT_TRUE(loadSaveRecord(world.context(), kRoadmapDataFile, rm));
        return rm;
    }

    GameObject* hidden(const std::string& name, GameObject* parent) {
        auto* o = world.createObject(name, parent);
        o->setActive(false);
        return o;
    }

    RM_Point_Manager* makePoint(int step, int entry) {
        std::string name = pointName(step, entry);
        auto* o = world.createObject(name, root);
        auto* p = o->addComponent<RM_Point_Manager>();
        auto* img = o->addComponent<Image>();
        img->color = kScene;
        auto* b = o->addComponent<Button>();
        b->addBinding("", "ClickToSelect");
        p->image = img;
        p->button = b;
        p->nextStep = hidden("Next", o);
        p->glow = hidden("Glow", o);
        p->fire = hidden("Fire", o);
        p->roadmapManager = manager;
        Routes r = routesOf(name);
        p->isDotsUpActive = r.up;
        p->isDotsDownActive = r.down;
        for (const char* side : {"up", "down"}) {
            for (int i = 0; i < RM_Point_Manager::kDots; ++i) {
                auto* d = world.createObject(name + " " + side + " " + std::to_string(i), root);
                auto* di = d->addComponent<Image>();
                di->color = kScene;
                (side[0] == 'u' ? p->dotsUp : p->dotsDown).emplace_back(d);
                (side[0] == 'u' ? p->dotsUpIcons : p->dotsDownIcons).emplace_back(di);
            }
        }
        points[name] = p;
        return p;
    }

    /// Builds the map and runs its first frame.
    void build() {
        root = world.createObject("Roadmap");
        auto* mo = world.createObject("RoadmapManager", root);
        manager = mo->addComponent<RoadmapManager>();
        std::vector<Ref<RM_Point_Manager>>* lists[] = {
            &manager->RM_points_0, &manager->RM_points_1, &manager->RM_points_2, &manager->RM_points_3,
            &manager->RM_points_4, &manager->RM_points_5, &manager->RM_points_6};
        for (int step = 0; step < 7; ++step)
            for (int entry = 0; entry < (step == 0 || step == 6 ? 1 : 2); ++entry)
                lists[step]->emplace_back(makePoint(step, entry));
        world.enterScene(root);
        frame();
    }

    void frame() { world.runFrame(kDt); }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i)
            frame();
    }

    RM_Point_Manager* point(const std::string& name) { return points.at(name); }
    Color dot(const std::string& point, const char* side, int i) {
        auto* p = points.at(point);
        return (side[0] == 'u' ? p->dotsUpIcons : p->dotsDownIcons)[static_cast<std::size_t>(i)]->color;
    }
    int count(const std::string& m) const {
        return static_cast<int>(std::count(messages.begin(), messages.end(), m));
    }

    TempDir dir;
    test::TestWorld world;
    GameObject* root = nullptr;
    RoadmapManager* manager = nullptr;
    std::map<std::string, RM_Point_Manager*> points;
    std::vector<std::string> messages, warnings;
};

} // namespace roadmap_test
