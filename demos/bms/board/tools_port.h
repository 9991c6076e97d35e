#pragma once
// The board's developer tools (its debug menu and its level editor) live with the editors above the board;
// the application installs this port to them, and the board makes, drives and ends them only through it.

#include "demos/bms/base/port.h"

class KL3Debug;
class KL3Well;
namespace editor {
class EditorMain;
}
namespace math {
struct Vec2;
}

class KL3WellToolsPort : public KL3Port<KL3WellToolsPort> {
 public:
  static constexpr const char* kPortName = "KL3WellToolsPort";
  virtual ~KL3WellToolsPort() = default;

  // Without a port a board has no debug menu and opens no editor (players' builds have neither).
  // The debug menu every board makes with itself, its tick and render hooks, and its end.
  virtual KL3Debug* MakeDebug(KL3Well* /*board*/) {
    LogMissing("make the board's debug menu");
    return nullptr;
  }
  virtual void TickDebug(KL3Debug& /*debug*/, float /*dt*/) { LogMissing("tick the board's debug menu"); }
  virtual void RenderDebug(KL3Debug& /*debug*/, const math::Vec2& /*camera*/, float /*zoom*/) {
    LogMissing("draw the board's debug menu");
  }
  virtual void DeleteDebug(KL3Debug* /*debug*/) { LogMissing("end the board's debug menu"); }
  // The game's level editor over the board, not yet activated.
  virtual editor::EditorMain* MakeEditor(KL3Well* /*board*/) {
    LogMissing("make the level editor");
    return nullptr;
  }

  // Ends a debug menu through the port that made it.
  struct DebugDeleter {
    KL3WellToolsPort* m_Port = nullptr;
    void operator()(KL3Debug* debug) const { m_Port->DeleteDebug(debug); }
  };
};
