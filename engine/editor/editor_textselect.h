#pragma once
// A list of names on the "editor_selection" panel: 19 rows, arrows and a
// slider to scroll, an exit button. A click on a row hands its text to the
// brush; a click on an empty row or on exit ends the brush.

#include <string>
#include <vector>

#include "engine/editor/base/ui_selection.h"

namespace editor {

class TextSelect : public UISelection {
 public:
  static constexpr int32_t kRows = 19;

  TextSelect(EditorBrush* brush, const std::string& title);
  ~TextSelect() override;

  void Show(bool flag) override;
  void Clear() override;
  void Tick(float dt) override;
  void Scroll(int32_t direction) override;

  // Sorting ignores case and keeps equal names in their order.
  void SetEntries(const std::vector<std::string>& entries, bool sort);
  void AddFiles(const std::string& pattern, bool baseNamesOnly, bool clearFirst);

  const std::vector<std::string>& GetEntries() const { return m_Entries; }
  ui::UIWidget* GetRow(int32_t i) const { return i >= 0 && i < kRows ? m_Rows[i] : nullptr; }

  std::vector<std::string> m_Entries;
  ui::UIWidget* m_Rows[kRows] = {};

 private:
  void Refresh();
  void OnEmptyRow(int32_t event, ui::UIWidget* widget);
  void OnSlider(int32_t event, ui::UIWidget* widget);
  void OnRow(int32_t event, ui::UIWidget* widget);
  void Unbind();

  ui::UIWidget* m_Slider = nullptr;
};

}  // namespace editor
