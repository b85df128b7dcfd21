/*
 * Turns strings into SDL textures and keeps them for reuse. A get() call builds a text key, looks
 * it up in index_, and on a miss opens or reuses a font, renders a surface, uploads it and puts
 * the entry at the front of entries_. The list holds the order of use while index_ holds iterators
 * into it, so the two must change together. open() has to succeed first, since it starts SDL_ttf
 * and measures the ratio that font() divides by.
 */
#include "engine/platform/text_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/frame_work.h"
#include "engine/core/log.h"

namespace seven {

TextCache::TextCache(SDL_Renderer* renderer, std::size_t capacity)
    : renderer_(renderer), capacity_(std::max<std::size_t>(capacity, 1)) {}

// Must run while the renderer still exists, because the textures belong to it. Fonts are closed
// before TTF_Quit, which shuts down the library they depend on.
TextCache::~TextCache() {
    for (auto& e : entries_)
        SDL_DestroyTexture(e.picture.texture);
    for (auto& [k, f] : fonts_)
        TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

bool TextCache::open() {
    for (const char* path : {kRegularFontPath, kBoldFontPath}) {
        std::FILE* f = std::fopen(path, "rb");
        if (!f) {
            log::info(std::string("Font file missing: ") + path + " (install fonts-dejavu-core)");
            return false;
        }
        std::fclose(f);
    }
    if (TTF_Init() != 0) {
        log::info(std::string("Could not start SDL_ttf: ") + TTF_GetError());
        return false;
    }
    // Set before the probe, so the destructor still balances TTF_Init when the probe font fails to
    // open.
    ttfStarted_ = true;
    // Fonts are opened by point size; measure once how tall a line is per point so a
    // requested size is the line height in pixels.
    TTF_Font* probe = TTF_OpenFont(kRegularFontPath, 100);
    if (!probe) {
        log::info(std::string("Could not read font ") + kRegularFontPath + ": " + TTF_GetError());
        return false;
    }
    // A face 116 pixels tall at 100 points gives 1.16. The floor of 0.5 keeps the division in
    // font() away from zero.
    heightPerPoint_ = std::max(0.5f, TTF_FontHeight(probe) / 100.0f);
    TTF_CloseFont(probe);
    return true;
}

// Rounding lets nearby sizes share one font and picture: 15.6 and 16.2 both become 16. The clamp
// turns 0 into 4 and 1000 into 400.
int TextCache::pixelKey(float pixelHeight) {
    return std::clamp(static_cast<int>(std::lround(pixelHeight)), 4, 400);
}

TTF_Font* TextCache::font(int pixelHeight, bool bold) {
    auto key = std::make_pair(pixelHeight, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // With a ratio of 1.164, a 32 pixel line gives 27.49, so the font is opened at 27 points.
    int points = std::max(1, static_cast<int>(std::lround(pixelHeight / heightPerPoint_)));
    TTF_Font* f = TTF_OpenFont(bold ? kBoldFontPath : kRegularFontPath, points);
    frame_work::add(frame_work::Work::Fonts);
    if (!f)
        log::warning(std::string("Could not open font at size ") + std::to_string(points) + ": " +
                     TTF_GetError());
    fonts_[key] = f; // a failure is remembered too, so it is reported once
    return f;
}

const TextCache::Picture* TextCache::get(const std::string& utf8, float pixelHeight, SDL_Color c, bool bold) {
    return get(utf8, pixelHeight, c, bold, SDL_Color{}, 0);
}

const TextCache::Picture* TextCache::get(const std::string& utf8, float pixelHeight, SDL_Color c, bool bold,
                                         SDL_Color outline, int outlinePx) {
    if (utf8.empty()) return nullptr;
    int px = pixelKey(pixelHeight);
    outlinePx = std::max(0, outlinePx);
    char tail[64];
    // The \x1f byte separates text from size, so "A1" at 20 and "A" at 120 get different keys.
    // Plain "Hi" at 20 pixels in opaque white ends in 20.ffffffff.0.0.00000000.
    std::snprintf(tail, sizeof tail, "\x1f%d.%02x%02x%02x%02x.%d.%d.%02x%02x%02x%02x", px, c.r, c.g, c.b, c.a,
                  bold ? 1 : 0, outlinePx, outline.r, outline.g, outline.b, outline.a);
    std::string key = utf8 + tail;
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing relinks the node without copying it, so the iterator stored in index_ stays
        // valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->picture;
    }
    TTF_Font* f = font(px, bold);
    if (!f) return nullptr;
    frame_work::add(frame_work::Work::TextPictures);
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), c);
    if (!s) return nullptr; // e.g. text that is not valid UTF-8: nothing is drawn
    if (outlinePx > 0) {
        // One picture: the glyphs grown by the outline in its colour, the text laid on top.
        TTF_SetFontOutline(f, outlinePx);
        SDL_Surface* back = TTF_RenderUTF8_Blended(f, utf8.c_str(), outline);
        // The font is shared through fonts_, so the outline must go back to 0 or later plain text
        // and width() would pick it up.
        TTF_SetFontOutline(f, 0);
        if (back) {
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            SDL_Rect at{outlinePx, outlinePx, s->w, s->h};
            SDL_BlitSurface(s, nullptr, back, &at);
            SDL_FreeSurface(s);
            s = back;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    Picture pic{t, s->w, s->h};
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    entries_.push_front({key, pic});
    index_[key] = entries_.begin();
    // Runs after the insertion; as capacity_ is at least 1, the new front entry survives. The
    // index is erased before pop_back because the key lives in the entry being dropped.
    while (entries_.size() > capacity_) {
        SDL_DestroyTexture(entries_.back().picture.texture);
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return &entries_.front().picture;
}

// Leaves the picture cache alone, so a Picture from get() stays valid across this call, though a
// font may be opened.
float TextCache::width(const std::string& utf8, float pixelHeight, bool bold) {
    if (utf8.empty()) return 0.0f;
    TTF_Font* f = font(pixelKey(pixelHeight), bold);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0 || h <= 0) return 0.0f;
    // Measured as it is drawn: at the font's own size, unscaled (SdlCanvas::copyText).
    return static_cast<float>(w);
}

} // namespace seven
