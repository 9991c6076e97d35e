// The more-games catalogue read from its files (and from a pack archive), and
// its screens driven through the popup manager on the recording device.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gameflow/game_link_manager.h"
#include "engine/gameflow/ui_game_link.h"
#include "engine/platform/system/open_url.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_streamwidget.h"
#include "engine/vfs/archive_writer.h"
#include "engine/vfs/vfs.h"
#include "tests/gameflow/popup_flow_support.h"

namespace {

using gameflow::GameLinkData;
using gameflow::GameLinkInfo;
using gameflow::GameLinkManager;
using gameflow::GameUrlData;
using gameflow::UIGameLink;

// The application's answers the catalogue asks for.
class LinkHost : public flowtest::RecordingHost {
 public:
  using RecordingHost::RecordingHost;
  // Answers the "Language" key alone from the field; other keys get the caller's fallback, as if
  // nothing were configured.
  std::string GetConfigString(const std::string& key, const std::string& fallback) override {
    return key == "Language" ? language : fallback;
  }
  bool IsCollectorsEdition() override { return collectors; }
  // Notes the name and reports success without loading anything, so a test can name a sprite list
  // that exists nowhere on disk.
  bool AddSpriteList(const std::string& file) override {
    spriteLists.push_back(file);
    return true;
  }
  std::string language = "AUTO";
  bool collectors = false;
  std::vector<std::string> spriteLists;
};

// The opener is a static function pointer and can carry no fixture, so the addresses it receives
// collect in this function-local list. It outlives a test, which is why SetUp clears it.
std::vector<std::string>& Opened() {
  static std::vector<std::string> s_Opened;
  return s_Opened;
}
// Stands in for platform::OpenUrl: it notes the address and reports success, so no browser is
// started.
bool FakeOpen(const std::string& url) {
  Opened().push_back(url);
  return true;
}

// A leaf with an address, declared before its parents, under a middle panel
// under a top panel shown by the menu; a second leaf after the middle panel.
constexpr const char* kChain = R"lua(GameLinks = {
  { Name = "leaf", Parent = "middle", ImageWidgetName = "leaf_img", TextWidgetName = "leaf_text", Text = "Leaf",
    Win32Url = "https://example.org/leaf", OSXUrl = "https://example.org/mac" },
  { Name = "top", UIFile = "top", CloseBtn = "close_btn", ParentUI = "menu", ImageWidgetName = "badge" },
  { Name = "middle", Parent = "top", UIFile = "middle", CloseBtn = "close_btn", ImageWidgetName = "tile_img",
    Text_se = "Plain", Text_ce = "Collected" },
  { Name = "second", Parent = "middle", Win32Url = "https://example.org/second" },
  { Name = "" },
  { Name = "leaf", Text = "the same name again" },
})lua";

