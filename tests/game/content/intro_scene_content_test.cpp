// The test scene from the packed archive (every kind of visual and the mask):
// it loads with every visual's resource and no bad data, and drawn on the
// device at 1.0 s it shows both heroes where their keyframes put them, the
// mouth, the clip's frame, the critter and the sparkle. The special effect's
// scene loads its fan and twinkles. The story's scenes show the hero the
// player chose on the road and the other twin as the one carried off.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "demos/bms/gamedata/iap_data.h"
#include "demos/bms/save/game_rms.h"
#include "demos/bms/save/save.h"
#include "engine/bones/vanim_instance.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/vid_keyframe.h"
#include "engine/cutscene/vid_obj.h"
#include "engine/cutscene/video.h"
#include "engine/cutscene/video_vis.h"
#include "engine/num/random.h"
#include "engine/part2d/part2d.h"
#include "engine/part2d/part2d_cache.h"
#include "engine/render/theora_stream.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/vfs/vfs.h"
#include "tests/app/rms_support.h"
#include "tests/game/content/clip_folder.h"
#include "tests/game/content/content_archive.h"
#include "tests/game/content/content_scene_fixture.h"
#include "tests/render/render_test_support.h"

namespace {

using gametest::ClipFolder;

void AddSceneSprites() {
  ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/scene_sprites.lua", true));
  ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("effects/sprites.lua", true));
}

class IntroSceneContentTest : public gametest::ContentSceneTest {
 protected:
  // The scene's pictures go before the resources they point at.
  void TearDown() override {
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    ContentSceneTest::TearDown();
  }
};

TEST_F(IntroSceneContentTest, LoadsEveryObjectWithItsResource) {
  ClipFolder clips;
  AddSceneSprites();
  cutscene::Video* video = cutscene::VideoCache::Instance().GetVideo("test_scene");
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->m_NativeWidth, 1024);
  video->Rebuild(false, false, true);
  EXPECT_EQ(video->m_FrameCount, 91);
  struct Expected {
    const char* name;
    const char* visual;
  } expected[] = {{"hero_left", "sprite"}, {"hero_right", "sprite"}, {"hero_right_mouth", "sprite"},
                  {"critter", "vanim"},    {"sparkle", "p2d"},       {"stripes", "ogv"},
                  {"iris", "sprite"},      {"glow", "sprite"}};
  ASSERT_EQ(video->m_Objects.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const cutscene::VidObjBase& o = *video->m_Objects[i];
    EXPECT_EQ(o.m_Name, expected[i].name);
    ASSERT_NE(o.m_Visual, nullptr) << o.m_Name;
    EXPECT_EQ(o.m_Visual->m_Name, expected[i].visual);
    EXPECT_TRUE(o.m_Visual->IsLoaded()) << o.m_Name;
    // The mask and what it shows come in later.
    EXPECT_EQ(o.m_Visible, i < 6) << o.m_Name;
    EXPECT_EQ(o.m_Visual->m_Mask, o.m_Name == "iris") << o.m_Name;
  }
  // 1024 x 768 content on the 1366 x 768 screen sits in its middle.
  EXPECT_NEAR(video->m_Objects[1]->m_Position.x, 0.75f * 1024.0f / 1366.0f + (1.0f - 1024.0f / 1366.0f) * 0.5f, 1e-4f);
  cutscene::VideoCache::Instance().ReleaseVideo(video);

  // The special effect's scene loads as a video too, its fan whirling.
  cutscene::Video* fan = cutscene::VideoCache::Instance().GetVideo("fan_spin");
  ASSERT_NE(fan, nullptr);
  ASSERT_EQ(fan->m_Objects.size(), 2u);
  for (const auto* o : fan->m_Objects) {
    ASSERT_NE(o->m_Visual, nullptr) << o->m_Name;
    EXPECT_TRUE(o->m_Visual->IsLoaded()) << o->m_Name;
  }
  EXPECT_EQ(fan->m_Objects[0]->m_Visual->m_Name, "sprite");
  cutscene::VideoCache::Instance().ReleaseVideo(fan);
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty()) << log.At(util::MSG_BADDATA).front();
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty()) << log.At(util::MSG_ERROR).front();
}

