#pragma once
// The keyframe-track view the cutscene editors embed: one row per named
// timeline over a window of frames on the "editor_timeline" panel, a current
// frame with its scrub slider, row selection and reordering, stepping and
// jumping between keys, and dragging and deleting keys. The host owns it,
// fills its rows, hands it ticks, drawing, keys and pointer events, and hears
// of every change of the current frame through the callback.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/cutscene_timeline.h"
#include "engine/math/vector.h"

namespace ui {
class UIWidget;
}

namespace cutscene {

class CutsceneTimelineEditor {
 public:
  using FrameChangedFn = void (*)(int32_t frame, void* userData);

  static constexpr int32_t kMinWindow = 10;
  static constexpr int32_t kMaxWindow = 300;
  static constexpr int32_t kDefaultWindow = 90;
  static constexpr int32_t kShownRows = 6;

  // One row: a timeline (not owned) with its drawing layout and key drag.
  struct Row {
    CutsceneTimeline* m_Timeline = nullptr;
    TimelineView m_View;
    TimelineDrag m_Drag;
    void* m_UserValue = nullptr;
    math::Vec2 m_NameMin{0.0f, 0.0f};
    math::Vec2 m_NameMax{0.0f, 0.0f};
    std::string m_Name;
    bool m_Dimmed = false;
  };

  // The host passes itself; the panel is found or loaded and shown.
  explicit CutsceneTimelineEditor(void* host = nullptr);
  virtual ~CutsceneTimelineEditor();
  CutsceneTimelineEditor(const CutsceneTimelineEditor&) = delete;
  CutsceneTimelineEditor& operator=(const CutsceneTimelineEditor&) = delete;

  virtual void Render();
  virtual void Tick(float dt);
  virtual void OnKeyHeld(int32_t /*key*/) {}
  virtual void OnKeyDown(int32_t key);
  // Button 0 left, 1 right.
  virtual void OnMousePress(int32_t button, const math::Vec2& pointer);
  // When a button is released.
  virtual bool OnMouseRelease(const math::Vec2& pointer);
  // Every update while a button is held.
  virtual void OnMouseDrag(const math::Vec2& pointer);
  virtual void OnMouseMove(const math::Vec2& /*pointer*/) {}
  virtual void OnMouseWheel(int32_t /*steps*/, const math::Vec2& /*pointer*/) {}

  // A null timeline is ignored.
  void AddRow(const std::string& name, CutsceneTimeline* timeline, void* userValue);
  void RemoveRow(const CutsceneTimeline* timeline);
  // Names ignore case; -1 when none matches.
  void SelectByName(const std::string& name);
  void Clear();
  void ResetDrags();
  // The first row whose name box (as the last render laid it out) holds the point.
  Row* FindRowAt(const math::Vec2& point);
  Row* GetSelectedRow();
  // Clamped to the window; the callback hears it and the slider follows.
  void SetFrame(int32_t frame);

  void SetFrameCallback(FrameChangedFn callback, void* userData) {
    m_FrameChanged = callback;
    m_FrameChangedData = userData;
  }
  void SetKeysDisabled(bool disabled) { m_KeysDisabled = disabled; }
  void Select(int32_t index) { m_Selected = index; }
  // Read and cleared by the host.
  bool TakeRowsReordered() {
    const bool was = m_RowsReordered;
    m_RowsReordered = false;
    return was;
  }

  const std::vector<std::unique_ptr<Row>>& GetRows() const { return m_Rows; }
  int32_t GetRowCount() const { return static_cast<int32_t>(m_Rows.size()); }
  int32_t GetSelectedIndex() const { return m_Selected; }
  int32_t GetFrame() const { return m_Frame; }
  int32_t GetWindowStart() const { return m_WindowStart; }
  int32_t GetWindowLength() const { return m_WindowLength; }
  int32_t GetFirstDrawnRow() const { return m_FirstRow; }
  ui::UIWidget* GetPanel() const { return m_Panel; }
  ui::UIWidget* GetScrub() const { return m_Scrub; }
  bool IsPointOverPanel(const math::Vec2& point) const;

  bool m_ExpandSelected = true;
  std::string m_Filter;

 private:
  void OnScrub(int32_t event, ui::UIWidget* widget);
  void OnArrowUp(int32_t event, ui::UIWidget* widget);
  void OnArrowDown(int32_t event, ui::UIWidget* widget);
  void NotifyFrame();
  // The nearest key frame of the first row that has one in that direction, or -1.
  int32_t FindKeyFrom(int32_t direction) const;

  void* m_Host;
  std::vector<std::unique_ptr<Row>> m_Rows;
  ui::UIWidget* m_Panel = nullptr;
  ui::UIWidget* m_Scrub = nullptr;
  ui::UIWidget* m_ScrubText = nullptr;
  math::Vec2 m_PanelMin{0.0f, 0.0f};
  math::Vec2 m_PanelMax{0.0f, 0.0f};
  bool m_KeysDisabled = false;
  FrameChangedFn m_FrameChanged = nullptr;
  void* m_FrameChangedData = nullptr;
  int32_t m_WindowStart = 0;
  int32_t m_WindowLength = kDefaultWindow;
  int32_t m_Frame = 1;
  int32_t m_FirstRow = 0;
  int32_t m_Selected = 0;
  bool m_RowsReordered = false;
};

}  // namespace cutscene
