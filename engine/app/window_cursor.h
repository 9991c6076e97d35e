#pragma once
// The game's own mouse pointers, hardware or drawn as a sprite. The cursor work
// fills in loading, selection and drawing; until then no cursor is loaded, so
// there is nothing to tick, draw or release.

class WindowCursor {
 public:
  static WindowCursor& Instance() {
    static WindowCursor s_Cursor;
    return s_Cursor;
  }

  // Loads the cursors of "cursors/".
  void Init() {}
  // Once per frame: ticks the software sprite or re-applies the hardware cursor.
  void Update(float /*frameTime*/) {}
  // Draws the software cursor.
  void Render() {}
  // Destroys every loaded cursor.
  void Release() {}
  void Shutdown() {}

 private:
  WindowCursor() = default;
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
