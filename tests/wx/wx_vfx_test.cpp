// The board's effect holder on a test clock: delays, the ends of each kind,
// the pools' reuse and what they keep, and the sound holder's repeat guard
// and screen test.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/video.h"
#include "engine/num/hash.h"
#include "tests/util/log_capture.h"
#include "tests/wx/wx_fixture.h"

namespace {

using wxtest::WXTest;

// Drives the effect holder WXVFX and the sound holder WXSFX by hand, with no real clock: a test
// starts an effect, feeds time through Tick and then reads the holder, its pool and the recorded
// draw calls. The fixture builds the board first, since the effect holder is made from it, and
// takes both down in reverse. An effect that ends leaves its pool's active list but stays readable
// as a retired holder until RecycleAll. Video effects also borrow from the process-wide
// VFXEntryCacheSet, so its in-use and free lists are checked alongside. Sounds go to a counting
// player instead of being heard.
class VFXTest : public WXTest {
 protected:
  void SetUp() override {
    WXTest::SetUp();
    if (HasFatalFailure()) return;
    Solid("sheet.png", 64, 32);
    Script("set.lua", "{ Name = \"walk\", ImageFile = \"sheet.png\", SpriteC = 4, GridU = 4, FrameTime = 8 },");
    ASSERT_TRUE(Set().AddSet("set.lua", true));
    MakeWell(4, 4);
    vfx = std::make_unique<wx::WXVFX>(well.get());
  }
  // The effects go first, so that their holders give videos back while the entry cache still
  // exists; the board they were made from is left for the base TearDown.
  void TearDown() override {
    vfx.reset();
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    WXTest::TearDown();
  }
  // A video scene of the walk animation at the centre, frames 0 to 14 (half a second).
  void WriteScene(const char* name, bool looping) {
    std::filesystem::create_directories(m_Dir / "cutscenes");
    m_Dir.Write(std::string("cutscenes/") + name + ".lua",
                std::string("VideoSettings = { Looping = ") + (looping ? "1" : "0") +
                    ", DisableMask = 1, TotalMin = { 0, 0 }, TotalMax = { 1, 1 } }\n"
                    "VideoObjects = { { Type = 'sprite', ID = 0, Vis = 'sprite', VisImage = 'walk', "
                    "Pos = { 0.5, 0.5 }, Size = { 0.1, 0.1 }, Timeline = { { Frame = 0, Pos = { 0.5, 0.5 } }, "
                    "{ Frame = 14, Pos = { 0.5, 0.5 } } } } }\n");
  }
  // Looked up on each call instead of being kept, because Shutdown deletes what the cache holds.
  // It can be null, so the first test to use it asserts that before reading the lists.
  static cutscene::VFXEntryCache* VideoEntries() {
    return cutscene::VFXEntryCacheSet::Instance().FindCache("video");
  }
  // Ticks in fixed steps until the time is used up. The small slack absorbs float rounding in t,
  // which could otherwise add one tick too many: Run(0.3f) is three ticks of 0.1, at t = 0, 0.1
  // and 0.2.
  void Run(float seconds, float step = 0.1f) {
    for (float t = 0.0f; t < seconds - 0.0001f; t += step) vfx->Tick(step);
  }
  // Clears the recorded calls first, so the result counts this one layer's draws and nothing from
  // earlier renders. The camera sits at the origin with zoom 1.
  size_t Drawn(int32_t layer) {
    graphics->m_Calls.clear();
    vfx->Render(math::Vec2(0.0f, 0.0f), 1.0f, layer);
    return graphics->m_Calls.size();
  }

  // Static because SetPlayer takes a plain function pointer. The names therefore pile up in the
  // shared s_Played, which each sound test has to clear before it starts.
  static uint32_t CountPlay(const std::string& name) {
    s_Played.push_back(name);
    return 1u;
  }

