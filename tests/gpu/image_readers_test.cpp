// The readers on file layouts our writers never produce: each case builds a
// file from a texel picture and expects that picture back.

#include <gtest/gtest.h>

#include "engine/platform/gpu/image_codec.h"
#include "tests/gpu/image_files.h"

namespace {

using gpu::eImageFormat;
using testimg::Bytes;

// One file and the result it must decode to. The height is not stored: Check tests width times
// height against the number of texels, so m_Expected must hold whole rows.
struct Case {
  std::string m_Label;
  Bytes m_File;
  uint32_t m_Width;
  uint32_t m_Format;
  std::vector<uint32_t> m_Expected;  // top row first
};

// A failed ASSERT leaves only this function, so the cases after it still run.
void Check(const Case& c) {
  SCOPED_TRACE(c.m_Label);
  gpu::DecodedImage image;
  ASSERT_TRUE(gpu::DecodeImage(c.m_File.data(), static_cast<uint32_t>(c.m_File.size()), c.m_Label, &image));
  EXPECT_EQ(image.m_Format, c.m_Format);
  ASSERT_EQ(image.m_Width, c.m_Width);
  // The lines below read m_Expected.size() texels through a bare pointer; without this check a
  // smaller picture would be read past its end.
  ASSERT_EQ(size_t{image.m_Width} * image.m_Height, c.m_Expected.size());
  const uint32_t* t = image.m_Levels[0].Texels();
  EXPECT_EQ(std::vector<uint32_t>(t, t + c.m_Expected.size()), c.m_Expected);
}

// Here and in Rgb no channel is masked, so a value above 255 would spill into the next channel.
uint32_t Grey(uint32_t v, uint32_t a = 0xFF) { return a << 24 | v << 16 | v << 8 | v; }
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 0xFF) { return a << 24 | r << 16 | g << 8 | b; }
// What is left of a channel stored in 5 bits and widened again: the top five bits, with their top
// three repeated below. 0x80 gives 128 | 4 = 132, and 0xFF stays 0xFF.
uint8_t Q5(uint32_t v) { return static_cast<uint8_t>((v >> 3) << 3 | (v >> 3) >> 2); }
uint8_t Q6(uint32_t v) { return static_cast<uint8_t>((v >> 2) << 2 | (v >> 2) >> 4); }

