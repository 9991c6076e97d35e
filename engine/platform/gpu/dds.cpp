// DDS files of 32-bit texels (with or without alpha) or DXT1 / DXT5 blocks,
// with their stored mip levels, as plain textures or complete cube maps; and
// the DXT block decoders.

#include <cstring>

#include "engine/platform/gpu/image_codec.h"
#include "engine/util/logger.h"

namespace gpu {
namespace {

constexpr uint32_t kMagicSize = 4;
constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kPixelFourCC = 0x4;
constexpr uint32_t kPixelRgb = 0x40;
constexpr uint32_t kPixelAlpha = 0x1;
constexpr uint32_t kCaps2CubeMap = 0x200;
constexpr uint32_t kCaps2AllFaces = 0xFC00;
constexpr uint32_t kCaps2Volume = 0x200000;
constexpr uint32_t kCapsTexture = 0x1000;

// Puts the bytes together one at a time, low byte first, so p needs no alignment and the host's
// byte order does not matter: 7C 00 00 00 gives 124.
uint32_t U32(const uint8_t* p) { return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24); }

// The false it returns lets a check log its reason and leave the decoder in one statement.
bool Fail(const std::string& name, const char* why) {
  KL3_LOG(MSG_ERROR, "DDS ", name, " : ", why);
  return false;
}

// The top bits of a channel are repeated in its low bits, so both ends of the range are reached:
// red 31 gives 248 | 7 = 255, red 16 gives 128 | 4 = 132.
uint32_t Expand565(uint32_t c) {
  const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

// The weights must add up to div, or a channel could pass 255 and spill into the next one. The
// division rounds down: 100 and 0 mixed 2 to 1 give 200 / 3 = 66. Alpha is left at 255.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t div) {
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= ((ca * wa + cb * wb) / div) << shift;
  }
  return out;
}

// The colour half of a block; DXT5 always uses the four-colour form.
void DecodeColours(const uint8_t* block, bool allowTransparent, uint32_t texels[16]) {
  const uint32_t c0 = block[0] | (uint32_t{block[1]} << 8);
  const uint32_t c1 = block[2] | (uint32_t{block[3]} << 8);
  uint32_t colour[4];
  colour[0] = Expand565(c0);
  colour[1] = Expand565(c1);
  // The order of the two end colours chooses the form. Equal ends take the second branch when
  // transparency is allowed, so index 3 then means a transparent texel.
  if (c0 > c1 || !allowTransparent) {
    colour[2] = Mix(colour[0], colour[1], 2, 1, 3);
    colour[3] = Mix(colour[0], colour[1], 1, 2, 3);
  } else {
    colour[2] = Mix(colour[0], colour[1], 1, 1, 2);
    colour[3] = 0;
  }
  // Two bits a texel, the first texel lowest, row after row: a low byte of 0xE4 gives the top row
  // colours 0, 1, 2 and 3.
  const uint32_t indices = U32(block + 4);
  for (uint32_t i = 0; i < 16; ++i) texels[i] = colour[(indices >> (i * 2)) & 3];
}

}  // namespace

void DecodeDxt1Block(const uint8_t* block, uint32_t texels[16]) { DecodeColours(block, true, texels); }

// The first eight bytes hold two end alphas and sixteen 3-bit indices; the colour half follows
// them.
void DecodeDxt5Block(const uint8_t* block, uint32_t texels[16]) {
  const uint32_t a0 = block[0], a1 = block[1];
  uint32_t alpha[8] = {a0, a1};
  if (a0 > a1) {
    // Six steps between the ends: with 255 and 0, alpha[2] is 1530 / 7 = 218 and alpha[7] is 255 /
    // 7 = 36.
    for (uint32_t i = 1; i < 7; ++i) alpha[i + 1] = ((7 - i) * a0 + i * a1) / 7;
  } else {
    // Four steps only, as the last two entries are fixed at 0 and 255: with 0 and 255, alpha[2] is
    // 51 and alpha[5] is 204.
    for (uint32_t i = 1; i < 5; ++i) alpha[i + 1] = ((5 - i) * a0 + i * a1) / 5;
    alpha[6] = 0;
    alpha[7] = 255;
  }
  uint64_t bits = 0;
  // The indices fill 48 bits and some of them straddle bytes, so they are gathered in one 64-bit
  // word; texel 15 sits in bits 45 to 47.
  for (int i = 0; i < 6; ++i) bits |= uint64_t{block[2 + i]} << (8 * i);
  DecodeColours(block + 8, false, texels);
  // Must follow the colour decode, which writes whole texels with an alpha of 255.
  for (uint32_t i = 0; i < 16; ++i) texels[i] = (texels[i] & 0x00FFFFFFu) | (alpha[(bits >> (3 * i)) & 7] << 24);
}

