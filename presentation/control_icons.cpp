/*
 * Turns an icon name into triangles appended to the caller's vertex list; nothing is sent to the
 * screen here. Every coordinate is a fraction of the radius around the centre, with y growing
 * downward, so an icon scales as a whole; only the line thickness has a lower limit in pixels. The
 * name table answers whether an icon exists, while a separate chain of comparisons draws it.
 */
#include "presentation/control_icons.h"

#include <cmath>

using namespace seven;

namespace {
// This table and the branches of drawControlIcon must name the same icons. A name only here would
// be reported as known yet draw nothing; a name only there would draw yet be reported as unknown.
constexpr const char* kIcons[] = {"play",   "gear", "home",  "note",  "speaker", "shake", "flash", "label",
                                  "layout", "back", "pause", "reset", "check",   "minus", "plus"};

// A thick line from a to b.
void bar(std::vector<Vertex>& v, Vec2 a, Vec2 b, float width, Color c) {
    Vec2 d = b - a;
    float len = d.length();
    // Equal end points have no direction, and the division by len below would fail, so nothing is
    // added.
    if (len <= 0.0f) return;
    // The normal is half the width long, so the line extends equally to both sides: from (0, 0) to
    // (10, 0) with width 4 it is (0, 2), and the corners lie at y 2 and -2. The ends are cut flat
    // at a and b, so strokes that meet at an angle need some overlap.
    Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    shapes::polygon(v, {a + n, b + n, b - n, a - n}, c);
}
} // namespace

// The comparison is exact, so "Play" with a capital is unknown.
bool knownControlIcon(const std::string& name) {
    for (const char* k : kIcons)
        if (name == k) return true;
    return false;
}

