// The colour conversion of decoded pictures: every lane of the wide path and
// the texels after it give what the fixed-point formula gives, for both
// chroma layouts, clamped at both ends.
#include "engine/platform/video/yuv_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

uint32_t Reference(int32_t y, int32_t u, int32_t v) {
  const auto channel = [](int32_t sum) { return static_cast<uint32_t>(std::clamp(sum >> 8, 0, 255)); };
  const int32_t l = 298 * (y - 16) + 128;
  return 0xFF000000u | channel(l + 409 * (v - 128)) << 16 | channel(l - 100 * (u - 128) - 208 * (v - 128)) << 8 |
         channel(l + 516 * (u - 128));
}

TEST(YuvRowsTest, RowsMatchTheFormulaForEveryLayoutLengthAndExtreme) {
  // 259 texels: whole groups of eight and a tail of three.
  constexpr int32_t kCount = 259;
  std::vector<uint8_t> y(kCount), u(kCount), v(kCount);
  std::vector<uint32_t> out(kCount + 1);
  int32_t mismatches = 0;
  for (const bool halved : {false, true}) {
    for (int32_t k = 0; k < 256; ++k) {
      for (int32_t j = 0; j < 256; j += 3) {
        for (int32_t i = 0; i < kCount; ++i) {
          y[i] = static_cast<uint8_t>(i + 13 * k);
          u[i] = static_cast<uint8_t>(j + 5 * i);
          v[i] = static_cast<uint8_t>(k + 11 * i);
        }
        // The extremes of each channel's clamp sit in the first group.
        if (k == 0 && j == 0) {
          const uint8_t ends[][3] = {{0, 0, 0}, {255, 255, 255}, {0, 255, 0}, {255, 0, 255}};
          for (int32_t e = 0; e < 4; ++e) {
            const int32_t c = halved ? e * 2 : e;
            y[c] = ends[e][0];
            u[halved ? e : c] = ends[e][1];
            v[halved ? e : c] = ends[e][2];
          }
        }
        out[kCount] = 0x12345678u;
        video::ConvertYuvRow(y.data(), u.data(), v.data(), out.data(), kCount, halved);
        for (int32_t i = 0; i < kCount; ++i) {
          const int32_t c = halved ? i / 2 : i;
          if (out[i] != Reference(y[i], u[c], v[c]) && ++mismatches <= 5)
            ADD_FAILURE() << "halved " << halved << " texel " << i << " of Y " << int{y[i]} << " U " << int{u[c]}
                          << " V " << int{v[c]} << ": " << std::hex << out[i] << " against " << Reference(y[i], u[c], v[c]);
        }
        ASSERT_EQ(out[kCount], 0x12345678u) << "wrote past the row";
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Every luma, blue and red difference there is, in rows long enough for the
// wide path: a rewrite of its arithmetic cannot be off for any one triple.
TEST(YuvRowsTest, EveryTripleOfSamplesMatchesTheFormula) {
  std::vector<uint8_t> y(256), u(256), v(256);
  std::vector<uint32_t> out(256);
  for (int32_t i = 0; i < 256; ++i) y[i] = static_cast<uint8_t>(i);
  int32_t mismatches = 0;
  for (int32_t cb = 0; cb < 256; ++cb) {
    for (int32_t cr = 0; cr < 256; ++cr) {
      std::fill(u.begin(), u.end(), static_cast<uint8_t>(cb));
      std::fill(v.begin(), v.end(), static_cast<uint8_t>(cr));
      const bool halved = (cb + cr) % 2 == 1;
      // The whole row takes the widest path there is; rows of eight the narrower one.
      for (const int32_t piece : {256, 8}) {
        for (int32_t x = 0; x < 256; x += piece)
          video::ConvertYuvRow(y.data() + x, u.data() + (halved ? x / 2 : x), v.data() + (halved ? x / 2 : x),
                               out.data() + x, piece, halved);
        for (int32_t i = 0; i < 256; ++i)
          if (out[i] != Reference(i, cb, cr) && ++mismatches <= 5)
            ADD_FAILURE() << "rows of " << piece << ", Y " << i << " U " << cb << " V " << cr << ": " << std::hex
                          << out[i] << " against " << Reference(i, cb, cr);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace

// A kept picture gives, row by row, the texels the decoder's own planes give:
// for every chroma layout, and pictures starting on odd columns and rows,
// where two texels of a pair or two rows of a chroma row come from different
// halves of the cut; narrow rows and rows wide enough to be copied in wide
// blocks, their odd lengths leaving rows that start off the blocks' alignment.
TEST(YuvRowsTest, KeptPicturesConvertAsTheirPlanesDo) {
  struct Size {
    int32_t m_FrameWidth, m_FrameHeight, m_Width, m_Height;
  };
  const Size sizes[] = {{48, 20, 37, 13}, {224, 20, 203, 13}};
  struct Layout {
    int32_t m_XShift, m_YShift;
  };
  const Layout layouts[] = {{1, 1}, {1, 0}, {0, 0}};
  const int32_t offsets[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {4, 3}, {11, 6}};
  for (const Size& size : sizes)
    for (const Layout& l : layouts) {
      const int32_t kWidth = size.m_Width, kHeight = size.m_Height;
      std::vector<uint8_t> data[3];
      video::YuvPlane planes[3];
      for (int32_t i = 0; i < 3; ++i) {
        const int32_t w = i == 0 ? size.m_FrameWidth : size.m_FrameWidth >> l.m_XShift;
        const int32_t h = i == 0 ? size.m_FrameHeight : size.m_FrameHeight >> l.m_YShift;
        data[i].resize(static_cast<size_t>(w * h));
        for (size_t k = 0; k < data[i].size(); ++k) data[i][k] = static_cast<uint8_t>(k * (7 + 4 * i) + 31 * i);
        planes[i] = {data[i].data(), w};
      }
      for (const auto& at : offsets) {
        SCOPED_TRACE(testing::Message() << kWidth << " wide, shifts " << l.m_XShift << "," << l.m_YShift << " at "
                                        << at[0] << "," << at[1]);
        std::vector<uint32_t> want(kWidth * kHeight), got(kWidth * kHeight, 0u);
        video::ConvertYuvPicture(planes, l.m_XShift, l.m_YShift, at[0], at[1], kWidth, kHeight, want.data(), kWidth);
        video::YuvPicture kept;
        kept.Assign(planes, l.m_XShift, l.m_YShift, at[0], at[1], kWidth, kHeight);
        // The first rows at once, the rest one at a time, as the packed textures take them.
        kept.Convert(0, 5, got.data(), kWidth);
        for (int32_t row = 5; row < kHeight; ++row) kept.Convert(row, 1, got.data() + row * kWidth, kWidth);
        EXPECT_EQ(got, want);
      }
    }
}
