// The pictures of the opening scene (cutscenes/intro.lua), under images/: a
// hero standing idle and a mouth closed, half open and open, each in colours
// of its own so a drawn frame can be told apart.
#include "tools/imagegen/canvas.h"

using namespace imagegen;

namespace {

// A blue body with a skin-coloured head on a clear ground.
Canvas HeroIdle() {
  Canvas c(32, 64, 0);
  c.Rect(4, 20, 28, 64, 0xFF3060C0u);
  c.Rect(8, 0, 24, 20, 0xFFF0C090u);
  return c;
}

// A lip line that opens from nothing to a dark red hole.
Canvas Mouth(int32_t open, uint32_t inside) {
  Canvas c(16, 8, 0xFFC04040u);
  if (open > 0) c.Rect(2, 4 - open, 14, 4 + open, inside);
  return c;
}

}  // namespace

IMAGEGEN_AREA(cutscenes) {
  return HeroIdle().Save(root + "/images/hero_idle.png", kPng, true) &&
         Mouth(0, 0).Save(root + "/images/mouth.png", kPng, false) &&
         Mouth(1, 0xFF602020u).Save(root + "/images/mouth_vo1.png", kPng, false) &&
         Mouth(3, 0xFF300000u).Save(root + "/images/mouth_vo2.png", kPng, false);
}
