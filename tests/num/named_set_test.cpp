/*
 * Exercises a set that maps hashed names to record pointers: adding, finding, removing, walking,
 * deleting and reporting duplicates. Each record raises a shared live count when built and lowers
 * it when destroyed, so the fixture can tell after each test whether the set deleted what it owned
 * exactly once. The count is reset before a test and must be back at zero in TearDown, by which
 * time the test's local sets and records are gone. A second fixture adds a logger listener on top
 * of this to collect the duplicate reports.
 */
#include "engine/num/named_set.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/util/logger.h"

namespace {

// Counts live records so tests can see what a set deleted.
struct Record {
  Record() { ++s_Live; }
  explicit Record(std::string name) : m_Name(std::move(name)) { ++s_Live; }
  ~Record() { --s_Live; }
  std::string m_Name;
  int32_t m_Word = 0;
  static int s_Live;
};
int Record::s_Live = 0;

class NamedSetTest : public testing::Test {
 protected:
  // The count is static and outlives a test, so a leak in one test would otherwise carry over into
  // the next.
  void SetUp() override { Record::s_Live = 0; }
  void TearDown() override { EXPECT_EQ(Record::s_Live, 0) << "records leaked or deleted twice"; }
};

struct DuplicateCase {
  bool ignoreCase;
  const char* first;
  const char* second;
  // Whether the set should take the second name as a separate entry: "FOO" then "Foo" clash when
  // case is ignored and coexist when it is not.
  bool secondAdded;
};

TEST_F(NamedSetTest, FirstEntryWins) {
  const DuplicateCase cases[] = {
      {true, "FOO", "Foo", false},
      {true, "Foo", "Foo", false},
      {false, "FOO", "Foo", true},
      {false, "Foo", "Foo", false},
  };
  for (const DuplicateCase& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second + (c.ignoreCase ? " ignoring case" : ""));
    num::NamedSet<Record*> set;
    // Set before the first Add, since the flag decides how names are turned into keys.
    set.m_IgnoreCase = c.ignoreCase;
    auto* first = new Record(c.first);
    auto* second = new Record(c.second);
    ASSERT_TRUE(set.Add(c.first, first));
    EXPECT_EQ(set.Add(c.second, second), c.secondAdded);
    EXPECT_EQ(set.Find(c.first), first);
    // After a refusal the second name still leads to the first record, because both names share
    // one key.
    EXPECT_EQ(set.Find(c.second), c.secondAdded ? second : first);
    EXPECT_EQ(set.Count(), c.secondAdded ? 2u : 1u);
    if (!c.secondAdded) delete second;  // a refused value stays the caller's
  }
}

TEST_F(NamedSetTest, KeyIsTheHashAlone) {
  num::NamedSet<Record*> set;
  auto* foo = new Record("foo");
  ASSERT_TRUE(set.Add("foo", foo));
  // A stack object works even with an owning set, because the set refuses it and so never deletes
  // it.
  Record other("other");
  // The stored name is "foo" and the record says "other", yet the add is refused: only the key
  // counts, and the hash of "FOO" made this way equals the one the set made for "foo".
  EXPECT_FALSE(set.AddHashed(num::HashString("FOO", false), &other));
  EXPECT_EQ(set.Find(num::HashedName("Foo").m_Hash), foo);
  EXPECT_EQ(set.Find("bar"), nullptr);
  EXPECT_EQ(set.Find(num::HashString("foo", false)), nullptr);  // not the folded hash
}

TEST_F(NamedSetTest, OwningSetDeletesOnClearAndDestruction) {
  {
    num::NamedSet<Record*> set;
    set.Add("a", new Record("a"));
    set.Add("b", new Record("b"));
    set.Clear();
    // Checked while the set still exists, so the deletions must come from Clear and not from the
    // destructor.
    EXPECT_EQ(Record::s_Live, 0);
    EXPECT_EQ(set.Count(), 0u);
    EXPECT_EQ(set.Find("a"), nullptr);
    // Usable again after a clear.
    auto* again = new Record("a");
    EXPECT_TRUE(set.Add("a", again));
    EXPECT_EQ(set.Find("A"), again);
    set.Add("c", new Record("c"));
    EXPECT_EQ(Record::s_Live, 2);
  }
  EXPECT_EQ(Record::s_Live, 0);
}

