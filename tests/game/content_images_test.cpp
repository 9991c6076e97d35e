// The images the build draws for the game's content, read back from the
// packed archive the game mounts.

#include <gtest/gtest.h>

#include "engine/platform/gpu/image_codec.h"
#include "engine/util/memory_reader.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content_archive.h"

namespace {

// Each listed image is read from the mounted archive, decoded from memory and compared with its
// expected size, pixel format and file type. The one image with an alpha channel also has two
// texels checked, so a decoder that swaps channels or loses transparency fails.
TEST(SampleImages, DecodeFromThePackedArchive) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  // Only shapes.png is expected as A8R8G8B8, so the texel checks in the loop run for it alone.
  const struct {
    const char* m_Name;
    uint32_t m_Width, m_Height, m_Format;
    int32_t m_Kind;
  } images[] = {
      {"images/gradient.png", 300, 200, gpu::eImageFormat::X8R8G8B8, gpu::eImageFileFormat::Png},
      {"images/shapes.png", 128, 128, gpu::eImageFormat::A8R8G8B8, gpu::eImageFileFormat::Png},
      {"images/tiles.png", 256, 64, gpu::eImageFormat::X8R8G8B8, gpu::eImageFileFormat::Png},
      {"images/quadrants.png", 64, 64, gpu::eImageFormat::X8R8G8B8, gpu::eImageFileFormat::Png},
      {"images/backdrop.jpg", 256, 128, gpu::eImageFormat::X8R8G8B8, gpu::eImageFileFormat::Jpg},
      {"ui_img/blue.png", 64, 64, gpu::eImageFormat::X8R8G8B8, gpu::eImageFileFormat::Png},
  };
  for (const auto& image : images) {
    SCOPED_TRACE(image.m_Name);
    util::MemoryReader file;
    ASSERT_TRUE(v.GetFile(image.m_Name, file));
    gpu::DecodedImage decoded;
    ASSERT_TRUE(gpu::DecodeImage(file.m_Data, file.m_Size, image.m_Name, &decoded));
    EXPECT_EQ(decoded.m_Width, image.m_Width);
    EXPECT_EQ(decoded.m_Height, image.m_Height);
    EXPECT_EQ(decoded.m_Format, image.m_Format);
    EXPECT_EQ(decoded.m_FileFormat, image.m_Kind);
    if (decoded.m_Format == gpu::eImageFormat::A8R8G8B8) {
      // The image is 128 wide, so texel 127 is the right end of the first row. The top byte is
      // alpha, and zero means fully clear.
      EXPECT_EQ(decoded.m_Levels[0].Texels()[127] >> 24, 0u) << "a clear corner";
      EXPECT_EQ(decoded.m_Levels[0].Texels()[36 * 128 + 36], 0xFFE63333u) << "the disc's centre";
    }
  }
  v.UnmountAll();
}

}  // namespace
