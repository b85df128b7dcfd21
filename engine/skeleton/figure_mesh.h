// Turns a posed skeleton into triangles for the Canvas: every slot in draw order, its
// attachment's shapes moved by the slot's bone, coloured by shape, slot and figure tint.
#pragma once

#include <string>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/skeleton/skeleton.h"

namespace seven {

/// Triangles that share one texture (empty: plain colour), in draw order.
struct FigureBatch {
    std::string texture;
    std::vector<Vertex> vertices;
};

/// The triangles of one figure for one frame. Reuses its memory from frame to frame.
class FigureMesh {
  public:
    /// Rebuilds from the skeleton's current world transform (call updateWorldTransform first).
    /// `tint` multiplies every colour; `overcolor` then blends every vertex toward its colour
    /// by its alpha (0 = no change), keeping the vertex alpha. When nothing it reads changed
    /// since the last build (the same skeleton, skin, attachments, slot colours, bone world
    /// transforms, tint and overcolor), the triangles are kept as they are.
    void build(const Skeleton& skeleton, Color tint = Color{}, Color overcolor = Color{0, 0, 0, 0});
    /// True when the last build() kept the triangles of the one before.
    bool reused() const { return reused_; }
    /// Draws the batches as world triangles, or as screen triangles when `screenSpace`.
    void draw(Canvas& canvas, bool screenSpace) const;

    /// Batches built by the last build(); valid until the next one.
    const FigureBatch* begin() const { return batches_.data(); }
    const FigureBatch* end() const { return batches_.data() + used_; }
    std::size_t batchCount() const { return used_; }
    int triangleCount() const;
    /// Corners of the box around every vertex; false (and nothing written) when empty.
    bool bounds(Vec2& min, Vec2& max) const;
    /// Scales and moves every vertex uniformly so that the bounds sit centred in the box
    /// from `min` to `max`, leaving `margin` (a fraction of the box) free on the tighter side.
    void fitInto(Vec2 min, Vec2 max, float margin);
    void clear() {
        used_ = 0;
        keys_.clear();
    }

  private:
    FigureBatch& batchFor(const std::string& texture);
    // What one slot contributes, as build() reads it.
    struct SlotKey {
        const Attachment* attachment;
        Color color;
        float a, b, c, d, x, y;
    };
    bool sameAsLastBuild(const Skeleton& skeleton, Color tint, Color overcolor);

    std::vector<SlotKey> keys_, scratch_;
    const Skeleton* keyedSkeleton_ = nullptr;
    unsigned keyedSkinGeneration_ = 0;
    Color keyedTint_, keyedOvercolor_;
    bool reused_ = false;

    std::vector<FigureBatch> batches_;
    std::size_t used_ = 0;
};

} // namespace seven
