#pragma once
// The hero and its companions on ground boards with scripted animations:
// a hero that makes no sound and ignores the pointer, the racer, sibling and
// summon records, and one block kind of the test's that plays cage, key,
// exit, trigger or lantern by the base type of its record.

#include <gtest/gtest.h>

#include <string>

#include "demos/bms/walkers/player.h"
#include "engine/num/hash.h"
#include "tests/game/board/walker_fixture.h"

namespace playertest {

class TestHero : public KL3WalkerPlayer {
 public:
  using KL3WalkerPlayer::KL3WalkerPlayer;

 protected:
  bool PointerCell(int32_t&, int32_t&) const override { return false; }
  uint32_t StartWalkSound(const std::string&) override { return 0; }
  void StopWalkSound(uint32_t) override {}
  bool IsChannelPlaying(uint32_t) const override { return false; }
};

class TestBlock : public KL3Block {
 public:
  using KL3Block::KL3Block;
  bool IsCage() const override { return Is("block_cage"); }
  bool IsCageKey() const override { return Is("block_cage_key"); }
  int32_t GetCageKeyID() const override { return m_Key; }
  int32_t GetCageOpenState() const override { return m_Open; }
  bool IsLight() const override { return Is("lantern"); }
  void SetLit(bool on) override { m_Lit = on; }
  // An exit is entered on its bottom row: here the cell below it.
  bool CoversCell(int32_t x, int32_t y) const override {
    if (!Is("exit")) return KL3Block::CoversCell(x, y);
    return x == m_TargetCell[0] && (y == m_TargetCell[1] || y == m_TargetCell[1] + 1);
  }
  bool Is(const char* type) const { return GetBaseType().m_Name == type; }

  int32_t m_Key = 0;
  int32_t m_Open = 0;
  bool m_Lit = false;
};

inline const char* kPlayerBlocks = R"(
WXBlock[#WXBlock + 1] = { Name = "cage", BaseType = "block_cage", Color = "none", Idle = "tok_blue.png" }
WXBlock[#WXBlock + 1] = { Name = "key", BaseType = "block_cage_key", Color = "none", Idle = "tok_blue.png" }
WXBlock[#WXBlock + 1] = { Name = "exit", BaseType = "exit", Color = "none", Idle = "tok_blue.png" }
WXBlock[#WXBlock + 1] = { Name = "trigger", BaseType = "Trigger", Color = "none", Idle = "tok_blue.png" }
WXBlock[#WXBlock + 1] = { Name = "lantern", BaseType = "lantern", Color = "none", Idle = "tok_blue.png" }
)";

inline const char* kPlayerWalkers = R"(
Walker[#Walker + 1] = { Name = "racer", BaseType = "RACER", AnimBase = "t_", MaxMove = 3, MoveDelay = 2,
                        Waypoints = "onhole[3,0] second[5,0]" }
Walker[#Walker + 1] = { Name = "racer_zero", BaseType = "RACER", AnimBase = "t_", MaxMove = 0, MoveDelay = 1 }
Walker[#Walker + 1] = { Name = "sibling", BaseType = "SIBLING", AnimBase = "t_" }
Walker[#Walker + 1] = { Name = "summon", BaseType = "SUMMON", AnimBase = "t_", MaxMove = 2, MoveDelay = 1 }
)";

class PlayerTest : public walkertest::WalkerTest {
 protected:
  void SetUp() override {
    WalkerTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string blocks = testutil::TempDir::Read(m_Dir / "infos/wxblock.lua");
    m_Dir.Write("infos/wxblock.lua", blocks + kPlayerBlocks);
    wx::WXBlockData::Instance().LoadData();
    for (const char* kind : {"block_cage", "block_cage_key", "exit", "Trigger", "lantern"})
      m_Kinds.Set(wx::GetBlockFactory(), kind, &MakeBlock);
    m_Dir.Write("infos/walker.lua", std::string(walkertest::kWalkerData) + kPlayerWalkers);
    KL3WalkerData::Instance().LoadData();
  }

  static wx::WXBlock* MakeBlock(wx::WXWell* well, wx::WXBlockInfo* info) { return new TestBlock(well, info); }

  // The board's hero; unless told otherwise it has already entered.
  TestHero* Hero(int32_t x, int32_t y, bool entered = true) {
    TestHero* hero = Add<TestHero>("", x, y);
    // What the board's factory would have named it.
    hero->m_TypeName = "PLAYER";
    hero->m_TypeHash = static_cast<int32_t>(num::HashString("PLAYER", true));
    hero->SetAnimPrefix("t_");
    board->m_Player = hero;
    if (entered) hero->PlayAnimation("idle", true);
    return hero;
  }
  // A block of the test's kinds in place of the ground there.
  TestBlock* PlaceAt(const std::string& name, int32_t x, int32_t y, int32_t key = 0) {
    if (wx::WXBlock* ground = board->GetBlock(x, y)) board->RemoveBlock(ground, true);
    auto* block = static_cast<TestBlock*>(Block(name));
    EXPECT_NE(block, nullptr) << name;
    if (block == nullptr) return nullptr;
    block->m_Key = key;
    EXPECT_TRUE(board->PlaceBlock(block, x, y, false)) << name << " at " << x << "," << y;
    return block;
  }
};

}  // namespace playertest
