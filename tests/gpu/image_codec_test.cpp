#include "engine/platform/gpu/image_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/gpu/image_files.h"
#include "tests/util/log_capture.h"

namespace {

using gpu::DecodedImage;
using gpu::eImageFileFormat;
using gpu::eImageFormat;
using testimg::Bytes;

std::vector<uint32_t> Texels(const DecodedImage& image, uint32_t face = 0, uint32_t level = 0) {
  const gpu::ImageLevel& l = image.Level(face, level);
  return std::vector<uint32_t>(l.Texels(), l.Texels() + size_t{l.m_Width} * l.m_Height);
}

gpu::TexelView View(const std::vector<uint32_t>& texels, uint32_t w, uint32_t h, bool alpha) {
  return gpu::TexelView::Packed(texels.data(), w, h, alpha);
}

bool Decode(const Bytes& file, DecodedImage* out) {
  return gpu::DecodeImage(file.data(), static_cast<uint32_t>(file.size()), "test", out);
}

// Every writer's file comes back texel for texel (alpha forced opaque where
// the file has none), and is recognised as its own kind.
TEST(ImageCodec, LosslessWritersRoundTrip) {
  const int32_t kinds[] = {eImageFileFormat::Png, eImageFileFormat::Tga, eImageFileFormat::Bmp, eImageFileFormat::Dds};
  for (int32_t kind : kinds) {
    for (bool alpha : {true, false}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " alpha " << alpha);
      const uint32_t w = 13, h = 7;
      std::vector<uint32_t> source = testimg::PatternImage(w, h, true);
      Bytes file;
      ASSERT_TRUE(gpu::EncodeImage(kind, View(source, w, h, alpha), &file));
      DecodedImage image;
      ASSERT_TRUE(Decode(file, &image));
      EXPECT_EQ(image.m_FileFormat, kind);
      EXPECT_EQ(image.m_Format, alpha ? uint32_t{eImageFormat::A8R8G8B8} : uint32_t{eImageFormat::X8R8G8B8});
      ASSERT_EQ(image.m_Width, w);
      ASSERT_EQ(image.m_Height, h);
      if (!alpha)
        for (uint32_t& t : source) t |= 0xFF000000u;
      EXPECT_EQ(Texels(image), source);
    }
  }
}

TEST(ImageCodec, JpegRoundTripIsClose) {
  const uint32_t w = 64, h = 48;
  std::vector<uint32_t> source(w * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) source[y * w + x] = 0xFF000000u | (x * 4) << 16 | (y * 5) << 8 | 128;
  Bytes file;
  ASSERT_TRUE(gpu::EncodeImage(eImageFileFormat::Jpg, View(source, w, h, false), &file));
  ASSERT_GE(file.size(), 3u);
  EXPECT_EQ(file[0], 0xFF);
  EXPECT_EQ(file[1], 0xD8);
  DecodedImage image;
  ASSERT_TRUE(Decode(file, &image));
  EXPECT_EQ(image.m_FileFormat, eImageFileFormat::Jpg);
  EXPECT_EQ(image.m_Format, uint32_t{eImageFormat::X8R8G8B8});
  const std::vector<uint32_t> back = Texels(image);
  ASSERT_EQ(back.size(), source.size());
  double error = 0;
  for (size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i] >> 24, 0xFFu);
    for (int s = 0; s < 24; s += 8) error += std::abs(int((back[i] >> s) & 0xFF) - int((source[i] >> s) & 0xFF));
  }
  EXPECT_LT(error / (back.size() * 3), 3.0);
}

