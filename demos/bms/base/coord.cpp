/*
 * Turns a word[x,y] item into a coordinate: the word picks the space, then the numbers are stored,
 * scaled to fractions for widgets.
 */
#include "demos/bms/base/coord.h"

#include "engine/num/hash.h"

namespace {

int32_t SpaceOfWord(const util::NameFloatsEntry& item, std::string& widget) {
  static const struct {
    uint32_t hash;
    int32_t space;
  } kWords[] = {
      {num::HashString("world", true), eCoordSpace::World},   {num::HashString("screen", true), eCoordSpace::Screen},
      {num::HashString("block", true), eCoordSpace::Block},   {num::HashString("blocktl", true), eCoordSpace::BlockTL},
      {num::HashString("tile", true), eCoordSpace::Tile},     {num::HashString("tiletl", true), eCoordSpace::TileTL},
  };
  for (const auto& word : kWords) {
    if (item.m_Hash == word.hash) return word.space;
  }
  const std::string& name = item.m_Name;
  if (name.find("widget") == std::string::npos) return eCoordSpace::None;
  // widget_goals_panel names the widget goals_panel.
  const size_t underscore = name.find('_');
  // A bare "widget", or "widget_" with nothing after it, leaves the widget name as it was.
  if (underscore != std::string::npos && underscore + 1 < name.size()) widget = name.substr(underscore + 1);
  return eCoordSpace::Widget;
}

}  // namespace

void KL3Coord::Parse(const util::NameFloatsEntry& item, KL3Coord& coord) {
  // The space is set even when the numbers are refused, so one number after "tile" gives Tile with
  // the old x and y.
  coord.m_Space = SpaceOfWord(item, coord.m_Widget);
  if (item.m_Values.size() != 2) return;
  coord.m_X = item.m_Values[0];
  coord.m_Y = item.m_Values[1];
  // Only numbers just read are pixels; kept values are fractions already.
  if (coord.m_Space == eCoordSpace::Widget) {
    // For example, [683,384] becomes 0.5 and 0.5.
    coord.m_X /= kReferenceWidth;
    coord.m_Y /= kReferenceHeight;
  }
}

void KL3Coord::ParseText(std::string_view text, KL3Coord& coord) {
  util::NameFloatsEntry item;
  item.Parse(text);
  Parse(item, coord);
}
