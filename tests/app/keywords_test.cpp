// The keyword store: local and global rules, the list text, the Lua table form
// and the binary blocks of every version, fed whole and damaged.
#include "engine/app/keywords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/script/lua_state.h"
#include "engine/script/read_lua.h"
#include "engine/script/write_lua.h"
#include "tests/app/achievement_support.h"
#include "tests/util/log_capture.h"

namespace {

using Entry = Keywords::KEYWORD_DATA;

// Fixture for the keyword store, whose set index is -1 for the global rules and 0 to 6 for the
// seven profiles. The helpers turn a store into text or bytes and back, so that a test can compare
// a whole set in one line and damage a block at a known offset.
class KeywordsTest : public achtest::StoreTest {
 protected:
  // Every entry of one set as "name=val/flags", in set order.
  static std::string Dump(const Keywords& k, int32_t profile) {
    std::string out;
    // The set is used without a null check, so the profile must lie in -1 to 6. Entries come out
    // in the order they were added, which is why the expected strings in the tests depend on the
    // order of the SetValue calls.
    const Keywords::Set* set = k.GetSet(profile);
    for (uint32_t i = 0; i < set->Count(); ++i) {
      const Entry* e = set->ValueAt(i);
      out += (out.empty() ? "" : " ") + e->Name + "=" + std::to_string(e->Val) + "/" + std::to_string(e->Flags);
    }
    return out;
  }

  // Lua text in a table K, read back in an empty state.
  static bool ReadLuaText(Keywords& k, const std::string& text) {
    util::MemoryFile file;
    file.Open("", 0);
    file.WriteString(text);
    script::ReadLua reader;
    if (!reader.OpenMemory(&file, 0)) return false;
    // Looks up the same global name K that LuaText opens around the store's output, so the text of
    // one helper can be fed straight to the other. False means that either the text did not load
    // or the store refused the value.
    return k.ReadLua(reader.GetState()->GetGlobal("K"));
  }

  static std::string LuaText(const Keywords& k) {
    script::WriteLua w;
    w.OpenMemory();
    w.BeginTable("K");
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns a string.
    EXPECT_TRUE(k.WriteLua(w));
    w.EndTable(false);
    auto* file = static_cast<util::MemoryFile*>(w.GetFile());
    return std::string(reinterpret_cast<const char*>(file->Data()), file->Size());
  }

