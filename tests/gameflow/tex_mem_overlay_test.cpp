// The texture-memory panel: its figures are what the texture registry and the
// caches hold, it refreshes once a period, and it prints its lines downwards
// from its place.

#include "engine/gameflow/tex_mem_overlay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/alpha_mask.h"
#include "engine/render/font_manager.h"
#include "engine/render/image_cache.h"
#include "engine/render/null/null_graphics.h"
#include "engine/res/res_man.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/vfs.h"
#include "tests/render/recording_image_cache.h"
#include "tests/res/fake_texture.h"
#include "tests/util/temp_dir.h"
#include "tests/vfs/archive_fixture.h"

namespace {

using gameflow::TexMemOverlay;

// Runs the overlay on the null device with the temporary folder as working directory, because the
// tests open their textures and archives by relative name.
class TexMemOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    // Remembered so that TearDown can leave the temporary folder before m_Dir is destroyed.
    m_OldDir = here;
    ASSERT_EQ(chdir(m_Dir.Path().c_str()), 0);
    graphics = static_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    ASSERT_NE(graphics, nullptr);
    // Replaces the device's pool before any target is requested, so the target figures count only
    // what a test takes.
    graphics->SetImageCachePool(std::make_unique<rendertest::RecordingPool>());
    // Files ending in .ftx become fake textures whose side length is the file's first byte: "\x40"
    // gives 64 x 64 and "\xC8" gives 200 x 200.
    res::ResMan::Instance().AddResourceConstructor(testres::MakeFakeTexture, "ftx");
    vfs::VFS::Instance().UnmountAll();
    // Uses up debug texts still queued from earlier, which would otherwise add to the 22 lines the
    // printing test counts.
    FontManager::Instance().RenderCache();
  }
  void TearDown() override {
    TexMemOverlay::Show(nullptr);
    FontManager::Instance().RenderCache();
    vfs::VFS::Instance().UnmountAll();
    // Textures are deleted while the graphics device still exists; Shutdown has to come after
    // this.
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    ASSERT_EQ(chdir(m_OldDir.c_str()), 0);
  }

  testutil::TempDir m_Dir;
  std::string m_OldDir;
  NullGraphics* graphics = nullptr;
};

TEST_F(TexMemOverlayTest, FiguresMoveWithWhatTheTexturesAndCachesHold) {
  int32_t effectsUsed = 3, effectsFree = 1;
  // The effect figures come from a callback. It captures both counters by reference, so setting
  // effectsUsed to 5 later is seen at the next Refresh.
  TexMemOverlay overlay(1.0f, [&](int32_t& used, int32_t& free) { used = effectsUsed, free = effectsFree; });
  overlay.Refresh();
  // This has to be a copy, since the later refreshes overwrite the overlay's figures. The
  // registries are shared by the whole process, so the checks compare differences and not totals.
  const TexMemOverlay::Figures before = overlay.GetFigures();
  uint32_t estimate = 0;
  ASSERT_TRUE(graphics->GetAvailableTextureMem(&estimate, false));
  EXPECT_EQ(before.m_AvailableEstimate, estimate);
  EXPECT_EQ(before.m_EffectsUsed, 3);
  EXPECT_EQ(before.m_EffectsFree, 1);

  // A 64 x 64 texture: 16 KB of picture and 64 bytes of its other kind.
  m_Dir.Write("pic.ftx", "\x40");
  ASSERT_NE(res::ResMan::Instance().Get("pic.ftx"), nullptr);
  ImageCache* target = graphics->GetImageCachePool()->Get(32, 16, 32, __FILE__, __func__, __LINE__);
  ASSERT_NE(target, nullptr);
  AlphaMask* mask = AlphaMaskCache::Instance().Get(40, 10);
  ASSERT_NE(mask, nullptr);
  testutil::WriteBytes("cached.arc", testutil::BuildArchive({{"s/a.bin", std::string(100, 'a')}}));
  ASSERT_NE(vfs::VFS::Instance().AddArchive("cached.arc"), nullptr);
  util::MemoryReader read;
  // Mounting alone is not enough for this check: the file is read so that its 100 bytes enter the
  // archive cache as one entry.
  ASSERT_TRUE(vfs::VFS::Instance().GetFile("s/a.bin", read));
  effectsUsed = 5;
  overlay.Refresh();
  const TexMemOverlay::Figures& after = overlay.GetFigures();
  EXPECT_EQ(after.m_TextureCount, before.m_TextureCount + 1);
  // 64 * 64 * 4 is 16,384 bytes, plus 64 makes 16,448. In whole kilobytes that is 16, the growth
  // expected in the next line.
  EXPECT_EQ(after.m_TextureBytes, before.m_TextureBytes + 64 * 64 * 4 + 64);
  EXPECT_EQ(after.m_CompressedKB, before.m_CompressedKB + 16);
  EXPECT_EQ(after.m_TargetsUsed, before.m_TargetsUsed + 1);
  EXPECT_EQ(after.m_TargetBytesUsed, before.m_TargetBytesUsed + static_cast<int32_t>(target->GetMemoryUsage()));
  EXPECT_GT(target->GetMemoryUsage(), 0u);
  uint32_t maskBytes = 0, maskCount = 0, freeBytes = 0, freeCount = 0;
  AlphaMaskCache::Instance().GetStats(&maskBytes, &maskCount, &freeBytes, &freeCount);
  EXPECT_EQ(after.m_MasksUsed, before.m_MasksUsed + 1);
  // The mask's byte size is taken from the cache's own statistics, so the test does not depend on
  // how a 40 x 10 mask is stored.
  EXPECT_EQ(after.m_MaskBytesUsed, maskBytes);
  EXPECT_GT(after.m_MaskBytesUsed, before.m_MaskBytesUsed);
  EXPECT_EQ(after.m_ArchiveEntries, before.m_ArchiveEntries + 1);
  EXPECT_EQ(after.m_ArchiveBytes, before.m_ArchiveBytes + 100);
  EXPECT_EQ(after.m_EffectsUsed, 5);

  // Given back, the render target and the mask count as free.
  graphics->GetImageCachePool()->Release(target);
  AlphaMaskCache::ReleaseMask(mask);
  overlay.Refresh();
  EXPECT_EQ(overlay.GetFigures().m_TargetsUsed, before.m_TargetsUsed);
  EXPECT_EQ(overlay.GetFigures().m_TargetsFree, before.m_TargetsFree + 1);
  EXPECT_EQ(overlay.GetFigures().m_MasksUsed, before.m_MasksUsed);
  EXPECT_EQ(overlay.GetFigures().m_MasksFree, before.m_MasksFree + 1);
  // The released mask stays in the singleton cache as a free one, so it is cleared here and does
  // not reach the next test.
  AlphaMaskCache::Instance().Clear(true);
}

