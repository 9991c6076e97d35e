#pragma once
// A board on the recording device, with the block and effect data written into
// the test's own folder, a test clock for the frame timer and for the blocks'
// sound guard, and blocks that note what happens to them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/num/random.h"
#include "engine/util/frame_timer.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_block_vis.h"
#include "engine/wx/wx_block_data.h"
#include "engine/wx/wx_scroll.h"
#include "engine/wx/wx_vfx.h"
#include "engine/wx/wx_well.h"
#include "tests/ui/sprite_test_support.h"

namespace wxtest {

constexpr float kDt = 1.0f / 60.0f;

// What the blocks of a test did, in order.
struct Journal {
  std::vector<std::string> m_Events;
  int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : m_Events) n += e == event ? 1 : 0;
    return n;
  }
};

class NoteBlock : public wx::WXBlock {
 public:
  NoteBlock(wx::WXWell* well, wx::WXBlockInfo* info, Journal* journal, std::string tag)
      : WXBlock(well, info), m_Journal(journal), m_Tag(std::move(tag)) {}
  ~NoteBlock() override { Note("deleted"); }
  void OnRemoved() override { Note("removed"); }
  void Release() override { Note("released"); }
  void OnCreated() override {
    Note("created");
    WXBlock::OnCreated();
  }
  void OnAnimationEnd() override { Note("animation end"); }
  void PlayEffect(uint32_t kind, bool attached) override {
    if (kind == wx::eBlockState::Squashed) Note("squashed");
    WXBlock::PlayEffect(kind, attached);
  }
  void OnLanded() override {
    WXBlock::OnLanded();
    // Landed for good: the fall did not carry on to the next row.
    if (!m_Moving) Note("landed");
  }
  void Note(const std::string& what) { m_Journal->m_Events.push_back(m_Tag + " " + what); }

  Journal* m_Journal;
  std::string m_Tag;
};

// Notes what the blocks ask the effect holder to play.
class RecordingVFX : public wx::WXVFX {
 public:
  using WXVFX::WXVFX;
  wx::WXFXHolder* PlaySpriteAt(const std::string& name, int32_t cellKind, int32_t x, int32_t y) override {
    m_Calls.push_back("sprite " + name + " " + std::to_string(cellKind) + " " + std::to_string(x) + "," +
                      std::to_string(y));
    return nullptr;
  }
  void PlayVAnim(const std::string& name, const math::Vec2& /*position*/, wx::WXBlock* follow) override {
    m_Calls.push_back("vanim " + name + (follow ? " attached" : ""));
  }
  void PlayVideo(const std::string& name, const math::Vec2& /*position*/, wx::WXBlock* follow) override {
    m_Calls.push_back("video " + name + (follow ? " attached" : ""));
  }
  void PlayParticlesAtCell(const std::string& name, int32_t x, int32_t y, int32_t count) override {
    m_Calls.push_back("particles " + name + " " + std::to_string(x) + "," + std::to_string(y) + " x" +
                      std::to_string(count));
  }
  std::vector<std::string> m_Calls;
};

class TestWell : public wx::WXWell {
 public:
  wx::WXVFX* CreateVFX() override { return new RecordingVFX(this); }
  RecordingVFX& Effects() { return *static_cast<RecordingVFX*>(m_VFX); }
  void CreateScroll() override {
    delete m_Scroll;
    m_Scroll = m_WithScroll ? new wx::WXScroll(this) : nullptr;
    if (m_Scroll != nullptr) m_Scroll->SetZoomRange(0.25f, 4.0f);
  }
  void OnWellSettled() override { ++m_Settled; }
  void TriggerHousekeeping() override {
    m_HousekeepingFrames.push_back(m_Frame);
    WXWell::TriggerHousekeeping();
  }
  void Tick(float dt) override {
    ++m_Frame;
    WXWell::Tick(dt);
  }

  bool m_WithScroll = false;
  int m_Settled = 0;
  int m_Frame = 0;
  std::vector<int> m_HousekeepingFrames;
};

