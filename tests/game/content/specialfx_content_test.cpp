// The packed special effects and score numbers: "infos/specialfx.lua" loads
// from the archive without bad data, holds one effect of each kind, a bone
// target, a fixed scale and every layer, and names files the archive has;
// "effects/score_number.lua" gives its strip and sizes.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/render/image.h"
#include "engine/render/null/null_graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_number.h"
#include "engine/vfs/vfs.h"
#include "engine/vfx/specialfx/sfx_type.h"
#include "engine/vfx/specialfx/vfx_system.h"
#include "engine/vfx/specialfx/vfx_system_data.h"
#include "tests/game/content/content_archive.h"
#include "tests/util/log_capture.h"

namespace {

class SpecialEffectsContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    Graphics::SetScreenSize(1366, 768);
    vfs::VFS::Instance().UnmountAll();
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
  }
  void TearDown() override {
    vfx::VFXSystemData::Instance().GetRecords().Clear();
    // The system made by the effects above holds pictures of the resources.
    vfx::VFXSystem::Instance().Shutdown();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    vfs::VFS::Instance().UnmountAll();
  }
  testutil::LogCapture log;
};

TEST_F(SpecialEffectsContentTest, ThePackedEffectsLoadWithEveryKindAndLayer) {
  vfx::VFXSystemData& data = vfx::VFXSystemData::Instance();
  data.LoadData();
  EXPECT_TRUE(log.At(util::MSG_BADDATA).empty());
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty());
  ASSERT_EQ(data.GetRecords().Count(), 9u);

  std::set<std::string> kinds, layers;
  int bones = 0, fixed = 0;
  for (uint32_t i = 0; i < data.GetRecords().Count(); ++i) {
    const vfx::VFXSystemInfo& e = *data.GetRecords().ValueAt(i);
    kinds.insert(e.m_Type);
    layers.insert(e.m_Layer);
    // Every type names a kind of the factory.
    std::unique_ptr<vfx::SFXType> made(vfx::VFXSystemFactory::Instance().Create(e.m_Type, &e, 1.0f));
    EXPECT_NE(made, nullptr) << e.m_Name;
    if (e.m_Type == "VIDEO") {
      EXPECT_TRUE(vfs::VFS::Instance().FileExists(cutscene::VFXEntryCache::EntryPath(e.m_File))) << e.m_Name;
    } else if (!e.m_File.empty()) {
      EXPECT_TRUE(vfs::VFS::Instance().FileExists(e.m_File)) << e.m_Name << ": " << e.m_File;
    }
    if (e.m_Target.m_Name == "BONE") {
      ++bones;
      EXPECT_EQ(e.m_Target.m_Value, "body, _glow");
    }
    fixed += e.m_IgnoreScale ? 1 : 0;
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"SPRITE", "SOUND", "VIDEO", "P2D"}));
  EXPECT_EQ(layers, (std::set<std::string>{"", "BG", "BACK", "UI", "CUSTOM", "CUSTOM_ABOVE", "CUSTOM_BELOW"}));
  EXPECT_EQ(bones, 1);
  EXPECT_EQ(fixed, 1);
}

TEST_F(SpecialEffectsContentTest, TheScoreNumberFileGivesItsStripAndDesignSizes) {
  ui::UINumber number;
  number.Load("effects/score_number.lua");
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty());
  ASSERT_NE(number.GetImage(), nullptr);
  EXPECT_NE(number.GetImage()->GetSurface(), nullptr) << "effects/score_digits.png from the archive";
  EXPECT_FLOAT_EQ(number.GetGlyphSize().x, 0.02f);
  EXPECT_FLOAT_EQ(number.GetGlyphSize().y, 0.04f);
  EXPECT_FLOAT_EQ(number.GetEdges()[1], 64.0f / 1024);
  EXPECT_FLOAT_EQ(number.GetEdges()[13], 700.0f / 1024);
  number.Release();
}

}  // namespace