// The catalogue, its manager, the screens and the file system are process-wide instances, so this
// fixture clears them both before and after a test. A test writes its Lua files first and then
// calls Load; files written later are not seen until the data is loaded again.
class GameLinkTest : public popuptest::PopupFlowTest {
 protected:
  void SetUp() override {
    PopupFlowTest::SetUp();
    // The base SetUp has just installed the plain recording host, so this has to come after it;
    // otherwise language and edition would not come from linkHost.
    Manager().SetHost(&linkHost);
    UIGameLink::DestroyInstance();
    UIGameLink::s_OpenUrl = &FakeOpen;
    Opened().clear();
    GameLinkManager::Instance().Reset();
    vfs::VFS::Instance().UnmountAll();
  }
  // Undoes SetUp while linkHost is still alive. The base TearDown comes last, since it shuts the
  // flow manager down and takes the host pointer away before the member is destroyed.
  void TearDown() override {
    UIGameLink::DestroyInstance();
    UIGameLink::s_OpenUrl = &platform::OpenUrl;
    GameLinkManager::Instance().Reset();
    vfs::VFS::Instance().UnmountAll();
    // Leaves the next suite's first use an empty catalogue.
    std::filesystem::remove_all(m_Dir / "distro");
    // With the folder gone both loads find no files, which empties the tables that Reset and
    // DestroyInstance are not relied on to clear.
    GameUrlData::Instance().LoadData();
    GameLinkData::Instance().LoadData();
    PopupFlowTest::TearDown();
  }
  // Starts the manager and reads the files as the first screen would.
  GameLinkData& Load() {
    // Init settles language, edition and pack, which decide the addresses and texts. The address
    // table comes next, because an entry with neither a usable address nor a valid child is
    // invalid, and the entries are read last.
    GameLinkManager::Instance().Init(false);
    GameUrlData::Instance().LoadData();
    GameLinkData::Instance().LoadData();
    return GameLinkData::Instance();
  }
  // Gives null for a name the catalogue doesn't hold, so a test that expects the entry can use the
  // pointer directly, while others compare it with null.
  static GameLinkInfo* Entry(const std::string& name) { return GameLinkData::Instance().Find(name); }
  // Turns entries into their names in list order, so a comparison checks the order too and a
  // failure prints readable text.
  static std::vector<std::string> Names(const std::vector<GameLinkInfo*>& list) {
    std::vector<std::string> names;
    for (const GameLinkInfo* e : list) names.push_back(e->m_Name);
    return names;
  }

  // Writes into the fixture's own call list, which is a base-class member and so already
  // constructed here.
  LinkHost linkHost{calls};
};

// kChain has six entries and four survive. "leaf" and "second" are valid through their addresses,
// "middle" through them, and "top" through "middle" together with its ParentUI. "leaf" stands
// before its parent in the file, so parents can't be resolved while the entries are still being
// read.
TEST_F(GameLinkTest, ValidityClimbsFromLinkedLeavesAndChildrenKeepFileOrder) {
  File("distro/game_links.lua", kChain);
  GameLinkData& links = Load();
  ASSERT_EQ(links.GetRecords().Count(), 4u) << "the nameless entry and the second 'leaf' are dropped";
  EXPECT_EQ(Entry("leaf")->m_Text, "Leaf");
  EXPECT_EQ(Entry("middle")->m_Text, "Plain") << "no Text: the key of the edition";
  EXPECT_EQ(Names(Entry("middle")->m_Children), (std::vector<std::string>{"leaf", "second"}));
  EXPECT_EQ(Names(Entry("top")->m_Children), (std::vector<std::string>{"middle"}));
  for (const char* name : {"leaf", "middle", "top", "second"}) EXPECT_TRUE(Entry(name)->m_Valid) << name;
  // Without urls.lua each entry's own platform keys are its addresses.
  EXPECT_EQ(Entry("leaf")->m_Urls[1], "https://example.org/mac");
  EXPECT_EQ(GameLinkInfo::UrlKey(9), std::string("Win32Url"));
}

TEST_F(GameLinkTest, ALeafWithoutAddressLeavesTheChainInvalidWithItsMessages) {
  // One entry for each way to fail. "leaf" has no address, which leaves "middle" without a valid
  // child and then "top" as well. "orphan" and "loose" do have addresses, but one names an unknown
  // parent and the other has no place to be shown in.
  File("distro/game_links.lua", R"lua(GameLinks = {
  { Name = "top", UIFile = "top", ParentUI = "menu" },
  { Name = "middle", Parent = "top", UIFile = "middle" },
  { Name = "leaf", Parent = "middle" },
  { Name = "orphan", Parent = "nobody", Win32Url = "https://example.org/o" },
  { Name = "loose", UIFile = "loose", Win32Url = "https://example.org/l" },
})lua");
  // Drops what SetUp logged, so the counts below belong to this load.
  log.Clear();
  Load();
  for (const char* name : {"leaf", "middle", "top", "orphan", "loose"}) EXPECT_FALSE(Entry(name)->m_Valid) << name;
  const std::string prefix = GameLinkData::kLogPrefix;
  // A count of exactly one also holds that an entry is reported once, even though invalidity
  // passes up through several levels. The missing parent is logged as an error, the other cases as
  // warnings.
  EXPECT_EQ(log.Count(util::MSG_WARNING, prefix + "leaf entry will not show because it doesnt have any children or URL"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, prefix + "middle entry will not show because all its children are invalid"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, prefix + "top entry will not show because all its children are invalid"), 1);
  EXPECT_EQ(log.Count(util::MSG_ERROR, prefix + "orphan entry will not show because cannot find parent entry nobody"), 1);
  EXPECT_EQ(log.Count(util::MSG_WARNING, prefix + "loose have neither Parent nor ParentUI"), 1);
}

