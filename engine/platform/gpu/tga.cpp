// TGA files: colour-mapped, true-colour and grey, plain or run-length packed,
// 8, 15, 16, 24 and 32 bits, in any of the four corner orders.

#include <cstring>

#include "engine/platform/gpu/image_codec.h"
#include "engine/util/logger.h"

namespace gpu {
namespace {

constexpr uint32_t kHeaderSize = 18;

// Little-endian whatever the machine: bytes 0x2C, 0x01 give 300.
uint32_t U16(const uint8_t* p) { return p[0] | (uint32_t{p[1]} << 8); }

// Repeating the top bits in the low ones spreads 0..31 over the full 0..255: 31 becomes 248 | 7 =
// 255, and 0 stays 0.
uint8_t Expand5(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }

// One stored texel of 1..4 bytes to 0xAARRGGBB.
uint32_t ToTexel(const uint8_t* p, uint32_t bits, bool alpha1) {
  switch (bits) {
    case 8: return 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[0]} << 8) | p[0];
    case 15:
    case 16: {
      const uint32_t v = U16(p);
      // The top bit counts as alpha only when the caller says so; otherwise the texel is opaque
      // whatever the bit holds.
      const uint32_t a = (!alpha1 || (v & 0x8000)) ? 0xFF000000u : 0u;
      return a | (uint32_t{Expand5((v >> 10) & 31)} << 16) | (uint32_t{Expand5((v >> 5) & 31)} << 8) |
             Expand5(v & 31);
    }
    case 24: return 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    default: return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
  }
}

bool Fail(const std::string& name, const char* why) {
  KL3_LOG(MSG_ERROR, "TGA ", name, " : ", why);
  return false;
}

}  // namespace

