// UI states: panels loaded hidden and shown while entered, the scene script
// beside a panel, keyboard navigation, keys kept from the scene while a
// popup or the console has them, ticking and drawing order, a camera that
// cannot draw, and missing panels and widgets.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/camera/abstract_camera.h"
#include "engine/gameflow/state_scene.h"
#include "engine/gameflow/tex_mem_overlay.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/gameflow/ui_state.h"
#include "engine/render/graphics.h"
#include "tests/gameflow/game_flow_support.h"
#include "tests/ui/panel_test_support.h"

namespace {

using flowtest::Calls;
using flowtest::WithTime;
using gameflow::UIState;
using math::Vec2;

// Runs UI states against a scene, a camera and a host that write every step of interest into one
// list, so tests compare order as well as content. A state builds its scene through a factory
// function that takes no arguments, and this pointer is how such a scene finds the list of the
// running test. The fixture sets it before a state is created and clears it after the states are
// deleted. States belong to the flow manager, which is reached through Flow(), while Manager() is
// the UI manager. Since building a state already produces entries, many tests clear the list
// before the part they check.
Calls* g_SceneCalls = nullptr;

// Scene double that does no work. It notes calls under the prefix "scene:", which keeps them apart
// from the entries of the host and the state hooks in the same list.
class RecordingScene : public gameflow::StateScene {
 public:
  bool Load(const std::string& path) override { return Add("Load " + path), true; }
  void Reset() override { Add("Reset"); }
  void Tick(float dt) override { Add(WithTime("Tick", dt)); }
  bool IsEditorOpen() const override { return m_EditorOpen; }
  void EdgeScroll(const Vec2&, float) override { Add("EdgeScroll"); }
  void SetCameraPosition(const Vec2& p) override { m_Camera = p; }
  Vec2 GetCameraPosition() const override { return m_Camera; }
  void Render(float zoom) override { Add(WithTime("Render", zoom)); }
  void RenderFront(float zoom) override { Add(WithTime("RenderFront", zoom)); }
  bool OnKeyDown(int32_t key) override { return Add("Key " + std::to_string(key)), true; }
  void OnKeyHeld(int32_t key) override { Add("Held " + std::to_string(key)); }
  // Returns false without an entry, so a pointer move appears in the list only through the drag
  // call.
  bool OnMouseMove(int32_t, const Vec2&) override { return false; }
  bool OnMousePress(int32_t, const Vec2&) override { return Add("Press"), false; }
  bool OnMouseRelease(int32_t, const Vec2&) override { return Add("Release"), false; }
  void OnMouseDrag(int32_t, const Vec2&) override { Add("Drag"); }
  void OnMouseWheel(int32_t steps, const Vec2&) override { Add("Wheel " + std::to_string(steps)); }

  static std::unique_ptr<gameflow::StateScene> Make() { return std::make_unique<RecordingScene>(); }

  // Without a current list the entry is dropped, so a scene can be used before the list is set or
  // after it is cleared.
  void Add(const std::string& what) const {
    if (g_SceneCalls) g_SceneCalls->push_back("scene:" + what);
  }
  bool m_EditorOpen = false;
  // Starts away from the origin; otherwise the test that drawing ends with the camera at (0, 0)
  // would pass without anything having moved it.
  Vec2 m_Camera{0.3f, 0.4f};
};

// Camera whose Begin succeeds or fails as a test chooses, to reach the path where a state cannot
// draw.
class TestCamera : public camera::AbstractCamera {
 public:
  TestCamera() : AbstractCamera(math::Vec3(0, 0, 0), math::Vec3(0, 0, 1), math::Vec3(0, 1, 0), 30.0f, 1.0f, 1.0f, 10.0f) {}
  bool Begin(bool) override { return m_Begins; }
  bool End() override { return true; }
  bool m_Begins = true;
};

// A state whose hooks write into the same list.
class HookedState : public UIState {
 public:
  // The base constructor runs before m_Calls is bound and before these overrides take effect, so
  // the list gets hook entries only from calls made after construction.
  HookedState(Calls& calls, camera::AbstractCamera* cam, const std::string& file)
      : UIState(cam, file), m_Calls(calls) {}
  bool RenderBackHook() override { return m_Calls.push_back("back hook"), true; }
  bool RenderFrontHook() override { return m_Calls.push_back("front hook"), true; }
  void OnFirstTick() override { m_Calls.push_back("first tick"); }
  Calls& m_Calls;
};

// Three buttons below each other, in the order a, b, c that UseButtons turns into the indices 0, 1
// and 2.
constexpr const char* kMenu = R"lua(Panel = { Name = "menu", Size = { 1, 1 }, Children = {
  { Name = "a", Pos = { 0, 0 }, Size = { 0.2, 0.1 } },
  { Name = "b", Pos = { 0, 0.2 }, Size = { 0.2, 0.1 } },
  { Name = "c", Pos = { 0, 0.4 }, Size = { 0.2, 0.1 } } } })lua";

