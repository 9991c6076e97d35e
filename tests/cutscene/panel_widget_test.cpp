// The panel widget over a fake UI animation with a clock of its own: showing
// and hiding at once without an entry, intro and exit played to their last
// frame, calls dropped while one plays, the backdrop's fade, and the keys.
#include "engine/cutscene/ui_panel_widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/vfx_entry.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "tests/cutscene/lua_text.h"
#include "tests/ui/sprite_test_support.h"

namespace {

using cutscene::VFXEntry;
using math::Vec2;

// The fake writes its starts, stops and renders here, in order. Tests clear it before the stretch
// they want to compare whole.
std::vector<std::string> g_Calls;

// Ten frames of 0.1 s; only the two files below load.
class FakeUIAnim : public VFXEntry {
 public:
  FakeUIAnim() {
    m_FrameCount = 10;
    m_FrameTime = 0.1f;
  }
  // The name is stored even when the load fails. The paths show what the panel makes of a key:
  // 'slide_in' becomes cutscenes/slide_in.lua.
  bool Load(const std::string& path) override {
    m_Name = path;
    return path == "cutscenes/slide_in.lua" || path == "cutscenes/slide_out.lua";
  }
  bool Clear() override { return true; }
  // The clock is not held at the end or wound back, so noticing that the 1.0 s have passed is up
  // to the panel.
  void Tick(float dt, bool advance) override {
    if (advance) m_Time += dt;
  }
  void Render(const Vec2& offset, float scale) override {
    // std::to_string writes six decimals, which is why the expected texts read 0.000000 and
    // 1.000000.
    g_Calls.push_back("render " + m_Name + " " + std::to_string(offset.x) + " " + std::to_string(scale));
  }
  void RenderEditor(const Vec2&, float) override {}
  bool SaveState(script::WriteLua&) override { return true; }
  bool LoadState(LuaPlus::LuaState*) override { return true; }
  void OnMouseMove(const Vec2&) override {}
  void OnMouseRelease(int32_t, const Vec2&) override {}
  void OnMousePress(int32_t, const Vec2&) override {}
  void OnMouseDrag(const Vec2&, const Vec2&) override {}
  void OnMouseWheel(const Vec2&, float) override {}
  void OnKeyDown(int32_t) override {}
  void OnKeyHeld(int32_t) override {}
  void SetTime(float seconds) override { m_Time = seconds; }
  bool IsEditing() const override { return false; }
  void ToggleEditor() override {}
  void Restart() override { m_Time = 0.0f; }
  void Stop() override { g_Calls.push_back("stop " + m_Name); }
  // Starting winds the clock back, so an entry that is played again does not begin at its old end.
  void Start() override {
    m_Time = 0.0f;
    g_Calls.push_back("start " + m_Name);
  }
  void Unload() override {}
  void Rewind() override {}
  bool HitTest(const Vec2&, bool) override { return false; }
  std::string GetEntryType() const override { return "uianim"; }
  void Clone(VFXEntry*) override {}
};

VFXEntry* MakeFakeUIAnim() { return new FakeUIAnim; }

class PanelWidgetTest : public spritetest::SpriteTest {
 protected:
  // The kind and the panel's maker are registered before any panel is loaded, since both are
  // looked up by the code under test.
  void SetUp() override {
    SpriteTest::SetUp();
    VFXEntry::GetFactory().Register("uianim", &MakeFakeUIAnim, true);
    ui::RegisterPanelWidget();
    g_Calls.clear();
  }
  // Panels go first, as one still playing holds an entry of the cache. Then the cache is shut
  // down, and last the kind and the maker are taken out again so that later tests do not find
  // them.
  void TearDown() override {
    m_Panels.clear();
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    VFXEntry::GetFactory().Register("uianim", nullptr, true);
    ui::UIManager::Instance().SetWidgetMaker(ui::eWidgetKind::Panel, nullptr);
    SpriteTest::TearDown();
  }
  // Builds the panel from a Lua table the way the manager does, with the given keys added to a
  // fixed place and size. The fixture owns the result, so tests use the pointer without deleting
  // it. It returns null after a recorded failure.
  ui::UIPanelWidget* Load(const std::string& keys) {
    testutil::LuaText lua("W = { Type = 'panel', Name = 'p', Pos = {0.2, 0.1}, Size = {0.5, 0.5}, " + keys + " }");
    EXPECT_TRUE(lua.Ran());
    ui::UIWidget* made = ui::UIManager::Instance().CreateWidgetFromTable(nullptr, lua.Global("W"));
    auto* panel = dynamic_cast<ui::UIPanelWidget*>(made);
    EXPECT_NE(panel, nullptr) << "the factory makes the panel class";
    if (!panel) {
      delete made;
      return nullptr;
    }
    m_Panels.emplace_back(panel);
    return panel;
  }
  // Counts the cache entries now taken: 1 while an animation plays and 0 once it is over, so an
  // entry not given back shows up.
  static int32_t InUse() {
    int32_t free = 0, inUse = 0;
    cutscene::VFXEntryCacheSet::Instance().GetCounts(free, inUse);
    return inUse;
  }