// Tokens of the five playable colours, a block of each other size, one of an
// unknown base type and a repeated name, and the visual kinds.
inline const char* kBlockData = R"(WXBlock = {
  { Name = "token_blue", Color = "blue", Idle = "tok_blue.png", SquashedFx = "thud" },
  { Name = "token_green", Color = "green", Idle = "tok_green.png" },
  { Name = "token_red", Color = "red", Idle = "tok_red.png" },
  { Name = "token_yellow", Color = "yellow", Idle = "tok_yellow.png" },
  { Name = "token_purple", Color = "purple", Idle = "tok_purple.png" },
  { Name = "token_blue", Color = "red" },
  { Name = "big", Width = 2, Height = 2, Idle = "tok_big.png" },
  { Name = "wide", Width = 2, Height = 1, Idle = "tok_blue.png" },
  { Name = "tall", Width = 1, Height = 2, Idle = "tok_blue.png" },
  { Name = "odd", BaseType = "bogus" },
  { Name = "walker", Idle = "walk", CreatedFx = "sparkle" },
  { Name = "figure", Vis = "biped" },
  { Name = "shape", Vis = "vanim" },
  { Name = "bar", Vis = "progress", Idle = "bar" },
  { Name = "clip", Vis = "video" },
  { Color = "blue" },
}
)";

inline const char* kEffectData = R"(WXBlockEffect = {
  { Name = "thud", SoundFX = "snd_thud" },
  { Name = "sparkle", AddSprite = "spark_a|spark_b", AddVanim = "swirl", AddVideo = "flash", Particles = "burst[3]" },
}
)";

class WXTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::create_directories(m_Dir / "infos");
    m_Dir.Write("infos/wxblock.lua", kBlockData);
    m_Dir.Write("infos/wxblockeffect.lua", kEffectData);
    wx::WXBlockData::Instance().LoadData();
    wx::WXBlockEffectData::Instance().LoadData();
    for (const char* name : {"tok_blue.png", "tok_green.png", "tok_red.png", "tok_yellow.png", "tok_purple.png"})
      Solid(name, 64, 64);
    Solid("tok_big.png", 128, 128);
    util::FrameTimer::Instance().m_TotalTime = 0.0f;
    std::srand(7);
    num::Random::Instance().Seed(7);
    s_Now = 100.0f;
    s_Played.clear();
    wx::WXBlockSoundGuard::Instance().Forget();
    wx::WXBlockSoundGuard::Instance().SetClock([] { return s_Now; });
    wx::WXBlockSoundGuard::Instance().SetPlayer([](const std::string& name) {
      s_Played.push_back(name);
      return 1u;
    });
  }
  void TearDown() override {
    well.reset();
    wx::WXBlockVis::ClearPool();
    wx::WXBlockSoundGuard::Instance().SetClock(nullptr);
    wx::WXBlockSoundGuard::Instance().SetPlayer(nullptr);
    SpriteTest::TearDown();
  }

  // A board of w x h cells of the default size.
  TestWell& MakeWell(int32_t w, int32_t h) {
    well = std::make_unique<TestWell>();
    well->CreateEmpty(w, h, 0, wx::WXWell::DefaultCellSize());
    return *well;
  }
  static wx::WXBlockInfo* Info(const std::string& name) { return wx::WXBlockData::Instance().Find(name); }
  // As the factory makes them: with the idle animation asked for.
  NoteBlock* Make(const std::string& name, const std::string& tag) {
    auto* block = new NoteBlock(well.get(), Info(name), &journal, tag);
    block->UpdateVisual();
    return block;
  }
  NoteBlock* Put(const std::string& name, int32_t x, int32_t y, const std::string& tag = "") {
    NoteBlock* b = Make(name, tag.empty() ? name + "@" + std::to_string(x) + "," + std::to_string(y) : tag);
    EXPECT_TRUE(well->PlaceBlock(b, x, y, false)) << tag;
    return b;
  }
  // One frame: the frame timer's total runs with the board.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      util::FrameTimer::Instance().m_TotalTime += kDt;
      well->Tick(kDt);
    }
  }

  std::unique_ptr<TestWell> well;
  Journal journal;
  static inline float s_Now = 0.0f;
  static inline std::vector<std::string> s_Played;
};

}  // namespace wxtest
