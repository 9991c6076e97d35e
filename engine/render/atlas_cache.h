#pragma once
// The texture atlas. The image work fills it in; for now it holds nothing.

class AtlasCache {
 public:
  static AtlasCache& Instance() {
    static AtlasCache s_Cache;
    return s_Cache;
  }
  void Clear() {}

 private:
  AtlasCache() = default;
};
