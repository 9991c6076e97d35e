/*
 * Puts real walkers on a real board while their animation, pointer and sounds are replaced, so a
 * test steps time by hand. A test loads a level first, then Add builds a walker on that board with
 * a FakeAnim and a record from kWalkerData, and Run or Move ticks the board's object list. The
 * pointer cell and the action list are static and outlive a test, so SetUp puts them back.
 */
#pragma once
// Walkers on a loaded board with a scripted animation: every animation lasts
// what the fixture's table says, and its end is the walker's clock. Enemies
// record where they act; the pointer's cell is the fixture's to set.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/board/walker.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/walkers/ai.h"
#include "tests/game/board/well_fixture.h"

namespace walkertest {

// Seconds at speed 1, keyed by the full name with its prefix. For a name left out, SetAnimation
// returns false and the duration is 0.
inline const std::map<std::string, float>& Durations() {
  static const std::map<std::string, float> durations = {
      {"t_idle", 1.0f},     {"t_idle2", 1.0f},  {"t_walk_right", 0.5f}, {"t_walk_up", 0.5f},
      {"t_walk_down", 0.5f}, {"t_die", 0.8f},   {"t_gethit", 0.3f},     {"t_magic", 0.6f},
      {"t_stunned", 0.4f},  {"t_win", 1.0f},    {"t_lose", 1.0f},       {"t_enter", 0.7f},
      {"t_jump", 0.6f},     {"t_win2", 1.2f},   {"t_lost", 0.9f},       {"char1_idle", 1.0f}};
  return durations;
}

class FakeAnim : public KL3WalkerAnim {
 public:
  // Restarts the time but leaves speed, loop and mirror as they were last set.
  bool SetAnimation(const std::string& name) override {
    m_Name = name;
    m_Time = 0.0f;
    const auto it = Durations().find(name);
    m_Duration = it != Durations().end() ? it->second : 0.0f;
    m_Has = it != Durations().end();
    return m_Has;
  }
  bool HasAnimation() const override { return m_Has; }
  // Returns true until the time passes the duration, then clamps it and returns false. It never
  // wraps, whatever m_Loop says, so a restart has to come from the walker. At speed 2 the 0.5 s of
  // "t_walk_right" are used up after 0.25 s of steps.
  bool Tick(float step) override {
    if (!m_Has) return false;
    m_Time += step * m_Speed;
    if (m_Time <= m_Duration) return true;
    m_Time = m_Duration;
    return false;
  }
  float GetDuration() const override { return m_Duration; }
  float GetTime() const override { return m_Time; }
  void SetTime(float seconds) override { m_Time = seconds; }
  void SetMirror(bool on) override { m_Mirror = on; }
  void SetLoop(bool on) override { m_Loop = on; }
  void SetSpeed(float speed) override { m_Speed = speed; }
  void SetHighlight(bool on) override { m_Highlight = on; }
  void SetPostCategory(const std::string& category) override { m_PostCategory = category; }
  void Render(const math::Vec2&, float, uint32_t, const math::Vec2&, float) override {}
  void GetBounds(math::Vec2& min, math::Vec2& max) override {
    min = math::Vec2(-10.0f, -20.0f);
    max = math::Vec2(10.0f, 0.0f);
  }
  bool GetObjectCentre(const std::string&, math::Vec2&) const override { return false; }

  std::string m_Name;
  float m_Time = 0.0f;
  float m_Duration = 0.0f;
  bool m_Has = false;
  bool m_Mirror = false;
  bool m_Loop = true;
  float m_Speed = 1.0f;
  bool m_Highlight = false;
  std::string m_PostCategory;
};

// The pointer's cell; off the board unless a test moves it.
struct Pointer {
  static inline int32_t x = -100;
  static inline int32_t y = -100;
};

class TestWalker : public KL3Walker {
 public:
  using KL3Walker::KL3Walker;
  bool FollowsPaths() const override { return m_Follows; }
  using KL3Walker::Advance;
  using KL3Walker::Search;
  bool m_Follows = true;

 protected:
  // Returns true even for -100, -100, so only the coordinates tell that the pointer is off the
  // board.
  bool PointerCell(int32_t& x, int32_t& y) const override {
    x = Pointer::x;
    y = Pointer::y;
    return true;
  }
  uint32_t StartWalkSound(const std::string&) override { return 0; }
  void StopWalkSound(uint32_t) override {}
  bool IsChannelPlaying(uint32_t) const override { return false; }
};

// Every action of every enemy, in order.
inline std::vector<std::string>& Actions() {
  static std::vector<std::string> actions;
  return actions;
}

// The tag tells enemies apart in the shared list: tag "a" acting on cell 2, 1 records "a act 2,1".
class TestEnemy : public KL3WalkerAI {
 public:
  explicit TestEnemy(wx::WXWell* well, const std::string& tag = "e", int32_t kind = eWalkerKind::Spider)
      : KL3WalkerAI(well), m_Tag(tag), m_KindNo(kind) {}
  void Act() override { Actions().push_back(m_Tag + " act " + std::to_string(m_X) + "," + std::to_string(m_Y)); }
  int32_t GetKind() const override { return m_KindNo; }
  std::string m_Tag;
  int32_t m_KindNo;

