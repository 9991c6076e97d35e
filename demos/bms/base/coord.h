#pragma once
// A position written word[x,y] in the data files: the word names the space the
// numbers are in. Turning a space into screen or world positions is the
// tutorial's business; this only reads the text.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/util/name_list.h"

struct eCoordSpace {
  enum Val : int32_t {
    None = 0,
    Screen = 1,
    World = 2,
    Widget = 3,   // fractions of a named widget of the screen
    Block = 4,    // cell centre
    BlockTL = 5,  // cell top-left corner
    Tile = 6,     // tile centre
    TileTL = 7,   // tile top-left corner
  };
};

struct KL3Coord {
  // Widget positions are written in pixels of this screen and kept as fractions.
  static constexpr float kReferenceWidth = 1366.0f;
  static constexpr float kReferenceHeight = 768.0f;

  // Fills coord from an item already split into its word and numbers; x and y
  // change only when the brackets held exactly two numbers.
  static void Parse(const util::NameFloatsEntry& item, KL3Coord& coord);
  static void ParseText(std::string_view text, KL3Coord& coord);

  float m_X = 0.0f;
  float m_Y = 0.0f;
  int32_t m_Space = eCoordSpace::World;
  std::string m_Widget;
};
