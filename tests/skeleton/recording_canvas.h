// A Canvas that keeps the triangles it is given, for drawing tests.
#pragma once

#include <vector>

#include "engine/render/canvas.h"

namespace seven::testfig {

class RecordingCanvas : public Canvas {
  public:
    std::vector<Vertex> world, screen;
    void worldTriangles(const Vertex* v, int count, TextureId) override {
        world.insert(world.end(), v, v + count);
    }
    void screenTriangles(const Vertex* v, int count, TextureId) override {
        screen.insert(screen.end(), v, v + count);
    }
    void screenText(const std::string&, Vec2, float, Color, TextAlign) override {}
    float textWidth(const std::string&, float) override { return 0.0f; }
};

} // namespace seven::testfig
