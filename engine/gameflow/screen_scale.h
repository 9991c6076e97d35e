#pragma once
// The cache of images scaled to the screen. The game-flow work fills it in;
// until then there is no cache to release.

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

 private:
  ScreenScale() = default;
};

}  // namespace gameflow
