#pragma once
// The game's pointing arrows (the tutorial's, the markers toward an off-screen
// exit or hero): a shaft and a wide head with soft edges, a dark outline, a
// faint shadow and a fill lit from the top left, so they read as objects over
// the board and not as flat cut-outs.

#include <cstdint>

#include "tools/imagegen/canvas.h"
#include "tools/imagegen/paint.h"

namespace imagegen {

enum class ArrowPoints { Right, Down };

// The arrow over a w x h picture, its tip at the middle of the edge it points
// to; `fill` is the colour of its lit middle.
Canvas PaintArrow(int32_t w, int32_t h, ArrowPoints points, Rgba fill);

}  // namespace imagegen
