// Fonts and rendered text for the SDL canvas: fonts by pixel size, text pictures by
// (text, size, colour) in a bounded cache so labels redrawn every frame cost a lookup.
#pragma once

#include <list>
#include <map>
#include <string>
#include <unordered_map>

#include <SDL.h>
#include <SDL_ttf.h>

namespace seven {

/// The regular and bold DejaVu faces shipped by the system.
inline constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class TextCache {
  public:
    /// A rendered line of text, owned by the cache (valid until the next get()).
    struct Picture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    /// `capacity` text pictures are kept; the least recently used is dropped beyond that.
    explicit TextCache(SDL_Renderer* renderer, std::size_t capacity = 512);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Starts the font library and checks both font files; false with a log line naming what is missing.
    bool open();
    /// The picture of `utf8` with a line `pixelHeight` tall; nullptr for empty or unrenderable text.
    const Picture* get(const std::string& utf8, float pixelHeight, SDL_Color color, bool bold);
    /// The same with an outline `outlinePx` wide in `outline` around the glyphs, made as one
    /// picture (2 * outlinePx wider and taller; the text starts outlinePx in).
    const Picture* get(const std::string& utf8, float pixelHeight, SDL_Color color, bool bold,
                       SDL_Color outline, int outlinePx);
    /// Pixel width of `utf8` at that line height.
    float width(const std::string& utf8, float pixelHeight, bool bold);
    /// Number of pictures held (tests).
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::string key;
        Picture picture;
    };
    TTF_Font* font(int pixelHeight, bool bold);
    static int pixelKey(float pixelHeight);

    SDL_Renderer* renderer_;
    std::size_t capacity_;
    bool ttfStarted_ = false;
    float heightPerPoint_ = 1.164f; // DejaVu's line height per point; measured in open()
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::list<Entry> entries_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

} // namespace seven
