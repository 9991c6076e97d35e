/*
 * Fills the advanced settings popup from the live window and the current save, and writes the
 * player's choices back to them. Show looks up the widgets and binds their handlers, so it has to
 * run before the checkbox handlers have widgets to read. Checkbox changes only mark the save
 * dirty; closing the popup writes it. A new window size travels further: the choice is parked in
 * static fields, confirmed by a yes/no popup, stored in the save, and then turned into arguments
 * for a fresh start of the program.
 */
#include "demos/bms/menus/settings_advanced_ui.h"

#include <algorithm>
#include <charconv>

#include "demos/bms/base/utils.h"
#include "demos/bms/save/game_rms.h"
#include "demos/bms/save/save.h"
#include "demos/bms/ui/popup.h"
#include "engine/app/game_app.h"
#include "engine/app/game_settings.h"
#include "engine/app/window_handler.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/platform/system/restart_self.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/hash.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

namespace {

using Handler = ui::UIWidget::EventHandler;

using KL3Settings::SetChecked;
using KL3Settings::IsChecked;

// Does nothing for a null widget, so a popup layout that lacks a control just leaves that control
// unbound.
void Bind(ui::UIWidget* widget, const Handler& handler) {
  if (widget) widget->SetEventHandler(ui::eWidgetEvent::LmbRelease, handler);
}

// Asks the running app rather than the save, so a refused mode switch is reflected correctly;
// without an app it counts as windowed.
bool IsFullscreen() {
  GameApp* app = GameApp::Instance();
  return app && app->IsFullscreen();
}

WindowHandler* Window() {
  GameApp* app = GameApp::Instance();
  return app ? app->GetWindowHandler() : nullptr;
}

void WriteSave() {
  if (KL3GameRMS* store = KL3GameRMS::Instance()) store->Save();
}

// The client area: the window's when the device knows it, else what is drawn.
std::string ClientSize() {
  const GraphicsScreen& screen = Graphics::Screen();
  // Width and height fall back independently. The result has the form of the kResolutions entries,
  // such as "1366x768", because RefreshResolutions compares the two by hash.
  const int32_t width = screen.m_WindowWidth > 0 ? screen.m_WindowWidth : static_cast<int32_t>(screen.m_Width);
  const int32_t height = screen.m_WindowHeight > 0 ? screen.m_WindowHeight : static_cast<int32_t>(screen.m_Height);
  return util::Format("%ix%i", width, height);
}

// The length test comes first, so a text shorter than the prefix never matches. "WIDTH[1920]"
// matches "width[", while "width" does not.
bool StartsWithIgnoringCase(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() && util::EqualsIgnoreCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

}  // namespace

// The handlers bound in Show hold a pointer to this object, so the popup is closed before the
// object goes away.
KL3MainMenuAdvancedUI::~KL3MainMenuAdvancedUI() { KL3Utils::ClosePopup(m_Popup); }

void KL3MainMenuAdvancedUI::Show() {
  m_Popup = gameflow::UIPopupManager::Instance().ShowPopup(kPopupName, 0, 0, false, false);
  // Without a popup or its root the widget fields stay as they were, and RefreshResolutions checks
  // for the same case.
  if (!m_Popup || !m_Popup->m_Root) return;
  ui::UIWidget* root = m_Popup->m_Root;
  Bind(root->FindChild("closebutton"), Handler(this, &KL3MainMenuAdvancedUI::Close));

  m_Fullscreen = root->FindCheckBox("fullscreen_checkbox");
  SetChecked(m_Fullscreen, IsFullscreen());
  Bind(m_Fullscreen, Handler(this, &KL3MainMenuAdvancedUI::OnFullscreen));

  m_Borderless = root->FindCheckBox("borderless_checkbox");
  WindowHandler* window = Window();
  SetChecked(m_Borderless, window && window->IsBorderless());
  Bind(m_Borderless, Handler(this, &KL3MainMenuAdvancedUI::OnBorderless));

  const KL3Save* save = KL3Save::GetCurrent();
  m_ReplayTutorials = root->FindCheckBox("replay_tutorials_checkbox");
  SetChecked(m_ReplayTutorials, save && save->m_ShouldReplayTutorials);
  Bind(m_ReplayTutorials, Handler(this, &KL3MainMenuAdvancedUI::OnReplayTutorials));
  m_AutoPath = root->FindCheckBox("autopath_checkbox");
  SetChecked(m_AutoPath, save && save->m_ShouldAutoPath);
  Bind(m_AutoPath, Handler(this, &KL3MainMenuAdvancedUI::OnAutoPath));

  m_ResetProgress = root->FindChild("Reset_progress");
  Bind(m_ResetProgress, Handler(this, &KL3MainMenuAdvancedUI::OnResetProgress));
  RefreshResolutions();
}

// The write comes here because the checkbox handlers leave their changes in memory, marked dirty.
void KL3MainMenuAdvancedUI::Close(int32_t, ui::UIWidget*) {
  KL3Utils::ClosePopup(m_Popup);
  WriteSave();
}

void KL3MainMenuAdvancedUI::RefreshResolutions() {
  if (!m_Popup || !m_Popup->m_Root) return;
  const uint32_t current = util::HashString(ClientSize(), false);
  for (int32_t i = 0; i < kResolutionCount; ++i) {
    // The widget names count from 1 while the table counts from 0: index 6 puts "1366x768" on
    // "resolution7". A missing widget is skipped.
    ui::UIWidget* widget = m_Popup->m_Root->FindChild(util::Format("resolution%i", i + 1));
    if (!widget) continue;
    widget->SetText(kResolutions[i]);
    // The size in force is shown but cannot be chosen again.
    if (util::HashString(kResolutions[i], false) == current) {
      // The empty handler replaces one bound by an earlier refresh; without it an entry that has
      // become current would still react to clicks.
      widget->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler());
      widget->SetTextColor(kCurrentColor);
    } else {
      widget->SetEventHandler(ui::eWidgetEvent::LmbRelease, Handler(this, &KL3MainMenuAdvancedUI::OnResolutionChosen));
      widget->SetTextColor(kOtherColor);
    }
  }
}