  std::vector<std::unique_ptr<ui::UIPanelWidget>> m_Panels;
};

TEST_F(PanelWidgetTest, WithoutAnEntryAPanelShowsAndHidesInTheSameCall) {
  struct Case {
    const char* name;
    const char* keys;
    bool renderTargetsOff;
    bool kindRegistered;
  } cases[] = {
      {"no names", "", false, true},
      {"a file that does not load", "IntroAnim = 'missing', ExitAnim = 'missing'", false, true},
      {"render targets off", "IntroAnim = 'slide_in', ExitAnim = 'slide_out'", true, true},
      {"no animation kind yet", "IntroAnim = 'slide_in', ExitAnim = 'slide_out'", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    graphics->SetRenderTargetsDisabled(c.renderTargetsOff);
    // Unregistered before the panel is loaded and registered again at the end of the loop body, so
    // the cases don't depend on their order.
    if (!c.kindRegistered) VFXEntry::GetFactory().Register("uianim", nullptr, true);
    ui::UIPanelWidget* panel = Load(c.keys);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_Mode, ui::ePanelAnimMode::None);
    panel->Hide();
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(panel->IsPlaying());
    // The mode records the last call even though nothing was played, so it can't be used to tell
    // whether an exit is running; IsPlaying() does that.
    EXPECT_EQ(panel->m_Mode, ui::ePanelAnimMode::Exit);
    panel->Show();
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_EQ(InUse(), 0);
    VFXEntry::GetFactory().Register("uianim", &MakeFakeUIAnim, true);
  }
  graphics->SetRenderTargetsDisabled(false);
  // The fake logs no call in any case, not even where both files exist but render targets are off.
  EXPECT_TRUE(g_Calls.empty());
}

TEST_F(PanelWidgetTest, IntroAndExitPlayToTheLastFrameAndCallsWhileOnePlaysAreDropped) {
  ui::UIPanelWidget* panel =
      Load("IntroAnim = 'slide_in', ExitAnim = 'slide_out', Children = { { Name = 'c', Size = {0.1, 0.1} } }");
  ASSERT_NE(panel, nullptr);
  Solid("c.png", 8, 8);
  panel->FindChild("c")->SetImage(0, "c.png");
  panel->SetVisible(false);
  panel->SetPosition(Vec2(0.4f, 0.4f));  // moved away: the intro starts from where it was loaded

  panel->Show();
  ASSERT_TRUE(panel->IsPlaying());
  EXPECT_TRUE(panel->IsVisible());
  EXPECT_EQ(panel->m_Mode, ui::ePanelAnimMode::Intro);
  // The panel is back at the x of its Pos key, 0.2, and not at the 0.4 it was moved to.
  EXPECT_NEAR(panel->GetPosition().x, 0.2f, 1e-6f);
  EXPECT_EQ(InUse(), 1);
  EXPECT_TRUE(panel->HasMovers());

  panel->Hide();  // during the intro: dropped
  EXPECT_EQ(panel->m_Mode, ui::ePanelAnimMode::Intro);
  // Half of the 1.0 s, so the intro is still running.
  panel->Tick(0.5f);
  ASSERT_TRUE(panel->IsPlaying());
  graphics->m_Calls.clear();
  g_Calls.clear();
  EXPECT_TRUE(panel->Render(false));
  EXPECT_TRUE(graphics->m_Calls.empty()) << "the animation stands in for the children";
  // The animation is drawn at offset 0 and scale 1 although the panel itself stands at 0.2.
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"render cutscenes/slide_in.lua 0.000000 1.000000"}));

  panel->Tick(0.5f);  // the tenth frame: over
  EXPECT_FALSE(panel->IsPlaying());
  EXPECT_TRUE(panel->IsVisible());
  EXPECT_FALSE(panel->HasMovers());
  EXPECT_EQ(InUse(), 0);
  graphics->m_Calls.clear();
  EXPECT_TRUE(panel->Render(false));
  EXPECT_EQ(graphics->m_Calls.size(), 1u) << "the child again, and no image of the panel's own";

  g_Calls.clear();
  panel->Hide();
  ASSERT_TRUE(panel->IsPlaying());
  EXPECT_TRUE(panel->IsVisible()) << "shown while the exit plays";
  panel->Show();  // during the exit: dropped
  EXPECT_EQ(panel->m_Mode, ui::ePanelAnimMode::Exit);
  // 0.4 s and then 0.6 s make up the whole second; the panel must stay visible until the second
  // tick.
  panel->Tick(0.4f);
  EXPECT_TRUE(panel->IsVisible());
  panel->Tick(0.6f);
  EXPECT_FALSE(panel->IsPlaying());
  EXPECT_FALSE(panel->IsVisible());
  EXPECT_FALSE(panel->Render(false));
  // One start and one stop, both of the exit: the dropped Show() began nothing, and the hidden
  // panel drew nothing.
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"start cutscenes/slide_out.lua", "stop cutscenes/slide_out.lua"}));
}

