#pragma once
// Soft bodies on the recording device: a 100 x 50 picture and soft-body files
// written into the test's own folder at 1000 x 500, the generator seeded, the
// pose cache empty.

#include <cstdlib>
#include <string>

#include "engine/num/random.h"
#include "engine/vfx/sfx_softbody.h"
#include "engine/vfx/sfx_softbody_force.h"
#include "tests/ui/sprite_test_support.h"

namespace softbodytest {

class SoftbodyTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    num::Random::Instance().Seed(144);
    std::srand(144);
    vfx::SFXSoftbodyCache::Instance().Clear();
    Solid("cloth.png", 100, 50);
  }
  void TearDown() override {
    vfx::SFXSoftbodyCache::Instance().Clear();
    SpriteTest::TearDown();
  }

  // A soft-body file of the given keys after Image = "cloth.png".
  std::string File(const std::string& name, const std::string& keys) {
    m_Dir.Write(name, "Softbody = { Image = \"cloth.png\", " + keys + " }\n");
    return name;
  }
};

}  // namespace softbodytest