// Every scene the story's storyboards and the store's cards play: each object
// finds its picture, figure or effect, and no scene runs past twenty seconds.
TEST_F(IntroSceneContentTest, StoryAndOfferScenesLoadEveryVisual) {
  AddSceneSprites();
  ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/store_sprites.lua", true));
  const char* const scenes[] = {"intro",         "gate_scene",      "gate2_scene",   "gate3_scene",  "brook_scene",
                                "finale_scene",  "icon_wild",       "icon_bomb",     "icon_row",     "icon_charge",
                                "icon_lives",    "icon_turnsbonus", "icon_turns",    "icon_gatekey", "icon_maxlives",
                                "icon_tokenbundle", "icon_gatebundle"};
  for (const char* name : scenes) {
    SCOPED_TRACE(name);
    cutscene::Video* video = cutscene::VideoCache::Instance().GetVideo(name);
    ASSERT_NE(video, nullptr);
    video->Rebuild(false, false, true);
    EXPECT_FALSE(video->m_Objects.empty());
    EXPECT_LE(video->m_FrameCount, 20 * 30);
    for (const auto* o : video->m_Objects) {
      ASSERT_NE(o->m_Visual, nullptr) << o->m_Name;
      EXPECT_TRUE(o->m_Visual->IsLoaded()) << o->m_Name;
    }
    cutscene::VideoCache::Instance().ReleaseVideo(video);
  }
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty()) << log.At(util::MSG_BADDATA).front();
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty()) << log.At(util::MSG_ERROR).front();
}

// For either hero, every twin of the story's scenes is the chosen one where
// the scene gives it the traveller's part and the other one where it gives it
// the sibling's, from the first frame to the last and in a scene kept from
// the other choice's run; no scene names a twin's picture set itself.
TEST_F(IntroSceneContentTest, TheStorysScenesShowTheChosenHeroOnTheRoadAndTheOtherCarriedOff) {
  AddSceneSprites();
  rmstest::TestHost host;
  KL3GameRMS store;
  host.m_Store = &store;
  ASSERT_NE(KL3Save::GetCurrent(), nullptr);
  // Each scene's twins and whether each is the sibling.
  struct Scene {
    const char* file;
    std::vector<std::pair<std::string, bool>> twins;
  };
  const Scene scenes[] = {
      {"intro", {{"twin_first", false}, {"twin_second", true}, {"traveller", false}}},
      {"gate_scene", {{"traveller", false}}},
      {"gate2_scene", {{"traveller", false}}},
      {"gate3_scene", {{"traveller", false}}},
      {"brook_scene", {{"traveller", false}}},
      {"finale_scene", {{"traveller", false}, {"twin", true}}},
  };
  for (const auto& [gender, hero, other] : {std::tuple{0, "char1_", "char2_"}, std::tuple{1, "char2_", "char1_"}}) {
    KL3Save::GetCurrent()->SetPlayerGender(gender);
    for (const Scene& scene : scenes) {
      SCOPED_TRACE(std::string(scene.file) + " for hero " + std::to_string(gender));
      cutscene::Video* video = cutscene::VideoCache::Instance().GetVideo(scene.file);
      ASSERT_NE(video, nullptr);
      std::vector<std::pair<std::string, bool>> shown;
      for (int32_t frame = 0; frame <= video->m_FrameCount + 1; ++frame) {
        if (frame > 0) video->Tick(1.0f / 30.0f, false);
        for (const cutscene::VidObjBase* o : video->m_Objects) {
          const auto* figure = dynamic_cast<const cutscene::VideoVisVAnim*>(o->m_Visual);
          if (figure == nullptr) continue;
          if (frame == 0) {
            for (const cutscene::VidKeyframe* k : o->m_Keyframes.GetKeyframes())
              EXPECT_NE(k->m_Image.rfind("char", 0), 0u) << o->m_Name << " names " << k->m_Image;
          }
          const std::string& name = figure->GetInstance().GetName();
          const bool first = name.rfind("char1_", 0) == 0, second = name.rfind("char2_", 0) == 0;
          if (!first && !second) continue;
          EXPECT_TRUE(figure->IsLoaded()) << name;
          const std::pair<std::string, bool> twin{o->m_Name, name.rfind(other, 0) == 0};
          if (std::find(shown.begin(), shown.end(), twin) == shown.end()) shown.push_back(twin);
        }
      }
      EXPECT_EQ(shown, scene.twins) << "the traveller is " << hero;
      cutscene::VideoCache::Instance().ReleaseVideo(video);
    }
  }
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty()) << log.At(util::MSG_BADDATA).front();
}