TEST(ImageReaders, PngSampleLayouts) {
  std::vector<Case> cases;
  {
    testimg::PngSpec s{10, 2, 1, 0, {}, {}, {}};
    Case c{"grey 1-bit", {}, 10, eImageFormat::X8R8G8B8, {}};
    for (uint32_t y = 0; y < 2; ++y) {
      Bytes row(2, 0);
      for (uint32_t x = 0; x < 10; ++x) {
        const uint32_t bit = (x * 3 + y) % 5 == 0;
        // The leftmost sample is the highest bit. Row 0 sets x = 0 and 5, giving 0x84 0x00; row 1
        // sets 3 and 8, giving 0x10 0x80.
        row[x / 8] |= static_cast<uint8_t>(bit << (7 - x % 8));
        c.m_Expected.push_back(Grey(bit ? 255 : 0));
      }
      s.rows.push_back(row);
    }
    c.m_File = testimg::BuildPng(s);
    cases.push_back(c);
  }
  {
    testimg::PngSpec s{4, 3, 8, 4, {}, {}, {}};
    Case c{"grey and alpha", {}, 4, eImageFormat::A8R8G8B8, {}};
    for (uint32_t y = 0; y < 3; ++y) {
      Bytes row;
      for (uint32_t x = 0; x < 4; ++x) {
        row.insert(row.end(), {uint8_t(x * 60 + y), uint8_t(255 - x * 70)});
        c.m_Expected.push_back(Grey(x * 60 + y, 255 - x * 70));
      }
      s.rows.push_back(row);
    }
    c.m_File = testimg::BuildPng(s);
    cases.push_back(c);
  }
  {
    // The transparency list is shorter than the palette; entries past its end must come out
    // opaque.
    testimg::PngSpec s{5, 2, 4, 3, {}, {0, 128}, {}};
    Case c{"palette 4-bit with transparency", {}, 5, eImageFormat::A8R8G8B8, {}};
    for (uint32_t i = 0; i < 16; ++i) s.palette.insert(s.palette.end(), {uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i * 7)});
    for (uint32_t y = 0; y < 2; ++y) {
      Bytes row(3, 0);
      for (uint32_t x = 0; x < 5; ++x) {
        const uint32_t i = (x * 5 + y * 3) & 15;
        // The left pixel takes the high half: row 0 has indices 0, 5, 10, 15, 4 and packs to 0x05
        // 0xAF 0x40.
        row[x / 2] |= static_cast<uint8_t>(i << (x % 2 ? 0 : 4));
        c.m_Expected.push_back(Rgb(i * 16, 255 - i * 16, i * 7, i == 0 ? 0 : i == 1 ? 128 : 255));
      }
      s.rows.push_back(row);
    }
    c.m_File = testimg::BuildPng(s);
    cases.push_back(c);
  }
  {
    testimg::PngSpec s{3, 2, 16, 2, {}, {}, {}};
    Case c{"rgb 16-bit", {}, 3, eImageFormat::X8R8G8B8, {}};
    for (uint32_t y = 0; y < 2; ++y) {
      Bytes row;
      for (uint32_t x = 0; x < 3; ++x) {
        // Samples are stored high byte first: a red of 0x50F0 must decode to 0x50, where rounding
        // would give 0x51.
        const uint32_t r = x * 80, g = y * 200, b = 17;
        // Low bytes that would round the high byte up if they were not dropped.
        row.insert(row.end(), {uint8_t(r), 0xF0, uint8_t(g), 0x90, uint8_t(b), 0xFF});
        c.m_Expected.push_back(Rgb(r, g, b));
      }
      s.rows.push_back(row);
    }
    c.m_File = testimg::BuildPng(s);
    cases.push_back(c);
  }
  {
    // One colour keyed out by a tRNS colour.
    testimg::PngSpec s{3, 1, 8, 2, {}, {0, 10, 0, 20, 0, 30}, {{10, 20, 30, 10, 20, 31, 0, 0, 0}}};
    // The key, 10, 20, 30 in 16-bit values, must match in every channel: the second pixel differs
    // by one in blue and stays opaque. The key alone calls for a format with alpha.
    cases.push_back({"rgb colour key", testimg::BuildPng(s), 3, eImageFormat::A8R8G8B8,
                     {Rgb(10, 20, 30, 0), Rgb(10, 20, 31), Rgb(0, 0, 0)}});
  }
  for (const Case& c : cases) Check(c);
}

