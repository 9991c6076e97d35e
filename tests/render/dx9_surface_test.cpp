// Surfaces on the device: textures made from image files, padded or squared
// as the device needs, their texels read back, masks, saving and keeping.

#include "engine/render/dx9/dx9_surface.h"

#include <gtest/gtest.h>

#include "engine/platform/gpu/decode_ahead.h"
#include "engine/platform/gpu/device.h"
#include "engine/platform/gpu/texture_files.h"
#include "engine/render/alpha_mask.h"
#include "engine/render/image.h"
#include "engine/render/image_cache.h"
#include "tests/gpu/image_files.h"
#include "tests/render/texture_test_support.h"
#include "tests/util/log_capture.h"

namespace {

using rendertest::InstanceTest;
using testimg::PatternImage;

// Texels come out row by row at the texture's own width, so callers index with m_Width and not the
// picture's width. A null read-back gives an empty vector, which callers catch by checking the
// size or comparing the contents.
std::vector<uint32_t> Pixels(DX9Surface* s) {
  // The array from GetPixels belongs to the caller and is freed here. The call has to come before
  // m_Width and m_Height are read, because on a released surface it loads the file again.
  std::unique_ptr<uint32_t[]> p(s->GetPixels());
  if (!p) return {};
  return std::vector<uint32_t>(p.get(), p.get() + size_t{s->m_Width} * s->m_Height);
}

using DX9SurfaceTest = InstanceTest;

TEST_F(DX9SurfaceTest, PicturesArePaddedToPowersOfTwo) {
  struct Case {
    // The file's size, then the texture size expected for it. Each side is rounded up on its own:
    // 5 x 64 becomes 8 x 64, and a side that is already a power of two stays as it is.
    uint32_t w, h, tw, th;
  } cases[] = {{300, 200, 512, 256}, {256, 256, 256, 256}, {1, 3, 2, 4}, {5, 64, 8, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const std::vector<uint32_t> picture = PatternImage(c.w, c.h, true);
    const std::string path =
        WriteImage("p" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png", gpu::eImageFileFormat::Png,
                   picture, c.w, c.h, true);
    DX9Surface* s = Load(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_LoadState, res::eLoadState::Ready);
    EXPECT_EQ(s->m_Width, c.tw);
    EXPECT_EQ(s->m_Height, c.th);
    EXPECT_EQ(s->m_Depth, 1u);
    // m_ImageWidth holds the picture's width only when at least one side was padded; zero means
    // the picture fills the texture. So 5 x 64 gives 5, and 256 x 256 gives 0.
    const bool padded = c.w != c.tw || c.h != c.th;
    EXPECT_EQ(s->m_ImageWidth, padded ? c.w : 0u);
    // Both start at 9, which no case expects, so a GetPadding that left them alone would fail even
    // where the padding is 0.
    uint32_t dx = 9, dy = 9;
    s->GetPadding(&dx, &dy);
    EXPECT_EQ(dx, c.tw - c.w);
    EXPECT_EQ(dy, c.th - c.h);
    // After a load the file's bytes are no longer held by the surface, while the count of source
    // bytes stays above zero.
    EXPECT_EQ(s->m_FileData.m_Data, nullptr);
    EXPECT_GT(s->m_SourceBytes, 0u);
    // The picture sits unscaled in the top-left corner; the margin is clear.
    const std::vector<uint32_t> texels = Pixels(s);
    // This has to stop the test on a mismatch, since the loops below index the vector without
    // checking.
    ASSERT_EQ(texels.size(), size_t{c.tw} * c.th);
    // The two buffers have different row lengths. In the 300 x 200 case, texel (10, 2) is entry 2
    // * 512 + 10 = 1034 of the texture but entry 2 * 300 + 10 = 610 of the picture.
    for (uint32_t y = 0; y < c.th; ++y)
      for (uint32_t x = 0; x < c.tw; ++x)
        ASSERT_EQ(texels[y * c.tw + x], x < c.w && y < c.h ? picture[y * c.w + x] : 0u) << x << "," << y;
    // An Image over the same file reports the padded size too, so code that lays out by m_Width
    // gets the texture's width and not the picture's.
    Image image;
    ASSERT_TRUE(image.Load(path));
    EXPECT_EQ(image.m_Width, c.tw);
    EXPECT_EQ(image.m_Height, c.th);
    EXPECT_EQ(image.GetSurfaceDepth(), 1u);
  }
}

TEST_F(DX9SurfaceTest, SquareOnlyDevicesScaleToAPowerOfTwoBelow) {
  // The limit is set before any load, because the texture's size is settled when the file is
  // loaded.
  graphics->SetSquareTexturesOnly(true);
  struct Case {
    // The side is the largest power of two strictly below the longer side of the picture. So 256
    // gives 128 and not 256, 257 gives 256, and 40 x 20 gives 32. Both sides get it, whatever the
    // picture's shape.
    uint32_t w, h, side;
  } cases[] = {{256, 256, 128}, {600, 100, 512}, {40, 20, 32}, {257, 10, 256}};
  for (const Case& c : cases) {
    const std::string path = WriteImage("sq" + std::to_string(c.w) + ".png", gpu::eImageFileFormat::Png,
                                        PatternImage(c.w, c.h, false), c.w, c.h, false);
    DX9Surface* s = Load(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_Width, c.side);
    EXPECT_EQ(s->m_Height, c.side);
    // The picture is scaled to fill the whole square, so there is no margin and no separate
    // picture width to record.
    EXPECT_EQ(s->m_ImageWidth, 0u);
  }
}

TEST_F(DX9SurfaceTest, FilesThatDoNotDecodeFailToLoad) {
  ExpectCutFileFails(graphics, "pTexture not initialized : D3DXERR_INVALIDDATA");
}

// DXT files read back the same texels whether the driver got the blocks or
// our decoder did, and masks come only from formats with alpha.
TEST_F(DX9SurfaceTest, DxtTexturesAndMasks) {
  const uint8_t dxt1[8] = {0xFF, 0xFF, 0x00, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
  uint8_t dxt5[16] = {255, 0};
  // The cast keeps only the low byte, so the values wrap: i = 3 gives 0xDB, and i = 4 gives 0x124,
  // stored as 0x24.
  for (int i = 2; i < 8; ++i) dxt5[i] = static_cast<uint8_t>(0x49 * i);
  // A DXT5 block is eight bytes of alpha followed by eight of colour, so both formats are tested
  // with the same colour half.
  std::memcpy(dxt5 + 8, dxt1, 8);
  for (bool compressed : {true, false}) {
    // The switch has to be set before the files are loaded, since it decides which of the two ways
    // each texture is made.
    gpu::AllowCompressedTextures(compressed);
    for (uint32_t fourCC : {uint32_t{gpu::eImageFormat::Dxt1}, uint32_t{gpu::eImageFormat::Dxt5}}) {
      SCOPED_TRACE(testing::Message() << "compressed " << compressed << " format " << fourCC);
      testimg::DdsSpec spec;
      spec.width = spec.height = 8;
      spec.fourCC = fourCC;
      std::vector<uint8_t> file = testimg::BuildDdsHeader(spec);
      const uint8_t* block = fourCC == gpu::eImageFormat::Dxt1 ? dxt1 : dxt5;
      const size_t blockBytes = fourCC == gpu::eImageFormat::Dxt1 ? 8 : 16;
      // An 8 x 8 picture is 2 x 2 blocks of 4 x 4 texels. The same block is written four times, so
      // one decoded block is enough to predict the whole texture.
      for (int b = 0; b < 4; ++b) file.insert(file.end(), block, block + blockBytes);
      const std::string path = WriteBytes(std::string(compressed ? "c" : "s") + std::to_string(fourCC) + ".dds", file);
      DX9Surface* s = Load(path);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->m_Format, fourCC);
      uint32_t decoded[16];
      if (fourCC == gpu::eImageFormat::Dxt1) gpu::DecodeDxt1Block(block, decoded);
      else gpu::DecodeDxt5Block(block, decoded);
      const std::vector<uint32_t> texels = Pixels(s);
      ASSERT_EQ(texels.size(), 64u);
      // The index folds the texture back onto the single block. Texel 45 is at (5, 5): 45 / 8 % 4
      // = 1 and 45 % 4 = 1, so it must equal decoded[5].
      for (uint32_t i = 0; i < 64; ++i) ASSERT_EQ(texels[i], decoded[(i / 8 % 4) * 4 + i % 4]) << i;

      // What is drawn matches too: the picture tiled once over the whole screen.
      Image image;
      ASSERT_TRUE(image.Load(path));
      DrawFullScreen(&image);
      const std::vector<uint32_t> screen = ReadBack();
      graphics->EndScene();
      if (fourCC == gpu::eImageFormat::Dxt1) {
        // Point sampling: pixel (x, y) shows texel (x / 8, (y + 0.5) / 6).
        for (uint32_t y = 0; y < 48; ++y) {
          for (uint32_t x = 0; x < 64; ++x) {
            // Both indices stay within 0 to 7. Pixel (63, 47) gives 63 / 8 = 7 and 47.5 / 6 = 7.9,
            // cut to 7. Pixel row 5 still shows texel row 0, as 5.5 / 6 is 0.92.
            const uint32_t tx = x / 8, ty = static_cast<uint32_t>((y + 0.5) / 6);
            ASSERT_EQ(screen[y * 64 + x], texels[ty * 8 + tx]) << x << "," << y;
          }
        }
      }

      AlphaMask* mask = s->CreateAlphaMask();
      EXPECT_EQ(mask != nullptr, fourCC == gpu::eImageFormat::Dxt5);
      if (mask) {
        // A texel is hit when its alpha is above 1, so alpha 0 and 1 both miss and 2 is the lowest
        // that hits.
        for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(mask->HitTest(i % 8, i / 8), (texels[i] >> 24) > 1) << i;
        // Masks are handed back through the cache and are not deleted directly.
        AlphaMaskCache::ReleaseMask(mask);
      }
    }
    // Everything loaded under one setting goes before the other is tried. The surfaces loaded
    // above must not be used after this.
    res::ResMan::Instance().DeleteAll();
  }
}

TEST_F(DX9SurfaceTest, ReadBacksAndMasksOfPlainTextures) {
  // 16 x 8 needs no padding, so read-backs can be compared with the picture as a whole. The same
  // texels are saved with and without alpha, and that alone decides the format of each surface.
  const std::vector<uint32_t> picture = PatternImage(16, 8, true);
  DX9Surface* alpha = Load(WriteImage("a.png", gpu::eImageFileFormat::Png, picture, 16, 8, true));
  DX9Surface* opaque = Load(WriteImage("o.png", gpu::eImageFileFormat::Png, picture, 16, 8, false));
  ASSERT_TRUE(alpha && opaque);
  EXPECT_EQ(alpha->m_Format, uint32_t{gpu::eImageFormat::A8R8G8B8});
  EXPECT_EQ(opaque->m_Format, uint32_t{gpu::eImageFormat::X8R8G8B8});
  EXPECT_EQ(Pixels(alpha), picture);
  std::unique_ptr<float[]> f(alpha->GetPixelsFloat());
  ASSERT_NE(f, nullptr);
  // Four floats for each texel in the order blue, green, red, alpha, left in the range 0 to 255. A
  // texel 0x80402010 would give 16, 32, 64, 128.
  EXPECT_EQ(f[0], float(picture[0] & 0xFF));
  EXPECT_EQ(f[1], float(picture[0] >> 8 & 0xFF));
  EXPECT_EQ(f[2], float(picture[0] >> 16 & 0xFF));
  EXPECT_EQ(f[3], float(picture[0] >> 24));
  // A format without alpha reads back as fully opaque, whatever alpha the source texels had.
  EXPECT_EQ(Pixels(opaque)[5], picture[5] | 0xFF000000u);

  AlphaMask* mask = alpha->CreateAlphaMask();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->m_Width, 16u);
  for (uint32_t i = 0; i < picture.size(); ++i) EXPECT_EQ(mask->HitTest(i % 16, i / 16), (picture[i] >> 24) > 1);
  AlphaMaskCache::ReleaseMask(mask);
  EXPECT_EQ(opaque->CreateAlphaMask(), nullptr) << "no alpha, no mask";

  uint32_t total, texture, other1, other2;
  alpha->GetMemoryUsage(&total, &texture, &other1, &other2);
  // Four bytes for each texel and a single level: 16 * 8 * 4 = 512. Nothing else is counted in the
  // total.
  EXPECT_EQ(texture, 16u * 8 * 4);
  EXPECT_EQ(total, texture);

  // A released surface reads its file again on the next read-back.
  res::ResMan::Instance().ReleaseUnused(true);
  EXPECT_EQ(alpha->m_LoadState, res::eLoadState::Released);
  // GetTexture returns null here and does not bring the file back; the read-back on the next line
  // does. The checks must keep this order, or the released state would be gone before it is seen.
  EXPECT_EQ(alpha->GetTexture(), nullptr);
  EXPECT_EQ(Pixels(alpha), picture);
  EXPECT_EQ(alpha->m_LoadState, res::eLoadState::Ready);
}

TEST_F(DX9SurfaceTest, CubeMapsAndStoredMipLevels) {
  testimg::DdsSpec cube;
  cube.width = cube.height = 4;
  cube.caps2 = 0x200 | 0xFC00;
  std::vector<uint8_t> file = testimg::BuildDdsHeader(cube);
  // Six faces of 4 x 4 texels, 96 in all, each with a different value.
  for (uint32_t i = 0; i < 6 * 16; ++i) testimg::Put32(file, 0xFF000000u | i);
  DX9Surface* s = Load(WriteBytes("sky.dds", file));
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->m_IsCubeMap);
  EXPECT_EQ(s->m_LoadState, res::eLoadState::Ready);
  ASSERT_NE(s->GetTexture(), nullptr);
  EXPECT_TRUE(s->GetTexture()->IsCube());
  // Nonzero starting values make sure that the zeros come from the call. A cube map is expected to
  // report no memory at all.
  uint32_t total = 1, texture = 1, other1 = 1, other2 = 1;
  s->GetMemoryUsage(&total, &texture, &other1, &other2);
  EXPECT_EQ(total + texture + other1 + other2, 0u);

