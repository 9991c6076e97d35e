#pragma once
// The world map's structure and story hooks: the gates between regions, the
// regions themselves, and the triggers that say when a cutscene plays.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "demos/bms/base/data_set.h"
#include "engine/num/hash.h"

struct KL3GateInfo {
  static constexpr int32_t kNoQuest = -1000;

  int32_t m_ID = KL3DataRead::kMissingID;
  std::string m_PathTexture;
  std::string m_GateLocked;
  std::string m_GateUnlocked;
  std::string m_GateSelected;
  std::string m_PreviousRegion;
  std::string m_NextRegion;
  // Quest1ID, Quest2ID, Quest3ID, walked as one array by their users.
  std::array<int32_t, 3> m_QuestIDs = {kNoQuest, kNoQuest, kNoQuest};
};

class KL3GateData : public KL3DataSet<KL3GateData, KL3GateInfo> {
 public:
  KL3GateData() : KL3DataSet("infos/gates.lua", "Gates") {}
  void LoadObject(const LuaPlus::LuaObject& entry) override;
};

struct KL3MapRegionInfo {
  num::HashedName m_Name;
  int32_t m_RegionID = -1;
  std::vector<std::string> m_Clouds;
  std::string m_CloudsPrefix;
  std::string m_MapMusicTheme;
  std::string m_IngameMusicTheme;
  std::string m_RequiredContentPak;  // empty: no pack needed
  std::string m_WalkableTileWellFx = "effect_magic_path";
  int32_t m_FirstLevelID = -1;
  int32_t m_LastLevelID = -1;
};

class KL3MapRegionData : public KL3DataSet<KL3MapRegionData, KL3MapRegionInfo> {
 public:
  KL3MapRegionData() : KL3DataSet("infos/mapregions.lua", "MapRegions") {}
  void LoadObject(const LuaPlus::LuaObject& entry) override;

  // The first region in set order with that number, or null.
  KL3MapRegionInfo* FindByRegionID(int32_t regionID) const;
};

struct eCutsceneTrigger {
  enum Val : int32_t {
    NewGame = 0,
    Gate = 1,           // parameter: gate ID
    LevelFinished = 2,  // parameter: level ID
    LevelStarted = 3,   // parameter: level ID
    GameComplete = 4,
    None = 5,
  };
};

struct KL3CutsceneTriggerInfo {
  int32_t m_ID = -1;
  int32_t m_Kind = eCutsceneTrigger::None;
  int32_t m_Param = -1;
  std::string m_CutsceneName;
  std::string m_ReturnToState = "map";
};

class KL3CutsceneTriggerData : public KL3DataSet<KL3CutsceneTriggerData, KL3CutsceneTriggerInfo> {
 public:
  KL3CutsceneTriggerData() : KL3DataSet("infos/cutscene_triggers.lua", "CutsceneTriggers") {}
  void LoadObject(const LuaPlus::LuaObject& entry) override;

  // The kind a Logic word names, without regard to case; None for any other.
  static int32_t ParseLogic(std::string_view word);
  // The first trigger in set order with that parameter, whatever its kind.
  KL3CutsceneTriggerInfo* FindByParam(int32_t param) const;
};
