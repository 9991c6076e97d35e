#pragma once
// Small image files built byte by byte for the reader tests, in layouts our
// own writers never produce (palettes, grey, 16-bit samples, packed runs,
// every corner order), and the texel patterns they carry.

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace testimg {

using Bytes = std::vector<uint8_t>;

// A pattern in which every texel differs from its neighbours in each channel.
inline uint32_t Pattern(uint32_t x, uint32_t y, bool alpha) {
  const uint32_t r = (x * 37 + y * 11) & 0xFF, g = (x * 5 + y * 71) & 0xFF, b = (x * 97 + y * 3 + 40) & 0xFF;
  const uint32_t a = alpha ? ((x * 29 + y * 53 + 7) & 0xFF) : 0xFF;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

inline std::vector<uint32_t> PatternImage(uint32_t w, uint32_t h, bool alpha) {
  std::vector<uint32_t> t(size_t{w} * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) t[y * w + x] = Pattern(x, y, alpha);
  return t;
}

inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void Put32BE(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// --- PNG: one IDAT of unfiltered rows. Each row's samples are given already
// packed at the file's bit depth.
inline void PngChunk(Bytes& out, const char* type, const Bytes& body) {
  Put32BE(out, static_cast<uint32_t>(body.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  out.insert(out.end(), typed.begin(), typed.end());
  Put32BE(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

struct PngSpec {
  uint32_t width = 0, height = 0;
  uint8_t depth = 8, colourType = 2;
  Bytes palette;       // PLTE body
  Bytes transparency;  // tRNS body
  std::vector<Bytes> rows;
};

inline Bytes BuildPng(const PngSpec& s) {
  Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes ihdr;
  Put32BE(ihdr, s.width);
  Put32BE(ihdr, s.height);
  ihdr.insert(ihdr.end(), {s.depth, s.colourType, 0, 0, 0});
  PngChunk(out, "IHDR", ihdr);
  if (!s.palette.empty()) PngChunk(out, "PLTE", s.palette);
  if (!s.transparency.empty()) PngChunk(out, "tRNS", s.transparency);
  Bytes raw;
  for (const Bytes& row : s.rows) {
    raw.push_back(0);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  Bytes packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
  packed.resize(packedSize);
  PngChunk(out, "IDAT", packed);
  PngChunk(out, "IEND", {});
  return out;
}

// --- TGA: texels given top row first as 0xAARRGGBB; the builder stores them
// in the corner order of the descriptor, optionally in packed runs.
struct TgaSpec {
  uint32_t width = 0, height = 0;
  uint8_t type = 2;  // 1/9 mapped, 2/10 true colour, 3/11 grey
  uint8_t bits = 24;
  uint8_t descriptor = 0;
  uint8_t mapBits = 24;
  std::vector<uint32_t> map;  // for mapped types; texels are then indices
  std::string id;
};

inline void PutTexel(Bytes& b, uint32_t t, uint32_t bits) {
  switch (bits) {
    case 8: b.push_back(static_cast<uint8_t>(t)); break;
    case 16: {
      const uint32_t v = ((t >> 31) << 15) | (((t >> 19) & 31) << 10) | (((t >> 11) & 31) << 5) | ((t >> 3) & 31);
      Put16(b, v);
      break;
    }
    case 24: b.insert(b.end(), {uint8_t(t), uint8_t(t >> 8), uint8_t(t >> 16)}); break;
    default: Put32(b, t);
  }
}

inline Bytes BuildTga(const TgaSpec& s, const std::vector<uint32_t>& topFirst) {
  Bytes out;
  const bool mapped = s.type == 1 || s.type == 9;
  out.push_back(static_cast<uint8_t>(s.id.size()));
  out.push_back(mapped ? 1 : 0);
  out.push_back(s.type);
  Put16(out, 0);
  Put16(out, mapped ? static_cast<uint32_t>(s.map.size()) : 0);
  out.push_back(mapped ? s.mapBits : 0);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, s.width);
  Put16(out, s.height);
  out.push_back(s.bits);
  out.push_back(s.descriptor);
  out.insert(out.end(), s.id.begin(), s.id.end());
  for (uint32_t m : s.map) PutTexel(out, m, s.mapBits);
  // No texels given: a header alone, for tests of what the header promises.
  if (topFirst.size() != size_t{s.width} * s.height) return out;
  std::vector<uint32_t> stored;
  const bool topDown = s.descriptor & 0x20, rightToLeft = s.descriptor & 0x10;
  for (uint32_t r = 0; r < s.height; ++r) {
    const uint32_t y = topDown ? r : s.height - 1 - r;
    for (uint32_t c = 0; c < s.width; ++c) stored.push_back(topFirst[y * s.width + (rightToLeft ? s.width - 1 - c : c)]);
  }
  if (s.type < 9) {
    for (uint32_t t : stored) PutTexel(out, t, s.bits);
    return out;
  }
  // Runs of equal texels become run packets, the rest raw packets; both cross rows freely.
  size_t i = 0;
  while (i < stored.size()) {
    size_t run = 1;
    while (i + run < stored.size() && run < 128 && stored[i + run] == stored[i]) ++run;
    if (run >= 2) {
      out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      PutTexel(out, stored[i], s.bits);
      i += run;
      continue;
    }
    size_t raw = 1;
    while (i + raw < stored.size() && raw < 128 && stored[i + raw] != stored[i + raw - 1]) ++raw;
    out.push_back(static_cast<uint8_t>(raw - 1));
    for (size_t k = 0; k < raw; ++k) PutTexel(out, stored[i + k], s.bits);
    i += raw;
  }
  return out;
}

// --- BMP: rows are given top row first as already packed bytes (without padding).
struct BmpSpec {
  int32_t width = 0, height = 0;  // a negative height stores the rows top-down
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t infoSize = 40;
  std::vector<uint32_t> masks;    // written after the 40-byte header, or inside a longer one
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::vector<Bytes> rowsTopFirst;
};

inline Bytes BuildBmp(const BmpSpec& s) {
  Bytes info;
  Put32(info, s.infoSize);
  Put32(info, static_cast<uint32_t>(s.width));
  Put32(info, static_cast<uint32_t>(s.height));
  Put16(info, 1);
  Put16(info, s.bits);
  Put32(info, s.compression);
  Put32(info, 0);
  Put32(info, 2835);
  Put32(info, 2835);
  Put32(info, static_cast<uint32_t>(s.palette.size()));
  Put32(info, 0);
  for (uint32_t m : s.masks) Put32(info, m);
  while (info.size() < s.infoSize) info.push_back(0);
  Bytes pal;
  for (uint32_t c : s.palette) Put32(pal, c);
  Bytes pixels;
  // Only the rows given are stored, so a header may promise more than the file holds.
  const size_t h = s.rowsTopFirst.size();
  const size_t stride = (size_t(s.width) * s.bits + 31) / 32 * 4;
  for (size_t r = 0; r < h; ++r) {
    const Bytes& row = s.rowsTopFirst[s.height < 0 ? r : h - 1 - r];
    Bytes padded = row;
    padded.resize(stride, 0);
    pixels.insert(pixels.end(), padded.begin(), padded.end());
  }
  Bytes out = {'B', 'M'};
  const uint32_t offset = static_cast<uint32_t>(14 + info.size() + pal.size());
  Put32(out, static_cast<uint32_t>(offset + pixels.size()));
  Put32(out, 0);
  Put32(out, offset);
  out.insert(out.end(), info.begin(), info.end());
  out.insert(out.end(), pal.begin(), pal.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// --- DDS: the 128 bytes before the data.
struct DdsSpec {
  uint32_t width = 0, height = 0, mipCount = 0;
  uint32_t fourCC = 0;        // 0 for 32-bit texels
  uint32_t alphaMask = 0xFF000000u;
  uint32_t caps2 = 0;
};

inline Bytes BuildDdsHeader(const DdsSpec& s) {
  Bytes out = {'D', 'D', 'S', ' '};
  Put32(out, 124);
  Put32(out, 0x1007 | (s.mipCount ? 0x20000 : 0));
  Put32(out, s.height);
  Put32(out, s.width);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, s.mipCount);
  for (int i = 0; i < 11; ++i) Put32(out, 0);
  Put32(out, 32);
  if (s.fourCC) {
    Put32(out, 0x4);
    Put32(out, s.fourCC);
    for (int i = 0; i < 5; ++i) Put32(out, 0);
  } else {
    Put32(out, 0x40 | (s.alphaMask ? 0x1 : 0));
    Put32(out, 0);
    Put32(out, 32);
    Put32(out, 0x00FF0000);
    Put32(out, 0x0000FF00);
    Put32(out, 0x000000FF);
    Put32(out, s.alphaMask);
  }
  Put32(out, 0x1000);
  Put32(out, s.caps2);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  return out;
}

}  // namespace testimg
