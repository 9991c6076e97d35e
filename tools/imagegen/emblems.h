#pragma once
// The small pictures that say what a thing is: each spell's mark, each goal
// kind's, and each store offer's. Drawn into a painting about a centre at a
// size (the emblem's height in pixels), so the spell picker, the start popup
// and the store draw the same thing at their own sizes.

#include <cstdint>

#include "tools/imagegen/paint.h"

namespace imagegen {

enum class SpellMark { Ember, EmberRow, Tide, Moss, Sun, Dusk };
// A round spell badge: `full` is the chosen or ready look (the spell's colour
// with a light rim), otherwise a dark face with the colour as a ring.
void DrawSpellBadge(Painting& p, SpellMark mark, Rgba colour, double cx, double cy, double size, bool full);

enum class GoalMark { Score, Tiles, Critters, Cages };
void DrawGoalBadge(Painting& p, GoalMark mark, double cx, double cy, double size);

enum class OfferMark { Wild, Bomb, Row, Charge, Lives, TurnsBonus, Turns, GateKey, MaxLives, TokenBundle, GateBundle };
void DrawOffer(Painting& p, OfferMark mark, double cx, double cy, double size);

// Pieces the scenes reuse.
void DrawFlame(Painting& p, double cx, double base, double w, double h, Rgba outer, Rgba inner);
void DrawHeart(Painting& p, double cx, double cy, double size, Rgba c);
void DrawKey(Painting& p, double cx, double cy, double size, Rgba c);
// A green disc with a white rim and plus: "add one more", on the store's
// offers and on the start popup's spell slots that offer a choice.
void DrawPlusBadge(Painting& p, double cx, double cy, double r);

}  // namespace imagegen