// The box is set from the mode actually in force after the attempt, so a refused switch puts its
// tick back. Without a save the window size falls back to 1366 by 768.
void KL3MainMenuAdvancedUI::SwitchFullscreen(ui::UIWidget* box) {
  const KL3Save* save = KL3Save::GetCurrent();
  const int32_t width = save ? save->m_DesiredWith : 1366;
  const int32_t height = save ? save->m_DesiredHeight : 768;
  if (!GameSettings::SetupFullscreenMode(false, width, height)) {
    KL3Settings::ShowMessage("", "RESOLUTION_TOO_SMALL_TXT", "OK");
  }
  SetChecked(box, IsFullscreen());
}

void KL3MainMenuAdvancedUI::OnFullscreen(int32_t, ui::UIWidget*) { SwitchFullscreen(m_Fullscreen); }

void KL3MainMenuAdvancedUI::OnBorderless(int32_t, ui::UIWidget*) {
  // The window flips from its own present state, while the save takes its value from the checkbox.
  if (WindowHandler* window = Window()) window->SwitchBorderlessWindow(!window->IsBorderless());
  if (KL3Save* save = KL3Save::GetCurrent()) {
    save->m_IsBorderless = IsChecked(m_Borderless);
    save->MarkDirty();
  }
}

void KL3MainMenuAdvancedUI::OnReplayTutorials(int32_t, ui::UIWidget*) {
  if (KL3Save* save = KL3Save::GetCurrent()) {
    save->m_ShouldReplayTutorials = IsChecked(m_ReplayTutorials);
    save->MarkDirty();
  }
}

void KL3MainMenuAdvancedUI::OnAutoPath(int32_t, ui::UIWidget*) {
  if (KL3Save* save = KL3Save::GetCurrent()) {
    save->m_ShouldAutoPath = IsChecked(m_AutoPath);
    save->MarkDirty();
  }
}

// Only asks; the reset itself happens in OnResetConfirmed. The second handler is empty, so
// declining runs nothing here.
void KL3MainMenuAdvancedUI::OnResetProgress(int32_t, ui::UIWidget*) {
  KL3Popup::ShowYesNo("reset_confirm_txt", Handler(this, &KL3MainMenuAdvancedUI::OnResetConfirmed), Handler(),
                      "YES_TXT", "NO_TXT", false, true);
}

