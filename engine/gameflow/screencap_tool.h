#pragma once
// A developer's aid for annotated screenshots: it freezes the picture on the
// screen, hides every panel, and lets red strokes be painted over it with the
// mouse or fingers and text boxes be placed; "SAVE" writes the annotated
// screen as a JPEG into the save folder. The UI state that opened it ticks and
// draws only the tool while it is open, and deletes it on "EXIT".

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/ui_code_panel.h"

class ImageCache;

namespace ui {
class UIWidget;
}

namespace gameflow {

// The tool's column of buttons: small buttons in the small font, packed
// without gaps before the first cell.
class ScreenshotPanel : public ui::UICodePanel {
 public:
  static constexpr float kButtonWidth = 180.0f;  // pixels
  static constexpr float kButtonHeight = 15.0f;

  math::Vec2 GetCellSize() override;
  std::string GetFontName() override { return "smallfont"; }
  math::Vec2 GetCellPosition(int32_t column, int32_t row) override;
};

class ScreenCapTool {
 public:
  static constexpr const char* kPanelName = "__SCREENCAP_TOOL";
  static constexpr const char* kLabelPrefix = "TEXT_NAME_";
  static constexpr int32_t kPointers = 11;
  static constexpr float kStrokeRadius = 0.0048828125f;
  static constexpr float kTextBoxPixels = 250.0f;
  static constexpr uint32_t kRed = 0xFFFF0000u;

  struct Pointer {
    math::Vec2 m_PreviousPos{0.0f, 0.0f};
    math::Vec2 m_Pos{0.0f, 0.0f};
    bool m_Down = false;
  };

  ScreenCapTool();
  ~ScreenCapTool();
  ScreenCapTool(const ScreenCapTool&) = delete;
  ScreenCapTool& operator=(const ScreenCapTool&) = delete;

  // Copies the back buffer into the frozen picture; false without a target.
  bool FromBackBuffer();
  // Strokes are only gathered here: the device draws inside a frame alone,
  // so Render paints them into the stroke target before it shows both.
  void Tick(float dt);
  void Render();
  // Queues the coming frame to be saved; false without a window.
  bool Save();

  // "Screencap_<month>_<day>_<year>_<seconds since 1970>" in the folder, the
  // date local and without leading zeros.
  static std::string MakeFileName(const std::string& folder, std::time_t now);
  // The name, or the name with "_2", "_3", ... while a picture of that name
  // exists already: a second save in the same second keeps the first.
  static std::string FreeName(const std::string& base);
  // Labels are numbered over the whole run.
  static int32_t GetLabelCounter() { return s_LabelCounter; }

  const Pointer& GetPointer(int32_t i) const { return m_Pointers[i]; }
  const std::vector<ui::UIWidget*>& GetHiddenPanels() const { return m_HiddenPanels; }
  ui::UIWidget* GetPanel() const { return m_Panel.GetPanel(); }
  ImageCache* GetPaintTarget() const { return m_PaintTarget; }
  ImageCache* GetCaptureTarget() const { return m_CaptureTarget; }
  int32_t GetTargetWidth() const { return m_TargetWidth; }
  int32_t GetTargetHeight() const { return m_TargetHeight; }
  const std::string& GetLastSaved() const { return m_LastSaved; }
  size_t GetPendingStrokeCount() const { return m_PendingStrokes.size(); }

  bool m_TextMode = false;
  bool m_ExitPressed = false;

 private:
  void OnExit(int32_t event, ui::UIWidget* widget);
  void OnText(int32_t event, ui::UIWidget* widget);
  void OnSave(int32_t event, ui::UIWidget* widget);
  void OnLabelEntered(int32_t event, ui::UIWidget* widget);
  // A box at the pointer kept on the screen; a label in it on a fresh press.
  void PlaceText(int32_t pointer);
  void PaintStrokes();
  struct Segment {
    math::Vec2 m_From;
    math::Vec2 m_To;
  };

  static int32_t s_LabelCounter;

  Pointer m_Pointers[kPointers];
  std::vector<ui::UIWidget*> m_HiddenPanels;
  ImageCache* m_PaintTarget = nullptr;
  ImageCache* m_CaptureTarget = nullptr;
  int32_t m_TargetWidth = 2;
  int32_t m_TargetHeight = 2;
  float m_UMax = 1.0f;
  float m_VMax = 1.0f;
  ScreenshotPanel m_Panel;
  std::string m_LastSaved;
  std::vector<Segment> m_PendingStrokes;
};

}  // namespace gameflow
