#pragma once
// Map units: the screen-normalised measure the world map places its waypoints in, which the board's
// parchment and spreading tiles size their cells in too.

#include "engine/math/vector.h"

// N px is N over the render width across and over its height down.
math::Vec2 KL3MapPixels(float x, float y);
