// The board videos the sample data names (the spells' trigger and player
// videos, the projectiles' flight videos, the spawners' spawn videos) load
// from the packed content with every visual's resource, and the ember spell's
// burst plays out on a board's effect holder and is handed back.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/vid_obj.h"
#include "engine/cutscene/video.h"
#include "engine/cutscene/video_vis.h"
#include "engine/wx/wx_vfx.h"
#include "tests/game/content/clip_folder.h"
#include "tests/game/content/content_scene_fixture.h"

namespace {

// Checks that the videos named by game data load with their resources, and that one effect runs
// from start to release. The first test gathers names from the spell, projectile and spawner
// records and takes each video through the shared cache; the second steps a single effect with a
// fixed time step. Both fill process-wide singletons, so the teardown empties them before the base
// fixture's own teardown.
class EffectVideoContentTest : public gametest::ContentSceneTest {
 protected:
  void TearDown() override {
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    // The sets read from the content go with it.
    KL3SpellData::Instance().GetRecords().Clear();
    KL3ProjectileData::Instance().GetRecords().Clear();
    KL3SpawnerData::Instance().GetRecords().Clear();
    ContentSceneTest::TearDown();
  }
};

TEST_F(EffectVideoContentTest, EveryVideoTheSpellsProjectilesAndSpawnersNameLoadsWithItsResources) {
  gametest::ClipFolder clips;
  KL3SpellData::Instance().LoadData();
  KL3ProjectileData::Instance().LoadData();
  KL3SpawnerData::Instance().LoadData();
  // A set, so a video shared by several records is loaded and checked once.
  std::set<std::string> names;
  const auto add = [&names](const std::string& name) {
    // An empty name means the record has no such video.
    if (!name.empty()) names.insert(name);
  };
  for (uint32_t i = 0; i < KL3SpellData::Instance().Count(); ++i) {
    add(KL3SpellData::Instance().At(i)->m_TriggerVideo.m_Name);
    add(KL3SpellData::Instance().At(i)->m_PlayerVideo.m_Name);
  }
  for (uint32_t i = 0; i < KL3ProjectileData::Instance().Count(); ++i) add(KL3ProjectileData::Instance().At(i)->m_PlayVideo);
  for (uint32_t i = 0; i < KL3SpawnerData::Instance().Count(); ++i) add(KL3SpawnerData::Instance().At(i)->m_SpawnVideo);
  // Also proves that names were gathered; with an empty set the loop below would pass without
  // checking anything.
  ASSERT_EQ(names.count("fx_ember"), 1u) << "the ember spell's burst";

  for (const std::string& name : names) {
    cutscene::Video* video = cutscene::VideoCache::Instance().GetVideo(name);
    ASSERT_NE(video, nullptr) << name;
    video->Rebuild(false, false, true);
    EXPECT_GT(video->m_FrameCount, 0) << name;
    EXPECT_FALSE(video->m_Objects.empty()) << name;
    for (const cutscene::VidObjBase* o : video->m_Objects) {
      ASSERT_NE(o->m_Visual, nullptr) << name << " " << o->m_Name;
      EXPECT_TRUE(o->m_Visual->IsLoaded()) << name << " " << o->m_Name;
    }
    // Pairs with the GetVideo above, so each video goes back to the cache before the next is
    // taken.
    cutscene::VideoCache::Instance().ReleaseVideo(video);
  }
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty()) << log.At(util::MSG_BADDATA).front();
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty()) << log.At(util::MSG_ERROR).front();
}

TEST_F(EffectVideoContentTest, TheEmberBurstPlaysOutOnTheBoardsEffectHolder) {
  gametest::ClipFolder clips;
  wx::WXVFX vfx(nullptr);
  wx::WXFXHolder* fx =
      vfx.PlayFX(wx::eFXPool::Video, "fx_ember", wx::eFXAnchor::World, math::Vec2(0.4f, 0.5f), nullptr, 0.5f, false,
                 nullptr);
  ASSERT_NE(fx, nullptr);
  // The cast relies on the Video pool having been requested above.
  ASSERT_NE(static_cast<wx::WXVideoHolder*>(fx)->m_Video, nullptr);
  constexpr float kStep = 1.0f / 30.0f;
  int frames = 0;
  // The cap of 300 steps is ten seconds, so an effect that never finishes fails the checks below
  // instead of hanging the test.
  for (; frames < 300 && !fx->m_Finished; ++frames) {
    vfx.Tick(kStep);
    vfx.Render(math::Vec2(0.0f, 0.0f), 1.0f, fx->m_Layer);
  }
  // Half a second's delay, then the one-second scene.
  EXPECT_NEAR(static_cast<float>(frames) * kStep, 1.5f, 0.1f);
  EXPECT_TRUE(fx->m_Finished);
  // Finishing must also return the cache entry, not just set the flag.
  EXPECT_TRUE(cutscene::VFXEntryCacheSet::Instance().FindCache("video")->GetInUse().empty());
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty()) << log.At(util::MSG_ERROR).front();
}

}  // namespace
