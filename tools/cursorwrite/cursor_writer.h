#pragma once
// Writes our cursor files: ".cur" (an icon directory with one 32-bit picture
// and its hot spot) and ".ani" (a RIFF "ACON" list of such pictures with the
// rates and the order they show in). The content generator and the tests
// both write them here, so the format is written once.

#include <cstdint>
#include <string>
#include <vector>

namespace cursorwrite {

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A chunk: tag, length, body, padded to an even length.
inline void Chunk(std::vector<uint8_t>& b, const char* tag, const std::vector<uint8_t>& body) {
  PutTag(b, tag);
  Put32(b, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1) b.push_back(0);
}

// A still cursor of width x height (at most 256 each) from ARGB pixels given
// row by row from the top, with its hot spot.
inline std::vector<uint8_t> StillCursor(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb,
                                        uint16_t hotX, uint16_t hotY) {
  std::vector<uint8_t> dib;
  Put32(dib, 40);
  Put32(dib, width);
  Put32(dib, height * 2);  // colour bits, then the mask
  Put16(dib, 1);
  Put16(dib, 32);
  for (int i = 0; i < 6; ++i) Put32(dib, 0);
  // Rows are stored bottom up.
  for (uint32_t y = height; y-- > 0;)
    for (uint32_t x = 0; x < width; ++x) Put32(dib, argb[size_t{y} * width + x]);
  // The alpha channel says it all; the mask stays clear.
  for (uint32_t i = 0; i < height * ((width + 31) / 32 * 4); ++i) dib.push_back(0);
  std::vector<uint8_t> b;
  Put16(b, 0);
  Put16(b, 2);  // a cursor
  Put16(b, 1);
  b.push_back(static_cast<uint8_t>(width));  // 256 is written as 0
  b.push_back(static_cast<uint8_t>(height));
  b.push_back(0);
  b.push_back(0);
  Put16(b, hotX);
  Put16(b, hotY);
  Put32(b, static_cast<uint32_t>(dib.size()));
  Put32(b, 22);
  b.insert(b.end(), dib.begin(), dib.end());
  return b;
}

// A still cursor of side x side in one colour.
inline std::vector<uint8_t> StillCursor(uint32_t side, uint32_t argb, uint16_t hotX, uint16_t hotY) {
  return StillCursor(side, side, std::vector<uint32_t>(size_t{side} * side, argb), hotX, hotY);
}

// An animated cursor of the given frames (whole ".cur" files), shown in the
// order of sequence, step i for rates[i] sixtieths of a second. Rates or a
// sequence may be left empty: then every frame shows once, in order, at
// displayRate.
inline std::vector<uint8_t> AnimatedCursor(const std::vector<std::vector<uint8_t>>& frames,
                                           const std::vector<uint32_t>& rates,
                                           const std::vector<uint32_t>& sequence, uint32_t displayRate = 6) {
  const uint32_t steps = static_cast<uint32_t>(sequence.empty() ? frames.size() : sequence.size());
  const uint32_t flags = 1u | (sequence.empty() ? 0u : 2u);  // pictures are icons; a sequence follows
  std::vector<uint8_t> header;
  for (uint32_t v : {36u, static_cast<uint32_t>(frames.size()), steps, 0u, 0u, 0u, 0u, displayRate, flags})
    Put32(header, v);
  std::vector<uint8_t> list;
  PutTag(list, "fram");
  for (const std::vector<uint8_t>& frame : frames) Chunk(list, "icon", frame);
  std::vector<uint8_t> body;
  PutTag(body, "ACON");
  Chunk(body, "anih", header);
  if (!rates.empty()) {
    std::vector<uint8_t> rate;
    for (uint32_t r : rates) Put32(rate, r);
    Chunk(body, "rate", rate);
  }
  if (!sequence.empty()) {
    std::vector<uint8_t> seq;
    for (uint32_t s : sequence) Put32(seq, s);
    Chunk(body, "seq ", seq);
  }
  Chunk(body, "LIST", list);
  std::vector<uint8_t> b;
  Chunk(b, "RIFF", body);
  return b;
}

}  // namespace cursorwrite