  std::unique_ptr<wx::WXVFX> vfx;
};

TEST_F(VFXTest, ADelayedEffectShowsAtOnceButRunsOnlyAfterItsDelay) {
  wx::WXFXHolder* fx =
      vfx->PlayFX(wx::eFXPool::Sprite, "walk", wx::eFXAnchor::World, math::Vec2(0.2f, 0.2f), nullptr, 2.0f, false, nullptr);
  ASSERT_NE(fx, nullptr);
  auto* sprite = static_cast<wx::WXSpriteFX*>(fx);
  const int32_t hash = static_cast<int32_t>(num::HashString("walk", true));
  // Holders keep the hash as a signed number, hence the cast before comparing and before asking
  // IsPlaying.
  EXPECT_EQ(fx->m_NameHash, hash);
  EXPECT_EQ(Drawn(2), 1u) << "drawn on its first frame while it waits";
  EXPECT_EQ(Drawn(1), 0u);
  // 1.9 s is still short of the 2 s delay, so the effect is visible but neither counted as playing
  // nor animated. The next 0.2 s carries it past the delay.
  Run(1.9f);
  EXPECT_FALSE(vfx->IsPlaying(hash));
  EXPECT_EQ(sprite->m_Sprite.GetAnimTime(), 0.0f);
  Run(0.2f);
  EXPECT_TRUE(vfx->IsPlaying(hash));
  EXPECT_GT(sprite->m_Sprite.GetAnimTime(), 0.0f);
  Run(0.5f);  // the half-second animation wraps
  // Reading fx after its end is allowed here because the pool has only retired it; nothing has
  // called RecycleAll yet.
  EXPECT_TRUE(fx->m_Finished);
  EXPECT_FALSE(vfx->IsPlaying(hash));
  EXPECT_TRUE(vfx->m_Pools[wx::eFXPool::Sprite]->m_Active.empty());
  EXPECT_EQ(Drawn(2), 0u);
}

// A bare image file has no animation to wait for, so a single tick of any length is enough to
// finish it.
TEST_F(VFXTest, APlainImageEndsAtItsFirstTickAndSitsOnItsCellCentre) {
  wx::WXFXHolder* fx = vfx->PlaySpriteAt("tok_red.png", 0, 1, 2);
  ASSERT_NE(fx, nullptr);
  // GetCellPosition gives a cell's top-left corner, so half a cell is added to reach the centre.
  const math::Vec2 centre = well->GetCellPosition(1, 2) + well->m_CellSize * 0.5f;
  EXPECT_FLOAT_EQ(fx->m_Position.x, centre.x);
  EXPECT_FLOAT_EQ(fx->m_Position.y, centre.y);
  EXPECT_FALSE(fx->m_Finished);
  vfx->Tick(wxtest::kDt);
  EXPECT_TRUE(fx->m_Finished);
}

TEST_F(VFXTest, APopupSwellsOnceOverItsLife) {
  wx::WXFXHolder* fx = vfx->PlayPopup("tok_red.png", wx::eFXAnchor::Screen, math::Vec2(0.5f, 0.5f), 0.0f, 1.0f, 1.0f);
  ASSERT_NE(fx, nullptr);
  auto* popup = static_cast<wx::WXPopupFX*>(fx);
  EXPECT_NEAR(popup->GetScale(), 0.0f, 1e-5f);
  vfx->Tick(0.25f);
  vfx->Tick(0.25f);
  // The scale follows a half sine over the life: 0 at the start, about 1 halfway (0.5 s of 1 s)
  // and back towards 0 at the end.
  EXPECT_NEAR(popup->GetScale(), std::sin(1.57f), 1e-4f);
  EXPECT_FALSE(fx->m_Finished);
  vfx->Tick(0.25f);
  // The four ticks add up to 1.05 s, just past the life of 1 s, so the end does not hang on an
  // exact float comparison.
  vfx->Tick(0.3f);
  EXPECT_TRUE(fx->m_Finished);
}

TEST_F(VFXTest, AnEffectFollowsItsBlockOnlyWhileTheBlockIsOnTheBoard) {
  wxtest::NoteBlock* block = Put("token_red", 2, 1);
  const math::Vec2 start = well->GetCellPosition(2, 1);
  wx::WXFXHolder* fx = vfx->PlayFX(wx::eFXPool::Sprite, "walk", wx::eFXAnchor::World, start, nullptr, 0.0f, false, block);
  ASSERT_NE(fx, nullptr);
  // The board is kept beside the block pointer, so the effect has something to ask whether the
  // block is still there.
  EXPECT_EQ(fx->m_BlockBoard, well.get());
  block->m_Position = math::Vec2(0.05f, 0.05f);
  EXPECT_FLOAT_EQ(fx->ResolvePosition(math::Vec2(), 1.0f).x, 0.05f);
  // This deletes the block, so the holder's pointer to it must not be followed any more. The
  // position falls back to the one given at the start.
  well->RemoveBlock(block, true);
  EXPECT_FLOAT_EQ(fx->ResolvePosition(math::Vec2(), 1.0f).x, start.x);
  // A screen anchor is turned back into the world through the camera.
  fx->m_Block = nullptr;
  fx->m_Anchor = wx::eFXAnchor::Screen;
  fx->m_Position = math::Vec2(0.5f, 0.25f);
  // Screen to world is camera + position / zoom: 1 + 0.5 / 2 = 1.25 across and 1 + 0.25 / 2 =
  // 1.125 down.
  const math::Vec2 world = fx->ResolvePosition(math::Vec2(1.0f, 1.0f), 2.0f);
  EXPECT_FLOAT_EQ(world.x, 1.25f);
  EXPECT_FLOAT_EQ(world.y, 1.125f);
}

// Holders take one of two ways out of a pool. Those still active at RecycleAll become free and are
// handed out again; those that ended by themselves are retired, never reused, and freed by the
// next RecycleAll.
TEST_F(VFXTest, RecycledHoldersAreReusedAndEndedOnesFreedOnlyThen) {
  wx::WXFXHolder* a = vfx->PlayFX(wx::eFXPool::VAnim, "", 0, math::Vec2(), nullptr, 5.0f, false, nullptr);
  wx::WXFXHolder* b = vfx->PlayFX(wx::eFXPool::VAnim, "", 0, math::Vec2(), nullptr, 5.0f, false, nullptr);
  ASSERT_NE(a, b);
  vfx->RecycleAll();
  // The holder started last comes back first, so b is expected and not a.
  EXPECT_EQ(vfx->PlayFX(wx::eFXPool::VAnim, "", 0, math::Vec2(), nullptr, 0.0f, false, nullptr), b);

  // Ended holders stay readable for their starters until the next recycle.
  wx::WXFXPool* sprites = vfx->m_Pools[wx::eFXPool::Sprite];
  wx::WXFXHolder* first = nullptr;
  // Each image ends at the tick right after its start, so every round retires one holder and the
  // active list is empty again. After the loop the first pointer must still be readable, 10000
  // effects later.
  for (int i = 0; i < 10000; ++i) {
    wx::WXFXHolder* fx = vfx->PlaySpriteAt("tok_red.png", 0, 0, 0);
    if (first == nullptr) first = fx;
    vfx->Tick(wxtest::kDt);
  }
  EXPECT_TRUE(first->m_Finished);
  EXPECT_TRUE(sprites->m_Active.empty());
  EXPECT_EQ(sprites->m_Retired.size(), 10000u);
  EXPECT_TRUE(sprites->m_Free.empty()) << "an ended holder is never handed out again";
  vfx->RecycleAll();
  EXPECT_TRUE(sprites->m_Retired.empty());
}

// A video that fails to load logs one error, but PlayFX still returns a holder. Without a video
// there is no scene end to reach, so the holder stays active however long it is ticked; a caller
// waiting for m_Finished would wait on.
TEST_F(VFXTest, AVideoThatCannotBeHadWaitsWithoutEnding) {
  testutil::LogCapture log;
  wx::WXFXHolder* fx = vfx->PlayFX(wx::eFXPool::Video, "spell_flash", 0, math::Vec2(), nullptr, 0.0f, true, nullptr);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Can't load video spell_flash"), 1);
  EXPECT_TRUE(fx->m_Mirrored);
  Run(3.0f);
  EXPECT_FALSE(fx->m_Finished);
  EXPECT_EQ(vfx->m_Pools[wx::eFXPool::Video]->m_Active.size(), 1u);
}

TEST_F(VFXTest, AVideoFromTheCacheIsPlacedOnTheEffectEndsWithItsSceneAndGoesBack) {
  WriteScene("glint", false);
  testutil::LogCapture log;
  wx::WXFXHolder* fx =
      vfx->PlayFX(wx::eFXPool::Video, "glint", wx::eFXAnchor::World, math::Vec2(0.3f, 0.4f), nullptr, 0.0f, true, nullptr);
  ASSERT_NE(fx, nullptr);
  cutscene::Video* video = static_cast<wx::WXVideoHolder*>(fx)->m_Video;
  ASSERT_NE(video, nullptr);
  // The streamed front() runs only when the check fails, that is when the list has an entry, so it
  // is never called on an empty list.
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty()) << log.At(util::MSG_ERROR).front();
  ASSERT_NE(VideoEntries(), nullptr);
  EXPECT_EQ(VideoEntries()->GetInUse().size(), 1u);

