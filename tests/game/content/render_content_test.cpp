// The renderer on the game's own packed content: a sample image from the
// archive drawn on the device and photographed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/vfs/vfs.h"
#include "tests/render/texture_test_support.h"

namespace {

using rendertest::DecodeFile;
using rendertest::Texels;

using RenderContentTest = rendertest::InstanceTest;

TEST_F(RenderContentTest, SampleImageFromTheArchiveReachesTheScreenshot) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(std::string(KL3_BINARY_DIR) + "/demos/bms/content/kl3.arc"), nullptr);
  std::unique_ptr<Image> image(graphics->LoadImageFromFile("images/quadrants.png"));
  v.UnmountAll();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->m_Width, 64u);
  graphics->QueueScreenshot(m_Dir / "quadrants", 0, nullptr, 0);
  DrawFullScreen(image.get());
  graphics->EndScene();
  const std::vector<uint32_t> shot = Texels(DecodeFile(m_Dir / "quadrants.png"));
  ASSERT_EQ(shot.size(), size_t{kWidth} * kHeight);
  // The 64 x 64 picture squeezed into 64 x 48: red, green over blue, white.
  const struct {
    uint32_t x, y, colour;
  } probes[] = {{8, 6, 0xFFFF0000u}, {56, 6, 0xFF00FF00u}, {8, 42, 0xFF0000FFu}, {56, 42, 0xFFFFFFFFu}};
  for (const auto& p : probes) EXPECT_EQ(shot[p.y * kWidth + p.x], p.colour) << p.x << "," << p.y;
}

}  // namespace
