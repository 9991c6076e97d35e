#pragma once
// The rules of play the board files do not hold: the spells the player casts
// (called powers in the data) and the points table of scoring.

#include <cstdint>
#include <string>

#include "demos/bms/base/data_set.h"
#include "engine/num/hash.h"
#include "engine/util/name_list.h"

struct KL3SpellInfo {
  num::HashedName m_Name;  // lower-cased
  std::string m_Icon;
  std::string m_DescTxt;
  util::NameValueEntry m_Logic;  // the board's brush name and its parameter text
  num::HashedName m_Target;
  int32_t m_Size = 0;
  util::NameList m_Tutorial;
  std::string m_OverlaySprite;
  std::string m_TriggerSprite;
  std::string m_TriggerProjectile;
  std::string m_TriggerAnimation;
  std::string m_TriggerVO;
  util::NameFloatEntry m_TriggerVideo;
  util::NameFloatEntry m_PlayerVideo;
  float m_TriggerExplosion = -1.0f;
  num::HashedName m_Color;  // a board colour name
  int32_t m_ActivationCost = 100;
  num::HashedName m_PreCon;
  float m_Delay = 0.0f;
  int32_t m_LevelUnlock = 0;  // available from this level ID on
  int32_t m_Range = -1;
  bool m_IsDefault = false;  // the default spell of its colour
  std::string m_Cursor;
};

class KL3SpellData : public KL3DataSet<KL3SpellData, KL3SpellInfo> {
 public:
  KL3SpellData() : KL3DataSet("infos/power.lua", "Power") {}
  // A spell without a name is dropped without a word.
  void LoadObject(const LuaPlus::LuaObject& entry) override;
};

struct KL3ScoringInfo {
  int32_t m_BlockDestroyed = 0;
  float m_Match4Multiplier = 1.0f;
  float m_Match5Multiplier = 1.0f;
  float m_Match6Multiplier = 1.0f;
  float m_Match7Multiplier = 1.0f;
  float m_Match8Multiplier = 1.0f;
  float m_Match9Multiplier = 1.0f;
  float m_ChainMultiplier = 1.0f;
  float m_SpecialTokenMultiplier = 1.0f;
  int32_t m_TurnsLeft = 1;
  int32_t m_TileDestroyed = 1;
  int32_t m_IceDestroyed = 1;
  int32_t m_WebDestroyed = 1;
  int32_t m_OozeDestroyed = 1;
  int32_t m_BossDefeat = 1;
  int32_t m_CritterDestroyed = 1;
};

// Every entry of the file fills one record, kept under key 0; after a load it
// exists even when the file does not, holding the defaults.
class KL3ScoringData : public KL3DataSet<KL3ScoringData, KL3ScoringInfo> {
 public:
  static constexpr int32_t kRecordKey = 0;

  KL3ScoringData() : KL3DataSet("infos/data_scores.lua", "Score") {}
  void LoadData() override;
  // One {Event, Score} pair; events are matched exactly, case included.
  void LoadObject(const LuaPlus::LuaObject& entry) override;
  // Null only before the first load.
  KL3ScoringInfo* Get() const { return FindByID(kRecordKey); }

 private:
  KL3ScoringInfo* m_Current = nullptr;
};
