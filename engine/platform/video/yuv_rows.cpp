#include "engine/platform/video/yuv_rows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace video {

namespace {

// Each channel is (298 (Y - 16) + 128 + chroma terms) >> 8; the constant parts
// are folded into one offset per channel.
constexpr int32_t kLuma = 298, kRv = 409, kGu = -100, kGv = -208, kBu = 516;
constexpr int32_t kROffset = -kLuma * 16 + 128 - kRv * 128;
constexpr int32_t kGOffset = -kLuma * 16 + 128 - kGu * 128 - kGv * 128;
constexpr int32_t kBOffset = -kLuma * 16 + 128 - kBu * 128;

inline uint32_t Channel(int32_t sum) { return static_cast<uint32_t>(std::clamp(sum >> 8, 0, 255)); }

inline uint32_t Texel(int32_t y, int32_t u, int32_t v) {
  const int32_t l = kLuma * y;
  return 0xFF000000u | Channel(l + kRv * v + kROffset) << 16 | Channel(l + kGu * u + kGv * v + kGOffset) << 8 |
         Channel(l + kBu * u + kBOffset);
}

#if defined(__SSE2__)
// Eight texels from eight luma and eight (already widened) chroma samples as
// 16-bit lanes. The sums fit 32 bits; packing with signed then unsigned
// saturation is the clamp to 0..255.
inline void EightTexels(__m128i y16, __m128i u16, __m128i v16, uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i luma = _mm_set1_epi32(kLuma);
  const __m128i rv = _mm_set1_epi32(kRv & 0xFFFF);
  const __m128i guv = _mm_set1_epi32((kGu & 0xFFFF) | (kGv << 16));
  const __m128i bu = _mm_set1_epi32(kBu & 0xFFFF);
  const __m128i ylo = _mm_madd_epi16(_mm_unpacklo_epi16(y16, zero), luma);
  const __m128i yhi = _mm_madd_epi16(_mm_unpackhi_epi16(y16, zero), luma);
  const __m128i vlo = _mm_unpacklo_epi16(v16, zero), vhi = _mm_unpackhi_epi16(v16, zero);
  const __m128i ulo = _mm_unpacklo_epi16(u16, zero), uhi = _mm_unpackhi_epi16(u16, zero);
  const __m128i uvlo = _mm_unpacklo_epi16(u16, v16), uvhi = _mm_unpackhi_epi16(u16, v16);
  const auto channel = [&](__m128i lo, __m128i hi, int32_t offset) {
    const __m128i o = _mm_set1_epi32(offset);
    lo = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(ylo, lo), o), 8);
    hi = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(yhi, hi), o), 8);
    return _mm_packus_epi16(_mm_packs_epi32(lo, hi), zero);
  };
  const __m128i r = channel(_mm_madd_epi16(vlo, rv), _mm_madd_epi16(vhi, rv), kROffset);
  const __m128i g = channel(_mm_madd_epi16(uvlo, guv), _mm_madd_epi16(uvhi, guv), kGOffset);
  const __m128i b = channel(_mm_madd_epi16(ulo, bu), _mm_madd_epi16(uhi, bu), kBOffset);
  // Bytes in memory order B, G, R, 0xFF.
  const __m128i bg = _mm_unpacklo_epi8(b, g);
  const __m128i ra = _mm_unpacklo_epi8(r, _mm_set1_epi8(-1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(bg, ra));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(bg, ra));
}

inline __m128i Load8(const uint8_t* p) {
  int64_t bits;
  std::memcpy(&bits, p, sizeof bits);
  return _mm_unpacklo_epi8(_mm_cvtsi64_si128(bits), _mm_setzero_si128());
}

inline __m128i Load4Doubled(const uint8_t* p) {
  int32_t bits;
  std::memcpy(&bits, p, sizeof bits);
  const __m128i four = _mm_cvtsi32_si128(bits);
  return _mm_unpacklo_epi8(_mm_unpacklo_epi8(four, four), _mm_setzero_si128());
}
#endif

}  // namespace

void ConvertYuvRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* out, int32_t count,
                   bool halvedChroma) {
  int32_t x = 0;
#if defined(__SSE2__)
  if (halvedChroma) {
    for (; x + 8 <= count; x += 8) EightTexels(Load8(y + x), Load4Doubled(u + x / 2), Load4Doubled(v + x / 2), out + x);
  } else {
    for (; x + 8 <= count; x += 8) EightTexels(Load8(y + x), Load8(u + x), Load8(v + x), out + x);
  }
#endif
  for (; x < count; ++x) {
    const int32_t c = halvedChroma ? x >> 1 : x;
    out[x] = Texel(y[x], u[c], v[c]);
  }
}

}  // namespace video
