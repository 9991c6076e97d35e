#pragma once
// The steps of the in-level tutorials, keyed by step name: each belongs to one
// level, has a type, texts, positions in one of the coordinate spaces, and may
// chain to a next step.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "demos/bms/base/coord.h"
#include "demos/bms/base/data_set.h"
#include "engine/math/vector.h"
#include "engine/num/hash.h"

struct eTutorialType {
  enum Val : int32_t {
    None = 0,
    MatchBlocks = 1,
    MoveCamera = 2,
    ShowDialog = 3,
    GoToBlock = 4,
    ArriveToBlock = 5,
    CastSpell = 6,
    AddReward = 7,
    SetPath = 8,
    OpenMinimap = 9,
    ActivateWalker = 10,
    CameraFlyby = 11,
  };
};

struct KL3TutorialInfo {
  num::HashedName m_Name;
  int32_t m_LevelID = -1;
  int32_t m_Type = eTutorialType::None;
  int32_t m_Reward = 0;  // a store logic code
  num::HashedName m_ChainedTutorial;
  std::string m_LocText;
  KL3Coord m_TextPosition;
  KL3Coord m_CenterCamera;
  // Written in the step: only then does it hold the camera.
  bool m_HasCenterCamera = false;
  std::vector<math::Vec2> m_UnlockedBlocks;
  std::string m_LightName;
  std::vector<KL3Coord> m_LightPositions;
  std::string m_ArrowName;
  std::vector<KL3Coord> m_ArrowPositions;
  std::vector<KL3Coord> m_PathWaypoints;
  bool m_DrawPath = false;
  math::Vec2 m_GoToBlock;
  math::Vec2 m_ArriveToBlock;
  bool m_ShowTapToClose = false;
  bool m_DisallowNewPath = false;
  bool m_DisableTutorial = false;
  bool m_NotifyObjectives = false;
  int32_t m_OneShotID = -1;  // skipped once the player's save records it
  float m_StartDelay = 0.0f;
  std::string m_SpellToCast;  // lower-cased, as spell names are stored
};

class KL3TutorialData : public KL3DataSet<KL3TutorialData, KL3TutorialInfo> {
 public:
  KL3TutorialData() : KL3DataSet("infos/tutorials.lua", "Tutorials") {}
  void LoadObject(const LuaPlus::LuaObject& entry) override;

  // One position per item of the list, in the order written, even for items
  // without exactly two numbers.
  static void ParseCoordList(std::string_view text, std::vector<KL3Coord>& coords);
  // Exact words, case included; None for any other.
  static int32_t ParseType(std::string_view word);
};
