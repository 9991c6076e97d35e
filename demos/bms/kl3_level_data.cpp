/*
 * Turns one Lua table into a KL3LevelInfo and files it under its ID in a single shared set.
 * LoadObject reads each key with a fallback, so an incomplete table still gives a usable level;
 * only one without an ID is dropped. The color flags are found by name through ColorNames, whose
 * order fixes the index of each flag.
 */
#include "demos/bms/kl3_level_data.h"

// The position of a name is its index in m_Colors: "blue" fills flag 0, "green" flag 1. Moving a
// name moves its flag, and a list shorter than kColorCount would leave null pointers at its end
// for the loop in LoadObject to use as keys.
const std::array<const char*, KL3LevelInfo::kColorCount>& KL3LevelInfo::ColorNames() {
  // "turqoise" is the board's own spelling; the data files key on it.
  static const std::array<const char*, kColorCount> names = {
      "blue",  "green", "red",    "yellow", "purple", "black",    "turqoise",       "orange", "pink",   "violet",
      "cyan",  "white", "aqua",   "beige",  "coral",  "indigo",   "ivory",          "lime",   "brown",  "bronze",
      "silver", "gold", "platinum", "BC_COLOR_COUNT", "empty", "filled", "none", "any", "random"};
  return names;
}

KL3LevelData& KL3LevelData::Instance() {
  static KL3LevelData set;
  return set;
}

void KL3LevelData::LoadObject(const LuaPlus::LuaObject& entry) {
  using namespace KL3DataRead;
  auto* level = new KL3LevelInfo;
  level->m_ID = Int(entry, "ID", kMissingID);
  level->m_PreQuestLevelID = Int(entry, "PreQuestLevelID", 0);
  level->m_LevelName = Name(entry, "LevelName");
  level->m_LevelFile = Text(entry, "LevelFile");
  level->m_PsdLevelFile = Text(entry, "PsdLevelFile");
  level->m_LevelCompleteIcon = Text(entry, "LevelCompleteIcon", "debug");
  level->m_LevelNotCompleteIcon = Text(entry, "LevelNotCompleteIcon", "debug");
  level->m_Logic = Name(entry, "Logic");
  level->m_Background = Text(entry, "Background");
  level->m_GoalTxt = Text(entry, "GoalTxt");
  level->m_PlayTxt = Text(entry, "PlayTxt");
  level->m_Border = Text(entry, "Border");
  level->m_TileSet = Text(entry, "TileSet");
  level->m_MoveLimit = Int(entry, "MoveLimit", -1);
  level->m_TimeLimit = Number(entry, "TimeLimit", -1.0f);
  level->m_IsDark = Flag(entry, "IsDark", false);
  level->m_WinCon = Conditions(entry, "WinCon");
  level->m_LoseCon = Conditions(entry, "LoseCon");
  level->m_GoalIcon = Text(entry, "GoalIcon");
  level->m_Score3Star = Int(entry, "Score3Star", 0);
  level->m_Score2Star = Int(entry, "Score2Star", 0);
  level->m_Score1Star = Int(entry, "Score1Star", 0);
  level->m_Pass = Name(entry, "Pass");
  level->m_PathTexture = Text(entry, "PathTexture");
  level->m_NodeOpen = Text(entry, "NodeOpen");
  level->m_NodeClosed = Text(entry, "NodeClosed");
  level->m_NodeCurrent = Text(entry, "NodeCurrent");
  level->m_OGImage = Text(entry, "OGImage");
  level->m_OGDesc = Text(entry, "OGDesc");
  level->m_ForceRate = Flag(entry, "ForceRate", false);
  const std::string target = Text(entry, "PathTarget");
  if (!target.empty()) KL3Coord::ParseText(target, level->m_PathTarget);
  for (int i = 0; i < KL3LevelInfo::kColorCount; ++i) level->m_Colors[i] = Flag(entry, KL3LevelInfo::ColorNames()[i], false);

  // The ID is the key AddByID files the level under, so a table without one can't be stored. The
  // level is still owned here and has to be deleted before returning.
  if (level->m_ID == kMissingID) {
    delete level;
    return;
  }
  AddByID(level->m_ID, level);
}
