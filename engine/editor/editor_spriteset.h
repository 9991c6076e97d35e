#pragma once
// A grid of sprites on the "editor_panel" panel: 36 cells, each a picture
// with a caption, scrolled six at a time. A click on a picture hands the
// sprite's name to the brush.

#include <string>
#include <vector>

#include "engine/editor/base/ui_selection.h"
#include "engine/math/vector.h"

namespace editor {

class UISpriteSet : public UISelection {
 public:
  static constexpr int32_t kCells = 36;
  static constexpr int32_t kScrollStep = 6;

  struct Cell {
    ui::UIWidget* m_Picture = nullptr;
    ui::UIWidget* m_Caption = nullptr;
  };

  UISpriteSet(EditorBrush* brush, const std::string& title);
  ~UISpriteSet() override;

  void Show(bool flag) override;
  void Clear() override;
  void Tick(float dt) override;
  void Scroll(int32_t direction) override;

  void SetEntries(const std::vector<std::string>& entries, bool clearFirst);
  void AddFiles(const std::string& pattern, bool clearFirst);
  // The sprites a Lua file names in its "Sprites" table, those that exist
  // and whose image loads.
  void LoadSpriteList(const std::string& path, bool clearFirst);

  const std::vector<std::string>& GetEntries() const { return m_Entries; }
  const Cell& GetCell(int32_t i) const { return m_Cells[i]; }

  std::vector<std::string> m_Entries;
  Cell m_Cells[kCells];
  math::Vec2 m_CellSize{0.0f, 0.0f};

 private:
  void Refresh();
  void OnPicture(int32_t event, ui::UIWidget* widget);
};

}  // namespace editor
