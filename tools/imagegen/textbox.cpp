// The text box caret (drawn stretched as the caret bar and the selection, so
// a flat translucent face) and the plain blue picture used when it is missing.
#include "tools/imagegen/canvas.h"

using namespace imagegen;

IMAGEGEN_AREA(textbox) {
  return Canvas(8, 8, Rgb(0.35, 0.6, 1.0, 150)).Save(root + "/ui_img/cursor.png", kPng, true) &&
         Canvas(8, 8, Rgb(0.15, 0.3, 0.85)).Save(root + "/framework/blue.png", kPng, false);
}
