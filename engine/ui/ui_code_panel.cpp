/*
 * Builds panels of labels, inputs, buttons and other widgets from code, on a grid of cells given
 * in pixels and converted to screen fractions. CreatePanel comes first, the Add methods then fill
 * the panel, Fit sizes and shows it, and DestroyPanel lets it go. The panel holds plain pointers
 * to its widgets, and a listener on the widget-destroyed notice removes those that die elsewhere.
 * The scroll panel on top of this shows a window of a longer list in a fixed set of row buttons,
 * with m_First as the index of the top entry.
 */
#include "engine/ui/ui_code_panel.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/graphics.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_sprite.h"
#include "engine/util/logger.h"

namespace ui {

namespace {

// Ids of the code panels' listeners on the widget-destroyed notice.
constexpr int32_t kListenerIdBase = 0x43500000;
// Counts up and never down, so each registration gets an id of its own.
int32_t g_ListenerCount = 0;

// Loads the image into a temporary sprite just to ask its size; an image that does not load gives
// zero by zero.
math::Vec2 NativeSize(const std::string& image) {
  UISprite sprite;
  sprite.SetImage(image);
  math::Vec2 size(0.0f, 0.0f);
  if (sprite.HoldsImage()) sprite.GetSize(&size, 1.0f);
  return size;
}

}  // namespace

// Without a screen size the pixels are taken as those of a 1366 by 768 screen, which also avoids a
// division by zero.
math::Vec2 UICodePanel::FromPixels(float x, float y) {
  const GraphicsScreen& screen = Graphics::Screen();
  const float width = screen.m_Width > 0 ? static_cast<float>(screen.m_Width) : 1366.0f;
  const float height = screen.m_Height > 0 ? static_cast<float>(screen.m_Height) : 768.0f;
  return math::Vec2(x / width, y / height);
}

UICodePanel::~UICodePanel() {
  DestroyPanel();
  // DestroyPanel returns early when the panel is already torn down or the manager is gone, so the
  // listener is dealt with here as well.
  Unwatch();
}

void UICodePanel::Watch() {
  // A zero id means not registered, so repeated calls keep a single listener.
  if (m_ListenerId != 0) return;
  m_ListenerId = kListenerIdBase + ++g_ListenerCount;
  UIManager::Instance().m_WidgetNotify[0].Add(m_ListenerId, &UICodePanel::Forget, this);
}

void UICodePanel::Unwatch() {
  // The id is cleared even when the manager is gone, which leaves nothing to remove.
  if (m_ListenerId != 0 && UIManager::IsAlive()) UIManager::Instance().m_WidgetNotify[0].Remove(m_ListenerId);
  m_ListenerId = 0;
}

void UICodePanel::Forget(UIWidget* widget, int32_t, void* self) {
  auto* code = static_cast<UICodePanel*>(self);
  // Without this, Fit and DestroyPanel would go through a dead pointer. The panel itself may be
  // the widget that died, and the Add methods then answer null.
  std::erase(code->m_Built, widget);
  if (code->m_Panel == widget) code->m_Panel = nullptr;
}

math::Vec2 UICodePanel::GetCellSize() { return FromPixels(200.0f, 15.0f); }
math::Vec2 UICodePanel::GetCellSpacing() { return FromPixels(5.0f, 2.0f); }

// Spacing comes before each cell as well as between cells: with cells of 200 by 15 pixels and
// spacing of 5 by 2, cell (1, 1) starts at 210 by 19 pixels.
math::Vec2 UICodePanel::GetCellPosition(int32_t column, int32_t row) {
  const math::Vec2 cell = GetCellSize(), spacing = GetCellSpacing();
  return math::Vec2(spacing.x + (cell.x + spacing.x) * static_cast<float>(column),
                    spacing.y + (cell.y + spacing.y) * static_cast<float>(row));
}

// Covers the cells and the gaps between them, without an outer margin: 2 columns by 3 rows of such
// cells are 405 by 49 pixels.
math::Vec2 UICodePanel::SpanSize(int32_t columns, int32_t rows) {
  const math::Vec2 cell = GetCellSize(), gap = GetCellSpacing();
  return math::Vec2(cell.x * static_cast<float>(columns) + gap.x * static_cast<float>(columns - 1),
                    cell.y * static_cast<float>(rows) + gap.y * static_cast<float>(rows - 1));
}

// A widget that already has this name is taken over and moved, but keeps its size, image and
// children. Answers null, leaving m_Panel as it was, when the parent refuses the new panel.
UIWidget* UICodePanel::CreatePanel(const std::string& name, const math::Vec2& position, UIWidget* parent) {
  UIManager& manager = UIManager::Instance();
  if (UIWidget* existing = manager.FindWidget(name)) {
    KL3_LOG(MSG_WARNING, "Panel already exists!");
    m_Panel = existing;
    m_TornDown = false;
    Watch();
    m_Panel->SetPosition(position);
    return m_Panel;
  }
  UIWidget* panel = nullptr;
  if (parent) {
    panel = new UIWidget(parent, name);
    panel->Init(name, position, math::Vec2(1.0f, 1.0f));
    if (!parent->AddChild(panel)) {
      // A refused panel has no owner yet, so it is deleted here.
      delete panel;
      return nullptr;
    }
  } else {
    panel = manager.CreateEmptyPanel(name);
    panel->Init(name, position, math::Vec2(1.0f, 1.0f));
  }
  m_Panel = panel;
  // Lets DestroyPanel work again after an earlier teardown.
  m_TornDown = false;
  Watch();
  m_Panel->SetImage(0, GetPanelImage());
  return m_Panel;
}

void UICodePanel::ApplyText(UIWidget* widget) {
  widget->SetFont(GetFontName());
  widget->SetHJust(GetHorizontalJustification());
  widget->SetVJust(GetVerticalJustification());
}

// Hands a finished widget to the panel and remembers it for Fit and DestroyPanel. The caller must
// have checked m_Panel, and must use the returned pointer, since a refused widget is deleted here
// and null comes back.
template <typename Widget>
Widget* UICodePanel::Adopt(Widget* widget) {
  if (!m_Panel->AddChild(widget)) {
    delete widget;
    return nullptr;
  }
  m_Built.push_back(widget);
  return widget;
}

UIWidget* UICodePanel::AddLabel(const std::string& name, const std::string& text, const math::Vec2& position,
                                const math::Vec2& size) {
  if (!m_Panel) return nullptr;
  // A child that already has the name is returned untouched: the given text, position and size are
  // ignored. The other Add methods treat their existing widgets in the same way, handlers
  // included.
  if (UIWidget* existing = m_Panel->FindChildByName(name)) return existing;
  auto* label = new UIWidget(m_Panel, name);
  label->SetCanEdit(false);
  label->SetFont(GetFontName());
  label->SetText(text);
  label->SetSize(SizeOrCell(size));
  label->SetPosition(position);
  label->SetImage(0, GetLabelImage());
  label->SetHJust(GetHorizontalJustification());
  label->SetVJust(GetVerticalJustification());
  return Adopt(label);
}

UIWidget* UICodePanel::AddTextInput(const std::string& name, const math::Vec2& position, const math::Vec2& size,
                                    const Handler& handler) {
  if (!m_Panel) return nullptr;
  if (UIWidget* existing = m_Panel->FindChildByName(name)) return existing;
  auto* input = new UIWidget(m_Panel, name);
  ApplyText(input);
  input->SetSize(SizeOrCell(size));
  input->SetPosition(position);
  input->SetImage(0, GetTextInputImage());
  input->SetCanEdit(true);
  // The handler runs on the text-enter event, whereas buttons and check boxes use the release
  // event.
  input->SetEventHandler(eWidgetEvent::TextEnter, handler);
  return Adopt(input);
}

UIWidget* UICodePanel::AddButton(const std::string& name, const std::string& text, const math::Vec2& position,
                                 const math::Vec2& size, const Handler& handler) {
  if (!m_Panel) return nullptr;
  if (UIWidget* existing = m_Panel->FindChildByName(name)) return existing;
  auto* button = new UIWidget(m_Panel, name);
  ApplyText(button);
  button->SetSize(SizeOrCell(size));
  button->SetText(text);
  button->SetPosition(position);
  button->SetImage(0, GetButtonImage());
  button->SetImage(1, GetButtonOverImage());
  button->SetImage(2, GetButtonClickImage());
  button->SetCanEdit(false);
  button->SetEventHandler(eWidgetEvent::LmbRelease, handler);
  return Adopt(button);
}

UIDropDown* UICodePanel::AddDropDown(const std::string& name, const math::Vec2& position, const math::Vec2& size,
                                     const Handler& handler) {
  if (!m_Panel) return nullptr;
  // The cast answers null if the widget found is of another type.
  if (UIWidget* existing = m_Panel->FindDropDown(name)) return dynamic_cast<UIDropDown*>(existing);
  auto* drop = new UIDropDown(m_Panel, name);
  ApplyText(drop);
  drop->SetSize(SizeOrCell(size));
  drop->SetPosition(position);
  drop->SetDropButton(GetButtonImage());
  drop->SetListBackground(GetDropListImage());
  drop->SetCanEdit(false);
  drop->SetEventHandler(eWidgetEvent::Selected, handler);
  return Adopt(drop);
}

UICheckBox* UICodePanel::AddCheckBox(const std::string& name, const math::Vec2& position, const Handler& handler,
                                     bool checked) {
  if (!m_Panel) return nullptr;
  if (UIWidget* existing = m_Panel->FindCheckBox(name)) return dynamic_cast<UICheckBox*>(existing);
  auto* box = new UICheckBox(m_Panel, name);
  // The box takes the size of its checked picture, and that of the unchecked one only when neither
  // dimension of the first is positive.
  math::Vec2 size = NativeSize(GetCheckedImage());
  if (size.x <= 0.0f && size.y <= 0.0f) size = NativeSize(GetUncheckedImage());
  box->SetSize(size);
  box->SetPosition(position);
  box->SetImage(UICheckBox::kCheckedSlot, GetCheckedImage());
  box->SetImage(UICheckBox::kUncheckedSlot, GetUncheckedImage());
  box->SetEventHandler(eWidgetEvent::LmbRelease, handler);
  box->SetChecked(checked);
  return Adopt(box);
}

// Shared by the horizontal and vertical sliders, which differ only in type and in the lookup done
// by the caller. The caller also makes sure that there is a panel.
template <typename Slider>
Slider* UICodePanel::AddSliderOf(const std::string& name, UIWidget* existing, const math::Vec2& position,
                                 const math::Vec2& size, const Handler& handler) {
  if (existing) return dynamic_cast<Slider*>(existing);
  auto* slider = new Slider(m_Panel, name);
  slider->SetSize(SizeOrCell(size));
  slider->SetPosition(position);
  slider->SetImage(0, GetSliderImage());
  slider->SetKnobImage(GetSliderKnobImage());
  slider->SetEventHandler(eWidgetEvent::SliderChange, handler);
  return Adopt(slider);
}

UISlider* UICodePanel::AddSlider(const std::string& name, const math::Vec2& position, const math::Vec2& size,
                                 const Handler& handler) {
  if (!m_Panel) return nullptr;
  return AddSliderOf<UISlider>(name, m_Panel->FindSlider(name), position, size, handler);
}

UIVerSlider* UICodePanel::AddVerSlider(const std::string& name, const math::Vec2& position, const math::Vec2& size,
                                       const Handler& handler) {
  if (!m_Panel) return nullptr;
  return AddSliderOf<UIVerSlider>(name, m_Panel->FindVerSlider(name), position, size, handler);
}

void UICodePanel::Fit(bool centre) {
  if (!m_Panel) return;
  const math::Vec2 origin = m_Panel->GetPosition();
  // Starts from one cell with spacing on both sides, so that even an empty panel gets a usable
  // size.
  math::Vec2 corner = origin + GetCellPosition(1, 1);
  for (const UIWidget* widget : m_Built) {
    // Positions are compared with the panel's own, so both must be in the same space. With the
    // panel at (0.1, 0.1) and the farthest corner at (0.5, 0.3) the size becomes (0.4, 0.2), and
    // centring moves it to (0.3, 0.4).
    const math::Vec2 far = widget->GetPosition() + widget->GetSize();
    corner = math::Vec2(std::max(corner.x, far.x), std::max(corner.y, far.y));
  }
  const math::Vec2 size = corner - origin;
  m_Panel->SetSize(size);
  if (centre) m_Panel->SetPosition(math::Vec2((1.0f - size.x) * 0.5f, (1.0f - size.y) * 0.5f));
  m_Panel->SetVisible(true);
}

void UICodePanel::DestroyPanel() {
  // A second call does nothing, and after the manager is gone the widget pointers are not touched.
  if (!UIManager::IsAlive() || m_TornDown) return;
  for (UIWidget* widget : m_Built) {
    // The widgets stay behind when the panel is not removed on teardown, so these handlers are
    // emptied before the object they may point to goes away.
    widget->SetEventHandler(eWidgetEvent::TextEnter, Handler());
    widget->SetEventHandler(eWidgetEvent::LmbRelease, Handler());
  }
  m_Built.clear();
  // Comes before the removal, so Forget is not called for widgets that go with the panel; the
  // pointers are cleared by hand instead.
  Unwatch();
  if (m_RemovePanelOnTeardown && m_Panel) UIManager::Instance().RemovePanel(m_Panel, true);
  m_Panel = nullptr;
  m_TornDown = true;
}

// --- the scroll panel ---

void UICodeScrollPanel::BuildRows(int32_t rows) {
  // The rows are built once; later calls leave them alone.
  if (!m_Rows.empty()) return;
  UIManager& manager = UIManager::Instance();
  const std::string name = GetPanelName();
  // An old panel of this name has to go first, or CreatePanel would take it over and AddButton
  // would return its old buttons.
  if (UIWidget* old = manager.FindPanel(name)) manager.RemovePanel(old, true);
  if (!CreatePanel(name, math::Vec2(0.0f, 0.0f), nullptr)) return;
  const math::Vec2 cell = GetCellSize();
  // Row 0 is kept for the Up button and row rows + 1 for Down, so the list entries count from 1
  // and the first is named "Option_01".
  for (int32_t e = 1; e <= rows; ++e) {
    char label[32];
    std::snprintf(label, sizeof label, "Option_%02i", e);
    UIWidget* button = AddButton(label, "Test1", CellPosition(0, e), cell, Handler(this, &UICodeScrollPanel::OnRowClicked));
    m_Rows.push_back(Row{"Test1", button});
  }
  AddButton("UP_TXT", "Up", CellPosition(0, 0), cell, Handler(this, &UICodeScrollPanel::ScrollUp));
  AddButton("DOWN_TXT", "DOWN", CellPosition(0, rows + 1), cell, Handler(this, &UICodeScrollPanel::ScrollDown));
  if (HasSlider()) {
    // The slider is as high as all rows with both scroll buttons, gaps left out: 10 rows give 12
    // cell heights. It starts half a cell down.
    const math::Vec2 size(FromPixels(20.0f, 0.0f).x, cell.y * static_cast<float>(rows + 2));
    const math::Vec2 at = CellPosition(1, 0) + math::Vec2(0.0f, cell.y * 0.5f);
    m_Slider = AddVerSlider("_SLIDER", at, size, Handler(this, &UICodeScrollPanel::OnSliderChanged));
  }
  Fit(CentresOnFit());
  // Fit makes the panel visible, so it is hidden again here and waits until it is asked for.
  if (m_Panel) m_Panel->SetVisible(false);
  Refresh();
}

int32_t UICodeScrollPanel::ScrollRange() const {
  // The number of entries that do not fit: 25 entries in 10 rows give 15, and a list shorter than
  // the rows gives 0. The sizes are cast first, because an unsigned subtraction would wrap.
  return std::max(static_cast<int32_t>(m_Entries.size()) - static_cast<int32_t>(m_Rows.size()), 0);
}

void UICodeScrollPanel::Refresh() {
  const int32_t range = ScrollRange();
  // The scroll handlers may step past either end and rely on this clamp: from 2, a step up of 5
  // gives -3, which becomes 0.
  m_First = std::clamp(m_First, 0, range);
  for (size_t i = 0; i < m_Rows.size(); ++i) {
    const size_t entry = static_cast<size_t>(m_First) + i;
    Row& row = m_Rows[i];
    // Rows beyond the end of the list are blanked, so no text of an earlier list remains.
    row.m_Text = entry < m_Entries.size() ? m_Entries[entry] : std::string();
    if (row.m_Widget) row.m_Widget->SetText(row.m_Text);
  }
  // Nothing to scroll leaves the knob at the top (no division by zero).
  if (m_Slider) m_Slider->SetValue(range > 0 ? static_cast<float>(m_First) / static_cast<float>(range) : 0.0f);
}

void UICodeScrollPanel::ScrollUp(int32_t, UIWidget*) {
  m_First -= GetScrollStep();
  Refresh();
}

void UICodeScrollPanel::ScrollDown(int32_t, UIWidget*) {
  m_First += GetScrollStep();
  Refresh();
}

void UICodeScrollPanel::OnSliderChanged(int32_t, UIWidget*) {
  if (!m_Slider) return;
  const int32_t range = ScrollRange();
  // The fraction is cut to a whole entry: half of a range of 15 gives 7. Refresh then sets the
  // knob to 7 / 15, in line with the entry shown.
  m_First = std::clamp(static_cast<int32_t>(static_cast<float>(range) * m_Slider->GetValue(false)), 0, range);
  Refresh();
}

void UICodeScrollPanel::OnRowClicked(int32_t, UIWidget* widget) {
  if (m_Rows.empty()) return;
  const auto it = std::find_if(m_Rows.begin(), m_Rows.end(), [widget](const Row& row) { return row.m_Widget == widget; });
  if (it == m_Rows.end()) return;
  // This is the row on screen, not the index in the list; the entry is m_First plus this row.
  m_SelectedRow = static_cast<int32_t>(it - m_Rows.begin());
  // The choice may rebuild the rows (a dialog entering a folder): ask first.
  const bool hide = HidesOnSelect();
  OnRowSelected(*it);
  // The iterator must not be used after OnRowSelected, and m_Panel is tested only now because the
  // choice may have closed the panel.
  if (hide && m_Panel) m_Panel->SetVisible(false);
}

}  // namespace ui
