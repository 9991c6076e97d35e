// The splash pages on the device: the first frame shows the first page before
// the next picture is in; halfway through a cross-fade the shader package
// shows the mean of the two pages' colours; once the fade is over the next
// page is drawn alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "demos/bms/app/branding.h"
#include "engine/render/image.h"
#include "engine/vfs/vfs.h"
#include "tests/render/texture_test_support.h"

namespace {

class BrandingPixelTest : public rendertest::InstanceTest {
 protected:
  void SetUp() override {
    InstanceTest::SetUp();
    if (IsSkipped() || !graphics) return;
    vfs::VFS& v = vfs::VFS::Instance();
    v.UnmountAll();
    ASSERT_NE(v.AddArchive(std::string(KL3_BINARY_DIR) + "/demos/bms/content/kl3.arc"), nullptr);
    graphics->LoadShaderPackages();
    // A window centre far from the probes keeps the spreading ring off them.
    Graphics::SetWindowSize(4000, 4000);
  }
  void TearDown() override {
    m_Branding.reset();
    InstanceTest::TearDown();
    vfs::VFS::Instance().UnmountAll();
  }

  // One frame of the branding on the cleared back buffer, read back.
  std::vector<uint32_t> Frame() {
    EXPECT_TRUE(graphics->BeginScene());
    graphics->SetDefaultRenderStates();
    graphics->SetDefaultTextureStages();
    graphics->Clear(0xFF000000u, 1.0f, 0, true, true, true);
    m_Branding->Render();
    std::vector<uint32_t> pixels = ReadBack();
    graphics->EndScene();
    return pixels;
  }
  // The channel of a probe in the flat colour of the pages, away from the emblem.
  static int Channel(const std::vector<uint32_t>& pixels, int shift) {
    const uint32_t c = pixels[size_t{40} * kWidth + 56];
    return static_cast<int>((c >> shift) & 0xFFu);
  }

  std::unique_ptr<KL3Branding> m_Branding = std::make_unique<KL3Branding>();
};

TEST_F(BrandingPixelTest, HalfwayThroughAFadeBothPagesShowEqually) {
  KL3Branding& b = *m_Branding;
  b.Shader = "branding_fade";
  // The whole picture over the small window.
  b.ClipX = b.ClipY = 0;
  b.m_PageNames = {"branding/page1.png", "branding/page2.png"};
  // The first frame has only the first picture and draws it through the shader.
  b.Update(0.0f);
  ASSERT_EQ(b.GetPages().size(), 1u);
  ASSERT_NE(b.m_Shader, nullptr) << "the package is in the shader packages";
  const std::vector<uint32_t> first = Frame();
  ASSERT_EQ(first.size(), size_t{kWidth} * kHeight);
  EXPECT_NEAR(Channel(first, 16), 153, 3);
  EXPECT_NEAR(Channel(first, 8), 38, 3);
  b.Update(0.0f);
  ASSERT_EQ(b.GetPages().size(), 2u);
  b.m_Fade.m_Duration = 1.0f;
  b.m_Fade.m_Remaining = 0.5f;
  const std::vector<uint32_t> half = Frame();
  ASSERT_EQ(half.size(), size_t{kWidth} * kHeight);
  // page1 is (153, 38, 26), page2 (26, 128, 51).
  EXPECT_NEAR(Channel(half, 16), (153 + 26) / 2, 4);
  EXPECT_NEAR(Channel(half, 8), (38 + 128) / 2, 4);
  EXPECT_NEAR(Channel(half, 0), (26 + 51) / 2, 4);

  b.m_Fade.m_Remaining = -0.01f;
  const std::vector<uint32_t> over = Frame();
  EXPECT_NEAR(Channel(over, 16), 26, 3);
  EXPECT_NEAR(Channel(over, 8), 128, 3);
}

}  // namespace
