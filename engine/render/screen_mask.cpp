#include "engine/render/screen_mask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/describe.h"
namespace seven {

SEVEN_DESCRIBE(ScreenMask) {
    d.field("style", &ScreenMask::style);
    d.field("color", &ScreenMask::color);
    d.field("edgeColor", &ScreenMask::edgeColor);
    d.field("cellSize", &ScreenMask::cellSize);
    d.field("center", &ScreenMask::center);
    d.field("softness", &ScreenMask::softness);
    d.field("enabled", &ScreenMask::enabled);
    d.field("sortingOrder", &ScreenMask::order);
    d.field("maskAmount", &ScreenMask::amount_);
}
SEVEN_REGISTER_COMPONENT(ScreenMask);

namespace {
constexpr float kPi = 3.14159265358979f;

// A stable value in [0, 1) for a cell, so the ragged front looks the same every frame.
float cellNoise(int i, int j) {
    std::uint32_t h =
        static_cast<std::uint32_t>(i) * 0x8da6b343u ^ static_cast<std::uint32_t>(j) * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65536.0f;
}

float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

void ScreenMask::setFloat(const std::string& name, float value) {
    if (name == kMaskAmount) {
        amount_ = clamp01(value);
        return;
    }
    for (auto& n : others_)
        if (n.name == name) {
            n.value = value;
            return;
        }
    others_.push_back({name, value});
}

float ScreenMask::getFloat(const std::string& name, float fallback) const {
    if (name == kMaskAmount) return amount_;
    for (const auto& n : others_)
        if (n.name == name) return n.value;
    return fallback;
}

float ScreenMask::cellCoverage(Vec2 cellCenter, float amount) const {
    return coverage(cellCenter, amount, size_);
}

float ScreenMask::coverage(Vec2 cellCenter, float amount, Vec2 size) const {
    if (amount <= 0.0f) return 0.0f;
    if (amount >= 1.0f) return 1.0f;
    Vec2 c{center.x * size.x, center.y * size.y};
    float reach = (size * 0.5f).length();
    float d = clamp01((cellCenter - c).length() / reach);
    int i = static_cast<int>(std::floor(cellCenter.x / std::max(1.0f, cellSize)));
    int j = static_cast<int>(std::floor(cellCenter.y / std::max(1.0f, cellSize)));
    // Far cells go first; the noise breaks the circle into a ragged front.
    float threshold = (1.0f - d) * 0.82f + cellNoise(i, j) * 0.18f;
    float w = std::max(softness, 0.01f);
    // Scaled so that the last threshold (1) is passed by a whole cell width at an amount of 1.
    return clamp01((amount * (1.0f + w) - threshold) / w);
}

bool ScreenMask::coversScreen(Vec2 screenSize) const {
    if (!enabled || color.a < 1.0f || amount_ <= 0.0f) return false;
    if (amount_ >= 1.0f) return true;
    if (style == "iris") return false; // its hole is open at any amount below 1
    // The same cells drawDissolve lays out: covered when every one of them is whole.
    float r = std::max(8.0f, cellSize);
    float dx = std::sqrt(3.0f) * r, dy = 1.5f * r;
    int cols = static_cast<int>(std::ceil(screenSize.x / dx)) + 2;
    int rows = static_cast<int>(std::ceil(screenSize.y / dy)) + 2;
    for (int row = -1; row < rows; ++row)
        for (int col = -1; col < cols; ++col) {
            Vec2 c{col * dx + ((row & 1) ? dx * 0.5f : 0.0f), row * dy};
            if (coverage(c, amount_, screenSize) < 1.0f) return false;
        }
    return true;
}

void ScreenMask::draw(Canvas& canvas) {
    if (!enabled || amount_ <= 0.0f) return;
    size_ = canvas.screenSize;
    verts_.clear();
    if (amount_ >= 1.0f) {
        shapes::rect(verts_, {0.0f, 0.0f}, size_, color);
    } else if (style == "iris") {
        drawIris(canvas);
    } else {
        drawDissolve(canvas);
    }
    if (!verts_.empty()) canvas.screenTriangles(verts_.data(), static_cast<int>(verts_.size()));
}

void ScreenMask::drawDissolve(Canvas&) {
    // Pointy-top hexagons: neighbours sqrt(3) r apart in a row, rows 1.5 r apart, odd rows
    // shifted by half a cell; a margin row and column keep the screen's edges covered.
    float r = std::max(8.0f, cellSize);
    float dx = std::sqrt(3.0f) * r, dy = 1.5f * r;
    int cols = static_cast<int>(std::ceil(size_.x / dx)) + 2;
    int rows = static_cast<int>(std::ceil(size_.y / dy)) + 2;
    Vec2 corner[6];
    for (int k = 0; k < 6; ++k) {
        float a = kPi / 6.0f + k * kPi / 3.0f;
        corner[k] = {std::cos(a), std::sin(a)};
    }
    verts_.reserve(static_cast<std::size_t>(cols * rows * 18));
    for (int row = -1; row < rows; ++row) {
        for (int col = -1; col < cols; ++col) {
            Vec2 c{col * dx + ((row & 1) ? dx * 0.5f : 0.0f), row * dy};
            float s = cellCoverage(c, amount_);
            if (s <= 0.0f) continue;
            // A whole cell overlaps its neighbours a little so no seam shows.
            float radius = r * 1.04f * s;
            Color fill = Color::lerp(edgeColor, color, smoothstep(0.45f, 1.0f, s));
            Color core = Color::lerp(fill, color, 0.35f);
            for (int k = 0; k < 6; ++k) {
                verts_.push_back({c, core, {}});
                verts_.push_back({c + corner[k] * radius, fill, {}});
                verts_.push_back({c + corner[(k + 1) % 6] * radius, fill, {}});
            }
        }
    }
}

void ScreenMask::drawIris(Canvas&) {
    Vec2 size = size_;
    Vec2 c{center.x * size.x, center.y * size.y};
    // Far enough to pass every corner from any centre.
    float outer = size.length() * 1.1f;
    float reach = (size * 0.5f).length() + 2.0f;
    float feather = std::max(2.0f, softness * reach);
    float hole = (1.0f - amount_) * (reach + feather);
    // Three rims: clear inside, the edge colour, then the cover, each blended into the next.
    float r0 = std::max(0.0f, hole - feather), r1 = hole, r2 = hole + feather * 0.6f;
    Color clear = edgeColor;
    clear.a = 0.0f;
    constexpr int kSegments = 72;
    auto band = [&](Vec2 d0, Vec2 d1, float ra, float rb, Color ca, Color cb) {
        Vec2 a0 = c + d0 * ra, a1 = c + d1 * ra, b0 = c + d0 * rb, b1 = c + d1 * rb;
        verts_.insert(verts_.end(), {{a0, ca, {}}, {a1, ca, {}}, {b1, cb, {}}});
        verts_.insert(verts_.end(), {{a0, ca, {}}, {b1, cb, {}}, {b0, cb, {}}});
    };
    for (int i = 0; i < kSegments; ++i) {
        float a0 = 2.0f * kPi * i / kSegments, a1 = 2.0f * kPi * (i + 1) / kSegments;
        Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        band(d0, d1, r0, r1, clear, edgeColor);
        band(d0, d1, r1, r2, edgeColor, color);
        band(d0, d1, r2, outer, color, color);
    }
}

} // namespace seven
