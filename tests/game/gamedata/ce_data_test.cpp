// The collector's-edition catalogues: which entries become records, the
// fields they read, the lookups by position, and the sample catalogues'
// pictures in the packed content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/bms/gamedata/ce_data.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/game/gamedata/game_data_fixture.h"

namespace {

// The fixture tests write a small Lua catalogue with WriteFile, call LoadData on the matching set
// and compare the records with the text just written. The sets are reached through Instance(), so
// one object outlives the single test, and every test therefore loads its own content before
// looking anything up. The last test leaves the fixture aside: it mounts the packed archive, loads
// all three catalogues and asks the file system for each picture it collected.
class CEDataTest : public kl3test::GameDataTest {};

// List order is kept, so one comparison with the result checks both which entries survived and
// their order.
template <typename Set>
std::vector<std::string> Names(const Set& set) {
  std::vector<std::string> names;
  for (const auto* info : set.GetList()) names.push_back(info->m_Name);
  return names;
}

}  // namespace

TEST_F(CEDataTest, EntriesWithoutANameOrWithARepeatedNameAreLeftOutOfBothTheListAndTheSet) {
  // Two of the five entries survive. The last one differs from the first only in the case of its
  // name, which is enough to count as a repeat.
  WriteFile("infos/soundtrack.lua",
            "Soundtrack = {\n"
            "  { Name = 'theme_b', Title = 'B', ImageOff = 'b_off.png', ImageOn = 'b_on.png', ImageLocked = 'b_x.png',\n"
            "    Unlock = 'level[3]', Purchase = 'p', Cost = '9', IconPurchase = 'buy.png', CustomInfo = 'loop,len[2.5]' },\n"
            "  { Title = 'nameless' },\n"
            "  'not a table',\n"
            "  { Name = 'theme_a', Title = 'A' },\n"
            "  { Name = 'THEME_B', Title = 'again' },\n"
            "}\n");
  SoundtrackData& set = SoundtrackData::Instance();
  // The count from before the load is the baseline, so only the message added by this load is
  // tested.
  const int before = Logged(util::MSG_BADDATA, "THEME_B is named twice");
  set.LoadData();
  // The list follows the file and is not sorted: theme_b stays ahead of theme_a.
  EXPECT_EQ(Names(set), (std::vector<std::string>{"theme_b", "theme_a"}));
  EXPECT_EQ(set.Count(), 2u);
  EXPECT_EQ(Logged(util::MSG_BADDATA, "THEME_B is named twice"), before + 1);
  const SoundtrackInfo* b = set.Find("Theme_B");
  ASSERT_NE(b, nullptr);
  // 'B' and not 'again' shows that the repeated entry did not overwrite the first.
  EXPECT_EQ(b->m_Title, "B");
  EXPECT_EQ(b->m_ImageOff, "b_off.png");
  EXPECT_EQ(b->m_ImageOn, "b_on.png");
  EXPECT_EQ(b->m_ImageLocked, "b_x.png");
  EXPECT_EQ(b->m_Unlock, "level[3]");
  EXPECT_EQ(b->m_Purchase, "p");
  EXPECT_EQ(b->m_Cost, "9");
  EXPECT_EQ(b->m_IconPurchase, "buy.png");
  // The text 'loop,len[2.5]' splits at the comma into two items: a bare word read as a flag and a
  // word with its value in brackets. The fallbacks passed below differ from the expected values,
  // so a missing item cannot pass.
  EXPECT_EQ(b->m_CustomInfo.Count(), 2u);
  EXPECT_TRUE(b->m_CustomInfo.GetFlag("loop", false));
  EXPECT_FLOAT_EQ(b->m_CustomInfo.GetFloat("len", 0.0f), 2.5f);
  EXPECT_EQ(set.Find("theme_a")->m_CustomInfo.Count(), 0u);
}

