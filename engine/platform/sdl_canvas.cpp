/*
 * Draws triangles, text and pictures through an SDL renderer, gathering triangles so that a run
 * with one texture takes a single draw call. They wait in batch_ until a flush, which comes before
 * a texture change, a text or a clip change and so keeps the picture in call order. The end of a
 * frame needs a flush too, or the last batch is not drawn. Texture ids are positions in textures_
 * counted from 1; 0 means untextured. The renderer must outlive the canvas.
 */
#include "engine/platform/sdl_canvas.h"

#include <cmath>

#include <SDL_image.h>

#include "engine/core/content_dir.h"
#include "engine/core/frame_work.h"
#include "engine/core/log.h"

namespace seven {

namespace {
SDL_Color toSdl(Color c) {
    return {c.r8(), c.g8(), c.b8(), c.a8()};
}
// Drawing and measuring must share this limit, or textWidth would measure another weight than the
// one drawn.
constexpr float kBoldFrom = 30.0f;
} // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {}

SdlCanvas::~SdlCanvas() {
    for (SDL_Texture* t : textures_)
        SDL_DestroyTexture(t);
}

bool SdlCanvas::open() {
    return text_.open();
}

void SdlCanvas::append(const Vertex* v, int count, TextureId texture, bool world) {
    if (!v || count < 3) return;
    // An incomplete last triangle is dropped: 7 vertices become 6.
    count -= count % 3;
    // Unknown ids fall back to untextured, which keeps the index in flush within textures_.
    if (texture < 0 || texture > static_cast<int>(textures_.size())) texture = 0;
    if (texture != batchTexture_) {
        flush();
        batchTexture_ = texture;
    }
    batch_.reserve(batch_.size() + count);
    for (int i = 0; i < count; ++i) {
        // The camera may change between calls, so world points are placed now.
        Vec2 p = world ? worldToScreen(v[i].pos) : v[i].pos;
        batch_.push_back({{p.x, p.y}, toSdl(v[i].color), {v[i].uv.x, v[i].uv.y}});
    }
}

void SdlCanvas::worldTriangles(const Vertex* v, int count, TextureId texture) {
    append(v, count, texture, true);
}
void SdlCanvas::screenTriangles(const Vertex* v, int count, TextureId texture) {
    append(v, count, texture, false);
}

void SdlCanvas::flush() {
    if (batch_.empty()) return;
    SDL_Texture* t = batchTexture_ > 0 ? textures_[batchTexture_ - 1] : nullptr;
    if (SDL_RenderGeometry(renderer_, t, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0) != 0) {
        // Logged once per process, since a failing draw could repeat every frame; the batch is
        // dropped either way.
        static bool reported = false;
        if (!reported) log::warning(std::string("Drawing triangles failed: ") + SDL_GetError());
        reported = true;
    }
    batch_.clear();
}

void SdlCanvas::screenText(const std::string& utf8, Vec2 pos, float size, Color color, TextAlign align) {
    if (utf8.empty() || size <= 0.0f || color.a <= 0.0f) return;
    copyText(text_.get(utf8, size, toSdl(color), size >= kBoldFrom), pos, 0, align, 255);
}

void SdlCanvas::screenTextOutlined(const std::string& utf8, Vec2 pos, float size, Color color, Color outline,
                                   float outlinePx, TextAlign align) {
    if (utf8.empty() || size <= 0.0f || color.a <= 0.0f) return;
    const int px = std::max(1, static_cast<int>(std::lround(outlinePx)));
    // Made opaque and faded as a whole, so the outline does not show through a fading text.
    Color solid = color, edge = outline;
    solid.a = 1.0f;
    // The whole picture is later faded by the text's alpha, so the edge is divided by it first:
    // text 0.5 and outline 0.25 give an edge of 0.5, which fades back to 0.25. The cap at 1 means
    // an outline never ends up stronger than its text.
    edge.a = color.a > 0.0f ? std::min(1.0f, outline.a / color.a) : 0.0f;
    copyText(text_.get(utf8, size, toSdl(solid), size >= kBoldFrom, toSdl(edge), px), pos, px, align,
             color.a8());
}

// Copied at the picture's own size on whole pixels: a scaled copy takes the software renderer's
// slow path and blurs the glyphs for a difference of a pixel or two.
void SdlCanvas::copyText(const TextCache::Picture* pic, Vec2 pos, int inset, TextAlign align, Uint8 alpha) {
    if (!pic) return;
    flush(); // text must land above the triangles drawn before it
    // Alignment counts the text without its outline: a picture 104 wide with inset 2, centred on x
    // 200, gives w 100 and x 150, and is copied to 148.
    const int w = pic->width - 2 * inset;
    float x = align == TextAlign::Center ? pos.x - w * 0.5f : align == TextAlign::Right ? pos.x - w : pos.x;
    SDL_Rect dst{static_cast<int>(std::lround(x)) - inset, static_cast<int>(std::lround(pos.y)) - inset,
                 pic->width, pic->height};
    // The texture keeps this value between copies, so it is set every time, even for 255.
    SDL_SetTextureAlphaMod(pic->texture, alpha);
    SDL_RenderCopy(renderer_, pic->texture, nullptr, &dst);
}

void SdlCanvas::fillScreen(Color c) {
    if (c.a < 1.0f) {
        Canvas::fillScreen(c);
        return;
    }
    // Whatever was batched lies under the background: it would be covered anyway.
    batch_.clear();
    SDL_SetRenderDrawColor(renderer_, c.r8(), c.g8(), c.b8(), 255);
    SDL_RenderClear(renderer_);
}

void SdlCanvas::setClip(bool on, Vec2 min, Vec2 size) {
    // Triangles already batched belong under the old clip.
    flush();
    if (!on) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Rounds outwards so that partly covered pixels stay visible: min.x 10.4 and width 5.2 give 10
    // to 16.
    int x0 = static_cast<int>(std::floor(min.x)), y0 = static_cast<int>(std::floor(min.y));
    int x1 = static_cast<int>(std::ceil(min.x + size.x)), y1 = static_cast<int>(std::ceil(min.y + size.y));
    // SDL reads an empty rectangle as "no clipping"; one pixel off-screen cuts everything.
    SDL_Rect r = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

float SdlCanvas::textWidth(const std::string& utf8, float size) {
    if (size <= 0.0f) return 0.0f;
    return text_.width(utf8, size, size >= kBoldFrom);
}

TextureId SdlCanvas::texture(const std::string& contentPath) {
    if (contentPath.empty()) return 0;
    if (auto it = byPath_.find(contentPath); it != byPath_.end()) return it->second;
    std::string file = contentPath[0] == '/' ? contentPath : contentDir() + "/" + contentPath;
    // The length is tested first because size() - 4 would wrap round on a shorter path.
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) file += ".png";
    TextureId id = 0;
    frame_work::add(frame_work::Work::Pictures);
    if (SDL_Surface* s = IMG_Load(file.c_str())) {
        if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s)) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            textures_.push_back(t);
            id = static_cast<TextureId>(textures_.size());
        }
        SDL_FreeSurface(s);
    }
    if (id == 0)
        log::warning("Picture \"" + contentPath + "\" could not be read (" + file +
                     "); drawn as a plain shape");
    // A failure is stored as 0 too, so a missing picture is tried and reported once per path.
    byPath_[contentPath] = id;
    return id;
}

} // namespace seven
