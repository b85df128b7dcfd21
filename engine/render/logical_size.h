// The size of the logical screen the renderer draws on, decided in one place.
#pragma once

#include "engine/render/canvas.h"

namespace seven {

/// Logical screen pixels (what the canvas, the camera and the interface lay out on).
struct LogicalSize {
    int width = kScreenWidth;
    int height = kScreenHeight;
};

/// The logical screen for an output of `outputWidth` x `outputHeight` pixels (a window, or the
/// off-screen picture). Today the fixed 1280x720, shown with bars where the shapes differ.
inline LogicalSize logicalSize(int outputWidth, int outputHeight) {
    (void)outputWidth;
    (void)outputHeight;
    return {};
}

} // namespace seven
