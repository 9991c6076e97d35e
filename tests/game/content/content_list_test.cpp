// Content pack lists: the file form and its round trip, the defaults of a
// read list, and the merging and comparing the download manager relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/bms/gamedata/content_list.h"
#include "engine/script/read_lua.h"
#include "engine/script/write_lua.h"
#include "engine/util/memory_file.h"
#include "engine/vfs/archive.h"
#include "engine/web/download_base.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

using Archives = std::vector<KL3ContentArchive*>;

// Saves a list through an in-memory writer and returns the text. The bytes are copied into a
// string because the file belongs to the writer, which ends with this function. The cast is
// unchecked and relies on OpenMemory having been called first.
std::string Written(const KL3ContentList& list) {
  script::WriteLua w;
  w.OpenMemory();
  // The expected text below is indented with tabs, so this setting is part of what is compared.
  w.SetTabs(true);
  list.Save(w);
  auto* file = static_cast<util::MemoryFile*>(w.GetFile());
  return std::string(reinterpret_cast<const char*>(file->Data()), file->Size());
}

// The way back from Written: runs the text as a script and loads the list from its Paks table.
// Load expects the reader to stand inside that table already. False means only that the text would
// not open or has no Paks; entries that Load skips show up in the list and the log.
bool Read(const std::string& text, KL3ContentList& list) {
  util::MemoryFile file;
  file.Open("list", util::eFileFlags::Write);
  file.WriteString(text);
  script::ReadLua r;
  if (!r.OpenMemory(&file, 0) || !r.EnterTable("Paks")) return false;
  list.Load(r);
  return true;
}

// Appends a pack and returns it for further changes. The pack is held by pointer, so the reference
// stays good when later calls grow the list. Each checksum is three times the size: sizes 20 and
// 21 give 60 and 63, and size 0 also gives checksum 0.
KL3ContentPak& Pak(KL3ContentList& list, const std::string& id, std::vector<std::pair<std::string, uint32_t>> archives) {
  list.m_Paks.push_back(std::make_unique<KL3ContentPak>());
  KL3ContentPak& p = *list.m_Paks.back();
  p.m_ID = id;
  p.m_DescriptionEn = id + " pack";
  for (const auto& [path, size] : archives) {
    KL3ContentArchive& a = p.AddArchive();
    a.m_Path = path;
    a.m_Size = size;
    a.m_Crc32 = size * 3u;
  }
  return p;
}

// Keeps order and repeats, so comparing the result checks both.
std::vector<std::string> Paths(const Archives& list) {
  std::vector<std::string> out;
  for (const KL3ContentArchive* a : list) out.push_back(a->m_Path);
  return out;
}

TEST(ContentList, WrittenListHasItsFormAndReadsBackEqual) {
  KL3ContentList list;
  KL3ContentPak& region = Pak(list, "Reeds", {{"reeds.arc", 1200}, {"reeds_hd.arc", 0}});
  region.m_Type = eContentPakType::MapRegion;
  // Above 2147483647, so a trip through a signed 32-bit number would change it.
  region.m_Archives[0]->m_Crc32 = 4000000000u;
  region.m_Archives[0]->m_Expand = true;
  region.m_Archives[1]->m_DeployOnServer = false;
  // Quotes in the ID test escaping, and the missing archives test the empty table.
  KL3ContentPak& extra = Pak(list, "Notes \"quoted\"", {});
  extra.m_Exclude = true;
  const std::string text = Written(list);
  // The second pack has no Type line since its type was left alone, while flags are written as 0
  // or 1 even when unset.
  EXPECT_EQ(text,
            "Paks =\n{\n"
            "\t{\n\t\tID = \"Reeds\",\n\t\tDescriptionEn = \"Reeds pack\",\n\t\tExclude = 0,\n"
            "\t\tType = \"MapRegion\",\n\t\tArchives =\n\t\t{\n"
            "\t\t\t{\n\t\t\t\tPath = \"reeds.arc\",\n\t\t\t\tCrc32 = 4000000000,\n\t\t\t\tSize = 1200,\n"
            "\t\t\t\tExpand = 1,\n\t\t\t\tDeployOnServer = 1,\n\t\t\t},\n"
            "\t\t\t{\n\t\t\t\tPath = \"reeds_hd.arc\",\n\t\t\t\tCrc32 = 0,\n\t\t\t\tSize = 0,\n"
            "\t\t\t\tExpand = 0,\n\t\t\t\tDeployOnServer = 0,\n\t\t\t},\n"
            "\t\t},\n\t},\n"
            "\t{\n\t\tID = \"Notes \\\"quoted\\\"\",\n\t\tDescriptionEn = \"Notes \\\"quoted\\\" pack\",\n"
            "\t\tExclude = 1,\n\t\tArchives =\n\t\t{\n\t\t},\n\t},\n"
            "}\n");
  KL3ContentList back;
  ASSERT_TRUE(Read(text, back));
  ASSERT_EQ(back.m_Paks.size(), 2u);
  // Comparing the text again covers every written field at once; the checks after it pin single
  // values.
  EXPECT_EQ(Written(back), text);
  const KL3ContentArchive* big = back.FindArchive("reeds.arc");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->m_Crc32, 4000000000u);
  EXPECT_EQ(back.m_Paks[0]->m_Type, eContentPakType::MapRegion);
  EXPECT_TRUE(back.m_Paks[1]->m_Exclude);
  EXPECT_EQ(back.m_Paks[1]->m_ID, "Notes \"quoted\"");
}