TEST_F(GameLinkTest, AddressesComeByEntryPlatformEditionAndLanguage) {
  File("distro/game_links.lua", kChain);
  // "leaf" has three Win32Url rows that differ in edition or language, so a lookup that ignored
  // either column would return a wrong address in some case below. "second" has a row for another
  // platform only.
  File("distro/urls.lua", R"lua(Urls = {
  { Name = "leaf", Platform = "Win32Url", Version = "se", Language = "english", URL = "https://example.org/se" },
  { Name = "leaf", Platform = "Win32Url", Version = "ce", Language = "english", URL = "https://example.org/ce" },
  { Name = "leaf", Platform = "Win32Url", Version = "ce", Language = "german", URL = "https://example.org/de" },
  { Name = "second", Platform = "OSXUrl", Version = "se", Language = "english", URL = "https://example.org/mac" },
})lua");
  struct Case {
    const char* language;
    bool collectors;
    const char* leafUrl;
    const char* edition;
  };
  // "AUTO" and "auto" both end up as english, so the letter case of the setting doesn't matter.
  // The third case changes only the language from the second, which moves "leaf" from the english
  // ce row to the german one.
  for (const Case& c : {Case{"AUTO", false, "https://example.org/se", "se"},
                        Case{"auto", true, "https://example.org/ce", "ce"},
                        Case{"german", true, "https://example.org/de", "ce"}}) {
    // The host's answers are set before Load, because Init asks for them; the Reset in between
    // drops what the previous case settled.
    linkHost.language = c.language;
    linkHost.collectors = c.collectors;
    GameLinkManager::Instance().Reset();
    Load();
    EXPECT_EQ(GameLinkManager::Instance().m_Edition, c.edition);
    EXPECT_EQ(Entry("leaf")->GetUrl(), c.leafUrl) << c.language;
    // kChain gives "second" a Win32Url of its own, yet the result is empty: once urls.lua is
    // there, its rows replace the entries' own keys instead of adding to them.
    EXPECT_EQ(Entry("second")->GetUrl(), "") << "no row for Win32Url";
    EXPECT_FALSE(Entry("second")->m_Valid);
    EXPECT_EQ(Entry("middle")->m_Text, c.collectors ? "Collected" : "Plain");
  }
  // Still the language of the last case. A Reset and a new Init then turn "AUTO" back into
  // english, so the old choice does not stick.
  EXPECT_EQ(GameLinkManager::Instance().m_Language, "german");
  GameLinkManager::Instance().Reset();
  linkHost.language = "AUTO";
  GameLinkManager::Instance().Init(false);
  EXPECT_EQ(GameLinkManager::Instance().m_Language, "english");
}

