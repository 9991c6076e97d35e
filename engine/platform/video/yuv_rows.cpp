#include "engine/platform/video/yuv_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Twice the wide path's lanes where the processor has them, chosen at run time.
#define KL3_YUV_AVX2 1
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
// The wide path works in 16-bit lanes. Each channel's 298 Y splits into
// 256 Y + 42 Y, and the chroma factors and offsets likewise into multiples of
// 256 and a remainder, so that
//   R = Y + V - 223 + ((42 Y + 153 V + 96) >> 8)
//   G = Y - U - V + 135 + ((42 Y + 156 U + 48 V + 224) >> 8)
//   B = Y + 2 U - 277 + ((42 Y + 4 U + 224) >> 8)
// equal the formula above exactly: each remainder sum stays below 65536 (an
// unsigned lane, shifted logically) and each total fits a signed lane.
// Packing with unsigned saturation is the clamp to 0..255.
constexpr int32_t kLumaRest = kLuma - 256;
static_assert(kRv - 256 == 153 && kGu + 256 == 156 && kGv + 256 == 48 && kBu - 512 == 4 && kLumaRest == 42);
constexpr int32_t kRWhole = kROffset >> 8, kGWhole = kGOffset >> 8, kBWhole = kBOffset >> 8;
constexpr int32_t kRRest = kROffset & 255, kGRest = kGOffset & 255, kBRest = kBOffset & 255;
static_assert(kLumaRest * 255 + (kRv - 256) * 255 + kRRest < 65536);
static_assert(kLumaRest * 255 + (kGu + 256) * 255 + (kGv + 256) * 255 + kGRest < 65536);

