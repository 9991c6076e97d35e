// BMP files: 1, 4 and 8 bits through a palette, 16 and 32 bits plain or with
// bit masks, 24 bits; bottom-up or top-down. Run-length packed files are refused.

#include <bit>

#include "engine/platform/gpu/image_codec.h"
#include "engine/util/logger.h"

namespace gpu {
namespace {

constexpr uint32_t kFileHeader = 14;
constexpr uint32_t kPlain = 0;
constexpr uint32_t kBitFields = 3;

// Both readers assemble little-endian values byte by byte, so they work at odd addresses and on
// any host. Callers must first check that the bytes are there.
uint32_t U16(const uint8_t* p) { return p[0] | (uint32_t{p[1]} << 8); }
uint32_t U32(const uint8_t* p) { return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24); }

bool Fail(const std::string& name, const char* why) {
  KL3_LOG(MSG_ERROR, "BMP ", name, " : ", why);
  return false;
}

// One channel of a masked texel, scaled to 0..255.
struct Channel {
  uint32_t m_Mask = 0;
  uint32_t m_Shift = 0;
  uint32_t m_Max = 0;

  // Shift and maximum come from the mask: 0x03E0 gives shift 5 and maximum 31. A zero mask leaves
  // m_Max at 0, which marks the channel as absent.
  explicit Channel(uint32_t mask) : m_Mask(mask) {
    if (mask == 0) return;
    m_Shift = static_cast<uint32_t>(std::countr_zero(mask));
    m_Max = mask >> m_Shift;
  }
  // Rescales with rounding: a 5-bit value of 16 gives (16 * 255 + 15) / 31 = 132. The product is
  // 64-bit because a wide mask would overflow 32 bits. An absent channel returns fallback, which
  // also avoids dividing by 0.
  uint32_t Get(uint32_t v, uint32_t fallback) const {
    if (m_Max == 0) return fallback;
    return static_cast<uint32_t>((uint64_t{(v & m_Mask) >> m_Shift} * 255 + m_Max / 2) / m_Max);
  }
};

}  // namespace

bool DecodeBmp(const uint8_t* data, uint32_t size, const std::string& name, DecodedImage* out) {
  // Size checks come before the fields they cover: 26 bytes are enough to read the pixel offset
  // and header length, and then the whole info header must fit. out is not touched until the pixel
  // data has been checked too.
  if (size < kFileHeader + 12 || data[0] != 'B' || data[1] != 'M') return Fail(name, "not an image file");
  const uint32_t pixelOffset = U32(data + 10);
  const uint32_t infoSize = U32(data + 14);
  if (infoSize < 12 || infoSize > size - kFileHeader) return Fail(name, "bad header");
  const uint8_t* info = data + kFileHeader;

  int64_t width = 0;
  int64_t height = 0;
  uint32_t bits = 0;
  uint32_t compression = kPlain;
  uint32_t colours = 0;
  uint32_t paletteEntry = 4;
  uint32_t masks[4] = {0, 0, 0, 0};
  // The 12-byte header has unsigned 16-bit sides, so such a file is bottom-up, and its palette
  // entries have 3 bytes instead of 4.
  if (infoSize == 12) {
    width = U16(info + 4);
    height = U16(info + 6);
    bits = U16(info + 10);
    paletteEntry = 3;
  } else {
    if (infoSize < 40) return Fail(name, "bad header");
    width = static_cast<int32_t>(U32(info + 4));
    height = static_cast<int32_t>(U32(info + 8));
    bits = U16(info + 14);
    compression = U32(info + 16);
    colours = U32(info + 32);
    if (compression == kBitFields) {
      // Masks follow a plain 40-byte header, or are part of a longer one.
      const uint32_t maskCount = infoSize >= 56 ? 4 : 3;
      const uint64_t maskEnd = kFileHeader + 40 + uint64_t{maskCount} * 4;
      if (maskEnd > size) return Fail(name, "file is truncated");
      for (uint32_t i = 0; i < maskCount; ++i) masks[i] = U32(info + 40 + i * 4);
    }
  }
  // A negative height marks top-down rows. The sides are held in 64 bits, so negating even the
  // lowest 32-bit value is exact.
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      !ImageSizeAcceptable(static_cast<uint32_t>(width), static_cast<uint32_t>(height)))
    return Fail(name, "unsupported size");
  const uint32_t w = static_cast<uint32_t>(width);
  const uint32_t h = static_cast<uint32_t>(height);

  const bool paletted = bits == 1 || bits == 4 || bits == 8;
  if (!paletted && bits != 16 && bits != 24 && bits != 32) return Fail(name, "unsupported depth");
  if (compression != kPlain && !(compression == kBitFields && (bits == 16 || bits == 32)))
    return Fail(name, "unsupported compression");

  std::vector<uint32_t> palette;
  if (paletted) {
    const uint32_t maxColours = 1u << bits;
    const uint32_t count = colours == 0 || colours > maxColours ? maxColours : colours;
    const uint64_t start = uint64_t{kFileHeader} + infoSize + (compression == kBitFields && infoSize == 40 ? 12 : 0);
    if (start + uint64_t{count} * paletteEntry > size) return Fail(name, "file is truncated");
    // The table has all 1 << bits entries, opaque black beyond those the file gives, so no pixel
    // index can run off its end. A 4-bit file with 10 colours gets 16 entries, the last 6 black.
    palette.assign(maxColours, 0xFF000000u);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* e = data + start + i * paletteEntry;
      palette[i] = 0xFF000000u | (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
    }
  }
  if (compression == kPlain && bits == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else if (compression == kPlain && bits == 32) {
    masks[0] = 0x00FF0000;
    masks[1] = 0x0000FF00;
    masks[2] = 0x000000FF;
  }
  // Only a fourth bit-field mask gives alpha. For plain 32-bit pixels it stays 0, so the top byte
  // is ignored and the texel comes out opaque.
  const bool hasAlpha = masks[3] != 0;
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);

  // Rows are padded to 4 bytes: 3 pixels of 24 bits take 9 bytes, and the stride is (72 + 31) / 32
  // * 4 = 12.
  const uint64_t stride = (uint64_t{w} * bits + 31) / 32 * 4;
  if (pixelOffset > size || size - pixelOffset < stride * h) return Fail(name, "file is truncated");

  out->m_Levels.resize(1);
  ImageLevel& level = out->m_Levels[0];
  if (!level.Allocate(w, h, w * h * 4)) return Fail(name, "out of memory");
  uint32_t* dst = level.Texels();
  for (uint32_t row = 0; row < h; ++row) {
    const uint8_t* src = data + pixelOffset + stride * row;
    uint32_t* line = dst + uint64_t{topDown ? row : h - 1 - row} * w;
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t texel = 0;
      if (paletted) {
        // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 2 gives bit 8, so
        // byte 1 with shift 4; x = 3 gives bit 12, the same byte with shift 0.
        const uint32_t bitPos = x * bits;
        const uint32_t shift = 8 - bits - (bitPos & 7);
        texel = palette[(src[bitPos >> 3] >> shift) & ((1u << bits) - 1)];
      } else if (bits == 24) {
        const uint8_t* p = src + x * 3;
        texel = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
      } else {
        const uint32_t v = bits == 16 ? U16(src + x * 2) : U32(src + x * 4);
        texel = (alpha.Get(v, 255) << 24) | (red.Get(v, 0) << 16) | (green.Get(v, 0) << 8) | blue.Get(v, 0);
      }
      line[x] = texel;
    }
  }
  out->m_Width = w;
  out->m_Height = h;
  out->m_Format = hasAlpha ? eImageFormat::A8R8G8B8 : eImageFormat::X8R8G8B8;
  out->m_FileFormat = eImageFileFormat::Bmp;
  return true;
}

