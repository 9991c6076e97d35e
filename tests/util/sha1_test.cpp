// SHA-1 and HMAC-SHA1 against the published vectors and, on generated data, against OpenSSL.
#include <gtest/gtest.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/util/sha1.h"

namespace {

// Digests are compared as lowercase hex text, so a failed check prints both values in readable
// form. Fixed tables go through Sha1Hex and HmacHex, which turn a message into such a text. The
// generated cases take their bytes from a generator with a constant seed, so a failure repeats
// with the same data. A hash object goes through Update, Final and GetHash in that order, and
// Reset comes before it takes another message.
std::string Hex(const uint8_t* p, size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    // The high half goes first and a leading zero is kept: 0x0b gives '0' from the shift and 'b'
    // from the mask.
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
  }
  return s;
}

std::vector<uint8_t> Unhex(const std::string& hex) {
  std::vector<uint8_t> out;
  // Testing i + 1 rather than size() - 1 keeps the unsigned arithmetic from wrapping on an empty
  // text. An odd last digit is dropped: "abc" gives the single byte 0xab.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::string Sha1Hex(const void* data, size_t n) {
  util::Sha1 sha;
  sha.Update(data, n);
  sha.Final();
  uint8_t digest[20];
  sha.GetHash(digest);
  return Hex(digest, 20);
}

// The message comes before the key here, while the table rows hold the key first. Both have the
// same type, so the compiler would not notice a swap.
std::string HmacHex(const std::vector<uint8_t>& msg, const std::vector<uint8_t>& key) {
  uint8_t digest[20];
  util::HmacSha1(msg.data(), msg.size(), key.data(), key.size(), digest);
  return Hex(digest, 20);
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> RandomBytes(std::mt19937& rng, size_t n) {
  std::vector<uint8_t> v(n);
  // One draw is spent per byte, so changing one length in a test also changes the data of the
  // cases after it.
  for (uint8_t& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

TEST(Sha1, MatchesTheStandardsVectors) {
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const auto& c : cases) {
    // The last message is a million characters long, so the trace shows only its start.
    SCOPED_TRACE(c.message.substr(0, 64));
    EXPECT_EQ(Sha1Hex(c.message.data(), c.message.size()), c.digest);
  }
}

TEST(Sha1, StreamedPiecesGiveOpenSslsDigestAtEveryLength) {
  std::mt19937 rng(7);
  // Padding adds one marker byte and an eight-byte length. 55 bytes therefore just fill a 64-byte
  // block (55 + 1 + 8), and 56 need a second one; 119 and 120 are the same edge one block later.
  for (size_t n : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 4097}) {
    SCOPED_TRACE(n);
    const std::vector<uint8_t> data = RandomBytes(rng, n);
    uint8_t expected[SHA_DIGEST_LENGTH];
    SHA1(data.data(), data.size(), expected);

    // Uneven pieces cross the block boundary at every offset.
    util::Sha1 sha;
    size_t at = 0;
    // Sizes run from 1 to 70 and then start again, since 70 % 70 + 1 is 1. For n = 65 the pieces 1
    // to 10 cover 55 bytes and the last is cut from 11 to 10. For n = 0 the loop is skipped, so
    // Final runs without any Update.
    for (size_t piece = 1; at < n; piece = piece % 70 + 1) {
      const size_t take = std::min(piece, n - at);
      sha.Update(data.data() + at, take);
      at += take;
    }
    sha.Final();
    uint8_t digest[20];
    sha.GetHash(digest);
    EXPECT_EQ(Hex(digest, 20), Hex(expected, 20));

    // Reset starts a fresh message.
    sha.Reset();
    sha.Update(data.data(), data.size());
    sha.Final();
    sha.GetHash(digest);
    EXPECT_EQ(Hex(digest, 20), Hex(expected, 20));
  }
}

TEST(HmacSha1, MatchesRfc2202) {
  const struct {
    std::vector<uint8_t> key;
    std::vector<uint8_t> message;
    const char* digest;
  } cases[] = {
      {std::vector<uint8_t>(20, 0x0b), Bytes("Hi There"), "b617318655057264e28bc0b6fb378c8ef146be00"},
      {Bytes("Jefe"), Bytes("what do ya want for nothing?"), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {std::vector<uint8_t>(20, 0xaa), std::vector<uint8_t>(50, 0xdd), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {Unhex("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::vector<uint8_t>(50, 0xcd),
       "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
      {std::vector<uint8_t>(20, 0x0c), Bytes("Test With Truncation"), "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
      {std::vector<uint8_t>(80, 0xaa), Bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {std::vector<uint8_t>(80, 0xaa),
       Bytes("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
       "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
  };
  for (const auto& c : cases) {
    // Keys and messages hold raw bytes, so the expected digest names the row.
    SCOPED_TRACE(c.digest);
    EXPECT_EQ(HmacHex(c.message, c.key), c.digest);
  }
}

TEST(HmacSha1, ALongKeyActsAsItsDigestAndEveryLengthMatchesOpenSsl) {
  std::mt19937 rng(11);
  const std::vector<uint8_t> longKey = RandomBytes(rng, 80);
  uint8_t keyDigest[20];
  util::Sha1 sha;
  sha.Update(longKey.data(), longKey.size());
  sha.Final();
  sha.GetHash(keyDigest);
  const std::vector<uint8_t> msg = Bytes("user=17&action=grant&lives=3");
  // HMAC replaces a key longer than the 64-byte block by its digest, so the 80-byte key and its
  // 20-byte hash must give the same result.
  EXPECT_EQ(HmacHex(msg, longKey), HmacHex(msg, std::vector<uint8_t>(keyDigest, keyDigest + 20)));

  // 64 is the longest key used as it is, and 65 the shortest that is hashed first.
  for (size_t keyLength : {0, 1, 20, 63, 64, 65, 200}) {
    for (size_t msgLength : {0, 1, 64, 300}) {
      SCOPED_TRACE(std::to_string(keyLength) + "/" + std::to_string(msgLength));
      const std::vector<uint8_t> key = RandomBytes(rng, keyLength);
      const std::vector<uint8_t> message = RandomBytes(rng, msgLength);
      uint8_t expected[EVP_MAX_MD_SIZE];
      unsigned int expectedLength = 0;
      static const uint8_t kNoKey = 0;  // OpenSSL reads a null key as "keep the previous one"
      // A null result ends the test here, before expected is read without having been filled.
      ASSERT_NE(HMAC(EVP_sha1(), key.empty() ? &kNoKey : key.data(), static_cast<int>(key.size()), message.data(), message.size(), expected,
                     &expectedLength),
                nullptr);
      EXPECT_EQ(HmacHex(message, key), Hex(expected, expectedLength));
    }
  }
}

}  // namespace
