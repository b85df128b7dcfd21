// A canvas that records what is drawn, for tests of drawing code.
#pragma once

#include <string>
#include <vector>

#include "engine/render/canvas.h"

namespace seven::test {

class RecordingCanvas : public Canvas {
  public:
    struct Triangles {
        bool world;
        std::vector<Vertex> vertices; // as given (world units for world triangles)
        std::vector<Vec2> onScreen;   // placed through the camera at the time of the call
        TextureId texture;
    };
    struct Text {
        std::string text;
        Vec2 pos;
        float size;
        Color color;
        TextAlign align;
    };

    std::vector<Triangles> triangles;
    std::vector<Text> texts;

    void worldTriangles(const Vertex* v, int count, TextureId texture) override {
        add(true, v, count, texture);
    }
    void screenTriangles(const Vertex* v, int count, TextureId texture) override {
        add(false, v, count, texture);
    }
    void screenText(const std::string& t, Vec2 pos, float size, Color color, TextAlign align) override {
        texts.push_back({t, pos, size, color, align});
    }
    /// Every character is half the size wide.
    float textWidth(const std::string& t, float size) override { return t.size() * size * 0.5f; }

  private:
    void add(bool world, const Vertex* v, int count, TextureId texture) {
        Triangles t{world, {v, v + count}, {}, texture};
        for (int i = 0; i < count; ++i)
            t.onScreen.push_back(world ? worldToScreen(v[i].pos) : v[i].pos);
        triangles.push_back(std::move(t));
    }
};

} // namespace seven::test
