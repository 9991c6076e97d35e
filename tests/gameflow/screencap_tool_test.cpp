// The screenshot tool on the recording device: panels hidden and given back,
// strokes of several pointers in one frame, text boxes kept on the screen and
// numbered over the whole run, and the saved file's name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/dd/manager.h"
#include "engine/gameflow/screencap_tool.h"
#include "engine/input/mouse.h"
#include "engine/render/graphics.h"
#include "tests/gameflow/game_flow_support.h"
#include "tests/ui/panel_test_support.h"

namespace {

using gameflow::ScreenCapTool;
using math::Vec2;

// The host behind the tool's saves. Clearing hasWindow makes the folder query fail, which is how
// the last test drives Save() into its false return, and downsizing lets a test shrink the window
// scale that text boxes are sized with.
class SaveHost : public flowtest::RecordingHost {
 public:
  using RecordingHost::RecordingHost;
  bool GetSaveFolder(std::string* folder) override {
    if (!hasWindow) return false;
    *folder = saveFolder;
    return true;
  }
  Vec2 GetWindowDownsizing() override { return downsizing; }
  std::string saveFolder;
  bool hasWindow = true;
  Vec2 downsizing{1.0f, 1.0f};
};

class ScreenCapToolTest : public paneltest::PanelTest, public flowtest::FlowFixture {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Begin();
    // The trailing slash matters because the folder and the file name are joined as plain text:
    // "shots/" becomes "shots/Screencap_...".
    saveHost.saveFolder = m_Dir.Path() + "/";
    flowtest::FlowFixture::Manager().SetHost(&saveHost);
    // The counting pool goes in before a test builds its tool, so both of the tool's targets come
    // from it and show up in its statistics.
    pool = UseCountingPool();
    ReleasePointers();
  }
  void TearDown() override {
    // The tool goes first because its destructor shows the hidden panels again and hands its
    // targets back, which needs the panels and the device that the later steps take down.
    tool.reset();
    ReleasePointers();
    dd::Manager::Instance().Clear();
    End();
    PanelTest::TearDown();
  }
  static void ReleasePointers() {
    for (input::MouseInfo& m : input::Mouse::Instance().m_Mice) {
      // The mouse is a singleton, so pointer state would carry over from one test to the next. A
      // position of -5 is outside the 0 to 1 screen and therefore over no button.
      m.m_Position = Vec2(-5.0f, -5.0f);
      m.m_Buttons[0].m_Down = m.m_Buttons[0].m_Changed = false;
    }
  }
  // Writes the state straight into the mouse, so the tool notices it at its next Tick. Set changed
  // for a fresh press; down alone means a button that was already held.
  static void Pointer(int32_t i, const Vec2& at, bool down, bool changed = false) {
    input::MouseInfo& m = input::Mouse::Instance().m_Mice[i];
    m.m_Position = at;
    m.m_Buttons[0].m_Down = down;
    m.m_Buttons[0].m_Changed = changed;
  }
  ui::UIWidget* Panel(const std::string& name, bool visible) {
    ui::UIWidget* panel = Manager2().CreateEmptyPanel(name);
    panel->Init(name, Vec2(0.5f, 0.5f), Vec2(0.2f, 0.2f));
    panel->SetVisible(visible);
    return panel;
  }
  // Named apart from FlowFixture::Manager(), which SetUp uses to install the host.
  static ui::UIManager& Manager2() { return ui::UIManager::Instance(); }
  // The draws into the paint target since the list was cleared.
  size_t Draws() const { return graphics->m_Calls.size(); }

  SaveHost saveHost{calls};
  widgettest::CountingPool* pool = nullptr;
  std::unique_ptr<ScreenCapTool> tool;
};