TEST_F(NamedSetTest, RemoveDeletesOneRecordAndKeepsTheOthersInOrder) {
  num::NamedSet<Record*> set;
  const int kCount = 40;  // enough to grow the slot array past its first size
  for (int i = 0; i < kCount; ++i) set.Add("k" + std::to_string(i), new Record("k" + std::to_string(i)));
  EXPECT_FALSE(set.Remove("absent"));
  // Removal ignores case like Find does, so "K7" takes out "k7" and the second attempt finds
  // nothing.
  EXPECT_TRUE(set.Remove("K7"));
  EXPECT_FALSE(set.Remove("k7"));
  EXPECT_EQ(Record::s_Live, kCount - 1);
  ASSERT_EQ(set.Count(), uint32_t{kCount - 1});
  EXPECT_EQ(set.Find("k7"), nullptr);
  // Walk order stays insertion order, and every other name is still found.
  for (uint32_t i = 0; i < set.Count(); ++i) {
    // Index 7 and above shift by one because k7 is gone: index 6 holds k6, index 7 holds k8 and
    // index 38 holds k39.
    const int n = static_cast<int>(i) < 7 ? static_cast<int>(i) : static_cast<int>(i) + 1;
    EXPECT_EQ(set.ValueAt(i)->m_Name, "k" + std::to_string(n));
    EXPECT_EQ(set.Find(set.ValueAt(i)->m_Name), set.ValueAt(i));
  }
  // The name can come back.
  EXPECT_TRUE(set.Add("k7", new Record("k7")));
  EXPECT_EQ(set.Count(), uint32_t{kCount});
}

TEST_F(NamedSetTest, NonOwningSetLeavesValuesAlive) {
  Record a("a");
  Record b("b");
  {
    num::NamedSet<Record*> set;
    // Must be off before a stack record is added, or the set would delete memory that did not come
    // from new.
    set.m_OwnsValues = 0;
    set.Add("a", &a);
    set.Clear();
    EXPECT_EQ(set.Find("a"), nullptr);
    set.Add("b", &b);
  }
  EXPECT_EQ(Record::s_Live, 2);
  EXPECT_EQ(a.m_Name, "a");
  EXPECT_EQ(b.m_Name, "b");
}

TEST_F(NamedSetTest, NullEntryIsNotADuplicate) {
  num::NamedSet<Record*> set;
  // A null value takes the slot without blocking it: the next Add under the same key succeeds and
  // fills it, which leaves the count at 1.
  EXPECT_TRUE(set.Add("slot", nullptr));
  auto* record = new Record("slot");
  EXPECT_TRUE(set.Add("SLOT", record));
  // The record is reachable, and the owning set deletes it (TearDown checks).
  EXPECT_EQ(set.Find("slot"), record);
  EXPECT_EQ(set.Count(), 1u);
}

TEST_F(NamedSetTest, ManyRecordsAllReachableAndWalkedOnce) {
  num::NamedSet<Record*> set;
  const int kCount = 10000;
  std::vector<Record*> records;
  for (int i = 0; i < kCount; ++i) {
    records.push_back(new Record("Item" + std::to_string(i)));
    ASSERT_TRUE(set.Add(records.back()->m_Name, records.back()));
  }
  // Keys a table might mistake for its empty marker.
  auto* zero = new Record("zero");
  auto* ones = new Record("ones");
  ASSERT_TRUE(set.AddHashed(0u, zero));
  ASSERT_TRUE(set.AddHashed(0xFFFFFFFFu, ones));

  ASSERT_EQ(set.Count(), uint32_t{kCount + 2});
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(set.Find("ITEM" + std::to_string(i)), records[i]) << i;
    // Names from Item10000 to Item19999 were never added, so these lookups must miss even in a
    // well filled table.
    ASSERT_EQ(set.Find("Item" + std::to_string(i + kCount)), nullptr) << i;
  }
  EXPECT_EQ(set.Find(0u), zero);
  EXPECT_EQ(set.Find(0xFFFFFFFFu), ones);

  std::set<Record*> seen;
  for (uint32_t i = 0; i < set.Count(); ++i) {
    EXPECT_EQ(set.Find(set.HashAt(i)), set.ValueAt(i));
    seen.insert(set.ValueAt(i));
  }
  // A set of pointers drops repeats, so 10002 distinct records over 10002 steps means that none
  // was visited twice or skipped.
  EXPECT_EQ(seen.size(), size_t{kCount + 2});
}

