// Attachments and skins of a skeletal figure.
//
// An attachment is what a slot draws: one or more vector shapes (polygons, ellipses,
// rounded rectangles, textured regions) given in the space of the slot's bone. A skin maps
// (slot index, attachment name) to an attachment; the figure's look is one skin, usually
// merged from several named skins of the skeleton data.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/canvas.h"

namespace seven {

enum class ShapeKind { Polygon, Ellipse, RoundedRect, Region };

/// One vector shape of an attachment, in bone space (world units, y up).
struct Shape {
    ShapeKind kind = ShapeKind::Polygon;
    std::vector<Vec2> points;  ///< Polygon corners in order.
    Vec2 center;               ///< Ellipse, rounded rect and region centre.
    Vec2 size{0.1f, 0.1f};     ///< Full width and height (ellipse: diameters).
    float radius = 0.0f;       ///< Corner radius of a rounded rect.
    float rotation = 0.0f;     ///< Degrees, counter-clockwise about `center`.
    bool filled = true;        ///< Draw the inside.
    Color fill;                ///< Fill colour (multiplied by the slot colour).
    float outlineWidth = 0.0f; ///< 0 for no outline.
    Color outline{0.0f, 0.0f, 0.0f, 1.0f};
    std::string texture; ///< Region only: PNG path under content/.
};

/// A run of triangles in bone space that share one texture (empty = plain colour).
struct AttachmentPiece {
    std::string texture;
    std::vector<Vertex> vertices; ///< Three per triangle, bone space, shape colours.
};

/// What a slot draws. Built once at load; shared by every skin that holds it.
struct Attachment {
    std::string name;
    std::vector<Shape> shapes;
    std::vector<AttachmentPiece> pieces; ///< Tessellated shapes, filled by build().

    /// Tessellates `shapes` into `pieces` (call after changing the shapes).
    void build();
    /// Number of triangles over all pieces.
    int triangleCount() const;
};

/// A named set of attachments keyed by (slot index, attachment name).
class Skin {
  public:
    using Key = std::pair<int, std::string>;
    /// Orders keys and lets lookups use a string_view without building a string.
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            if (a.first != b.first) return a.first < b.first;
            return std::string_view(a.second) < std::string_view(b.second);
        }
    };
    using Map = std::map<Key, std::shared_ptr<const Attachment>, KeyLess>;

    Skin() = default;
    explicit Skin(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    /// Adds or replaces the attachment for a slot and attachment name.
    void setAttachment(int slotIndex, const std::string& name, std::shared_ptr<const Attachment> a);
    /// The attachment for a slot and name, or nullptr (valid while this skin or another holder keeps it).
    const Attachment* attachment(int slotIndex, std::string_view name) const;
    /// Removes every attachment.
    void clear() { attachments_.clear(); }
    /// Merges `other` into this skin; for the same slot and attachment name, `other` wins.
    void addSkin(const Skin& other);
    /// Number of (slot, name) entries.
    std::size_t size() const { return attachments_.size(); }
    bool empty() const { return attachments_.empty(); }
    /// Every entry, ordered by slot index then name.
    const Map& attachments() const { return attachments_; }

  private:
    std::string name_;
    Map attachments_;
};

} // namespace seven
