#pragma once
// Particle systems on the recording device: particle files and their
// pictures written into the test's own folder, the generators seeded.

#include <cstdlib>
#include <string>

#include "engine/num/random.h"
#include "engine/part2d/part2d.h"
#include "tests/ui/sprite_test_support.h"

namespace part2dtest {

class Part2DTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    num::Random::Instance().Seed(1234);
    std::srand(1234);
    Solid("dot.png", 8, 8, 0xFFFFFFFFu);
  }

  // A particle file of the given text.
  std::string File(const std::string& name, const std::string& text) {
    m_Dir.Write(name, text);
    return name;
  }
  // One group of the given keys, with a picture, authored at the render size.
  std::string Group(const std::string& name, const std::string& keys) {
    return File(name, "Part2D = { { Image = \"dot.png\", " + keys + " } }\n");
  }
  int32_t LiveCount(const part2d::Part2DGroup& g) const {
    int32_t n = 0;
    for (int32_t i = 0; i < g.m_MaxC; ++i) n += g.GetParticles()[i].alive ? 1 : 0;
    return n;
  }
};

}  // namespace part2dtest
