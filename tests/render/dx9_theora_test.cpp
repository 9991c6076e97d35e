// A clip's frames on the GL device reach only the texels the picture covers:
// the rest of its power-of-two texture keeps what it held. A picture laid one
// texel to a pixel shows exactly its texels.

#include "engine/render/dx9/dx9_theora.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/platform/gpu/device_resources.h"
#include "engine/platform/gpu/gpu_types.h"
#include "engine/platform/gpu/texture_files.h"
#include "tests/render/render_test_support.h"
#include "tests/render/texture_test_support.h"
#include "tests/util/temp_dir.h"
#include "tests/video/video_test_support.h"

namespace {

// Runs each test inside a temporary folder, so clips can be named by relative paths such as
// video/plain.ogv. The current directory belongs to the whole process, so it has to be put back
// afterwards.
class Dx9TheoraTest : public rendertest::InstanceTest {
 protected:
  void SetUp() override {
    InstanceTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it is checked
    // here. On this path m_Previous stays empty, and TearDown then leaves the directory alone.
    if (IsSkipped() || HasFatalFailure()) return;
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Folder.Path());
    std::filesystem::create_directories("video");
    TheoraStream::ClearStreamInfos();
  }
  void TearDown() override {
    // Streams are shut down while the graphics still exist and the folder is still current; the
    // base TearDown comes last.
    TheoraStream::ShutdownManager();
    TheoraStream::ClearStreamInfos();
    if (!m_Previous.empty()) std::filesystem::current_path(m_Previous);
    InstanceTest::TearDown();
  }

  // Removed with the fixture object, after TearDown has moved the process out of it.
  testutil::TempDir m_Folder;
  std::filesystem::path m_Previous;
};

TEST_F(Dx9TheoraTest, FramesReachOnlyTheTexelsThePictureCovers) {
  struct Case {
    const char* m_File;
    std::vector<uint8_t> m_Bytes;
    bool m_Stripes;  // its picture reads as a stripe frame's number
  };
  const Case cases[] = {
      {"video/plain.ogv", videowrite::EncodeClip(videowrite::StripeClip(80, 36, 0.4f, 15, false)), true},
      {"video/packed.oga", videowrite::EncodeClip(videowrite::AlphaClip(80, 36, 0.4f, 15)), false},
  };
  // A texel still holding this value counts as never written, so the colour must not occur in the
  // clips' frames.
  constexpr uint32_t kMarker = 0xFF123456u;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_File);
    ASSERT_TRUE(videowrite::WriteFile(c.m_File, c.m_Bytes));
    std::unique_ptr<TheoraStream> stream(graphics->CreateTheoraStream(c.m_File));
    auto* dx = dynamic_cast<DX9Theora*>(stream.get());
    ASSERT_NE(dx, nullptr);
    ASSERT_NE(dx->GetTexture(), nullptr);
    gpu::Texture* texture = dx->GetTexture();
    const uint32_t tw = texture->GetWidth(), th = texture->GetHeight();
    ASSERT_EQ(tw, 128u);
    ASSERT_EQ(th, 64u);
    // Made black throughout, the texels no frame reaches included.
    gpu::PlainSurface fresh;
    ASSERT_EQ(gpu::ReadTextureLevel(texture, 0, &fresh), gpu::eResult::Ok);
    ASSERT_EQ(fresh.m_Texels.size(), size_t{tw} * th);
    int32_t lit = 0;
    // Alpha is masked off: only the colour has to be black.
    for (const uint32_t texel : fresh.m_Texels) lit += (texel & 0x00FFFFFFu) != 0;
    EXPECT_EQ(lit, 0);
    // The whole texture marked from memory of the test's own, not through the stream's staging copy.
    const std::vector<uint32_t> marker(size_t{tw} * th, kMarker);
    ASSERT_EQ(gpu::WriteTextureLevel(texture, 0, 0, reinterpret_cast<const uint8_t*>(marker.data()),
                                     gpu::eFormat::A8R8G8B8, tw, th),
              gpu::eResult::Ok);
    // The marks must be in the texture before the first frame arrives, or they would paint over
    // it.
    ASSERT_TRUE(stream->WaitForFrame(5, 400));
    stream->Tick();
    ASSERT_TRUE(stream->HasFrame());

    gpu::PlainSurface read;
    ASSERT_EQ(gpu::ReadTextureLevel(texture, 0, &read), gpu::eResult::Ok);
    ASSERT_EQ(read.m_Texels.size(), size_t{tw} * th);
    // Of the 128 * 64 = 8192 texels, the picture covers 80 * 36 = 2880. Those must all have lost
    // the mark, and the other 5312 must all still have it.
    int32_t outsideChanged = 0, insideMarked = 0;
    for (uint32_t y = 0; y < th; ++y) {
      for (uint32_t x = 0; x < tw; ++x) {
        const bool inside = x < 80 && y < 36;
        const bool marked = read.m_Texels[size_t{y} * tw + x] == kMarker;
        outsideChanged += !inside && !marked;
        insideMarked += inside && marked;
      }
    }
    EXPECT_EQ(outsideChanged, 0);
    EXPECT_EQ(insideMarked, 0);
    if (c.m_Stripes) {
      // The row length passed is the texture's 128, not the picture's 80. The number read must be
      // 0, the first frame.
      EXPECT_EQ(videotest::ReadStripeNumber(read.m_Texels.data(), static_cast<int32_t>(tw), 80, 36), 0);
    }
  }
}

