// The game's sample backdrops as the build packs them: each scene loads from
// the archive with every tile and decal picture and no bad-data line, holds
// what it was written with, and ticks and draws.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/background/bg_decal.h"
#include "engine/background/bg_scene.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/render/image.h"
#include "engine/render/null/null_graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content_archive.h"
#include "tests/game/content_scene_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using background::BGScene;

using SampleBackgroundTest = gametest::ContentSceneTest;

TEST_F(SampleBackgroundTest, TheTestPanelsSceneHasItsGridPathsWaypointsAndEveryDecalKind) {
  BGScene scene;
  ASSERT_TRUE(scene.Load("ui/bgtest.lua"));
  ASSERT_EQ(scene.GetColumns(), 3);
  ASSERT_EQ(scene.GetRows(), 3);
  for (int32_t i = 0; i < 9; ++i) {
    const background::BGTile* tile = scene.TileAt(i % 3, i / 3);
    ASSERT_NE(tile->m_Sprite.GetImage(), nullptr) << tile->m_Img;
    EXPECT_EQ(tile->m_Sprite.GetImage()->m_Width, 512u);
  }
  EXPECT_NEAR(scene.m_Max.x, 3.0f * 512.0f / 1366.0f, 1e-5f);
  EXPECT_EQ(scene.GetPaths().size(), 2u);
  EXPECT_EQ(scene.GetPaths()[0]->m_ID, 1) << "numbered after the last";
  EXPECT_EQ(scene.GetPaths()[1]->m_ID, 5);
  ASSERT_EQ(scene.GetWaypoints().size(), 3u);
  EXPECT_EQ(scene.GetWaypoints()[2]->m_ID, 3);

  std::set<std::string> kinds;
  for (const auto* list : {&scene.GetBackElements(), &scene.GetFrontElements()}) {
    for (const background::BGElement* e : *list) kinds.insert(e->GetTypeName());
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"decal", "rotdecal", "bobdecal", "uvdecal", "glowdecal", "pandecal"}));

  scene.Tick(1.0f / 60.0f);
  graphics->m_Calls.clear();
  scene.Render(1.0f);
  scene.RenderFront(1.0f);
  // Three columns by two rows of tiles meet the screen at the origin; every decal is on it.
  EXPECT_EQ(graphics->m_Calls.size(), 6u + 6u);
  for (const auto* list : {&scene.GetBackElements(), &scene.GetFrontElements()}) {
    for (const background::BGElement* e : *list) {
      EXPECT_NE(static_cast<const background::BGDecal*>(e)->m_Sprite.GetImage(), nullptr) << e->GetResourceName();
    }
  }
  EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), 0);
  EXPECT_EQ(log.Count(util::MSG_ERROR, ""), 0);
}

TEST_F(SampleBackgroundTest, TheSecondSceneIsOnePictureAsAOneByOneGrid) {
  BGScene scene;
  ASSERT_TRUE(scene.Load("ui/bgimage.lua"));
  EXPECT_EQ(scene.m_BackgroundImg, "images/backdrop.jpg");
  ASSERT_EQ(scene.GetColumns(), 1);
  ASSERT_NE(scene.TileAt(0, 0)->m_Sprite.GetImage(), nullptr);
  EXPECT_NEAR(scene.m_Max.x, 256.0f / 1366.0f, 1e-5f);
  EXPECT_EQ(scene.GetFrontElements().size(), 1u);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), 0);
  EXPECT_EQ(log.Count(util::MSG_ERROR, ""), 0);
}

}  // namespace
