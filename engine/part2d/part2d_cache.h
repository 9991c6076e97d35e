#pragma once
// Loaded particle systems kept for reuse. The particle work fills it in; until
// then nothing is cached.

namespace part2d {

class Part2DCache {
 public:
  static Part2DCache& Instance() {
    static Part2DCache s_Cache;
    return s_Cache;
  }
  void Clear() {}

 private:
  Part2DCache() = default;
};

}  // namespace part2d
