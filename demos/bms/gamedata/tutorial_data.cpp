/*
 * Turns entries of the tutorials table into step records. LoadObject first tests the name, level
 * and type, and logs and drops an entry that fails one; after that it fills a new record and hands
 * it to the set as its last act. Points, positions and lists that are missing do not reject an
 * entry, they leave the record's defaults in place.
 */
#include "demos/bms/gamedata/tutorial_data.h"

#include "demos/bms/gamedata/iap_data.h"
#include "engine/util/logger.h"
#include "engine/util/name_list.h"
#include "engine/util/string_utils.h"

namespace {

// A point may be written without its word, as [x,y]; the item reader needs a
// word before the bracket, and the word is ignored anyway.
bool ParsePoint(std::string_view text, math::Vec2& point) {
  // The result is npos for empty or all-space text, so it is tested before it is used as an index.
  const size_t start = text.find_first_not_of(' ');
  util::NameFloatsEntry item;
  if (start != std::string_view::npos && text[start] == '[') {
    item.Parse("_" + std::string(text.substr(start)));
  } else {
    item.Parse(text);
  }
  // With one number or three the point is left as it was, so the caller's default stands.
  if (item.m_Values.size() != 2) return false;
  point = math::Vec2(item.m_Values[0], item.m_Values[1]);
  return true;
}

// An absent position keeps its default space rather than reading as no space.
void ParsePosition(const LuaPlus::LuaObject& entry, const char* key, KL3Coord& coord) {
  const LuaPlus::LuaObject value = entry.GetByName(key);
  if (value.IsString()) KL3Coord::ParseText(std::string_view(value.GetString(), value.GetStringLength()), coord);
}

}  // namespace

int32_t KL3TutorialData::ParseType(std::string_view word) {
  using T = eTutorialType;
  static const KL3DataRead::WordCode kWords[] = {
      {"MatchBlocks", T::MatchBlocks},       {"MoveCamera", T::MoveCamera},   {"ShowDialog", T::ShowDialog},
      {"GoToBlock", T::GoToBlock},           {"ArriveToBlock", T::ArriveToBlock}, {"CastSpell", T::CastSpell},
      {"AddReward", T::AddReward},           {"SetPath", T::SetPath},         {"OpenMinimap", T::OpenMinimap},
      {"ActivateWalker", T::ActivateWalker}, {"CameraFlyby", T::CameraFlyby},
  };
  return KL3DataRead::CodeOfWord(kWords, word, T::None);
}

void KL3TutorialData::ParseCoordList(std::string_view text, std::vector<KL3Coord>& coords) {
  util::NameFloatsList items;
  items.Parse(text);
  // Whatever the list held before is replaced, and a fresh default coordinate waits in each slot
  // for its item.
  coords.assign(items.m_Entries.size(), KL3Coord{});
  for (size_t i = 0; i < coords.size(); ++i) KL3Coord::Parse(items.m_Entries[i], coords[i]);
}

void KL3TutorialData::LoadObject(const LuaPlus::LuaObject& entry) {
  using namespace KL3DataRead;
  const num::HashedName name = Name(entry, "Name");
  if (name.m_Name.empty()) {
    KL3_LOG(MSG_ERROR, "Tutorial name cannot be empty.");
    return;
  }
  // An absent LevelID reads as -1, so one test refuses both missing and negative levels; level 0
  // is accepted.
  const int32_t levelID = Int(entry, "LevelID", -1);
  if (levelID < 0) {
    KL3_LOG(MSG_ERROR, "Tutorial ", name.m_Name, " has no valid LevelID.");
    return;
  }
  const int32_t type = ParseType(Text(entry, "TutorialType"));
  if (type == eTutorialType::None) {
    KL3_LOG(MSG_ERROR, "Unknown tutorial type.");
    return;
  }
  // Allocated only after the checks, so the returns above have nothing to free. A new check that
  // returns belongs before this line.
  auto* step = new KL3TutorialInfo;
  step->m_Name = name;
  step->m_LevelID = levelID;
  step->m_Type = type;
  step->m_ChainedTutorial = Name(entry, "ChainedTutorial");
  step->m_LocText = Text(entry, "LocText");
  ParsePosition(entry, "TextPosition", step->m_TextPosition);
  ParsePosition(entry, "CenterCamera", step->m_CenterCamera);
  // Kept apart from the coordinate, because a default m_CenterCamera looks the same whether or not
  // the key was written. The test is the one ParsePosition makes.
  step->m_HasCenterCamera = entry.GetByName("CenterCamera").IsString();
  step->m_UnlockedBlocks = Points(entry, "UnlockedBlocks");
  // The result is ignored on purpose of the default: most step types have no such point, and an
  // absent key reads as empty text.
  ParsePoint(Text(entry, "GoToBlock"), step->m_GoToBlock);
  ParsePoint(Text(entry, "ArriveToBlock"), step->m_ArriveToBlock);
  step->m_LightName = Text(entry, "LightName");
  ParseCoordList(Text(entry, "LightPositions"), step->m_LightPositions);
  step->m_ArrowName = Text(entry, "ArrowName");
  ParseCoordList(Text(entry, "ArrowPositions"), step->m_ArrowPositions);
  ParseCoordList(Text(entry, "PathWaypoints"), step->m_PathWaypoints);
  step->m_DrawPath = Flag(entry, "DrawPath", false);
  step->m_Reward = KL3IapData::ParseLogic(Text(entry, "Reward"));
  step->m_ShowTapToClose = Flag(entry, "ShowTapToClose", false);
  step->m_DisallowNewPath = Flag(entry, "DisallowNewPath", false);
  step->m_DisableTutorial = Flag(entry, "DisableTutorial", false);
  step->m_NotifyObjectives = Flag(entry, "NotifyObjectives", false);
  step->m_OneShotID = Int(entry, "OneShotID", -1);
  step->m_StartDelay = Number(entry, "StartDelay", 0.0f);
  step->m_SpellToCast = util::ToLower(Text(entry, "SpellToCast"));
  // From here the set owns the step, or has already deleted it if another step took the name
  // first, so the pointer must not be used after this call.
  AddByName(step->m_Name, step);
}