  Run(0.1f);
  EXPECT_GE(Drawn(2), 1u);
  EXPECT_EQ(Drawn(1), 0u);
  // The scene's centre lands on the effect's position, mirrored as asked.
  EXPECT_FLOAT_EQ(video->m_ViewPan.x, 0.3f - 0.5f);
  EXPECT_FLOAT_EQ(video->m_ViewPan.y, 0.4f - 0.5f);
  EXPECT_TRUE(video->m_Mirrored);

  // 15 frames in half a second make 30 a second. After 0.4 s in all the scene is at frame 12 and
  // still running; the next 0.2 s takes it past the end.
  Run(0.3f);
  EXPECT_FALSE(fx->m_Finished);
  EXPECT_TRUE(vfx->IsPlaying(fx->m_NameHash));
  Run(0.2f);
  EXPECT_TRUE(fx->m_Finished) << "frame 15 of 15";
  EXPECT_TRUE(vfx->m_Pools[wx::eFXPool::Video]->m_Active.empty());
  // The video returns to the cache as soon as the effect ends, although the holder itself is only
  // retired and still readable.
  EXPECT_TRUE(VideoEntries()->GetInUse().empty()) << "an ended effect hands its video back";
  EXPECT_EQ(VideoEntries()->GetFree().size(), 1u);

