#pragma once
// The game's own mouse pointers: hardware cursors from the ".ani" and ".cur"
// files of "cursors/" (with larger "_xl" variants), names from ".png" files
// when there are none, and a software cursor drawn as a sprite that
// "cursors/cursors.lua" configures.

#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "engine/num/named_set.h"
#include "engine/platform/window/cursor.h"
#include "engine/ui/ui_sprite.h"

namespace script {
class StateHolder;
}

class WindowCursor {
 public:
  struct CursorData {
    std::string m_Name;
    ui::UISprite m_Sprite;
    math::Vec2 m_HotSpot;
    std::unique_ptr<platform::HardwareCursor> m_Cursor;
  };

  static WindowCursor& Instance();

  WindowCursor();
  ~WindowCursor();
  WindowCursor(const WindowCursor&) = delete;
  WindowCursor& operator=(const WindowCursor&) = delete;

  // Loads the cursors of the folder ("cursors/" for the game's).
  void Init(const std::string& folder = "cursors/");
  void SetCursor(const std::string& name, bool force);
  // Once per frame: ticks the software sprite or re-applies the hardware cursor.
  void Update(float frameTime);
  // Draws the software cursor.
  void Render();
  void SetSoftwareMode(bool on);
  void SetSystemPointerVisible(bool show, bool force);
  void ApplyHardwareCursor();
  void ResetShowCount();
  // Destroys every loaded cursor; a later Init loads them again.
  void Release();
  void Shutdown() {}

  CursorData* Find(const std::string& name) const { return m_Cursors.Find(name); }
  const CursorData* GetCurrent() const { return m_Current; }
  const CursorData* GetFallback() const { return m_Fallback; }
  uint32_t Count() const { return m_Cursors.Count(); }

  // Read and written directly by the settings.
  bool m_Enabled = true;
  bool m_SoftwareMode = false;
  bool m_AllowToggle = false;
  bool m_Visible = false;
  bool m_SystemPointerShown = true;
  bool m_HasSoftwareCursors = false;
  // Large variants allowed (Win32Functions::CheckVersion).
  bool m_Large = true;
  // The frame's Update ran (tests read it).
  bool m_Ticked = false;

 private:
  void LoadSoftwareCursors(const std::string& folder);
  void ReadSoftwareCursors(script::StateHolder& state);
  // The player asked for the system pointer in the settings.
  static bool SystemCursorChosen();

  num::NamedSet<CursorData*> m_Cursors;
  CursorData* m_Current = nullptr;
  CursorData* m_Fallback = nullptr;
  bool m_Released = true;
};

// Optional cursor requests by priority; nothing in the program creates one.
class CursorRequestRegistry {
 public:
  virtual ~CursorRequestRegistry() = default;
  virtual void Clear() = 0;

  // Null while none exists.
  static CursorRequestRegistry* Get() { return s_Registry; }

 private:
  static inline CursorRequestRegistry* s_Registry = nullptr;
};
