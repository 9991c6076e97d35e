// The particle widget: emitting over its rectangle, drawn in the panel's pass
// or over the panel with ForceOnTop, nothing drawn while the UI has no camera,
// the same file refused, and what it saves.
#include "engine/part2d/ui_part2d_widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/abstract_camera.h"
#include "engine/part2d/part2d.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/memory_file.h"
#include "tests/part2d/part2d_fixture.h"
#include "tests/util/log_capture.h"

namespace {

using math::Vec2;

// Begin and End succeed without issuing any draw of their own, so the calls counted in these tests
// come from the widgets and not from the camera.
class StillCamera : public camera::AbstractCamera {
 public:
  StillCamera()
      : AbstractCamera(math::Vec3(0, 0, -20), math::Vec3(0, 0, 0), math::Vec3(0, 1, 0), 60.0f, 1.0f, 1.0f, 100.0f) {}
  bool Begin(bool) override { return true; }
  bool End() override { return true; }
};

// The fixture lends the address of its own camera to the manager, which is a singleton and
// outlives each test, so TearDown has to undo every setting SetUp makes there.
class Part2DWidgetTest : public part2dtest::Part2DTest {
 protected:
  void SetUp() override {
    Part2DTest::SetUp();
    part2d::InstallParticleWidget();
    Solid("box.png", 8, 8, 0xFF0000FFu);
    // The two groups differ in MaxC, 8 against 3, so a test can tell which file is loaded. The 5 s
    // lifespan outlasts the 0.05 s ticks used here, so no particle dies halfway through a check.
    Group("sparks.p2d", "MaxC = 8, GenRate = 0.01, Lifespan = { 5, 5 }");
    Group("rain.p2d", "MaxC = 3, GenRate = 0.01, Lifespan = { 5, 5 }");
    Manager().m_Camera = &m_Camera;
  }
  void TearDown() override {
    // Panels and the held widget go first, while the camera, the widget maker and the base fixture
    // are still in place. The null camera afterwards keeps the manager from pointing into a
    // destroyed fixture.
    Manager().RemoveAllPanels();
    m_Widget.reset();
    Manager().m_Camera = nullptr;
    Manager().SetWidgetMaker(ui::eWidgetKind::Part2D, nullptr);
    Part2DTest::TearDown();
  }
  static ui::UIManager& Manager() { return ui::UIManager::Instance(); }

  // Builds a widget the way a script would: the table becomes the global W and the manager creates
  // the widget from it. The fixture owns the result, so a second call deletes the widget returned
  // by the first.
  ui::UIWidget* FromTable(const std::string& table) {
    LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
    {
      EXPECT_EQ(state->DoString(("W = " + table).c_str()), 0) << table;
      // The object returned by GetGlobal is a temporary that dies with this statement, before the
      // state it belongs to is destroyed below.
      m_Widget.reset(Manager().CreateWidgetFromTable(nullptr, state->GetGlobal("W")));
    }
    LuaPlus::LuaState::Destroy(state);
    return m_Widget.get();
  }
  static std::string Saved(ui::UIWidget& widget) {
    script::WriteLua w;
    w.OpenMemory();
    widget.SaveExtra(w);
    // The cast relies on OpenMemory having been called above. The bytes are copied out with their
    // size, because the file goes away with the writer and need not end in a zero.
    auto* file = static_cast<util::MemoryFile*>(w.GetFile());
    return std::string(reinterpret_cast<const char*>(file->Data()), file->Size());
  }
  // How many draws used the picture, and the index of the first and of the last.
  int Draws(const Image* picture, int* first = nullptr, int* last = nullptr) const {
    int n = 0;
    for (size_t i = 0; i < graphics->m_Calls.size(); ++i) {
      // A null picture matches every call. For recorded pictures A, B, A, asking for A returns 2
      // with first 0 and last 2; without a match both outputs keep the caller's values.
      if (!picture || graphics->m_Calls[i].m_Textures[0] != picture) continue;
      if (n++ == 0 && first) *first = static_cast<int>(i);
      if (last) *last = static_cast<int>(i);
    }
    return n;
  }

