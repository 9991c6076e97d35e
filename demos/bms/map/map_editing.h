#pragma once
// The map's editor, KL3MapEditor, stands with the editors above the map: the
// map opens one and hands it presses through these, which ask the editors'
// port (the application installs it); the rest it reaches as the framework's
// editor.

#include <cstdint>
#include <memory>

#include "demos/bms/base/port.h"
#include "engine/editor/base/editor_main.h"

class KL3Map;
namespace math {
struct Vec2;
}

class KL3MapEditingPort : public KL3Port<KL3MapEditingPort> {
 public:
  static constexpr const char* kPortName = "KL3MapEditingPort";
  virtual ~KL3MapEditingPort() = default;
  // Without a port the map opens no editor and no brush takes a press.
  virtual std::unique_ptr<editor::EditorMain> Open(KL3Map* /*map*/) {
    LogMissing("open the map editor");
    return nullptr;
  }
  virtual bool Press(editor::EditorMain* /*editor*/, int32_t /*button*/, const math::Vec2& /*point*/) {
    LogMissing("hand the map editor a press");
    return false;
  }
};

namespace KL3MapEditing {

std::unique_ptr<editor::EditorMain> Open(KL3Map* map);
// The click is the press and its release at once; false when no brush took
// it, so that the press pans the map.
bool Press(editor::EditorMain* editor, int32_t button, const math::Vec2& point);

}  // namespace KL3MapEditing