// Each odd entry tests one rule: fields in any order, flags given as numbers or booleans, a
// repeated path, a type in the wrong case or with a trailing space, a string where the archive
// table belongs, and a repeated ID.
TEST(ContentList, ReadingTakesDefaultsExactTypesAndSkipsDuplicates) {
  testutil::LogCapture log;
  KL3ContentList list;
  ASSERT_TRUE(Read("Paks = {\n"
                   "  { Archives = { { DeployOnServer = 1, Path = 'a.arc', Crc32 = 7 }, { Path = 'b.arc',"
                   " Expand = true, DeployOnServer = false }, { Path = 'a.arc', Size = 9 } }, ID = 'One',"
                   " Type = 'mapregion', Exclude = true },\n"
                   "  { ID = 'Two', Type = 'MapRegion', Archives = 'none' },\n"
                   "  { ID = 'One', DescriptionEn = 'second copy' },\n"
                   "  { Type = 'MapRegion ' },\n"
                   "}\n",
                   list));
  // Four tables go in and three packs come out: the second One is dropped, while the pack without
  // an ID stays with an empty one.
  ASSERT_EQ(list.m_Paks.size(), 3u);
  const KL3ContentPak& one = *list.m_Paks[0];
  EXPECT_EQ(one.m_Type, eContentPakType::Other);
  EXPECT_TRUE(one.m_Exclude);
  EXPECT_EQ(one.m_DescriptionEn, "");
  ASSERT_EQ(one.m_Archives.size(), 2u);
  EXPECT_EQ(one.m_Archives[0]->m_Crc32, 7u);
  // The first a.arc wins whole; the size 9 of its duplicate is not merged in.
  EXPECT_EQ(one.m_Archives[0]->m_Size, 0u);
  EXPECT_FALSE(one.m_Archives[0]->m_Expand);
  EXPECT_TRUE(one.m_Archives[0]->m_DeployOnServer);
  EXPECT_TRUE(one.m_Archives[1]->m_Expand);
  EXPECT_FALSE(one.m_Archives[1]->m_DeployOnServer);
  EXPECT_EQ(list.m_Paks[1]->m_Type, eContentPakType::MapRegion);
  EXPECT_TRUE(list.m_Paks[1]->m_Archives.empty());
  EXPECT_EQ(list.m_Paks[2]->m_ID, "");
  EXPECT_EQ(list.m_Paks[2]->m_Type, eContentPakType::Other);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Skipping duplicate archive a.arc"), 1);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Skipping duplicate content pak One"), 1);
  // Written back, only the exact word keeps its Type line.
  const std::string text = Written(list);
  EXPECT_EQ(text.find("mapregion"), std::string::npos);
  // Equal first and last positions mean at most one match, but they are also equal when nothing is
  // found, so the next line rules that out.
  EXPECT_EQ(text.find("Type = \"MapRegion\""), text.rfind("Type = \"MapRegion\""));
  EXPECT_NE(text.find("Type = \"MapRegion\""), std::string::npos);
}