TEST_F(ScreenCapToolTest, PanelsAreHiddenWhileItIsOpenAndGivenBackAfter) {
  ui::UIWidget* menu = Panel("menu", true);
  ui::UIWidget* hud = Panel("hud", true);
  ui::UIWidget* closed = Panel("closed", false);
  tool = std::make_unique<ScreenCapTool>();
  // Only the panels visible at the moment of opening are remembered. That list decides what is
  // shown again later, so "closed" must not be in it.
  EXPECT_EQ(tool->GetHiddenPanels(), (std::vector<ui::UIWidget*>{menu, hud}));
  EXPECT_FALSE(menu->IsVisible());
  ASSERT_NE(tool->GetPanel(), nullptr);
  EXPECT_EQ(tool->GetPanel()->GetName(), ScreenCapTool::kPanelName);
  EXPECT_TRUE(tool->GetPanel()->IsVisible());
  for (const char* button : {"EXIT", "TEXT", "SAVE"}) EXPECT_NE(tool->GetPanel()->FindChild(button), nullptr);
  // 1000 x 500: both targets are 1024 x 512.
  EXPECT_EQ(tool->GetTargetWidth(), 1024);
  EXPECT_EQ(tool->GetTargetHeight(), 512);
  ASSERT_NE(tool->GetPaintTarget(), nullptr);
  // The cast holds because SetUp installed the counting pool. A clear colour of 0 has zero alpha
  // too, so an unpainted target hides nothing of the picture.
  EXPECT_EQ(static_cast<widgettest::CountingCache*>(tool->GetPaintTarget())->lastClear, 0u);
  EXPECT_TRUE(tool->FromBackBuffer());

  hud->SetVisible(true);  // something shows a panel again
  // Hiding is repeated in Tick and not just done on opening; the tool's own panel is exempt.
  tool->Tick(0.02f);
  EXPECT_FALSE(hud->IsVisible());
  EXPECT_TRUE(tool->GetPanel()->IsVisible());

  // The button only raises a flag. The tool stays open with both targets in use until its owner
  // destroys it.
  tool->GetPanel()->FindChild("EXIT")->FireEvent(ui::eWidgetEvent::LmbRelease);
  EXPECT_TRUE(tool->m_ExitPressed);
  int32_t used = 0;
  pool->GetStats(&used, nullptr, nullptr, nullptr);
  EXPECT_EQ(used, 2);
  tool.reset();
  pool->GetStats(&used, nullptr, nullptr, nullptr);
  EXPECT_EQ(used, 0) << "both targets went back";
  EXPECT_TRUE(menu->IsVisible());
  EXPECT_TRUE(hud->IsVisible());
  EXPECT_FALSE(closed->IsVisible());
  EXPECT_EQ(Manager2().FindPanel(ScreenCapTool::kPanelName), nullptr);
}

TEST_F(ScreenCapToolTest, TwoPointersPaintInOneDrawAndTheButtonsAreNotPaintedOn) {
  tool = std::make_unique<ScreenCapTool>();
  // Drops whatever opening the tool has drawn, so that index 0 below is the stroke draw.
  graphics->m_Calls.clear();
  // Pointer 3 is already down in the first tick: its stroke starts at the corner.
  Pointer(0, Vec2(0.5f, 0.5f), false);
  Pointer(3, Vec2(0.6f, 0.7f), true);
  tool->Tick(0.02f);
  EXPECT_EQ(Draws(), 0u) << "painted when the frame is drawn";
  tool->Render();
  ASSERT_GE(Draws(), 1u);
  // One stroke takes 48 + 48 + 6 = 102 vertices. Two pointers in the next frame give 204 in the
  // same single call.
  EXPECT_EQ(graphics->m_Calls[0].m_VertexCount, 48u + 48u + 6u);
  EXPECT_FLOAT_EQ(tool->GetPointer(3).m_PreviousPos.x, 0.0f);
  EXPECT_FLOAT_EQ(tool->GetPointer(3).m_PreviousPos.y, 0.0f);
  EXPECT_EQ(graphics->m_Calls[0].m_Vertices2D[0].colour, ScreenCapTool::kRed);
  graphics->m_Calls.clear();
  Pointer(0, Vec2(0.55f, 0.5f), true);
  Pointer(3, Vec2(0.65f, 0.7f), true);
  tool->Tick(0.02f);
  EXPECT_EQ(tool->GetPendingStrokeCount(), 2u);
  tool->Render();
  ASSERT_GE(Draws(), 1u);
  EXPECT_EQ(graphics->m_Calls[0].m_VertexCount, 2u * (48u + 48u + 6u));
  EXPECT_EQ(tool->GetPendingStrokeCount(), 0u);
  // Pointer 0 was up at x 0.5 in the first tick, yet its position was recorded, so its stroke runs
  // from 0.5 to 0.55 and not from the corner.
  EXPECT_FLOAT_EQ(tool->GetPointer(0).m_PreviousPos.x, 0.5f);

  // Over a button of the tool nothing is painted.
  ReleasePointers();
  const ui::UIWidget* save = tool->GetPanel()->FindChild("SAVE");
  // A widget's position is its top-left corner, so adding half the size gives the button's centre.
  Pointer(0, save->GetPosition() + save->GetSize() * 0.5f, true);
  tool->Tick(0.02f);
  EXPECT_EQ(tool->GetPendingStrokeCount(), 0u);
  EXPECT_FALSE(tool->GetPointer(0).m_Down);
}

