#pragma once
// The cache of images scaled to the screen and the reference size. The
// game-flow work fills in the cache; until then there is none to release.

namespace gameflow {

class ScreenScale {
 public:
  static ScreenScale& Instance() {
    static ScreenScale s_Scale;
    return s_Scale;
  }
  // Releases the image cache; false when there was none.
  bool PrepareReset() { return false; }
  // Rebuilds the cache when PrepareReset released it.
  void AfterReset() {}

  // The screen size the content is laid out for, against which the scenes
  // convert what they read: the game's screen size, set by its start-up.
  void SetReferenceSize(float width, float height) {
    if (width > 0.0f && height > 0.0f) {
      m_ReferenceWidth = width;
      m_ReferenceHeight = height;
    }
  }
  float GetReferenceWidth() const { return m_ReferenceWidth; }
  float GetReferenceHeight() const { return m_ReferenceHeight; }

 private:
  ScreenScale() = default;

  float m_ReferenceWidth = 1366.0f;
  float m_ReferenceHeight = 768.0f;
};

}  // namespace gameflow