TEST_F(PanelWidgetTest, TheBackdropCoversTheScreenFadingInWithTheIntroAndOutWithTheExit) {
  // The key says 'SHADE' and the child is called 'shade', so the backdrop is found without regard
  // to case.
  ui::UIPanelWidget* panel = Load(
      "IntroAnim = 'slide_in', ExitAnim = 'slide_out', AnimBackgroundWidget = 'SHADE', "
      "Children = { { Name = 'shade', Pos = {0.1, 0.1}, Size = {0.2, 0.2} } }");
  ASSERT_NE(panel, nullptr);
  Solid("shade.png", 8, 8);
  ui::UIWidget* shade = panel->FindChild("shade");
  shade->SetImage(0, "shade.png");
  // A place and size well short of the screen and a half-transparent colour, so that covering the
  // screen and fading both show as changes to the image.
  shade->m_StateImages[0].m_Position = Vec2(0.3f, 0.3f);
  shade->m_StateImages[0].m_Size = Vec2(0.1f, 0.1f);
  shade->m_StateImages[0].m_Colour = 0x80FFFFFFu;
  panel->SetVisible(false);

  struct Step {
    const char* what;
    bool show;
    // After 0.25 of 1.0 s the intro gives 128 * 0.25 = 32 and the exit 128 * 0.75 = 96.
    uint32_t alpha;  // 0x80 times the progress, or one less it
  } steps[] = {{"intro", true, 32}, {"exit", false, 96}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.show) panel->Show();
    else panel->Hide();
    ASSERT_TRUE(panel->IsPlaying());
    panel->Tick(0.25f);
    graphics->m_Calls.clear();
    panel->RenderAt(Vec2(0.0f, 0.0f), 1.0f, false);
    // The single call is the backdrop; the fake animation draws to g_Calls and not to the
    // graphics.
    ASSERT_EQ(graphics->m_Calls.size(), 1u);
    const NullDrawCall& call = graphics->m_Calls[0];
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vertex2D& v : call.m_Vertices2D) {
      minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
      minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
      // The top byte of the colour is the alpha. The tolerance of 1 allows for rounding in the
      // fade.
      EXPECT_NEAR(static_cast<float>(v.colour >> 24), static_cast<float>(s.alpha), 1.0f);
    }
    // Half a pixel up and left of the pixel edges: the whole screen.
    EXPECT_NEAR(minX, -0.5f, 0.01f);
    // The screen is 1000 by 500, so the far edges lie at 999.5 and 499.5.
    EXPECT_NEAR(maxX, 999.5f, 0.01f);
    EXPECT_NEAR(minY, -0.5f, 0.01f);
    EXPECT_NEAR(maxY, 499.5f, 0.01f);
    // The image keeps its own place and colour.
    EXPECT_NEAR(shade->m_StateImages[0].m_Position.x, 0.3f, 1e-6f);
    EXPECT_NEAR(shade->m_StateImages[0].m_Size.x, 0.1f, 1e-6f);
    EXPECT_EQ(shade->m_StateImages[0].m_Colour, 0x80FFFFFFu);
    // Runs the animation past its end. Were the intro still playing, the Hide() of the next step
    // would be dropped.
    panel->Tick(1.0f);
    EXPECT_FALSE(panel->IsPlaying());
  }
}

TEST_F(PanelWidgetTest, KeysAreSavedAndACopyKeepsTheAnimationsButNotTheBackdrop) {
  ui::UIPanelWidget* panel = Load("IntroAnim = 'slide_in', ExitAnim = 'slide_out', AnimBackgroundWidget = 'shade'");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetType(), ui::eWidgetKind::Panel);
  script::WriteLua writer;
  writer.OpenMemory();
  EXPECT_TRUE(panel->SaveExtra(writer));
  const std::string text = testutil::WrittenText(writer);
  // This checks that each key and value appears in the text, not which value belongs to which key.
  for (const char* key : {"IntroAnim", "slide_in", "ExitAnim", "slide_out", "AnimBackgroundWidget", "shade"}) {
    EXPECT_NE(text.find(key), std::string::npos) << key;
  }
  // CreateNew() hands over a new widget that the caller must delete.
  std::unique_ptr<ui::UIWidget> copy(panel->CreateNew());
  auto* twin = dynamic_cast<ui::UIPanelWidget*>(copy.get());
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->m_IntroAnim, "slide_in");
  EXPECT_EQ(twin->m_ExitAnim, "slide_out");
  // The backdrop's name is left empty in the copy, so a copied panel has no backdrop until it is
  // given one.
  EXPECT_EQ(twin->m_BackdropWidget, "");
}

}  // namespace
