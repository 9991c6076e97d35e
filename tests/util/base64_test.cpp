// Base64 against RFC 4648's vectors and OpenSSL's encoder, round trips, and refused input.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/util/base64.h"

namespace {

// These tests pin down the encoder and decoder through their returned arrays and length outputs.
// Encode wraps the encoder for the tests that produce text, checking on the way that the reported
// length matches the terminated string, while the decoder is called directly. Known pairs are
// checked in both directions, pseudo-random bytes are compared with EVP_EncodeBlock and decoded
// again, and malformed text must give null and a zero length.
std::string Encode(const std::string& bytes) {
  // Starting from 99 shows that the call really writes the length, even when the right answer is
  // 0.
  size_t length = 99;
  const std::unique_ptr<char[]> text = util::Base64Encode(bytes.data(), bytes.size(), &length);
  EXPECT_TRUE(text);
  if (!text) return "<null>";
  EXPECT_EQ(length, std::strlen(text.get()));
  return std::string(text.get(), length);
}

TEST(Base64, MatchesRfc4648BothWays) {
  const struct {
    std::string bytes;
    const char* text;
  } cases[] = {
      {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},           {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff", "/w=="},
      {std::string("\0\0\xfb\xef", 4), "AAD77w=="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Encode(c.bytes), c.text);
    size_t length = 99;
    const std::unique_ptr<uint8_t[]> bytes = util::Base64Decode(c.text, std::strlen(c.text), &length);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.get()), length), c.bytes);
  }
}

TEST(Base64, RoundTripsAndAgreesWithOpenSsl) {
  std::mt19937 rng(3);
  // Sizes run 0 to 10 one at a time, then 47, 84 and so on, so every remainder modulo 3, and with
  // it each padding form, occurs.
  for (size_t n = 0; n < 300; n += (n < 10 ? 1 : 37)) {
    SCOPED_TRACE(n);
    std::string bytes(n, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    // OpenSSL writes four characters for each group of three bytes begun, plus a terminating NUL:
    // 4 bytes need 4 * 2 + 1 = 9. The returned count leaves the NUL out.
    std::vector<unsigned char> expected(4 * ((n + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(expected.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(n));
    const std::string text = Encode(bytes);
    EXPECT_EQ(text, std::string(reinterpret_cast<const char*>(expected.data()), written));

    size_t length = 0;
    const std::unique_ptr<uint8_t[]> decoded = util::Base64Decode(text.data(), text.size(), &length);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(decoded.get()), length), bytes);
  }
}

TEST(Base64, RefusesBadLengthsAndCharactersOutsideTheAlphabet) {
  const std::string cases[] = {
      "Zm9vYm",  "Zg=",       "Z",          "Zm9v!A==", "Zm9v\nA==",
      "Zm-v",    "Zm_v",      "\xff\xff\xff\xff", std::string("Zm\0v", 4),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    size_t length = 99;
    EXPECT_EQ(util::Base64Decode(text.data(), text.size(), &length), nullptr);
    EXPECT_EQ(length, 0u);
  }
  // Empty text is valid input: the result is non-null with length 0, which keeps it distinct from
  // a refusal.
  size_t length = 99;
  const std::unique_ptr<uint8_t[]> empty = util::Base64Decode("", 0, &length);
  EXPECT_NE(empty, nullptr);
  EXPECT_EQ(length, 0u);
}

}  // namespace
