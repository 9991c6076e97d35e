// A stripe clip shown by the stream widget on the GL device and read back: the
// frame's number cells and band where the picture is, the cleared screen in
// the bars beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/theora_stream.h"
#include "engine/ui/ui_streamwidget.h"
#include "tests/ui/ui_pixel_support.h"
#include "tests/video/video_test_support.h"
#include "tools/videowrite/video_writer.h"

namespace {

using uipixeltest::kH;
using uipixeltest::kW;

constexpr uint32_t kClear = 0xFF203050u;  // neither a cell's black nor white

class StreamWidgetPixelTest : public uipixeltest::UIPixelTest {
 protected:
  void SetUp() override {
    UIPixelTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    TheoraStream::ClearStreamInfos();
    std::filesystem::create_directories("video");
    // 4:3 in a 2:1 window: pillar-boxed to 85 1/3 of its 128 pixels.
    ASSERT_TRUE(videowrite::WriteFile("video/stripes.ogv",
                                      videowrite::EncodeClip(videowrite::StripeClip(64, 48, 2.0f, 15, false))));
  }
  void TearDown() override {
    m_Widget.reset();
    TheoraStream::ShutdownManager();
    TheoraStream::ClearStreamInfos();
    UIPixelTest::TearDown();
  }
  std::vector<uint32_t> Draw() {
    EXPECT_TRUE(device.graphics->BeginScene());
    device.graphics->SetDefaultRenderStates();
    device.graphics->SetDefaultTextureStages();
    device.graphics->Clear(kClear, 1.0f, 0, true, true, true);
    m_Widget->Render(false);
    device.graphics->EndScene();
    std::vector<uint32_t> pixels = device.ReadBack();
    for (uint32_t& p : pixels) p |= 0xFF000000u;
    return pixels;
  }

  std::unique_ptr<ui::UIStreamWidget> m_Widget;
};

TEST_F(StreamWidgetPixelTest, AKnownFrameFillsThePictureAndTheBarsKeepTheScreen) {
  m_Widget = std::make_unique<ui::UIStreamWidget>(nullptr, "stream");
  m_Widget->Init("stream", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
  m_Widget->AddStream("stripes", nullptr);
  m_Widget->Tick(0.0f);  // starts the clip, held on its first frame
  TheoraStream* stream = m_Widget->GetStream();
  ASSERT_NE(stream, nullptr);
  ASSERT_TRUE(stream->HasFrame());
  constexpr int32_t kLeft = 22, kRight = 106;  // inside the picture's 21.3 .. 106.7
  struct Case {
    float seek;  // -1: the frame the widget started with
    int32_t frame;
  } cases[] = {{-1.0f, 0}, {11.5f / 15.0f, 11}, {22.5f / 15.0f, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    if (c.seek >= 0.0f) stream->Seek(c.seek);
    // The decoder hands the frame over on a later tick; the paused clock
    // keeps it from moving past it.
    std::vector<uint32_t> pixels = Draw();
    int32_t shown = videotest::ReadStripeNumber(pixels.data() + kLeft, kW, kRight - kLeft, kH);
    for (int tries = 0; tries < 50 && shown != c.frame; ++tries) {
      stream->WaitForFrame(10, 5);
      m_Widget->Tick(0.0f);
      pixels = Draw();
      shown = videotest::ReadStripeNumber(pixels.data() + kLeft, kW, kRight - kLeft, kH);
    }
    ASSERT_EQ(shown, c.frame);
    for (int32_t y : {2, kH / 2, kH - 3}) {
      EXPECT_EQ(At(pixels, 2, y), kClear) << y;
      EXPECT_EQ(At(pixels, 19, y), kClear) << y;
      EXPECT_EQ(At(pixels, 109, y), kClear) << y;
      EXPECT_EQ(At(pixels, kW - 2, y), kClear) << y;
    }
    // The band's colour reaches both edges of the picture; grey below it.
    const uint32_t band = videowrite::kStripeColours[c.frame % 3];
    for (int32_t x : {kLeft + 1, kW / 2, kRight - 2}) {
      const uint32_t p = At(pixels, x, kH / 2);
      for (int shift : {16, 8, 0}) EXPECT_NEAR(int((p >> shift) & 0xFF), int((band >> shift) & 0xFF), 40) << x;
      EXPECT_NEAR(int((At(pixels, x, kH - 4) >> 8) & 0xFF), 128, 40) << x;
    }
  }
}

}  // namespace
