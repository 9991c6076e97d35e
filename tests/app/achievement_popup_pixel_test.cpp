// The unlock popup drawn on the GL device and read back: the unlocked medal
// in its frame, never the locked variant.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/achievements.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_animations.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/ui/ui_manager.h"
#include "tests/app/rms_support.h"
#include "tests/ui/ui_pixel_support.h"

namespace {

// Draws the unlock popup through the popup manager and compares single pixels of the frame read
// back with flat colours. SetUp writes three one-colour images, a layout and the data files, then
// loads them into data sets that outlive the test. The test ticks the achievements to get the
// popup, unlocks by keyword, ticks both sides and renders the popup's root.
constexpr uint32_t kGreen = 0xFF00FF00u, kRed = 0xFFFF0000u, kGrey = 0xFF808080u;

// On the 128 x 64 window: the frame over all of it, the medal at 32..64 x 16..48.
const char* const kPopup = R"(Panel = { Name = "achievement", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {
  { Name = "achievement_frame", Pos = { 0, 0 }, Size = { 1, 1 }, MouseOff = "grey.png", Children = {
    { Name = "Achievement_icon", Pos = { 0.25, 0.25 }, Size = { 0.25, 0.5 } },
    { Name = "achievement_header", Pos = { 0.6, 0.1 }, Size = { 0.3, 0.1 }, Localize = false },
    { Name = "Achievement_body", Pos = { 0.6, 0.3 }, Size = { 0.3, 0.1 }, Localize = false },
    { Name = "achievement_close", Pos = { 0.9, 0.8 }, Size = { 0.05, 0.1 } },
  } },
} })";

class PopupPixelTest : public uipixeltest::UIPixelTest {
 protected:
  void SetUp() override {
    UIPixelTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before any images are written.
    if (IsSkipped() || HasFatalFailure()) return;
    m_Host.m_Store = &m_Store;
    WriteImage("medal_green.png", gpu::eImageFileFormat::Png, std::vector<uint32_t>(64, kGreen), 8, 8, false);
    WriteImage("medal_red.png", gpu::eImageFileFormat::Png, std::vector<uint32_t>(64, kRed), 8, 8, false);
    WriteImage("grey.png", gpu::eImageFileFormat::Png, std::vector<uint32_t>(64, kGrey), 8, 8, false);
    std::filesystem::create_directories("infos");
    std::filesystem::create_directories("ui");
    m_Dir.Write("ui/achievement.ui", kPopup);
    // The brackets hold the locked ending first and the unlocked one second, so a popup taking the
    // wrong variant would draw red.
    m_Dir.Write("infos/achievements.lua", "Achievements = { { Name = 'medal', Icon = 'medal[_red.png|_green.png]' } }");
    m_Dir.Write("infos/achievementtriggers.lua", "AchievementTriggers = { { Name = 'medal', KeywordsInc = 'won' } }");
    m_Dir.Write("infos/none.lua", "");
    AchievementData::Instance().LoadData();
    AchievementTriggerData::Instance().LoadData();
    gameflow::UIPopupAnimations::Instance().LoadFile("infos/none.lua");
    Popups().m_RefuseWhileBusy = false;
  }
  void TearDown() override {
    Popups().Clear();
    Popups().m_RefuseWhileBusy = true;
    // The popups' panels hold pictures of the resources, which go next.
    ui::UIManager::Instance().RemoveAllPanels();
    // With the files removed, the reloads below drop this test's records from the shared sets.
    std::filesystem::remove("infos/achievements.lua");
    std::filesystem::remove("infos/achievementtriggers.lua");
    AchievementData::Instance().LoadData();
    AchievementTriggerData::Instance().LoadData();
    UIPixelTest::TearDown();
  }
  static gameflow::UIPopupManager& Popups() { return gameflow::UIPopupManager::Instance(); }

  rmstest::TestHost m_Host;
  rmstest::TestStore m_Store;
  Achievements m_A;
};

TEST_F(PopupPixelTest, TheUnlockPopupShowsTheUnlockedMedalInItsFrame) {
  m_A.Tick(0.0f);
  ASSERT_NE(m_A.GetUnlockPopup(), nullptr);
  m_A.SetKeyword("won");
  // This tick hands the queued unlock to the popup manager, whose own tick then puts it on screen.
  m_A.Tick(0.0f);
  Popups().Tick(0.05f);
  gameflow::UIPopup* popup = m_A.GetUnlockPopup();
  ASSERT_TRUE(popup->IsOnScreen());
  const std::vector<uint32_t> pixels = DrawFrame([&] { return popup->m_Root->Render(false); });
  // The first two points are the medal's centre and a spot two pixels inside its top left corner;
  // the last two lie in the frame on either side of it.
  EXPECT_EQ(At(pixels, 48, 32), kGreen);
  EXPECT_EQ(At(pixels, 34, 18), kGreen);
  EXPECT_EQ(At(pixels, 100, 40), kGrey);
  EXPECT_EQ(At(pixels, 20, 32), kGrey);
}

}  // namespace
