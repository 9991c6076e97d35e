#pragma once
// The video editor's timeline panel: four object rows that show each
// object's keyframes as boxes along a window of time, a scrub slider, and an
// object panel whose entries show and change the selected object and its
// keyframe at the current frame. It owns the editor's timeline keys. The
// video makes it with its editor, hands it every key first and drops it when
// the editor closes.

#include <cstdint>
#include <string>

#include "engine/cutscene/video.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_widget.h"

namespace cutscene {

class VideoEditor;
class VideoTimeline;
class VidObjBase;
struct VidKeyframe;

// One row of the panel: the keyframes of one object.
class TimelineObjectWidget : public ui::UIWidget {
 public:
  explicit TimelineObjectWidget(ui::UIWidget* parent = nullptr, const std::string& name = std::string());

  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool OnMousePress(const math::Vec2& point, bool right) override;
  bool OnMouseRelease(const math::Vec2& point, bool right) override;

  // The object's keyframe at the frame under the pointer; clamped to the
  // window for a drag.
  VidKeyframe* KeyframeUnder(const math::Vec2& pointer) const;
  int32_t FrameUnder(const math::Vec2& pointer, bool clamp) const;
  // The pointer's frame becomes the dragged keyframe's unless another keyframe holds it.
  void DragTo(const math::Vec2& pointer);
  void EndDrag();

  VidObjBase* m_Object = nullptr;
  VideoTimeline* m_Panel = nullptr;
  VidKeyframe* m_Dragged = nullptr;
  Video* m_Video = nullptr;
};

class VideoTimeline : public VideoPanel {
 public:
  static constexpr int32_t kRows = 4;
  static constexpr float kFrame = 0.033333335f;
  static constexpr const char* kHelp =
      "Timeline tools\n1\t\t\t: Create a new object\n2\t\t\t: Setup UI elements\n3\t\t\t: Show / Hide UI\n"
      "LEFT/RIGHT\t: Advance one frame. \nPGUP/PGDN\t: advance to next/prev keyframe\n"
      "O/P\t\t\t: Scroll the timeline's starting point in time\nHOME/END\t: scroll the the objects up/down\n"
      "+/-\t\t\t: move selected widget up/down in sort priority\nS\t\t\t: set selected object as brush\n"
      "F\t\t\t: Create a KEYFRAME with the currently selected item\n"
      "X\t\t\t: Enable/Disable the timeline you are mouse-over\n\t\t\t\t  (so it's no longer selected)\n"
      "SHIFT+LMB\t: Drag/Drop frames around\nRMB\t\t\t: Delete frame (+CTRL : delete OBJECT)\n"
      "E\t\t\t: Change easing function\nT\t\t\t: Clone a timeline (+SHIFT: without copying positions)\n"
      "SHIFT+E\t\t: Change easing mode\nCTRL+E\t\t: Switch easing type\nF8\t\t\t: Import a room lua\n"
      "\t\t\t\t  Note: import doesn't delete existing video objects\n"
      "\t\t\t\t  Only 'sprite', 'video' and items without type will be imported";

  explicit VideoTimeline(Video* video);
  ~VideoTimeline() override;
  VideoTimeline(const VideoTimeline&) = delete;
  VideoTimeline& operator=(const VideoTimeline&) = delete;

  void Tick(float dt) override;
  void Render() override;
  bool OnKeyDown(int32_t key) override;
  void ToggleRowUnderPointer(const math::Vec2& pointer) override;
  void UpdateScrub() override;
  void OnObjectsChanged() override { ClampFirstRow(); }

  void RefreshPanel();
  void ClampFirstRow();

  VideoEditor* GetEditor() const;
  Video* GetVideo() const { return m_Video; }
  TimelineObjectWidget* GetRow(int32_t i) const { return i >= 0 && i < kRows ? m_Rows[i] : nullptr; }
  ui::UIWidget* GetTimelinePanel() const { return m_TimelinePanel; }
  ui::UIWidget* GetObjectPanel() const { return m_ObjectPanel; }
  ui::UIWidget* GetScrub() const { return m_Scrub; }
  // The first and last frame the window shows.
  int32_t WindowFirstFrame() const { return static_cast<int32_t>(m_WindowStart / kFrame); }
  int32_t WindowLastFrame() const { return static_cast<int32_t>((m_WindowStart + m_WindowSpan) / kFrame); }
  // Where a time sits along a row or the slider (0 at the window's start, 1 at its end).
  float WindowFraction(float seconds) const { return (seconds - m_WindowStart) / m_WindowSpan; }

  float m_WindowStart = 0.0f;
  float m_WindowSpan = 3.0f;
  int32_t m_FirstRow = 0;
  int32_t m_EasingTrack = 0;
  bool m_Dragging = false;
  std::string m_HelpText;
  math::Vec2 m_PanelPos{0.0f, 0.0f};
  math::Vec2 m_PanelSize{0.0f, 0.0f};

 private:
  void BuildObjectPanel();
  void BuildTimelinePanel();
  ui::UIWidget* Entry(const char* name) const;
  void Bind(const char* name, int32_t event, void (VideoTimeline::*method)(int32_t, ui::UIWidget*));
  // Seeks to the frame, then updates the scrub.
  void Seek(int32_t frame);
  // The selected object, when the video has one.
  VidObjBase* Selected() const;
  VidKeyframe* SelectedKeyframe() const;
  void ShowKeyframeWidgets(bool on);

  void OnText(int32_t event, ui::UIWidget* widget);
  void OnCheck(int32_t event, ui::UIWidget* widget);
  void OnReset(int32_t event, ui::UIWidget* widget);
  void OnSlider(int32_t event, ui::UIWidget* widget);
  void OnArrowUp(int32_t event, ui::UIWidget* widget);
  void OnArrowDown(int32_t event, ui::UIWidget* widget);

  Video* m_Video;
  ui::UIWidget* m_ObjectPanel = nullptr;
  ui::UIWidget* m_TimelinePanel = nullptr;
  ui::UIWidget* m_Scrub = nullptr;
  ui::UIWidget* m_ScrubText = nullptr;
  TimelineObjectWidget* m_Rows[kRows] = {};
  const VidObjBase* m_LastShown = nullptr;
};

}  // namespace cutscene