  // One hand-built block of an older version: 250-byte name fields.
  static std::vector<uint8_t> OldBlock(uint32_t version, const std::vector<std::pair<std::string, int32_t>>& entries) {
    // The layout is a header word with the version in its low byte, a count word, the records and
    // a trailer word. A record is 250 name bytes and a 4-byte value, with one flag byte more in
    // version 1, so one entry takes 254 bytes in version 0 and 255 in version 1.
    std::vector<uint8_t> out;
    PutWord(out, Keywords::kBlockMagic << 8 | version);
    PutWord(out, static_cast<uint32_t>(entries.size()));
    for (const auto& [name, val] : entries) {
      // The field may be full: the name then ends with it.
      const size_t at = out.size();
      // The new bytes are zero, which pads a shorter name. A name may have at most 250 characters,
      // since the copy below does not check and would run past the end of the vector.
      out.resize(at + 250, 0);
      std::copy(name.begin(), name.end(), out.begin() + static_cast<long>(at));
      PutWord(out, static_cast<uint32_t>(val));
      // Each version 1 record gets the same flags, which is where the /9 in the expected dumps
      // comes from.
      if (version == 1) out.push_back(9);
    }
    PutWord(out, Keywords::kBlockTrailer);
    return out;
  }
};

TEST_F(KeywordsTest, SetValueAddsReplacesAndNeverGoesNegative) {
  Keywords k(true);
  EXPECT_EQ(k.SetValue("a", false, 5, true), 5);
  EXPECT_EQ(k.SetValue("a", false, 5, true), 10);
  // 10 - 20 would be -10; a store built with true holds it at 0 and keeps the entry. The last
  // argument chooses between adding to the value and, as in the call with 7, replacing it.
  EXPECT_EQ(k.SetValue("A", false, -20, true), 0);  // case ignored: the same entry
  EXPECT_EQ(k.GetValue("a", false, true), 0);
  EXPECT_EQ(k.SetValue("a", false, 7, false), 7);
  EXPECT_EQ(Dump(k, -1), "a=7/0");

  Keywords signedStore(false);
  EXPECT_EQ(signedStore.SetValue("a", false, -3, true), -3);
  // -3 + 2147483647 is 2147483644, so the sum reaches the top of the range without overflowing.
  EXPECT_EQ(signedStore.SetValue("a", false, 2147483647, true), 2147483644);
}

TEST_F(KeywordsTest, LocalMeansTheCurrentProfileAndNothingWithoutOne) {
  Keywords k(true);
  k.SetValue("g", false, 4, false);
  UseProfile(2);
  k.SetValue("l", true, 3, false);
  EXPECT_EQ(k.GetValue("l", true, false), 3);
  EXPECT_EQ(k.GetValue("g", true, false), 0);
  EXPECT_EQ(k.GetValue("g", true, true), 4);  // local first, then global
  // The fallback works one way only: a lookup in the global set does not go on to the profile,
  // even with the last argument true.
  EXPECT_EQ(k.GetValue("l", false, true), 0);
  EXPECT_EQ(k.GetLocalCount(), 1);
  ASSERT_NE(k.GetLocalEntry(0), nullptr);
  EXPECT_EQ(k.GetLocalEntry(0)->Name, "l");
  EXPECT_EQ(k.GetLocalEntry(1), nullptr);

  UseProfile(3);
  EXPECT_EQ(k.GetValue("l", true, false), 0);
  // One index on each side of the valid 0 to 6. With no current profile a local write is dropped
  // and answers 0, and local lookups find nothing.
  for (int32_t none : {-1, 7}) {
    UseProfile(none);
    EXPECT_EQ(k.SetValue("x", true, 5, false), 0) << none;
    EXPECT_EQ(k.Find("l", true), nullptr);
    EXPECT_EQ(k.GetLocalCount(), 0);
    EXPECT_EQ(k.GetLocalEntry(0), nullptr);
  }
  // Looks through all seven profiles, so a refused write that landed in some other profile would
  // show up here.
  for (int32_t p = 0; p < 7; ++p) EXPECT_EQ(k.GetSet(p)->Find("x"), nullptr) << p;
}

// A leading ! inverts the answer for the rest of the name. With a value of 2 and a threshold of 3,
// "a" is not at least 3, so "!a" is true; at 3 both turn round. An empty name is never found,
// hence false for "" and true for "!".
TEST_F(KeywordsTest, IsSetAndIsAtLeastWithTheNotSign) {
  Keywords k(true);
  struct Case {
    int32_t val;  // -1: absent
    const char* name;
    int32_t threshold;
    bool set;
    bool atLeast;
  } cases[] = {
      {-1, "!a", 3, true, true}, {0, "!a", 3, true, true},   {2, "!a", 3, false, true},
      {3, "!a", 3, false, false}, {3, "a", 3, true, true},   {2, "a", 3, true, false},
      {0, "a", 1, false, false},  {5, "", 1, false, false},  {5, "!", 1, true, true},
  };
  for (const Case& c : cases) {
    // Clears what the previous case stored; otherwise a case with -1 would still find the old
    // value of a and not test an absent entry.
    k.ResetAll();
    if (c.val >= 0) k.SetValue("a", false, c.val, false);
    EXPECT_EQ(k.IsSet(c.name, false, true), c.set) << c.name << " " << c.val;
    EXPECT_EQ(k.IsAtLeast(c.name, c.threshold, false, true), c.atLeast) << c.name << " " << c.val;
  }
}

TEST_F(KeywordsTest, ExportSortsAndImportMerges) {
  Keywords k(true);
  UseProfile(1);
  k.SetValue("c", true, 2, false);
  k.Find("c", true)->Flags = 5;
  k.SetValue("b", true, 3, false);
  k.SetValue("d", true, 0, false);
  k.SetValue("a", true, 1, false);
  std::string text;
  ASSERT_TRUE(k.ExportList(text, 1, true));
  // An item is the bare name for value 1 without flags, name[value] for other values, and
  // name[value[flags]] once flags are set. The entry d has value 0 and is left out.
  EXPECT_EQ(text, "a,b[3],c[2[5]]");
  ASSERT_TRUE(k.ExportList(text, 1, false));
  // Without sorting, the items follow the order in which they were added: c, b, a.
  EXPECT_EQ(text, "c[2[5]],b[3],a");
  ASSERT_TRUE(k.ExportList(text, 4, true));
  // An empty profile is a success, and the text left from the call before is replaced by an empty
  // one.
  EXPECT_EQ(text, "");

  Keywords other(true);
  ASSERT_TRUE(other.ImportList("a,b[3],c[2[5]]", -1));
  EXPECT_EQ(Dump(other, -1), "a=1/0 b=3/0 c=2/5");
  // Values never drop, flags are ORed, bad items are skipped.
  ASSERT_TRUE(other.ImportList("b[2],c[1[2]],x[0],x[abc],y[],,z[-3]", -1));
  // Traced: b[2] leaves 3 because it is lower, c[1[2]] keeps 2 and makes the flags 5 | 2 = 7, both
  // x items add nothing, y[] counts as 1, the empty item is passed over, and z[-3] creates z with
  // 0.
  EXPECT_EQ(Dump(other, -1), "a=1/0 b=3/0 c=2/7 y=1/0 z=0/0");

  // The nearest indices outside -1 to 6. The refused import must not fall back to the global set,
  // which the check for q after the loop confirms.
  for (int32_t bad : {-2, 7}) {
    EXPECT_FALSE(other.ExportList(text, bad, true)) << bad;
    EXPECT_FALSE(other.ImportList("q", bad)) << bad;
  }
  EXPECT_EQ(other.Find("q", false), nullptr);
}

TEST_F(KeywordsTest, LuaTablesRoundTripAndTheReaderKeepsWhatItIsGiven) {
  Keywords k(true);
  // Quotes and a line break in the name make the writer escape them, and flags of 200 are more
  // than a signed byte can hold.
  k.SetValue("g \"quoted\"\n", false, 3, false);
  k.Find("g \"quoted\"\n", false)->Flags = 200;
  UseProfile(6);
  k.SetValue("six", true, 9, false);
  const std::string text = LuaText(k);

  Keywords back(true);
  ASSERT_TRUE(ReadLuaText(back, text)) << text;
  EXPECT_EQ(Dump(back, -1), "g \"quoted\"\n=3/200");
  EXPECT_EQ(Dump(back, 6), "six=9/0");
  // Reading again merges nothing new: names already there are kept.
  ASSERT_TRUE(ReadLuaText(back, text));
  EXPECT_EQ(back.GetSet(-1)->Count(), 1u);

  Keywords hand(true);
  ASSERT_TRUE(ReadLuaText(hand, R"(K = {
    Globals = { { Name = "neg", Val = -4, Flags = 257.9 }, { Val = 3 }, "text", { Name = "neg", Val = 8 } },
    Locals = { { Index = 7, Keywords = { { Name = "lost", Val = 1 } } },
               { Index = 0, Keywords = { { Name = "zero", Val = 2, Flags = -1 } } } },
  })"));
  // The reader does not hold -4 at 0 as SetValue does. 257.9 is cut to 257 and then to its low
  // byte, 1. The table without a name and the plain string are skipped, and the second neg loses
  // to the first.
  EXPECT_EQ(Dump(hand, -1), "neg=-4/1");
  // Flags of -1 become 255 in one byte. The group with Index 7 names no profile and is dropped
  // without making the whole read fail.
  EXPECT_EQ(Dump(hand, 0), "zero=2/255");
  for (int32_t p = 1; p < 7; ++p) EXPECT_EQ(hand.GetSet(p)->Count(), 0u);
  EXPECT_FALSE(ReadLuaText(hand, "K = 5"));
  EXPECT_FALSE(ReadLuaText(hand, "K = { Globals = "));  // damaged text
}

TEST_F(KeywordsTest, BinaryBlocksRoundTripInBothLayouts) {
  // Longer than the 250 characters a block keeps, so the reloaded name is expected to be cut
  // there.
  const std::string longName(300, 'n');
  for (bool newFormat : {true, false}) {
    SCOPED_TRACE(newFormat ? "new layout" : "legacy layout");
    UseLayout(newFormat);
    Keywords k(true);
    k.SetValue(longName, false, -1, false);
    // 70000 does not fit in 16 bits, so a value stored too narrowly would come back changed.
    k.SetValue("g", false, 70000, false);
    k.Find("g", false)->Flags = 3;
    UseProfile(2);
    k.SetValue("two", true, 2, false);

    const auto main = Bytes([&](util::AbstractFile& f) { return k.SaveBinary(f); });
    const auto profile = Bytes([&](util::AbstractFile& f) { return k.SaveProfileBinary(f, 2); });
    // In the legacy layout the main block carries the profiles too, and saving a single profile
    // writes nothing.
    EXPECT_EQ(profile.empty(), !newFormat);

    Keywords back(true);
    // Loading replaces the global set, so this entry must be missing from the dump below.
    back.SetValue("stale", false, 1, false);
    uint32_t at = 0;
    ASSERT_TRUE(ReadAll(main, [&](util::MemoryReader& r) { return back.LoadBinary(r); }, &at));
    // The reader has to stop exactly at the end of the block, neither short of the trailer nor
    // past it.
    EXPECT_EQ(at, main.size());
    if (newFormat) {
      // The new layout keeps profile 2 out of the main block; it appears only once its own block
      // is loaded.
      EXPECT_EQ(back.GetSet(2)->Count(), 0u);
      ASSERT_TRUE(ReadAll(profile, [&](util::MemoryReader& r) { return back.LoadProfileBinary(r, 2); }));
    }
    EXPECT_EQ(Dump(back, -1), std::string(250, 'n') + "=0/0 g=70000/3");
    EXPECT_EQ(Dump(back, 2), "two=2/0");
  }
}

TEST_F(KeywordsTest, OlderBlocksReadAndNewerOnesAreRefused) {
  UseLayout(true);
  Keywords k(true);
  // The second name fills its field with no zero after it, so the reader has to stop at 250
  // characters by itself.
  ASSERT_TRUE(ReadAll(OldBlock(1, {{"one", 4}, {std::string(250, 'x'), 5}}),
                      [&](util::MemoryReader& r) { return k.LoadBinary(r); }));
  EXPECT_EQ(Dump(k, -1), "one=4/9 " + std::string(250, 'x') + "=5/9");
  ASSERT_TRUE(ReadAll(OldBlock(0, {{"zero", -7}}), [&](util::MemoryReader& r) { return k.LoadBinary(r); }));
  // Version 0 has no flag byte, so the flags read as 0.
  EXPECT_EQ(Dump(k, -1), "zero=0/0");  // the global set is replaced; no negative values
  ASSERT_TRUE(ReadAll(OldBlock(0, {{"p", 1}}), [&](util::MemoryReader& r) { return k.LoadProfileBinary(r, 6); }));
  EXPECT_EQ(Dump(k, 6), "p=1/0");

  auto newer = OldBlock(0, {});
  // Words are stored low byte first, so byte 0 is the version and byte 3, cleared further down,
  // belongs to the magic number.
  newer[0] = 3;
  EXPECT_FALSE(ReadAll(newer, [&](util::MemoryReader& r) { return k.LoadBinary(r); }));
  auto alien = OldBlock(2, {});
  alien[3] = 0;
  EXPECT_FALSE(ReadAll(alien, [&](util::MemoryReader& r) { return k.LoadProfileBinary(r, 0); }));
  EXPECT_FALSE(ReadAll(OldBlock(2, {}), [&](util::MemoryReader& r) { return k.LoadProfileBinary(r, 7); }));
}

TEST_F(KeywordsTest, DamagedBlocksFailAndKeepWhatWasRead) {
  for (bool newFormat : {true, false}) {
    SCOPED_TRACE(newFormat ? "new layout" : "legacy layout");
    UseLayout(newFormat);
    Keywords k(true);
    for (const char* name : {"first", "second", "third"}) k.SetValue(name, false, 2, false);
    UseProfile(0);
    k.SetValue("mine", true, 1, false);
    const auto main = Bytes([&](util::AbstractFile& f) { return k.SaveBinary(f); });

    // Tries each shorter length from 0 bytes to one byte less than the whole, so a cut inside the
    // header, a record or the trailer must be noticed.
    for (size_t n = 0; n < main.size(); ++n) {
      Keywords back(true);
      const std::vector<uint8_t> cut(main.begin(), main.begin() + static_cast<long>(n));
      EXPECT_FALSE(ReadAll(cut, [&](util::MemoryReader& r) { return back.LoadBinary(r); })) << n;
    }
    // A count that promises more than the block holds, and a wrong closing value.
    auto more = main;
    // Byte 4 is the low byte of the global count, which goes from 3 to 50. The reader then runs
    // out of valid records after the third.
    more[4] = 50;
    Keywords back(true);
    EXPECT_FALSE(ReadAll(more, [&](util::MemoryReader& r) { return back.LoadBinary(r); }));
    EXPECT_NE(back.Find("third", false), nullptr);  // the records before the failure stay
    auto closing = main;
    // Flipping the bits guarantees a different byte whatever the trailer holds.
    closing.back() ^= 0xFF;
    EXPECT_FALSE(ReadAll(closing, [&](util::MemoryReader& r) { return back.LoadBinary(r); }));
    // A name length above 250.
    auto longName = main;
    // The header and the count take 8 bytes, so byte 8 is the length of the first name: 5 for
    // "first", now one above the limit.
    longName[8] = 251;
    EXPECT_FALSE(ReadAll(longName, [&](util::MemoryReader& r) { return back.LoadBinary(r); }));
  }
  // The legacy layout insists on seven profiles.
  UseLayout(false);
  Keywords k(true);
  auto main = Bytes([&](util::AbstractFile& f) { return k.SaveBinary(f); });
  // Header, global count, profile count, seven empty profile counts and trailer: 44 bytes. The sum
  // pins down that byte 8, changed next, is the profile count.
  ASSERT_EQ(main.size(), 4u + 4u + 4u + 7u * 4u + 4u);
  main[8] = 6;
  EXPECT_FALSE(ReadAll(main, [&](util::MemoryReader& r) { return k.LoadBinary(r); }));
}

TEST_F(KeywordsTest, ProfileDeletionShiftsTheLaterProfilesDown) {
  Keywords k(true);
  // Each profile gets its own name and value, p + 1, so the dumps show which profile an entry came
  // from after the shift.
  for (int32_t p = 0; p < 7; ++p) k.GetSet(p)->Add("p" + std::to_string(p), new Entry{"p" + std::to_string(p), p + 1, 0});
  k.DeleteProfile(2);
  EXPECT_EQ(Dump(k, 0), "p0=1/0");
  EXPECT_EQ(Dump(k, 1), "p1=2/0");
  // Profiles 3 to 6 move to 2 to 5, and the last one is left empty. The two deletions with an
  // index out of range change nothing.
  EXPECT_EQ(Dump(k, 2), "p3=4/0");
  EXPECT_EQ(Dump(k, 5), "p6=7/0");
  EXPECT_EQ(Dump(k, 6), "");
  k.DeleteProfile(7);
  k.DeleteProfile(-1);
  EXPECT_EQ(Dump(k, 2), "p3=4/0");

  // Removal from the current profile, from all of them, and from the global set.
  k.SetValue("p3", false, 1, false);
  UseProfile(2);
  // The name matches without regard to case. Only the current profile loses the entry; the global
  // one with the same name stays.
  k.Remove("P3", true, false, false);
  EXPECT_EQ(Dump(k, 2), "");
  EXPECT_EQ(Dump(k, -1), "p3=1/0");
  // Profile 2 is current, yet p1 disappears from profile 1: this call reaches all profiles.
  k.Remove("p1", true, true, true);
  EXPECT_EQ(Dump(k, 1), "");
  k.Remove("p3", false, true, false);
  EXPECT_EQ(Dump(k, -1), "");
  k.ResetProfile(0);
  EXPECT_EQ(Dump(k, 0), "");
  EXPECT_EQ(Dump(k, 3), "p4=5/0");
}

TEST_F(KeywordsTest, LogDumpListsBothSetsSortedWithoutCase) {
  Keywords k(true);
  k.SetValue("beta", false, 2, false);
  k.SetValue("Alpha", false, 1, false);
  UseProfile(1);
  k.SetValue("mine", true, 3, false);
  testutil::LogCapture log;
  k.OutputLog();
  auto lines = log.At(util::MSG_COMMENT);
  // Lines other tests left queued may come first.
  const auto start = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return l.find("START LOGGING") != std::string::npos; });
  ASSERT_NE(start, lines.end());
  // Keeps the line just above the heading as well, so the heading is at index 1 and the fixed
  // indices below hold whatever was logged earlier.
  lines.erase(lines.begin(), start - 1);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_NE(lines[1].find("= START LOGGING KEYWORDS" + std::string(51, ' ')), std::string::npos);
  EXPECT_NE(lines[5].find("   -> Alpha   :: 1"), std::string::npos);
  EXPECT_NE(lines[6].find("   -> beta   :: 2"), std::string::npos);
  EXPECT_NE(lines[8].find("LOCAL KEYWORDS:"), std::string::npos);
  EXPECT_NE(lines[9].find("   -> mine   :: 3"), std::string::npos);
}

}  // namespace
