/*
 * Walks a posed skeleton's slots in order and turns the pieces of their attachments into coloured
 * triangles, grouped into runs that share a texture. Before that, build compares one key per slot
 * with the keys of the previous build and keeps the old triangles when nothing differs. Batches
 * and their vertex storage are reused between builds, and used_ marks how many are live. Fitting
 * into a box edits the finished vertices, so it also drops the keys that vouch for them.
 */
#include "engine/skeleton/figure_mesh.h"

#include <algorithm>

namespace seven {

// Looks at the last live batch alone, so draw order survives: pieces textured A, A, B, A give
// three batches, not two. The reference holds until the next call, which may grow batches_ and
// move its elements.
FigureBatch& FigureMesh::batchFor(const std::string& texture) {
    if (used_ > 0 && batches_[used_ - 1].texture == texture) return batches_[used_ - 1];
    if (used_ == batches_.size()) batches_.emplace_back();
    FigureBatch& b = batches_[used_++];
    b.texture = texture;
    b.vertices.clear(); // keeps its capacity for the next frame
    return b;
}

// Gathers fresh keys in scratch_ and stores them as the current ones whatever the answer is. A
// false must therefore be followed by a rebuild, because a second call with the same input would
// return true.
bool FigureMesh::sameAsLastBuild(const Skeleton& skeleton, Color tint, Color overcolor) {
    const auto& slots = skeleton.slots();
    const auto& bones = skeleton.bones();
    scratch_.clear();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Bone& bone = bones[static_cast<std::size_t>(slots[i].data->bone)];
        scratch_.push_back({skeleton.attachmentFor(static_cast<int>(i)), slots[i].color, bone.a, bone.b,
                            bone.c, bone.d, bone.worldX, bone.worldY});
    }
    auto same = [](const Color& p, const Color& q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    };
    bool unchanged = keyedSkeleton_ == &skeleton && keyedSkinGeneration_ == skeleton.skinGeneration() &&
                     same(keyedTint_, tint) && same(keyedOvercolor_, overcolor) &&
                     keys_.size() == scratch_.size();
    // The size test above comes first, so scratch_[i] exists for each key compared here.
    for (std::size_t i = 0; unchanged && i < keys_.size(); ++i) {
        const SlotKey& k = keys_[i];
        const SlotKey& n = scratch_[i];
        unchanged = k.attachment == n.attachment && same(k.color, n.color) && k.a == n.a && k.b == n.b &&
                    k.c == n.c && k.d == n.d && k.x == n.x && k.y == n.y;
    }
    keys_.swap(scratch_);
    keyedSkeleton_ = &skeleton;
    keyedSkinGeneration_ = skeleton.skinGeneration();
    keyedTint_ = tint;
    keyedOvercolor_ = overcolor;
    return unchanged;
}

void FigureMesh::build(const Skeleton& skeleton, Color tint, Color overcolor) {
    // A figure standing still (a prop, a hero on a screen, a paused battle) keeps its triangles:
    // comparing what the build reads costs a few values per slot, a rebuild every vertex.
    reused_ = sameAsLastBuild(skeleton, tint, overcolor);
    if (reused_) return;
    // Just the counter is reset; batchFor empties each batch as it hands it out again.
    used_ = 0;
    const auto& slots = skeleton.slots();
    const auto& bones = skeleton.bones();
    const float over = clamp01(overcolor.a);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = slots[i];
        const Attachment* att = skeleton.attachmentFor(static_cast<int>(i));
        if (!att) continue;
        Color slotColor = slot.color * tint;
        if (slotColor.a <= 0.0f) continue;
        const Bone& bone = bones[static_cast<std::size_t>(slot.data->bone)];
        for (const AttachmentPiece& piece : att->pieces) {
            FigureBatch& batch = batchFor(piece.texture);
            for (const Vertex& v : piece.vertices) {
                Color c = v.color * slotColor;
                if (over > 0.0f) {
                    // With an overcolor alpha of 0.25 and red of 1, a vertex red of 0.2 becomes
                    // 0.4.
                    c.r = lerp(c.r, overcolor.r, over);
                    c.g = lerp(c.g, overcolor.g, over);
                    c.b = lerp(c.b, overcolor.b, over);
                }
                batch.vertices.push_back({bone.toWorld(v.pos), c, v.uv});
            }
        }
    }
}

void FigureMesh::draw(Canvas& canvas, bool screenSpace) const {
    for (const FigureBatch& b : *this) {
        if (b.vertices.empty()) continue;
        // A texture that cannot be read shows as its plain-coloured quad.
        TextureId tex = b.texture.empty() ? 0 : canvas.texture(b.texture);
        int n = static_cast<int>(b.vertices.size());
        if (screenSpace)
            canvas.screenTriangles(b.vertices.data(), n, tex);
        else
            canvas.worldTriangles(b.vertices.data(), n, tex);
    }
}

int FigureMesh::triangleCount() const {
    std::size_t n = 0;
    for (const FigureBatch& b : *this)
        n += b.vertices.size() / 3;
    return static_cast<int>(n);
}

bool FigureMesh::bounds(Vec2& min, Vec2& max) const {
    bool any = false;
    for (const FigureBatch& b : *this)
        for (const Vertex& v : b.vertices) {
            // The first vertex seeds both corners, so a figure lying wholly at negative
            // coordinates is not stretched to include the origin.
            if (!any) {
                min = max = v.pos;
                any = true;
                continue;
            }
            min = {std::min(min.x, v.pos.x), std::min(min.y, v.pos.y)};
            max = {std::max(max.x, v.pos.x), std::max(max.y, v.pos.y)};
        }
    return any;
}

void FigureMesh::fitInto(Vec2 boxMin, Vec2 boxMax, float margin) {
    keys_.clear(); // the triangles no longer are what a build gives
    Vec2 lo, hi;
    if (!bounds(lo, hi)) return;
    Vec2 size = hi - lo, box = boxMax - boxMin;
    float k = 1.0f - 2.0f * clamp01(margin);
    // A flat axis gets a huge factor so that the other one decides. For a 2 by 2 figure in a 100
    // by 200 box with margin 0.08, k is 0.84, the factors are 42 and 84, and s is 42.
    float sx = size.x > 1e-6f ? box.x * k / size.x : 1e9f;
    float sy = size.y > 1e-6f ? box.y * k / size.y : 1e9f;
    float s = std::min(sx, sy);
    if (s >= 1e9f) s = 1.0f; // a single point: just centre it
    Vec2 from = (lo + hi) * 0.5f, to = (boxMin + boxMax) * 0.5f;
    for (std::size_t i = 0; i < used_; ++i)
        for (Vertex& v : batches_[i].vertices)
            v.pos = to + (v.pos - from) * s;
}

} // namespace seven
