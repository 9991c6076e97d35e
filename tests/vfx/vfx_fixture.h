#pragma once
// Effects on the recording device: a DejaVu face copied into the test's own
// folder and registered under the names the effect sets ask for, an owner
// that records the numbers that finished, and the draws sorted by texture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/num/random.h"
#include "engine/render/font_manager.h"
#include "engine/vfx/effect_man.h"
#include "tests/ui/sprite_test_support.h"

namespace vfxtest {

class RecordingOwner : public vfx::EffectMan {
 public:
  void OnNumberDone(int value) override { m_Done.push_back(value); }
  std::vector<int> m_Done;
};

class EffectTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    FontManager::Instance().Shutdown();
    std::error_code ec;
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", m_Dir / "dejavusans.ttf", ec);
    ASSERT_FALSE(ec) << "fonts-dejavu-core is needed";
    num::Random::Instance().Seed(99);
    std::srand(99);
  }
  void TearDown() override {
    FontManager::Instance().Shutdown();
    SpriteTest::TearDown();
  }
  Font* MakeFont(const std::string& name, int32_t height = 20) {
    return FontManager::Instance().CreateFont(name, "dejavusans.ttf", 0, height, false, 500, 0, 0);
  }
  // The 2-D draws made with that texture on stage 0.
  std::vector<const NullDrawCall*> DrawsWith(const Image* texture) const {
    std::vector<const NullDrawCall*> out;
    for (const NullDrawCall& call : graphics->m_Calls)
      if (call.m_Textures[0] == texture) out.push_back(&call);
    return out;
  }
};

}  // namespace vfxtest
