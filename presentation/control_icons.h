// The pictures of the interface's controls, drawn with the game's vector shapes so they stay
// sharp at every size: one name per meaning ("play", "gear", "home", "note", "speaker",
// "shake", "flash", "label", "layout", "back", "pause", "reset", "check", "minus", "plus").
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/canvas.h"

/// True for a name drawControlIcon knows.
bool knownControlIcon(const std::string& name);

/// Appends icon `name` to `out`, centred at `c` within a circle of radius `r` (screen pixels),
/// in `color`. Nothing for an unknown name.
void drawControlIcon(std::vector<seven::Vertex>& out, const std::string& name, seven::Vec2 c, float r,
                     seven::Color color);