  testimg::DdsSpec mips;
  mips.width = mips.height = 4;
  mips.mipCount = 3;
  std::vector<uint8_t> chain = testimg::BuildDdsHeader(mips);
  // The stored levels are 4 x 4, 2 x 2 and 1 x 1, which is 16 + 4 + 1 = 21 texels.
  for (uint32_t i = 0; i < 16 + 4 + 1; ++i) testimg::Put32(chain, 0xFF000000u | i);
  testutil::LogCapture log;
  // The counter is static and may already have been raised by other loads, so the message is
  // checked against its value just before this one.
  const uint32_t before = DX9Surface::s_FilesWithMipmaps;
  DX9Surface* m = Load(WriteBytes("chain.dds", chain));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetTexture()->GetLevelCount(), 1u) << "levels are kept only when mipmaps are asked for";
  EXPECT_EQ(log.Count(util::MSG_WARNING, "has 3 mipmaps. Total of (" + std::to_string(before + 1) + " files)"), 1);

  DX9Surface::s_ForceMipmaps = true;
  DX9Surface* forced = Load(WriteImage("forced.png", gpu::eImageFileFormat::Png, PatternImage(8, 4, false), 8, 4,
                                       false));
  ASSERT_NE(forced, nullptr);
  EXPECT_TRUE(forced->m_Mipmapped);
  // The full chain of an 8 x 4 picture is 8 x 4, 4 x 2, 2 x 1 and 1 x 1. Four levels make level 3
  // the last, one texel wide.
  EXPECT_EQ(forced->GetTexture()->GetLevelCount(), 4u);
  gpu::PlainSurface smallest;
  ASSERT_EQ(gpu::ReadTextureLevel(forced->GetTexture(), 3, &smallest), gpu::eResult::Ok);
  EXPECT_EQ(smallest.m_Width, 1u);
  // Once made with mipmaps, a reload makes them again.
  DX9Surface::s_ForceMipmaps = false;
  // With the static switch off again, the four levels can only come from what the surface itself
  // remembers in m_Mipmapped.
  forced->Reload();
  EXPECT_EQ(forced->GetTexture()->GetLevelCount(), 4u);
}

