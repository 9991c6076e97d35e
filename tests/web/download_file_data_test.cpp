// The download list: defaults, which entries are kept, and safe names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/num/hash.h"
#include "engine/web/download_file_data.h"
#include "tests/script/script_fixture.h"

namespace {

using web::DownloadFileData;
using web::DownloadFileInfo;
using DownloadListTest = kl3test::ScriptFileTest;

// Gives the URLs in the order of the records, so one comparison checks which entries were kept and
// in what order.
std::vector<std::string> Urls(const DownloadFileData& data) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < data.GetRecords().Count(); ++i) out.push_back(data.GetRecords().ValueAt(i)->m_DownloadURL);
  return out;
}

TEST_F(DownloadListTest, FlagsDefaultToCheckedVisibleAndNotExtracted) {
  // The first entry states just a name and a URL, so all else read from it is a default. The
  // second sets every flag to the opposite, so a flag that is never read cannot pass unnoticed.
  WriteFile("storefront/downloads.lua",
            "Downloads = {\n"
            "  { Name = 'Plain', DownloadURL = 'https://h/a.zip' },\n"
            "  { Name = 'Set', DownloadURL = 'https://h/b.zip', DownloadDest = 'packs/b-1.zip', IsHidden = true,\n"
            "    CheckUpdates = false, ExtractWhenDone = true, ExtractOnRestart = true },\n"
            "}\n");
  DownloadFileData data;
  data.LoadData();
  // No script state is left after loading, and the lookups below still work without one.
  EXPECT_EQ(data.GetState(), nullptr);
  // Looked up in lower case here and in capitals further down: names are matched without regard to
  // case.
  const DownloadFileInfo* plain = data.Find("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->m_NameHash, num::HashString("Plain", true));
  EXPECT_EQ(plain->m_DownloadDest, "");
  EXPECT_FALSE(plain->m_IsHidden);
  EXPECT_TRUE(plain->m_CheckUpdates);
  EXPECT_FALSE(plain->m_ExtractWhenDone);
  EXPECT_FALSE(plain->m_ExtractOnRestart);
  const DownloadFileInfo* set = data.Find("SET");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->m_DownloadDest, "packs/b-1.zip");
  EXPECT_TRUE(set->m_IsHidden);
  EXPECT_FALSE(set->m_CheckUpdates);
  EXPECT_TRUE(set->m_ExtractWhenDone);
  EXPECT_TRUE(set->m_ExtractOnRestart);
}

TEST_F(DownloadListTest, EntriesWithoutUrlUnsafeDestinationOrATakenNameAreDropped) {
  // Three of the nine items survive. 'FIRST' equals 'First' once case is ignored, and the earlier
  // one wins. The two nameless entries share the hash of the empty name, so the second counts as
  // taken. 'Last' shows that bad items do not end the reading.
  WriteFile("storefront/downloads.lua",
            "Downloads = {\n"
            "  { Name = 'Empty', DownloadURL = '' },\n"
            "  { Name = 'NoUrl' },\n"
            "  { Name = 'First', DownloadURL = 'https://h/1' },\n"
            "  { Name = 'FIRST', DownloadURL = 'https://h/2' },\n"
            "  { DownloadURL = 'https://h/nameless1' },\n"
            "  { DownloadURL = 'https://h/nameless2' },\n"
            "  { Name = 'Escape', DownloadURL = 'https://h/3', DownloadDest = '../../outside.lua' },\n"
            "  'not a table',\n"
            "  { Name = 'Last', DownloadURL = 'https://h/4' },\n"
            "}\n");
  DownloadFileData data;
  data.LoadData();
  EXPECT_EQ(Urls(data), (std::vector<std::string>{"https://h/1", "https://h/nameless1", "https://h/4"}));
  EXPECT_EQ(data.Find("first")->m_DownloadURL, "https://h/1");
  EXPECT_EQ(data.GetRecords().Find(num::HashedName::kEmptyHash)->m_DownloadURL, "https://h/nameless1");
  // Counted before the reloads below, as reading the same file again could log the message again.
  EXPECT_EQ(Logged(util::MSG_BADDATA, "unsafe destination: ../../outside.lua"), 1);

  // Reloading rereads; a missing file leaves the list empty.
  data.LoadData();
  // Still three: a reload replaces the records and does not add to them.
  EXPECT_EQ(data.GetRecords().Count(), 3u);
  std::filesystem::remove(m_Dir / "storefront/downloads.lua");
  data.LoadData();
  EXPECT_EQ(data.GetRecords().Count(), 0u);
}

TEST(DownloadNameTest, OnlyPlainRelativeNamesAreSafe) {
  // Dots inside a part are fine, as in "v1.2.3", but a part that is just "." or ".." is refused,
  // and so is an empty part, as in "a//b" or "a/". Backslash, colon, space and percent sign are
  // refused as characters, so "%2e%2e" fails without being decoded.
  const struct {
    const char* name;
    bool safe;
  } cases[] = {
      {"a.zip", true},        {"packs/level_2-b.pak", true}, {"v1.2.3", true},
      {"", false},            {"/etc/passwd", false},        {"../a", false},
      {"a/../b", false},      {"a/./b", false},              {"..", false},
      {"a//b", false},        {"a/", false},                 {"a\\b", false},
      {"C:x", false},         {"a b", false},                {"%2e%2e", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DownloadFileData::IsSafeDownloadName(c.name), c.safe) << c.name;
}

}  // namespace
