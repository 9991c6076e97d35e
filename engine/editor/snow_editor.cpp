/*
 * Lets the user change a running snow effect from two brushes: one edits its flake layers, the
 * other its wind. The editor registers both brushes, and both reach the effect through GetSnow,
 * looked up afresh on each use and possibly null. In the layer brush, keys and widget handlers
 * write straight into the effect, and Refresh copies its state back into the panel. The current
 * layer is held as an index, and the layer pointer is found again from it before a handler writes.
 * The wind brush does its work in Render, from the pointer position and a flag set by the left
 * button.
 */
#include "engine/editor/snow_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/cutscene/vfx_snow_layer.h"
#include "engine/dd/manager.h"
#include "engine/editor/editor_spriteset.h"
#include "engine/input/key_codes.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_slider.h"
#include "engine/vfx/vfx_snow.h"

namespace cutscene {

using math::Vec2;
using Handler = ui::UIWidget::EventHandler;

namespace {

// Multiplying by the first turns radians into degrees, by the second degrees into radians.
constexpr float kDegrees = 57.2957f;
constexpr float kRadians = 0.01745f;
const Vec2 kCell(-1.0f, -1.0f);
// The wind vector is measured from this point and drawn from it.
const Vec2 kCentre(0.5f, 0.5f);

// IsAlive is asked first, so the manager's instance is not touched once it is gone.
bool HasTextFocus() { return ui::UIManager::IsAlive() && ui::UIManager::Instance().GetFocusedText() != nullptr; }

editor::EditorBrush* MakeLayerBrush(editor::EditorMain* e) { return new SnowEditLayerBrush(e); }
editor::EditorBrush* MakeWindBrush(editor::EditorMain* e) { return new SnowEditWindBrush(e); }
editor::EditorMain* MakeEditor(VFXSnowLayer* entry) { return new VFXSnowEditor(0, entry); }

// Turns v by an angle given in degrees, keeping its length: (1, 0) turned by 90 becomes about (0,
// 1).
Vec2 Rotate(const Vec2& v, float degrees) {
  const float r = degrees / kDegrees;
  const float c = std::cos(r), s = std::sin(r);
  return Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// A whole number above 0 at the start of the text, else 0.
int32_t PositiveCount(const std::string& text) {
  int32_t value = 0;
  size_t i = 0;
  // Reading stops at the first character that is no digit, so "12abc" gives 12, while "abc" and
  // "-5" give 0 because no digit was read.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Tested after each digit, so the value is at most 100000 before the next multiplication and
    // cannot overflow. 100000 is accepted, 100001 gives 0.
    if (value > 100000) return 0;
  }
  return i == 0 ? 0 : value;
}

}  // namespace

// ---- the editor ----

VFXSnowEditor::VFXSnowEditor(int32_t /*owner*/, VFXSnowLayer* entry)
    : EntryGameHolder(entry), EditorPlugin(&m_EntryGame), m_Entry(entry) {
  m_HelpText = kHelp;
  RegisterBrush("SnowEditLayerBrush", '1', &MakeLayerBrush);
  RegisterBrush("SnowEditWindBrush", '2', &MakeWindBrush);
}

vfx::VFXSnow* VFXSnowEditor::GetSnow() const { return m_Entry != nullptr ? m_Entry->GetSnow() : nullptr; }

vfx::VFXSnow* SnowEditorBrushBase::GetSnow() const {
  // The cast gives null when the owner is null or another kind of editor, so the brushes then act
  // as if there were no snow.
  const auto* e = dynamic_cast<const VFXSnowEditor*>(m_Owner);
  return e != nullptr ? e->GetSnow() : nullptr;
}

// ---- the layer panel ----

Vec2 SnowBrushPanel::GetCellSize() {
  // The cell follows the spacing, so both scale together: a gap of 5 by 2 gives a cell of 150 by
  // 20.
  const Vec2 gap = GetCellSpacing();
  return Vec2(gap.x * 30.0f, gap.y * 10.0f);
}

SnowEditLayerBrush::SnowEditLayerBrush(editor::EditorMain* owner) : SnowEditorBrushBase(owner) {
  // A panel of the same name may still be registered from an earlier brush. It goes first, so that
  // the name finds only the new one.
  if (ui::UIManager::IsAlive()) {
    ui::UIManager& manager = ui::UIManager::Instance();
    if (ui::UIWidget* old = manager.FindPanel(kPanelName)) manager.RemovePanel(old, true);
  }
  m_Panel = new SnowBrushPanel();
  m_Panel->m_RemovePanelOnTeardown = true;
  SnowBrushPanel* p = m_Panel;
  p->CreatePanel(kPanelName, Vec2(0.0f, 0.0f), nullptr);
  const char* labels[][2] = {{"Layers", "0"}, {"PreInit", "1"},  {"SpeedScale", "2"}, {"PartC", "4"},
                             {"RangeMin", "5"}, {"RangeMax", "6"}, {"Texture", "7"}};
  // The second string is the grid row as a single digit: "4" minus '0' puts PartC in row 4, next
  // to its input field. Row 3 has no label.
  for (const auto& label : labels) p->AddLabel(label[0], label[0], p->CellPosition(0, label[1][0] - '0'), kCell);
  const Vec2 wide = p->SpanSize(2, 1);
  m_LayerCount = p->AddLabel("WIDGET_LAYERC", "", p->CellPosition(1, 0), kCell);
  m_PreInit = p->AddCheckBox("m_pPreInit", p->CellPosition(1, 1), Handler(this, &SnowEditLayerBrush::OnPreInit), false);
  m_Speed = p->AddSlider("m_pSpeedSlider", p->CellPosition(1, 2), wide, Handler(this, &SnowEditLayerBrush::OnSpeed));
  m_Count = p->AddTextInput("WIDGET_PARTC", p->CellPosition(1, 4), kCell, Handler(this, &SnowEditLayerBrush::OnCount));
  // Both sliders share one handler because the layer takes its smallest and largest size together.
  const Handler range(this, &SnowEditLayerBrush::OnRange);
  m_RangeMin = p->AddSlider("m_pSliderX", p->CellPosition(1, 5), wide, range);
  m_RangeMax = p->AddSlider("m_pSliderY", p->CellPosition(1, 6), wide, range);
  m_TextureLabel = p->AddLabel("WIDGET_TEXTURE", "", p->CellPosition(1, 7), wide);
  if (ui::UIWidget* panel = p->GetPanel()) panel->SetPosition(Vec2(0.01f, 0.1f));
  p->Fit(false);
  m_HelpText = kHelp;
  // Comes last: it fills the widgets created above.
  Refresh();
}

SnowEditLayerBrush::~SnowEditLayerBrush() {
  delete m_Panel;
  if (ui::UIManager::IsAlive()) ui::UIManager::Instance().SetTextFocus(nullptr);
}

// Shows the effect's current state in the panel and sets m_Index and m_Layer to match. Call it
// after anything that adds, removes or switches layers. Without snow or without layers, the fields
// concerned are emptied and m_Layer stays null.
void SnowEditLayerBrush::Refresh() {
  vfx::VFXSnow* snow = GetSnow();
  m_Layer = nullptr;
  char text[32];
  if (snow != nullptr) {
    const auto count = static_cast<int32_t>(snow->m_Parts.size());
    if (count == 0) {
      m_Index = 0;
    } else {
      // Callers may leave the index out of range. With three layers, Down on index 2 makes it 3
      // and this brings it back to 2; deleting the last layer selects the new last one.
      m_Index = std::clamp(m_Index, 0, count - 1);
      m_Layer = snow->m_Parts[static_cast<size_t>(m_Index)].get();
    }
    // Counted from 1 for the user: index 0 of three layers shows "1/3", and an empty effect shows
    // "0/0".
    std::snprintf(text, sizeof text, "%i/%i", static_cast<int>(count == 0 ? 0 : m_Index + 1), static_cast<int>(count));
    if (m_LayerCount != nullptr) m_LayerCount->SetText(text);
    if (m_PreInit != nullptr) m_PreInit->SetChecked(snow->m_Running);
    if (m_Speed != nullptr) m_Speed->SetValue(snow->m_Speed);
  } else {
    m_Index = 0;
    if (m_LayerCount != nullptr) m_LayerCount->SetText("");
    if (m_PreInit != nullptr) m_PreInit->SetChecked(false);
    if (m_Speed != nullptr) m_Speed->SetValue(0.0f);
  }
  if (m_Layer != nullptr) {
    std::snprintf(text, sizeof text, "%i", static_cast<int>(m_Layer->GetCapacity()));
    if (m_Count != nullptr) m_Count->SetText(text);
    if (m_TextureLabel != nullptr) m_TextureLabel->SetText(m_Layer->m_ImageName);
    const Vec2 range = m_Layer->GetSizeRange();
    // The inverse of the mapping in OnRange: a size of 0.3 puts the slider at 0, 0.65 at 0.5 and
    // 1.0 at 1. Change both together.
    if (m_RangeMin != nullptr) m_RangeMin->SetValue((range.x - kRangeMin) / kRangeSpan);
    if (m_RangeMax != nullptr) m_RangeMax->SetValue((range.y - kRangeMin) / kRangeSpan);
  } else {
    if (m_Count != nullptr) m_Count->SetText("");
    if (m_TextureLabel != nullptr) m_TextureLabel->SetText("");
    if (m_RangeMin != nullptr) m_RangeMin->SetValue(0.0f);
    if (m_RangeMax != nullptr) m_RangeMax->SetValue(0.0f);
  }
}

vfx::VFXSnowPart* SnowEditLayerBrush::ResolveLayer() {
  const vfx::VFXSnow* snow = GetSnow();
  // Unlike Refresh, this does not clamp: an index outside the current layers gives null, and the
  // handlers then do nothing.
  const bool valid = snow != nullptr && m_Index >= 0 && m_Index < static_cast<int32_t>(snow->m_Parts.size());
  m_Layer = valid ? snow->m_Parts[static_cast<size_t>(m_Index)].get() : nullptr;
  return m_Layer;
}

void SnowEditLayerBrush::OnPreInit(int32_t, ui::UIWidget*) {
  if (vfx::VFXSnow* snow = GetSnow(); snow != nullptr && m_PreInit != nullptr) snow->m_Running = m_PreInit->IsChecked();
}

void SnowEditLayerBrush::OnSpeed(int32_t, ui::UIWidget*) {
  // Only the current layer: the snow's own speed, which the file keeps, stays.
  if (ResolveLayer() != nullptr && m_Speed != nullptr) m_Layer->SetSpeed(m_Speed->GetValue(true));
}

void SnowEditLayerBrush::OnCount(int32_t, ui::UIWidget*) {
  // Entered: the keys go back to the editor.
  if (ui::UIManager::IsAlive()) ui::UIManager::Instance().SetTextFocus(nullptr);
  if (ResolveLayer() == nullptr || m_Count == nullptr) return;
  const int32_t count = PositiveCount(m_Count->GetText());
  // Text that is no usable count leaves the capacity as it was. The accepted count goes through
  // BoundParticleCount before it reaches the layer.
  if (count > 0) m_Layer->SetCapacity(BoundParticleCount(count, "Snow layer count"));
}

void SnowEditLayerBrush::OnRange(int32_t, ui::UIWidget*) {
  if (ResolveLayer() == nullptr || m_RangeMin == nullptr || m_RangeMax == nullptr) return;
  // Maps each slider from 0..1 to 0.3..1.0, so a slider at 0.5 gives a size of 0.65.
  m_Layer->SetSizeRange(Vec2(m_RangeMin->GetValue(true) * kRangeSpan + kRangeMin,
                             m_RangeMax->GetValue(true) * kRangeSpan + kRangeMin));
}

bool SnowEditLayerBrush::OnKey(int32_t key) {
  // While a text field has the focus, N, T and the other keys belong to it and must not change
  // layers.
  if (HasTextFocus()) return false;
  vfx::VFXSnow* snow = GetSnow();
  switch (key) {
    case input::kKeyUp:
      if (m_Index > 0) --m_Index;
      Refresh();
      return true;
    case input::kKeyDown:
      // May step past the last layer; Refresh clamps it.
      ++m_Index;
      Refresh();
      return true;
    case input::kKeyDelete:
      if (snow != nullptr && !snow->m_Parts.empty()) {
        // m_Layer may point at the removed part until Refresh looks it up again, so nothing may
        // use it in between.
        snow->RemovePart(m_Index);
        Refresh();
      }
      return true;
    case 'N':
      if (snow != nullptr) {
        // The new layer takes the texture picked last in this brush, or the default one before any
        // pick. The index then moves to the end of the list.
        snow->AddPart(m_Texture, 100, Vec2(0.7f, 1.0f));
        m_Index = static_cast<int32_t>(snow->m_Parts.size()) - 1;
        Refresh();
      }
      return true;
    case 'T':
      // The brush passes itself along to be told the choice, which arrives in OnSelect.
      if (m_Owner != nullptr) m_Owner->OpenSpriteSelection(this, "Texture")->LoadSpriteList("effects/sprites.lua", true);
      return true;
    default:
      return false;
  }
}

void SnowEditLayerBrush::OnSelect(const std::string& name) {
  // Without a current layer the choice is dropped, and m_Texture keeps its value too.
  if (ResolveLayer() == nullptr) return;
  m_Texture = name;
  // The name is stored beside the image because Refresh shows m_ImageName in the texture label.
  m_Layer->m_ImageName = name;
  m_Layer->SetImage(name);
  Refresh();
}

// ---- the wind ----

SnowEditWindBrush::SnowEditWindBrush(editor::EditorMain* owner) : SnowEditorBrushBase(owner) {
  m_HelpText = kHelp;
  if (m_Owner != nullptr) m_LastPointer = m_Owner->GetPointer();
}

// Edits as well as draws. With the button up, the pointer sets the wind; with it down, the wind
// stays frozen and the pointer sets the random angle around it.
void SnowEditWindBrush::Render(const Vec2&, float) {
  vfx::VFXSnow* snow = GetSnow();
  const Vec2 pointer = m_Owner != nullptr ? m_Owner->GetPointer() : kCentre;
  const Vec2 toPointer = pointer - kCentre;
  if (m_LeftHeld) {
    // The angle from the frozen wind to the pointer, in degrees. With a wind of (0.2, 0) and the
    // pointer at (0.2, 0.2) from the centre it is 45, stored as a spread of about 0.785 radians.
    m_Angle = (std::atan2(toPointer.y, toPointer.x) - std::atan2(m_Wind.y, m_Wind.x)) * kDegrees;
    if (snow != nullptr) {
      snow->m_Wind.m_Spread = m_Angle * kRadians;
      snow->m_Wind.m_Timer.m_Remaining = -1.0f;
    }
  } else {
    // The offset carries both direction and force: a pointer at (0.75, 0.5) gives a wind of (0.25,
    // 0).
    m_Wind = toPointer;
    m_LastPointer = pointer;
    if (snow != nullptr) snow->m_Wind.SetWind(m_Wind);
  }
  // Cleared after each render, so the angle mode lasts only as long as OnLeftPress keeps being
  // repeated.
  m_LeftHeld = false;
  dd::Manager& dd = dd::Manager::Instance();
  dd.AddLine2D(kCentre, kCentre + m_Wind, 0xFFFF0000u, false);
  // The two outer lines show the wind turned by the angle to either side.
  dd.AddLine2D(kCentre, kCentre + Rotate(m_Wind, -m_Angle), 0xFF323232u, false);
  dd.AddLine2D(kCentre, kCentre + Rotate(m_Wind, m_Angle), 0xFF323232u, false);
}

// Sets one factory for the class, so it must run before a snow entry is asked for its editor.
void InstallSnowEditor() { VFXSnowLayer::SetEditorFactory(&MakeEditor); }

}  // namespace cutscene
