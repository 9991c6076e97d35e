// Images on the recording device, with no display: loading by name, from
// memory and dynamic, and surfaces that keep their texels in memory.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/render/alpha_mask.h"
#include "engine/render/image.h"
#include "engine/render/null/null_dynamic_image.h"
#include "engine/render/null/null_graphics.h"
#include "engine/render/null/null_surface.h"
#include "engine/res/res_man.h"
#include "tests/gpu/image_files.h"
#include "tests/render/image_file_support.h"
#include "tests/util/log_capture.h"

namespace {

using testimg::PatternImage;

// Runs each test on the program's own device, made as the null backend, because images and the
// resource manager find the device by themselves.
class NullImagesTest : public rendertest::ImageFileTest {
 protected:
  void SetUp() override {
    graphics = dynamic_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    ASSERT_NE(graphics, nullptr);
  }
  void TearDown() override {
    // Surfaces are deleted while the device still exists; the device goes last.
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
  }
  NullSurface* Load(const std::string& path) {
    // Null means either that nothing was loaded or that the resource is of another type.
    return dynamic_cast<NullSurface*>(res::ResMan::Instance().Get(path));
  }
  // Copies the texels out row after row. GetPixels hands over an array that the caller has to
  // free, which the unique_ptr does; a null result becomes an empty list. Widening the width first
  // makes the product a size_t.
  static std::vector<uint32_t> Pixels(Surface* s) {
    std::unique_ptr<uint32_t[]> p(s->GetPixels());
    if (!p) return {};
    return std::vector<uint32_t>(p.get(), p.get() + size_t{s->m_Width} * s->m_Height);
  }

  NullGraphics* graphics = nullptr;
};

TEST_F(NullImagesTest, LoadImageFromFileByName) {
  std::filesystem::create_directories(m_Dir / "ui");
  // The name has capitals, but the surface's extension is expected in lower case.
  const std::string png = WriteImage("ui/Logo.PNG", gpu::eImageFileFormat::Png, PatternImage(4, 4, false), 4, 4, false);
  {
    std::unique_ptr<Image> image(graphics->LoadImageFromFile(png));
    // The caller owns the returned image, so the block ends with its deletion, before the second
    // load.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSurface()->m_Extension, "png");
  }
  // The two files differ in size, 4 x 4 and 8 x 8, so the width shows which one was read although
  // the request still names the PNG.
  WriteImage("ui/logo.dds", gpu::eImageFileFormat::Dds, PatternImage(8, 8, false), 8, 8, false);
  {
    std::unique_ptr<Image> image(graphics->LoadImageFromFile(png));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSurface()->m_Extension, "dds") << "the DDS copy is preferred";
    EXPECT_EQ(image->m_Width, 8u);
  }
  // All of these return null. A null m_Warning means that no warning text is expected, and for the
  // missing PNG only the result is checked.
  struct Case {
    std::string m_Name;
    const char* m_Warning;
  } cases[] = {
      {"", "Trying to load texture, but no file-name given"},
      {"a.b", "Unable to find the file-type of image file a.b"},
      {"sounds/theme.wav", nullptr},
      {m_Dir / "missing.png", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_Name);
    testutil::LogCapture log;
    EXPECT_EQ(graphics->LoadImageFromFile(c.m_Name), nullptr);
    if (c.m_Warning) {
      EXPECT_EQ(log.Count(util::MSG_WARNING, c.m_Warning), 1);
    } else if (c.m_Name.find(".wav") != std::string::npos) {
      EXPECT_EQ(log.Size(), 0u) << "another kind of file is no image, and no error";
    }
  }
}

// At the picture's own size: the null device pads nothing.
TEST_F(NullImagesTest, ImagesFromBytesInMemory) {
  const std::vector<uint32_t> picture = PatternImage(300, 200, true);
  std::vector<uint8_t> png;
  ASSERT_TRUE(gpu::EncodePng(gpu::TexelView::Packed(picture.data(), 300, 200, true), &png));
  std::unique_ptr<Image> image(graphics->CreateImage(png.data(), static_cast<uint32_t>(png.size())));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->m_Width, 300u);
  EXPECT_EQ(image->m_Height, 200u);
  Surface* s = image->GetSurface();
  ASSERT_NE(dynamic_cast<NullSurface*>(s), nullptr);
  EXPECT_EQ(s->m_Name, "FROM_MEMORY");
  // Starting at 9 shows that GetPadding really writes both values.
  uint32_t dx = 9, dy = 9;
  s->GetPadding(&dx, &dy);
  EXPECT_EQ(dx + dy, 0u);
  // The surface holds no file data once the picture has been decoded.
  EXPECT_EQ(s->m_FileData.m_Data, nullptr);
  EXPECT_EQ(Pixels(s), picture);
  EXPECT_EQ(res::ResMan::Instance().ResourceCount(), 0u) << "not registered";
}

TEST_F(NullImagesTest, FilesThatDoNotDecodeFailToLoad) {
  ExpectCutFileFails(graphics, "NullSurface::InitTexture() : " + (m_Dir / "cut.png") + " : not decoded");
}