// The size is checked before anything is written, and surplus bytes are ignored. The caller's
// texels must have room for width * height entries.
bool DecompressDxt(uint32_t format, const uint8_t* blocks, uint32_t bytes, uint32_t width, uint32_t height,
                   uint32_t* texels) {
  if (!IsDxtFormat(format) || LevelByteSize(format, width, height) > bytes) return false;
  const uint32_t blockBytes = format == eImageFormat::Dxt1 ? 8 : 16;
  const uint32_t across = (width + 3) / 4;
  uint32_t decoded[16];
  for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
    for (uint32_t bx = 0; bx < across; ++bx) {
      const uint8_t* block = blocks + (uint64_t{by} * across + bx) * blockBytes;
      if (format == eImageFormat::Dxt1) DecodeDxt1Block(block, decoded);
      else DecodeDxt5Block(block, decoded);
      // A block that hangs over the right or bottom edge is decoded whole and cut here: at width 5
      // the second block of a row gives its first column only.
      for (uint32_t y = 0; y < 4 && by * 4 + y < height; ++y) {
        for (uint32_t x = 0; x < 4 && bx * 4 + x < width; ++x)
          texels[uint64_t{by * 4 + y} * width + bx * 4 + x] = decoded[y * 4 + x];
      }
    }
  }
  return true;
}