TEST(ContentList, PackQueries) {
  KL3ContentList list;
  KL3ContentPak& a = Pak(list, "A", {{"x.arc", 10}, {"y.arc", 20}});
  KL3ContentPak& empty = Pak(list, "Empty", {});
  Pak(list, "B", {{"y.arc", 5}, {"z.arc", 0}});
  EXPECT_EQ(a.GetTotalSize(), 30u);
  EXPECT_EQ(empty.GetTotalSize(), 0u);
  EXPECT_FALSE(a.IsIncomplete());
  EXPECT_FALSE(empty.IsIncomplete());
  // One archive without size and checksum, here z.arc, makes the pack incomplete, whereas a pack
  // with no archives counts as complete.
  EXPECT_TRUE(list.m_Paks[2]->IsIncomplete());
  EXPECT_EQ(a.FindArchive("X.arc"), nullptr);
  EXPECT_EQ(list.FindPak("a"), nullptr);
  // Both A and B list y.arc; the lookups return the one in the earlier pack.
  EXPECT_EQ(list.FindPakByArchive("y.arc"), &a);
  EXPECT_EQ(list.FindArchive("y.arc"), a.m_Archives[1].get());
  // Reaches every copy of the path: the checksum is checked in A and the size in B.
  list.SetArchiveInfo("y.arc", 77, 88);
  EXPECT_EQ(a.m_Archives[1]->m_Crc32, 77u);
  EXPECT_EQ(list.m_Paks[2]->m_Archives[0]->m_Size, 88u);
  Archives unsummed;
  list.m_Paks[2]->m_Archives[1]->m_Crc32 = 0;
  list.CollectArchivesWithoutChecksum(unsummed);
  EXPECT_EQ(Paths(unsummed), std::vector<std::string>{"z.arc"});
}

TEST(ContentList, AddPakUpdatesAnArchiveWhereverItIsAndNewArchivesEnterUnmeasured) {
  KL3ContentList local;
  Pak(local, "Base", {{"shared.arc", 100}});
  KL3ContentList server;
  KL3ContentPak& incoming = Pak(server, "Extra", {{"shared.arc", 999}, {"new.arc", 50}});
  incoming.m_Archives[0]->m_Expand = true;
  incoming.m_Archives[0]->m_DeployOnServer = false;
  incoming.m_Type = eContentPakType::MapRegion;
  // The local Base pack already holds shared.arc, so it is updated there and not repeated under
  // Extra. Only its flags come from the server; size 100 and checksum 300 stay, as they describe
  // the local file.
  local.AddPaks(server);
  ASSERT_EQ(local.m_Paks.size(), 2u);
  const KL3ContentArchive& shared = *local.m_Paks[0]->m_Archives[0];
  EXPECT_TRUE(shared.m_Expand);
  EXPECT_FALSE(shared.m_DeployOnServer);
  EXPECT_EQ(shared.m_Size, 100u);
  EXPECT_EQ(shared.m_Crc32, 300u);
  const KL3ContentPak& extra = *local.m_Paks[1];
  EXPECT_EQ(extra.m_ID, "Extra");
  EXPECT_EQ(extra.m_DescriptionEn, "Extra pack");
  // A pack created by the merge takes the ID and description but not the type.
  EXPECT_EQ(extra.m_Type, eContentPakType::Other);
  ASSERT_EQ(extra.m_Archives.size(), 1u);
  EXPECT_EQ(extra.m_Archives[0]->m_Path, "new.arc");
  // The server's 50 and 150 are not taken over; the new archive starts at zero until it is
  // measured.
  EXPECT_EQ(extra.m_Archives[0]->m_Crc32, 0u);
  EXPECT_EQ(extra.m_Archives[0]->m_Size, 0u);
  // Added again, nothing doubles.
  local.AddPak(incoming);
  EXPECT_EQ(local.m_Paks.size(), 2u);
  EXPECT_EQ(local.m_Paks[1]->m_Archives.size(), 1u);
}

