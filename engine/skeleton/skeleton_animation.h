// Skeletal figures as components: SkeletonAnimation draws in the world at its object's
// position and scale (a negative x scale mirrors it); SkeletonGraphic draws the same kind of
// figure in screen pixels, as part of the user interface.
//
// Both load their data lazily from `skeletonDataPath` (content path, "skeletons/hero"), play
// clips with an AnimationState every frame, and, unless an Animator has taken them over, call
// the operation named by each animation event on the behaviours of their own object.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/render/canvas.h"
#include "engine/render/drawable.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/figure_mesh.h"
#include "engine/skeleton/skeleton.h"

namespace seven {

/// What the two figure components share. Not a component type of its own.
class SkeletonFigure : public Behaviour {
  public:
    static constexpr const char* kTypeName = "SkeletonFigure"; ///< For links to any figure.

    // Fields set by scenes and templates.
    std::string skeletonDataPath; ///< Content path of the skeleton file.
    std::string initialSkin;      ///< Skin shown after loading; empty: only the default skin.
    std::string initialAnimation; ///< Clip started on track 0 after loading; empty: none.
    bool loop = true;             ///< Whether the initial clip loops.
    float timeScale = 1.0f;       ///< Speed of the figure's clips.
    Color color;                  ///< Tint multiplied into every vertex.

    /// The posed skeleton, loading it first if needed; nullptr while no data path is set.
    /// Valid until the data path changes or the component is removed.
    Skeleton* skeleton();
    /// The animation state driving the skeleton; nullptr like skeleton().
    AnimationState* state();
    /// The shared skeleton data; nullptr like skeleton().
    const SkeletonData* data();
    /// Writes the animation state's pose into the skeleton now (after a skin change).
    void applyState();

    /// Blends every vertex toward `c` by c.a (0 switches it off); used for hit flashes.
    void setOvercolor(Color c) { overcolor_ = c; }
    Color overcolor() const { return overcolor_; }
    /// Material-style access: "_Overcolor" is the overcolor; other names are kept but unused.
    void setColorProperty(const std::string& name, Color c);
    Color getColorProperty(const std::string& name) const;

    /// Sends animation events to the behaviours of `target` instead of this object (the
    /// Animator does this when it sits on a parent). nullptr restores the own object.
    void setEventTarget(GameObject* target) { eventTarget_.reset(target); }

    /// The clip playing on track 0 ("" when none), shown in the dump.
    std::string currentClipName() const;

    /// Triangles of the last draw (tests and benchmarks).
    const FigureMesh& mesh() const { return mesh_; }

    void awake() override;
    void start() override;
    void update() override;

  protected:
    /// Loads when the path is set and differs from the loaded one.
    void ensureLoaded();
    /// Rebuilds the mesh for a root placement and scale.
    void buildMesh(Vec2 rootPosition, Vec2 rootScale);

    /// The fields every figure shares, for the figures' descriptors.
    template <class D> static void describeFigure(D& d) {
        d.field("skeletonDataPath", &SkeletonFigure::skeletonDataPath, "content path of the skeleton file");
        d.field("initialSkin", &SkeletonFigure::initialSkin);
        d.field("initialAnimation", &SkeletonFigure::initialAnimation);
        d.field("loop", &SkeletonFigure::loop);
        d.field("timeScale", &SkeletonFigure::timeScale, "playback speed factor, 1 = as authored");
        d.field("color", &SkeletonFigure::color);
    }

    FigureMesh mesh_;

  private:
    void dispatchEvent(const FiredEvent& e);

    std::string loadedPath_;
    Ref<GameObject> eventTarget_;
    std::vector<std::string> unanswered_; // events that found no operation, told once
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    Color overcolor_{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<std::pair<std::string, Color>> colorProperties_;
};

/// A figure in the world.
class SkeletonAnimation : public SkeletonFigure, public Drawable {
    SEVEN_COMPONENT(SkeletonAnimation)
  public:
    int sortOrder = 0; ///< Draw order among world drawables (field "sortingOrder").

    /// Poses the bones at the object's position and scale and draws the triangles.
    void draw(Canvas& canvas) override;
    bool screenSpace() const override { return false; }
    int sortingOrder() const override { return sortOrder; }
    /// Bone world transforms at the object's current placement (hit boxes, effects).
    void updateWorldTransform();
};

/// A figure in the user interface, in screen pixels (y down). With a UiRect on its object the
/// skeleton's origin sits at the middle of the rectangle's bottom edge, and `fitHeight`
/// (skeleton units, when above 0) sets the scale so that many units fill the rectangle's height.
/// With `fitContent` the picture is instead scaled to what it draws and centred in the
/// rectangle (an equipment slot showing one piece of the look).
class SkeletonGraphic : public SkeletonFigure, public Drawable {
    SEVEN_COMPONENT(SkeletonGraphic)
  public:
    Vec2 screenPosition{640.0f, 360.0f}; ///< Origin in pixels when the object has no UiRect.
    float pixelsPerUnit = 40.0f;         ///< Pixels per skeleton unit (unless fitHeight applies).
    float fitHeight = 0.0f;              ///< Skeleton units shown over the UiRect's height; 0: off.
    bool fitContent = false;             ///< Fit the drawn pieces into the UiRect, centred.
    int order = 0;                       ///< Order among user-interface drawables (scene key "sortingOrder").

    /// Draws the figure as screen triangles (mirrored when the object's x scale is negative).
    void draw(Canvas& canvas) override;
    bool screenSpace() const override { return true; }
    int sortingOrder() const override { return order; }
    /// Where the skeleton's origin is drawn and how many pixels one unit takes, this frame.
    void placement(Vec2& origin, float& pixelsPerUnitOut) const;
};

} // namespace seven