  // The next effect of that scene gets the same video again.
  wx::WXFXHolder* again = vfx->PlayFX(wx::eFXPool::Video, "glint", 0, math::Vec2(), nullptr, 0.0f, false, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(static_cast<wx::WXVideoHolder*>(again)->m_Video, video);
  EXPECT_TRUE(VideoEntries()->GetFree().empty());
}

TEST_F(VFXTest, ALoopingVideoPlaysOnAndIsHandedBackWithItsHolder) {
  WriteScene("glow", true);
  wx::WXFXHolder* fx = vfx->PlayFX(wx::eFXPool::Video, "glow", 0, math::Vec2(), nullptr, 0.0f, false, nullptr);
  ASSERT_NE(fx, nullptr);
  // Two seconds is four times the scene's length, so a scene that did not loop would have ended
  // long before.
  Run(2.0f);
  EXPECT_FALSE(fx->m_Finished);
  EXPECT_EQ(VideoEntries()->GetInUse().size(), 1u);
  // A looping effect has no end of its own, so destroying the effect holder is what returns its
  // video.
  vfx.reset();
  EXPECT_TRUE(VideoEntries()->GetInUse().empty());

  // A holder outliving the cache's shutdown leaves the deleted video alone.
  vfx = std::make_unique<wx::WXVFX>(well.get());
  ASSERT_NE(vfx->PlayFX(wx::eFXPool::Video, "glow", 0, math::Vec2(), nullptr, 0.0f, false, nullptr), nullptr);
  // Deliberately the reverse of TearDown's order: the cache deletes the video while a holder still
  // points at it, and the reset that follows must not touch it. TearDown then repeats both steps
  // on an empty pointer and an already closed cache.
  cutscene::VFXEntryCacheSet::Instance().Shutdown();
  vfx.reset();
}

TEST_F(VFXTest, AMissingParticleFileIsLookedForOnceAndNamesStayInTheContent) {
  EXPECT_EQ(vfx->GetParticleSystem("tile_burst"), nullptr);
  vfx->PlayParticlesAtCell("tile_burst", 1, 1, 5);
  // Two requests leave one entry: the failed look-up is remembered under its name, so the disk is
  // not searched again. Playing and rendering have to cope with that null system.
  EXPECT_EQ(vfx->m_ParticleSystems.Count(), 1u);
  vfx->RenderParticles(math::Vec2(), 1.0f);

  testutil::LogCapture log;
  // One name for each way of leaving the content folder: climbing up, an absolute path, a drive
  // prefix and a backslash. Each is tried as a particle system and as a sprite, which makes the 8
  // refusals counted below.
  for (const char* name : {"../../etc/passwd", "/abs/fx", "c:fx", "fx\\burst"}) {
    EXPECT_EQ(vfx->GetParticleSystem(name), nullptr) << name;
    EXPECT_EQ(vfx->PlayFX(wx::eFXPool::Sprite, name, 0, math::Vec2(), nullptr, 0.0f, false, nullptr), nullptr) << name;
  }
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Refusing the effect name"), 8);
}

TEST_F(VFXTest, ASoundRepeatsOnlyAfterItsInterval) {
  struct Case {
    float interval;
    size_t heard;
  };
  // The second play comes 0.2 s after the first. That is inside an interval of 0.3, so one sound
  // is heard, and beyond one of 0.01, so two are.
  for (const Case c : {Case{0.3f, 1u}, Case{0.01f, 2u}}) {
    s_Played.clear();
    // A new sound holder for each case, so that no play time is carried over from the one before.
    wx::WXSFX sfx(well.get());
    sfx.SetPlayer(&CountPlay);
    sfx.m_RepeatInterval = c.interval;
    sfx.Play("clink", math::Vec2(0.1f, 0.1f), false);
    sfx.Tick(0.2f);
    sfx.Play("clink", math::Vec2(0.1f, 0.1f), false);
    EXPECT_EQ(s_Played.size(), c.heard) << c.interval;
  }
}

TEST_F(VFXTest, AnOffScreenSoundIsNotHeardAndHushesTheNextOne) {
  s_Played.clear();
  wx::WXSFX sfx(well.get());
  sfx.SetPlayer(&CountPlay);
  sfx.m_RepeatInterval = 0.3f;
  // Turns on the screen test. Without this line the sound at x = -0.2 would be played as well.
  sfx.m_PlayAnywhere = false;
  sfx.Play("clink", math::Vec2(-0.2f, 0.5f), false);
  // On screen, yet silent: the unheard play before it already started the interval for this name.
  sfx.Play("clink", math::Vec2(0.5f, 0.5f), true);
  EXPECT_TRUE(s_Played.empty());
  sfx.Tick(0.31f);
  sfx.Play("clink", math::Vec2(0.5f, 0.5f), true);
  // Heard although another sound played in the same instant, because the interval is kept for each
  // name separately.
  sfx.Play("bong", math::Vec2(0.5f, 0.5f), false);
  ASSERT_EQ(s_Played.size(), 2u);
  EXPECT_EQ(s_Played[0], "clink");
}

}  // namespace