TEST_F(DX9SurfaceTest, KeptSurfacesSurviveReleaseUntilTheDeviceIsLost) {
  DX9Surface* s = Load(WriteImage("kept.png", gpu::eImageFileFormat::Png, PatternImage(4, 4, true), 4, 4, true));
  ASSERT_NE(s, nullptr);
  s->m_Keep = true;
  // The same call releases an ordinary surface, as the plain texture test shows; here only m_Keep
  // holds the texture.
  res::ResMan::Instance().ReleaseUnused(true);
  EXPECT_EQ(s->m_LoadState, res::eLoadState::Ready);
  EXPECT_NE(s->GetTexture(), nullptr);
  Device()->RaiseLoss(true);
  ASSERT_FALSE(graphics->BeginScene());
  ASSERT_TRUE(graphics->IsDeviceLost());
  // On a lost device the release goes through in spite of m_Keep. The flag itself stays set, so
  // the surface is still one to keep once it is loaded again.
  s->ReleaseResource();
  EXPECT_EQ(s->m_LoadState, res::eLoadState::Released);
  EXPECT_EQ(s->GetTexture(), nullptr);
  EXPECT_TRUE(s->m_Keep);
}

// Full screen and back make the device again each time. What the old device
// made is let go first (as the program does: every resource, then the
// device's own objects); afterwards the picture, a render target and the draw
// buffers are made on the new device and show what they showed before.
TEST_F(DX9SurfaceTest, ModeSwitchesBackAndForthLeavePicturesTargetsAndBuffersWhole) {
  host.releaseAll = [] {
    res::ResMan::Instance().ReleaseAll();
    Graphics::Instance()->ReleaseResources();
  };
  const std::vector<uint32_t> picture = PatternImage(4, 4, false);
  Image image;
  ASSERT_TRUE(image.Load(WriteImage("switch.png", gpu::eImageFileFormat::Png, picture, 4, 4, false)));
  // Each of the 4 x 4 texels covers 16 x 12 pixels; the middle of each is probed.
  const auto frame = [&] {
    DrawFullScreen(&image);
    graphics->EndScene();
    std::vector<uint32_t> seen;
    const std::vector<uint32_t> back = ReadBack();
    for (int32_t y = 0; y < 4; ++y) {
      // Samples are gathered row by row, in the order of the picture, so the result compares with
      // it directly. Texel (1, 2) is probed at pixel (24, 30).
      for (int32_t x = 0; x < 4; ++x) seen.push_back(back[size_t(y * 12 + 6) * kWidth + size_t(x * 16 + 8)]);
    }
    return seen;
  };
  // A render target filled with one colour and read back.
  const auto target = [&](uint32_t colour) {
    // Any step that fails makes the result 0, which is neither of the colours asked for, so the
    // caller's comparison reports it.
    ImageCache* cache = graphics->CreateImageCache(32, 32, 32, __FILE__, __func__, __LINE__);
    if (!cache || !graphics->BeginScene()) return 0u;
    if (cache->BeginRender()) {
      cache->Clear(colour);
      cache->EndRender();
    }
    graphics->EndScene();
    std::unique_ptr<uint32_t[]> pixels(cache->GetPixels());
    // Entry 33 of a target 32 wide is pixel (1, 1).
    const uint32_t seen = pixels ? pixels[33] : 0u;
    graphics->ReleaseImageCache(cache);
    return seen;
  };
  const std::vector<uint32_t> before = frame();
  ASSERT_EQ(before, picture);
  ASSERT_EQ(target(0xFF2040A0u), 0xFF2040A0u);
  // Each direction is taken twice, so a device made after a switch is itself replaced. The image
  // is not loaded again by the test: drawing it has to bring its texture back.
  for (const bool fullscreen : {true, false, true, false}) {
    SCOPED_TRACE(fullscreen ? "full screen" : "window");
    const int releases = host.resourceReleases;
    ASSERT_TRUE(graphics->ResetWindow(kWidth, kHeight, fullscreen));
    EXPECT_EQ(host.resourceReleases, releases + 1) << "the switch makes the device again";
    EXPECT_EQ(frame(), before);
    // A colour other than the first one, so texels left from the target made before the switches
    // could not pass.
    EXPECT_EQ(target(0xFF30C050u), 0xFF30C050u);
  }
}

