#pragma once
// Named sprites read from sprite-set scripts. The sprite work fills in the
// loading; until then a set is not read and nothing is kept.

#include <string>

namespace ui {

class SpriteSet {
 public:
  static SpriteSet& Instance() {
    static SpriteSet s_Set;
    return s_Set;
  }

  // False: sprite sets cannot be read yet.
  bool AddSet(const std::string& /*file*/, bool /*flag*/) { return false; }
  // Deletes every sprite instance and every loaded set.
  void Clear() {}

 private:
  SpriteSet() = default;
};

}  // namespace ui