TEST_F(GameLinkTest, ThePackAddsItsEntriesAsUserFilesAndKeepsTheFirstOfAName) {
  File("distro/game_links.lua", kChain);
  // Without the archive the pack counts as absent.
  Load();
  EXPECT_FALSE(GameLinkManager::Instance().IsPackPresent());
  EXPECT_EQ(Entry("extra"), nullptr);

  // "extra" hangs under a parent from the first file, and "leaf" repeats a name that file already
  // uses, so one entry should be added and the other dropped.
  const std::string pack = R"lua(GameLinks = {
  { Name = "extra", Parent = "top", Win32Url = "https://example.org/extra" },
  { Name = "leaf", Text = "from the pack" },
})lua";
  const std::string fonts = "Fonts = { default = { { Name = 'packfont', Width = 10, Height = 12 } } }\n";
  // With the Lua string library the name would come out as "xxx"; without it the call fails and
  // the script yields no entry.
  const std::string library = "GameLinks = { { Name = string.rep('x', 3), Parent = 'top' } }\n";
  vfs::ArchiveWriter writer;
  using Storage = vfs::ArchiveWriter::eStorage;
  // The two entries use different storage modes, so the archive holds both kinds.
  ASSERT_TRUE(writer.AddEntry("moregames_distro/game_links.lua", pack.data(), pack.size(), Storage::Smallest));
  ASSERT_TRUE(writer.AddEntry("moregames_fonts/moregames_fonts.lua", fonts.data(), fonts.size(), Storage::Plain));
  ASSERT_TRUE(writer.WriteFile(m_Dir / "moregames.arc"));
  // The load above settled that there is no pack; after the Reset, Init looks again and finds the
  // archive just written.
  GameLinkManager::Instance().Reset();
  log.Clear();
  Load();
  EXPECT_TRUE(GameLinkManager::Instance().IsPackPresent());
  EXPECT_TRUE(vfs::VFS::Instance().HasArchive("moregames.arc"));
  // LinkHost merely records this request, so the archive needs no sprite list of its own.
  EXPECT_EQ(linkHost.spriteLists, (std::vector<std::string>{"moregames/spritelist.lua"}));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "cannot find fonts list"), 0);
  ASSERT_NE(Entry("extra"), nullptr);
  EXPECT_TRUE(Entry("extra")->m_Valid);
  EXPECT_EQ(Entry("leaf")->m_Text, "Leaf") << "the first file's entry stays";
  // Entries of the first file come before those of the pack, so "extra" follows "middle".
  EXPECT_EQ(Names(Entry("top")->m_Children), (std::vector<std::string>{"middle", "extra"}));

  // The pack's scripts get no library functions.
  File("moregames_distro/game_links.lua", library);
  GameLinkData& links = GameLinkData::Instance();
  // Points the second read at the pack's folder directly, without going through Init again.
  links.m_SecondFolder = "moregames_distro/";
  // With the archive unmounted, the loose file written above is what this path gives.
  vfs::VFS::Instance().UnmountAll();
  links.LoadData();
  EXPECT_EQ(Entry("xxx"), nullptr);
  // The four entries of kChain alone: LoadData starts afresh, so "extra" from the archive is gone,
  // and the failing script does not harm the first file's entries.
  EXPECT_EQ(links.GetRecords().Count(), 4u);
}

// ---- the screens ----