// Checks the header and the smallest possible data size before allocating, then expands the texels
// in file order. The size and format fields of the result are set only once every texel is in.
bool DecodeTga(const uint8_t* data, uint32_t size, const std::string& name, DecodedImage* out) {
  if (size < kHeaderSize) return Fail(name, "not an image file");
  const uint32_t idLength = data[0];
  const uint32_t mapType = data[1];
  const uint32_t imageType = data[2];
  const uint32_t mapFirst = U16(data + 3);
  const uint32_t mapLength = U16(data + 5);
  const uint32_t mapBits = data[7];
  const uint32_t width = U16(data + 12);
  const uint32_t height = U16(data + 14);
  const uint32_t bits = data[16];
  const uint32_t descriptor = data[17];

  const bool packed = imageType >= 9;
  // Types 9 to 11 are the packed forms of 1 to 3, so type 10 is packed true colour. Type 8 isn't
  // packed and fails the test below along with 4 to 7.
  const uint32_t kind = packed ? imageType - 8 : imageType;  // 1 mapped, 2 true colour, 3 grey
  if (mapType > 1 || imageType == 0 || (kind != 1 && kind != 2 && kind != 3) || imageType > 11)
    return Fail(name, "not an image file");
  const bool mapBitsValid = mapBits == 15 || mapBits == 16 || mapBits == 24 || mapBits == 32;
  if (kind == 1 && (mapType != 1 || bits != 8 || !mapBitsValid || mapLength == 0))
    return Fail(name, "bad colour map");
  if (kind == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32) return Fail(name, "unsupported depth");
  if (kind == 3 && bits != 8) return Fail(name, "unsupported depth");
  if (!ImageSizeAcceptable(width, height)) return Fail(name, "unsupported size");

  const uint32_t alphaBits = descriptor & 15;
  // In a mapped image the texels are mere indices, so the depth of the map entries decides about
  // alpha.
  const uint32_t texelBits = kind == 1 ? mapBits : bits;
  const bool alpha1 = texelBits == 16 && alphaBits > 0;
  const bool hasAlpha = texelBits == 32 || alpha1;

  uint64_t offset = kHeaderSize + idLength;
  // The colour map, converted once.
  std::vector<uint32_t> map;
  // A true-colour or grey file may carry a map as well. Its entries aren't converted, but its
  // bytes must still be skipped to reach the texels.
  if (mapType == 1) {
    const uint32_t entryBytes = (mapBits + 7) / 8;
    if (offset + uint64_t{mapLength} * entryBytes > size) return Fail(name, "file is truncated");
    if (kind == 1) {
      map.resize(mapLength);
      for (uint32_t i = 0; i < mapLength; ++i) map[i] = ToTexel(data + offset + i * entryBytes, mapBits, alpha1);
    }
    offset += uint64_t{mapLength} * entryBytes;
  }

  const uint32_t bytesPerTexel = (bits + 7) / 8;
  const uint64_t texels = uint64_t{width} * height;
  const uint64_t left = size - offset;
  // Each packet holds at most 128 texels, so even a perfectly packed file has this many bytes.
  const uint64_t least = packed ? (texels + 127) / 128 * (1 + bytesPerTexel) : texels * bytesPerTexel;
  // The subtraction above wraps when the offset lies past the end, so the offset is tested first.
  // For 300 packed texels of 24 bits the least is 3 packets of 4 bytes, 12 in all; a shorter file
  // is refused before the picture's memory is allocated.
  if (offset > size || left < least) return Fail(name, "file is truncated");

  out->m_Levels.resize(1);
  ImageLevel& level = out->m_Levels[0];
  if (!level.Allocate(width, height, width * height * 4)) return Fail(name, "out of memory");
  uint32_t* dst = level.Texels();
  const bool topDown = (descriptor & 0x20) != 0;
  const bool rightToLeft = (descriptor & 0x10) != 0;

  const uint8_t* p = data + offset;
  const uint8_t* end = data + size;
  // Counts texels in file order over the whole picture, so a packet may run on from one row into
  // the next.
  uint64_t n = 0;
  // Writes the same stored texel count times and leaves p where it is.
  auto emit = [&](const uint8_t* src, uint64_t count) -> bool {
    uint32_t texel = 0;
    for (uint64_t i = 0; i < count; ++i, ++n) {
      if (kind == 1) {
        const uint32_t index = src[0];
        // The first test keeps the subtraction from wrapping for indices below the map's start.
        if (index < mapFirst || index - mapFirst >= mapLength) return false;
        texel = map[index - mapFirst];
      } else {
        texel = ToTexel(src, bits, alpha1);
      }
      const uint32_t row = static_cast<uint32_t>(n / width);
      const uint32_t col = static_cast<uint32_t>(n % width);
      // Files without the top-down bit start with the bottom row: with a height of 4, the first
      // row lands at y = 3.
      const uint32_t y = topDown ? row : height - 1 - row;
      const uint32_t x = rightToLeft ? width - 1 - col : col;
      dst[uint64_t{y} * width + x] = texel;
    }
    return true;
  };
  // Moves p past each texel but doesn't test for the end; the size checks made before each call
  // guarantee that the bytes are there.
  auto emitRaw = [&](uint64_t count) -> bool {
    for (uint64_t i = 0; i < count; ++i, p += bytesPerTexel) {
      if (!emit(p, 1)) return false;
    }
    return true;
  };

  if (!packed) {
    if (!emitRaw(texels)) {
      out->m_Levels.clear();
      return Fail(name, "colour index outside the map");
    }
  } else {
    while (n < texels) {
      if (p >= end) {
        out->m_Levels.clear();
        return Fail(name, "file is truncated");
      }
      const uint32_t header = *p++;
      // The low seven bits hold the count less one, and the top bit marks a run: 0x83 is one texel
      // repeated 4 times, 0x03 is 4 separate texels.
      const uint64_t count = (header & 0x7F) + 1;
      const uint64_t bytes = header & 0x80 ? bytesPerTexel : count * bytesPerTexel;
      // Tested before anything is read or written, so a packet can overrun neither the picture nor
      // the file.
      if (count > texels - n || bytes > static_cast<uint64_t>(end - p)) {
        out->m_Levels.clear();
        return Fail(name, "damaged packet");
      }
      const bool ok = header & 0x80 ? emit(p, count) : emitRaw(count);
      // A run holds a single stored texel, which emit didn't step over; emitRaw has already moved
      // p.
      if (header & 0x80) p += bytesPerTexel;
      if (!ok) {
        // Drops the partly filled level so that a failed call leaves no picture behind.
        out->m_Levels.clear();
        return Fail(name, "colour index outside the map");
      }
    }
  }
  out->m_Width = width;
  out->m_Height = height;
  out->m_Format = hasAlpha ? eImageFormat::A8R8G8B8 : eImageFormat::X8R8G8B8;
  out->m_FileFormat = eImageFileFormat::Tga;
  return true;
}

bool EncodeTga(const TexelView& image, std::vector<uint8_t>* out) {
  const uint32_t bytesPerTexel = image.m_HasAlpha ? 4 : 3;
  // Zeroed fields stand as they are: no identification text, no colour map and an origin of 0.
  out->assign(kHeaderSize, 0);
  (*out)[2] = 2;
  (*out)[12] = static_cast<uint8_t>(image.m_Width);
  (*out)[13] = static_cast<uint8_t>(image.m_Width >> 8);
  (*out)[14] = static_cast<uint8_t>(image.m_Height);
  (*out)[15] = static_cast<uint8_t>(image.m_Height >> 8);
  (*out)[16] = static_cast<uint8_t>(bytesPerTexel * 8);
  // Rows written top first.
  (*out)[17] = static_cast<uint8_t>(0x20 | (image.m_HasAlpha ? 8 : 0));
  out->reserve(kHeaderSize + size_t{image.m_Width} * image.m_Height * bytesPerTexel);
  for (uint32_t y = 0; y < image.m_Height; ++y) {
    const uint8_t* row = reinterpret_cast<const uint8_t*>(image.Row(y));
    // Texels lie in memory as blue, green, red, alpha on a little-endian machine, the order TGA
    // stores, so copying 3 bytes instead of 4 simply leaves alpha out.
    for (uint32_t x = 0; x < image.m_Width; ++x) out->insert(out->end(), row + x * 4, row + x * 4 + bytesPerTexel);
  }
  return true;
}

}  // namespace gpu
