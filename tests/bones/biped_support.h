#pragma once
// Biped sources written by the tests: one table per bone of AnimationData.

#include <string>
#include <vector>

namespace bipedtest {

struct Key {
  float x = 0.0f;
  float y = 0.0f;
  float rot = 0.0f;
  bool visible = true;
};

inline std::string Frame(const Key& k) {
  return "{ Pos = {" + std::to_string(k.x) + "," + std::to_string(k.y) + "}, Rot = " + std::to_string(k.rot) +
         (k.visible ? "" : ", Visible = false") + " },";
}

// One bone table; `extra` holds further keys (DefaultsortR, a Frames table of
// its own, ...), and without keys no Frames table is written.
inline std::string Bone(const std::string& name, float height, const std::string& image, int sortL,
                        const std::vector<Key>& keys, const std::string& extra = "") {
  std::string out = "{ Name = \"" + name + "\", Height = " + std::to_string(height) + ", DefaultImg = \"" + image +
                    "\", DefaultsortL = " + std::to_string(sortL) + ", " + extra;
  if (!keys.empty()) {
    out += " Frames = {";
    for (const Key& k : keys) out += Frame(k);
    out += "}";
  }
  return out + " },\n";
}

inline std::string Source(const std::string& bones) { return "AnimationData = {\n" + bones + "}\n"; }

// n frames moving right by `step` pixels a frame, turning by `turn` degrees.
inline std::vector<Key> Walk(int n, float x0, float y0, float step, float rot0 = 0.0f, float turn = 0.0f) {
  std::vector<Key> out;
  for (int i = 0; i < n; ++i) out.push_back({x0 + step * i, y0, rot0 + turn * i, true});
  return out;
}

}  // namespace bipedtest