bool DecodeDds(const uint8_t* data, uint32_t size, const std::string& name, DecodedImage* out) {
  // The size test comes first, so neither the compare nor the header reads below run past a short
  // file.
  if (size < kMagicSize + kHeaderSize || std::memcmp(data, "DDS ", 4) != 0) return Fail(name, "not an image file");
  const uint8_t* h = data + kMagicSize;
  if (U32(h) != kHeaderSize) return Fail(name, "bad header");
  const uint32_t flags = U32(h + 4);
  const uint32_t height = U32(h + 8);
  const uint32_t width = U32(h + 12);
  const uint32_t mipCount = U32(h + 24);
  const uint8_t* pf = h + 72;
  const uint32_t pfFlags = U32(pf + 4);
  const uint32_t fourCC = U32(pf + 8);
  const uint32_t rgbBits = U32(pf + 12);
  const uint32_t rMask = U32(pf + 16), gMask = U32(pf + 20), bMask = U32(pf + 24), aMask = U32(pf + 28);
  const uint32_t caps2 = U32(h + 108);

  if (!ImageSizeAcceptable(width, height)) return Fail(name, "unsupported size");
  if (caps2 & kCaps2Volume) return Fail(name, "volume textures are not supported");
  uint32_t format = eImageFormat::Unknown;
  if (pfFlags & kPixelFourCC) {
    // The format values are the file's own four-character codes, so a match is taken over as it
    // is.
    if (fourCC == eImageFormat::Dxt1 || fourCC == eImageFormat::Dxt5) format = fourCC;
  } else if ((pfFlags & kPixelRgb) && rgbBits == 32 && rMask == 0x00FF0000 && gMask == 0x0000FF00 &&
             bMask == 0x000000FF) {
    // Without both the flag and the mask the fourth byte means nothing; the copy below then sets
    // it to 255.
    format = (pfFlags & kPixelAlpha) && aMask == 0xFF000000u ? eImageFormat::A8R8G8B8 : eImageFormat::X8R8G8B8;
  }
  if (format == eImageFormat::Unknown) return Fail(name, "unsupported pixel format");

  const bool cube = (caps2 & kCaps2CubeMap) != 0;
  if (cube && (caps2 & kCaps2AllFaces) != kCaps2AllFaces) return Fail(name, "cube map without all six faces");
  if (cube && width != height) return Fail(name, "cube map faces are not square");
  // A chain cannot go on past 1 x 1.
  uint32_t fullChain = 1;
  for (uint32_t s = width > height ? width : height; s > 1; s >>= 1) ++fullChain;
  const uint32_t levels = (flags & kFlagMipCount) && mipCount > 1 ? mipCount : 1;
  // This also bounds the shifts below. A size of 256 x 64 allows nine levels, 256 down to 1.
  if (levels > fullChain) return Fail(name, "more mip levels than the size allows");

  const uint32_t faces = cube ? 6 : 1;
  uint64_t need = 0;
  // The shorter side stays at 1 once it gets there: 8 x 2 goes on as 4 x 1, 2 x 1 and 1 x 1.
  for (uint32_t l = 0; l < levels; ++l)
    need += LevelByteSize(format, width >> l ? width >> l : 1, height >> l ? height >> l : 1);
  need *= faces;
  // The first size check keeps this subtraction from wrapping. Bytes after the last level are
  // ignored.
  if (need > size - kMagicSize - kHeaderSize) return Fail(name, "file is truncated");

  out->m_Levels.resize(uint64_t{faces} * levels);
  const uint8_t* p = data + kMagicSize + kHeaderSize;
  // The file stores a face with its whole chain before the next face, and m_Levels keeps that
  // order: with nine levels, level 1 of face 2 is entry 19.
  for (uint32_t f = 0; f < faces; ++f) {
    for (uint32_t l = 0; l < levels; ++l) {
      const uint32_t lw = width >> l ? width >> l : 1, lh = height >> l ? height >> l : 1;
      const uint32_t bytes = static_cast<uint32_t>(LevelByteSize(format, lw, lh));
      ImageLevel& level = out->m_Levels[f * levels + l];
      if (!level.Allocate(lw, lh, bytes)) {
        out->m_Levels.clear();
        return Fail(name, "out of memory");
      }
      std::memcpy(level.m_Data.get(), p, bytes);
      if (format == eImageFormat::X8R8G8B8) {
        uint32_t* t = level.Texels();
        for (uint32_t i = 0; i < lw * lh; ++i) t[i] |= 0xFF000000u;
      }
      p += bytes;
    }
  }
  // Set once the levels are filled, so a failed decode leaves these fields as they were.
  out->m_Width = width;
  out->m_Height = height;
  out->m_Format = format;
  out->m_FileFormat = eImageFileFormat::Dds;
  out->m_MipLevels = levels;
  out->m_CubeMap = cube;
  return true;
}

bool EncodeDds(const TexelView& image, std::vector<uint8_t>* out) {
  const uint32_t bytes = image.m_Width * image.m_Height * 4;
  // The zero fill stands for the header fields not written below, such as the mip count and the
  // second caps word, so DecodeDds reads the result as one plain level.
  out->assign(kMagicSize + kHeaderSize + size_t{bytes}, 0);
  uint8_t* d = out->data();
  auto put32 = [&](uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  std::memcpy(d, "DDS ", 4);
  uint8_t* h = d + kMagicSize;
  // Offsets given to put32 count from the start of the file, so base adds the four magic bytes to
  // the header offsets DecodeDds uses.
  const uint32_t base = static_cast<uint32_t>(h - d);
  put32(base, kHeaderSize);
  put32(base + 4, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
  put32(base + 8, image.m_Height);
  put32(base + 12, image.m_Width);
  put32(base + 16, image.m_Width * 4);
  put32(base + 72, 32);
  put32(base + 76, kPixelRgb | (image.m_HasAlpha ? kPixelAlpha : 0));
  put32(base + 84, 32);
  put32(base + 88, 0x00FF0000);
  put32(base + 92, 0x0000FF00);
  put32(base + 96, 0x000000FF);
  put32(base + 100, image.m_HasAlpha ? 0xFF000000u : 0);
  put32(base + 104, kCapsTexture);
  uint8_t* texels = h + kHeaderSize;
  for (uint32_t y = 0; y < image.m_Height; ++y)
    std::memcpy(texels + size_t{y} * image.m_Width * 4, image.Row(y), size_t{image.m_Width} * 4);
  return true;
}

}  // namespace gpu