TEST_F(DX9SurfaceTest, SaveToFileChoosesTheKindByExtension) {
  const std::vector<uint32_t> picture = PatternImage(8, 8, true);
  DX9Surface* s = Load(WriteImage("src.png", gpu::eImageFileFormat::Png, picture, 8, 8, true));
  ASSERT_NE(s, nullptr);
  struct Case {
    // Case does not matter in the extension, and gif has no writer of its own: it is expected to
    // come out as PNG data under the name out.gif.
    const char* ext;
    int32_t kind;
    bool lossless;
  } cases[] = {{"PNG", gpu::eImageFileFormat::Png, true},  {"gif", gpu::eImageFileFormat::Png, true},
               {"JPG", gpu::eImageFileFormat::Jpg, false}, {"tga", gpu::eImageFileFormat::Tga, true},
               {"Bmp", gpu::eImageFileFormat::Bmp, true},  {"dds", gpu::eImageFileFormat::Dds, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    const std::string out = m_Dir / (std::string("out.") + c.ext);
    ASSERT_TRUE(s->SaveToFile(out, c.ext));
    const std::string bytes = testutil::TempDir::Read(out);
    gpu::DecodedImage back;
    ASSERT_TRUE(gpu::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), out, &back));
    EXPECT_EQ(back.m_FileFormat, c.kind);
    // JPEG changes the texels, so only the kind of file is checked for it.
    if (c.lossless) {
      EXPECT_EQ(std::vector<uint32_t>(back.m_Levels[0].Texels(), back.m_Levels[0].Texels() + 64), picture);
    }
  }
  testutil::LogCapture log;
  EXPECT_FALSE(s->SaveToFile(m_Dir / "missing/dir/out.png", "png"));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Failed to save surface "), 1);
  // A surface that never loaded anything has nothing to save and is refused with its own message.
  DX9Surface empty;
  EXPECT_FALSE(empty.SaveToFile(m_Dir / "x.png", "png"));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Invalid surface, cannot save file"), 1);
}

}  // namespace