class GameLinkScreenTest : public GameLinkTest {
 protected:
  void SetUp() override {
    GameLinkTest::SetUp();
    gameflow::InstallUIHooks();
  }
  // The panel of an entry: the list of entries, the trailers with their
  // arrows, the screenshot list and a close button.
  void Panels() {
    // The children carry the names that "middle" gives as ImageWidgetName and TextWidgetName in
    // Catalogue, so a copy of this sample can show that entry in the list of "top".
    const std::string tile =
        "{ Name = 'tile', Pos = { 0, 0 }, Size = { 0.2, 0.1 }, Children = { " + Child("tile_img") + Child("tile_text") +
        " } },";
    // Shared by the strip in "middle" and the big list in "bigshots"; screenshot_image is the
    // child that SetupScreenshotItem fills.
    const std::string shot = "{ Name = 'shot', Pos = { 0, 0 }, Size = { 0.1, 0.1 }, Children = { " +
                             Child("screenshot_image") + " } },";
    PopupFile("ui/top.ui", "top",
              tile + "{ Name = 'scrolllist', Type = 'scrolllist', Pos = { 0, 0 }, Size = { 0.8, 0.4 }, "
                     "Sample = 'tile', CanScrollVert = 1, VisColC = 2, VisRowC = 2, ColC = 2 }," +
                  Child("close_btn"));
    // This panel has no entry list: leaf_img and leaf_text sit in it directly. There is no
    // gone_img, so the entry "hidden" has no widget to appear in.
    PopupFile("ui/middle.ui", "middle",
              "{ Name = 'trailers', Type = 'stream', Pos = { 0.2, 0 }, Size = { 0.4, 0.3 } }," + Child("trailer_left") +
                  Child("trailer_right") + Child("leaf_img") + Child("leaf_text") + shot +
                  "{ Name = 'shots', Type = 'scrolllist', Pos = { 0, 0.6 }, Size = { 0.8, 0.1 }, Sample = 'shot', "
                  "CanScrollHorz = 1, VisColC = 4, VisRowC = 1, RowC = 1 }," +
                  Child("close_btn"));
    PopupFile("ui/bigshots.ui", "bigshots", shot + "{ Name = 'shots', Type = 'scrolllist', Pos = { 0, 0 }, Size = { 0.5, 0.5 }, "
                                             "Sample = 'shot', CanScrollHorz = 1, VisColC = 1, VisRowC = 1, RowC = 1 }," +
                                             Child("exit_btn"));
  }
  // Puts the trailers on "leaf" and the screenshot count on "middle". "hidden" is valid through
  // its address although its widget is missing. The catalogue is loaded before LoadPanels, which
  // needs the entries to know the panels.
  void Catalogue(const std::string& trailers, int32_t shots) {
    File("distro/game_links.lua", R"lua(GameLinks = {
  { Name = "leaf", Parent = "middle", ImageWidgetName = "leaf_img", TextWidgetName = "leaf_text", Text = "Leaf",
    Win32Url = "https://example.org/leaf", Trailer = ")lua" + trailers + R"lua(" },
  { Name = "top", UIFile = "top", CloseBtn = "close_btn", ParentUI = "menu", ImageWidgetName = "badge" },
  { Name = "middle", Parent = "top", UIFile = "middle", CloseBtn = "close_btn", ImageWidgetName = "tile_img",
    TextWidgetName = "tile_text", Text = "Middle",
    ScreenshotList = "shots", ScreenshotPopup = "bigshots", ScreenshotBaseName = "shot", ScreenshotCount = )lua" +
                                         std::to_string(shots) + R"lua( },
  { Name = "hidden", Parent = "middle", ImageWidgetName = "gone_img", Win32Url = "https://example.org/hidden" },
})lua");
    Load();
    UIGameLink::Instance().LoadPanels();
  }
  // Carries out the queued shows and hides.
  static void Settle() {
    // Showing and hiding are requests the popup manager queues, so checks made before this see the
    // old state. No popup animations are loaded, so three short ticks are enough.
    for (int i = 0; i < 3; ++i) Popups().Tick(0.05f);
  }
  // Gives null when the popup doesn't exist or has no root.
  static ui::UIWidget* Root(const std::string& name) {
    gameflow::UIPopup* popup = Popups().FindPopup(name, false, false);
    return popup ? popup->m_Root : nullptr;
  }
};

