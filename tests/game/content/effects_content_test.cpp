// The game's sample particle files as the build packs them: each loads from
// the archive with its pictures and no bad-data line, holds the forces and
// death actions it was written for, and emits, moves and draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/num/random.h"
#include "engine/part2d/part2d.h"
#include "engine/part2d/part2d_force.h"
#include "engine/render/null/null_graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/util/log_capture.h"

namespace {

using part2d::eForceKind;
using part2d::Part2D;
using part2d::Part2DGroup;

class SampleEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = dynamic_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    ASSERT_NE(graphics, nullptr);
    // Wider than the 4:3 screen one file is authored on, so its correction shows.
    Graphics::SetScreenSize(1280, 720);
    vfs::VFS::Instance().UnmountAll();
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
    ui::SpriteSet::Instance().Clear();
    ui::SpriteSet::Instance().m_LoadOnDemand = false;
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("effects/sprites.lua", true));
    num::Random::Instance().Seed(37);
    std::srand(37);
  }
  void TearDown() override {
    ui::SpriteSet::Instance().Clear();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    vfs::VFS::Instance().UnmountAll();
  }

  NullGraphics* graphics = nullptr;
  testutil::LogCapture log;
};

struct Sample {
  const char* file;
  int groups;
  int32_t force;        // the kind of group 0's one force, -1 for none
  const char* death;    // the death action of the group that has one
  int colours;          // colour keys of group 0
};

const Sample kSamples[] = {
    {"effects/dust_fall.p2d", 1, eForceKind::Linear, nullptr, 1},
    {"effects/swirl_in.p2d", 1, eForceKind::Attractor, nullptr, 2},
    {"effects/wave_trail.p2d", 1, eForceKind::Path, nullptr, 2},
    {"effects/rain_splash.p2d", 1, eForceKind::KillPlane, nullptr, 1},
    {"effects/bubble_bounce.p2d", 1, eForceKind::SphereEx, nullptr, 2},
    {"effects/homing_motes.p2d", 1, eForceKind::Steer, nullptr, 2},
    {"effects/boxed_glow.p2d", 1, eForceKind::Barrier, nullptr, 3},
    {"effects/breeze_leaves.p2d", 1, eForceKind::UniEnv, nullptr, 2},
    {"effects/firework.p2d", 3, eForceKind::Linear, "part_rebirth", 1},
    {"effects/comet_shards.p2d", 2, -1, "part_direction", 3},
    {"effects/sparkle_ring.p2d", 1, eForceKind::Attractor, nullptr, 3},
    {"effects/cannon_burst.p2d", 2, -1, nullptr, 1},
    {"effects/cannon_trail.p2d", 1, -1, nullptr, 2},
    {"effects/firefly_trail.p2d", 1, -1, nullptr, 2},
};

TEST_F(SampleEffectsTest, EveryFileLoadsWithItsPicturesForcesAndDeaths) {
  for (const Sample& s : kSamples) {
    Part2D sys;
    ASSERT_TRUE(sys.Load(s.file)) << s.file;
    ASSERT_EQ(sys.GroupCount(), s.groups) << s.file;
    const Part2DGroup& first = *sys.GetGroup(0);
    EXPECT_EQ(static_cast<int>(first.m_ColorKeys.size()), s.colours) << s.file;
    if (s.force < 0) {
      EXPECT_TRUE(first.m_Forces.empty()) << s.file;
    } else {
      ASSERT_EQ(first.m_Forces.size(), 1u) << s.file;
      EXPECT_EQ(first.m_Forces[0]->m_Kind, s.force) << s.file;
    }
    int deaths = 0;
    for (int g = 0; g < sys.GroupCount(); ++g) {
      const Part2DGroup& group = *sys.GetGroup(g);
      EXPECT_TRUE(group.HasPicture()) << s.file << " group " << g << " " << group.m_Image;
      if (group.m_Death) {
        ++deaths;
        ASSERT_NE(s.death, nullptr) << s.file;
        EXPECT_STREQ(group.m_Death->TypeName(), s.death) << s.file;
      }
    }
    EXPECT_EQ(deaths, s.death ? 1 : 0) << s.file;
  }
  for (int32_t level : {util::MSG_BADDATA, util::MSG_ERROR}) {
    const std::vector<std::string> lines = log.At(level);
    EXPECT_TRUE(lines.empty()) << lines.front();
  }
}

TEST_F(SampleEffectsTest, TheAnimatedPictureHasFourFramesAndTheFourThreeFileIsFitted) {
  const ui::SpriteInstance* twinkle = ui::SpriteSet::Instance().Find("twinkle");
  ASSERT_NE(twinkle, nullptr);
  EXPECT_EQ(twinkle->m_FrameCount, 4);
  Part2D comet;
  ASSERT_TRUE(comet.Load("effects/comet_shards.p2d"));
  EXPECT_EQ(comet.GetGroup(0)->m_Sprite.GetInstance(), twinkle);

  Part2D ring;
  ASSERT_TRUE(ring.Load("effects/sparkle_ring.p2d"));
  EXPECT_EQ(ring.m_SrcWidth, 800);
  EXPECT_EQ(ring.m_SrcHeight, 600);
  // 800 x 600 at a height of 720 is 960 wide: widths shrink by 960 / 1280.
  const Part2DGroup& g = *ring.GetGroup(0);
  EXPECT_FLOAT_EQ(g.m_SizeFromMin.x, 0.02f * 0.75f);
  EXPECT_FLOAT_EQ(g.m_SizeFromMin.y, 0.02f);
  EXPECT_FLOAT_EQ(g.m_SizeFromMax.x, 0.03f * 0.75f);
}

TEST_F(SampleEffectsTest, EverySystemEmitsMovesAndDrawsAndTheChainsFire) {
  for (const Sample& s : kSamples) {
    Part2D sys;
    ASSERT_TRUE(sys.Load(s.file)) << s.file;
    sys.m_Origin = math::Vec2(0.5f, 0.5f);
    std::vector<int32_t> most(static_cast<size_t>(sys.GroupCount()), 0);
    bool drawn = false;
    // Three seconds at 60 steps a second: long enough for every chain to fire.
    for (int step = 0; step < 180; ++step) {
      sys.Emit(1.0f / 60.0f, sys.m_Origin, math::Vec2(), false);
      sys.Update(1.0f / 60.0f);
      for (int g = 0; g < sys.GroupCount(); ++g) most[g] = std::max(most[g], sys.GetGroup(g)->m_Live);
      if (step == 30) {
        graphics->m_Calls.clear();
        sys.Render(math::Vec2(), 1.0f);
        drawn = !graphics->m_Calls.empty() && graphics->m_Calls[0].m_VertexCount > 0;
      }
    }
    EXPECT_TRUE(drawn) << s.file;
    // Secondary groups only fill from their triggers and death actions.
    for (int g = 0; g < sys.GroupCount(); ++g) EXPECT_GT(most[g], 0) << s.file << " group " << g;
  }
  const std::vector<std::string> bad = log.At(util::MSG_BADDATA);
  EXPECT_TRUE(bad.empty()) << bad.front();
}

}  // namespace