void drawControlIcon(std::vector<Vertex>& v, const std::string& name, Vec2 c, float r, Color col) {
    // Small icons keep lines of 2 pixels: r = 10 would give 1.6 and is raised to 2, while r = 20
    // gives 3.2. The limit stops mattering above r = 12.5.
    float t = std::max(2.0f, r * 0.16f); // line thickness
    if (name == "play") {
        shapes::polygon(
            v, {c + Vec2{-r * 0.45f, -r * 0.6f}, c + Vec2{r * 0.65f, 0.0f}, c + Vec2{-r * 0.45f, r * 0.6f}},
            col);
    } else if (name == "pause") {
        shapes::rect(v, c + Vec2{-r * 0.5f, -r * 0.6f}, c + Vec2{-r * 0.14f, r * 0.6f}, col);
        shapes::rect(v, c + Vec2{r * 0.14f, -r * 0.6f}, c + Vec2{r * 0.5f, r * 0.6f}, col);
    } else if (name == "gear") {
        // Eight teeth round a ring.
        for (int i = 0; i < 8; ++i) {
            // Steps of a quarter of pi, 45 degrees, spread the eight teeth evenly. Each starts at
            // 0.45 r, just inside the ring's radius of 0.48 r, so tooth and ring join without a
            // gap.
            float a = static_cast<float>(i) * 3.14159265f / 4.0f;
            Vec2 d{std::cos(a), std::sin(a)};
            bar(v, c + d * (r * 0.45f), c + d * (r * 0.82f), r * 0.26f, col);
        }
        shapes::ring(v, c, {r * 0.48f, r * 0.48f}, r * 0.26f, col, 24);
    } else if (name == "home") {
        shapes::polygon(
            v, {c + Vec2{0.0f, -r * 0.8f}, c + Vec2{r * 0.8f, -r * 0.05f}, c + Vec2{-r * 0.8f, -r * 0.05f}},
            col);
        // Two walls and a shorter block between them leave the doorway open, from 0.2 r down to
        // 0.7 r. All three start at -0.1 r, slightly above the roof's lower edge at -0.05 r, so no
        // seam shows.
        shapes::rect(v, c + Vec2{-r * 0.55f, -r * 0.1f}, c + Vec2{-r * 0.15f, r * 0.7f}, col);
        shapes::rect(v, c + Vec2{r * 0.15f, -r * 0.1f}, c + Vec2{r * 0.55f, r * 0.7f}, col);
        shapes::rect(v, c + Vec2{-r * 0.15f, -r * 0.1f}, c + Vec2{r * 0.15f, r * 0.2f}, col);
    } else if (name == "note") {
        // The head's right edge reaches the centre line, inside the stem, which runs from -0.06 r
        // to 0.06 r; that overlap holds the two together.
        shapes::ellipse(v, c + Vec2{-r * 0.3f, r * 0.45f}, {r * 0.3f, r * 0.24f}, col, 16);
        shapes::rect(v, c + Vec2{-r * 0.06f, -r * 0.75f}, c + Vec2{r * 0.06f, r * 0.45f}, col);
        shapes::polygon(v,
                        {c + Vec2{r * 0.06f, -r * 0.75f}, c + Vec2{r * 0.6f, -r * 0.4f},
                         c + Vec2{r * 0.6f, -r * 0.15f}, c + Vec2{r * 0.06f, -r * 0.45f}},
                        col);
    } else if (name == "speaker") {
        shapes::rect(v, c + Vec2{-r * 0.75f, -r * 0.25f}, c + Vec2{-r * 0.4f, r * 0.25f}, col);
        shapes::polygon(v,
                        {c + Vec2{-r * 0.4f, -r * 0.25f}, c + Vec2{r * 0.05f, -r * 0.65f},
                         c + Vec2{r * 0.05f, r * 0.65f}, c + Vec2{-r * 0.4f, r * 0.25f}},
                        col);
        // Two upright strokes stand for the sound; the farther one is taller, 1.1 r against 0.6 r,
        // so they seem to spread from the cone.
        bar(v, c + Vec2{r * 0.3f, -r * 0.3f}, c + Vec2{r * 0.3f, r * 0.3f}, t, col);
        bar(v, c + Vec2{r * 0.6f, -r * 0.55f}, c + Vec2{r * 0.6f, r * 0.55f}, t, col);
    } else if (name == "shake") {
        // A screen between two zigzags.
        shapes::outline(v,
                        {c + Vec2{-r * 0.35f, -r * 0.55f}, c + Vec2{r * 0.35f, -r * 0.55f},
                         c + Vec2{r * 0.35f, r * 0.55f}, c + Vec2{-r * 0.35f, r * 0.55f}},
                        t, col);
        for (float s : {-1.0f, 1.0f}) {
            // The sign s mirrors both the position and the swing of the zigzag, so each side bends
            // away from the screen. For r = 10 the right one moves between x = 6.2 and x = 7.6,
            // the left one between -6.2 and -7.6.
            float x = s * r * 0.62f, w = s * r * 0.14f;
            bar(v, c + Vec2{x, -r * 0.5f}, c + Vec2{x + w, -r * 0.17f}, t, col);
            bar(v, c + Vec2{x + w, -r * 0.17f}, c + Vec2{x, r * 0.17f}, t, col);
            bar(v, c + Vec2{x, r * 0.17f}, c + Vec2{x + w, r * 0.5f}, t, col);
        }
    } else if (name == "flash") {
        shapes::polygon(
            v,
            {c + Vec2{r * 0.15f, -r * 0.8f}, c + Vec2{-r * 0.45f, r * 0.1f}, c + Vec2{-r * 0.02f, r * 0.1f}},
            col);
        shapes::polygon(
            v,
            {c + Vec2{r * 0.02f, -r * 0.1f}, c + Vec2{r * 0.45f, -r * 0.1f}, c + Vec2{-r * 0.15f, r * 0.8f}},
            col);
        // The two triangles overlap only in a thin strip around the middle; this block thickens
        // the joint so the bolt reads as one shape.
        shapes::rect(v, c + Vec2{-r * 0.2f, -r * 0.1f}, c + Vec2{r * 0.2f, r * 0.1f}, col);
    } else if (name == "label") {
        // A picture with lines of text beside it.
        shapes::roundedRect(v, c + Vec2{-r * 0.42f, 0.0f}, {r * 0.6f, r * 0.6f}, r * 0.12f, col, 3);
        bar(v, c + Vec2{r * 0.05f, -r * 0.22f}, c + Vec2{r * 0.8f, -r * 0.22f}, t, col);
        bar(v, c + Vec2{r * 0.05f, r * 0.05f}, c + Vec2{r * 0.8f, r * 0.05f}, t, col);
        // The last line is shorter, 0.5 r against 0.75 r, like the end of a paragraph.
        bar(v, c + Vec2{r * 0.05f, r * 0.32f}, c + Vec2{r * 0.55f, r * 0.32f}, t, col);
    } else if (name == "layout") {
        // A thumb stick and two buttons, as the touch screen lays them out.
        shapes::ring(v, c + Vec2{-r * 0.38f, r * 0.25f}, {r * 0.38f, r * 0.38f}, t, col, 20);
        shapes::ellipse(v, c + Vec2{-r * 0.38f, r * 0.25f}, {r * 0.14f, r * 0.14f}, col, 12);
        shapes::ellipse(v, c + Vec2{r * 0.48f, r * 0.3f}, {r * 0.3f, r * 0.3f}, col, 16);
        shapes::ellipse(v, c + Vec2{r * 0.45f, -r * 0.42f}, {r * 0.2f, r * 0.2f}, col, 12);
    } else if (name == "back") {
        shapes::polygon(
            v, {c + Vec2{-r * 0.75f, 0.0f}, c + Vec2{-r * 0.2f, -r * 0.5f}, c + Vec2{-r * 0.2f, r * 0.5f}},
            col);
        // The shaft starts at -0.25 r, a little inside the head, whose base is at -0.2 r.
        shapes::rect(v, c + Vec2{-r * 0.25f, -r * 0.14f}, c + Vec2{r * 0.7f, r * 0.14f}, col);
    } else if (name == "reset") {
        // A circular arrow: most of a ring and a head at its open end.
        constexpr int kSteps = 14;
        for (int i = 0; i < kSteps; ++i) {
            // The arc starts at -0.9 radians, upper right with y downward, and sweeps 5.2 of the
            // full 6.28, so a gap of about 62 degrees stays open. Each of the 14 straight pieces
            // covers about 21 degrees and ends where the next begins.
            float a0 = -0.9f + static_cast<float>(i) * 5.2f / kSteps, a1 = a0 + 5.2f / kSteps;
            bar(v, c + Vec2{std::cos(a0), std::sin(a0)} * (r * 0.55f),
                c + Vec2{std::cos(a1), std::sin(a1)} * (r * 0.55f), t, col);
        }
        // The head sits where the arc starts, so this angle must match the one in a0. For r = 20
        // the point is about (6.8, -8.6) from the centre.
        Vec2 end = c + Vec2{std::cos(-0.9f), std::sin(-0.9f)} * (r * 0.55f);
        shapes::polygon(v,
                        {end + Vec2{-r * 0.3f, -r * 0.1f}, end + Vec2{r * 0.25f, -r * 0.25f},
                         end + Vec2{r * 0.05f, r * 0.3f}},
                        col);
    } else if (name == "check") {
        bar(v, c + Vec2{-r * 0.6f, 0.0f}, c + Vec2{-r * 0.15f, r * 0.45f}, t * 1.4f, col);
        // Starts 0.05 r left of where the short stroke ends, so the flat ends overlap and the
        // corner is filled.
        bar(v, c + Vec2{-r * 0.2f, r * 0.45f}, c + Vec2{r * 0.65f, -r * 0.5f}, t * 1.4f, col);
    } else if (name == "minus") {
        // Half a height of 0.7 t makes the bar 1.4 t thick, the same weight as the check mark's
        // strokes; plus repeats it in both directions.
        shapes::rect(v, c + Vec2{-r * 0.6f, -t * 0.7f}, c + Vec2{r * 0.6f, t * 0.7f}, col);
    } else if (name == "plus") {
        shapes::rect(v, c + Vec2{-r * 0.6f, -t * 0.7f}, c + Vec2{r * 0.6f, t * 0.7f}, col);
        shapes::rect(v, c + Vec2{-t * 0.7f, -r * 0.6f}, c + Vec2{t * 0.7f, r * 0.6f}, col);
    }
}
