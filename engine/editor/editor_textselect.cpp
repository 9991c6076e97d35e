/*
 * Shows a scrolling list of names in a fixed set of text rows and passes the text of a clicked row
 * on as the choice. Show has to run before anything appears, because it looks up the slider and
 * the rows; until then Refresh skips the null rows. Later changes to the entries or the scroll
 * position reach the screen through Refresh.
 */
#include "engine/editor/editor_textselect.h"

#include <algorithm>
#include <cmath>

#include "engine/editor/base/editor_brush.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_widget.h"
#include "engine/vfs/vfs.h"
#include "engine/util/string_utils.h"

namespace editor {

namespace {

using Handler = ui::UIWidget::EventHandler;
constexpr int32_t kClick = ui::eWidgetEvent::LmbRelease;

void Bind(ui::UIWidget* widget, int32_t event, const Handler& handler) {
  if (widget) widget->SetEventHandler(event, handler);
}

}  // namespace

TextSelect::TextSelect(EditorBrush* brush, const std::string& title) : UISelection(brush, title) {
  OpenPanel("editor_selection", "framework/editor_selection.ui");
  if (m_Panel) m_Panel->SetText(title);
}

TextSelect::~TextSelect() { Unbind(); }

// Takes off the handlers that point at this object. Rows and slider are null if Show never found
// them, and Bind skips those.
void TextSelect::Unbind() {
  UnbindControls();
  Bind(m_Slider, ui::eWidgetEvent::SliderChange, Handler());
  for (ui::UIWidget* row : m_Rows) Bind(row, kClick, Handler());
}

void TextSelect::Show(bool /*flag*/) {
  if (!m_Panel) return;
  ShowPanel();
  BindControls();
  m_Slider = m_Panel->FindSlider("Slider");
  Bind(m_Slider, ui::eWidgetEvent::SliderChange, Handler(this, &TextSelect::OnSlider));
  // The rows hold names (files, kinds), never text keys of the string tables.
  for (int32_t i = 0; i < kRows; ++i) {
    m_Rows[i] = m_Panel->FindChildF("Entry%i", i + 1);
    if (m_Rows[i]) m_Rows[i]->m_Text.m_Localize = false;
  }
  Refresh();
}

void TextSelect::Clear() { m_Entries.clear(); }

void TextSelect::Refresh() {
  for (int32_t i = 0; i < kRows; ++i) {
    ui::UIWidget* row = m_Rows[i];
    if (!row) continue;
    const size_t n = static_cast<size_t>(m_Scroll + i);
    if (n < m_Entries.size()) {
      row->SetText(m_Entries[n]);
      row->SetEventHandler(kClick, Handler(this, &TextSelect::OnRow));
    } else {
      row->SetText(std::string());
      // A click on an unused row leaves the list through Exit, so it needs its own handler instead
      // of none.
      row->SetEventHandler(kClick, Handler(this, &TextSelect::OnEmptyRow));
    }
  }
}

void TextSelect::Tick(float /*dt*/) {
  if (!m_Chosen) return;
  m_Chosen = false;
  Hide();
  // Once m_Finished is set it stays set; otherwise ClosesAfterChoice decides whether this choice
  // ends the selection.
  if (!m_Finished) m_Finished = ClosesAfterChoice();
}

void TextSelect::Scroll(int32_t direction) {
  StepScroll(direction, 1, static_cast<int32_t>(m_Entries.size()), kRows);
  Refresh();
}

void TextSelect::SetEntries(const std::vector<std::string>& entries, bool sort) {
  Clear();
  m_Entries = entries;
  if (sort) {
    // Case is ignored, and the stable sort keeps names that differ only in case in the order they
    // were given.
    std::stable_sort(m_Entries.begin(), m_Entries.end(), [](const std::string& a, const std::string& b) {
      return util::ToLower(a) < util::ToLower(b);
    });
  }
  Refresh();
}

void TextSelect::AddFiles(const std::string& pattern, bool baseNamesOnly, bool clearFirst) {
  if (clearFirst) Clear();
  for (std::string& name : vfs::VFS::Instance().ListNames(pattern, baseNamesOnly)) m_Entries.push_back(std::move(name));
  Refresh();
}

void TextSelect::OnEmptyRow(int32_t /*event*/, ui::UIWidget* /*widget*/) { Exit(); }

void TextSelect::OnSlider(int32_t /*event*/, ui::UIWidget* widget) {
  auto* slider = dynamic_cast<ui::UISliderBase*>(widget);
  if (!slider) return;
  // The highest scroll position, at which the last entry sits in the last row; 0 when everything
  // fits.
  const int32_t last = std::max(0, static_cast<int32_t>(m_Entries.size()) - kRows);
  // Rounds down: with 30 entries more than rows, 0.5 scrolls to 15 and 0.99 to 29, so the end is
  // reached only at 1.
  const int32_t scroll = static_cast<int32_t>(std::trunc(slider->GetValue(true) * static_cast<float>(last)));
  // Small slider movements often give the same position, and the rows need no rewriting then.
  if (scroll == m_Scroll) return;
  m_Scroll = scroll;
  Refresh();
}

void TextSelect::OnRow(int32_t /*event*/, ui::UIWidget* widget) {
  // The row's text is the choice itself, so it must be exactly the entry Refresh wrote; this is
  // why Show turns localization off.
  if (widget) Choose(widget->GetText());
}

}  // namespace editor