// The reward prompt and the notifications show an offer's icon as a still
// picture: each icon the offers name is a sprite as well as a scene.
TEST_F(IntroSceneContentTest, EveryOffersIconIsAlsoAStillPicture) {
  ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/store_sprites.lua", true));
  KL3IapData& offers = KL3IapData::Instance();
  offers.LoadData();
  ASSERT_GT(offers.Count(), 0u);
  for (uint32_t i = 0; i < offers.Count(); ++i) {
    const std::string& icon = offers.At(i)->m_Icon;
    EXPECT_NE(ui::SpriteSet::Instance().GetSprite(icon), nullptr) << icon;
  }
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty()) << log.At(util::MSG_BADDATA).front();
}

int g_Sleeps = 0;
int g_SleptMs = 0;

TEST_F(IntroSceneContentTest, ClipVisualsWaitBrieflyForTheirFirstFrameAndKeepTheirStream) {
  ClipFolder clips;
  g_Sleeps = g_SleptMs = 0;
  cutscene::VideoVisStream::s_Sleep = [](int32_t ms) {
    ++g_Sleeps;
    g_SleptMs += ms;
  };
  {
    cutscene::Video video;
    cutscene::VidObjBase o(&video);
    cutscene::VideoVisStream vis(&o);
    vis.SetResource("test_stripes");
    ASSERT_TRUE(vis.IsLoaded());
    EXPECT_LE(g_Sleeps, cutscene::VideoVisStream::kFirstFrameTries);
    EXPECT_EQ(g_SleptMs, g_Sleeps * cutscene::VideoVisStream::kFirstFrameSleep);
    // The 64 x 36 frame in screen units.
    EXPECT_NEAR(o.m_Size.x, 64.0f / 1366.0f, 1e-5f);
    EXPECT_NEAR(o.m_Size.y, 36.0f / 768.0f, 1e-5f);
    TheoraStream* running = vis.GetStream();
    vis.SetResource("test_stripes");
    EXPECT_EQ(vis.GetStream(), running);
    const int before = g_Sleeps;
    vis.SetResource("no_such_clip");
    EXPECT_FALSE(vis.IsLoaded());
    EXPECT_EQ(g_Sleeps, before) << "nothing to wait for";
  }
  cutscene::VideoVisStream::s_Sleep = nullptr;
}

TEST_F(IntroSceneContentTest, AParticleVisualIsDoneOnlyWhenItsLastParticleDied) {
  AddSceneSprites();
  cutscene::Video video;
  cutscene::VidObjBase o(&video);
  o.m_Visible = true;
  o.m_Position = math::Vec2(0.5f, 0.5f);
  cutscene::VideoVisP2D vis(&o);
  vis.SetResource("effects/sparkle_ring.p2d");
  ASSERT_NE(vis.GetSystem(), nullptr);
  bool born = false;
  for (int i = 0; i < 20; ++i) {
    const bool done = vis.Tick(0.05f);
    born = born || vis.GetSystem()->HasLiveParticles();
    EXPECT_EQ(done, !vis.GetSystem()->HasLiveParticles());
  }
  ASSERT_TRUE(born);
  // Hidden, it emits no more: done once the last twinkle has lived its second.
  o.m_Visible = false;
  int ticks = 0;
  while (!vis.Tick(0.05f) && ticks < 100) {
    EXPECT_TRUE(vis.GetSystem()->HasLiveParticles());
    ++ticks;
  }
  EXPECT_GT(ticks, 0);
  EXPECT_LE(ticks, 21);
  EXPECT_FALSE(vis.GetSystem()->HasLiveParticles());
}

class IntroScenePixelTest : public ::testing::Test {
 protected:
  // The authored size: positions map one to one.
  static constexpr int32_t kWidth = 1024;
  static constexpr int32_t kHeight = 768;

  void SetUp() override {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    device.host.clientWidth = device.host.gameWidth = kWidth;
    device.host.clientHeight = device.host.gameHeight = kHeight;
    device.Start(kWidth, kHeight);
    ASSERT_NE(device.graphics, nullptr);
    vfs::VFS::Instance().UnmountAll();
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
    ui::SpriteSet::Instance().Clear();
  }
  void TearDown() override {
    part2d::Part2DCache::Instance().Clear();
    ui::SpriteSet::Instance().Clear();
    res::ResMan::Instance().DeleteAll();
    if (device.graphics != nullptr) device.Stop();
    vfs::VFS::Instance().UnmountAll();
  }

