#pragma once
// Image files written into a folder of the test's own, for the tests of the
// images and surfaces of either device.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/gpu/image_codec.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/res/res_man.h"
#include "tests/gpu/image_files.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace rendertest {

inline gpu::DecodedImage DecodeFile(const std::string& path) {
  const std::string bytes = testutil::TempDir::Read(path);
  gpu::DecodedImage image;
  EXPECT_TRUE(gpu::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), path, &image));
  return image;
}

// Level 0 of a decoded file.
inline std::vector<uint32_t> Texels(const gpu::DecodedImage& image) {
  if (image.m_Levels.empty()) return {};
  const uint32_t* t = image.m_Levels[0].Texels();
  return std::vector<uint32_t>(t, t + size_t{image.m_Width} * image.m_Height);
}

class ImageFileTest : public ::testing::Test {
 protected:
  std::string WriteImage(const std::string& name, int32_t kind, const std::vector<uint32_t>& texels, uint32_t w,
                         uint32_t h, bool alpha) {
    const std::string path = m_Dir / name;
    EXPECT_TRUE(gpu::SaveImageFile(path, kind, gpu::TexelView::Packed(texels.data(), w, h, alpha)));
    return path;
  }
  std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    return m_Dir.Write(name, std::string(bytes.begin(), bytes.end()));
  }

  // A PNG cut in half fails to load every way in, the surface logs its reason
  // and nothing stays registered.
  void ExpectCutFileFails(Graphics* graphics, const std::string& surfaceError) {
    std::vector<uint8_t> png;
    const std::vector<uint32_t> picture = testimg::PatternImage(8, 8, false);
    ASSERT_TRUE(gpu::EncodePng(gpu::TexelView::Packed(picture.data(), 8, 8, false), &png));
    png.resize(png.size() / 2);
    const std::string path = WriteBytes("cut.png", png);
    testutil::LogCapture log;
    EXPECT_EQ(res::ResMan::Instance().Get(path), nullptr);
    EXPECT_EQ(log.Count(util::MSG_ERROR, surfaceError), 1);
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Error loading resource " + path), 1);
    Image image;
    EXPECT_FALSE(image.Load(path));
    EXPECT_EQ(graphics->LoadImageFromFile(path), nullptr);
    EXPECT_EQ(graphics->CreateImage(png.data(), static_cast<uint32_t>(png.size())), nullptr);
    EXPECT_EQ(res::ResMan::Instance().ResourceCount(), 0u);
  }

  testutil::TempDir m_Dir;
};

}  // namespace rendertest