// Keeps each band it is handed, as the rows it holds.
class BandRecorder : public gpu::ImageBandSink {
 public:
  uint8_t* Begin(const gpu::ImageLayout& layout, uint32_t bandRows) override {
    m_Layout = layout;
    m_Band.assign(size_t{layout.m_Width} * bandRows, 0xDEADBEEFu);
    return reinterpret_cast<uint8_t*>(m_Band.data());
  }
  bool Rows(uint32_t y, uint32_t count) override {
    m_Bands.emplace_back(y, count);
    m_Rows.insert(m_Rows.end(), m_Band.begin(), m_Band.begin() + std::ptrdiff_t(size_t{m_Layout.m_Width} * count));
    return true;
  }
  gpu::ImageLayout m_Layout;
  std::vector<std::pair<uint32_t, uint32_t>> m_Bands;
  std::vector<uint32_t> m_Rows;  // every band's rows in the order handed on

 private:
  std::vector<uint32_t> m_Band;
};

// PNG and JPEG go to a sink band after band, the last one short, and the rows
// are those of the whole-picture decode; a JPEG cut short is refused with the
// reason, whatever bands went before.
TEST(ImageCodec, PicturesGoToASinkBandByBandAsTheWholeDecodeHasThem) {
  const uint32_t w = 37, h = 70, band = 16;
  const std::vector<uint32_t> source = testimg::PatternImage(w, h, true);
  const std::vector<std::pair<uint32_t, uint32_t>> bands = {{0, 16}, {16, 16}, {32, 16}, {48, 16}, {64, 6}};
  for (int32_t kind : {eImageFileFormat::Png, eImageFileFormat::Jpg}) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    Bytes file;
    ASSERT_TRUE(gpu::EncodeImage(kind, View(source, w, h, kind == eImageFileFormat::Png), &file));
    DecodedImage whole;
    ASSERT_TRUE(Decode(file, &whole));
    BandRecorder sink;
    const uint32_t size = static_cast<uint32_t>(file.size());
    if (kind == eImageFileFormat::Png) {
      ASSERT_EQ(gpu::DecodePngInBands(file.data(), size, "test", band, &sink), gpu::ePngBands::Done);
    } else {
      ASSERT_TRUE(gpu::DecodeJpegInBands(file.data(), size, "test", band, &sink));
    }
    EXPECT_EQ(sink.m_Layout.m_Width, w);
    EXPECT_EQ(sink.m_Layout.m_Height, h);
    EXPECT_EQ(sink.m_Layout.m_Format, whole.m_Format);
    EXPECT_EQ(sink.m_Bands, bands);
    EXPECT_EQ(sink.m_Rows, Texels(whole));
  }

  Bytes jpeg;
  ASSERT_TRUE(gpu::EncodeImage(eImageFileFormat::Jpg, View(source, w, h, false), &jpeg));
  testutil::LogCapture log;
  for (size_t keep : {jpeg.size() - 2, jpeg.size() * 3 / 4, jpeg.size() / 2}) {
    SCOPED_TRACE(testing::Message() << keep << " of " << jpeg.size() << " bytes");
    const Bytes cut(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(keep));
    BandRecorder sink;
    log.Clear();
    EXPECT_FALSE(gpu::DecodeJpegInBands(cut.data(), static_cast<uint32_t>(cut.size()), "cut", band, &sink));
    // Only a file that lost no more than its end marker has every row.
    if (keep < jpeg.size() - 2) {
      EXPECT_LT(sink.m_Bands.size(), bands.size());
    }
    EXPECT_EQ(log.Count(util::MSG_ERROR, "JPEG cut : file is damaged or truncated"), 1);
  }
}