void KL3MainMenuAdvancedUI::OnResetConfirmed(int32_t, ui::UIWidget*) {
  if (KL3Save* save = KL3Save::GetCurrent()) save->Reset(true);
  KL3Settings::ShowMessage("RESET_PROFILE_HEADING", "RESET_PROFILE_TEXT", "OK_TXT");
}

// Counting the "x" separately from the split means stray separators such as "1440xx900" fail
// whatever the tokenizer does with empty parts. On false the outputs may already be partly
// written, so callers must ignore them.
bool KL3MainMenuAdvancedUI::ParseResolution(const std::string& text, int32_t& width, int32_t& height) {
  std::vector<std::string> parts;
  util::Tokenize(parts, text, "x", false, "");
  if (parts.size() != 2 || std::count(text.begin(), text.end(), 'x') != 1) return false;
  const auto number = [](const std::string& part, int32_t& out) {
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out);
    // The parse must use up the whole part: "900" passes, while "900p", "", "0", "-5" and a number
    // too large for int32_t fail.
    return error == std::errc() && end == part.data() + part.size() && out > 0;
  };
  return number(parts[0], width) && number(parts[1], height);
}

void KL3MainMenuAdvancedUI::OnResolutionChosen(int32_t, ui::UIWidget* sender) {
  if (!sender) return;
  int32_t width = 0, height = 0;
  if (!ParseResolution(sender->GetSourceText(), width, height)) return;
  // Parked before the question is asked, because the yes handler receives no size and reads these
  // fields. The list's highlight still follows the live window size, not this one.
  SetPending(width, height);
  RefreshResolutions();
  KL3Popup::ShowYesNo("CHANGE_RESOLUTION_TXT", Handler(this, &KL3MainMenuAdvancedUI::RestartWithResolution), Handler(),
                      "YES_TXT", "NO_TXT", false, true);
}

// The order matters: the size goes into the save and the save is written before the shutdown
// begins. If either pending value is not positive, the profile keeps its old size but the rest
// still runs.
void KL3MainMenuAdvancedUI::RestartWithResolution(int32_t, ui::UIWidget*) {
  if (KL3Save* save = KL3Save::GetCurrent(); save && s_PendingWidth > 0 && s_PendingHeight > 0) {
    save->m_DesiredWith = s_PendingWidth;
    save->m_DesiredHeight = s_PendingHeight;
  }
  WriteSave();
  // The new start replaces this process after the ordered shutdown; without
  // a file to start the program keeps running and takes the size next time.
  const std::string path = platform::GetOwnProgramPath();
  if (path.empty()) {
    KL3_LOG(MSG_WARNING, "The program cannot start itself again; the new size applies at the next start");
    return;
  }
  // A non-empty path is what marks a restart as requested, so it is set only once the program is
  // known to have a file to start. Being static, it outlives this popup object and can be read
  // after the shutdown.
  s_RestartPath = path;
  KL3_LOG(MSG_COMMENT, "Restarting at ", s_PendingWidth, "x", s_PendingHeight);
  if (GameApp* app = GameApp::Instance()) app->OnSuspend();
}

// Old size arguments are dropped so that they cannot compete with the new ones. With 1920 by 1080
// pending, {"Width[800]", "height[600]", "demo"} becomes {"demo", "width[1920]", "height[1080]"}.
// With nothing pending, the old sizes go and none are added.
std::vector<std::string> KL3MainMenuAdvancedUI::RestartArguments(const std::vector<std::string>& current) {
  std::vector<std::string> args;
  for (const std::string& arg : current) {
    if (StartsWithIgnoringCase(arg, "width[") || StartsWithIgnoringCase(arg, "height[")) continue;
    args.push_back(arg);
  }
  if (s_PendingWidth > 0 && s_PendingHeight > 0) {
    args.push_back(util::Format("width[%i]", s_PendingWidth));
    args.push_back(util::Format("height[%i]", s_PendingHeight));
  }
  return args;
}

int KL3MainMenuAdvancedUI::RestartNow(const std::vector<std::string>& current) {
  // A result of 0 means no restart was requested and the process was left alone.
  if (s_RestartPath.empty()) return 0;
  return platform::ReplaceProcess(s_RestartPath, RestartArguments(current));
}
