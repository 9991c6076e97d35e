#include "demos/bms/gamedata/map_data.h"

#include "engine/util/logger.h"
#include "engine/util/saturate.h"
#include "engine/util/string_utils.h"

void KL3GateData::LoadObject(const LuaPlus::LuaObject& entry) {
  using namespace KL3DataRead;
  const int32_t id = Int(entry, "ID", kMissingID);
  if (id == kMissingID) {
    KL3_LOG(MSG_ERROR, "Gate invalid id.");
    return;
  }
  auto* gate = new KL3GateInfo;
  gate->m_ID = id;
  gate->m_PathTexture = Text(entry, "PathTexture");
  gate->m_GateLocked = Text(entry, "GateLocked");
  gate->m_GateUnlocked = Text(entry, "GateUnlocked");
  gate->m_GateSelected = Text(entry, "GateSelected");
  gate->m_PreviousRegion = Text(entry, "PreviousRegion");
  gate->m_NextRegion = Text(entry, "NextRegion");
  gate->m_QuestIDs[0] = Int(entry, "Quest1ID", KL3GateInfo::kNoQuest);
  gate->m_QuestIDs[1] = Int(entry, "Quest2ID", KL3GateInfo::kNoQuest);
  gate->m_QuestIDs[2] = Int(entry, "Quest3ID", KL3GateInfo::kNoQuest);
  AddByID(id, gate);
}

void KL3MapRegionData::LoadObject(const LuaPlus::LuaObject& entry) {
  using namespace KL3DataRead;
  auto* region = new KL3MapRegionInfo;
  region->m_Name = Name(entry, "Name");
  // Only the names count; a bracketed text after one is ignored.
  for (const util::NameValueEntry& cloud : Conditions(entry, "Clouds").m_Entries) region->m_Clouds.push_back(util::Trim(cloud.m_Name));
  region->m_CloudsPrefix = Text(entry, "CloudsPrefix");
  region->m_MapMusicTheme = Text(entry, "MapMusicTheme");
  region->m_IngameMusicTheme = Text(entry, "IngameMusicTheme");
  region->m_RequiredContentPak = Text(entry, "RequiredContentPak");
  region->m_WalkableTileWellFx = Text(entry, "WalkableTileWellFx", "effect_magic_path");
  region->m_RegionID = Int(entry, "RegionID", -1);
  region->m_FirstLevelID = Int(entry, "FirstLevelID", -1);
  region->m_LastLevelID = Int(entry, "LastLevelID", -1);
  AddByName(region->m_Name, region);
}

KL3MapRegionInfo* KL3MapRegionData::FindByRegionID(int32_t regionID) const {
  return FindFirst([regionID](const KL3MapRegionInfo& r) { return r.m_RegionID == regionID; });
}

int32_t KL3CutsceneTriggerData::ParseLogic(std::string_view word) {
  static const struct {
    uint32_t hash;
    int32_t kind;
  } kWords[] = {
      {num::HashString("NewGame", true), eCutsceneTrigger::NewGame},
      {num::HashString("GameComplete", true), eCutsceneTrigger::GameComplete},
      {num::HashString("LevelFinished", true), eCutsceneTrigger::LevelFinished},
      {num::HashString("Gate", true), eCutsceneTrigger::Gate},
      {num::HashString("LevelStarted", true), eCutsceneTrigger::LevelStarted},
  };
  if (word.empty()) return eCutsceneTrigger::None;
  const uint32_t hash = num::HashString(word, true);
  for (const auto& w : kWords) {
    if (w.hash == hash) return w.kind;
  }
  return eCutsceneTrigger::None;
}

void KL3CutsceneTriggerData::LoadObject(const LuaPlus::LuaObject& entry) {
  using namespace KL3DataRead;
  const int32_t id = Int(entry, "ID", -1);
  // An ID of -1 cannot be told from none.
  if (id == -1) {
    KL3_LOG(MSG_ERROR, "Cutscene trigger invalid id.");
    return;
  }
  auto* trigger = new KL3CutsceneTriggerInfo;
  trigger->m_ID = id;
  util::NameFloatEntry logic;
  logic.Parse(Text(entry, "Logic"));
  trigger->m_Kind = ParseLogic(logic.m_Name);
  const bool hasParam = trigger->m_Kind == eCutsceneTrigger::Gate || trigger->m_Kind == eCutsceneTrigger::LevelFinished ||
                        trigger->m_Kind == eCutsceneTrigger::LevelStarted;
  if (hasParam) trigger->m_Param = util::SaturateToInt(logic.m_Value);
  trigger->m_CutsceneName = Text(entry, "CutsceneName");
  trigger->m_ReturnToState = Text(entry, "ReturnToState", "map");
  AddByID(id, trigger);
}

KL3CutsceneTriggerInfo* KL3CutsceneTriggerData::FindByParam(int32_t param) const {
  return FindFirst([param](const KL3CutsceneTriggerInfo& t) { return t.m_Param == param; });
}
