#pragma once
// Enemies and bosses on a loaded board with scripted animations (the walker
// fixture's, plus the pop-in, pop-out and laugh animations), quiet sound and
// pointer hooks, the effect names the board's effect holder was asked for and
// the sounds its sound holder played.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/walkers/boss.h"
#include "demos/bms/walkers/enemy.h"
#include "engine/num/random.h"
#include "engine/wx/wx_vfx.h"
#include "tests/game/board/walker_fixture.h"

namespace enemytest {

class EnemyAnim : public walkertest::FakeAnim {
 public:
  bool SetAnimation(const std::string& name) override {
    if (name == "t_popin" || name == "t_popout" || name == "t_evillaugh") {
      m_Name = name;
      m_Time = 0.0f;
      m_Duration = 0.5f;
      m_Has = true;
      return true;
    }
    return FakeAnim::SetAnimation(name);
  }
};

// A kind with the pointer and the walk sound kept out of the test.
template <typename Kind>
class Quiet : public Kind {
 public:
  using Kind::Kind;

 protected:
  bool PointerCell(int32_t&, int32_t&) const override { return false; }
  uint32_t StartWalkSound(const std::string&) override { return 0; }
  void StopWalkSound(uint32_t) override {}
  bool IsChannelPlaying(uint32_t) const override { return false; }
};

inline std::vector<std::string>& Sounds() {
  static std::vector<std::string> sounds;
  return sounds;
}

inline uint32_t RecordSound(const std::string& name) {
  Sounds().push_back(name);
  return 1;
}

// The kinds' own sounds, without those of their animations (named "t_...").
inline std::vector<std::string> OwnSounds() {
  std::vector<std::string> own;
  for (const std::string& s : Sounds())
    if (s.rfind("t_", 0) != 0) own.push_back(s);
  return own;
}

// A special token and the egg the spider boss lays, besides the walker fixture's blocks.
inline const char* kEnemyBlocks = R"(
WXBlock[#WXBlock + 1] = { Name = "ground", BaseType = "test_stone", Color = "none", CanWalk = true, Idle = "tok_blue.png" }
WXBlock[#WXBlock + 1] = { Name = "clear_hor_line_blue", BaseType = "clear_hor_line", Color = "blue", Idle = "tok_blue.png" }
WXBlock[#WXBlock + 1] = { Name = "spider_egg", BaseType = "test_stone", Color = "none", Idle = "tok_blue.png" }
)";

inline const char* kEnemyData = R"(Walker = {
  { Name = "imp", BaseType = "IMP", AnimBase = "t_", MoveDelay = 0, MaxMove = 1, HP = 10 },
  { Name = "ooze", BaseType = "OOZE", AnimBase = "t_", MoveDelay = 0, MaxMove = 1, MagicVideo = "mv" },
  { Name = "yeti", BaseType = "YETI", AnimBase = "t_", MoveDelay = 0, MaxMove = 1, MagicVideo = "mv" },
  { Name = "spider", BaseType = "SPIDER", AnimBase = "t_", MoveDelay = 0, MaxMove = 1 },
  { Name = "bbot", BaseType = "BBOT", AnimBase = "t_", MoveDelay = 0, MaxMove = 1, HP = 10 },
  { Name = "worm", BaseType = "sandworm", AnimBase = "t_", MoveDelay = 0, MaxMove = 0, HP = 20 },
  { Name = "boss", BaseType = "BOSSIMP", AnimBase = "t_", MoveDelay = 0, MaxMove = 1, HP = 30, MagicVideo = "mv" },
  { Name = "plainboss", BaseType = "BOSSIMP", AnimBase = "t_", MoveDelay = 0, MaxMove = 1, HP = 30 },
  { Name = "bigbad", BaseType = "BIGBAD", AnimBase = "t_", MoveDelay = 0, MaxMove = 1, HP = 100 },
}
)";

class EnemyTest : public walkertest::WalkerTest {
 protected:
  void SetUp() override {
    WalkerTest::SetUp();
    if (HasFatalFailure()) return;
    m_Dir.Write("infos/wxblock.lua", std::string(welltest::kWellBlockData) + kEnemyBlocks);
    wx::WXBlockData::Instance().LoadData();
    m_Dir.Write("infos/walker.lua", kEnemyData);
    KL3WalkerData::Instance().LoadData();
    Sounds().clear();
    num::Random::Instance().Seed(7);
  }

  // A w x h board of tokens from rows of letters (the well fixture's), floor of one layer under each.
  KL3Well& LoadTokens(const std::vector<std::string>& rows) {
    const auto w = static_cast<int32_t>(rows.front().size());
    const auto h = static_cast<int32_t>(rows.size());
    LoadEmptyLevel(w, h);
    PutRows(rows);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) Tile(x, y).SetLayer(1, false);
    Quieten();
    return *board;
  }
  KL3Well& LoadFloor(int32_t w, int32_t h) {
    LoadGround(w, h);
    Quieten();
    return *board;
  }
  void Quieten() {
    Sounds().clear();
    board->m_SFX->SetPlayer(&RecordSound);
    board->m_SFX->m_PlayAnywhere = true;
    // Every sound plays, however soon after the last of its name (a spent interval).
    board->m_SFX->m_RepeatInterval = -1.0f;
  }

  template <typename Kind>
  Quiet<Kind>* Spawn(const std::string& data, int32_t x, int32_t y) {
    auto* walker = Add<Quiet<Kind>>(data, x, y);
    walker->SetAnim(std::make_unique<EnemyAnim>());
    walker->PlayAnimation("idle", true);
    return walker;
  }

  // The effects the board's holder started under that name and has not let go.
  int32_t Effects(const std::string& name) const {
    const wx::WXFXPool* pool = board->m_VFX->GetPool(wx::eFXPool::VAnim);
    return static_cast<int32_t>(std::count_if(pool->m_Active.begin(), pool->m_Active.end(),
                                              [&](const wx::WXFXHolder* h) { return h->m_Name == name; }));
  }
  void ClearEffects() { board->m_VFX->RecycleAll(); }
  int32_t Layer(int32_t x, int32_t y) { return Tile(x, y).m_Layer; }
};

}  // namespace enemytest
