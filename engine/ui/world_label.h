// A text label that hangs at its object's place in the world (damage numbers, name tags).
#pragma once

#include "engine/ui/label.h"

namespace seven {

/// A Label drawn centred on its object's world position, projected through the current camera,
/// plus `screenOffset` pixels (y down). It draws with the user interface, over the world, and
/// ignores any UiRect; `wrap` and `align` do not apply (one centred line per "\n").
class WorldLabel : public Label {
  public:
    static constexpr const char* kTypeName = "WorldLabel";
    const char* typeName() const override { return kTypeName; }
    void dumpFields(nlohmann::json& out) const override;
    void loadFields(const nlohmann::json& in, LoadContext& ctx) override;

    Vec2 screenOffset; ///< Pixels added after projection (y down).

    template <class V> void reflectWorld(V& v) {
        Label::reflect(v);
        v("screenOffset", screenOffset);
    }

    void draw(Canvas& canvas) override;
};

} // namespace seven
