// The game's sample backdrops as the build packs them: each scene loads from
// the archive with every tile and decal picture and no bad-data line, holds
// what it was written with, and ticks and draws; the animated scene holds
// every element kind, and the drops brush's presets load.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/background/bg_anim_elements.h"
#include "engine/background/bg_decal.h"
#include "engine/background/bg_dropfx.h"
#include "engine/background/bg_scene.h"
#include "engine/bones/biped_animation_set.h"
#include "engine/bones/biped_instance.h"
#include "engine/bones/vanim_cache.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/part2d/part2d.h"
#include "engine/render/image.h"
#include "engine/render/null/null_graphics.h"
#include "engine/res/res_man.h"
#include "engine/script/script_helper.h"
#include "engine/ui/sprite_set.h"
#include "engine/vfs/vfs.h"
#include "engine/vfx/sfx_softbody.h"
#include "engine/vfx/sfx_softbody_force.h"
#include "tests/game/content/content_archive.h"
#include "tests/game/content/content_scene_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using background::BGScene;

using SampleBackgroundTest = gametest::ContentSceneTest;

// The fixture supplies `graphics`, which records each draw call in `m_Calls`, and `log`, which
// collects messages by kind. So the test checks the loaded data first, then one drawn frame by its
// number of calls, and last that nothing was logged as bad data or an error.
TEST_F(SampleBackgroundTest, TheTestPanelsSceneHasItsGridPathsWaypointsAndEveryDecalKind) {
  BGScene scene;
  ASSERT_TRUE(scene.Load("ui/bgtest.lua"));
  ASSERT_EQ(scene.GetColumns(), 3);
  ASSERT_EQ(scene.GetRows(), 3);
  // One index walks the grid row by row: i % 3 is the column and i / 3 the row, so i = 5 reads
  // column 2, row 1. The size checks above are fatal because this loop relies on a full three by
  // three grid.
  for (int32_t i = 0; i < 9; ++i) {
    const background::BGTile* tile = scene.TileAt(i % 3, i / 3);
    ASSERT_NE(tile->m_Sprite.GetImage(), nullptr) << tile->m_Img;
    EXPECT_EQ(tile->m_Sprite.GetImage()->m_Width, 512u);
  }
  // Scene units are pixels divided by 1366: three tiles of 512 pixels make 1536, so the right edge
  // lies at about 1.1245.
  EXPECT_NEAR(scene.m_Max.x, 3.0f * 512.0f / 1366.0f, 1e-5f);
  EXPECT_EQ(scene.GetPaths().size(), 2u);
  EXPECT_EQ(scene.GetPaths()[0]->m_ID, 1) << "numbered after the last";
  EXPECT_EQ(scene.GetPaths()[1]->m_ID, 5);
  ASSERT_EQ(scene.GetWaypoints().size(), 3u);
  EXPECT_EQ(scene.GetWaypoints()[2]->m_ID, 3);

  // A set drops repeats, so this proves that each kind is present but not how many there are; the
  // count of draw calls below covers the number.
  std::set<std::string> kinds;
  for (const auto* list : {&scene.GetBackElements(), &scene.GetFrontElements()}) {
    for (const background::BGElement* e : *list) kinds.insert(e->GetTypeName());
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"decal", "rotdecal", "bobdecal", "uvdecal", "glowdecal", "pandecal"}));

  scene.Tick(1.0f / 60.0f);
  // Emptied after the tick so that the count below holds only the calls of the two render passes.
  graphics->m_Calls.clear();
  scene.Render(1.0f);
  scene.RenderFront(1.0f);
  // Three columns by two rows of tiles meet the screen at the origin; every decal is on it.
  EXPECT_EQ(graphics->m_Calls.size(), 6u + 6u);
  for (const auto* list : {&scene.GetBackElements(), &scene.GetFrontElements()}) {
    for (const background::BGElement* e : *list) {
      // The cast is unchecked and holds only while each element of this scene is a BGDecal. An
      // element of another family added to the scene would need a dynamic_cast here.
      EXPECT_NE(static_cast<const background::BGDecal*>(e)->m_Sprite.GetImage(), nullptr) << e->GetResourceName();
    }
  }
  EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), 0);
  EXPECT_EQ(log.Count(util::MSG_ERROR, ""), 0);
}

TEST_F(SampleBackgroundTest, TheTitlesBackdropDrawsEveryElementBehindThePanels) {
  // Elements sorted at 0 or above are drawn after the interface: clouds and stars there
  // would drift over the traveller's popup and the settings.
  BGScene scene;
  ASSERT_TRUE(scene.Load("ui/main_menu.lua"));
  // Without this lower bound a scene that lost its elements would pass, as the loop below has
  // nothing to report for an empty front list.
  EXPECT_GE(scene.GetBackElements().size(), 6u);
  // The failure is not fatal, so each misplaced element gets its own line with its sort value.
  for (const background::BGElement* e : scene.GetFrontElements()) {
    ADD_FAILURE() << e->GetTypeName() << " at sort " << e->m_Sort << " is drawn over the title's panels";
  }
}