TEST_F(GameLinkScreenTest, AnEmptyCatalogueHidesUpsellWidgetsAndTheMenuBadgeOpensTheTopPanel) {
  const std::string menu = "Panel = { Name = 'menu', Children = { { Name = 'badge', Tags = 'upsell' }, { Name = 'play' } } }\n";
  File("ui/menu.ui", menu);
  // No catalogue file exists yet, so there is nothing to sell: the widget tagged "upsell" is
  // hidden and the untagged one is left alone.
  Load();
  ui::UIWidget* panel = UI().AddPanel("ui/menu.ui");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->FindChild("badge")->IsVisible());
  EXPECT_TRUE(panel->FindChild("play")->IsVisible());
  // Drops the panel set up for the empty catalogue; the file is loaded again below, so the badge
  // is judged against the full one.
  UI().RemoveAllPanels();

  Panels();
  Catalogue("a.ogv", 0);
  panel = UI().AddPanel("ui/menu.ui");
  ASSERT_NE(panel, nullptr);
  ui::UIWidget* badge = panel->FindChild("badge");
  EXPECT_TRUE(badge->IsVisible());
  // "top" names the panel "menu" as ParentUI and "badge" as its image widget, which ties the two
  // together; the click below finds its entry through this pointer.
  EXPECT_EQ(badge->m_UserData, Entry("top"));
  badge->FireEvent(ui::eWidgetEvent::LmbRelease);
  Settle();
  ui::UIWidget* top = Root("top");
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->IsVisible());
  auto* list = dynamic_cast<ui::UIScrollList*>(top->FindChild("scrolllist"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(list->GetItemData(0), Entry("middle"));
}

TEST_F(GameLinkScreenTest, OneTrailerShowsNoArrowsThreeWrapAround) {
  Panels();
  // The second text mixes comma, semicolon and bar as separators, with spaces around them. The
  // trailing bar adds no empty trailer, so three remain.
  for (const char* trailers : {"a.ogv", "a.ogv, b.ogv;c.ogv |"}) {
    Catalogue(trailers, 0);
    UIGameLink::Instance().Open("middle");
    Settle();
    ui::UIWidget* middle = Root("middle");
    ASSERT_NE(middle, nullptr);
    auto* stream = dynamic_cast<ui::UIStreamWidget*>(middle->FindChild("trailers"));
    ASSERT_NE(stream, nullptr);
    // "a.ogv" is exactly 5 characters long, so only the longer list counts as many.
    const bool many = std::string(trailers).size() > 5;
    ASSERT_EQ(stream->GetEntries().size(), many ? 3u : 1u);
    EXPECT_TRUE(stream->IsVisible());
    EXPECT_TRUE(stream->m_Random);
    EXPECT_EQ(middle->FindChild("trailer_left")->IsVisible(), many);
    EXPECT_EQ(middle->FindChild("trailer_right")->IsVisible(), many);
    // The stream belongs to the panel of "middle", but the trailer's tag is "leaf", the entry that
    // lists it.
    EXPECT_EQ(stream->GetEntries()[0].m_Tag, Entry("leaf")) << "the panel plays its entries' trailers";
    // The leaf shows with its text; the child whose widget is missing shows nothing.
    EXPECT_EQ(middle->FindChild("leaf_text")->GetSourceText(), "Leaf");
    if (many) {
      middle->FindChild("trailer_left")->FireEvent(ui::eWidgetEvent::LmbRelease);
      EXPECT_EQ(stream->GetWanted(), 2) << "left from the first goes to the last";
      middle->FindChild("trailer_right")->FireEvent(ui::eWidgetEvent::LmbRelease);
      EXPECT_EQ(stream->GetWanted(), 0) << "right from the last goes to the first";
    }
    // Closed before the next round, so the panel is opened anew with the other trailer list.
    Popups().HidePopup("middle", 0, 0, true);
    Settle();
  }
}

TEST_F(GameLinkScreenTest, TwelveScreenshotsUseShot01ToShot12) {
  // One small picture backs all twelve sprites, because the test compares sprite names and not
  // pixels.
  Solid("pic.png", 4, 4);
  std::string sprites = "Sprites = {\n";
  for (int i = 1; i <= 12; ++i) {
    char row[96];
    // Two digits with a leading zero, 1 becoming shot01 and 12 becoming shot12: the names the
    // screens are expected to build from ScreenshotBaseName.
    std::snprintf(row, sizeof(row), "  { Name = 'shot%02d', ImageFile = 'pic.png', SpriteC = 1 },\n", i);
    sprites += row;
  }
  File("shots.lua", sprites + "}\n");
  ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("shots.lua", false));
  Panels();
  Catalogue("a.ogv", 12);
  UIGameLink::Instance().Open("middle");
  Settle();
  auto* shots = dynamic_cast<ui::UIScrollList*>(Root("middle")->FindChild("shots"));
  ASSERT_NE(shots, nullptr);
  ASSERT_EQ(shots->GetItemCount(), 12);
  EXPECT_EQ(shots->m_UserData, Entry("middle"));
  for (int32_t i = 0; i < 12; ++i) {
    // Builds a bare item by hand for each index, because the strip has just four visible columns
    // and its own widgets need not cover all twelve.
    ui::UIWidget* item = Make(nullptr, "item", math::Vec2(0, 0), math::Vec2(0.1f, 0.1f));
    ui::UIWidget* image = Make(item, "screenshot_image", math::Vec2(0, 0), math::Vec2(0.1f, 0.1f));
    UIGameLink::SetupScreenshotItem(item, *Entry("middle"), i);
    char expected[16];
    // Items count from 0 and sprites from 1, so item 0 is shot01, item 9 is shot10 and item 11 is
    // shot12. The three state images must all carry that name.
    std::snprintf(expected, sizeof(expected), "shot%02d", i + 1);
    for (int32_t state = 0; state < 3; ++state) EXPECT_EQ(image->m_StateImages[state].GetName(), expected);
  }
  // A click on the strip shows the big list, filled the same way.
  shots->FireEvent(ui::eWidgetEvent::LmbRelease);
  Settle();
  ui::UIWidget* popup = Root("bigshots");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsVisible());
  auto* big = dynamic_cast<ui::UIScrollList*>(popup->FindChild("shots"));
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->GetItemCount(), 12);
  // Gives the list one update before its first item widget is asked for; a zero step lets no time
  // pass.
  big->Tick(0.0f);
  ui::UIWidget* first = big->GetItemWidget(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->FindChild("screenshot_image")->m_StateImages[0].GetName(), "shot01");
}