class UIStateTest : public paneltest::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Flow().Reset();
    Flow().SetHost(&host);
    Flow().m_ResetTime = -100.0f;
    g_SceneCalls = &calls;
    // The factory has to be in place before a state is built, because the scene is created, loaded
    // and ticked once during construction.
    gameflow::StateScene::SetFactory(&RecordingScene::Make);
    // The popup manager is shared by the process. These two fields decide which keys a scene gets,
    // so they are put back before and after each test.
    gameflow::UIPopupManager::Instance().m_ActivePopups = 0;
    gameflow::UIPopupManager::Instance().m_ConfirmKeyBound = false;
  }
  void TearDown() override {
    // Shutdown comes first: it exits and deletes the states, which may still call the host, the
    // camera and their scenes. Only then are the host, the factory and the list pointer taken
    // away.
    Flow().Shutdown();
    Flow().Reset();
    Flow().SetHost(nullptr);
    gameflow::StateScene::SetFactory(nullptr);
    gameflow::UIPopupManager::Instance().m_ActivePopups = 0;
    gameflow::UIPopupManager::Instance().m_ConfirmKeyBound = false;
    g_SceneCalls = nullptr;
    PanelTest::TearDown();
  }
  static gameflow::GameFlowManager& Flow() { return gameflow::GameFlowManager::Instance(); }

  // A registered state over the menu layout.
  HookedState* Menu(const std::string& name = "menu") {
    File("ui/menu.ui", kMenu);
    // The flow manager takes over this state and deletes it in Shutdown, so tests hold plain
    // pointers and never delete them.
    auto* state = new HookedState(calls, &cam, "ui/menu.ui");
    return static_cast<HookedState*>(Flow().AddTransitionState(name, state));
  }
  // The cast holds because the factory set in SetUp makes nothing but RecordingScene.
  RecordingScene* SceneOf(UIState* state) { return static_cast<RecordingScene*>(state->GetScene()); }
  // Fills the navigation list in the order a, b, c and logs both events that navigation can send
  // to a button: the release and the right key.
  void UseButtons(UIState* state) {
    for (const char* name : {"a", "b", "c"}) state->m_NavButtons.push_back(state->GetWidget(name));
    for (ui::UIWidget* w : state->m_NavButtons) {
      w->SetEventHandler(ui::eWidgetEvent::LmbRelease, m_Log.Handler());
      w->SetEventHandler(ui::eWidgetEvent::RightKey, m_Log.Handler());
    }
  }
  static input::KeyState Key(int32_t code) {
    input::KeyState key;
    key.m_Code = code;
    key.m_Down = true;
    return key;
  }

  Calls calls;
  // The host keeps a reference to calls, so calls is declared before it and is destroyed after it.
  flowtest::RecordingHost host{calls};
  TestCamera cam;
};

TEST_F(UIStateTest, PanelsLoadHiddenShowWhileEnteredAndTheListenersFollow) {
  HookedState* state = Menu();
  ASSERT_EQ(state->m_Panels.size(), 1u);
  ui::UIWidget* panel = state->m_Panels[0];
  EXPECT_EQ(panel->GetName(), "menu");
  EXPECT_FALSE(panel->IsVisible());
  // The qualified name is needed because the state inherits an m_Enabled from each of its input
  // listeners.
  EXPECT_FALSE(state->input::KeyboardListener::m_Enabled);
  EXPECT_EQ(state->GetLayout(), "ui/menu.ui");
  EXPECT_EQ(state->GetTypeName(), "ui_state");

  Flow().JumpToState(state);
  EXPECT_TRUE(panel->IsVisible());
  EXPECT_TRUE(state->input::MouseListener::m_Enabled);
  EXPECT_TRUE(state->input::GestureListener::m_Enabled);
  EXPECT_TRUE(state->IsActive());

  Flow().Shutdown();  // exits the state before deleting it
  // The panel outlives its state: it is hidden when the state exits and can still be asked here.
  EXPECT_FALSE(panel->IsVisible());
}