 protected:
  bool PointerCell(int32_t&, int32_t&) const override { return false; }
  uint32_t StartWalkSound(const std::string&) override { return 0; }
  void StopWalkSound(uint32_t) override {}
  bool IsChannelPlaying(uint32_t) const override { return false; }
};

// Every AnimBase is "t_", which matches the prefix in Durations. The records after "plain" vary
// the move delay, the reach and the stun.
inline const char* kWalkerData = R"(Walker = {
  { Name = "plain", BaseType = "TEST", AnimBase = "t_", HP = 10, Scale = 1.5, WalkSpeedMult = 2.0 },
  { Name = "stepper", BaseType = "TEST", AnimBase = "t_", MoveDelay = 0, MaxMove = 1, StunDuration = 2 },
  { Name = "waiter", BaseType = "TEST", AnimBase = "t_", MoveDelay = 2, MaxMove = 1 },
  { Name = "strider", BaseType = "TEST", AnimBase = "t_", MoveDelay = 1, MaxMove = 3 },
  { Name = "immune", BaseType = "TEST", AnimBase = "t_", MoveDelay = 0, StunDuration = 0 },
}
)";

class WalkerTest : public welltest::WellTest {
 protected:
  void SetUp() override {
    WellTest::SetUp();
    // A fatal failure in the base only returns from the base, so it has to be asked for here.
    if (HasFatalFailure()) return;
    // The base has already loaded its own block file; this one repeats that text and appends
    // "ground" as a ninth entry, so the data is loaded again.
    m_Dir.Write("infos/wxblock.lua", std::string(welltest::kWellBlockData) +
                                         "WXBlock[#WXBlock + 1] = { Name = \"ground\", BaseType = \"test_stone\", "
                                         "Color = \"none\", CanWalk = true, Idle = \"tok_blue.png\" }\n");
    wx::WXBlockData::Instance().LoadData();
    m_Dir.Write("infos/walker.lua", kWalkerData);
    KL3WalkerData::Instance().LoadData();
    Actions().clear();
    Pointer::x = Pointer::y = -100;
  }

  // A w x h level of cleared floor, every cell under a block enemies may walk on.
  KL3Well& LoadGround(int32_t w, int32_t h) {
    LoadEmptyLevel(w, h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) EXPECT_TRUE(board->PlaceBlock(Block("ground"), x, y, false));
    return *board;
  }
  // A hole under nothing: neither walkers nor enemies go there.
  void Hole(int32_t x, int32_t y) {
    Tile(x, y).MakeHole();
    if (wx::WXBlock* block = board->GetBlock(x, y)) board->RemoveBlock(block, true);
  }

  template <typename W, typename... Args>
  W* Add(const std::string& data, int32_t x, int32_t y, Args&&... args) {
    // Needs a loaded board. The animation goes in before the record, and the cell is set before
    // OnPlaced, which can plan a walk from it.
    auto* walker = new W(board.get(), std::forward<Args>(args)...);
    walker->SetAnim(std::make_unique<FakeAnim>());
    walker->SetData(data);
    walker->SetCell(x, y);
    board->m_Objects.Add(walker);
    walker->OnPlaced();
    return walker;
  }
  // The cast is unchecked, so it holds only for walkers that still carry the FakeAnim from Add.
  static FakeAnim& Anim(KL3Walker& w) { return *static_cast<FakeAnim*>(w.GetAnim()); }
  // Frames of 1/60 s of the walkers alone.
  void Run(float seconds) {
    // Rounds to the nearest frame: 0.125 s is 7.5 frames and runs 8. The board itself is not
    // ticked.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
      for (wx::WXVisBase* object : board->m_Objects.Items()) object->Tick(1.0f / 60.0f);
  }
  // A move of the player: every object hears the turn end, then the walkers play it out.
  void Move(float seconds = 3.0f) {
    // All objects hear the turn end before the first one ticks.
    for (wx::WXVisBase* object : board->m_Objects.Items()) object->OnTurnEnd();
    Run(seconds);
  }
};

}  // namespace walkertest
