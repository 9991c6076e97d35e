#pragma once
// The level records of "infos/leveldata.lua", keyed by level ID. Negative IDs
// are the expert levels.

#include <array>
#include <cstdint>
#include <string>

#include "demos/bms/base/coord.h"
#include "demos/bms/base/data_set.h"
#include "engine/num/hash.h"
#include "engine/util/name_list.h"

struct KL3LevelInfo {
  // The board's colour names in colour-code order; the last five are not block
  // colours but are read all the same.
  static constexpr int kColorCount = 29;
  static const std::array<const char*, kColorCount>& ColorNames();

  int32_t m_ID = KL3DataRead::kMissingID;
  int32_t m_PreQuestLevelID = 0;
  num::HashedName m_LevelName;
  std::string m_LevelFile;
  std::string m_PsdLevelFile;
  std::string m_GoalTxt;
  std::string m_PlayTxt;
  num::HashedName m_Logic;
  std::string m_Background;
  std::string m_Border;
  std::string m_TileSet;
  std::string m_LevelNotCompleteIcon = "debug";
  std::string m_LevelCompleteIcon = "debug";
  int32_t m_MoveLimit = -1;   // no turn limit
  float m_TimeLimit = -1.0f;  // no time limit
  std::array<bool, kColorCount> m_Colors{};
  int32_t m_Score3Star = 0;
  int32_t m_Score2Star = 0;
  int32_t m_Score1Star = 0;
  bool m_IsDark = false;
  util::NameValueList m_WinCon;
  util::NameValueList m_LoseCon;
  std::string m_GoalIcon;
  num::HashedName m_Pass;
  std::string m_PathTexture;
  std::string m_NodeOpen;
  std::string m_NodeClosed;
  std::string m_NodeCurrent;
  std::string m_OGImage;
  std::string m_OGDesc;
  KL3Coord m_PathTarget;
  bool m_ForceRate = false;

  // Whether the content holds the board file (or its compiled form): a pack's
  // levels have none until the pack is installed.
  bool HasBoardFile() const;
};

class KL3LevelData : public KL3DataSet<KL3LevelData, KL3LevelInfo> {
 public:
  KL3LevelData() : KL3DataSet("infos/leveldata.lua", "LevelData") {}

  // An entry without ID is dropped without a word.
  void LoadObject(const LuaPlus::LuaObject& entry) override;
};