TEST_F(UIStateTest, AnEnteredStateLendsItsCameraToTheUIUntilItIsGone) {
  // Starts from no camera, so the next checks show that building a state leaves the UI alone and
  // entering it sets the camera.
  Manager().m_Camera = nullptr;
  HookedState* state = Menu();
  EXPECT_EQ(Manager().m_Camera, nullptr);
  Flow().JumpToState(state);
  EXPECT_EQ(Manager().m_Camera, &cam);
  Flow().Shutdown();  // the state is deleted: the manager keeps no camera of it
  EXPECT_EQ(Manager().m_Camera, nullptr);
}

// One combination of script files beside the panel, with the loads expected in order. The name
// becomes the suffix of the test.
struct ScriptCase {
  const char* name;
  bool compiled;
  bool source;
  Calls loads;
};

class SceneScriptTest : public UIStateTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(SceneScriptTest, TheScriptsBesideAPanelLoadCompiledFirst) {
  const ScriptCase& c = GetParam();
  // The contents do not matter, since the recording scene notes only the path. The files must
  // exist before Menu() builds the state, because that is when they are looked for.
  if (c.compiled) File("ui/menu.luac", "-- compiled");
  if (c.source) File("ui/menu.lua", "-- source");
  Menu();
  Calls loads;
  for (const std::string& call : calls) {
    // rfind with position 0 is a prefix test. It keeps the loads and drops the other entries made
    // during construction.
    if (call.rfind("scene:Load", 0) == 0) loads.push_back(call);
  }
  EXPECT_EQ(loads, c.loads);
  // The scene gets its warm-up tick at construction either way.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "scene:Tick 0.1"), calls.end());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneScriptTest,
    ::testing::Values(ScriptCase{"Both", true, true, {"scene:Load ui/menu.luac", "scene:Load ui/menu.lua"}},
                      ScriptCase{"SourceOnly", false, true, {"scene:Load ui/menu.lua"}},
                      ScriptCase{"CompiledOnly", true, false, {"scene:Load ui/menu.luac"}},
                      ScriptCase{"Neither", false, false, {}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST_F(UIStateTest, AMissingPanelOrWidgetIsLoggedAndSkipped) {
  auto* state = new UIState(&cam, "ui/absent.ui");
  Flow().AddTransitionState("lost", state);
  EXPECT_TRUE(state->m_Panels.empty());
  // The file name is kept although no panel came of it.
  EXPECT_EQ(state->m_PanelFiles, (std::vector<std::string>{"ui/absent.ui"}));
  EXPECT_FALSE(state->AddPanelShown("ui/absent_too.ui"));
  EXPECT_EQ(state->GetWidget("play"), nullptr);
  state->SetEventHandler("play", ui::eWidgetEvent::LmbRelease, m_Log.Handler());
  // One message comes from GetWidget and one from SetEventHandler. The name lost in the text is
  // the one the state was registered under.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "No ui Widget play exists in the panel/state lost"), 2);
  // Entering and ticking a state without panels is harmless.
  Flow().JumpToState(state);
  EXPECT_TRUE(state->Tick(0.05f));
  EXPECT_TRUE(state->IsActive());
}

// A selected index, a vertical step and the index expected after it, for a list of three buttons.
struct NavCase {
  int32_t start;
  int32_t vertical;
  int32_t expected;
};

TEST_F(UIStateTest, NavigationWrapsBothWaysAndAnActionReleasesTheButton) {
  HookedState* state = Menu();
  UseButtons(state);
  // Up from 0 wraps to 2, down from 2 wraps to 0, 1 goes to 2, and a step of 0 stays at 1.
  for (const NavCase& c : {NavCase{0, -1, 2}, NavCase{2, 1, 0}, NavCase{1, 1, 2}, NavCase{1, 0, 1}}) {
    state->m_SelectedButton = c.start;
    host.m_Sounds.clear();
    state->OnUIEvent(0, c.vertical, 0);
    EXPECT_EQ(state->m_SelectedButton, c.expected) << c.start << " " << c.vertical;
    // Only a real move makes a sound, but the selected button is made the active widget in every
    // case, also for a step of 0.
    EXPECT_EQ(host.m_Sounds, c.vertical ? Calls{"button_rollover"} : Calls{});
    EXPECT_EQ(Manager().GetActiveWidget(), state->m_NavButtons[static_cast<size_t>(c.expected)]);
  }
  host.m_Sounds.clear();
  // The last case left index 1 selected, so both events go to b. The action's release comes before
  // the right key, and each plays its own press sound.
  state->OnUIEvent(1, 0, 1);
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"b:lmb_release", "b:right_key"}));
  EXPECT_EQ(host.m_Sounds, (Calls{"button_press", "button_press"}));
}