TEST_F(NamedSetTest, SetValueMakesRecordsAndOverwritesOnlyWhenAsked) {
  num::NamedSet<Record*> set;
  // No record exists yet, so the set makes one, names it "Glow" as spelled here and writes 1
  // through the member pointer.
  set.SetValue("Glow", &Record::m_Word, 1, false);
  Record* glow = set.Find("glow");
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->m_Name, "Glow");
  EXPECT_EQ(glow->m_Word, 1);

  set.SetValue("GLOW", &Record::m_Word, 2, false);
  EXPECT_EQ(set.Find("glow"), glow);
  EXPECT_EQ(glow->m_Word, 1);
  // Overwriting changes the field in the existing record; the pointer and the first spelling of
  // the name stay.
  set.SetValue("GLOW", &Record::m_Word, 3, true);
  EXPECT_EQ(set.Find("glow"), glow);
  EXPECT_EQ(glow->m_Word, 3);
  EXPECT_EQ(glow->m_Name, "Glow");
  EXPECT_EQ(set.Count(), 1u);
}

// Captures the logger's lines for the duplicate reports.
class DuplicateLogTest : public NamedSetTest {
 protected:
  void SetUp() override {
    NamedSetTest::SetUp();
    util::Logger& log = util::Logger::Instance();
    // The logger is one shared instance, so its settings are saved here and put back in TearDown
    // for the tests that follow.
    m_SavedQueue = log.m_QueueUntilOpen;
    m_SavedMask = log.GetLevelMask(util::MSG_BADDATA);
    log.m_QueueUntilOpen = false;  // deliver at once, no file needed
    log.SetLevelMask(util::MSG_BADDATA, 0x40);
    log.AddListener(&Capture, this);
  }
  void TearDown() override {
    util::Logger& log = util::Logger::Instance();
    // Passes the same function and user pointer as AddListener. The fixture must be unregistered
    // before it is destroyed, or the logger would keep a dangling pointer.
    log.RemoveListener(&Capture, this);
    log.SetLevelMask(util::MSG_BADDATA, m_SavedMask);
    log.m_QueueUntilOpen = m_SavedQueue;
    NamedSetTest::TearDown();
  }
  static void Capture(int32_t level, const char* text, void* user) {
    static_cast<DuplicateLogTest*>(user)->m_Lines.push_back({level, text});
  }

  struct Line {
    int32_t level;
    std::string text;
  };
  std::vector<Line> m_Lines;
  bool m_SavedQueue = true;
  int32_t m_SavedMask = 0;
};

TEST_F(DuplicateLogTest, RefusalIsLoggedOnlyWhenAsked) {
  num::NamedSet<Record*> set;
  Record first("FOO");
  Record second("Foo");
  set.m_OwnsValues = 0;
  set.Add("FOO", &first);
  EXPECT_FALSE(set.Add("Foo", &second));
  // Both ways of adding are refused silently while m_LogDuplicates is off.
  EXPECT_FALSE(set.AddHashed(set.Hash("foo"), &second));
  EXPECT_TRUE(m_Lines.empty());

  set.m_LogDuplicates = 1;
  EXPECT_FALSE(set.Add("Foo", &second));
  ASSERT_EQ(m_Lines.size(), 1u);
  EXPECT_EQ(m_Lines[0].level, util::MSG_BADDATA);
  // The expected text includes the source file name and the number in parentheses, so a change to
  // either in the report fails this check.
  EXPECT_NE(m_Lines[0].text.find("named_set.cpp(9)> Duplicate named set entry: Foo  [MSG_BADDATA]"), std::string::npos) << m_Lines[0].text;

  Record third("third");
  set.AddHashed(0xFFFFFFF0u, &third);
  EXPECT_FALSE(set.AddHashed(0xFFFFFFF0u, &second));
  ASSERT_EQ(m_Lines.size(), 2u);
  // An entry added by hash has no name to print, so the report shows the key in decimal:
  // 0xFFFFFFF0 is 4294967280.
  EXPECT_NE(m_Lines[1].text.find("named_set.cpp(14)> Duplicate named set key: 4294967280  [MSG_BADDATA]"), std::string::npos) << m_Lines[1].text;
  EXPECT_EQ(set.Find(0xFFFFFFF0u), &third);
}

}  // namespace
