/*
 * Passes the application's UI calls on to the UI manager, the version replacer and single widgets.
 * Settings such as the loading callback, the language and the visible area are written into the UI
 * manager's own fields, so they outlive the port object. Widgets are found by name first, and the
 * pointers are then handed back to the widget methods.
 */
#include "engine/app/ports/ui_port.h"

#include "engine/bones/ui_anim_widgets.h"
#include "engine/cutscene/ui_panel_widget.h"
#include "engine/cutscene/ui_videowidget.h"
#include "engine/cutscene/video_set_source.h"
#include "engine/part2d/ui_part2d_widget.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_progress.h"
#include "engine/ui/ui_version_replacer.h"
#include "engine/ui/ui_widget.h"
#include "engine/vfx/ui_banner_widget.h"
#include "engine/vfx/ui_coverflow.h"

namespace app {

void DefaultUIPort::AddVersionTag(const std::string& tag, bool replaceAll) {
  UIVersionReplacer::Instance().AddVersion(tag, replaceAll);
}
bool DefaultUIPort::HasVersionTag(const std::string& tag) { return UIVersionReplacer::Instance().HasVersion(tag); }
// The callback and its argument are replaced as a pair. The port does not manage what user points
// to, so it must stay valid while the callback is installed. A null callback uninstalls it, and
// CallLoadingCallback then returns false.
void DefaultUIPort::SetLoadingCallback(LoadingCallback callback, void* user) {
  ui::UIManager& ui = ui::UIManager::Instance();
  ui.m_LoadingCallback = callback;
  ui.m_LoadingUserData = user;
}
bool DefaultUIPort::CallLoadingCallback() {
  ui::UIManager& ui = ui::UIManager::Instance();
  if (ui.m_LoadingCallback == nullptr) return false;
  ui.m_LoadingCallback(ui.m_LoadingUserData);
  return true;
}
ui::UIWidget* DefaultUIPort::FindPanel(const std::string& name) { return ui::UIManager::Instance().FindPanel(name); }
// The widget is dereferenced without a test here and in the widget methods below, as is the
// progress bar in SetProgress, so neither may be null.
ui::UIWidget* DefaultUIPort::FindChild(ui::UIWidget* widget, const std::string& name) {
  return widget->FindChild(name);
}
ui::UIProgress* DefaultUIPort::FindProgress(ui::UIWidget* widget, const std::string& name) {
  return widget->FindProgress(name);
}
void DefaultUIPort::SetWidgetVisible(ui::UIWidget* widget, bool visible) { widget->SetVisible(visible); }
void DefaultUIPort::SetWidgetText(ui::UIWidget* widget, const std::string& text) { widget->SetText(text); }
void DefaultUIPort::RenderWidget(ui::UIWidget* widget, bool forced) { widget->Render(forced); }
void DefaultUIPort::SetProgress(ui::UIProgress* progress, float value, bool immediately) {
  progress->SetProgress(value, immediately);
}
void DefaultUIPort::DeleteAllPanels() { ui::UIManager::Instance().RemoveAllPanels(); }
// Does the same as DeleteAllPanels: the panels go, while the manager's language, callback and
// other fields are not reset here.
void DefaultUIPort::ShutdownUI() { ui::UIManager::Instance().RemoveAllPanels(); }
std::string DefaultUIPort::GetUILanguage() { return ui::UIManager::Instance().m_CurrentLanguage; }
void DefaultUIPort::SetUILanguage(const std::string& language) {
  ui::UIManager& ui = ui::UIManager::Instance();
  // The name is stored first because ApplyLanguage takes no argument and has to find the new
  // language in the manager.
  ui.m_CurrentLanguage = language;
  ui.ApplyLanguage();
}
void DefaultUIPort::ReloadUIFonts() { ui::UIManager::Instance().ReloadFonts(); }
void DefaultUIPort::SetUIEastAsian(bool eastAsian) { ui::UIManager::Instance().SetEastAsianLanguage(eastAsian); }
// A plain function pointer, so a lambda with captures cannot be passed; the last source set
// replaces the earlier one.
void DefaultUIPort::SetVisibleAreaSource(VisibleAreaFunc source) { ui::UIManager::Instance().m_VisibleArea = source; }
void DefaultUIPort::InstallWidgetKinds() {
  bones::InstallAnimationWidgets();
  ui::RegisterVideoWidget();
  cutscene::RegisterSetVideoSource();
  part2d::InstallParticleWidget();
  ui::RegisterPanelWidget();
  ui::RegisterBannerWidget();
  ui::RegisterCoverflowWidget();
}

// Changes only the manager's switch. Tags added through AddVersionTag live in the version replacer
// and are not touched here.
void DefaultUIPort::SetVersionReplacement(bool on) { ui::UIManager::Instance().m_UseVersionReplacement = on; }

}  // namespace app