TEST_F(NullImagesTest, SurfacesKeepTheirTexelsAndMasks) {
  const std::vector<uint32_t> picture = PatternImage(16, 8, true);
  NullSurface* alpha = Load(WriteImage("a.png", gpu::eImageFileFormat::Png, picture, 16, 8, true));
  NullSurface* opaque = Load(WriteImage("o.png", gpu::eImageFileFormat::Png, picture, 16, 8, false));
  ASSERT_TRUE(alpha && opaque);
  EXPECT_EQ(alpha->m_Width, 16u);
  EXPECT_EQ(alpha->m_Height, 8u);
  EXPECT_EQ(Pixels(alpha), picture);
  const std::vector<uint32_t> opaqueTexels = Pixels(opaque);
  ASSERT_EQ(opaqueTexels.size(), picture.size());
  // Alpha is the top byte of a texel, so setting those eight bits gives the opaque form of the
  // same colour.
  EXPECT_EQ(opaqueTexels[5], picture[5] | 0xFF000000u) << "no alpha reads back opaque";
  std::unique_ptr<float[]> f(alpha->GetPixelsFloat());
  ASSERT_NE(f, nullptr);
  // Floats come as blue, green, red, alpha, in the range 0 to 255 and not scaled to 1. Texel 3
  // starts at float 3 * 4 = 12.
  const float bgra[4] = {float(picture[3] & 0xFF), float(picture[3] >> 8 & 0xFF), float(picture[3] >> 16 & 0xFF),
                         float(picture[3] >> 24)};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(f[3 * 4 + k], bgra[k]) << k;

  AlphaMask* mask = alpha->CreateAlphaMask();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->m_Width, 16u);
  // A texel is hit when its alpha is above 1, so 1 still misses and 2 hits. Texel 17 of this
  // 16-wide picture is x 1, y 1.
  for (uint32_t i = 0; i < picture.size(); ++i) EXPECT_EQ(mask->HitTest(i % 16, i / 16), (picture[i] >> 24) > 1) << i;
  // Masks go back through the cache and are not deleted by the caller.
  AlphaMaskCache::ReleaseMask(mask);
  EXPECT_EQ(opaque->CreateAlphaMask(), nullptr) << "no alpha, no mask";

  uint32_t total = 1, texture = 1, other1 = 1, other2 = 1;
  alpha->GetMemoryUsage(&total, &texture, &other1, &other2);
  // Four bytes for each texel: 16 * 8 * 4 = 512.
  EXPECT_EQ(texture, 16u * 8 * 4);
  EXPECT_EQ(total, texture);
  EXPECT_EQ(other1 + other2, 0u);

  // Released surfaces read their file again when they are used; kept ones stay.
  opaque->m_Keep = true;
  // No image uses either surface at this point, so m_Keep alone makes the difference between them.
  res::ResMan::Instance().ReleaseUnused(true);
  EXPECT_EQ(alpha->m_LoadState, res::eLoadState::Released);
  // Only the texels are gone. The surface object stays with the manager, so the pointer remains
  // valid and the same object is Ready again below.
  EXPECT_TRUE(alpha->m_Texels.empty());
  EXPECT_EQ(opaque->m_LoadState, res::eLoadState::Ready);
  Image image;
  ASSERT_TRUE(image.Load(m_Dir / "a.png"));
  graphics->SetTexture(0, &image);
  EXPECT_EQ(alpha->m_LoadState, res::eLoadState::Ready);
  EXPECT_EQ(Pixels(alpha), picture);
  EXPECT_EQ(graphics->GetTexture(0), &image);
}

TEST_F(NullImagesTest, DynamicImagesHoldWhatTheyAreGiven) {
  struct Case {
    uint16_t width, height, bits;
  } cases[] = {{64, 48, 32}, {8, 2, 16}, {1, 1, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    std::unique_ptr<DynamicImage> image(graphics->CreateDynamicImage(c.width, c.height, c.bits));
    auto* null = dynamic_cast<NullDynamicImage*>(image.get());
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(image->m_Name, "dynamic");
    // A dynamic image has no surface behind it; its texels are in m_Pixels.
    EXPECT_EQ(image->GetSurface(), nullptr);
    EXPECT_EQ(image->m_BitsPerPixel, c.bits);
    ASSERT_TRUE(image->HasTexture());
    // One 32-bit entry for each texel whatever the depth asked for: 8 x 2 at 16 bits holds 16
    // entries.
    EXPECT_EQ(null->m_Pixels, std::vector<uint32_t>(size_t{c.width} * c.height, 0)) << "black to start with";
    const std::vector<uint32_t> frame = PatternImage(c.width, c.height, true);
    ASSERT_TRUE(image->Update(frame.data()));
    EXPECT_EQ(null->m_Pixels, frame);
    // A null frame is refused even though the image has its texture.
    EXPECT_FALSE(image->Update(nullptr));

    // Released with the device's resources, refused while released, and back on Restore.
    graphics->ReleaseResources();
    EXPECT_FALSE(image->HasTexture());
    EXPECT_FALSE(image->Update(frame.data()));
    // Restore has to come before the next Update, which is refused as long as the texture is gone.
    // The frame is then given again before the texels are compared.
    EXPECT_TRUE(image->Restore());
    EXPECT_TRUE(image->Update(frame.data()));
    EXPECT_EQ(null->m_Pixels, frame);
  }
}

}  // namespace