TEST_F(UIStateTest, BackNavigationNeedsABackState) {
  HookedState* menu = Menu();
  UseButtons(menu);
  menu->m_SelectedButton = 2;
  // Without a back state the action goes on to the selected button.
  menu->OnUIEvent(0, 0, -1);
  EXPECT_EQ(Manager().GetActiveWidget(), menu->GetWidget("c"));
  // No state was entered in this test, so null here shows that the back action led nowhere.
  EXPECT_EQ(Flow().GetCurrentState(), nullptr);

  // The state names itself as its back state, so the test needs no second one: going back makes
  // menu the current state.
  menu->m_BackStateName = "menu";
  // The vertical step of 1 would wrap from 2 to 0. The selection stays at 2 because going back
  // ends the handling of the event.
  menu->OnUIEvent(0, 1, -1);
  EXPECT_EQ(menu->m_SelectedButton, 2);  // back only, no navigation
  EXPECT_EQ(Flow().GetCurrentState(), menu);
  // Navigation over no buttons does nothing.
  auto* empty = new UIState(&cam, "");
  Flow().AddTransitionState("empty", empty);
  empty->OnUIEvent(0, 1, 1);
  EXPECT_EQ(empty->m_SelectedButton, 0);
}

// A key together with the popup, confirm key and console settings it meets, and whether the scene
// should get it.
struct KeyCase {
  const char* name;
  int32_t key;
  int popups;
  bool confirmBound;
  bool consoleOpen;
  bool reaches;
};