  // The scene played on the device to the time and drawn once, read back.
  std::vector<uint32_t> DrawAt(float seconds) {
    // The sparkle's twinkles are random: one seed makes every run the same.
    num::Random::Instance().Seed(2024);
    ClipFolder clips;
    AddSceneSprites();
    // The clip's first frame comes from a decoder thread; on a machine busy
    // with other tests the usual quarter second can pass before it does.
    cutscene::VideoVisStream::s_Sleep = [](int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms * 20)); };
    std::vector<uint32_t> pixels;
    {
      cutscene::Video video;
      EXPECT_TRUE(video.Load("cutscenes/test_scene.lua"));
      video.Start();
      for (float t = 0.0f; t < seconds; t += 1.0f / 30.0f) video.Tick(1.0f / 30.0f, false);
      video.SetTime(seconds);
      Dx9Graphics* g = device.graphics;
      EXPECT_TRUE(g->BeginScene());
      // The mask target follows the time set; the device draws into targets only inside its scene.
      video.Tick(0.0f, true);
      g->SetDefaultRenderStates();
      g->SetDefaultTextureStages();
      g->Clear(0xFF000000u, 1.0f, 0, true, true, true);
      g->SetLinearFilteringFlag(true);
      g->SetLinearFiltering(false, 0);
      video.Render(math::Vec2(0.0f, 0.0f), 1.0f);
      g->SetTexture(0, nullptr);
      pixels = device.ReadBack();
      g->EndScene();
    }
    cutscene::VideoVisStream::s_Sleep = nullptr;
    return pixels;
  }

  rendertest::ProgramDevice device;
};

TEST_F(IntroScenePixelTest, TheSceneAtOneSecond) {
  const std::vector<uint32_t> pixels = DrawAt(1.0f);
  ASSERT_EQ(pixels.size(), size_t{kWidth} * kHeight);
  const auto at = [&](int x, int y) { return pixels[size_t(y) * kWidth + size_t(x)] & 0xFFFFFFu; };
  // Anything lit in the box.
  const auto lit = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += at(x, y) != 0 ? 1 : 0;
    return n;
  };
  struct Probe {
    const char* what;
    int x, y;
    uint32_t rgb;
  } probes[] = {
      // Half way along its walk: x 0.25 at 1.0 s.
      {"left hero's body", 256, 440, 0x3060C0u},
      {"left hero's head", 256, 400, 0xF0C090u},
      {"left of the left hero", 230, 440, 0x000000u},
      {"right hero's body", 768, 440, 0x3060C0u},
      {"the closed mouth", 768, 345, 0xC04040u},
      {"between the heroes", 512, 440, 0x000000u},
  };
  for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.rgb) << p.what << std::hex << " got " << at(p.x, p.y);
  // The clip's 64 x 36 frame over its box, the critter and the sparkle's twinkles.
  EXPECT_GT(lit(484, 100, 540, 130), 56 * 30 / 2) << "clip frame";
  EXPECT_GT(lit(400, 600, 600, 700), 0) << "critter";
  EXPECT_GT(lit(400, 215, 624, 276), 0) << "sparkle";
}

// From the third second the glow shows only inside the hero-shaped mask between the heroes.
TEST_F(IntroScenePixelTest, TheGlowShowsOnlyInsideTheMask) {
  const std::vector<uint32_t> pixels = DrawAt(2.5f);
  ASSERT_EQ(pixels.size(), size_t{kWidth} * kHeight);
  const auto at = [&](int x, int y) { return pixels[size_t(y) * kWidth + size_t(x)] & 0xFFFFFFu; };
  // The mask's outline is the hero picture's, 24 pixels wide about its middle: the glow shows there.
  EXPECT_NE(at(512, 440), 0u) << "inside the mask";
  EXPECT_NE(at(512, 416), 0u) << "inside the mask";
  // Inside the glow's picture but outside the outline nothing shows.
  EXPECT_EQ(at(480, 440), 0u) << std::hex << at(480, 440);
  EXPECT_EQ(at(544, 440), 0u) << std::hex << at(544, 440);
  // The heroes beside it are not masked.
  EXPECT_EQ(at(768, 440), 0x3060C0u);
}

}  // namespace
