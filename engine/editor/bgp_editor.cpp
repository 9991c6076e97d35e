/*
 * Edits a scene of layers through one current layer, which is stored in the scene so that the
 * list, the mouse and the brushes share the same selection. Tick repairs the selection, while
 * arrow keys and mouse releases change it as long as no brush is open. A layer brush takes the
 * current layer when it is constructed and keeps that pointer. The settings panel writes its
 * fields straight into the layer and reads them back through Refresh, the colour brush writes the
 * picked colour, and the new-layer brush creates a layer and selects it. InstallParallaxEditor
 * registers the functions through which scenes and layers reach this code.
 */
#include "engine/editor/bgp_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/background/bgp_layer.h"
#include "engine/background/bgp_scene.h"
#include "engine/editor/bgp_layer_brushes.h"
#include "engine/editor/editor_textselect.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_slider.h"

namespace background {

using math::Vec2;
using Handler = ui::UIWidget::EventHandler;

namespace {

// Null for a null owner as well as for an editor of another type, so callers have to test the
// result.
BGPEditor* EditorOf(editor::EditorMain* owner) { return dynamic_cast<BGPEditor*>(owner); }

BGPLayer* CurrentLayerOf(editor::EditorMain* owner) {
  const BGPEditor* e = EditorOf(owner);
  return e ? e->GetCurrentLayer() : nullptr;
}

// Read at each call, so a changed render size takes effect at the next conversion.
Vec2 RenderPixels() {
  const GraphicsScreen& s = Graphics::Screen();
  return Vec2(static_cast<float>(s.m_Width), static_cast<float>(s.m_Height));
}

std::string Format(const char* format, int value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string FormatFloat(const char* format, float value) {
  // Large enough for the formats used here: the longest float has 39 digits before the point, and
  // two decimals, a sign and the "Game: " prefix still fit.
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return text;
}

void SetFieldText(ui::UIWidget* field, const std::string& text) {
  if (field) field->SetText(text);
}

// A size or position in pixels of the render size, whole pixels toward zero.
void ShowPixels(ui::UIWidget* x, ui::UIWidget* y, const Vec2& v) {
  // Layers store fractions of the render size: 0.25 at a width of 1920 shows as 480. The cast
  // drops the rest, so 0.3335 at a width of 1000 shows as 333 and would be read back as 0.333.
  const Vec2 px = RenderPixels();
  SetFieldText(x, Format("%i", static_cast<int>(v.x * px.x)));
  SetFieldText(y, Format("%i", static_cast<int>(v.y * px.y)));
}

// The reverse of ShowPixels: 480 at a width of 1920 becomes 0.25. Text that does not start with a
// number reads as 0. Both fields must exist, so the callers test them first.
Vec2 ReadPixels(const ui::UIWidget* x, const ui::UIWidget* y) {
  const Vec2 px = RenderPixels();
  const std::string tx = x->GetText(), ty = y->GetText();
  return Vec2(static_cast<float>(std::atoi(tx.c_str())) / px.x, static_cast<float>(std::atoi(ty.c_str())) / px.y);
}

editor::EditorBrush* MakeBaseLayerBrush(editor::EditorMain* e) { return new UIBaseLayerBrush(e); }
editor::EditorBrush* MakeColorBrush(editor::EditorMain* e) { return new BPLSetColorBrush(e); }
editor::EditorBrush* MakeNewLayerBrush(editor::EditorMain* e) { return new BGPNewLayerBrush(e); }
editor::EditorMain* MakeEditor(BGPScene* scene) { return new BGPEditor(scene); }

}  // namespace

// ---- the editor ----

BGPEditor::BGPEditor(BGPScene* scene) : EditorPlugin(scene), m_Scene(scene) {
  m_HelpText = kHelp;
  // Key 2 is not registered here because its brush depends on the current layer; OnKeyDown asks
  // that layer for it.
  RegisterBrush("UIBaseLayerBrush", '1', &MakeBaseLayerBrush);
  RegisterBrush("BPLSetColorBrush", '3', &MakeColorBrush);
  RegisterBrush("BGPNewLayerBrush", 'N', &MakeNewLayerBrush);
}

BGPEditor::~BGPEditor() = default;

BGPLayer* BGPEditor::GetCurrentLayer() const { return m_Scene ? m_Scene->GetSelectedLayer() : nullptr; }

void BGPEditor::SetCurrentLayer(BGPLayer* layer) {
  if (m_Scene) m_Scene->SetSelectedLayer(layer);
}

void BGPEditor::TakeLayerAtIndex() { SetCurrentLayer(m_Scene ? m_Scene->GetLayer(m_ListIndex) : nullptr); }

void BGPEditor::Tick(float dt) {
  EditorPlugin::Tick(dt);
  if (!m_Scene) return;
  // The stored layer may have left the scene since the last tick, so it is looked up before it is
  // kept. The first layer replaces a missing one, and an empty scene leaves the selection null.
  BGPLayer* current = GetCurrentLayer();
  if (current && m_Scene->IndexOfLayer(current) < 0) current = nullptr;
  if (!current && m_Scene->GetLayerCount() > 0) current = m_Scene->GetLayer(0);
  SetCurrentLayer(current);
}

std::string BGPEditor::ListText() const {
  if (!m_ListShown || !m_Scene) return {};
  const int32_t count = m_Scene->GetLayerCount();
  const int32_t index = std::clamp(m_ListIndex, 0, count);
  // The window begins kLinesBefore entries above the index, or at the first layer when the index
  // is smaller than that. It may run past the last layer; those positions give no layer and are
  // skipped.
  const int32_t start = std::clamp(index - kLinesBefore, 0, count);
  const BGPLayer* current = GetCurrentLayer();
  std::string text;
  for (int32_t i = start; i < start + kLinesShown; ++i) {
    const BGPLayer* layer = m_Scene->GetLayer(i);
    if (!layer) continue;
    text += layer->m_Name + " (" + layer->m_Type + ")";
    if (layer == current) text += "(CURRENT)";
    text += "\n";
  }
  return text;
}

void BGPEditor::Render(const Vec2& origin, float scale) {
  EditorPlugin::Render(origin, scale);
  if (!m_ListShown || !m_Scene || GetBrush() || GetPlugin()) return;
  // Layers can be added or removed between frames, so the index is brought back into range before
  // the text is built.
  m_ListIndex = std::clamp(m_ListIndex, 0, m_Scene->GetLayerCount());
  const std::string text = ListText();
  // The text goes through "%s" because layer names are free input: a percent sign in one would
  // otherwise be read as a format.
  FontManager::Instance().Print(Vec2(0.05f, 0.5f), "%s", text.c_str());
}

bool BGPEditor::OnKeyDown(int32_t key) {
  // The base sees the key first and may open a brush with it; the test below then keeps the same
  // press from also acting on the layer list.
  const bool used = EditorPlugin::OnKeyDown(key);
  if (GetBrush() || !m_Scene) return used;
  // Ctrl changes nothing here: the layers stay sorted by distance.
  switch (key) {
    case input::kKeyUp:
      if (m_ListIndex > 0) --m_ListIndex;
      TakeLayerAtIndex();
      return true;
    case input::kKeyDown:
      // In an empty scene the limit is -1, so an index of 0 does not advance.
      if (m_ListIndex < m_Scene->GetLayerCount() - 1) ++m_ListIndex;
      TakeLayerAtIndex();
      return true;
    case '2':
      if (BGPLayer* layer = GetCurrentLayer()) {
        // A layer may offer no brush. The open state then stays as it is, but the key still counts
        // as used.
        if (editor::EditorBrush* brush = layer->CreateBrush()) SetBrush(brush);
      }
      return true;
    case 'D':
      if (BGPLayer* layer = GetCurrentLayer()) m_Scene->RemoveLayer(layer, true);
      // The removed layer must not stay selected. The next Tick picks the first remaining layer.
      SetCurrentLayer(nullptr);
      return true;
    case 'H':
      m_ListShown = !m_ListShown;
      return true;
    default:
      return used;
  }
}

void BGPEditor::OnMouseHeld(int32_t button, const Vec2& position) { EditorPlugin::OnMouseHeld(button, position); }

bool BGPEditor::OnMouseRelease(int32_t button, const Vec2& position) {
  const bool used = EditorPlugin::OnMouseRelease(button, position);
  if (GetBrush() || !m_Scene) return used;
  // The first layer hit in list order wins. A release over no layer clears the selection, which
  // the next Tick turns into the first layer.
  BGPLayer* picked = nullptr;
  for (int32_t i = 0; i < m_Scene->GetLayerCount() && !picked; ++i) {
    if (m_Scene->GetLayer(i)->HitTest(position)) picked = m_Scene->GetLayer(i);
  }
  SetCurrentLayer(picked);
  return used;
}

// ---- the panel grid ----

// The base gap is 5 by 2 pixels: a cell is 36 gaps wide and 10 high.
math::Vec2 BGPEditorPanel::GetCellSize() {
  // With the base gap this makes a cell of 180 by 20 pixels, and the cell scales along with the
  // gap.
  const Vec2 gap = GetCellSpacing();
  return Vec2(gap.x * 36.0f, gap.y * 10.0f);
}

// ---- the layer brushes' base ----

BGPEditorBrush::BGPEditorBrush(editor::EditorMain* owner) : EditorBrush(owner), m_Layer(CurrentLayerOf(owner)) {
  // Starting from the present cursor makes the first movement measured in Render relative to where
  // the brush was opened, so the layer does not jump.
  m_LastCursor = GetCursorPos();
  // Every layer brush edits the current layer: without one there is nothing to do.
  if (!m_Layer) m_Done = true;
}

BGPEditorBrush::~BGPEditorBrush() {
  // The brush owns the panel, whose widgets call back into the brush, so neither may outlive the
  // other. Dropping the text focus keeps the UI manager from pointing at a field that went with
  // the panel.
  delete m_Panel;
  m_Panel = nullptr;
  ClearTextFocus();
}

void BGPEditorBrush::ClearTextFocus() {
  // A brush can be destroyed when the UI manager is already gone, so its existence is checked
  // before it is used.
  if (ui::UIManager::IsAlive()) ui::UIManager::Instance().SetTextFocus(nullptr);
}

void BGPEditorBrush::OnLeftClick() {
  // A click on a UI image leaves the focus alone, so a field in the panel can be typed into; a
  // click elsewhere ends the text entry.
  if (!m_Owner || ui::UIManager::Instance().IsPointOverImage(m_Owner->GetPointer())) return;
  ClearTextFocus();
}

// An earlier panel is destroyed first, so widget pointers taken from it become invalid. The
// returned panel stays owned by the brush, and callers must not delete it.
BGPEditorPanel* BGPEditorBrush::BuildPanel(const std::string& name) {
  delete m_Panel;
  m_Panel = new BGPEditorPanel();
  m_Panel->m_RemovePanelOnTeardown = true;
  m_Panel->CreatePanel(name, Vec2(0.0f, 0.0f), nullptr);
  return m_Panel;
}

void BGPEditorBrush::ShowPanel() {
  if (!m_Panel || !m_Panel->GetPanel()) return;
  m_Panel->GetPanel()->SetPosition(Vec2(0.01f, 0.01f));
  m_Panel->Fit(false);
}

ui::UIWidget* BGPEditorBrush::PanelWidget(const std::string& name) const {
  ui::UIWidget* panel = m_Panel ? m_Panel->GetPanel() : nullptr;
  return panel ? panel->FindChildByName(name) : nullptr;
}

std::string BGPEditorBrush::FieldText(const ui::UIWidget* field) { return field ? field->GetText() : std::string(); }

// ---- key 1: the settings panel ----

UIBaseLayerBrush::UIBaseLayerBrush(editor::EditorMain* owner) : BGPEditorBrush(owner) {
  m_HelpText = kHelp;
  // The base constructor has already ended the brush in this case, and the rows below read the
  // layer directly.
  if (!m_Layer) return;
  BGPEditorPanel* p = BuildPanel(kPanelName);
  const Vec2 cell(-1.0f, -1.0f);
  const Vec2 wide = p->SpanSize(2, 1);
  const BGPConfig& config = BGPConfig::Instance();
  p->AddLabel("Name", "Name", p->CellPosition(0, 0), cell);
  m_NameInput = p->AddTextInput("NameInput", p->CellPosition(1, 0), wide, Handler(this, &UIBaseLayerBrush::OnNameEntered));
  p->AddLabel("FileTxt", "FILE : " + m_Layer->m_File, p->CellPosition(0, 1), wide);
  p->AddLabel("PositionTxt", "Position", p->CellPosition(0, 2), cell);
  // Both coordinates share one handler, which reads the two fields together; the size row works
  // the same way.
  const Handler position(this, &UIBaseLayerBrush::OnPositionEntered);
  m_PosX = p->AddTextInput("PosX", p->CellPosition(1, 2), cell, position);
  m_PosY = p->AddTextInput("PosY", p->CellPosition(2, 2), cell, position);
  p->AddLabel("SizeTxt", "Size", p->CellPosition(0, 3), cell);
  const Handler size(this, &UIBaseLayerBrush::OnSizeEntered);
  m_SizeX = p->AddTextInput("SizeX", p->CellPosition(1, 3), cell, size);
  m_SizeY = p->AddTextInput("SizeY", p->CellPosition(2, 3), cell, size);
  p->AddLabel("DistanceTxt", "Distance", p->CellPosition(0, 4), cell);
  m_DistanceSlider = p->AddSlider("distance", p->CellPosition(1, 4), wide, Handler(this, &UIBaseLayerBrush::OnSliderMoved));
  p->AddLabel("CurDistance", "CurDistance", p->CellPosition(0, 5), cell);
  m_Distance = p->AddTextInput("m_pDistance", p->CellPosition(1, 5), cell, Handler(this, &UIBaseLayerBrush::OnDistanceEntered));
  p->AddLabel("CurGameDistTxt", FormatFloat("Game: %1.2f", config.m_GamePlane.m_Distance), p->CellPosition(2, 5), cell);
  const Handler flag(this, &UIBaseLayerBrush::OnFlagChanged);
  p->AddLabel("Should Scale", "Should Scale", p->CellPosition(0, 6), cell);
  m_ShouldScale = p->AddCheckBox("ShouldScaleEntry", p->CellPosition(1, 6), flag, m_Layer->m_ShouldScale);
  p->AddLabel("IsFlipped", "Is Flipped", p->CellPosition(0, 7), cell);
  m_IsFlipped = p->AddCheckBox("IsFlippedEntry", p->CellPosition(1, 7), flag, m_Layer->m_IsFlipped);
  p->AddLabel("IsAdditive", "IsAdditive", p->CellPosition(0, 8), cell);
  m_IsAdditive = p->AddCheckBox("IsAdditiveEntry", p->CellPosition(1, 8), flag, m_Layer->m_IsAdditive);
  ShowPanel();
  // Comes last because it fills the fields through the pointers stored above.
  Refresh();
}

void UIBaseLayerBrush::Refresh() {
  if (!m_Layer) return;
  const BGPConfig& config = BGPConfig::Instance();
  SetFieldText(m_NameInput, m_Layer->m_Name);
  ShowPixels(m_PosX, m_PosY, m_Layer->m_Pos);
  ShowPixels(m_SizeX, m_SizeY, m_Layer->m_Size);
  SetFieldText(m_Distance, FormatFloat("%1.2f", m_Layer->m_Distance));
  const float range = config.m_FarPlane.m_Distance - config.m_NearPlane.m_Distance;
  // The slider runs from 0 at the near plane to 1 at the far plane: with planes at 1 and 11, a
  // distance of 6 gives 0.5. The test also avoids dividing by zero when the planes coincide.
  if (m_DistanceSlider && range > 0.0f) {
    m_DistanceSlider->SetValue((m_Layer->m_Distance - config.m_NearPlane.m_Distance) / range);
  }
  if (m_ShouldScale) m_ShouldScale->SetChecked(m_Layer->m_ShouldScale);
  if (m_IsFlipped) m_IsFlipped->SetChecked(m_Layer->m_IsFlipped);
  if (m_IsAdditive) m_IsAdditive->SetChecked(m_Layer->m_IsAdditive);
}

void UIBaseLayerBrush::Render(const Vec2& /*origin*/, float /*scale*/) {
  const Vec2 cursor = GetCursorPos();
  const Vec2 delta = cursor - m_LastCursor;
  // Updated before the early returns, so the delta covers one frame only. Otherwise pressing Alt
  // or Shift would apply all the movement since the key was last held.
  m_LastCursor = cursor;
  if (!m_Layer) return;
  // Ctrl wins over Alt, and Alt over Shift. Ctrl puts the layer's position at the cursor, while
  // Alt moves it by the cursor's movement and so keeps its offset.
  if (input::IsCtrlDown()) {
    m_Layer->m_Pos = cursor;
  } else if (input::IsAltDown()) {
    m_Layer->m_Pos += delta;
  } else if (input::IsShiftDown()) {
    // A movement of (0.1, 0.04) adds (0.05, 0.02) to the size and 0.2 to m_SimpleScale, which
    // follows the horizontal part alone.
    m_Layer->m_Size += delta * 0.5f;
    m_Layer->m_SimpleScale += 2.0f * delta.x;
  } else {
    // Leaving without Refresh keeps text that is being typed from being overwritten in each frame.
    return;
  }
  Refresh();
}

void UIBaseLayerBrush::OnFrameChanged(int32_t /*frame*/) { Refresh(); }

void UIBaseLayerBrush::OnNameEntered(int32_t, ui::UIWidget*) {
  if (!m_Layer || !m_NameInput) return;
  m_Layer->SetName(m_NameInput->GetText());
  ClearTextFocus();
}

void UIBaseLayerBrush::OnPositionEntered(int32_t, ui::UIWidget*) {
  if (!m_Layer || !m_PosX || !m_PosY) return;
  m_Layer->m_Pos = ReadPixels(m_PosX, m_PosY);
  ClearTextFocus();
}

void UIBaseLayerBrush::OnSizeEntered(int32_t, ui::UIWidget*) {
  if (!m_Layer || !m_SizeX || !m_SizeY) return;
  m_Layer->m_Size = ReadPixels(m_SizeX, m_SizeY);
  ClearTextFocus();
}

void UIBaseLayerBrush::OnSliderMoved(int32_t, ui::UIWidget*) {
  if (!m_Layer || !m_DistanceSlider) return;
  const BGPConfig& config = BGPConfig::Instance();
  const float near = config.m_NearPlane.m_Distance, far = config.m_FarPlane.m_Distance;
  // The inverse of the slider formula in Refresh: planes at 1 and 11 and a value of 0.25 give 3.5.
  // Only the text field is updated, because the slider already stands where the user put it.
  m_Layer->m_Distance = near + (far - near) * m_DistanceSlider->GetValue(false);
  SetFieldText(m_Distance, FormatFloat("%1.2f", m_Layer->m_Distance));
}

void UIBaseLayerBrush::OnDistanceEntered(int32_t, ui::UIWidget*) {
  if (!m_Layer || !m_Distance) return;
  const BGPConfig& config = BGPConfig::Instance();
  const float near = config.m_NearPlane.m_Distance, far = config.m_FarPlane.m_Distance;
  const std::string text = m_Distance->GetText();
  // std::clamp needs ordered bounds, and the max provides them even if the far plane lies before
  // the near one. With planes at 1 and 11, typing 20 gives 11, and text without a number counts as
  // 0 and gives 1. Refresh then shows the accepted value.
  m_Layer->m_Distance = std::clamp(static_cast<float>(std::atof(text.c_str())), near, std::max(near, far));
  Refresh();
}

void UIBaseLayerBrush::OnFlagChanged(int32_t, ui::UIWidget* widget) {
  if (!m_Layer || !widget) return;
  // One handler serves the three boxes, so the widget is compared to find which flag to copy.
  if (widget == m_ShouldScale) m_Layer->m_ShouldScale = m_ShouldScale->IsChecked();
  if (widget == m_IsFlipped) m_Layer->m_IsFlipped = m_IsFlipped->IsChecked();
  if (widget == m_IsAdditive) m_Layer->m_IsAdditive = m_IsAdditive->IsChecked();
}

// ---- key 3: the colour ----

BPLSetColorBrush::BPLSetColorBrush(editor::EditorMain* owner)
    : ColorPickerBrush(owner), m_Layer(CurrentLayerOf(owner)) {
  if (!m_Layer) {
    m_Done = true;
    return;
  }
  // The current layer is drawn undimmed: this is its own colour.
  const uint32_t argb = m_Layer->GetColor();
  // The colour is packed with alpha in the top byte, then red, green and blue. 0x80FF0000 gives an
  // alpha of about 0.502, full red and no green or blue. SetFromRGB runs once all four channels
  // are in place.
  m_Alpha = static_cast<float>((argb >> 24) & 0xFFu) / 255.0f;
  m_Red = static_cast<float>((argb >> 16) & 0xFFu) / 255.0f;
  m_Green = static_cast<float>((argb >> 8) & 0xFFu) / 255.0f;
  m_Blue = static_cast<float>(argb & 0xFFu) / 255.0f;
  SetFromRGB();
}

void BPLSetColorBrush::OnColorChanged(float r, float g, float b, float a) {
  // The layer is written while the colour is still being picked, so the scene shows the change at
  // once; choosing only adds the end of the brush.
  if (m_Layer) m_Layer->m_Color = math::Vec4(r, g, b, a);
}

void BPLSetColorBrush::OnColorChosen(float r, float g, float b, float a) {
  OnColorChanged(r, g, b, a);
  m_Done = true;
}

// ---- key N: new layers ----

int32_t BGPNewLayerBrush::s_LayerCounter = 1;

BGPNewLayerBrush::BGPNewLayerBrush(editor::EditorMain* owner) : EditorBrush(owner) {
  // This brush derives from EditorBrush directly because it needs no current layer, so it also
  // works in an empty scene.
  if (!m_Owner) return;
  std::vector<std::string> types;
  BGPLayer::ListTypeNames(types);
  editor::TextSelect* list = m_Owner->OpenTextSelection(this, kTitle);
  list->SetEntries(types, true);
  list->Show(true);
}

void BGPNewLayerBrush::OnSelect(const std::string& type) {
  BGPEditor* e = EditorOf(m_Owner);
  if (!e || !e->GetScene()) return;
  BGPScene* scene = e->GetScene();
  BGPLayer* layer = BGPLayer::CreateFromName(type, scene);
  // An unknown type name creates nothing and leaves the brush open for another pick.
  if (!layer) return;
  scene->AddLayer(layer);
  e->SetCurrentLayer(layer);
  // The counter is shared by all brushes of this class and only goes up, so successive layers get
  // numbers such as _1 and _2 whatever their type.
  layer->SetName(type + "_" + std::to_string(s_LayerCounter++));
  layer->InitDefault();
  // Set after InitDefault, so the cursor position stands whatever the defaults put there.
  layer->m_Pos = GetCursorPos();
  m_Done = true;
}

void InstallParallaxEditor() {
  // Both settings are static and apply to scenes and layers as a whole, not to one instance.
  BGPScene::SetEditorFactory(&MakeEditor);
  BGPLayer::SetBrushMaker(&MakeLayerBrush);
}

}  // namespace background
