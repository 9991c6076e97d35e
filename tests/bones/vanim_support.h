#pragma once
// Vector-animation sources written by the test and compiled into packs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bones/vanim_cache.h"
#include "engine/bones/vanim_file.h"
#include "tests/util/temp_dir.h"

namespace vanimtest {

// One object table of a source: a quad (or the given indices) with one table
// of frames, each frame's vertex list already written.
inline std::string Object(const std::string& name, const std::string& indices, int indexCount, int vertexCount,
                          const std::vector<std::string>& frames, const std::string& extra = "") {
  std::string out = "{ Name = \"" + name + "\", IndexC = " + std::to_string(indexCount) +
                    ", VertC = " + std::to_string(vertexCount) + ", Indices = {" + indices + "}, " + extra +
                    " Frames = {";
  for (const std::string& f : frames) out += "{" + f + "},\n";
  return out + "} },\n";
}

// A frame of a quad whose corners sit at x0..x1, y0..y1 pixels.
inline std::string QuadFrame(const std::string& tex, float sort, float x0, float y0, float x1, float y1,
                             const std::string& extra = "") {
  auto v = [](float x, float y, float u, float w) {
    return "{ Pos = {" + std::to_string(x) + "," + std::to_string(y) + "}, UV = {" + std::to_string(u) + "," +
           std::to_string(w) + "} },";
  };
  return "Tex = \"" + tex + "\", Sort = " + std::to_string(sort) + ", " + extra + " Vertices = {" + v(x0, y0, 0, 0) +
         v(x1, y0, 1, 0) + v(x0, y1, 0, 1) + v(x1, y1, 1, 1) + "}";
}

inline const char* kQuadIndices = "1, 2, 3, 3, 2, 4";

// Compiles the sources given as (file name, VA1Objects body) into a pack.
inline bool Compile(const testutil::TempDir& dir, bones::VAnimFile& pack,
                    const std::vector<std::pair<std::string, std::string>>& sources) {
  bool ok = true;
  for (const auto& [name, body] : sources) {
    ok = pack.AddLua(dir.Write(name, "VA1Objects = {\n" + body + "}\n")) && ok;
  }
  return ok;
}

// Animations of still quads on the texture, one per object name, packed under
// the running test's name and loaded into the process-wide cache.
inline void LoadQuadPack(const testutil::TempDir& dir, const std::string& texture,
                         const std::vector<std::pair<std::string, std::vector<std::string>>>& anims) {
  std::vector<std::pair<std::string, std::string>> sources;
  for (const auto& [name, objects] : anims) {
    std::string body;
    for (const std::string& o : objects) {
      body += Object(o, kQuadIndices, 6, 4, {QuadFrame(texture, 0, 0, 0, 40, 40), QuadFrame(texture, 0, 0, 0, 40, 40)});
    }
    sources.emplace_back(name + ".va1", body);
  }
  const std::string pak = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".p2k";
  bones::VAnimFile pack;
  ASSERT_TRUE(Compile(dir, pack, sources));
  ASSERT_TRUE(pack.Save(dir / pak));
  ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak(dir / pak, false));
}

}  // namespace vanimtest
