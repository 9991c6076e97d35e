#pragma once
// Sprites on the recording device: image files and sprite-set scripts written
// into a folder of the test's own, which is the working folder while the test
// runs (language folders are looked up relative to it).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/part2d/part2d_cache.h"
#include "engine/render/null/null_graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "tests/render/image_file_support.h"

namespace spritetest {

class SpriteTest : public rendertest::ImageFileTest {
 protected:
  void SetUp() override {
    graphics = dynamic_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    ASSERT_NE(graphics, nullptr);
    Graphics::SetScreenSize(1000, 500);
    Graphics::Screen().m_PixelOffsetX = Graphics::Screen().m_PixelOffsetY = 0;
    Graphics::Screen().m_SnapToPixels = false;
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    Set().Clear();
    Set().m_LoadOnDemand = false;
    ui::UIManager::Instance().m_CurrentLanguage = "english";
    ui::SetImageLoadingDeferred(false);
  }
  void TearDown() override {
    Set().Clear();
    Set().m_LoadOnDemand = false;
    ui::SetImageLoadingDeferred(false);
    // Particle systems read from the test's folder go with it, the missing
    // ones too; they hold pictures of the resources.
    part2d::Part2DCache::Instance().Clear();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    std::filesystem::current_path(m_Previous);
  }

  static ui::SpriteSet& Set() { return ui::SpriteSet::Instance(); }

  // A picture of w x h texels, each the colour the function gives; png.
  template <typename Colour>
  std::string Picture(const std::string& name, uint32_t w, uint32_t h, Colour colour, bool alpha = false) {
    std::filesystem::create_directories(std::filesystem::path(m_Dir / name).parent_path());
    std::vector<uint32_t> texels(size_t{w} * h);
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) texels[size_t{y} * w + x] = colour(x, y);
    WriteImage(name, gpu::eImageFileFormat::Png, texels, w, h, alpha);
    return name;
  }
  std::string Solid(const std::string& name, uint32_t w, uint32_t h, uint32_t colour = 0xFF808080u) {
    return Picture(name, w, h, [colour](uint32_t, uint32_t) { return colour; });
  }
  // A sprite-set script holding the given entries of its "Sprites" table.
  std::string Script(const std::string& name, const std::string& entries) {
    m_Dir.Write(name, "Sprites = {\n" + entries + "\n}\n");
    return name;
  }

  NullGraphics* graphics = nullptr;

 private:
  std::filesystem::path m_Previous;
};

}  // namespace spritetest