// Eight texels from eight luma and eight (already widened) chroma samples as 16-bit lanes.
inline void EightTexels(__m128i y16, __m128i u16, __m128i v16, uint32_t* out) {
  const __m128i y42 = _mm_mullo_epi16(y16, _mm_set1_epi16(kLumaRest));
  const auto rest = [](__m128i sum) { return _mm_srli_epi16(sum, 8); };
  const __m128i rRest = rest(_mm_add_epi16(_mm_add_epi16(y42, _mm_mullo_epi16(v16, _mm_set1_epi16(kRv - 256))),
                                           _mm_set1_epi16(kRRest)));
  const __m128i gRest = rest(_mm_add_epi16(
      _mm_add_epi16(y42, _mm_mullo_epi16(u16, _mm_set1_epi16(kGu + 256))),
      _mm_add_epi16(_mm_mullo_epi16(v16, _mm_set1_epi16(kGv + 256)), _mm_set1_epi16(kGRest))));
  const __m128i bRest = rest(_mm_add_epi16(_mm_add_epi16(y42, _mm_slli_epi16(u16, 2)), _mm_set1_epi16(kBRest)));
  const __m128i r = _mm_add_epi16(_mm_add_epi16(y16, v16), _mm_add_epi16(rRest, _mm_set1_epi16(kRWhole)));
  const __m128i g =
      _mm_add_epi16(_mm_sub_epi16(_mm_sub_epi16(y16, u16), v16), _mm_add_epi16(gRest, _mm_set1_epi16(kGWhole)));
  const __m128i b = _mm_add_epi16(_mm_add_epi16(y16, _mm_add_epi16(u16, u16)), _mm_add_epi16(bRest, _mm_set1_epi16(kBWhole)));
  // Bytes in memory order B, G, R, 0xFF.
  const __m128i bg = _mm_unpacklo_epi8(_mm_packus_epi16(b, b), _mm_packus_epi16(g, g));
  const __m128i ra = _mm_unpacklo_epi8(_mm_packus_epi16(r, r), _mm_set1_epi8(-1));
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

#if defined(KL3_YUV_AVX2)
// Sixteen texels by the same sums as EightTexels, in 256-bit registers.
__attribute__((target("avx2"))) inline void SixteenTexels(__m256i y16, __m256i u16, __m256i v16, uint32_t* out) {
  const __m256i y42 = _mm256_mullo_epi16(y16, _mm256_set1_epi16(kLumaRest));
  const __m256i rSum = _mm256_add_epi16(_mm256_add_epi16(y42, _mm256_mullo_epi16(v16, _mm256_set1_epi16(kRv - 256))),
                                        _mm256_set1_epi16(kRRest));
  const __m256i gSum = _mm256_add_epi16(
      _mm256_add_epi16(y42, _mm256_mullo_epi16(u16, _mm256_set1_epi16(kGu + 256))),
      _mm256_add_epi16(_mm256_mullo_epi16(v16, _mm256_set1_epi16(kGv + 256)), _mm256_set1_epi16(kGRest)));
  const __m256i bSum = _mm256_add_epi16(_mm256_add_epi16(y42, _mm256_slli_epi16(u16, 2)), _mm256_set1_epi16(kBRest));
  const __m256i r =
      _mm256_add_epi16(_mm256_add_epi16(y16, v16), _mm256_add_epi16(_mm256_srli_epi16(rSum, 8), _mm256_set1_epi16(kRWhole)));
  const __m256i g = _mm256_add_epi16(_mm256_sub_epi16(_mm256_sub_epi16(y16, u16), v16),
                                     _mm256_add_epi16(_mm256_srli_epi16(gSum, 8), _mm256_set1_epi16(kGWhole)));
  const __m256i b = _mm256_add_epi16(_mm256_add_epi16(y16, _mm256_add_epi16(u16, u16)),
                                     _mm256_add_epi16(_mm256_srli_epi16(bSum, 8), _mm256_set1_epi16(kBWhole)));
  // Packing and interleaving work within each 128-bit half: texels 0-3 and 8-11
  // come out in one register, 4-7 and 12-15 in the other.
  const __m256i bg = _mm256_unpacklo_epi8(_mm256_packus_epi16(b, b), _mm256_packus_epi16(g, g));
  const __m256i ra = _mm256_unpacklo_epi8(_mm256_packus_epi16(r, r), _mm256_set1_epi8(-1));
  const __m256i lo = _mm256_unpacklo_epi16(bg, ra), hi = _mm256_unpackhi_epi16(bg, ra);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(lo, hi, 0x20));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8), _mm256_permute2x128_si256(lo, hi, 0x31));
}

// The texels of whole groups of sixteen; gives how many.
__attribute__((target("avx2"))) int32_t WideRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* out,
                                                int32_t count, bool halvedChroma) {
  int32_t x = 0;
  for (; x + 16 <= count; x += 16) {
    const __m256i y16 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(y + x)));
    __m128i u8, v8;
    if (halvedChroma) {
      const __m128i uh = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + x / 2));
      const __m128i vh = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + x / 2));
      u8 = _mm_unpacklo_epi8(uh, uh);
      v8 = _mm_unpacklo_epi8(vh, vh);
    } else {
      u8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + x));
      v8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + x));
    }
    SixteenTexels(y16, _mm256_cvtepu8_epi16(u8), _mm256_cvtepu8_epi16(v8), out + x);
  }
  return x;
}

const bool s_HasAvx2 = __builtin_cpu_supports("avx2");
#endif

// A decoded row into a queued picture's planes. The planes are read once, on
// the thread that converts them, frames later: written past the cache, they
// do not push the decoder's reference pictures out of its core's cache, nor
// cost reading the lines they overwrite.
void CopyRowPastCache(uint8_t* to, const uint8_t* from, size_t bytes) {
  size_t x = 0;
#if defined(__SSE2__)
  const size_t head = (16 - (reinterpret_cast<uintptr_t>(to) & 15)) & 15;
  if (bytes >= head + 64) {
    std::memcpy(to, from, head);
    for (x = head; x + 64 <= bytes; x += 64) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x + 16));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x + 32));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x + 48));
      _mm_stream_si128(reinterpret_cast<__m128i*>(to + x), a);
      _mm_stream_si128(reinterpret_cast<__m128i*>(to + x + 16), b);
      _mm_stream_si128(reinterpret_cast<__m128i*>(to + x + 32), c);
      _mm_stream_si128(reinterpret_cast<__m128i*>(to + x + 48), d);
    }
  }