TEST(ImageReaders, TgaLayouts) {
  const uint32_t w = 7, h = 4;
  std::vector<Case> cases;
  const std::vector<uint32_t> pattern = testimg::PatternImage(w, h, true);
  // For files that carry no alpha: the pattern with each texel made opaque.
  auto opaque = [&] {
    std::vector<uint32_t> t = pattern;
    for (uint32_t& v : t) v |= 0xFF000000u;
    return t;
  };
  {
    testimg::TgaSpec s{w, h, 2, 24, 0x00, 24, {}, ""};
    cases.push_back({"24-bit bottom-up", testimg::BuildTga(s, pattern), w, eImageFormat::X8R8G8B8, opaque()});
  }
  {
    // The descriptor flips both axes of the stored picture, yet the pattern goes in and must come
    // out unchanged; the id field shifts where the pixels start.
    testimg::TgaSpec s{w, h, 2, 32, 0x38, 24, {}, "an id field"};
    cases.push_back({"32-bit top-down right-to-left with id", testimg::BuildTga(s, pattern), w, eImageFormat::A8R8G8B8,
                     pattern});
  }
  {
    // Long runs that run across the ends of rows.
    std::vector<uint32_t> runs(w * h);
    // Ten equal texels, two single ones and sixteen equal ones, in rows of 7. All have alpha 0xFF,
    // so the 24-bit file loses nothing.
    for (uint32_t i = 0; i < w * h; ++i) runs[i] = i < 10 ? 0xFF112233u : i < 12 ? 0xFF000000u + i : 0xFF445566u;
    testimg::TgaSpec s{w, h, 10, 24, 0x00, 24, {}, ""};
    cases.push_back({"packed 24-bit", testimg::BuildTga(s, runs), w, eImageFormat::X8R8G8B8, runs});
  }
  {
    std::vector<uint32_t> map = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF808080u};
    std::vector<uint32_t> indices(w * h), expected(w * h);
    for (uint32_t i = 0; i < w * h; ++i) {
      // Runs of three do not fit rows of 7: texels 6 to 8 all use entry 2 across the first row
      // end.
      indices[i] = (i / 3) % 4;
      expected[i] = map[indices[i]];
    }
    testimg::TgaSpec s{w, h, 9, 8, 0x20, 24, map, ""};
    cases.push_back({"packed colour map", testimg::BuildTga(s, indices), w, eImageFormat::X8R8G8B8, expected});
  }
  {
    std::vector<uint32_t> grey(w * h), expected(w * h);
    for (uint32_t i = 0; i < w * h; ++i) {
      // The largest is 27 * 9 = 243, so each texel fits one byte and has its own value, and a
      // swapped row or column shows.
      grey[i] = i * 9;
      expected[i] = Grey(i * 9);
    }
    testimg::TgaSpec s{w, h, 3, 8, 0x00, 24, {}, ""};
    cases.push_back({"grey", testimg::BuildTga(s, grey), w, eImageFormat::X8R8G8B8, expected});
  }
  {
    std::vector<uint32_t> expected(w * h);
    for (uint32_t i = 0; i < w * h; ++i) {
      const uint32_t t = pattern[i];
      // Alpha shrinks to its top bit: 0x7F comes back as 0 and 0x80 as 0xFF.
      expected[i] = Rgb(Q5(t >> 16 & 0xFF), Q5(t >> 8 & 0xFF), Q5(t & 0xFF), t >> 31 ? 0xFF : 0);
    }
    testimg::TgaSpec s{w, h, 2, 16, 0x21, 24, {}, ""};
    cases.push_back({"16-bit with alpha bit", testimg::BuildTga(s, pattern), w, eImageFormat::A8R8G8B8, expected});
  }
  for (const Case& c : cases) Check(c);
}

