// The game's vector animations as the build packs them: the one pack in the
// archive the game mounts, read through the animation cache.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/bones/vanim_cache.h"
#include "engine/render/graphics.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"

namespace {

// The game's archive mounted alone, on a 1024 x 768 screen.
class SampleVectorAnimations : public ::testing::Test {
 protected:
  void SetUp() override {
    v.UnmountAll();
    ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
    Graphics::SetScreenSize(1024, 768);
  }
  void TearDown() override { v.UnmountAll(); }
  vfs::VFS& v = vfs::VFS::Instance();
};

TEST_F(SampleVectorAnimations, LoadFromThePackedArchive) {
  {
    bones::VAnimCache cache;
    // Without the build flag: the archive's pack must be there and sound.
    ASSERT_TRUE(cache.LoadMegaPak(bones::VAnimCache::kMegaPak, false));
    EXPECT_EQ(cache.GetPackCount(), 1u);
    std::vector<std::string> names;
    cache.ListAnimationNames(names);
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    // Each hero's set, under its prefix, and the imps' chiefs' (the bosses).
    for (const char* boss : {"die", "evillaugh", "gethit", "idle", "idle2", "magic", "popin", "popout", "stunned",
                             "walk_down", "walk_right", "walk_up"})
      expected.push_back(std::string("chief_") + boss);
    for (const char* hero : {"char1_", "char2_"})
      for (const char* anim : {"enter", "gethit", "idle", "idle2", "jump", "lose", "lost", "magic", "walk_down",
                               "walk_right", "walk_up", "win2"})
        expected.push_back(std::string(hero) + anim);
    for (const char* other : {"boss_magic", "effect_imp", "effect_spider", "flag", "glowbug", "imp2_power",
                              "power_tileswap_tile", "summon1_power", "sway", "token_pulse", "walker_die",
                              "walker_evillaugh", "walker_gethit", "walker_idle", "walker_idle2", "walker_magic",
                              "walker_popin", "walker_popout", "walker_stunned", "walker_walk_down",
                              "walker_walk_right", "walker_walk_up"})
      expected.push_back(other);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);

    // One triangle: an odd index count, three frames, the tip fluttering.
    const bones::VAnimData* flag = cache.GetAnimation("flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(cache.GetAnimation("FLAG"), flag) << "decoded once, found without case";
    EXPECT_EQ(flag->m_FrameCount, 3);
    EXPECT_FLOAT_EQ(flag->m_FrameTime, 1.0f / 30.0f);
    ASSERT_EQ(flag->m_Objects.size(), 1u);
    const bones::VAnimObject& pennant = flag->m_Objects[0];
    EXPECT_EQ(pennant.m_Name.m_Name, "pennant");
    EXPECT_EQ(pennant.m_Type.m_Name, "prop");
    EXPECT_EQ(pennant.m_IndexCount, 3);
    EXPECT_EQ(pennant.m_Indices, (std::vector<int16_t>{0, 1, 2}));
    ASSERT_EQ(pennant.m_Frames.size(), 3u);
    EXPECT_EQ(pennant.m_Frames[1].m_Texture, "vanim/leaf.png");
    ASSERT_EQ(pennant.m_Frames[1].m_Vertices.size(), 3u);
    // 46 px and -26 px in tenths, truncated after the single-precision divide.
    EXPECT_EQ(pennant.m_Frames[1].m_Vertices[1].x, 459);
    EXPECT_EQ(pennant.m_Frames[1].m_Vertices[1].y, -259);
    EXPECT_EQ(pennant.m_Frames[1].m_Vertices[1].u, 4096);
    EXPECT_EQ(pennant.m_Frames[1].m_Vertices[1].v, 2048);

    // A body and an additive glow whose sort order swaps on the second frame.
    const bones::VAnimData* bug = cache.GetAnimation("glowbug");
    ASSERT_NE(bug, nullptr);
    EXPECT_EQ(bug->m_FrameCount, 2);
    ASSERT_EQ(bug->m_Objects.size(), 2u);
    EXPECT_EQ(bug->m_Objects[0].m_Name.m_Name, "body");
    EXPECT_EQ(bug->m_Objects[1].m_Name.m_Name, "_glow");
    EXPECT_EQ(bug->m_Objects[1].m_Frames[0].m_Texture, "vanim/glow.png");
    EXPECT_FLOAT_EQ(bug->m_Objects[0].m_Frames[0].m_Sort, 0.0f);
    EXPECT_FLOAT_EQ(bug->m_Objects[0].m_Frames[1].m_Sort, 2.0f);
    EXPECT_FLOAT_EQ(bug->m_Objects[1].m_Frames[0].m_Sort, 1.0f);
    EXPECT_FLOAT_EQ(bug->m_Objects[1].m_Frames[1].m_Sort, 1.0f);

    // One quad over two frames, with its property names.
    const bones::VAnimData* sway = cache.GetAnimation("sway");
    ASSERT_NE(sway, nullptr);
    EXPECT_EQ(sway->m_FrameCount, 2);
    ASSERT_EQ(sway->m_Objects.size(), 1u);
    const bones::VAnimObject& leaf = sway->m_Objects[0];
    EXPECT_EQ(leaf.m_Type.m_Name, "plant");
    EXPECT_TRUE(leaf.m_Props.Contains("sway"));
    EXPECT_TRUE(leaf.m_Props.Contains("wind"));
    EXPECT_EQ(leaf.m_Indices, (std::vector<int16_t>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(leaf.m_Frames[0].m_Vertices[0].x, -199);
    EXPECT_EQ(leaf.m_Frames[0].m_Vertices[0].y, -599);
    EXPECT_EQ(leaf.m_Frames[1].m_Vertices[1].x, 399);
    // The box spans both frames, in screen units from the origin.
    EXPECT_NEAR(leaf.m_MinX, -19.9f / 1024.0f, 1e-6f);
    EXPECT_NEAR(leaf.m_MaxX, 39.9f / 1024.0f, 1e-6f);
    EXPECT_NEAR(leaf.m_MinY, -61.9f / 768.0f, 1e-6f);

    EXPECT_EQ(cache.GetAnimation("no_such_animation"), nullptr);
  }
}

// A frame whose picture is missing draws nothing, so a figure would vanish
// from the board for that frame: every frame of every animation names a
// picture the archive holds.
TEST_F(SampleVectorAnimations, EveryFrameShowsAPictureOfTheArchive) {
  {
    bones::VAnimCache cache;
    ASSERT_TRUE(cache.LoadMegaPak(bones::VAnimCache::kMegaPak, false));
    std::vector<std::string> names;
    cache.ListAnimationNames(names);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
      const bones::VAnimData* anim = cache.GetAnimation(name);
      ASSERT_NE(anim, nullptr) << name;
      for (const bones::VAnimObject& object : anim->m_Objects)
        for (size_t k = 0; k < object.m_Frames.size(); ++k)
          EXPECT_TRUE(v.FileExists(object.m_Frames[k].m_Texture))
              << name << "/" << object.m_Name.m_Name << " frame " << k << ": " << object.m_Frames[k].m_Texture;
    }
  }
}

}  // namespace
