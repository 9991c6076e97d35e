#pragma once
// Key 1 of the UI cutscene editor: the selected element's settings on a
// code-built panel (name, bound widget, position, size and rotation in
// pixels and degrees, the sound key 4 writes, the easings of the keys at the
// current frame and the element's flags); keys 1 to 4 key position, size,
// rotation and sound at the current frame; Ctrl places the element at the
// pointer and Shift sizes it by the pointer's movement.

#include <cstdint>
#include <string>

#include "engine/editor/ui_cutscene_editor.h"

namespace ui {
class UICheckBox;
}

namespace cutscene {

class UIEditWidgetBrush : public UICutsceneBrush {
 public:
  static constexpr const char* kPanelName = "__UI_WIDGET_SETTINGS";
  static constexpr const char* kHelp =
      "Widget Settings\nT : Select widget\n1 : set position keyframe\n2 : set size keyframe\n"
      "3 : set rotation keyframe\nSPACE : End \n";

  explicit UIEditWidgetBrush(editor::EditorMain* owner);
  ~UIEditWidgetBrush() override;

  void Render(const math::Vec2& origin, float scale) override;
  bool OnKey(int32_t key) override;
  void OnVerticalStep(int32_t direction) override;
  void OnSelect(const std::string& widgetName) override;
  void OnFrameChanged(int32_t /*frame*/) override { Refresh(); }

  void Refresh();
  void OpenWidgetList();

  std::string m_Sound;

 private:
  // One easable track's widgets.
  struct Easing {
    const char* m_Track;
    ui::UIWidget* m_Curve = nullptr;
    ui::UIWidget* m_Mode = nullptr;
    ui::UIWidget* m_Param = nullptr;
  };
  // Which of an easing's widgets asked for the change.
  enum class Change { None, Curve, Mode, Param };

  void EasingStep(Easing& easing, Change change);
  void OnEasing(ui::UIWidget* widget);

  void OnName(int32_t event, ui::UIWidget* widget);
  void OnResetPos(int32_t event, ui::UIWidget* widget);
  void OnSetWidget(int32_t event, ui::UIWidget* widget);
  void OnPixels(int32_t event, ui::UIWidget* widget);
  void OnRotation(int32_t event, ui::UIWidget* widget);
  void OnSound(int32_t event, ui::UIWidget* widget);
  void OnEasingEvent(int32_t event, ui::UIWidget* widget) { OnEasing(widget); }
  void OnFlag(int32_t event, ui::UIWidget* widget);

  ui::UIWidget* m_PosX = nullptr;
  ui::UIWidget* m_PosY = nullptr;
  ui::UIWidget* m_SizeX = nullptr;
  ui::UIWidget* m_SizeY = nullptr;
  ui::UIWidget* m_Rotation = nullptr;
  ui::UIWidget* m_Name = nullptr;
  ui::UIWidget* m_SoundInput = nullptr;
  ui::UIWidget* m_SetWidget = nullptr;
  Easing m_Easings[3] = {{"Pos"}, {"Size"}, {"Rotation"}};
  ui::UICheckBox* m_WithChildren = nullptr;
  ui::UICheckBox* m_Additive = nullptr;
  ui::UICheckBox* m_Movable = nullptr;
};

}  // namespace cutscene
