// The in-level markers, under ui_img/: arrows at the screen's edge pointing
// toward the exit and toward the hero when they are off screen. Each points
// right (the game turns it), amber for the exit and sky blue for the hero.
#include "tools/imagegen/arrow_art.h"

using namespace imagegen;

IMAGEGEN_AREA(ingame) {
  return PaintArrow(64, 64, ArrowPoints::Right, Rgba{1.0, 0.75, 0.2, 1.0})
             .Save(root + "/ui_img/btn_exit_marker_arrow.png", kPng, true) &&
         PaintArrow(64, 64, ArrowPoints::Right, Rgba{0.35, 0.7, 1.0, 1.0})
             .Save(root + "/ui_img/btn_player_marker_arrow.png", kPng, true);
}