class SceneKeyTest : public UIStateTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SceneKeyTest, KeysReachTheSceneUnlessAPopupOrTheConsoleHasThem) {
  const KeyCase& c = GetParam();
  HookedState* state = Menu();
  // The count is set directly, so no real popup has to be loaded to make one active.
  gameflow::UIPopupManager::Instance().m_ActivePopups = c.popups;
  gameflow::UIPopupManager::Instance().m_ConfirmKeyBound = c.confirmBound;
  host.m_ConsoleOpen = c.consoleOpen;
  // Drops the entries made while the state was built, so that only the key can appear.
  calls.clear();
  state->KeyDown(Key(c.key));
  EXPECT_EQ(calls, c.reaches ? Calls{"scene:Key " + std::to_string(c.key)} : Calls{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneKeyTest,
    ::testing::Values(KeyCase{"EscapeAlone", 27, 0, false, false, true},
                      KeyCase{"EscapeUnderAPopup", 27, 1, false, false, false},
                      KeyCase{"EnterUnderAPopupUnbound", 13, 1, false, false, true},
                      KeyCase{"EnterUnderAPopupBound", 13, 1, true, false, false},
                      KeyCase{"OtherKeyUnderAPopup", 65, 1, true, false, true},
                      KeyCase{"ConsoleOpen", 65, 0, false, true, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(UIStateTest, PointerAndHeldKeysGoToTheScene) {
  HookedState* state = Menu();
  calls.clear();
  input::ButtonState button;
  input::MouseInfo mouse;
  state->KeyHeld(Key(40));
  state->MouseButtonPressed(button, mouse);
  state->MouseButtonReleased(button, mouse);
  state->MouseWheel(-1, mouse);
  // The scene declines the move itself, and the state then passes it on as a drag.
  state->MouseMove(Vec2(0, 0), Vec2(0.5f, 0.5f));
  state->GestureBegin(0.1f, 0.1f, 1);  // not the first pointer
  // A zoom gesture reaches the scene as a wheel step, here 1. The GestureBegin above leaves no
  // entry because its pointer is not the first.
  state->GestureZoom(0.1f, 0.1f, 1.0f);
  // From here on the state keeps input from its scene, so the second KeyHeld adds nothing to the
  // list.
  state->m_NoScene = true;
  state->KeyHeld(Key(40));
  EXPECT_EQ(calls, (Calls{"scene:Held 40", "scene:Press", "scene:Release", "scene:Wheel -1", "scene:Drag",
                          "scene:Wheel 1"}));
}

TEST_F(UIStateTest, TicksRunTheSceneTheUIAndTheFirstTickOncePerEntryAndTransition) {
  HookedState* state = Menu();
  Flow().JumpToState(state);
  calls.clear();
  state->Tick(0.05f);
  state->Tick(0.05f);
  EXPECT_EQ(calls, (Calls{"scene:Tick 0.05", "TickUI 0.05", "first tick", "scene:Tick 0.05", "TickUI 0.05"}));
  // A tick during a transition arms the first tick hook again, so the next normal tick reports it
  // once more.
  state->TransitionTick(0.05f);
  calls.clear();
  state->Tick(0.05f);
  EXPECT_EQ(calls, (Calls{"scene:Tick 0.05", "TickUI 0.05", "first tick"}));

  // The scene's editor takes the main panel's input and scrolls at the edges.
  SceneOf(state)->m_EditorOpen = true;
  calls.clear();
  state->Tick(0.05f);
  EXPECT_EQ(calls, (Calls{"scene:Tick 0.05", "scene:EdgeScroll", "TickUI 0.05"}));
  EXPECT_FALSE(state->m_Panels[0]->m_Active);
  SceneOf(state)->m_EditorOpen = false;
  state->Tick(0.05f);
  EXPECT_TRUE(state->m_Panels[0]->m_Active);
}

TEST_F(UIStateTest, ASceneDrawsBehindAndInFrontOfThePanelsAndItsCameraEndsAtTheOrigin) {
  HookedState* state = Menu();
  calls.clear();
  state->RenderScene(true, true);
  // Each hook follows its own layer: the back hook comes after the scene's back drawing and before
  // its front drawing.
  EXPECT_EQ(calls, (Calls{"scene:Render 1", "back hook", "scene:RenderFront 1", "front hook"}));
  EXPECT_EQ(SceneOf(state)->GetCameraPosition().x, 0.0f);
  EXPECT_EQ(SceneOf(state)->GetCameraPosition().y, 0.0f);
  calls.clear();
  // This call draws only the back layer, at the zoom passed in, and leaves the camera where it was
  // told to go; RenderScene puts it back at the origin.
  state->RenderLayers(Vec2(0.25f, 0.0f), 0.5f, false, false);
  EXPECT_EQ(calls, (Calls{"scene:Render 0.5", "back hook"}));
  EXPECT_EQ(SceneOf(state)->GetCameraPosition().x, 0.25f);
}

// Entering draws the scene once to warm it up, within a frame only: outside
// one the device refuses every draw.
TEST_F(UIStateTest, EnteringWarmsTheSceneUpWithinAFrameOnly) {
  HookedState* state = Menu();
  Graphics* graphics = Graphics::Instance();
  ASSERT_NE(graphics, nullptr);
  // Counts only back layer draws at zoom 1, so other entries made by BeforeEnter do not matter.
  const auto renders = [this] { return std::count(calls.begin(), calls.end(), "scene:Render 1"); };
  ASSERT_FALSE(graphics->IsInScene());
  calls.clear();
  state->BeforeEnter();
  EXPECT_EQ(renders(), 0);
  ASSERT_TRUE(graphics->BeginScene());
  calls.clear();
  state->BeforeEnter();
  EXPECT_EQ(renders(), 1);
  graphics->EndScene();
}

TEST_F(UIStateTest, AFrameDrawsTheSceneAndPanelsAndACameraThatCannotBeginMakesTheLoopRecover) {
  HookedState* state = Menu();
  Flow().JumpToState(state);
  calls.clear();
  EXPECT_TRUE(state->Render());
  EXPECT_EQ(calls, (Calls{"scene:Render 1", "back hook", "scene:RenderFront 1", "front hook"}));

  cam.m_Begins = false;
  EXPECT_FALSE(state->Render());
  // The frame clock is set by hand, so the loop's step does not depend on how fast the test runs.
  util::FrameTimer::Instance().m_FrameTime = 0.05f;
  util::FrameTimer::Instance().m_TotalTime = 10.0f;
  calls.clear();
  Flow().GameLoop();
  // The failed Render reaches the host through the loop, which is where recovery begins.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "OnRenderFailed"), calls.end());
  // A state without a camera reports failure in the same way and does not crash.
  auto* blind = new UIState(nullptr, "");
  Flow().AddTransitionState("blind", blind);
  EXPECT_FALSE(blind->Render());
}

TEST_F(UIStateTest, WidgetCallbacksRunWhenTheirWidgetIsReleased) {
  HookedState* state = Menu();
  Calls pressed;
  state->SetWidgetCallback("b", [&pressed](int32_t, int32_t) { pressed.push_back("b"); });
  // No panel has this widget, yet the callback is kept under its name, and PressWidget can still
  // run it.
  state->SetWidgetCallback("elsewhere", [&pressed](int32_t, int32_t) { pressed.push_back("elsewhere"); });
  EXPECT_TRUE(state->GetWidget("b")->FireEvent(ui::eWidgetEvent::LmbRelease));
  // The widget exists but has no callback, so the event is not taken; PressWidget gives the same
  // answer below.
  EXPECT_FALSE(state->GetWidget("a")->FireEvent(ui::eWidgetEvent::LmbRelease));
  EXPECT_TRUE(state->PressWidget("elsewhere", 0, 0));
  EXPECT_FALSE(state->PressWidget("a", 0, 0));
  EXPECT_EQ(pressed, (Calls{"b", "elsewhere"}));
  // A name no panel has is not an error: layouts differ.
  EXPECT_EQ(log.Count(util::MSG_ERROR, "elsewhere"), 0);
}

TEST_F(UIStateTest, TheScreenshotToolOpensInDeveloperBuildsOnlyAndTakesTheTicksUntilExit) {
  HookedState* state = Menu();
  state->OpenScreenshotTool();
  EXPECT_FALSE(state->IsScreenshotToolOpen()) << "the shipped game never opens it";
  host.m_Developer = true;
  input::Mouse& mouse = input::Mouse::Instance();
  // Five pointers are held down, one more than the limit of four, so the key press that follows
  // opens the tool.
  for (int32_t i = 0; i < 5; ++i) mouse.m_Mice[i].m_Buttons[0].m_Down = true;
  state->KeyDown(Key('A'));  // more than four pointers down
  // The mouse is shared by the process, so the buttons are released before the assertion; a
  // failure there would otherwise leave them down for later tests.
  for (int32_t i = 0; i < 5; ++i) mouse.m_Mice[i].m_Buttons[0].m_Down = false;
  ASSERT_TRUE(state->IsScreenshotToolOpen());
  ui::UIWidget* tool = Manager().FindPanel("__SCREENCAP_TOOL");
  ASSERT_NE(tool, nullptr);
  calls.clear();
  state->Tick(0.1f);
  EXPECT_TRUE(calls.empty()) << "neither the scene nor the UI ticks";
  tool->FindChild("EXIT")->FireEvent(ui::eWidgetEvent::LmbRelease);
  // The closing is checked after one more tick, which the state spends on the tool; its panel is
  // then gone from the UI manager too.
  state->Tick(0.1f);
  EXPECT_FALSE(state->IsScreenshotToolOpen());
  EXPECT_EQ(Manager().FindPanel("__SCREENCAP_TOOL"), nullptr);
}

}  // namespace

namespace {

TEST_F(UIStateTest, AShownTextureMemoryPanelIsTickedByTheRunningState) {
  HookedState* state = Menu();
  auto owned = std::make_unique<gameflow::TexMemOverlay>(10.0f);
  // Show takes ownership, so this plain pointer is kept for the count. It is valid only until the
  // overlay is replaced or dropped.
  const gameflow::TexMemOverlay* overlay = owned.get();
  gameflow::TexMemOverlay::Show(std::move(owned));
  state->Tick(0.1f);
  state->Tick(0.1f);
  // The two ticks add up to 0.2 seconds, far below the period of 10.
  EXPECT_EQ(overlay->RefreshCount(), 1u) << "refreshed on the first tick, not again within its period";
  // Drops the overlay, which would otherwise stay shown beyond this test and be ticked by the
  // states of later ones.
  gameflow::TexMemOverlay::Show(nullptr);
}

}  // namespace