TEST(ImageReaders, BmpLayouts) {
  std::vector<Case> cases;
  const std::vector<uint32_t> palette = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456,
                                         0x654321, 0x808080, 0x010203, 0xA0B0C0, 0x0C0B0A, 0x112233,
                                         0x332211, 0x445566, 0x665544, 0x778899};
  for (uint16_t bits : {uint16_t{1}, uint16_t{4}, uint16_t{8}}) {
    const int32_t w = 11, h = 3;
    testimg::BmpSpec s;
    s.width = w;
    s.height = bits == 8 ? -h : h;  // the 8-bit file is stored top-down
    s.bits = bits;
    s.palette.assign(palette.begin(), palette.begin() + (bits == 1 ? 2 : 16));
    Case c{"palette " + std::to_string(bits) + "-bit", {}, uint32_t(w), eImageFormat::X8R8G8B8, {}};
    for (int32_t y = 0; y < h; ++y) {
      // 11 texels take 2, 6 or 11 bytes at 1, 4 and 8 bits. The padding of BMP rows to four bytes
      // is not added here.
      Bytes row((w * bits + 7) / 8, 0);
      for (int32_t x = 0; x < w; ++x) {
        const uint32_t i = uint32_t(x + y * 5) % s.palette.size();
        // The leftmost texel is highest: at 4 bits x = 1 shifts by 0, at 1 bit x = 9 goes to byte
        // 1 shifted by 6.
        row[x * bits / 8] |= static_cast<uint8_t>(i << (8 - bits - (x * bits) % 8));
        c.m_Expected.push_back(0xFF000000u | s.palette[i]);
      }
      s.rowsTopFirst.push_back(row);
    }
    c.m_File = testimg::BuildBmp(s);
    cases.push_back(c);
  }
  const uint32_t w = 3, h = 2;
  const std::vector<uint32_t> pattern = testimg::PatternImage(w, h, true);
  // Packs the pattern's texels and stores the low bytes of each, lowest first. With 3 bytes the
  // alpha falls away.
  auto rows = [&](uint32_t bytes, auto pack) {
    std::vector<Bytes> out;
    for (uint32_t y = 0; y < h; ++y) {
      Bytes row;
      for (uint32_t x = 0; x < w; ++x) {
        const uint32_t v = pack(pattern[y * w + x]);
        for (uint32_t k = 0; k < bytes; ++k) row.push_back(static_cast<uint8_t>(v >> (8 * k)));
      }
      out.push_back(row);
    }
    return out;
  };
  auto expect = [&](auto f) {
    std::vector<uint32_t> out;
    for (uint32_t t : pattern) out.push_back(f(t));
    return out;
  };
  auto R = [](uint32_t t) { return t >> 16 & 0xFF; };
  auto G = [](uint32_t t) { return t >> 8 & 0xFF; };
  auto B = [](uint32_t t) { return t & 0xFF; };
  {
    testimg::BmpSpec s{int32_t(w), int32_t(h), 16, 0, 40, {}, {}, {}};
    s.rowsTopFirst = rows(2, [&](uint32_t t) { return (R(t) >> 3) << 10 | (G(t) >> 3) << 5 | B(t) >> 3; });
    cases.push_back({"16-bit 555", testimg::BuildBmp(s), w, eImageFormat::X8R8G8B8,
                     expect([&](uint32_t t) { return Rgb(Q5(R(t)), Q5(G(t)), Q5(B(t))); })});
  }
  {
    testimg::BmpSpec s{int32_t(w), int32_t(h), 16, 3, 40, {0xF800, 0x07E0, 0x001F}, {}, {}};
    // Green has six bits here, hence Q6: 0x80 comes back as 130, where 5 bits give 132.
    s.rowsTopFirst = rows(2, [&](uint32_t t) { return (R(t) >> 3) << 11 | (G(t) >> 2) << 5 | B(t) >> 3; });
    cases.push_back({"16-bit 565 masks", testimg::BuildBmp(s), w, eImageFormat::X8R8G8B8,
                     expect([&](uint32_t t) { return Rgb(Q5(R(t)), Q6(G(t)), Q5(B(t))); })});
  }
  {
    testimg::BmpSpec s{int32_t(w), int32_t(h), 24, 0, 40, {}, {}, {}};
    s.rowsTopFirst = rows(3, [](uint32_t t) { return t; });
    cases.push_back({"24-bit with row padding", testimg::BuildBmp(s), w, eImageFormat::X8R8G8B8,
                     expect([](uint32_t t) { return t | 0xFF000000u; })});
  }
  {
    testimg::BmpSpec s{int32_t(w), int32_t(h), 32, 0, 40, {}, {}, {}};
    // The pattern's alpha goes into the file, but no mask declares it, so it must come back as
    // 0xFF.
    s.rowsTopFirst = rows(4, [](uint32_t t) { return t; });
    cases.push_back({"32-bit plain ignores the fourth byte", testimg::BuildBmp(s), w, eImageFormat::X8R8G8B8,
                     expect([](uint32_t t) { return t | 0xFF000000u; })});
  }
  {
    // Channels in an unusual order, alpha in the low byte, in a long header.
    testimg::BmpSpec s{int32_t(w), -int32_t(h), 32, 3, 108, {0x0000FF00, 0x00FF0000, 0xFF000000u, 0x000000FF}, {}, {}};
    // 0x80112233 is stored as the value 0x33221180, matching the masks above; the negative height
    // makes the file top-down.
    s.rowsTopFirst = rows(4, [&](uint32_t t) { return R(t) << 8 | G(t) << 16 | B(t) << 24 | t >> 24; });
    cases.push_back({"32-bit masks with alpha", testimg::BuildBmp(s), w, eImageFormat::A8R8G8B8, pattern});
  }
  for (const Case& c : cases) Check(c);
}

}  // namespace
