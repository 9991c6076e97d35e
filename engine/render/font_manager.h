#pragma once
// The font layer as the application object sees it: the shared text buffer it
// creates first, the queued debug texts it draws on the loading screen, and the
// two steps of its shutdown. The font work fills in the fonts themselves; until
// then there are no fonts, nothing is queued and there is nothing to release.

class FontTextBuffer {
 public:
  // Created on first use, before any other font object.
  static FontTextBuffer& Instance() {
    static FontTextBuffer s_Buffer;
    return s_Buffer;
  }

 private:
  FontTextBuffer() = default;
};

class FontCustomDrawSet {
 public:
  static FontCustomDrawSet& Instance() {
    static FontCustomDrawSet s_Set;
    return s_Set;
  }
  // Deletes every custom draw entry; there are none yet.
  void Clear() {}

 private:
  FontCustomDrawSet() = default;
};

class FontManager {
 public:
  static FontManager& Instance() {
    static FontManager s_Manager;
    return s_Manager;
  }
  // Draws the queued debug texts; nothing can be queued yet.
  void RenderCache() {}
  // Clears the font set and unregisters the font files; none are loaded yet.
  void Shutdown() {}

 private:
  FontManager() = default;
};
