// The game's biped animations as the build packs them: the pack in the
// archive, the sources and the compiled copy beside it, and the bone pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/bones/biped_animation_set.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"

namespace {

std::vector<std::string> Names(const bones::BipedAnimationSet& set) {
  std::vector<std::string> names;
  for (uint32_t i = 0; i < set.Count(); ++i) names.push_back(set.GetAt(i)->m_Name);
  std::sort(names.begin(), names.end());
  return names;
}

void ExpectSameBones(const bones::BipedAnimation& a, const bones::BipedAnimation& b) {
  EXPECT_EQ(a.m_FrameCount, b.m_FrameCount);
  EXPECT_NEAR(a.m_Length, b.m_Length, 0.001f);
  ASSERT_EQ(a.m_Bones.size(), b.m_Bones.size());
  for (size_t i = 0; i < a.m_Bones.size(); ++i) {
    EXPECT_EQ(a.m_Bones[i].m_Name, b.m_Bones[i].m_Name);
    EXPECT_EQ(a.m_Bones[i].m_Image, b.m_Bones[i].m_Image);
    EXPECT_EQ(a.m_Bones[i].m_SortMirrored, b.m_Bones[i].m_SortMirrored);
    ASSERT_EQ(a.m_Bones[i].m_Frames.size(), b.m_Bones[i].m_Frames.size());
    EXPECT_EQ(0, std::memcmp(a.m_Bones[i].m_Frames.data(), b.m_Bones[i].m_Frames.data(),
                             a.m_Bones[i].m_Frames.size() * sizeof(bones::BipedFrame)));
  }
}

TEST(SampleBipedAnimations, PackSourcesAndCompiledCopyAgree) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  for (const char* picture : {"bipeds/torso.png", "bipeds/robe.png", "bipeds/arm.png", "bipeds/head.png",
                              "bipeds/lantern.png", "anim/strider.sbp", "anim/strider_compiled.bpp"}) {
    EXPECT_TRUE(v.FileExists(picture)) << picture;
  }
  bones::BipedAnimationSet packed;
  ASSERT_TRUE(packed.LoadPAK(bones::BipedAnimationSet::kMegaPak));
  // The backdrops' figure of bganim/ joins the pack with the others.
  EXPECT_EQ(Names(packed), (std::vector<std::string>{"keeper", "lamplighter", "strider", "strider_compiled"}));

  const bones::BipedAnimation* strider = packed.Find("STRIDER");
  ASSERT_NE(strider, nullptr);
  ASSERT_EQ(strider->m_Bones.size(), 3u);
  EXPECT_EQ(strider->m_FrameCount, 8);
  EXPECT_EQ(strider->m_Bones[0].m_Image, "bipeds/torso.png");
  // The arm sorts behind the figure when mirrored; the head takes its normal order.
  EXPECT_EQ(strider->m_Bones[2].m_SortNormal, 2);
  EXPECT_EQ(strider->m_Bones[2].m_SortMirrored, -1);
  EXPECT_EQ(strider->m_Bones[1].m_SortMirrored, 1);
  // The head's first angle of -8 degrees is kept as 352.
  EXPECT_FLOAT_EQ(strider->m_Bones[1].m_Frames[0].m_Rotation, 352.0f);
  ExpectSameBones(*strider, *packed.Find("strider_compiled"));

  const bones::BipedAnimation* keeper = packed.Find("keeper");
  ASSERT_NE(keeper, nullptr);
  ASSERT_EQ(keeper->m_Bones.size(), 5u);
  const bones::BipedBone& lantern = keeper->m_Bones[4];
  EXPECT_EQ(lantern.m_Name, "lantern");
  EXPECT_TRUE(lantern.m_Frames[5].IsVisible());
  EXPECT_FALSE(lantern.m_Frames[6].IsVisible());

  // Collected again from the archive's own files, the set is the pack's.
  bones::BipedAnimationSet collected;
  ASSERT_TRUE(collected.AddAll());
  EXPECT_EQ(Names(collected), Names(packed));
  for (const std::string& name : Names(packed)) {
    SCOPED_TRACE(name);
    ExpectSameBones(*packed.Find(name), *collected.Find(name));
  }
  v.UnmountAll();
}

}  // namespace
