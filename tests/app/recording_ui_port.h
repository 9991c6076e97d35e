/*
 * Logs UI calls in the shared list and keeps the few values that have to be read back: version
 * tags, language, loading callback and visible-area source. Visibility and progress are also
 * passed on to the real widgets a test supplies, so both the call and its effect can be checked.
 * The widgets are not owned here and must outlive their use.
 */
#pragma once
// Records the UI calls and keeps the version tags; the loading panel and its
// progress bar are the test's own widgets.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/ports/ui_port.h"
#include "engine/ui/ui_progress.h"
#include "engine/ui/ui_widget.h"
#include "tests/app/recorder.h"

namespace apptest {

class RecordingUIPort : public app::UIPort, public Recorder {
 public:
  using Recorder::Recorder;

  bool HasVersionTag(const std::string& tag) override {
    return std::find(m_Tags.begin(), m_Tags.end(), tag) != m_Tags.end();
  }
  void AddVersionTag(const std::string& tag, bool replaceAll) override {
    if (replaceAll) m_Tags.clear();
    // After a replace the list is empty, so the tag goes in unchecked; otherwise a tag already
    // present is not added twice.
    if (replaceAll || std::find(m_Tags.begin(), m_Tags.end(), tag) == m_Tags.end()) m_Tags.push_back(tag);
  }
  void SetLoadingCallback(LoadingCallback callback, void* user) override {
    Add("SetLoadingCallback");
    m_LoadingCallback = callback;
    m_LoadingUser = user;
  }
  bool CallLoadingCallback() override {
    // Without a callback nothing runs, and false lets the caller know. The call itself is not
    // recorded.
    if (!m_LoadingCallback) return false;
    m_LoadingCallback(m_LoadingUser);
    return true;
  }
  ui::UIWidget* FindPanel(const std::string& name) override {
    Add("FindPanel " + name);
    // Only the name "loading" finds a panel, and that is still null unless the test has set one.
    return name == "loading" ? m_LoadingPanel : nullptr;
  }
  ui::UIWidget* FindChild(ui::UIWidget*, const std::string&) override { return nullptr; }
  ui::UIProgress* FindProgress(ui::UIWidget*, const std::string& name) override {
    Add("FindProgress " + name);
    // Neither the parent nor the name matters for the answer; the name shows only in the recorded
    // line.
    return m_Progress;
  }
  void SetWidgetVisible(ui::UIWidget* widget, bool visible) override {
    Add(std::string("SetWidgetVisible ") + (visible ? "1" : "0"));
    // The widget is used without a check, so it must not be null.
    widget->SetVisible(visible);
  }
  void SetWidgetText(ui::UIWidget*, const std::string& text) override { Add("SetWidgetText " + text); }
  void RenderWidget(ui::UIWidget*, bool forced) override { Add(std::string("RenderWidget ") + (forced ? "1" : "0")); }
  void SetProgress(ui::UIProgress* progress, float value, bool immediately) override {
    Add("SetProgress " + std::to_string(value) + (immediately ? " now" : " animated"));
    // Like the visibility call, this needs a real progress bar and not null.
    progress->SetProgress(value, immediately);
  }
  KL3_RECORD0(DeleteAllPanels)
  KL3_RECORD0(ShutdownUI)
  std::string GetUILanguage() override { return m_UILanguage; }
  void SetUILanguage(const std::string& language) override {
    Add("SetUILanguage " + language);
    m_UILanguage = language;
  }
  KL3_RECORD0(ReloadUIFonts)
  KL3_RECORD_BOOL(SetUIEastAsian)
  void SetVisibleAreaSource(VisibleAreaFunc source) override {
    Add("SetVisibleAreaSource");
    m_VisibleArea = source;
  }
  void SetVersionReplacement(bool on) override {
    Add(on ? "SetVersionReplacement(on)" : "SetVersionReplacement(off)");
  }
  KL3_RECORD0(InstallWidgetKinds)

  std::vector<std::string> m_Tags;
  std::string m_UILanguage = "english";
  LoadingCallback m_LoadingCallback = nullptr;
  void* m_LoadingUser = nullptr;
  VisibleAreaFunc m_VisibleArea = nullptr;
  ui::UIWidget* m_LoadingPanel = nullptr;
  ui::UIProgress* m_Progress = nullptr;
};

}  // namespace apptest
