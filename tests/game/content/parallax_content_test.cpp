// The game's parallax configuration and sample backdrop as the build packs
// them: the planes read from the archive, and the meadow scene with one layer
// of every kind, its pictures and animations found, drawn in both passes with
// no bad-data line.

#include <gtest/gtest.h>

#include "engine/background/bgp_layer_kinds.h"
#include "engine/background/bgp_layer_vanim.h"
#include "engine/background/bgp_scene.h"
#include "engine/num/hash.h"
#include "engine/render/image.h"
#include "tests/game/content/content_scene_fixture.h"

namespace {

using background::BGPConfig;
using background::BGPScene;

// Adds a fresh read of the parallax configuration to the shared content scene set-up. The log and
// the graphics call list used by the tests come from that base.
class SampleParallaxTest : public gametest::ContentSceneTest {
 protected:
  void SetUp() override {
    ContentSceneTest::SetUp();
    // The configuration is one shared instance, so it is read again for each test, and only once
    // the base set-up is done, as the planes come from the packed content.
    BGPConfig::Instance().Reload();
  }
};

TEST_F(SampleParallaxTest, TheConfigurationPutsTheGamePlaneBetweenNearAndFar) {
  const BGPConfig& config = BGPConfig::Instance();
  EXPECT_FLOAT_EQ(config.m_NearPlane.m_Distance, -1.0f);
  EXPECT_FLOAT_EQ(config.m_GamePlane.m_Distance, 0.0f);
  EXPECT_FLOAT_EQ(config.m_FarPlane.m_Distance, 4.0f);
  // Both distances fall halfway between two planes, 2 between 0 and 4 and -0.5 between -1 and 0,
  // so these check the values between planes rather than a plane's own.
  EXPECT_FLOAT_EQ(config.PlaneAt(2.0f).m_ScaleX, 0.6f);
  EXPECT_FLOAT_EQ(config.PlaneAt(-0.5f).m_ScaleX, 1.25f);
  EXPECT_EQ(config.m_SpriteSets, (std::vector<std::string>{"ui_img/sprites.lua", "effects/sprites.lua"}));
  EXPECT_EQ(config.m_ImageSets, (std::vector<std::string>{"images"}));
  EXPECT_EQ(log.Count(util::MSG_ERROR, ""), 0);
}

TEST_F(SampleParallaxTest, TheMeadowHasOneLayerOfEveryKindAndDrawsInBothPasses) {
  BGPScene scene;
  ASSERT_TRUE(scene.Load("backgrounds/meadow_parallax.lua"));
  // Must stop the test on a mismatch: the lines below dereference layers 0 to 5 by index.
  ASSERT_EQ(scene.GetLayerCount(), 6);
  const char* names[] = {"sky", "hills", "leaf", "walker", "stripes", "grass"};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(scene.GetLayer(i)->m_Name, names[i]);

  // This cast is unchecked, unlike the one for the leaf, so it relies on the first layer being an
  // image layer.
  const auto* sky = static_cast<const background::BGPLayerImage*>(scene.GetLayer(0));
  ASSERT_NE(sky->m_Sprite.GetImage(), nullptr);
  EXPECT_EQ(sky->m_Sprite.GetImage()->m_Width, 512u);
  const auto* leaf = dynamic_cast<const background::BGPLayerVAnim*>(scene.GetLayer(2));
  ASSERT_NE(leaf, nullptr);
  ASSERT_TRUE(leaf->HasContent());
  const auto* object = leaf->m_Instance.FindObject(num::HashString("leaf", true));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->m_OverrideTexture, "images/pl_leaf_autumn.png");
  EXPECT_TRUE(scene.GetLayer(3)->HasContent()) << "the strider";
  // The clip comes with the video generator; without it the layer shows nothing.
  EXPECT_EQ(scene.GetLayer(4)->m_File, "video/test_stripes.ogv");
  const auto* grass = static_cast<const background::BGPLayerImage*>(scene.GetLayer(5));
  ASSERT_NE(grass->m_Sprite.GetImage(), nullptr);
  // The height is a fraction of 768 rows: 120 / 768 = 0.15625.
  EXPECT_FLOAT_EQ(grass->m_Size.y, 120.0f / 768.0f) << "the marker rows are clipped off";

  // Emptied so that the counts below hold nothing from loading.
  graphics->m_Calls.clear();
  scene.Tick(1.0f / 60.0f);
  scene.Render(math::Vec2(0.0f, 0.0f), 1.0f, true);
  const size_t back = graphics->m_Calls.size();
  // A lower bound, which leaves out the stripes because their clip may be absent.
  EXPECT_GE(back, 4u) << "sky, hills, the leaf and the walker's bones";
  scene.Render(math::Vec2(0.0f, 0.0f), 1.0f, false);
  // The list is not cleared between passes, so with 4 calls in the first, the total must reach 5.
  EXPECT_GE(graphics->m_Calls.size(), back + 1) << "the grass";
  EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), 0);
  EXPECT_EQ(log.Count(util::MSG_ERROR, ""), 0);
}

}  // namespace