// Each reader is fed every truncation of a valid file and one-byte damage at
// every header position: truncations must fail, damage must either fail or
// give an image whose levels are as large as its header says (ASan checks the
// reads). The files are small so that every prefix can be tried.
TEST(ImageCodec, DamagedFilesFailCleanly) {
  std::vector<std::pair<const char*, Bytes>> files;
  const uint32_t w = 6, h = 5;
  const std::vector<uint32_t> source = testimg::PatternImage(w, h, true);
  for (int32_t kind : {eImageFileFormat::Png, eImageFileFormat::Jpg, eImageFileFormat::Tga, eImageFileFormat::Bmp,
                       eImageFileFormat::Dds}) {
    Bytes file;
    ASSERT_TRUE(gpu::EncodeImage(kind, View(source, w, h, true), &file));
    files.emplace_back("written", file);
  }
  testimg::TgaSpec rle;
  rle.width = w;
  rle.height = h;
  rle.type = 10;
  rle.bits = 32;
  std::vector<uint32_t> runs(w * h, 0xFF102030u);
  for (uint32_t i = 0; i < w * h; i += 4) runs[i] = 0x80000000u | i;
  files.emplace_back("tga rle", testimg::BuildTga(rle, runs));
  testimg::DdsSpec dxt;
  dxt.width = 8;
  dxt.height = 8;
  dxt.fourCC = eImageFormat::Dxt5;
  dxt.mipCount = 4;
  Bytes dds = testimg::BuildDdsHeader(dxt);
  for (int i = 0; i < 16 * (4 + 1 + 1 + 1); ++i) dds.push_back(static_cast<uint8_t>(i * 7));
  files.emplace_back("dds dxt5 mips", dds);

  testutil::LogCapture quiet;
  for (const auto& [label, file] : files) {
    SCOPED_TRACE(label);
    DecodedImage image;
    ASSERT_TRUE(Decode(file, &image)) << "the undamaged file must load";
    for (size_t n = 0; n < file.size(); ++n) {
      Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
      // An exact-size copy on the heap, so ASan sees a read past the end.
      EXPECT_FALSE(Decode(cut, &image)) << "prefix of " << n << " bytes";
      EXPECT_TRUE(image.m_Levels.empty());
    }
    const size_t header = std::min<size_t>(file.size(), 140);
    for (size_t at = 0; at < header; ++at) {
      for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t(file[at] ^ 0x81)}) {
        Bytes bad = file;
        bad[at] = value;
        if (!Decode(bad, &image)) continue;
        ASSERT_FALSE(image.m_Levels.empty());
        for (const gpu::ImageLevel& l : image.m_Levels)
          EXPECT_EQ(l.m_Bytes, gpu::LevelByteSize(image.m_Format, l.m_Width, l.m_Height));
      }
    }
  }
}

// Headers that claim more than the file or the reader allows.
TEST(ImageCodec, ImpossibleSizesAreRefused) {
  testimg::PngSpec hugePng;
  hugePng.width = 100000;
  hugePng.height = 1;
  hugePng.rows = {Bytes(300000, 0)};
  testimg::PngSpec emptyPng;
  emptyPng.width = 0;
  emptyPng.height = 4;
  testimg::TgaSpec hugeTga;
  hugeTga.width = 65535;
  hugeTga.height = 65535;
  Bytes tga = testimg::BuildTga(hugeTga, {});
  tga.resize(tga.size() + 64, 0x11);
  testimg::TgaSpec manyTga;
  manyTga.width = 4000;
  manyTga.height = 4000;
  manyTga.type = 10;
  Bytes packed = testimg::BuildTga(manyTga, {});
  packed.insert(packed.end(), {0xFF, 1, 2, 3});  // one run of 128 where 16 million are promised
  testimg::BmpSpec negBmp;
  negBmp.width = 4;
  negBmp.height = INT32_MIN;
  testimg::BmpSpec rleBmp;
  rleBmp.width = 2;
  rleBmp.height = 2;
  rleBmp.bits = 8;
  rleBmp.compression = 1;
  rleBmp.palette = {0, 0xFFFFFF};
  rleBmp.rowsTopFirst = {{0, 1}, {1, 0}};
  testimg::DdsSpec deepMips;
  deepMips.width = deepMips.height = 4;
  deepMips.mipCount = 9;
  Bytes dds1 = testimg::BuildDdsHeader(deepMips);
  dds1.resize(dds1.size() + 4096, 0);
  testimg::DdsSpec halfCube;
  halfCube.width = halfCube.height = 4;
  halfCube.caps2 = 0x200 | 0x400 | 0x800;
  Bytes dds2 = testimg::BuildDdsHeader(halfCube);
  dds2.resize(dds2.size() + 4096, 0);
  testimg::DdsSpec dxt3;
  dxt3.width = dxt3.height = 4;
  dxt3.fourCC = 0x33545844;
  Bytes dds3 = testimg::BuildDdsHeader(dxt3);
  dds3.resize(dds3.size() + 64, 0);

  const std::pair<const char*, Bytes> cases[] = {
      {"unsupported size", testimg::BuildPng(hugePng)}, {"", testimg::BuildPng(emptyPng)},
      {"unsupported size", tga},                        {"truncated", packed},
      {"unsupported size", testimg::BuildBmp(negBmp)},  {"unsupported compression", testimg::BuildBmp(rleBmp)},
      {"mip levels", dds1},                             {"six faces", dds2},
      {"pixel format", dds3},
  };
  for (const auto& [why, file] : cases) {
    SCOPED_TRACE(why);
    testutil::LogCapture log;
    DecodedImage image;
    EXPECT_FALSE(Decode(file, &image));
    EXPECT_EQ(log.Count(util::MSG_ERROR, why), 1);
  }
}