// Which quads lay the texture's texels one to a pixel on the pixel centres,
// and that such a quad, drawn with filtering on, shows exactly the texels.
TEST_F(Dx9TheoraTest, PictureShownTexelForTexelShowsExactlyItsTexels) {
  ASSERT_TRUE(videowrite::WriteFile("video/small.ogv", videowrite::EncodeClip(videowrite::StripeClip(48, 32, 0.4f, 15, false))));
  std::unique_ptr<TheoraStream> stream(graphics->CreateTheoraStream("video/small.ogv"));
  auto* dx = dynamic_cast<DX9Theora*>(stream.get());
  ASSERT_NE(dx, nullptr);
  ASSERT_NE(dx->GetTexture(), nullptr);
  const uint32_t tw = dx->GetTexture()->GetWidth(), th = dx->GetTexture()->GetHeight();
  ASSERT_EQ(tw, 64u);
  ASSERT_EQ(th, 32u);
  // The picture fills 48 of 64 columns, so u ends at 0.75, and all 32 rows, so v ends at 1.
  const float u1 = 48.0f / 64.0f, v1 = 1.0f;

  struct Case {
    const char* m_What;
    float m_X, m_Y, m_W, m_H, m_U0, m_V0, m_U1, m_V1;
    int32_t m_Kind;
    uint32_t m_Count;
    bool m_Exact;
  };
  // Exact needs one texel for each pixel and matching centres. 0.75 * 64 = 48 texels over 48
  // pixels fits, also mirrored; over 96 pixels it does not. The half-texel case keeps the right
  // scale and fails on its offset alone.
  const Case cases[] = {
      {"its size", 4, 6, 48, 32, 0, 0, u1, v1, 3, 6, true},
      {"mirrored", 4, 6, 48, 32, u1, 0, 0, v1, 3, 6, true},
      {"a strip of four", 4, 6, 48, 32, 0, 0, u1, v1, 4, 4, true},
      {"twice its size", 4, 6, 96, 64, 0, 0, u1, v1, 3, 6, false},
      {"half a pixel off", 4.5f, 6, 48, 32, 0, 0, u1, v1, 3, 6, false},
      {"half a texel in", 4, 6, 48, 32, 0.5f / 64.0f, 0, u1 + 0.5f / 64.0f, v1, 3, 6, false},
      {"five vertices", 4, 6, 48, 32, 0, 0, u1, v1, 3, 5, false},
  };
  for (const Case& c : cases) {
    Vertex2D v[6];
    rendertest::Quad(v, c.m_X, c.m_Y, c.m_W, c.m_H, 0xFFFFFFFFu, c.m_U0, c.m_V0, c.m_U1, c.m_V1);
    EXPECT_EQ(stream->ShownTexelForTexel(v, c.m_Count, c.m_Kind), c.m_Exact) << c.m_What;
  }
  Vertex2D sheared[6];
  rendertest::Quad(sheared, 4, 6, 48, 32, 0xFFFFFFFFu, 0, 0, u1, v1);
  // One corner moved by a single pixel is enough to refuse the quad, though the other vertices
  // still fit.
  sheared[3].x += 1.0f;
  EXPECT_FALSE(stream->ShownTexelForTexel(sheared, 6, 3)) << "sheared";

  ASSERT_TRUE(stream->WaitForFrame(5, 400));
  stream->Tick();
  ASSERT_TRUE(stream->HasFrame());
  // Read after the Tick, with no other Tick before the draw, so the copy and the screen show the
  // same frame.
  gpu::PlainSurface texels;
  ASSERT_EQ(gpu::ReadTextureLevel(dx->GetTexture(), 0, &texels), gpu::eResult::Ok);
  ASSERT_TRUE(graphics->BeginScene());
  graphics->SetDefaultRenderStates();
  graphics->Clear(0xFF000000u, 1.0f, 0, true, false, false);
  // Filtering must be on, or the exact match would prove nothing; it must also still be on after
  // the draw.
  ASSERT_TRUE(graphics->GetLinearFilteringFlag());
  Vertex2D v[6];
  rendertest::Quad(v, 4, 6, 48, 32, 0xFFFFFFFFu, 0, 0, stream->m_UScale, stream->m_VScale);
  graphics->SetTexture(0, stream.get());
  graphics->DrawVertex2D(v, 6, 3);
  graphics->EndScene();
  EXPECT_TRUE(graphics->GetLinearFilteringFlag());
  const std::vector<uint32_t> shown = ReadBack();
  ASSERT_EQ(shown.size(), size_t{kWidth} * kHeight);
  int32_t differ = 0;
  // The quad starts at pixel (4, 6), so texel (x, y) is looked for at (x + 4, y + 6). Alpha is
  // left out of the comparison.
  for (uint32_t y = 0; y < 32; ++y)
    for (uint32_t x = 0; x < 48; ++x)
      differ += (shown[size_t{y + 6} * kWidth + x + 4] & 0xFFFFFFu) != (texels.m_Texels[size_t{y} * tw + x] & 0xFFFFFFu);
  EXPECT_EQ(differ, 0);
}

}  // namespace
