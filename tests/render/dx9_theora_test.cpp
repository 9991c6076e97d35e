// A clip's frames on the GL device reach only the texels the picture covers:
// the rest of its power-of-two texture keeps what it held.

#include "engine/render/dx9/dx9_theora.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/platform/gpu/device_resources.h"
#include "engine/platform/gpu/gpu_types.h"
#include "engine/platform/gpu/texture_files.h"
#include "tests/render/texture_test_support.h"
#include "tests/util/temp_dir.h"
#include "tests/video/video_test_support.h"

namespace {

class Dx9TheoraTest : public rendertest::InstanceTest {
 protected:
  void SetUp() override {
    InstanceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Folder.Path());
    std::filesystem::create_directories("video");
    TheoraStream::ClearStreamInfos();
  }
  void TearDown() override {
    TheoraStream::ShutdownManager();
    TheoraStream::ClearStreamInfos();
    if (!m_Previous.empty()) std::filesystem::current_path(m_Previous);
    InstanceTest::TearDown();
  }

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
    // The whole texture marked from memory of the test's own, not through the stream's staging copy.
    const std::vector<uint32_t> marker(size_t{tw} * th, kMarker);
    ASSERT_EQ(gpu::WriteTextureLevel(texture, 0, 0, reinterpret_cast<const uint8_t*>(marker.data()),
                                     gpu::eFormat::A8R8G8B8, tw, th),
              gpu::eResult::Ok);
    ASSERT_TRUE(stream->WaitForFrame(5, 400));
    stream->Tick();
    ASSERT_TRUE(stream->HasFrame());

    gpu::PlainSurface read;
    ASSERT_EQ(gpu::ReadTextureLevel(texture, 0, &read), gpu::eResult::Ok);
    ASSERT_EQ(read.m_Texels.size(), size_t{tw} * th);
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
      EXPECT_EQ(videotest::ReadStripeNumber(read.m_Texels.data(), static_cast<int32_t>(tw), 80, 36), 0);
    }
  }
}

}  // namespace
