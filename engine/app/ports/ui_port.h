#pragma once
// The application's calls into the UI framework: version tags, the loading
// callback, panels and the widgets on them.

#include <string>

#include "engine/math/vector.h"

namespace ui {
class UIProgress;
class UIWidget;
}  // namespace ui

namespace app {

class UIPort {
 public:
  using LoadingCallback = void (*)(void* user);
  // The part of the screen the player sees, in UI units.
  using VisibleAreaFunc = void (*)(math::Vec2* min, math::Vec2* max);

  virtual ~UIPort() = default;

  virtual void AddVersionTag(const std::string& tag, bool replaceAll) = 0;
  virtual bool HasVersionTag(const std::string& tag) = 0;
  virtual void SetLoadingCallback(LoadingCallback callback, void* user) = 0;
  // Calls the installed loading callback; false when none is installed.
  virtual bool CallLoadingCallback() = 0;
  virtual ui::UIWidget* FindPanel(const std::string& name) = 0;
  virtual ui::UIWidget* FindChild(ui::UIWidget* widget, const std::string& name) = 0;
  virtual ui::UIProgress* FindProgress(ui::UIWidget* widget, const std::string& name) = 0;
  virtual void SetWidgetVisible(ui::UIWidget* widget, bool visible) = 0;
  virtual void SetWidgetText(ui::UIWidget* widget, const std::string& text) = 0;
  virtual void RenderWidget(ui::UIWidget* widget, bool forced) = 0;
  virtual void SetProgress(ui::UIProgress* progress, float value, bool immediately) = 0;
  virtual void DeleteAllPanels() = 0;
  virtual void ShutdownUI() = 0;
  virtual std::string GetUILanguage() = 0;
  // The UI's language; its language-specific layout data, images and sprites follow.
  virtual void SetUILanguage(const std::string& language) = 0;
  // Every widget takes its font again by name (after the fonts were made anew).
  virtual void ReloadUIFonts() = 0;
  virtual void SetUIEastAsian(bool eastAsian) = 0;
  // Where panels are fitted to: the window's visible area.
  virtual void SetVisibleAreaSource(VisibleAreaFunc source) = 0;
  // Whether loaded panels pass through the per-version replacement.
  virtual void SetVersionReplacement(bool on) = 0;
  // The widget kinds whose classes live above the UI join its factory.
  virtual void InstallWidgetKinds() = 0;
};

// Reaches the UI manager, the version replacer and the widgets themselves.
class DefaultUIPort : public UIPort {
 public:
  void AddVersionTag(const std::string& tag, bool replaceAll) override;
  bool HasVersionTag(const std::string& tag) override;
  void SetLoadingCallback(LoadingCallback callback, void* user) override;
  bool CallLoadingCallback() override;
  ui::UIWidget* FindPanel(const std::string& name) override;
  ui::UIWidget* FindChild(ui::UIWidget* widget, const std::string& name) override;
  ui::UIProgress* FindProgress(ui::UIWidget* widget, const std::string& name) override;
  void SetWidgetVisible(ui::UIWidget* widget, bool visible) override;
  void SetWidgetText(ui::UIWidget* widget, const std::string& text) override;
  void RenderWidget(ui::UIWidget* widget, bool forced) override;
  void SetProgress(ui::UIProgress* progress, float value, bool immediately) override;
  void DeleteAllPanels() override;
  void ShutdownUI() override;
  std::string GetUILanguage() override;
  void SetUILanguage(const std::string& language) override;
  void ReloadUIFonts() override;
  void SetUIEastAsian(bool eastAsian) override;
  void SetVisibleAreaSource(VisibleAreaFunc source) override;
  void SetVersionReplacement(bool on) override;
  void InstallWidgetKinds() override;
};

}  // namespace app
