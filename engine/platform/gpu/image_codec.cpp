/*
 * Converts between image files in memory and 32-bit texels by choosing a reader or writer for each
 * format. Decoding goes by the leading bytes and hands back an empty image on failure; encoding
 * checks the texel view once and then goes by the requested file kind. Saving encodes everything
 * in memory before it touches the disk. The size limits kept here also bound the 32-bit byte
 * counts worked out when levels are allocated.
 */
#include "engine/platform/gpu/image_codec.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/util/logger.h"

namespace gpu {

// A count of zero still gets a one-byte buffer, so a null result means only that memory ran out.
// The sizes are set even then, so test m_Data, not the sizes.
bool ImageLevel::Allocate(uint32_t width, uint32_t height, uint32_t bytes) {
  m_Width = width;
  m_Height = height;
  m_Bytes = bytes;
  m_Data.reset(new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes]);
  return m_Data != nullptr;
}

// The band size is ignored because the buffer covers the whole picture. Readers refill one band
// from its start, so they must be given at least as many rows a band as the picture has.
uint8_t* WholePictureSink::Begin(const ImageLayout& layout, uint32_t) {
  m_Out->m_Levels.resize(1);
  ImageLevel& level = m_Out->m_Levels[0];
  if (!level.Allocate(layout.m_Width, layout.m_Height, layout.m_Width * layout.m_Height * 4)) return nullptr;
  m_Out->m_Width = layout.m_Width;
  m_Out->m_Height = layout.m_Height;
  m_Out->m_Format = layout.m_Format;
  m_Out->m_FileFormat = m_FileFormat;
  return level.m_Data.get();
}

// The product is taken in 64 bits. 16384 x 4096 is exactly at the texel limit and passes; 16384 x
// 4097 fails. At the limit four bytes a texel make 268435456, which still fits a uint32_t.
bool ImageSizeAcceptable(uint32_t width, uint32_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         uint64_t{width} * height <= kMaxImageTexels;
}

bool IsDxtFormat(uint32_t format) { return format == eImageFormat::Dxt1 || format == eImageFormat::Dxt5; }

uint64_t LevelByteSize(uint32_t format, uint32_t width, uint32_t height) {
  if (IsDxtFormat(format)) {
    // Partial blocks count as whole ones: a 5 x 3 level takes 2 x 1 blocks, 16 bytes as Dxt1 or 32
    // as Dxt5.
    const uint64_t blocks = uint64_t{(width + 3) / 4} * ((height + 3) / 4);
    return blocks * (format == eImageFormat::Dxt1 ? 8 : 16);
  }
  return uint64_t{width} * height * 4;
}

bool IsPngFile(const uint8_t* data, uint32_t size) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return data && size >= 8 && std::memcmp(data, kPng, 8) == 0;
}

bool IsJpegFile(const uint8_t* data, uint32_t size) {
  return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool DecodeImage(const uint8_t* data, uint32_t size, const std::string& name, DecodedImage* out) {
  *out = DecodedImage();
  if (!data || size == 0) {
    KL3_LOG(MSG_ERROR, "Image ", name, " : no data");
    return false;
  }
  bool ok = false;
  if (IsPngFile(data, size)) ok = DecodePng(data, size, name, out);
  else if (IsJpegFile(data, size)) ok = DecodeJpeg(data, size, name, out);
  else if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) ok = DecodeDds(data, size, name, out);
  else if (size >= 2 && data[0] == 'B' && data[1] == 'M') ok = DecodeBmp(data, size, name, out);
  else ok = DecodeTga(data, size, name, out);
  if (!ok) *out = DecodedImage();
  return ok;
}

// The source must hold 32-bit texels and must not be the output, whose buffer is replaced before
// the source is read. An odd side rounds down, so a width of 5 gives 2 and the fifth column is not
// read.
void HalveLevel(const ImageLevel& source, ImageLevel* out) {
  const uint32_t w = source.m_Width > 1 ? source.m_Width / 2 : 1;
  const uint32_t h = source.m_Height > 1 ? source.m_Height / 2 : 1;
  // Nothing is returned, so a failed allocation shows only as null m_Data in the output.
  if (!out->Allocate(w, h, w * h * 4)) return;
  const uint8_t* src = source.m_Data.get();
  uint8_t* dst = out->m_Data.get();
  const uint32_t sw = source.m_Width;
  for (uint32_t y = 0; y < h; ++y) {
    // On a side of one texel both samples are the same texel, which keeps the reads in range and
    // the divisor at 4.
    const uint32_t y0 = source.m_Height > 1 ? y * 2 : 0;
    const uint32_t y1 = source.m_Height > 1 ? y0 + 1 : 0;
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t x0 = sw > 1 ? x * 2 : 0;
      const uint32_t x1 = sw > 1 ? x0 + 1 : 0;
      const uint8_t* a = src + (uint64_t{y0} * sw + x0) * 4;
      const uint8_t* b = src + (uint64_t{y0} * sw + x1) * 4;
      const uint8_t* c = src + (uint64_t{y1} * sw + x0) * 4;
      const uint8_t* d = src + (uint64_t{y1} * sw + x1) * 4;
      uint8_t* o = dst + (uint64_t{y} * w + x) * 4;
      // Adding 2 rounds to nearest: 10, 11, 11 and 11 sum to 43 and give 11, where plain division
      // would give 10.
      for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
}

bool EncodeImage(int32_t fileFormat, const TexelView& image, std::vector<uint8_t>* out) {
  out->clear();
  // The size test comes before the pitch test, so that width * 4 cannot wrap.
  if (!image.m_Data || !ImageSizeAcceptable(image.m_Width, image.m_Height) || image.m_Pitch < image.m_Width * 4) {
    KL3_LOG(MSG_ERROR, "Cannot encode an image of ", image.m_Width, " x ", image.m_Height);
    return false;
  }
  switch (fileFormat) {
    case eImageFileFormat::Bmp: return EncodeBmp(image, out);
    case eImageFileFormat::Jpg: return EncodeJpeg(image, kJpegSaveQuality, out);
    case eImageFileFormat::Tga: return EncodeTga(image, out);
    case eImageFileFormat::Dds: return EncodeDds(image, out);
    // Unknown and unlisted kinds are written as PNG too.
    default: return EncodePng(image, out);
  }
}

bool SaveImageFile(const std::string& path, int32_t fileFormat, const TexelView& image) {
  std::vector<uint8_t> bytes;
  if (!EncodeImage(fileFormat, image, &bytes)) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    KL3_LOG(MSG_ERROR, "Unable to open ", path, " for writing");
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes buffered bytes, so a full disk may show only here.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    KL3_LOG(MSG_ERROR, "Unable to write ", path);
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace gpu
