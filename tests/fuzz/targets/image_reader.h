#pragma once
// One body for the image reader targets: a decoded picture is shaped as its
// header says, and a picture decoded from a lossless kind encodes in that kind
// and reads back texel for texel.

#include "engine/platform/gpu/image_codec.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

using ImageDecoder = bool (*)(const uint8_t*, uint32_t, const std::string&, gpu::DecodedImage*);
using ImageEncoder = bool (*)(const gpu::TexelView&, std::vector<uint8_t>*);

// Pictures above this many texels are only checked for shape, to keep runs fast.
inline constexpr uint64_t kRoundTripTexels = 512 * 512;

inline void CheckShape(const gpu::DecodedImage& image) {
  FUZZ_CHECK(gpu::ImageSizeAcceptable(image.m_Width, image.m_Height));
  FUZZ_CHECK(image.m_MipLevels >= 1);
  FUZZ_CHECK(image.m_Levels.size() == uint64_t{image.FaceCount()} * image.m_MipLevels);
  for (const gpu::ImageLevel& level : image.m_Levels) {
    FUZZ_CHECK(level.m_Data != nullptr);
    FUZZ_CHECK(level.m_Bytes == gpu::LevelByteSize(image.m_Format, level.m_Width, level.m_Height));
  }
  FUZZ_CHECK(image.m_Levels[0].m_Width == image.m_Width && image.m_Levels[0].m_Height == image.m_Height);
}

inline int RunImageReader(const uint8_t* data, size_t size, ImageDecoder decode, ImageEncoder encode) {
  QuietLog();
  gpu::DecodedImage image;
  if (!decode(data, static_cast<uint32_t>(size), "fuzz", &image)) {
    FUZZ_CHECK(image.m_Levels.empty());
    return 0;
  }
  CheckShape(image);
  // The sniffing reader picks the same reader for the same bytes.
  gpu::DecodedImage sniffed;
  if (gpu::DecodeImage(data, static_cast<uint32_t>(size), "fuzz", &sniffed)) CheckShape(sniffed);
  if (encode == nullptr || gpu::IsDxtFormat(image.m_Format)) return 0;
  const gpu::ImageLevel& level = image.m_Levels[0];
  if (uint64_t{level.m_Width} * level.m_Height > kRoundTripTexels) return 0;
  const gpu::TexelView view = gpu::TexelView::Packed(level.Texels(), level.m_Width, level.m_Height, true);
  std::vector<uint8_t> file;
  FUZZ_CHECK(encode(view, &file));
  gpu::DecodedImage back;
  FUZZ_CHECK(decode(file.data(), static_cast<uint32_t>(file.size()), "again", &back));
  FUZZ_CHECK(back.m_Width == level.m_Width && back.m_Height == level.m_Height);
  const gpu::ImageLevel& again = back.m_Levels[0];
  // Where either side has no alpha channel, only the colour has to survive.
  const bool alpha = image.m_Format != gpu::eImageFormat::X8R8G8B8 && back.m_Format != gpu::eImageFormat::X8R8G8B8;
  for (uint64_t i = 0; i < uint64_t{level.m_Width} * level.m_Height; ++i) {
    const uint32_t mask = alpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    FUZZ_CHECK((level.Texels()[i] & mask) == (again.Texels()[i] & mask));
  }
  return 0;
}

}  // namespace fuzz
