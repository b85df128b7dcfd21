/*
 * Checks how a Skeleton turns local bone poses into world positions and returns to its setup pose.
 * A new skeleton already stands in the setup pose, but world values are read only after
 * updateWorldTransform, which takes the position and scale of the root.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/skeleton.h"
#include "tests/skeleton/test_figures.h"

using namespace seven;

namespace {
// A failure is reported at the lines in here, not at the caller's.
void expectNear(Vec2 a, Vec2 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}
} // namespace

TEST(Skeleton, SetupPoseRestoresBonesAndSlots) {
    Skeleton sk(testfig::data());
    Bone* head = sk.findBone("head");
    Slot* weapon = sk.findSlot("weapon");
    ASSERT_TRUE(head && weapon);
    head->pose.rotation = 77.0f;
    head->pose.x = 3.0f;
    weapon->attachmentName = "spare";
    weapon->color = Color{0, 0, 0, 0};

    sk.setToSetupPose();
    EXPECT_FLOAT_EQ(head->pose.rotation, 10.0f);
    EXPECT_FLOAT_EQ(head->pose.x, 0.0f);
    EXPECT_FLOAT_EQ(head->pose.y, 0.5f);
    EXPECT_EQ(weapon->attachmentName, "weapon");
    // The weapon slot gives no colour in the data, so it returns to the default one, while the
    // head slot returns to its own half-transparent red.
    EXPECT_EQ(weapon->color, Color{});
    EXPECT_EQ(sk.findSlot("head")->color, Color::hex(0xff0000, 128 / 255.0f));
}

TEST(Skeleton, WorldTransformChainsParentsAndRootPlacement) {
    Skeleton sk(testfig::data());
    sk.updateWorldTransform({10.0f, 0.0f}, {2.0f, 2.0f});
    const Bone* arm = sk.findBone("arm");
    // torso at y 1 (scaled 2 -> 2), arm at x 0.3 of torso (scaled -> 0.6), rotated -90 with scaleX 2.
    expectNear({arm->worldX, arm->worldY}, {10.6f, 2.0f});
    // A point one unit along the arm's x axis: rotated -90 (down), length 2 * 2.
    expectNear(arm->toWorld({1.0f, 0.0f}), {10.6f, -2.0f});
}

TEST(Skeleton, NegativeRootScaleMirrorsTheFigure) {
    Skeleton right(testfig::data()), left(testfig::data());
    right.updateWorldTransform({0, 0}, {1, 1});
    left.updateWorldTransform({0, 0}, {-1, 1});
    // The root is at the origin, so mirroring just negates x. The bones are turned by 0, 10 and
    // -90 degrees, and the point lies off both axes, so a flip that ignored rotation would show.
    for (const char* name : {"torso", "head", "arm"}) {
        Vec2 r = right.findBone(name)->toWorld({0.2f, 0.1f});
        Vec2 l = left.findBone(name)->toWorld({0.2f, 0.1f});
        expectNear(l, {-r.x, r.y});
    }
}