TEST_F(TexMemOverlayTest, ItRefreshesOnItsFirstTickAndThenOncePerPeriod) {
  TexMemOverlay overlay(0.5f);
  // The first tick refreshes at once, although 0.01 s is far short of the 0.5 s period.
  overlay.Tick(0.01f);
  EXPECT_EQ(overlay.RefreshCount(), 1u);
  const uint32_t textures = overlay.GetFigures().m_TextureCount;
  m_Dir.Write("late.ftx", "\x10");
  ASSERT_NE(res::ResMan::Instance().Get("late.ftx"), nullptr);
  // Between refreshes the figures stand still.
  struct Step {
    float dt;
    uint32_t refreshes;
  } steps[] = {{0.3f, 1}, {0.19f, 1}, {0.02f, 2}, {0.45f, 2}, {0.1f, 3}};
  for (const Step& s : steps) {
    overlay.Tick(s.dt);
    EXPECT_EQ(overlay.RefreshCount(), s.refreshes) << "after " << s.dt;
    // late.ftx was loaded after the first refresh, so it appears in the count only from the second
    // one on.
    EXPECT_EQ(overlay.GetFigures().m_TextureCount, s.refreshes == 1 ? textures : textures + 1);
  }
}

TEST_F(TexMemOverlayTest, ItPrintsOneLineAStepDownFromItsPlaceWithGroupedFigures) {
  m_Dir.Write("big.ftx", "\xC8");  // 200 x 200: 160,200 bytes
  ASSERT_NE(res::ResMan::Instance().Get("big.ftx"), nullptr);
  // Built without an effects callback, which leaves the VFX line at "0 / 0".
  TexMemOverlay overlay;
  overlay.m_Offset = math::Vec2(0.1f, 0.2f);
  overlay.Refresh();
  overlay.Render(math::Vec2(0.05f, 0.05f));
  const std::vector<FontManager::DebugText>& texts = FontManager::Instance().GetDebugTexts();
  ASSERT_EQ(texts.size(), 22u);
  for (size_t i = 0; i < texts.size(); ++i) {
    // The overlay's own offset and the one passed to Render add up: 0.1 + 0.05 across and 0.2 +
    // 0.05 down.
    EXPECT_FLOAT_EQ(texts[i].m_Position.x, 0.15f) << i;
    EXPECT_NEAR(texts[i].m_Position.y, 0.25f + TexMemOverlay::kLineHeight * static_cast<float>(i), 1e-5f) << i;
  }
  // Keyed by line index, with the lines left out not compared. TexMemComp is 156 because 160,200 /
  // 1024 = 156.4 loses its fraction.
  const std::vector<std::pair<size_t, std::string>> expected = {
      {0, "TEXTURE MEMORY USAGE :"},
      {1, "    * Available Est. : " + util::FormatInt64Grouped(overlay.GetFigures().m_AvailableEstimate, ',', 3)},
      {2, "    * TexC           : 1"},
      {3, "    * TexMem         : 160,200"},
      {4, "    * TexMemComp     : 156"},
      {7, "RENDER TARGET USAGE  :"},
      {8, "    * Used / Free    : 0 / 0"},
      {12, "ALPHA MASKUSAGE  :"},
      {17, "ARCHIVE CACHE USAGE  :"},
      {18, "    * EntryC         : 0"},
      {20, "VFX CACHE USAGE  :"},
      {21, "    * Used / Free    : 0 / 0"},
  };
  for (const auto& [line, text] : expected) EXPECT_EQ(texts[line].m_Text, text) << line;
  EXPECT_NE(overlay.GetFigures().m_AvailableEstimate, 0u);
  EXPECT_NE(texts[1].m_Text.find(','), std::string::npos) << "the estimate is grouped";
}

}  // namespace
