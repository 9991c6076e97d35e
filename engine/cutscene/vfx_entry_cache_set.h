#pragma once
// The cutscenes' caches of visual-effect entries. The cutscene work fills it
// in; until then nothing is cached.

namespace cutscene {

class VFXEntryCacheSet {
 public:
  static VFXEntryCacheSet& Instance() {
    static VFXEntryCacheSet s_Set;
    return s_Set;
  }
  void Clear() {}

 private:
  VFXEntryCacheSet() = default;
};

}  // namespace cutscene
