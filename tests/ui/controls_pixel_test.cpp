// A settings panel drawn on the GL device and read back: a ticked check box,
// a bar at one half, a slider with its knob at the middle and a drop-down
// closed and then open over what lies below it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "tests/ui/ui_pixel_support.h"

namespace {

using math::Vec2;
using uipixeltest::kBackground;

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kYellow = 0xFFFFFF00u,
                   kGrey = 0xFF808080u, kWhite = 0xFFFFFFFFu, kCyan = 0xFF00FFFFu;

// On the 128 x 64 window: the box at 0..16 x 0..16, the bar at 32..96 x 0..16,
// the slider's track at 0..64 x 32..40, the drop-down at 80..112 x 32..40 with
// its button at 96..112 and, when open, its list at 80..112 x 40..56.
const char* const kPanel = R"lua(W = { Name = "settings", Size = { 1, 1 }, Children = {
  { Name = "box", Type = "checkbox", Size = { 0.125, 0.25 }, CheckedImg = "green.png", UncheckedImg = "red.png",
    IsChecked = 1 },
  { Name = "bar", Type = "progress", Pos = { 0.25, 0 }, Size = { 0.5, 0.25 }, ProgressType = "horz",
    ProgressFull = "blue.png", ProgressEmpty = "red.png", Progress = 0.5 },
  { Name = "slider", Type = "slider", Pos = { 0, 0.5 }, Size = { 0.5, 0.125 }, MouseOff = "grey.png",
    SliderIcon = "yellow.png", SliderValue = 0.5 },
  { Name = "drop", Type = "dropdown", Pos = { 0.625, 0.5 }, Size = { 0.25, 0.125 }, MouseOff = "white.png",
    Options = { "low", "high" }, DropButton = "cyan.png", DropBG = "grey.png" },
} })lua";

class ControlsPixelTest : public uipixeltest::UIPixelTest {
 protected:
  void SetUp() override {
    UIPixelTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const auto& [name, colour] : std::vector<std::pair<std::string, uint32_t>>{
             {"red.png", kRed}, {"green.png", kGreen}, {"blue.png", kBlue}, {"yellow.png", kYellow},
             {"grey.png", kGrey}, {"white.png", kWhite}, {"cyan.png", kCyan}})
      WriteImage(name, gpu::eImageFileFormat::Png, std::vector<uint32_t>(64, colour), 8, 8, false);
    LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
    ASSERT_EQ(state->DoString(kPanel), 0);
    m_Panel.reset(ui::UIManager::Instance().CreateWidgetFromTable(nullptr, state->GetGlobal("W")));
    LuaPlus::LuaState::Destroy(state);
    ASSERT_NE(m_Panel, nullptr);
  }
  void TearDown() override {
    m_Panel.reset();
    UIPixelTest::TearDown();
  }
  std::vector<uint32_t> Draw() {
    return DrawFrame([&] { return m_Panel->Render(false); });
  }

  std::unique_ptr<ui::UIWidget> m_Panel;
};

TEST_F(ControlsPixelTest, TheControlsOfASettingsPanelClosedAndOpen) {
  struct Probe {
    int32_t x, y;
    uint32_t closed, open;
  } probes[] = {
      {8, 8, kGreen, kGreen},             // ticked
      {40, 8, kBlue, kBlue},              // the filled half of the bar
      {88, 8, kRed, kRed},                // its empty half
      {8, 36, kGrey, kGrey},              // the track
      {32, 36, kYellow, kYellow},         // the knob at the middle
      {60, 44, kBackground, kBackground}, // nothing below the track
      {88, 36, kWhite, kWhite},           // the drop-down's face
      {104, 36, kCyan, kCyan},            // its button
      {90, 48, kBackground, kGrey},       // the list, only while open
      {90, 58, kBackground, kBackground}, // two rows and no more
  };
  std::vector<uint32_t> pixels = Draw();
  ASSERT_EQ(pixels.size(), size_t{uipixeltest::kW} * uipixeltest::kH);
  for (const Probe& p : probes) EXPECT_EQ(At(pixels, p.x, p.y), p.closed) << p.x << "," << p.y;

  auto* drop = dynamic_cast<ui::UIDropDown*>(m_Panel->FindChild("drop"));
  ASSERT_NE(drop, nullptr);
  ASSERT_TRUE(drop->OnMouseRelease(Vec2(104.0f / 128.0f, 36.0f / 64.0f), false));
  ASSERT_TRUE(drop->m_Open);
  pixels = Draw();
  for (const Probe& p : probes) EXPECT_EQ(At(pixels, p.x, p.y), p.open) << p.x << "," << p.y;
  ui::UIManager::Instance().m_PopupWidget = nullptr;
}

}  // namespace
