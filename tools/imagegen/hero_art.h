#pragma once
// The twin heroes as every picture of them draws them: the whole figure in a
// pose (the board's animations, the level result), and the head and the
// round portrait (the title screen, the traveller's card and its clip).
#include <cstdint>

#include "tools/imagegen/paint.h"

namespace imagegen {

enum class View { Front, Side, Back };

struct Pose {
  View view = View::Front;
  double stride = 0.0;  // legs: side view swing in radians, front/back view the lifted foot (-1 left, 1 right)
  double armL = 0.0, armR = 0.0;  // 0 hanging, 1 raised straight up
  double lean = 0.0;              // the head and shoulders' shift, in quad units
  double bob = 0.0;               // the whole figure raised, in quad units
  bool cast = false, hurt = false, grin = false;
};

inline const Colour kInk{0.12, 0.08, 0.1};

// The whole hero in quad units: 36 wide and 54 high, x from -18 to 18, the
// feet on y = 0 and up negative; `q` maps them onto the picture.
void DrawHero(Scaled& q, bool heroine, const Pose& pose);

struct Outfit {
  Colour cloak, tunic;
};
inline constexpr Outfit kOutfits[4] = {{{0.5, 0.2, 0.62}, {0.9, 0.62, 0.2}},
                                       {{0.18, 0.5, 0.3}, {0.92, 0.85, 0.6}},
                                       {{0.72, 0.2, 0.18}, {0.95, 0.75, 0.3}},
                                       {{0.16, 0.36, 0.72}, {0.85, 0.32, 0.22}}};
inline const Colour kSkin{0.98, 0.82, 0.68}, kCheek{0.96, 0.6, 0.55};

// A head facing right at (x, y) of radius r, with its hair and, for the
// heroine, long hair and a pointed hat whose tip bends back; `blink` 0 open
// to 1 shut.
void DrawHeroHead(Scaled& p, double x, double y, double r, bool heroine, const Outfit& o, double blink = 0.0);

// The hero's face in a gold ring, 128 x 128 on a clear picture: `nod` lifts
// the head by that many pixels, `blink` closes the eyes, `glint` (0..1, or
// below 0 for none) puts a gleam that far round the ring.
Picture HeroPortrait(bool heroine, double nod = 0.0, double blink = 0.0, double glint = -1.0);

}  // namespace imagegen