#endif
  std::memcpy(to + x, from + x, bytes - x);
}

}  // namespace

void ConvertYuvRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* out, int32_t count,
                   bool halvedChroma) {
  int32_t x = 0;
#if defined(KL3_YUV_AVX2)
  if (s_HasAvx2) x = WideRow(y, u, v, out, count, halvedChroma);
#endif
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

void ConvertYuvPicture(const YuvPlane planes[3], int32_t xShift, int32_t yShift, int32_t picX, int32_t picY,
                       int32_t width, int32_t height, uint32_t* out, int32_t stride) {
  // Two texels share their chroma when it is halved across and the picture starts on an even column.
  const bool pairs = xShift == 1 && (picX & 1) == 0;
  for (int32_t y = 0; y < height; ++y) {
    const int32_t sy = picY + y;
    const uint8_t* yr = planes[0].m_Data + static_cast<ptrdiff_t>(sy) * planes[0].m_Stride + picX;
    const uint8_t* ur = planes[1].m_Data + static_cast<ptrdiff_t>(sy >> yShift) * planes[1].m_Stride;
    const uint8_t* vr = planes[2].m_Data + static_cast<ptrdiff_t>(sy >> yShift) * planes[2].m_Stride;
    uint32_t* row = out + static_cast<ptrdiff_t>(y) * stride;
    if (pairs || xShift == 0) {
      ConvertYuvRow(yr, ur + (picX >> xShift), vr + (picX >> xShift), row, width, pairs);
      continue;
    }
    // Halved chroma from an odd column: the first texel has its sample to itself.
    ConvertYuvRow(yr, ur + (picX >> 1), vr + (picX >> 1), row, 1, false);
    ConvertYuvRow(yr + 1, ur + (picX >> 1) + 1, vr + (picX >> 1) + 1, row + 1, width - 1, true);
  }
}

void YuvPicture::Assign(const YuvPlane planes[3], int32_t xShift, int32_t yShift, int32_t picX, int32_t picY,
                        int32_t width, int32_t height) {
  m_XShift = xShift;
  m_YShift = yShift;
  const int32_t x0 = picX >> xShift << xShift, y0 = picY >> yShift << yShift;
  m_X = picX - x0;
  m_Y = picY - y0;
  m_Width = width;
  m_Height = height;
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t xs = i == 0 ? 0 : xShift, ys = i == 0 ? 0 : yShift;
    const int32_t left = x0 >> xs, top = y0 >> ys;
    const int32_t columns = ((picX + width - 1) >> xs) - left + 1, rows = ((picY + height - 1) >> ys) - top + 1;
    m_Strides[i] = columns;
    m_Planes[i].resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int32_t r = 0; r < rows; ++r)
      CopyRowPastCache(&m_Planes[i][static_cast<size_t>(r) * static_cast<size_t>(columns)],
                       planes[i].m_Data + static_cast<ptrdiff_t>(top + r) * planes[i].m_Stride + left,
                       static_cast<size_t>(columns));
  }
#if defined(__SSE2__)
  // The streamed rows are seen by whichever thread converts them next.
  _mm_sfence();
#endif
}

void YuvPicture::Convert(int32_t first, int32_t rows, uint32_t* out, int32_t stride) const {
  if (m_Planes[0].empty()) return;
  YuvPlane planes[3];
  for (int32_t i = 0; i < 3; ++i) planes[i] = {m_Planes[i].data(), m_Strides[i]};
  ConvertYuvPicture(planes, m_XShift, m_YShift, m_X, m_Y + first, m_Width, rows, out, stride);
}

}  // namespace video