// Blocks with white and black end points give the four definitional shades.
TEST(ImageCodec, DxtBlocksDecodeToTheirPalettes) {
  // Indices 0,1,2,3 across each row.
  const uint8_t fourColour[8] = {0xFF, 0xFF, 0x00, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
  uint32_t t[16];
  gpu::DecodeDxt1Block(fourColour, t);
  EXPECT_EQ(t[0], 0xFFFFFFFFu);
  EXPECT_EQ(t[1], 0xFF000000u);
  EXPECT_EQ(t[2], 0xFFAAAAAAu);
  EXPECT_EQ(t[3], 0xFF555555u);
  // End points swapped: the three-colour form with transparent black.
  const uint8_t threeColour[8] = {0x00, 0x00, 0xFF, 0xFF, 0xE4, 0xE4, 0xE4, 0xE4};
  gpu::DecodeDxt1Block(threeColour, t);
  EXPECT_EQ(t[0], 0xFF000000u);
  EXPECT_EQ(t[1], 0xFFFFFFFFu);
  EXPECT_EQ(t[2], 0xFF7F7F7Fu);
  EXPECT_EQ(t[3], 0x00000000u);

  // DXT5: alpha 255 / 0 in the eight-value form, index i at texel i for i < 8;
  // the colour half never turns transparent.
  uint8_t block[16] = {255, 0};
  uint64_t bits = 0;
  for (uint64_t i = 0; i < 16; ++i) bits |= (i & 7) << (3 * i);
  for (int i = 0; i < 6; ++i) block[2 + i] = static_cast<uint8_t>(bits >> (8 * i));
  std::memcpy(block + 8, threeColour, 8);
  gpu::DecodeDxt5Block(block, t);
  const uint32_t alphas[8] = {255, 0, 218, 182, 145, 109, 72, 36};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(t[i] >> 24, alphas[i]) << i;
  EXPECT_EQ(t[2] & 0xFFFFFF, 0x555555u);
  EXPECT_EQ(t[3] & 0xFFFFFF, 0xAAAAAAu);
  // Alpha 0 / 255 gives the six-value form with explicit 0 and 255.
  block[0] = 0;
  block[1] = 255;
  gpu::DecodeDxt5Block(block, t);
  const uint32_t six[8] = {0, 255, 51, 102, 153, 204, 0, 255};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(t[i] >> 24, six[i]) << i;
}

TEST(ImageCodec, DxtImagesKeepOnlyTheirOwnTexels) {
  // 5 x 6 texels in 2 x 2 blocks: texels beyond the edge are dropped, and a
  // block's shade lands on its own texels.
  std::vector<uint8_t> blocks;
  for (int i = 0; i < 4; ++i) {
    const uint8_t shade = static_cast<uint8_t>(i * 0x40);
    blocks.insert(blocks.end(), {shade, shade, 0, 0, 0, 0, 0, 0});
  }
  std::vector<uint32_t> out(5 * 6, 0xDEADBEEF);
  ASSERT_TRUE(gpu::DecompressDxt(eImageFormat::Dxt1, blocks.data(), 32, 5, 6, out.data()));
  uint32_t first[16];
  for (uint32_t y = 0; y < 6; ++y) {
    for (uint32_t x = 0; x < 5; ++x) {
      gpu::DecodeDxt1Block(blocks.data() + ((y / 4) * 2 + x / 4) * 8, first);
      EXPECT_EQ(out[y * 5 + x], first[(y % 4) * 4 + x % 4]);
    }
  }
  EXPECT_FALSE(gpu::DecompressDxt(eImageFormat::Dxt1, blocks.data(), 31, 5, 6, out.data()));
}

TEST(ImageCodec, DdsCubeMapsAndStoredLevels) {
  testimg::DdsSpec cube;
  cube.width = cube.height = 4;
  cube.mipCount = 3;
  cube.caps2 = 0x200 | 0xFC00;
  Bytes file = testimg::BuildDdsHeader(cube);
  for (uint32_t f = 0; f < 6; ++f)
    for (uint32_t l = 0; l < 3; ++l)
      for (uint32_t i = 0; i < (16u >> (2 * l)); ++i) testimg::Put32(file, 0x10000000u * f + 0x100u * l + i);
  DecodedImage image;
  ASSERT_TRUE(Decode(file, &image));
  EXPECT_TRUE(image.m_CubeMap);
  EXPECT_EQ(image.m_MipLevels, 3u);
  ASSERT_EQ(image.m_Levels.size(), 18u);
  for (uint32_t f = 0; f < 6; ++f) {
    for (uint32_t l = 0; l < 3; ++l) {
      const gpu::ImageLevel& level = image.Level(f, l);
      EXPECT_EQ(level.m_Width, 4u >> l);
      EXPECT_EQ(level.Texels()[level.m_Width * level.m_Height - 1],
                0x10000000u * f + 0x100u * l + level.m_Width * level.m_Height - 1);
    }
  }
  // Without an alpha mask the stored alpha byte is not kept.
  testimg::DdsSpec x8;
  x8.width = x8.height = 1;
  x8.alphaMask = 0;
  Bytes one = testimg::BuildDdsHeader(x8);
  testimg::Put32(one, 0x00123456);
  ASSERT_TRUE(Decode(one, &image));
  EXPECT_EQ(image.m_Format, uint32_t{eImageFormat::X8R8G8B8});
  EXPECT_EQ(Texels(image)[0], 0xFF123456u);
}

TEST(ImageCodec, HalvingAveragesAndStopsAtOne) {
  gpu::ImageLevel top;
  ASSERT_TRUE(top.Allocate(3, 1, 12));
  const uint32_t row[3] = {0x10203040, 0x30405060, 0xFFFFFFFF};
  std::memcpy(top.m_Data.get(), row, 12);
  gpu::ImageLevel next;
  gpu::HalveLevel(top, &next);
  ASSERT_EQ(next.m_Width, 1u);
  ASSERT_EQ(next.m_Height, 1u);
  // The odd column is dropped; the single row is its own pair.
  EXPECT_EQ(next.Texels()[0], 0x20304050u);
  gpu::ImageLevel square;
  ASSERT_TRUE(square.Allocate(2, 2, 16));
  const uint32_t four[4] = {0, 0, 0, 0x04040404};
  std::memcpy(square.m_Data.get(), four, 16);
  gpu::HalveLevel(square, &next);
  EXPECT_EQ(next.Texels()[0], 0x01010101u);
}

}  // namespace
