// The software cursor on a real device: its picture drawn with its hot spot
// on the pointer, and the clip rectangle of cursors.lua cutting the picture.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/window_cursor.h"
#include "engine/input/mouse.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "tests/render/image_file_support.h"
#include "tests/render/render_test_support.h"

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

class CursorRenderTest : public rendertest::ImageFileTest {
 protected:
  void SetUp() override {
    if (!rendertest::HasDisplay()) GTEST_SKIP() << "no display";
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    std::filesystem::create_directories("cursors");
    m_Device.Start(kWidth, kHeight);
    if (HasFatalFailure()) return;
    Graphics::SetScreenSize(kWidth, kHeight);
    Graphics::Screen().m_PixelOffsetX = Graphics::Screen().m_PixelOffsetY = 0;
    ui::SpriteSet::Instance().Clear();
    // 16 x 16: the left half red, the right half green.
    std::vector<uint32_t> picture(256);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = (i % 16) < 8 ? kRed : kGreen;
    WriteImage("cursors/pointer.png", gpu::eImageFileFormat::Png, picture, 16, 16, true);
    m_Saved = input::Mouse::Instance().m_Mice[0].m_Position;
  }
  void TearDown() override {
    if (!m_Device.graphics) return;
    input::Mouse::Instance().m_Mice[0].m_Position = m_Saved;
    res::ResMan::Instance().DeleteAll();
    m_Device.Stop();
    std::filesystem::current_path(m_Previous);
  }

  std::vector<uint32_t> Frame(WindowCursor& cursor) {
    EXPECT_TRUE(m_Device.graphics->BeginScene());
    m_Device.graphics->SetDefaultRenderStates();
    m_Device.graphics->Clear(kBlack, 1.0f, 0, true, true, true);
    cursor.Update(0.0f);
    cursor.Render();
    m_Device.graphics->EndScene();
    return m_Device.ReadBack();
  }
  static uint32_t At(const std::vector<uint32_t>& p, int x, int y) { return p[static_cast<size_t>(y * kWidth + x)]; }

  rendertest::ProgramDevice m_Device;
  math::Vec2 m_Saved;

 private:
  std::filesystem::path m_Previous;
};

}  // namespace

TEST_F(CursorRenderTest, TheSpriteSitsWithItsHotSpotOnThePointerAndTheClipCutsIt) {
  struct Case {
    const char* what;
    const char* clip;
    uint32_t rightHalf;  // what the right half of the drawn square shows
  };
  const Case cases[] = {
      {"whole picture", "", kGreen},
      // ClipX 8: only the red half of the picture, stretched over the sprite.
      {"clipped", ", ClipX = 8", kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_Dir.Write("cursors/cursors.lua", std::string("Cursors = { { Name = \"pointer\", Image = \"cursors/pointer.png\", "
                                                   "OffsetX = 4, OffsetY = 2") +
                                           c.clip + " } }\nSettings = { ForceCursors = true }\n");
    WindowCursor cursor;
    cursor.Init("cursors/");
    ASSERT_TRUE(cursor.m_SoftwareMode);
    // The pointer at pixel (32, 24): the picture's top-left at (28, 22).
    input::Mouse::Instance().m_Mice[0].m_Position = math::Vec2(0.5f, 0.5f);
    const std::vector<uint32_t> p = Frame(cursor);
    ASSERT_EQ(p.size(), static_cast<size_t>(kWidth * kHeight));
    // The corner texel is filtered against its border once the picture is
    // stretched; one pixel in is the picture's own.
    EXPECT_EQ(At(p, 29, 23), kRed);
    EXPECT_EQ(At(p, 31, 37), kRed);
    EXPECT_EQ(At(p, 40, 30), c.rightHalf);
    EXPECT_EQ(At(p, 27, 22), kBlack);
    EXPECT_EQ(At(p, 28, 21), kBlack);
    EXPECT_EQ(At(p, 44, 30), kBlack);
    EXPECT_EQ(At(p, 30, 38), kBlack);
    int lit = 0;
    for (uint32_t v : p) lit += v != kBlack;
    EXPECT_EQ(lit, 16 * 16);

    // Without software mode nothing is drawn.
    cursor.SetSoftwareMode(false);
    const std::vector<uint32_t> off = Frame(cursor);
    EXPECT_EQ(off, std::vector<uint32_t>(off.size(), kBlack));
  }
}
