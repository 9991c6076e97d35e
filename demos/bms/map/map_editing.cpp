/*
 * Both calls fetch the port anew and keep nothing here.
 */
#include "demos/bms/map/map_editing.h"

namespace KL3MapEditing {

// Ownership passes to the caller, which must allow for null.
std::unique_ptr<editor::EditorMain> Open(KL3Map* map) { return KL3MapEditingPort::Get()->Open(map); }
bool Press(editor::EditorMain* editor, int32_t button, const math::Vec2& point) {
  return KL3MapEditingPort::Get()->Press(editor, button, point);
}

}  // namespace KL3MapEditing
