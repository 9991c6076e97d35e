#include "engine/platform/gpu/decode_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gpu/image_files.h"
#include "tests/util/log_capture.h"

namespace {

using gpu::DecodeAhead;
using gpu::DecodedImage;
using gpu::eImageFileFormat;
using testimg::Bytes;

Bytes Encode(int32_t kind, uint32_t w, uint32_t h, bool alpha) {
  const std::vector<uint32_t> texels = testimg::PatternImage(w, h, true);
  Bytes file;
  EXPECT_TRUE(gpu::EncodeImage(kind, gpu::TexelView::Packed(texels.data(), w, h, alpha), &file));
  return file;
}

uint32_t Size(const Bytes& b) { return static_cast<uint32_t>(b.size()); }

std::vector<uint32_t> Texels(const DecodedImage& image) {
  if (image.m_Levels.empty()) return {};
  const gpu::ImageLevel& l = image.Level(0, 0);
  return std::vector<uint32_t>(l.Texels(), l.Texels() + size_t{l.m_Width} * l.m_Height);
}

// A claim, made at once so that it mostly finds its worker still decoding,
// gives what a decode of the whole file gives, once; a file that does not
// decode gives nothing and logs nothing (its own load will).
TEST(DecodeAhead, ClaimsGiveTheDecodedPictureOnceAndFailuresGiveNothing) {
  const Bytes png = Encode(eImageFileFormat::Png, 2048, 256, true);
  const Bytes cut(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
  Bytes damaged = Encode(eImageFileFormat::Jpg, 40, 30, false);
  damaged.resize(damaged.size() * 2 / 3);
  struct Case {
    const char* name;
    Bytes file;
    bool decodes;
  } cases[] = {
      {"png with alpha", png, true},
      {"opaque png", Encode(eImageFileFormat::Png, 33, 17, false), true},
      {"jpeg", Encode(eImageFileFormat::Jpg, 40, 30, false), true},
      {"png cut in half", cut, false},
      {"jpeg cut short", damaged, false},
  };
  DecodeAhead ahead;
  testutil::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(ahead.Start(c.name, c.file.data(), Size(c.file)));
    EXPECT_FALSE(ahead.Start(c.name, c.file.data(), Size(c.file)));
    EXPECT_EQ(ahead.Count(), 1u);
    const std::unique_ptr<DecodedImage> picture = ahead.Claim(c.name, Size(c.file));
    EXPECT_EQ(ahead.Count(), 0u);
    EXPECT_EQ(ahead.Claim(c.name, Size(c.file)), nullptr);
    ASSERT_EQ(picture != nullptr, c.decodes);
    if (!picture) continue;
    DecodedImage whole;
    ASSERT_TRUE(gpu::DecodeImage(c.file.data(), Size(c.file), c.name, &whole));
    EXPECT_EQ(picture->m_Width, whole.m_Width);
    EXPECT_EQ(picture->m_Height, whole.m_Height);
    EXPECT_EQ(picture->m_Format, whole.m_Format);
    EXPECT_EQ(picture->m_FileFormat, whole.m_FileFormat);
    EXPECT_EQ(Texels(*picture), Texels(whole));
  }
  EXPECT_TRUE(log.At(util::MSG_ERROR).empty());

  // Other kinds start nothing; a file whose size changed since is not taken.
  const Bytes tga = Encode(eImageFileFormat::Tga, 8, 8, true);
  EXPECT_FALSE(ahead.Start("tga", tga.data(), Size(tga)));
  EXPECT_FALSE(ahead.Start("none", nullptr, 0));
  EXPECT_EQ(ahead.Claim("tga", Size(tga)), nullptr);
  ASSERT_TRUE(ahead.Start("grown", png.data(), Size(png)));
  EXPECT_EQ(ahead.Claim("grown", Size(png) + 1), nullptr);
  EXPECT_EQ(ahead.Count(), 0u);
}

// Pictures nobody claims go with a clear, or with the registry, their
// workers joined whether done or not (the sanitized build sees any leak).
TEST(DecodeAhead, UnclaimedPicturesAreDroppedWithTheirWorkersJoined) {
  const Bytes png = Encode(eImageFileFormat::Png, 1024, 512, true);
  {
    DecodeAhead ahead;
    for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(ahead.Start(name, png.data(), Size(png)));
    EXPECT_EQ(ahead.Count(), 3u);
    ahead.Clear();
    EXPECT_EQ(ahead.Count(), 0u);
    EXPECT_EQ(ahead.Claim("a", Size(png)), nullptr);
    // Gone with workers still running.
    for (const char* name : {"d", "e"}) ASSERT_TRUE(ahead.Start(name, png.data(), Size(png)));
  }
  DecodeAhead& shared = DecodeAhead::Shared();
  EXPECT_EQ(&shared, &DecodeAhead::Shared());
  EXPECT_EQ(shared.Count(), 0u);
}

}  // namespace
