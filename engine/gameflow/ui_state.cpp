/*
 * Runs one screen of the game: it loads UI panels and the scene scripts beside them, ticks both,
 * composes the frame and passes input on to the scene. Entering shows the panels, gives the camera
 * to the UI manager and turns the listeners on; leaving takes these back, so the two calls belong
 * in pairs. While the capture tool is open, ticking and drawing go to it alone. Widget callbacks
 * are kept by name and bound again whenever a panel is added, so callbacks and panels may arrive
 * in either order.
 */
#include "engine/gameflow/ui_state.h"

#include <algorithm>

#include "engine/audio/audio_manager.h"
#include "engine/camera/abstract_camera.h"
#include "engine/camera/fb_camera.h"
#include "engine/console/console.h"
#include "engine/dd/manager.h"
#include "engine/gameflow/game_flow_host.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/screencap_tool.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/gameflow/tex_mem_overlay.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/frame_timer.h"
#include "engine/util/logger.h"
#include "engine/util/profiling_groups.h"
#include "engine/vfs/path.h"
#include "engine/vfs/vfs.h"

namespace gameflow {

namespace {

// The step a scene is ticked by at construction and again before each entry, so that its script
// has run before the first draw.
constexpr float kSceneWarmUp = 0.1f;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr uint32_t kMouseMarkColour = 0xFFFF0000u;
// The texture-memory panel stands below the screens' top buttons, clear of the
// FPS and mouse texts.
const math::Vec2 kTexMemOverlayAt(0.02f, 0.1f);
// This has to be exceeded: a key press with four mouse buttons down does nothing special, with
// five it opens the capture tool.
constexpr int32_t kMaxButtonsForScreenshot = 4;

GameFlowHost& Host() { return GameFlowManager::Instance().Host(); }

// Re-layout on the next UI tick.
void SetUIDirty() { ui::UIManager::Instance().FitPanels(false, nullptr, false, false); }

}  // namespace

UIState::UIState(camera::AbstractCamera* camera, const std::string& panelFile, const std::string& enterCommand,
                 const std::string& exitCommand)
    : m_Camera(camera), m_EnterCommand(enterCommand), m_ExitCommand(exitCommand), m_Scene(StateScene::Create()) {
  // A gesture listener registers itself and is enabled from its construction, so a screen that is
  // built but not yet entered would react to input without this.
  SetListening(false);
  if (!panelFile.empty()) {
    // AddPanel does not record the file, unlike AddPanelShown, so it is done here for GetLayout.
    m_PanelFiles.push_back(panelFile);
    AddPanel(panelFile, false);
  }
  // Comes after AddPanel, which loads the scripts this tick is meant to run.
  if (StateScene* scene = GetScene()) scene->Tick(kSceneWarmUp);
}

// The camera is not deleted here. It is taken from the UI manager only if it is still this
// state's, since another screen may have set its own by now.
UIState::~UIState() {
  // The manager only asks whether there is a camera; it must not keep one that is gone.
  if (ui::UIManager::IsAlive() && ui::UIManager::Instance().m_Camera == m_Camera) ui::UIManager::Instance().m_Camera = nullptr;
}

// Each listener base has an m_Enabled of its own, so the names must be qualified; a bare m_Enabled
// would be ambiguous.
void UIState::SetListening(bool on) {
  input::MouseListener::m_Enabled = on;
  input::KeyboardListener::m_Enabled = on;
  input::GestureListener::m_Enabled = on;
}

void UIState::ShowPanels(bool on) {
  for (ui::UIWidget* panel : m_Panels) panel->SetVisible(on);
}

// ---- panels and widgets ----

void UIState::AddPanel(const std::string& file, bool clear) {
  if (clear) m_Panels.clear();
  ui::UIWidget* panel = ui::UIManager::Instance().AddPanel(file);
  // After a clear, a failed load leaves the state with no panels, and the scene gets no script.
  if (!panel) return;
  panel->SetVisible(false);
  m_Panels.push_back(panel);
  // The new panel may hold widgets whose callbacks were set before it existed. A name found in an
  // earlier panel stays bound there, as the search runs in panel order.
  for (const auto& entry : m_Callbacks) BindCallback(entry.first);
  StateScene* scene = GetScene();
  if (!scene) return;
  // Both load when both exist, the compiled one first.
  const std::string base = vfs::StripExtension(file);
  // A panel "ui/menu.ui" gives the scene "ui/menu.luac" and then "ui/menu.lua", each only if the
  // file exists.
  vfs::VFS& files = vfs::VFS::Instance();
  if (files.FileExists(base + ".luac")) scene->Load(base + ".luac");
  if (files.FileExists(base + ".lua")) scene->Load(base + ".lua");
}

bool UIState::AddPanelShown(const std::string& file) {
  if (!file.empty()) m_PanelFiles.push_back(file);
  ui::UIWidget* panel = ui::UIManager::Instance().AddPanel(file);
  if (!panel) return false;
  m_Panels.push_back(panel);
  for (const auto& entry : m_Callbacks) BindCallback(entry.first);
  return true;
}

// When two panels have a widget of the same name, the panel added first wins.
ui::UIWidget* UIState::GetWidget(const std::string& name) {
  for (ui::UIWidget* panel : m_Panels) {
    if (ui::UIWidget* widget = panel->FindChildByName(name)) return widget;
  }
  KL3_LOG(MSG_ERROR, "No ui Widget ", name, " exists in the panel/state ", m_Name);
  return nullptr;
}

void UIState::SetEventHandler(const std::string& widget, int32_t event,
                              const util::Delegate<void(int32_t, ui::UIWidget*)>& handler) {
  if (ui::UIWidget* found = GetWidget(widget)) found->SetEventHandler(event, handler);
}

void UIState::GoBack() {
  if (!m_BackStateName.empty()) GameFlowManager::Instance().GoToState("", m_BackStateName, "", nullptr, nullptr);
}

void UIState::SetWidgetCallback(const std::string& widget, WidgetCallback callback) {
  // An empty callback switches the widget off: its handler stays bound, but PressWidget finds
  // nothing to run and answers false.
  m_Callbacks[widget] = std::move(callback);
  BindCallback(widget);
}

// Quietly: a callback may name a widget only some layouts have.
void UIState::BindCallback(const std::string& name) {
  for (ui::UIWidget* panel : m_Panels) {
    if (ui::UIWidget* widget = panel->FindChildByName(name)) {
      // Every widget gets the same handler, which looks the callback up when it fires, so a
      // replaced callback takes effect without a new binding.
      widget->SetEventHandler(ui::eWidgetEvent::LmbRelease, ui::UIWidget::EventHandler(this, &UIState::OnCallbackWidget));
      return;
    }
  }
}

void UIState::OnCallbackWidget(int32_t /*event*/, ui::UIWidget* widget) {
  // The widget's own name is the key, so it must equal the name the callback was set under.
  if (widget) PressWidget(widget->GetName(), 0, 0);
}

bool UIState::PressWidget(const std::string& widget, int32_t a, int32_t b) {
  const auto found = m_Callbacks.find(widget);
  // The second test matters because calling an empty std::function throws.
  if (found == m_Callbacks.end() || !found->second) return false;
  found->second(a, b);
  return true;
}

const std::string& UIState::GetLayout() const {
  // Static, because the method returns a reference that must outlive the call.
  static const std::string s_None;
  return m_PanelFiles.empty() ? s_None : m_PanelFiles.front();
}

// ---- entering and leaving ----

bool UIState::OnEnter() {
  GameState::OnEnter();
  ShowPanels(true);
  SetUIDirty();
  if (StateScene* scene = GetScene()) scene->Reset();
  if (!m_MusicName.empty()) audio::AudioManager::Instance().PlayMusic(m_MusicName, true);
  // The hook and the enter command run before the camera is handed over and input is turned on, so
  // neither can count on those.
  OnEnterHook();
  if (!m_EnterCommand.empty()) Host().ExecuteCommand(m_EnterCommand);
  m_FadeSprite.Set("ui_img/fade_bg.png", math::Vec2(-1.0f, -1.0f), math::Vec2(-1.0f, -1.0f), false);
  m_FadeSprite.Setup(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0.0f, kOpaqueWhite);
  ui::UIManager::Instance().m_Camera = m_Camera;
  if (m_Camera) {
    // The view is set afresh on each entry, from z = -20 towards the origin with y up, so camera
    // moves of an earlier visit do not carry over.
    m_Camera->LookAt(math::Vec3(0.0f, 0.0f, -20.0f), math::Vec3(0.0f, 0.0f, 0.0f), math::Vec3(0.0f, 1.0f, 0.0f));
  }
  SetListening(true);
  // Makes OnFirstTick run once per entry, not once per object.
  m_FirstTickDone = false;
  return true;
}

bool UIState::OnExit() {
  GameState::OnExit();
  // A tool left open would take over Tick and Render at the next entry.
  m_ScreenshotTool.reset();
  // If the next screen has already set its camera, that one must stay.
  if (ui::UIManager::Instance().m_Camera == m_Camera) ui::UIManager::Instance().m_Camera = nullptr;
  SetListening(false);
  ShowPanels(false);
  SetUIDirty();
  if (!m_ExitCommand.empty()) Host().ExecuteCommand(m_ExitCommand);
  return true;
}

void UIState::BeforeEnter() {
  // An event of zeros moves and presses nothing; with navigation buttons it brings the selection
  // into range and makes that button the active widget.
  OnUIEvent(0, 0, 0);
  if (StateScene* scene = GetScene()) {
    scene->Tick(kSceneWarmUp);
    Graphics* graphics = Graphics::Instance();
    // Only within a frame: outside one the device refuses every draw (a state
    // entered between frames draws in the next one anyway).
    if (graphics && graphics->IsDeviceUsable() && graphics->IsInScene()) {
      scene->Render(1.0f);
      scene->RenderFront(1.0f);
    }
  }
  for (ui::UIWidget* panel : m_Panels) panel->RestartImageAnims();
}

// ---- ticking ----

bool UIState::Tick(float dt) {
  if (m_ScreenshotTool) {
    m_ScreenshotTool->Tick(dt);
    // The rest of this tick is still skipped after the tool closes; the screen resumes with the
    // next one.
    if (m_ScreenshotTool->m_ExitPressed) m_ScreenshotTool.reset();
    return true;
  }
  GameState::Tick(dt);
  if (TexMemOverlay* memory = TexMemOverlay::Shown()) memory->Tick(dt);
  bool editing = false;
  if (StateScene* scene = GetScene()) {
    scene->Tick(dt);
    editing = scene->IsEditorOpen();
    if (editing) scene->EdgeScroll(Host().GetPointer(), util::FrameTimer::Instance().m_FrameTime);
  }
  // The scene's editor takes the pointer from the main panel.
  if (!m_Panels.empty()) m_Panels.front()->SetActive(!editing);
  Host().TickUI(dt);
  if (m_Camera) m_Camera->Update(dt);
  // The hook runs at the end, when scene, UI and camera have all ticked once. The flag is set
  // before the call, so a tick made from inside the hook does not run it again.
  if (!m_FirstTickDone) {
    m_FirstTickDone = true;
    OnFirstTick();
  }
  return true;
}

bool UIState::TransitionTick(float /*dt*/) {
  // Cleared throughout a transition, so OnFirstTick waits for the first full tick after it.
  m_FirstTickDone = false;
  return true;
}

// ---- drawing ----

void UIState::RenderLayers(const math::Vec2& offset, float scale, bool drawUI, bool drawFront) {
  // Set for the length of this call only; an early return added below would leave it stuck at
  // true.
  m_Rendering = true;
  StateScene* scene = GetScene();
  if (scene) {
    scene->SetCameraPosition(offset);
    scene->Render(scale);
  }
  RenderBackHook();
  if (drawUI) ui::UIManager::Instance().Render(offset, scale);
  if (drawFront) {
    if (scene) {
      // Set a second time because the panels and the back hook ran in between and may have moved
      // the scene's camera.
      scene->SetCameraPosition(offset);
      scene->RenderFront(scale);
    }
    RenderFrontHook();
  }
  m_Rendering = false;
}

void UIState::RenderScene(bool drawUI, bool drawFront) { RenderLayers(math::Vec2(0.0f, 0.0f), 1.0f, drawUI, drawFront); }

// Draws from back to front and neither begins nor ends a frame, so the caller must have a target
// open. Render follows it with the font cache and the debug shapes.
void UIState::DrawFrame(bool withProfile) {
  util::FrameTimer& timer = util::FrameTimer::Instance();
  ++timer.m_FramesDrawn;
  // Keeps states left over from earlier drawing out of this frame.
  if (Graphics* graphics = Graphics::Instance()) graphics->SetDefaultRenderStates();
  StateScene* scene = GetScene();
  if (scene) scene->Render(1.0f);
  RenderBackHook();
  ui::UIManager::Instance().Render(math::Vec2(0.0f, 0.0f), 1.0f);
  if (scene) scene->RenderFront(1.0f);
  RenderFrontHook();
  FontManager& fonts = FontManager::Instance();
  if (m_ShowFps) fonts.Print(math::Vec2(0.01f, 0.9f), "FPS: %.1f", timer.m_Fps);
  if (m_ShowMouse) {
    const math::Vec2 p = Host().GetPointer();
    const GraphicsScreen& screen = Graphics::Screen();
    const float w = static_cast<float>(screen.m_Width);
    const float h = static_cast<float>(screen.m_Height);
    // The radius is two pixels as a fraction of the width, about 0.0016 at 1280; a width of zero
    // gives 0 instead of a division by zero.
    dd::Manager::Instance().AddCircle2D(p, w > 0.0f ? 2.0f / w : 0.0f, kMouseMarkColour, false);
    // The pointer is a fraction of the screen: (0.5, 0.25) at 1280 by 720 prints as (640,180).
    fonts.Print(math::Vec2(0.0f, 0.6f), "Mouse: %3.2f,%3.2f (%d,%d)", p.x, p.y, static_cast<int>(p.x * w),
                static_cast<int>(p.y * h));
  }
  if (withProfile && m_ShowProfile) {
    const util::ProfilingGroups& groups = util::ProfilingGroups::Instance();
    math::Vec2 at(0.01f, 0.1f);
    fonts.Print(at, "Total: %.4f", groups.AverageFrameTime());
    // The total stands at y 0.10, the groups below it at 0.14, 0.16, 0.18 and so on.
    at.y += 0.04f;
    for (const util::ProfilingGroup* group : groups.Sorted()) {
      fonts.Print(at, "%s: %.4f", group->m_Name.c_str(), group->Average());
      at.y += 0.02f;
    }
  }
  if (const TexMemOverlay* memory = TexMemOverlay::Shown()) memory->Render(kTexMemOverlayAt);
}

bool UIState::Render() {
  if (!m_Camera) return false;
  if (m_ScreenshotTool) {
    if (!m_Camera->Begin(true)) return false;
    m_ScreenshotTool->Render();
    return m_Camera->End();
  }
  ScreenScale& screenScale = ScreenScale::Instance();
  bool drawn = true;
  if (!screenScale.IsScaling()) {
    // A failed Begin leaves at once, so End is called only for a frame that was begun.
    if (!m_Camera->Begin(true)) return false;
    DrawFrame(true);
    UIPopupManager::Instance().RenderOverlays();
    console::Console::Instance().Render();
    // Comes after the popups and the console so that their cached text is drawn too, and before
    // the transition, which has to cover everything.
    FontManager::Instance().RenderCache();
    dd::Manager::Instance().Render();
    GameFlowManager::Instance().m_Transitions.Render();
    drawn = m_Camera->End();
  } else {
    if (screenScale.BeginScaledRender()) {
      DrawFrame(false);
      // Text and shapes must be drawn before EndScaledRender to land in the scaled picture.
      FontManager::Instance().RenderCache();
      dd::Manager::Instance().Render();
      screenScale.EndScaledRender();
    }
    // Runs even when the scaled pass could not begin, so the transition is still drawn.
    if (!m_Camera->Begin(true)) return false;
    screenScale.PresentScaled();
    GameFlowManager::Instance().m_Transitions.Render();
    drawn = m_Camera->End();
  }
  // A frame-buffer camera shows what was drawn.
  if (auto* frameBuffer = dynamic_cast<camera::FbCamera*>(m_Camera)) frameBuffer->Present();
  return drawn;
}

// ---- navigation ----

void UIState::OnUIEvent(int32_t horizontal, int32_t vertical, int32_t action) {
  // Going back takes precedence over navigation. Without a back state, action -1 falls through and
  // presses nothing.
  if (!m_BackStateName.empty() && action == -1) {
    GoBack();
    return;
  }
  if (m_NavButtons.empty()) return;
  const int32_t count = static_cast<int32_t>(m_NavButtons.size());
  if (vertical != 0) {
    m_SelectedButton += vertical;
    // Wraps to the opposite end: with three buttons, down from 2 gives 3 and so 0, up from 0 gives
    // -1 and so 2. A larger step also lands on the end, not on a remainder.
    if (m_SelectedButton < 0) m_SelectedButton = count - 1;
    if (m_SelectedButton >= count) m_SelectedButton = 0;
    Host().PlaySound("button_rollover");
  }
  // A list shortened since the last move keeps the choice in range.
  m_SelectedButton = std::clamp(m_SelectedButton, 0, count - 1);
  ui::UIWidget* widget = m_NavButtons[static_cast<size_t>(m_SelectedButton)];
  // The list may hold null entries; the selection can rest on one, but nothing is activated or
  // fired.
  if (!widget) return;
  ui::UIManager& manager = ui::UIManager::Instance();
  manager.SetActiveWidget(widget);
  if (action == 1 && widget->FireEvent(ui::eWidgetEvent::LmbRelease)) Host().PlaySound("button_press");
  const bool left = horizontal == -1 && widget->FireEvent(ui::eWidgetEvent::LeftKey);
  const bool right = horizontal == 1 && widget->FireEvent(ui::eWidgetEvent::RightKey);
  if (left || right) {
    Host().PlaySound("button_press");
    // The key handler may have moved the active widget itself. If it chose another button of the
    // list, the selection follows; otherwise the selected button is made active again, so that the
    // two agree.
    ui::UIWidget* hovered = manager.GetActiveWidget();
    if (hovered != widget) {
      const auto found = std::find(m_NavButtons.begin(), m_NavButtons.end(), hovered);
      if (found != m_NavButtons.end()) {
        m_SelectedButton = static_cast<int32_t>(found - m_NavButtons.begin());
      } else {
        manager.SetActiveWidget(widget);
      }
    }
  }
}

void UIState::OpenScreenshotTool() {
  // The capture tool is a developer's; the shipped game never opens it.
  GameFlowHost& host = Host();
  // An open tool is kept, since a new one would discard its capture.
  if (m_ScreenshotTool || !host.HasApp() || !host.AllowsDeveloperFeatures()) return;
  m_ScreenshotTool = std::make_unique<ScreenCapTool>();
  m_ScreenshotTool->FromBackBuffer();
}

// ---- input ----

void UIState::KeyDown(const input::KeyState& key) {
  GameFlowHost& host = Host();
  // Typing into the console or a text field must not set off the scene's keys.
  if (host.IsConsoleOpen() || ui::UIManager::Instance().IsTextInputActive()) return;
  UIPopupManager& popups = UIPopupManager::Instance();
  // Escape belongs to the popup, even one still on its way; otherwise a single press would reach
  // the scene as well.
  if (key.m_Code == kKeyEscape && popups.IsPopupActive()) return;
  // Enter is held back only while it is bound as the confirm key; otherwise the scene gets it even
  // with a popup open.
  if (key.m_Code == kKeyEnter && popups.IsConfirmKeyBound() && popups.IsPopupActive()) return;
  if (StateScene* scene = GetScene()) scene->OnKeyDown(key.m_Code);
  const bool chord = key.m_Code == kKeyS && input::IsAltDown() && input::IsCtrlDown();
  // Tested after the scene call, so the scene still hears keys while the tool is open.
  if (m_ScreenshotTool) return;
  if (chord || input::Mouse::Instance().CountButtonsDown() > kMaxButtonsForScreenshot) OpenScreenshotTool();
}

void UIState::KeyHeld(const input::KeyState& key) {
  if (StateScene* scene = GetScene()) scene->OnKeyHeld(key.m_Code);
}

void UIState::MouseButtonPressed(const input::ButtonState& button, const input::MouseInfo& mouse) {
  if (StateScene* scene = GetScene()) scene->OnMousePress(button.m_Index, mouse.m_Position);
}

void UIState::MouseButtonReleased(const input::ButtonState& button, const input::MouseInfo& mouse) {
  if (StateScene* scene = GetScene()) scene->OnMouseRelease(button.m_Index, mouse.m_Position);
}

void UIState::MouseWheel(int32_t direction, const input::MouseInfo& mouse) {
  if (StateScene* scene = GetScene()) scene->OnMouseWheel(direction, mouse.m_Position);
}

void UIState::MouseMove(const math::Vec2& /*from*/, const math::Vec2& to) {
  // A move carries no button, so the scene is given button 0 whatever is held.
  if (StateScene* scene = GetScene()) scene->OnMouseDrag(0, to);
}

// A touch of the first pointer stands for the left button.
void UIState::GestureBegin(float x, float y, int32_t id) {
  if (id != 0) return;
  // The index keeps its default of 0, the left button.
  input::ButtonState button;
  input::MouseInfo mouse;
  mouse.m_Position = math::Vec2(x, y);
  button.m_Down = true;
  button.m_PressPosition = mouse.m_Position;
  MouseButtonPressed(button, mouse);
  // Both handlers are called, so a subclass that overrides only one still hears the touch.
  MouseButtonPressedEx(0, button, mouse);
}

void UIState::GestureEnd(float x, float y, int32_t id) {
  if (id != 0) return;
  input::ButtonState button;
  input::MouseInfo mouse;
  mouse.m_Position = math::Vec2(x, y);
  MouseButtonReleased(button, mouse);
  MouseButtonReleasedEx(0, button, mouse);
}

void UIState::GestureMove(float x, float y, int32_t id) {
  if (id != 0) return;
  const math::Vec2 to(x, y);
  // The previous position is not known here, so both ends are the same point and the move has no
  // length.
  MouseMove(to, to);
  MouseMoveEx(0, to, to);
}

void UIState::GestureZoom(float x, float y, float amount) {
  input::MouseInfo mouse;
  mouse.m_Position = math::Vec2(x, y);
  // The cast drops the fraction: 1.7 becomes 1, and a pinch of 0.9 reaches the scene as 0.
  MouseWheel(static_cast<int32_t>(amount), mouse);
}

}  // namespace gameflow
