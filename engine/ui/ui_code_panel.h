#pragma once
// Panels built in code instead of read from a layout file: a builder (not a
// widget) that makes a panel and fills it with labels, text inputs, buttons,
// drop-down lists, check boxes and sliders on a grid of cells, each with a
// default look from overridable skin operations. The editors and developer
// panels derive from it. UICodeScrollPanel adds a list of clickable rows that
// scrolls through a longer list of texts by up and down buttons and an
// optional slider.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/ui_widget.h"

namespace ui {

class UICheckBox;
class UIDropDown;
class UISlider;
class UISliderBase;
class UIVerSlider;

class UICodePanel {
 public:
  using Handler = UIWidget::EventHandler;

  UICodePanel() = default;
  virtual ~UICodePanel();
  UICodePanel(const UICodePanel&) = delete;
  UICodePanel& operator=(const UICodePanel&) = delete;

  // The panel grows to hold every built widget, then is shown (centred on the screen when asked).
  virtual void Fit(bool centre);
  virtual math::Vec2 CellPosition(int32_t column, int32_t row) { return GetCellPosition(column, row); }
  // In UI units; the defaults are given in pixels of the render target.
  virtual math::Vec2 GetCellSize();
  virtual math::Vec2 GetCellSpacing();
  // Relative to the panel.
  virtual math::Vec2 GetCellPosition(int32_t column, int32_t row);
  // Columns by rows of cells, with the gaps between them.
  math::Vec2 SpanSize(int32_t columns, int32_t rows);
  virtual std::string GetPanelImage() { return "framework/panel_bg.png"; }
  virtual std::string GetLabelImage() { return ""; }
  virtual std::string GetTextInputImage() { return "framework/entry.png"; }
  virtual std::string GetButtonImage() { return "framework/button_off.png"; }
  virtual std::string GetButtonOverImage() { return "framework/button_over.png"; }
  virtual std::string GetButtonClickImage() { return "framework/button_click.png"; }
  virtual std::string GetToggleImage() { return "framework/button_off.png"; }
  virtual std::string GetToggleOverImage() { return "framework/button_over.png"; }
  virtual std::string GetCheckedImage() { return "framework/checked.png"; }
  virtual std::string GetUncheckedImage() { return "framework/unchecked.png"; }
  virtual std::string GetSliderImage() { return "framework/entry.png"; }
  virtual std::string GetSliderKnobImage() { return "framework/light.png"; }
  virtual std::string GetFontName() { return "default"; }
  virtual std::string GetDropListImage() { return "framework/entry.png"; }
  virtual std::string GetHorizontalJustification() { return "center"; }
  virtual std::string GetVerticalJustification() { return "center"; }
  virtual std::string GetPanelName() { return "unknown_panel"; }

  // A widget of that name anywhere in the UI is reused (moved to the position).
  UIWidget* CreatePanel(const std::string& name, const math::Vec2& position, UIWidget* parent);
  // Each gives null without a panel and the panel's existing child of that
  // name instead of a second one. A size with a negative side takes the cell size.
  UIWidget* AddLabel(const std::string& name, const std::string& text, const math::Vec2& position,
                     const math::Vec2& size);
  UIWidget* AddTextInput(const std::string& name, const math::Vec2& position, const math::Vec2& size,
                         const Handler& handler);
  UIWidget* AddButton(const std::string& name, const std::string& text, const math::Vec2& position,
                      const math::Vec2& size, const Handler& handler);
  UIDropDown* AddDropDown(const std::string& name, const math::Vec2& position, const math::Vec2& size,
                          const Handler& handler);
  UICheckBox* AddCheckBox(const std::string& name, const math::Vec2& position, const Handler& handler, bool checked);
  UISlider* AddSlider(const std::string& name, const math::Vec2& position, const math::Vec2& size,
                      const Handler& handler);
  UIVerSlider* AddVerSlider(const std::string& name, const math::Vec2& position, const math::Vec2& size,
                            const Handler& handler);
  // Unbinds the built widgets and, when asked to, removes and deletes the panel.
  void DestroyPanel();

  UIWidget* GetPanel() const { return m_Panel; }
  const std::vector<UIWidget*>& GetBuiltWidgets() const { return m_Built; }
  // The panel is built and visible.
  bool IsShown() const { return m_Panel && m_Panel->IsVisible(); }
  // Pixels of the render target in UI units.
  static math::Vec2 FromPixels(float x, float y);

  bool m_RemovePanelOnTeardown = false;

 protected:
  UIWidget* m_Panel = nullptr;
  std::vector<UIWidget*> m_Built;
  bool m_TornDown = false;

 private:
  // While a panel is held, widgets deleted by others (the panel removed with
  // every other at shutdown, an old scroll panel replaced) are forgotten, so
  // the teardown never reaches a deleted widget.
  void Watch();
  void Unwatch();
  static void Forget(UIWidget* widget, int32_t id, void* self);
  int32_t m_ListenerId = 0;

  math::Vec2 SizeOrCell(const math::Vec2& size) { return size.x < 0.0f || size.y < 0.0f ? GetCellSize() : size; }
  // Font and justification of the skin.
  void ApplyText(UIWidget* widget);
  // Made a child of the panel and counted as built; deleted (null) when the panel refuses it.
  template <typename Widget>
  Widget* Adopt(Widget* widget);
  template <typename Slider>
  Slider* AddSliderOf(const std::string& name, UIWidget* existing, const math::Vec2& position, const math::Vec2& size,
                      const Handler& handler);
};

class UICodeScrollPanel : public UICodePanel {
 public:
  struct Row {
    std::string m_Text;
    UIWidget* m_Widget = nullptr;
  };

  math::Vec2 GetCellSize() override { return math::Vec2(0.8f, 0.05f); }
  std::string GetFontName() override { return "gamefont"; }
  std::string GetPanelName() override { return "CombatScroll"; }
  virtual int32_t GetScrollStep() { return 1; }
  virtual bool HasSlider() { return false; }
  virtual bool CentresOnFit() { return true; }
  // False keeps the panel up after a row is chosen.
  virtual bool HidesOnSelect() { return true; }
  // What choosing a row does.
  virtual void OnRowSelected(const Row& row) = 0;

  // Builds the panel with n rows between an up and a down button, once.
  void BuildRows(int32_t rows);
  // Shows the entries from the first on the rows and moves the slider to match.
  void Refresh();
  // Back to the first entry, as after a new list of entries.
  void ScrollToTop() {
    m_First = 0;
    Refresh();
  }
  void ScrollUp(int32_t event, UIWidget* widget);
  void ScrollDown(int32_t event, UIWidget* widget);

  UISliderBase* GetSlider() const { return m_Slider; }
  const std::vector<Row>& GetRows() const { return m_Rows; }
  int32_t GetFirst() const { return m_First; }
  int32_t GetSelectedRow() const { return m_SelectedRow; }

  std::vector<std::string> m_Entries;

 private:
  void OnRowClicked(int32_t event, UIWidget* widget);
  void OnSliderChanged(int32_t event, UIWidget* widget);
  // Entries beyond the rows: how far first can go.
  int32_t ScrollRange() const;

  UISliderBase* m_Slider = nullptr;
  std::vector<Row> m_Rows;
  int32_t m_First = 0;
  int32_t m_SelectedRow = 0;
};

}  // namespace ui