namespace {

// Holds copies and no pointer to the surface, so a description outlives the DeleteAll that
// destroys what it describes.
struct Loaded {
  uint32_t width = 0, height = 0, imageWidth = 0, format = 0, levels = 0;
  std::vector<uint32_t> level0, level1;
};

// A failed load gives the default value, and its empty level0 is how the caller notices. level1 is
// filled only when the texture has more than one level.
Loaded Describe(DX9Surface* s) {
  Loaded out;
  if (!s || !s->GetTexture()) return out;
  out = Loaded{s->m_Width, s->m_Height, s->m_ImageWidth, s->m_Format, s->GetTexture()->GetLevelCount(), Pixels(s), {}};
  gpu::PlainSurface level;
  if (out.levels > 1 && gpu::ReadTextureLevel(s->GetTexture(), 1, &level) == gpu::eResult::Ok)
    out.level1 = level.m_Texels;
  return out;
}

}  // namespace

// A picture decoded ahead makes the texture its file makes on a plain load,
// texel for texel and level for level, padded or mipmapped; the load claims
// it, and takes it: the file spoiled since at the same size is not read again.
TEST_F(DX9SurfaceTest, PicturesDecodedAheadMakeTheTexturesOfAPlainLoad) {
  struct Case {
    const char* name;
    int32_t kind;
    uint32_t w, h;
    bool alpha, mipmaps;
  } cases[] = {
      {"ahead.png", gpu::eImageFileFormat::Png, 300, 200, true, false},
      {"opaque.png", gpu::eImageFileFormat::Png, 256, 128, false, true},
      {"photo.jpg", gpu::eImageFileFormat::Jpg, 64, 32, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before both loads of a case, so the plain and the ahead texture are made under the same
    // switch. The last case leaves it off.
    DX9Surface::s_ForceMipmaps = c.mipmaps;
    const std::string path = WriteImage(c.name, c.kind, PatternImage(c.w, c.h, true), c.w, c.h, c.alpha);
    const Loaded plain = Describe(Load(path));
    ASSERT_FALSE(plain.level0.empty());
    EXPECT_EQ(plain.levels > 1, c.mipmaps);
    // The plain surface has to go, or the second load could be answered with it and not with the
    // decoded picture.
    res::ResMan::Instance().DeleteAll();

    ASSERT_TRUE(Graphics::DecodeImageAhead(path));
    EXPECT_EQ(gpu::DecodeAhead::Shared().Count(), 1u);
    std::string spoiled = testutil::TempDir::Read(path);
    // The first eight bytes and the length stay and the rest is zeroed. A load that went back to
    // the file would get no picture, and the comparisons below would fail.
    std::fill(spoiled.begin() + 8, spoiled.end(), '\0');
    WriteBytes(c.name, std::vector<uint8_t>(spoiled.begin(), spoiled.end()));
    const Loaded ahead = Describe(Load(path));
    EXPECT_EQ(gpu::DecodeAhead::Shared().Count(), 0u);
    EXPECT_EQ(ahead.width, plain.width);
    EXPECT_EQ(ahead.height, plain.height);
    EXPECT_EQ(ahead.imageWidth, plain.imageWidth);
    EXPECT_EQ(ahead.format, plain.format);
    EXPECT_EQ(ahead.levels, plain.levels);
    EXPECT_EQ(ahead.level0, plain.level0);
    EXPECT_EQ(ahead.level1, plain.level1);
    res::ResMan::Instance().DeleteAll();
  }
}

// A picture whose decode ahead fails loads from its file as if none had
// been tried, logging the same; names no load would take decode nothing; the
// pictures nobody claimed go with the graphics.
TEST_F(DX9SurfaceTest, FailedOrUnclaimedDecodesAheadLeaveThePlainLoad) {
  std::vector<uint8_t> png;
  const std::vector<uint32_t> picture = PatternImage(8, 8, false);
  ASSERT_TRUE(gpu::EncodePng(gpu::TexelView::Packed(picture.data(), 8, 8, false), &png));
  const std::string cut = WriteBytes("cut.png", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2));
  // True means only that the decode was taken on. That the file is cut short shows up later, when
  // the load claims the result.
  ASSERT_TRUE(Graphics::DecodeImageAhead(cut));
  {
    testutil::LogCapture log;
    EXPECT_EQ(Load(cut), nullptr);
    EXPECT_EQ(log.Count(util::MSG_ERROR, "PNG in memory : "), 1);
    EXPECT_EQ(log.Count(util::MSG_ERROR, "pTexture not initialized : D3DXERR_INVALIDDATA"), 1);
    EXPECT_EQ(gpu::DecodeAhead::Shared().Count(), 0u);
  }

  const std::string shown = WriteImage("shown.png", gpu::eImageFileFormat::Png, picture, 8, 8, false);
  WriteImage("shown.dds", gpu::eImageFileFormat::Dds, picture, 8, 8, false);
  // The first name has a .dds of the same name beside it, and that is enough to refuse it:
  // kept.png below, written alike but without one, is accepted.
  for (const std::string& name : {shown, WriteImage("p.tga", gpu::eImageFileFormat::Tga, picture, 8, 8, false),
                                  m_Dir / "missing.png", std::string("Branding/Page1.png"), std::string("nodot")}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Graphics::DecodeImageAhead(name));
  }
  EXPECT_EQ(gpu::DecodeAhead::Shared().Count(), 0u);

  ASSERT_TRUE(Graphics::DecodeImageAhead(WriteImage("kept.png", gpu::eImageFileFormat::Png, picture, 8, 8, false)));
  EXPECT_EQ(gpu::DecodeAhead::Shared().Count(), 1u);
  // Shutdown destroys the graphics object, so the fixture's pointer is cleared right after it to
  // leave nothing pointing at freed memory.
  Graphics::Shutdown();
  graphics = nullptr;
  EXPECT_EQ(gpu::DecodeAhead::Shared().Count(), 0u);
}