TEST_F(CEDataTest, WallpapersReadBothVariantsAndPositionsOutsideTheListAnswerNull) {
  WriteFile("infos/wallpapers.lua",
            "Wallpapers = {\n"
            "  { Name = 'both', Icon = 'i.png', Preview = 'p.jpg', Image4x3 = 'n.jpg', Image16x9 = 'w.jpg',\n"
            "    IconLocked4x3 = 'ln.png', IconLocked16x9 = 'lw.png' },\n"
            "  { Name = 'wide_only', Image16x9 = 'only_w.jpg' },\n"
            "}\n");
  WallpaperData& set = WallpaperData::Instance();
  set.LoadData();
  // This has to stop the test on failure, because the records are dereferenced below.
  ASSERT_EQ(set.GetCount(), 2);
  const WallpaperInfo* both = set.GetInfo(0);
  EXPECT_EQ(both->m_Icon, "i.png");
  EXPECT_EQ(both->m_Preview, "p.jpg");
  EXPECT_EQ(both->m_Image[WallpaperInfo::eVariant::Standard], "n.jpg");
  EXPECT_EQ(both->m_Image[WallpaperInfo::eVariant::Wide], "w.jpg");
  // The 4x3 key fills slot 0 and the 16x9 key slot 1.
  EXPECT_EQ(both->m_IconLocked[0], "ln.png");
  EXPECT_EQ(both->m_IconLocked[1], "lw.png");
  // A missing variant stays empty; it does not borrow the other variant's picture.
  EXPECT_EQ(set.GetInfo(1)->m_Image[WallpaperInfo::eVariant::Standard], "");
  EXPECT_EQ(set.GetInfo(1)->m_Image[WallpaperInfo::eVariant::Wide], "only_w.jpg");
  // With two records the valid positions are 0 and 1, so -1 and 2 test just outside each end.
  EXPECT_EQ(set.GetInfo(-1), nullptr);
  EXPECT_EQ(set.GetInfo(2), nullptr);
  EXPECT_STREQ(WallpaperInfo::VariantWord(2), "unknown");
}

TEST_F(CEDataTest, AMissingOrBrokenCatalogueLeavesTheSetEmpty) {
  ConceptArtData& set = ConceptArtData::Instance();
  // A good load comes first, so the zero counts below show that a failed load also drops the
  // records already held.
  WriteFile("infos/conceptart.lua", "ConceptArt = { { Name = 'sketch', Icon = 'i.png', IconLocked = 'l.png' } }\n");
  set.LoadData();
  ASSERT_EQ(set.GetCount(), 1);
  EXPECT_EQ(set.GetInfo(0)->m_IconLocked, "l.png");
  // The three cases are no file at all, a script that does not parse, and a valid script that
  // never defines the expected table.
  for (const char* text : {static_cast<const char*>(nullptr), "ConceptArt = {", "Other = { { Name = 'x' } }\n"}) {
    SCOPED_TRACE(text ? text : "no file");
    std::filesystem::remove(m_Dir / "infos/conceptart.lua");
    if (text) WriteFile("infos/conceptart.lua", text);
    set.LoadData();
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(set.Count(), 0u);
    EXPECT_EQ(set.GetInfo(0), nullptr);
  }
}

TEST(CESampleData, EveryPictureTheSampleCataloguesNameIsInThePackedContent) {
  vfs::VFS& files = vfs::VFS::Instance();
  // Clears earlier mounts, so that FileExists can answer only from the archive added next.
  files.UnmountAll();
  ASSERT_NE(files.AddArchive(gametest::ContentArchive()), nullptr);
  std::vector<std::string> pictures;
  SoundtrackData::Instance().LoadData();
  WallpaperData::Instance().LoadData();
  ConceptArtData::Instance().LoadData();
  // The counts matter to the loops: an empty set would add no pictures and leave nothing to check.
  EXPECT_EQ(SoundtrackData::Instance().GetCount(), 3);
  for (const SoundtrackInfo* t : SoundtrackData::Instance().GetList()) pictures.insert(pictures.end(), {t->m_ImageOff, t->m_ImageOn});
  EXPECT_EQ(WallpaperData::Instance().GetCount(), 3);
  for (const WallpaperInfo* w : WallpaperData::Instance().GetList()) {
    pictures.insert(pictures.end(), {w->m_Icon, w->m_Preview, w->m_Image[0], w->m_Image[1]});
  }
  EXPECT_EQ(ConceptArtData::Instance().GetCount(), 3);
  for (const ConceptArtInfo* c : ConceptArtData::Instance().GetList()) pictures.insert(pictures.end(), {c->m_Icon, c->m_Preview});
  // The avatars are in no catalogue read here, so their names are built with a two-digit number: 1
  // gives bm_avatar01.jpg and 10 gives bm_avatar10.jpg.
  for (int i = 1; i <= 10; ++i) pictures.push_back("ce_avatars/bm_avatar" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".jpg");
  for (const std::string& picture : pictures) EXPECT_TRUE(files.FileExists(picture)) << picture;
  // Leaves no archive mounted for tests that run later in the same process.
  files.UnmountAll();
}