TEST(ContentList, CollectingComparesByPathAndChecksum) {
  KL3ContentList local;
  Pak(local, "Both", {{"same.arc", 10}, {"changed.arc", 20}, {"gone.arc", 30}});
  Pak(local, "LocalOnly", {{"mine.arc", 1}});
  KL3ContentList server;
  KL3ContentPak& both = Pak(server, "Both", {{"same.arc", 10}, {"changed.arc", 21}, {"added.arc", 40}});
  both.m_Archives[0]->m_Size = 12345;  // size alone is no change
  Pak(server, "ServerOnly", {{"s1.arc", 5}, {"s2.arc", 6}});
  Archives changed;
  local.CollectChangedArchives(server, changed);
  // Checksums 60 and 63 differ for changed.arc. Archives found on one side only are not changes.
  EXPECT_EQ(Paths(changed), std::vector<std::string>{"changed.arc"});
  // The results point into the server's list, so that list must outlive them.
  EXPECT_EQ(changed[0], both.m_Archives[1].get());
  Archives fetch;
  local.CollectArchivesToFetch(server, fetch);
  // Whole packs missing locally are added to the changed archives, but added.arc, new in a pack
  // both sides have, is not.
  EXPECT_EQ(Paths(fetch), (std::vector<std::string>{"changed.arc", "s1.arc", "s2.arc"}));
}

TEST(ContentList, RemoveUnsizedArchivesKeepsTheOrderOfTheRest) {
  KL3ContentList list;
  // Unsized neighbours at the front and one between sized archives would expose a removal loop
  // that skips an element after erasing.
  Pak(list, "A", {{"a0.arc", 0}, {"a1.arc", 0}, {"a2.arc", 3}, {"a3.arc", 0}, {"a4.arc", 5}});
  Pak(list, "B", {{"b0.arc", 0}});
  list.RemoveUnsizedArchives();
  std::vector<std::string> left;
  for (const auto& a : list.m_Paks[0]->m_Archives) left.push_back(a->m_Path);
  EXPECT_EQ(left, (std::vector<std::string>{"a2.arc", "a4.arc"}));
  // A pack that loses all its archives stays in the list.
  EXPECT_TRUE(list.m_Paks[1]->m_Archives.empty());
}

TEST(ContentList, SampleListAndDownloadArchiveAgree) {
  KL3ContentList list;
  script::ReadLua r;
  ASSERT_TRUE(r.Open(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/generated/local_content.lua", 0));
  ASSERT_TRUE(r.EnterTable("Paks"));
  list.Load(r);
  ASSERT_EQ(list.m_Paks.size(), 2u);
  EXPECT_EQ(list.m_Paks[0]->m_Type, eContentPakType::MapRegion);
  EXPECT_TRUE(list.m_Paks[0]->IsIncomplete());
  const KL3ContentArchive* region = list.FindArchive("saltmarsh.arc");
  ASSERT_NE(region, nullptr);

  // The packed sample download and its companion, as the server offers them.
  const std::string arc = std::string(KL3_BINARY_DIR) + "/demos/bms/downloads/saltmarsh.arc";
  uint32_t sum = 0;
  uint32_t size = 0;
  // Needs the archive already packed in the build folder.
  ASSERT_TRUE(web::DownloadBase::ChecksumPath(arc, sum, size));
  // The companion file holds the checksum in decimal and nothing else, not even a line end.
  EXPECT_EQ(testutil::TempDir::Read(arc + ".crc"), std::to_string(sum));
  vfs::Archive archive;
  ASSERT_TRUE(archive.LoadArchive(arc, 0));
  EXPECT_TRUE(archive.HasEntry("infos/saltmarsh.lua"));
  list.SetArchiveInfo(region->m_Path, sum, size);
  // Measuring this one archive completes the pack, so no other archive in it may lack its values.
  EXPECT_FALSE(list.m_Paks[0]->IsIncomplete());
}

}  // namespace