TEST_F(GameLinkScreenTest, MusicStaysOffUntilTheLastPanelClosesAndLinksGoToTheOpener) {
  Panels();
  Catalogue("a.ogv", 0);
  UIGameLink& links = UIGameLink::Instance();
  // Decided when the catalogue is loaded: the trailer on "leaf" is enough, before any panel is
  // open.
  EXPECT_TRUE(links.m_MusicOffWhileOpen) << "an entry has a trailer";
  links.Open("top");
  Settle();
  EXPECT_TRUE(links.m_MusicTurnedOff);
  links.Open("middle");
  Settle();
  // The list follows the order of opening, and "top" stays in it while "middle" lies above it.
  ASSERT_EQ(Names(links.GetOpenPanels()), (std::vector<std::string>{"top", "middle"}));
  Popups().HidePopup("middle", 0, 0, true);
  Settle();
  EXPECT_EQ(Names(links.GetOpenPanels()), (std::vector<std::string>{"top"}));
  EXPECT_TRUE(links.m_MusicTurnedOff) << "a game-link panel is still open";
  Popups().HidePopup("top", 0, 0, true);
  Settle();
  EXPECT_TRUE(links.GetOpenPanels().empty());
  EXPECT_FALSE(links.m_MusicTurnedOff);

  // "leaf" has an address and no UIFile, so opening it by name goes to the opener and shows no
  // popup. OpenEntry does the same for an entry given by pointer.
  links.Open("leaf");
  links.OpenEntry(Entry("hidden"));
  // Made invalid by hand after one successful open, so the refusal below can come from this flag
  // alone.
  Entry("hidden")->m_Valid = false;
  log.Clear();
  links.OpenEntry(Entry("hidden"));
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Attempt to show an invalid entry!"), 1);
  // Two addresses for three attempts: the refused one logged its error and never reached the
  // opener.
  EXPECT_EQ(Opened(), (std::vector<std::string>{"https://example.org/leaf", "https://example.org/hidden"}));
}

}  // namespace
