#pragma once
// The parallax scene's editor: it keeps a current layer (the scene draws the
// others dimmed), lists the layers on screen, and offers brushes that edit
// the current layer: a settings panel with mouse moves and resizes (1), the
// layer kind's own brush (2), a colour picker (3) and new layers (N). Up and
// Down walk the list, D deletes the current layer, a release picks the layer
// under the pointer. The layer brushes build their panels on a grid of their
// own and drop them, with the text focus, when they end.

#include <cstdint>
#include <string>

#include "engine/editor/base/editor_brush.h"
#include "engine/editor/base/editor_plugin.h"
#include "engine/editor/color_picker_brush.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_code_panel.h"

namespace ui {
class UICheckBox;
class UISlider;
class UIWidget;
}  // namespace ui

namespace background {

class BGPLayer;
class BGPScene;

class BGPEditor : public editor::EditorPlugin {
 public:
  static constexpr const char* kHelp =
      "1: General layer brush \n2: Layertype brush \n3: Set Color brush \nUP/DOWN change the current layer\n"
      "UP/DOWN + CTRL : move the current layer sorting order up/down\nN: New layer \nD: Delete current layer \n"
      "[F9]: Save background \n[F10]:Load background \n";
  // How many list lines come before the list index, and how many are shown.
  static constexpr int32_t kLinesBefore = 5;
  static constexpr int32_t kLinesShown = 10;

  explicit BGPEditor(BGPScene* scene);
  ~BGPEditor() override;

  void Tick(float dt) override;
  void Render(const math::Vec2& origin, float scale) override;
  bool OnKeyDown(int32_t key) override;
  void OnMouseHeld(int32_t button, const math::Vec2& position) override;
  bool OnMouseRelease(int32_t button, const math::Vec2& position) override;

  // The lines the layer list shows now (empty while it is hidden).
  std::string ListText() const;

  BGPScene* GetScene() const { return m_Scene; }
  // Kept by the scene, which dims the other layers.
  BGPLayer* GetCurrentLayer() const;
  void SetCurrentLayer(BGPLayer* layer);
  int32_t GetListIndex() const { return m_ListIndex; }

  bool m_ListShown = true;

 private:
  // The list index moved: the layer there becomes current.
  void TakeLayerAtIndex();

  BGPScene* m_Scene;
  int32_t m_ListIndex = 0;
};

// The layer brushes' panel grid: 180 by 20 pixel cells.
class BGPEditorPanel : public ui::UICodePanel {
 public:
  math::Vec2 GetCellSize() override;
};

class BGPEditorBrush : public editor::EditorBrush {
 public:
  explicit BGPEditorBrush(editor::EditorMain* owner);
  ~BGPEditorBrush() override;

  void OnLeftClick() override;

  // The editor's current layer when the brush was made; null without one.
  BGPLayer* GetLayer() const { return m_Layer; }
  BGPEditorPanel* GetPanel() const { return m_Panel; }
  // The widget of that name on the brush's panel; null without one.
  ui::UIWidget* PanelWidget(const std::string& name) const;

 protected:
  // A new panel of that name at the top left, removed with the brush.
  BGPEditorPanel* BuildPanel(const std::string& name);
  // Put at the screen's top left, fitted to its contents and shown.
  void ShowPanel();
  // The text the field holds, "" without it.
  static std::string FieldText(const ui::UIWidget* field);
  static void ClearTextFocus();

  BGPEditorPanel* m_Panel = nullptr;
  BGPLayer* m_Layer = nullptr;
  math::Vec2 m_LastCursor{0.0f, 0.0f};
};

// Key 1: the current layer's name, place, size, depth and flags, in a panel
// and by the mouse with a modifier held.
class UIBaseLayerBrush : public BGPEditorBrush {
 public:
  static constexpr const char* kPanelName = "__UI_WIDGET_SETTINGS";
  static constexpr const char* kHelp =
      "CTRL + Drag : Move layer \nALT + Drag : Move layer relative to current pos\nSHIFT + Drag: Resize layer \n";

  explicit UIBaseLayerBrush(editor::EditorMain* owner);

  void Render(const math::Vec2& origin, float scale) override;
  void OnFrameChanged(int32_t frame) override;
  void Refresh();

 private:
  void OnNameEntered(int32_t event, ui::UIWidget* widget);
  void OnPositionEntered(int32_t event, ui::UIWidget* widget);
  void OnSizeEntered(int32_t event, ui::UIWidget* widget);
  void OnSliderMoved(int32_t event, ui::UIWidget* widget);
  void OnDistanceEntered(int32_t event, ui::UIWidget* widget);
  void OnFlagChanged(int32_t event, ui::UIWidget* widget);

  ui::UIWidget* m_NameInput = nullptr;
  ui::UIWidget* m_PosX = nullptr;
  ui::UIWidget* m_PosY = nullptr;
  ui::UIWidget* m_SizeX = nullptr;
  ui::UIWidget* m_SizeY = nullptr;
  ui::UISlider* m_DistanceSlider = nullptr;
  ui::UIWidget* m_Distance = nullptr;
  ui::UICheckBox* m_ShouldScale = nullptr;
  ui::UICheckBox* m_IsFlipped = nullptr;
  ui::UICheckBox* m_IsAdditive = nullptr;
};

// Key 3: the colour picker on the current layer's colour.
class BPLSetColorBrush : public editor::ColorPickerBrush {
 public:
  explicit BPLSetColorBrush(editor::EditorMain* owner);

  void OnColorChanged(float r, float g, float b, float a) override;
  void OnColorChosen(float r, float g, float b, float a) override;

 private:
  BGPLayer* m_Layer = nullptr;
};

// Key N: a list of the layer kinds; the chosen one is added under the pointer.
class BGPNewLayerBrush : public editor::EditorBrush {
 public:
  static constexpr const char* kTitle = "NEW LAYER";

  explicit BGPNewLayerBrush(editor::EditorMain* owner);

  void Render(const math::Vec2& /*origin*/, float /*scale*/) override {}
  void OnSelect(const std::string& type) override;

  // Shared by every new layer of the run; the next name's number.
  static int32_t s_LayerCounter;
};

// Makes the scenes open this editor and their layers make their brushes.
void InstallParallaxEditor();

}  // namespace background
