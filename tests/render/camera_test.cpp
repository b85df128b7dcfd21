// Which camera the render pass takes: the deepest active one, kept on the world's list of active
// cameras as objects are shown, hidden and removed.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {
GameObject* make(World& world, const std::string& name, GameObject* parent = nullptr) {
    GameObject* o = world.createObject(name, parent);
    world.enterScene(o);
    return o;
}

Camera* addCamera(World& world, const std::string& name, int depth, GameObject* parent = nullptr) {
    auto* cam = make(world, name, parent)->addComponent<Camera>();
    cam->depth = depth;
    return cam;
}
} // namespace

TEST(CameraMain, TheDeepestActiveCameraWinsThroughShowHideAndRemoval) {
    test::TestWorld world;
    EXPECT_EQ(Camera::main(world), nullptr);
    Camera* play = addCamera(world, "Main Camera", 0);
    play->gameObject().tag = "MainCamera";
    Camera* other = addCamera(world, "Other", 0);
    EXPECT_EQ(Camera::main(world), play) << "the tagged camera wins among equals";

    GameObject* cutscene = make(world, "Cutscene");
    Camera* close = addCamera(world, "Close", 1, cutscene);
    EXPECT_EQ(Camera::main(world), close);

    cutscene->setActive(false); // hiding the parent hides its camera
    EXPECT_EQ(Camera::main(world), play);
    cutscene->setActive(true);
    EXPECT_EQ(Camera::main(world), close);

    close->depth = -1; // a depth changed while active counts at once
    EXPECT_EQ(Camera::main(world), play);
    close->depth = 1;

    world.destroy(cutscene);
    EXPECT_EQ(Camera::main(world), play);
    world.runFrame(0.02f); // the removed objects are freed; the list holds none of them
    EXPECT_EQ(world.activeCameras().size(), 2u);

    play->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(world), other);
    world.destroy(&other->gameObject()); // removed while active
    EXPECT_EQ(Camera::main(world), nullptr);
    play->gameObject().setActive(true);
    EXPECT_EQ(Camera::main(world), play);

    // A hidden object's camera stays off the list until the object is shown; a removed hidden
    // one never comes on it.
    GameObject* later = make(world, "Later");
    later->setActive(false);
    auto* late = later->addComponent<Camera>();
    late->depth = 5;
    EXPECT_EQ(Camera::main(world), play);
    later->setActive(true);
    EXPECT_EQ(Camera::main(world), late);
    later->setActive(false);
    world.destroy(later);
    EXPECT_EQ(Camera::main(world), play);
    EXPECT_EQ(world.activeCameras().size(), 1u);

    world.clear();
    EXPECT_TRUE(world.activeCameras().empty());
}