TEST_F(SampleBackgroundTest, TheSecondSceneIsOnePictureAsAOneByOneGrid) {
  BGScene scene;
  ASSERT_TRUE(scene.Load("ui/bgimage.lua"));
  EXPECT_EQ(scene.m_BackgroundImg, "images/backdrop.jpg");
  ASSERT_EQ(scene.GetColumns(), 1);
  ASSERT_NE(scene.TileAt(0, 0)->m_Sprite.GetImage(), nullptr);
  // A single 256 pixel picture ends at 256 / 1366, about 0.1874, in the same units as the tiled
  // scene.
  EXPECT_NEAR(scene.m_Max.x, 256.0f / 1366.0f, 1e-5f);
  EXPECT_EQ(scene.GetFrontElements().size(), 1u);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), 0);
  EXPECT_EQ(log.Count(util::MSG_ERROR, ""), 0);
}

TEST_F(SampleBackgroundTest, TheAnimatedSceneHoldsEveryElementKindAndEverySoftBodyFile) {
  ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("effects/sprites.lua", false));
  // Both load the archive's packs on first use.
  ASSERT_NE(bones::BipedAnimationSet::Instance().Find("strider"), nullptr);
  ASSERT_NE(bones::VAnimCache::Instance().GetAnimation("flag"), nullptr);
  BGScene scene;
  ASSERT_TRUE(scene.Load("ui/bganim.lua"));
  // A multiset keeps repeats, so losing one of the three soft bodies fails the comparison below,
  // which a plain set would miss.
  std::multiset<std::string> kinds;
  for (const auto* list : {&scene.GetBackElements(), &scene.GetFrontElements()}) {
    for (background::BGElement* e : *list) {
      kinds.insert(e->GetTypeName());
      // Each branch checks what its kind must have loaded. An element that matches no branch
      // passes through silently here and is caught only by its type name in the comparison after
      // the loop.
      if (auto* body = dynamic_cast<background::BGSoftbody*>(e)) {
        ASSERT_NE(body->GetSoftbody(), nullptr);
        EXPECT_TRUE(body->GetSoftbody()->IsBuilt()) << e->GetResourceName();
        EXPECT_FALSE(body->GetSoftbody()->GetForces().empty()) << e->GetResourceName();
        EXPECT_FALSE(body->GetSoftbody()->GetClickForces().empty()) << e->GetResourceName();
      } else if (auto* anim = dynamic_cast<background::BGVAnim*>(e)) {
        EXPECT_NE(anim->GetInstance().GetAnimation(), nullptr);
      } else if (auto* biped = dynamic_cast<background::BGBiped*>(e)) {
        ASSERT_NE(biped->GetInstance(), nullptr);
        EXPECT_NE(biped->GetInstance()->GetAnimation(), nullptr);
      } else if (auto* system = dynamic_cast<background::BGPartSys*>(e)) {
        EXPECT_NE(system->GetSystem(), nullptr);
      } else if (auto* drops = dynamic_cast<background::BGDropFX*>(e)) {
        EXPECT_NE(drops->m_Drops.m_DropSprite.GetImage(), nullptr);
        EXPECT_NE(drops->m_Drops.m_SplashSprite.GetImage(), nullptr);
        EXPECT_NE(drops->m_Drops.GetSplashTemplate(), nullptr);
      }
    }
  }
  EXPECT_EQ(kinds, (std::multiset<std::string>{"partsys", "softbody", "softbody", "softbody", "vanim", "biped",
                                               "VFXDrop"}));
  // 120 steps of 1/60 s run the scene for two seconds before the frame that is counted.
  for (int i = 0; i < 120; ++i) scene.Tick(1.0f / 60.0f);
  graphics->m_Calls.clear();
  scene.Render(1.0f);
  scene.RenderFront(1.0f);
  // Only a lower bound, unlike the exact count for the decal scene.
  EXPECT_GT(graphics->m_Calls.size(), 6u);
  scene.Reset();

  // The drops brush's presets.
  script::ScriptHelper::LuaState* state = script::ScriptHelper::CreateState(false);
  ASSERT_NE(state, nullptr);
  ASSERT_TRUE(script::ScriptHelper::DoFile(state, "infos/vfx_drops.lua"));
  int presets = 0;
  // The callback runs once per preset and uses EXPECT throughout, since an ASSERT inside a lambda
  // would leave only the lambda and not the test.
  script::ScriptHelper::ForEachEntryTable(script::ScriptHelper::GetGlobalTable(state, "Collection"),
                                          [&](const LuaPlus::LuaObject& entry) {
                                            // A fresh object for each entry, so a picture or name
                                            // left by one preset can't hide its absence in the
                                            // next.
                                            vfx::VFXDrops drops(nullptr);
                                            drops.Load(entry);
                                            EXPECT_FALSE(drops.m_Name.empty());
                                            EXPECT_NE(drops.m_DropSprite.GetImage(), nullptr) << drops.m_Name;
                                            ++presets;
                                          });
  // Destroyed only after the walk, because the entries handed to the callback belong to this
  // state.
  LuaPlus::LuaState::Destroy(state);
  // Shows that the callback really ran: with an empty collection none of its checks would be
  // reached.
  EXPECT_EQ(presets, 2);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), 0);
  EXPECT_EQ(log.Count(util::MSG_ERROR, ""), 0);
  vfx::SFXSoftbodyCache::Instance().Clear();
}

}  // namespace
