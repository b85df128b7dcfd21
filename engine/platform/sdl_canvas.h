// The Canvas on an SDL renderer: triangles are batched into SDL_RenderGeometry calls (one
// per run of triangles with the same texture), text goes through the text cache, and PNG
// textures under content/ are loaded once and kept.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/platform/text_cache.h"
#include "engine/render/canvas.h"

namespace seven {

class SdlCanvas : public Canvas {
  public:
    /// Draws with `renderer` (not owned) into its current target.
    explicit SdlCanvas(SDL_Renderer* renderer);
    ~SdlCanvas() override;

    /// Starts fonts; false (logged) when a font file or SDL_ttf is missing.
    bool open();

    void worldTriangles(const Vertex* v, int count, TextureId texture = 0) override;
    void screenTriangles(const Vertex* v, int count, TextureId texture = 0) override;
    /// `pos.y` is the top of the line; lines of 30 pixels or more use the bold face.
    void screenText(const std::string& utf8, Vec2 pos, float size, Color color,
                    TextAlign align = TextAlign::Left) override;
    float textWidth(const std::string& utf8, float size) override;
    /// Loads `contentPath` (relative to the content folder, or an absolute file path; ".png" added
    /// when missing) once; later calls return the same id.
    TextureId texture(const std::string& contentPath) override;
    /// Flushes the batch, then sets the renderer's clip rectangle (whole pixels, rounded outwards).
    void setClip(bool on, Vec2 min, Vec2 size) override;

    /// Sends the batched triangles to the renderer (before reading pixels or presenting).
    void flush();
    /// Empties the batch without drawing (a new frame starts).
    void discard() { batch_.clear(); }

  private:
    void append(const Vertex* v, int count, TextureId texture, bool world);

    SDL_Renderer* renderer_;
    TextCache text_;
    std::vector<SDL_Vertex> batch_;
    TextureId batchTexture_ = 0;
    std::vector<SDL_Texture*> textures_;                // TextureId - 1
    std::unordered_map<std::string, TextureId> byPath_; // 0 remembers a failed load
};

} // namespace seven
