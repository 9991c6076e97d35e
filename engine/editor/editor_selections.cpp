// The editor's two kinds of selection list; they live with the lists, above
// the framework the scenes see.
#include "engine/editor/base/editor_main.h"
#include "engine/editor/editor_spriteset.h"
#include "engine/editor/editor_textselect.h"

namespace editor {

UISpriteSet* EditorMain::OpenSpriteSelection(EditorBrush* brush, const std::string& title) {
  delete m_Selection;
  auto* list = new UISpriteSet(brush, title);
  m_Selection = list;
  list->Show(true);
  return list;
}

TextSelect* EditorMain::OpenTextSelection(EditorBrush* brush, const std::string& title) {
  delete m_Selection;
  auto* list = new TextSelect(brush, title);
  m_Selection = list;
  list->Show(true);
  return list;
}

}  // namespace editor
