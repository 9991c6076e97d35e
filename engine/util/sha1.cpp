/*
 * Computes SHA-1 over a byte stream and builds HMAC-SHA1 on it. Update cuts the input into 64-byte
 * blocks, keeping a partial one in m_Buffer, and Transform mixes each full block into the five
 * state words. Final pads through Update itself and stores the digest, which GetHash only copies,
 * so the order is Updates, Final, GetHash, then Reset before the next message.
 */
#include "engine/util/sha1.h"

#include <cstring>

namespace util {
namespace {

inline uint32_t Rol(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

inline uint32_t LoadBE(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

inline void StoreBE(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// A bitwise select: where a bit of b is 1 the result takes c, since d ^ (c ^ d) is c, and where it
// is 0 it takes d.
struct Choose {
  static constexpr uint32_t kK = 0x5A827999;
  static uint32_t F(uint32_t b, uint32_t c, uint32_t d) { return d ^ (b & (c ^ d)); }
};
struct Parity1 {
  static constexpr uint32_t kK = 0x6ED9EBA1;
  static uint32_t F(uint32_t b, uint32_t c, uint32_t d) { return b ^ c ^ d; }
};
struct Majority {
  static constexpr uint32_t kK = 0x8F1BBCDC;
  static uint32_t F(uint32_t b, uint32_t c, uint32_t d) { return (b & c) | (d & (b | c)); }
};
struct Parity2 {
  static constexpr uint32_t kK = 0xCA62C1D6;
  static uint32_t F(uint32_t b, uint32_t c, uint32_t d) { return b ^ c ^ d; }
};

// The message schedule kept as a ring of 16 words.
inline uint32_t Schedule(uint32_t* w, int t) {
  if (t < 16) return w[t];
  // These are words t-3, t-8, t-14 and t-16 modulo 16: at t = 16, slots 13, 8, 2 and 0. Slot t &
  // 15 still holds word t-16, so it is overwritten only after the read.
  const uint32_t v = Rol(w[(t + 13) & 15] ^ w[(t + 8) & 15] ^ w[(t + 2) & 15] ^ w[t & 15], 1);
  w[t & 15] = v;
  return v;
}

template <typename Fn>
inline void Round(uint32_t a, uint32_t& b, uint32_t c, uint32_t d, uint32_t& e, uint32_t* w, int t) {
  e += Rol(a, 5) + Fn::F(b, c, d) + Fn::kK + Schedule(w, t);
  b = Rol(b, 30);
}

// Twenty rounds, five at a time so the working words change roles instead of
// being moved.
template <typename Fn>
inline void Rounds20(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e, uint32_t* w,
                     int first) {
  // Unrolled so that every schedule index is a constant.
#pragma GCC unroll 4
  for (int t = first; t < first + 20; t += 5) {
    Round<Fn>(a, b, c, d, e, w, t);
    // The e just written acts as the next a; after five calls the names line up again for the next
    // pass.
    Round<Fn>(e, a, b, c, d, w, t + 1);
    Round<Fn>(d, e, a, b, c, w, t + 2);
    Round<Fn>(c, d, e, a, b, w, t + 3);
    Round<Fn>(b, c, d, e, a, w, t + 4);
  }
}

}  // namespace

void Sha1::Reset() {
  m_State[0] = 0x67452301;
  m_State[1] = 0xEFCDAB89;
  m_State[2] = 0x98BADCFE;
  m_State[3] = 0x10325476;
  m_State[4] = 0xC3D2E1F0;
  m_Count[0] = m_Count[1] = 0;
  std::memset(m_Buffer, 0, sizeof(m_Buffer));
  std::memset(m_Digest, 0, sizeof(m_Digest));
}

void Sha1::Transform(const uint8_t* block) {
  uint32_t w[16];
  for (int i = 0; i < 16; ++i) w[i] = LoadBE(block + 4 * i);
  uint32_t a = m_State[0], b = m_State[1], c = m_State[2], d = m_State[3], e = m_State[4];
  Rounds20<Choose>(a, b, c, d, e, w, 0);
  Rounds20<Parity1>(a, b, c, d, e, w, 20);
  Rounds20<Majority>(a, b, c, d, e, w, 40);
  Rounds20<Parity2>(a, b, c, d, e, w, 60);
  m_State[0] += a;
  m_State[1] += b;
  m_State[2] += c;
  m_State[3] += d;
  m_State[4] += e;
}

void Sha1::Update(const void* data, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // The bit count doubles as the buffer position: after 70 bytes it is 560, and (560 >> 3) & 63
  // gives 6 buffered bytes. It must be read before the count grows.
  size_t used = (m_Count[0] >> 3) & 63;
  const uint64_t bits = (uint64_t{m_Count[1]} << 32 | m_Count[0]) + uint64_t{count} * 8;
  m_Count[0] = static_cast<uint32_t>(bits);
  m_Count[1] = static_cast<uint32_t>(bits >> 32);
  if (used > 0) {
    const size_t take = count < kBlockSize - used ? count : kBlockSize - used;
    std::memcpy(m_Buffer + used, p, take);
    used += take;
    p += take;
    count -= take;
    if (used < kBlockSize) return;
    Transform(m_Buffer);
  }
  for (; count >= kBlockSize; count -= kBlockSize, p += kBlockSize) Transform(p);
  if (count > 0) std::memcpy(m_Buffer, p, count);
}

void Sha1::Final() {
  uint8_t length[8];
  // Saved before padding, because Update counts the padding bytes too.
  StoreBE(length, m_Count[1]);
  StoreBE(length + 4, m_Count[0]);
  static const uint8_t kPad[kBlockSize] = {0x80};
  const size_t used = (m_Count[0] >> 3) & 63;
  // Pads to 56 modulo 64 so that the 8 length bytes complete a block. With 3 bytes buffered it
  // adds 53; with 60 the length no longer fits, so it adds 60 and runs into a second block.
  Update(kPad, used < 56 ? 56 - used : 120 - used);
  Update(length, sizeof(length));
  for (int i = 0; i < 5; ++i) StoreBE(m_Digest + 4 * i, m_State[i]);
}

void Sha1::GetHash(uint8_t* out) const { std::memcpy(out, m_Digest, kDigestSize); }

void HmacSha1(const void* message, size_t messageLength, const void* key, size_t keyLength,
              uint8_t* out) {
  uint8_t block[Sha1::kBlockSize] = {};
  Sha1 sha;
  // A key longer than a block is replaced by its digest; a shorter one keeps the initialiser's
  // zeros behind it.
  if (keyLength > Sha1::kBlockSize) {
    sha.Update(key, keyLength);
    sha.Final();
    sha.GetHash(block);
    sha.Reset();
  } else if (keyLength > 0) {
    std::memcpy(block, key, keyLength);
  }

  uint8_t pad[Sha1::kBlockSize];
  for (size_t i = 0; i < Sha1::kBlockSize; ++i) pad[i] = block[i] ^ 0x36;
  uint8_t inner[Sha1::kDigestSize];
  sha.Update(pad, sizeof(pad));
  sha.Update(message, messageLength);
  sha.Final();
  sha.GetHash(inner);

  for (size_t i = 0; i < Sha1::kBlockSize; ++i) pad[i] = block[i] ^ 0x5C;
  sha.Reset();
  sha.Update(pad, sizeof(pad));
  sha.Update(inner, sizeof(inner));
  sha.Final();
  sha.GetHash(out);

  // The key material does not outlive the call on the stack.
  std::memset(block, 0, sizeof(block));
  std::memset(pad, 0, sizeof(pad));
}

}  // namespace util