bool EncodeBmp(const TexelView& image, std::vector<uint8_t>* out) {
  // 32-bit with an alpha mask keeps the alpha; 24-bit otherwise.
  const uint32_t bits = image.m_HasAlpha ? 32 : 24;
  // The 108-byte header has room for four masks, which DecodeBmp reads from the same place, byte
  // 54, and so gets the alpha back.
  const uint32_t infoSize = image.m_HasAlpha ? 108 : 40;
  const uint32_t stride = (image.m_Width * bits + 31) / 32 * 4;
  const uint32_t offset = kFileHeader + infoSize;
  const uint32_t total = offset + stride * image.m_Height;
  // Replaces what out held. The zero fill also supplies the row padding and the header fields that
  // are not set below.
  out->assign(total, 0);
  uint8_t* d = out->data();
  auto put16 = [&](uint32_t at, uint32_t v) {
    d[at] = static_cast<uint8_t>(v);
    d[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  auto put32 = [&](uint32_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  d[0] = 'B';
  d[1] = 'M';
  put32(2, total);
  put32(10, offset);
  put32(14, infoSize);
  put32(18, image.m_Width);
  put32(22, image.m_Height);
  put16(26, 1);
  put16(28, bits);
  put32(30, image.m_HasAlpha ? kBitFields : kPlain);
  put32(34, stride * image.m_Height);
  if (image.m_HasAlpha) {
    put32(54, 0x00FF0000);
    put32(58, 0x0000FF00);
    put32(62, 0x000000FF);
    put32(66, 0xFF000000);
    put32(70, 0x73524742);  // sRGB colour space tag
  }
  for (uint32_t y = 0; y < image.m_Height; ++y) {
    // The positive height in the header means bottom-up, so the image's last row is written first.
    const uint32_t* src = image.Row(image.m_Height - 1 - y);
    uint8_t* row = d + offset + size_t{stride} * y;
    for (uint32_t x = 0; x < image.m_Width; ++x) {
      const uint32_t t = src[x];
      uint8_t* p = row + x * (bits / 8);
      p[0] = static_cast<uint8_t>(t);
      p[1] = static_cast<uint8_t>(t >> 8);
      p[2] = static_cast<uint8_t>(t >> 16);
      if (bits == 32) p[3] = static_cast<uint8_t>(t >> 24);
    }
  }
  return true;
}

}  // namespace gpu
