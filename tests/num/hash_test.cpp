/*
 * Checks the string hash, the buffer hash, its block-by-block form and the name type that stores a
 * hash. All start from 17 and, for each byte, multiply by 65599 and then XOR the byte in. The
 * string form stops at a NUL, sign-extends high bytes and can fold case, while the buffer form
 * takes the full length unsigned. Expected values are either written out with that formula or
 * taken from another of the functions, so a change to the formula shows up in the written-out
 * cases.
 */
#include "engine/num/hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One step of the hash, written out for hand-computed expectations.
constexpr uint32_t Step(uint32_t h, uint32_t c) { return h * 65599u ^ c; }

// The text is a string_view so that a case can carry an embedded NUL with an explicit length.
struct StringCase {
  std::string_view text;
  bool ignoreCase;
  uint32_t expected;
};

TEST(HashString, MatchesTheDefinitionByHand) {
  const StringCase cases[] = {
      {"", false, 17u},
      {"", true, 17u},
      {"A", false, 17u * 65599u ^ 0x41u},
      {"A", true, 17u * 65599u ^ 0x41u},
      {"a", true, 17u * 65599u ^ 0x41u},
      {"a", false, 17u * 65599u ^ 0x61u},
      {"ab", true, Step(Step(17u, 0x41u), 0x42u)},
      {"Ab", false, Step(Step(17u, 0x41u), 0x62u)},
      // Only 'a'..'z' fold: the neighbours of the range pass unchanged.
      {"`{", true, Step(Step(17u, 0x60u), 0x7Bu)},
      {"z@", true, Step(Step(17u, 0x5Au), 0x40u)},
      // High bytes are sign-extended, with or without case folding.
      {"\xE9", false, 17u * 65599u ^ 0xFFFFFFE9u},
      {"\xE9", true, 17u * 65599u ^ 0xFFFFFFE9u},
      {"a\xFF", true, Step(Step(17u, 0x41u), 0xFFFFFFFFu)},
      {"\x80", false, 17u * 65599u ^ 0xFFFFFF80u},
      // The first NUL ends the name.
      {std::string_view("A\0B", 3), false, 17u * 65599u ^ 0x41u},
      {std::string_view("\0B", 2), true, 17u},
  };
  for (const StringCase& c : cases) {
    EXPECT_EQ(num::HashString(c.text, c.ignoreCase), c.expected)
        << "text of " << c.text.size() << " bytes, ignoreCase " << c.ignoreCase;
  }
}

TEST(HashString, NamesWithoutHighBytesHashLikeTheirBuffer) {
  const std::string name = "Levels/Region_04/Stage-17.lua";
  // The two forms agree here because every byte is below 0x80 and none is NUL.
  EXPECT_EQ(num::HashString(name, false), num::HashBuffer(name.data(), name.size()));
  std::string upper = name;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(num::HashString(name, true), num::HashString(upper, false));
  EXPECT_NE(num::HashString(name, true), num::HashString(name, false));
}

struct BufferCase {
  std::vector<uint8_t> bytes;
  uint32_t expected;
};

TEST(HashBuffer, TakesEveryByteUnsigned) {
  // The empty case passes size 0 with a data pointer that may be null, and must give the start
  // value. A zero byte still counts as a step: it multiplies the hash and XORs nothing.
  const BufferCase cases[] = {
      {{}, 17u},
      {{0xE9}, 17u * 65599u ^ 0xE9u},
      {{0x41, 0x00, 0x42}, Step(Step(Step(17u, 0x41u), 0x00u), 0x42u)},
      {{0x00}, 17u * 65599u},
  };
  for (const BufferCase& c : cases) {
    EXPECT_EQ(num::HashBuffer(c.bytes.data(), c.bytes.size()), c.expected)
        << c.bytes.size() << " bytes";
  }
  // The string form of the same bytes differs exactly where the buffer form is unsigned
  // or goes on past a NUL.
  EXPECT_NE(num::HashBuffer("\xE9", 1), num::HashString("\xE9", false));
  EXPECT_NE(num::HashBuffer("A\0B", 3), num::HashString(std::string_view("A\0B", 3), false));
}

TEST(HashBufferContinue, BlocksGiveTheWholeBufferHash) {
  std::vector<uint8_t> data(200000);
  // A fixed seed gives the same bytes on every run.
  std::mt19937 rng(7);
  for (uint8_t& b : data) b = static_cast<uint8_t>(rng());

  const uint32_t whole = num::HashBuffer(data.data(), data.size());
  uint32_t h = 0;
  // 200000 bytes make three full blocks and a last one of 3392, so a short final block is covered
  // too.
  for (size_t pos = 0; pos < data.size(); pos += 65536) {
    const size_t n = std::min<size_t>(65536, data.size() - pos);
    h = num::HashBufferContinue(data.data() + pos, n, pos == 0, h);
  }
  EXPECT_EQ(h, whole);
  // The start flag ignores whatever previous value is passed.
  EXPECT_EQ(num::HashBufferContinue(data.data(), 10, true, 0xDEADBEEFu), num::HashBuffer(data.data(), 10));
  // Continuing with no bytes hands the previous hash back unchanged.
  EXPECT_EQ(num::HashBufferContinue(data.data(), 0, false, 0xDEADBEEFu), 0xDEADBEEFu);
}

TEST(HashedName, KeepsNameAndCaseIgnoringHash) {
  num::HashedName empty;
  // A name that is unset or empty holds this marker, not the 17 that HashString gives for empty
  // text.
  EXPECT_EQ(empty.m_Hash, 0xFFFFFFFFu);
  EXPECT_EQ(num::HashedName("").m_Hash, 0xFFFFFFFFu);

  num::HashedName name("Foo");
  EXPECT_EQ(name.m_Name, "Foo");
  EXPECT_EQ(name.m_Hash, Step(Step(Step(17u, 'F'), 'O'), 'O'));

  // Emptying a used name must also drop the hash of "Foo".
  name.Set("");
  EXPECT_EQ(name.m_Name, "");
  EXPECT_EQ(name.m_Hash, 0xFFFFFFFFu);
  name.Set("bar");
  EXPECT_EQ(name.m_Name, "bar");
  EXPECT_EQ(name.m_Hash, num::HashString("BAR", false));
}

}  // namespace