TEST_F(ScreenCapToolTest, TextBoxesStayOnTheScreenAndTheirNumbersRunOn) {
  saveHost.downsizing = Vec2(0.5f, 1.0f);
  // The counter is static and other tests may have moved it already, so the expected names are
  // counted from its present value.
  const int32_t first = ScreenCapTool::GetLabelCounter();
  for (int opening = 0; opening < 2; ++opening) {
    tool = std::make_unique<ScreenCapTool>();
    tool->GetPanel()->FindChild("TEXT")->FireEvent(ui::eWidgetEvent::LmbRelease);
    ASSERT_TRUE(tool->m_TextMode);
    // Following the pointer: no label until a fresh press.
    Pointer(0, Vec2(0.97f, 0.9f), true);
    tool->Tick(0.02f);
    EXPECT_TRUE(tool->m_TextMode);
    // The same place and the same held button as before; the changed flag alone turns this tick
    // into the one that places the label.
    Pointer(0, Vec2(0.97f, 0.9f), true, true);
    tool->Tick(0.02f);
    EXPECT_FALSE(tool->m_TextMode);
    const std::string name = std::string(ScreenCapTool::kLabelPrefix) + std::to_string(first + opening);
    ui::UIWidget* label = tool->GetPanel()->FindChild(name);
    ASSERT_NE(label, nullptr) << name;
    // 250 pixels of 1000 x 500, the width halved: 0.125 x 0.5, pushed left and up.
    EXPECT_NEAR(label->GetPosition().x, 1.0f - 0.125f, 1e-5f);
    // With its corner at the pointer the label would reach x 0.97 + 0.125 = 1.095 and y 0.9 + 0.5
    // = 1.4. It is moved back until it ends at 1, which puts the corner at 0.875 and 0.5.
    EXPECT_NEAR(label->GetPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(label->GetSize().x, 0.125f, 1e-5f);
    EXPECT_EQ(label->GetSourceText(), "enter text...");
    EXPECT_TRUE(label->m_Text.IsEditable());
    EXPECT_EQ(Manager2().GetFocusedText(), &label->m_Text);
    // A placed label is painted over like the picture.
    Pointer(0, Vec2(0.95f, 0.8f), true);
    tool->Tick(0.02f);
    // The point (0.95, 0.8) lies inside the label, which spans 0.875 to 1 across and 0.5 to 1
    // down, so labels do not block painting as the tool's buttons do.
    EXPECT_EQ(tool->GetPendingStrokeCount(), 1u);
    tool.reset();
    ReleasePointers();
  }
  EXPECT_EQ(ScreenCapTool::GetLabelCounter(), first + 2);
}

TEST_F(ScreenCapToolTest, SavingQueuesOneJpegPerFrameAndNeverReusesATakenName) {
  // The name contains a local date, so the zone is pinned and tzset makes the C library read it.
  // 1404475200 is noon UTC on 4 July 2014, written as month_day_year without leading zeros and
  // followed by the raw seconds.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(ScreenCapTool::MakeFileName("shots/", 1404475200), "shots/Screencap_7_4_2014_1404475200");
  tool = std::make_unique<ScreenCapTool>();
  ui::UIWidget* save = tool->GetPanel()->FindChild("SAVE");
  save->FireEvent(ui::eWidgetEvent::LmbRelease);
  const std::string first = tool->GetLastSaved();
  save->FireEvent(ui::eWidgetEvent::LmbRelease);
  ASSERT_NE(graphics->GetPendingScreenshot(), nullptr);
  EXPECT_EQ(graphics->GetPendingScreenshot()->m_Flags, ScreenshotJob::eFlags::Jpeg);
  // The second call in the frame replaced the first: one job, one file.
  EXPECT_EQ(tool->GetLastSaved(), first);
  EXPECT_EQ(graphics->GetPendingScreenshot()->m_BasePath, first);
  EXPECT_EQ(first.rfind(m_Dir.Path() + "/Screencap_", 0), 0u) << first;
  // Once the first is written, a save in the same second takes the next number.
  m_Dir.Write(first.substr(m_Dir.Path().size() + 1) + ".jpg", "x");
  m_Dir.Write(first.substr(m_Dir.Path().size() + 1) + "_2.jpg", "x");
  // The plain name and "_2" both exist as .jpg files, so the search moves on to 3. Numbering
  // starts at 2; there is no "_1".
  EXPECT_EQ(ScreenCapTool::FreeName(first), first + "_3");
  saveHost.hasWindow = false;
  EXPECT_FALSE(tool->Save());
}

}  // namespace
