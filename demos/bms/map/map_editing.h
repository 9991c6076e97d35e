#pragma once
// The map's editor, KL3MapEditor, stands with the editors above the map: the
// map opens one and hands it presses through these, defined with the editor
// (editor/map_editor.cpp); the rest it reaches as the framework's editor.

#include <cstdint>
#include <memory>

class KL3Map;
namespace editor {
class EditorMain;
}
namespace math {
struct Vec2;
}

namespace KL3MapEditing {

std::unique_ptr<editor::EditorMain> Open(KL3Map* map);
// The click is the press and its release at once; false when no brush took
// it, so that the press pans the map.
bool Press(editor::EditorMain* editor, int32_t button, const math::Vec2& point);

}  // namespace KL3MapEditing
