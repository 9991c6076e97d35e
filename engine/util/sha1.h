#pragma once
// SHA-1 as FIPS 180-4 defines it, and HMAC-SHA1 (RFC 2104) for signing the
// customer-service calls.

#include <cstddef>
#include <cstdint>

namespace util {

class Sha1 {
 public:
  static constexpr size_t kDigestSize = 20;
  static constexpr size_t kBlockSize = 64;

  Sha1() { Reset(); }
  ~Sha1() { Reset(); }

  void Reset();
  void Update(const void* data, size_t count);
  // Pads the message and stores the digest; Update needs a Reset after this.
  void Final();
  void GetHash(uint8_t* out) const;
  void Transform(const uint8_t* block);

 private:
  uint32_t m_State[5];
  uint32_t m_Count[2];  // message length in bits: low word, high word
  uint8_t m_Buffer[kBlockSize];
  uint8_t m_Digest[kDigestSize];
};

// The raw 20-byte HMAC-SHA1 of the message under the key.
void HmacSha1(const void* message, size_t messageLength, const void* key, size_t keyLength,
              uint8_t* out);

}  // namespace util
