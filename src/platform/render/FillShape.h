#pragma once
// The part of a picture that a fill method shows, in the unit square (origin bottom-left, y up).
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace engine {

// Horizontal (origin 0 left, 1 right) and vertical (0 bottom, 1 top) fills: a strip of the square.
Rect linearFillRect(FillMethod method, float amount, int origin);

// Radial fills as a triangle fan: the first point is the centre, the others run along the
// square's outline from the start edge through the swept angle. Radial90 turns about a corner
// (0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right), Radial180 about the middle of an
// edge (0 bottom, 1 left, 2 top, 3 right), Radial360 about the centre, starting toward that edge
// (0 bottom, 1 right, 2 top, 3 left). The fan replaces what `fan` held (its memory is reused).
void radialFillFan(FillMethod method, float amount, int origin, bool clockwise, std::vector<Vec2>& fan);

}  // namespace engine