  StillCamera m_Camera;
  std::unique_ptr<ui::UIWidget> m_Widget;
  testutil::LogCapture log;
};

TEST_F(Part2DWidgetTest, EmitsOverItsRectangleAndRefusesTheSameFile) {
  auto* w = dynamic_cast<ui::UIPart2DWidget*>(
      FromTable("{ Name = 'fx', Type = 'part2d', Pos = { 0.2, 0.4 }, Size = { 0.3, 0.1 }, Partsys = 'sparks.p2d' }"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetType(), ui::eWidgetKind::Part2D);
  part2d::Part2D* system = w->GetSystem();
  ASSERT_NE(system, nullptr);
  w->Tick(0.05f);
  const part2d::Part2DGroup& g = *system->GetGroup(0);
  ASSERT_GT(g.m_Live, 1);
  // The walk covers all m_MaxC slots and skips dead ones, since the live count alone does not say
  // which slots are in use.
  for (int32_t i = 0; i < g.m_MaxC; ++i) {
    const part2d::Particle& p = g.GetParticles()[i];
    if (!p.alive) continue;
    // Pos 0.2, 0.4 with Size 0.3, 0.1 spans x 0.2 to 0.5 and y 0.4 to 0.5; 0.05 of slack is
    // allowed on each side.
    EXPECT_GE(p.position.x, 0.2f - 0.05f);
    EXPECT_LE(p.position.x, 0.5f + 0.05f);
    EXPECT_GE(p.position.y, 0.4f - 0.05f);
    EXPECT_LE(p.position.y, 0.5f + 0.05f);
  }
  const int32_t live = g.m_Live;
  // Naming the current file again must leave the same system with the same particles, and each
  // attempt logs one more warning: 1 after the first, 2 after the second.
  for (int call = 1; call <= 2; ++call) {
    w->SetPartFile("sparks.p2d");
    EXPECT_EQ(w->GetSystem(), system);
    EXPECT_EQ(w->GetSystem()->GetGroup(0)->m_Live, live);
    EXPECT_EQ(log.Count(util::MSG_WARNING, "Trying to re-set the file. Reset instead?"), call);
  }
  // A different file does replace the system, so the earlier pointer and group reference are not
  // used from here on.
  w->SetPartFile("rain.p2d");
  ASSERT_NE(w->GetSystem(), nullptr);
  EXPECT_EQ(w->GetSystem()->GetGroup(0)->m_MaxC, 3);
  w->SetPartFile("");
  EXPECT_EQ(w->GetSystem(), nullptr);
}

TEST_F(Part2DWidgetTest, DrawnInTheFirstPassOrOverThePanelAndNeverWithoutACamera) {
  ui::UIWidget* panel = Manager().CreateEmptyPanel("fxpanel");
  panel->Init("fxpanel", Vec2(0, 0), Vec2(1, 1));
  auto* fx = new ui::UIPart2DWidget(panel, "fx");
  fx->Init("fx", Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f));
  ASSERT_TRUE(panel->AddChild(fx));
  fx->SetPartFile("sparks.p2d");
  // A sibling drawn after the particles in the panel's own order.
  auto* box = new ui::UIWidget(panel, "box");
  box->Init("box", Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f));
  ASSERT_TRUE(panel->AddChild(box));
  ASSERT_TRUE(box->SetImage(0, "box.png"));
  Manager().AddExistingPanel(panel);
  fx->Tick(0.05f);
  // The particle picture and the box picture are what tell the two widgets apart in the recorded
  // calls.
  const Image* dot = fx->GetSystem()->GetGroup(0)->m_Sprite.GetImage();
  const Image* boxImage = box->m_StateImages[0].GetImage();
  ASSERT_NE(dot, nullptr);
  ASSERT_NE(boxImage, nullptr);

  graphics->m_Calls.clear();
  Manager().Render(Vec2(0, 0), 1.0f);
  int first = -1, last = -1, boxFirst = -1, boxLast = -1;
  EXPECT_GT(Draws(dot, &first, &last), 0);
  ASSERT_EQ(Draws(boxImage, &boxFirst, &boxLast), 1);
  EXPECT_LT(last, boxFirst);  // under its later sibling

  fx->m_ForceOnTop = true;
  graphics->m_Calls.clear();
  // With the flag set, the widget's ordinary Render draws no particles. Those found after the
  // manager's Render therefore come from a separate step that runs after the panel's widgets.
  fx->Render(false);
  EXPECT_EQ(Draws(dot), 0);
  Manager().Render(Vec2(0, 0), 1.0f);
  ASSERT_GT(Draws(dot, &first, &last), 0);
  ASSERT_EQ(Draws(boxImage, &boxFirst, &boxLast), 1);
  EXPECT_GT(first, boxLast);  // over the panel's other widgets

  Manager().m_Camera = nullptr;
  const int32_t before = fx->GetSystem()->GetGroup(0)->m_Live;
  // The calls are cleared once for both frames below, one with ForceOnTop and one without, so the
  // single zero count covers both ways of drawing.
  graphics->m_Calls.clear();
  fx->Tick(0.05f);
  Manager().Render(Vec2(0, 0), 1.0f);
  fx->m_ForceOnTop = false;
  Manager().Render(Vec2(0, 0), 1.0f);
  EXPECT_EQ(Draws(dot), 0);
  EXPECT_GT(fx->GetSystem()->GetGroup(0)->m_Live, before);  // it keeps simulating
}

TEST_F(Part2DWidgetTest, SavesItsFileAndFlagOnlyWithASystem) {
  auto* w = dynamic_cast<ui::UIPart2DWidget*>(
      FromTable("{ Name = 'fx', Type = 'part2d', Size = { 0.1, 0.1 }, Partsys = 'sparks.p2d', ForceOnTop = true }"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->m_ForceOnTop);
  const std::string saved = Saved(*w);
  EXPECT_NE(saved.find("Partsys = \"sparks.p2d\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("ForceOnTop = 1"), std::string::npos) << saved;
  // CreateNew gives a blank widget of the same type, not a copy: it has neither the system nor the
  // flag, which makes it the case where nothing is saved.
  std::unique_ptr<ui::UIWidget> clone(w->CreateNew());
  auto* copy = dynamic_cast<ui::UIPart2DWidget*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetSystem(), nullptr);
  EXPECT_FALSE(copy->m_ForceOnTop);
  const std::string empty = Saved(*copy);
  EXPECT_EQ(empty.find("Partsys"), std::string::npos) << empty;
  EXPECT_EQ(empty.find("ForceOnTop"), std::string::npos) << empty;
}

}  // namespace
