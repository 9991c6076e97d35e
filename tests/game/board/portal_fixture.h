#pragma once
// The blocks the hero acts on, on a loaded board: the test's block records
// for the portals, the trigger, the five lanterns, the cannon and spawners,
// its spawner records, walkers of the scripted animation made by the visual
// factory under "TEST" and "PLAYER", and the block sounds and board sounds
// played, in order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/board/block.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_vfx.h"
#include "tests/game/board/walker_fixture.h"

namespace portaltest {

inline const char* kPlaceBlocks = R"(
local function add(record) WXBlock[#WXBlock + 1] = record end
add { Name = "start", BaseType = "start", Color = "red", IsStatic = true, CanWalk = true, CanSelect = false, Idle = "tok_blue.png" }
add { Name = "exit", BaseType = "exit", Width = 3, Height = 1, IsStatic = true, CanWalk = true, CanSelect = false, Idle = "tok_blue.png" }
add { Name = "trigger", BaseType = "trigger", Color = "red", IsStatic = true, CanWalk = true, CanSelect = false, Idle = "tok_red.png", Critical = "tok_green.png" }
add { Name = "trigger_gold", BaseType = "trigger", Color = "yellow", IsStatic = true, CanWalk = true, CanSelect = false, Idle = "tok_red.png" }
add { Name = "light0", BaseType = "light0", Color = "red", IsStatic = true, CanSelect = false, Idle = "tok_red.png", Critical = "tok_green.png" }
add { Name = "light1", BaseType = "light1", Color = "red", IsStatic = true, CanSelect = false, Idle = "tok_red.png" }
add { Name = "light2", BaseType = "light2", Color = "blue", IsStatic = true, CanSelect = false, Idle = "tok_red.png" }
add { Name = "light3", BaseType = "light3", Color = "red", IsStatic = true, CanSelect = false, Idle = "tok_red.png" }
add { Name = "light4", BaseType = "light4", Color = "red", IsStatic = true, CanSelect = false, Idle = "tok_red.png" }
add { Name = "cannon", BaseType = "cannon", Color = "red", IsStatic = true, CanWalk = true, CanSelect = false, Idle = "tok_red.png" }
add { Name = "nest", BaseType = "spawn[nest]", Color = "none", IsStatic = true, CanSelect = false, Idle = "nest_idle" }
add { Name = "egg", BaseType = "spawn[egg]", Color = "none", IsStatic = true, CanSelect = false, Idle = "egg_idle" }
add { Name = "lazy_nest", BaseType = "spawn[lazy]", Color = "none", IsStatic = true, CanSelect = false }
add { Name = "barren_nest", BaseType = "spawn[barren]", Color = "none", IsStatic = true, CanSelect = false }
add { Name = "ghost_nest", BaseType = "spawn[nowhere]", Color = "none", IsStatic = true, CanSelect = false }
)";

// Two walkers a spawn in a 3 x 3 reach; an egg of one; a nest of too short an
// interval; a nest of a walker kind nobody knows.
inline const char* kSpawners = R"(Spawner = {
  { Name = "nest", Spawn = "plain", SpawnC = 2, SpawnInterval = 2.7, SpawnRange = 1.9,
    IdleImg = "nest_idle", LaunchImg = "nest_launch", BusyImg = "nest_busy", SpawnSFX = "nest_hatch" },
  { Name = "egg", Spawn = "plain", SpawnC = 1, SpawnInterval = 1, SpawnRange = 3, IsEgg = true,
    IdleImg = "egg_idle", BusyImg = "egg_crack" },
  { Name = "lazy", Spawn = "plain", SpawnInterval = 0.25 },
  { Name = "barren", Spawn = "nobody", SpawnInterval = 1 },
}
)";

// What was played, in order: block sounds as they stand, board sounds with a "board " prefix.
inline std::vector<std::string>& Sounds() {
  static std::vector<std::string> sounds;
  return sounds;
}

class PlaceTest : public walkertest::WalkerTest {
 protected:
  void SetUp() override {
    WalkerTest::SetUp();
    if (HasFatalFailure()) return;
    m_Dir.Write("infos/wxblock.lua", std::string(welltest::kWellBlockData) +
                                         "WXBlock[#WXBlock + 1] = { Name = \"ground\", BaseType = \"test_stone\", "
                                         "Color = \"none\", CanWalk = true, Idle = \"tok_blue.png\" }\n" +
                                         kPlaceBlocks);
    wx::WXBlockData::Instance().LoadData();
    m_Dir.Write("infos/spawner.lua", kSpawners);
    KL3SpawnerData::Instance().LoadData();
    m_Kinds.Set(wx::GetObjFactory(), "TEST", &MakeWalker);
    m_Kinds.Set(wx::GetObjFactory(), "PLAYER", &MakeWalker);
    Sounds().clear();
    // Every ask is a new moment, so the guard lets repeats through.
    wx::WXBlockSoundGuard::Instance().Forget();
    wx::WXBlockSoundGuard::Instance().SetClock([] { return s_Clock += 1.0f; });
    wx::WXBlockSoundGuard::Instance().SetPlayer([](const std::string& name) {
      Sounds().push_back(name);
      return 1u;
    });
  }
  void TearDown() override {
    wx::WXBlockSoundGuard::Instance().SetClock(nullptr);
    wx::WXBlockSoundGuard::Instance().SetPlayer(nullptr);
    wx::WXBlockSoundGuard::Instance().Forget();
    WalkerTest::TearDown();
  }

  static wx::WXVisBase* MakeWalker(wx::WXWell* well) {
    auto* walker = new walkertest::TestWalker(well);
    walker->SetAnim(std::make_unique<walkertest::FakeAnim>());
    return walker;
  }

  // An empty w x h level whose board sounds are recorded.
  KL3Well& LoadPlace(int32_t w, int32_t h) {
    LoadEmptyLevel(w, h);
    if (board->m_SFX != nullptr)
      board->m_SFX->SetPlayer([](const std::string& name) {
        Sounds().push_back("board " + name);
        return 1u;
      });
    return *board;
  }
  template <typename Kind>
  Kind* PutAt(const std::string& name, int32_t x, int32_t y) {
    wx::WXBlock* block = wx::WXBlock::CreateFromData(name, board.get());
    auto* kind = dynamic_cast<Kind*>(block);
    EXPECT_NE(kind, nullptr) << name;
    if (kind == nullptr) {
      delete block;
      return nullptr;
    }
    EXPECT_TRUE(board->PlaceBlock(kind, x, y, false)) << name;
    kind->OnCreated();
    return kind;
  }
  // The board's player: a walker of the test's kind on a cell.
  walkertest::TestWalker* PlayerAt(int32_t x, int32_t y) {
    auto* player = Add<walkertest::TestWalker>("plain", x, y);
    board->m_Player = player;
    return player;
  }

  static inline float s_Clock = 0.0f;
};

}  // namespace portaltest
