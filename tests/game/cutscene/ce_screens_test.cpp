// The collector's-edition extras menu and its galleries over the sample
// layouts on the recording device: what each gallery lists, where a click
// leads and where the lists stand, the desktop wallpaper and the avatar
// copies under a home folder of the test's own with a stand-in gsettings.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/cutscene/avatar_ui.h"
#include "demos/bms/cutscene/bonus_menu.h"
#include "demos/bms/cutscene/conceptart_ui.h"
#include "demos/bms/cutscene/soundtrack_ui.h"
#include "demos/bms/cutscene/wallpaper_ui.h"
#include "demos/bms/gamedata/ce_data.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/lang/strman.h"
#include "engine/platform/system/desktop_files.h"
#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/util/memory_reader.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/vfs.h"
#include "tests/game/cutscene/ce_support.h"
#include "tests/game/gamedata/game_data_fixture.h"
#include "tests/platform/handler_fixture.h"
#include "tests/util/fake_program.h"
#include "tests/util/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// Pictures of the packed content, so that the items' images load.
constexpr const char* kPreviews[] = {"ce_extras/wallpaper01_preview.jpg", "ce_extras/wallpaper02_preview.jpg",
                                     "ce_extras/wallpaper03_preview.jpg", "ce_extras/concept01_preview.jpg",
                                     "ce_extras/concept02_preview.jpg",   "ce_extras/concept03_preview.jpg",
                                     "ce_extras/wallpaper01_4x3.jpg",     "ce_extras/wallpaper02_4x3.jpg"};

// Fixes the name of the game's folder below the user's documents, which is where the confirm test
// looks for the copied wallpaper.
class DocumentsHandler : public testutil::TestHandler {
 public:
  std::string GetDocumentsFolderName() override { return "brindlemoorsaga"; }
};

// The wallpaper viewer over the test's window handler.
class TestViewer : public KL3CEWallpaperPopupUI {
 public:
  using KL3CEWallpaperPopupUI::KL3CEWallpaperPopupUI;
  // Public and owned by the viewer, so a test can set the desktop's shape on it before the viewer
  // is shown.
  DocumentsHandler window;

 protected:
  WindowHandler* GetWindow() override { return &window; }
};

// Holds a menu over catalogues that each test can rewrite with WriteCatalogues. Input is simulated
// by firing widget and list events, and nothing becomes visible or hidden until Frame has run.
class CEScreensTest : public kl3test::GameDataTest {
 protected:
  // The order matters: the graphics device comes first, then the files, then the catalogues and
  // texts read from them, and the menu last.
  void SetUp() override {
    GameDataTest::SetUp();
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    Graphics::SetScreenSize(1366, 768);
    // The layouts and pictures of the packed content, taken out into the
    // test's folder beside its own catalogues.
    std::vector<std::string> needed(std::begin(kPreviews), std::end(kPreviews));
    for (const char* name : {"bonus_ce", "wallpaper_ce", "wallpaper_popup", "concept_art_ce", "concept_art_popup_ce",
                             "avatars_ce", "soundtrack", "prompt", "yesno"}) {
      needed.push_back(std::string("ui/") + name + ".ui");
    }
    for (int i = 1; i <= 3; ++i) {
      needed.push_back("ce_extras/wallpaper0" + std::to_string(i) + "_icon.png");
      needed.push_back("ce_extras/concept0" + std::to_string(i) + "_icon.png");
    }
    for (int i = 1; i <= 10; ++i) needed.push_back(util::Format("ce_avatars/bm_avatar%02i.jpg", i));
    // This unmounts the archive again when it is done, so from here on the layouts and pictures
    // are read from m_Dir.
    kl3test::TakeOutOfContent(needed, m_Dir.Path());
    WriteCatalogues(3, 3);
    lang::StrMan::Instance().AddLangBin(std::string(KL3_BINARY_DIR) + "/demos/bms/generated/localization/english.bin");
    // Opens a file in infos/ without creating that folder, so it has to come after
    // WriteCatalogues, which writes there.
    kl3test::ShowPopupsAtOnce(m_Dir.Path());
    fs::create_directories(m_Dir / "home");
    menu = std::make_unique<KL3CEBonusUI>();
  }
  // The menu goes first, while the popup and panel managers still hold what its destructor closes.
  // Resources are deleted before the graphics device shuts down.
  void TearDown() override {
    menu.reset();
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    lang::StrMan::Instance().Clear();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    GameDataTest::TearDown();
  }

  // Writes both catalogues and reloads their shared data, replacing the previous rows; 0 gives an
  // empty table. Previews come from kPreviews[i - 1], so neither count may exceed its eight
  // entries. Wallpaper icons are taken out only for 1 to 3, while the concept icons repeat: sketch
  // 4 gives (4 - 1) % 3 + 1 = 1, sketch 8 gives 2. The img/ files named here do not exist until a
  // test writes them.
  void WriteCatalogues(int wallpapers, int sketches) {
    std::string text = "Wallpapers = {\n";
    for (int i = 1; i <= wallpapers; ++i) {
      const std::string n = std::to_string(i);
      text += "  { Name = 'w" + n + "', Icon = 'ce_extras/wallpaper0" + n + "_icon.png', Preview = '" + kPreviews[i - 1] +
              "', Image4x3 = 'img/n" + n + ".jpg', Image16x9 = 'img/w" + n + ".jpg' },\n";
    }
    WriteFile("infos/wallpapers.lua", text + "}\n");
    text = "ConceptArt = {\n";
    for (int i = 1; i <= sketches; ++i) {
      const std::string n = std::to_string(i);
      text += "  { Name = 'c" + n + "', Icon = 'ce_extras/concept0" + std::to_string((i - 1) % 3 + 1) +
              "_icon.png', Preview = '" + kPreviews[i - 1] + "' },\n";
    }
    WriteFile("infos/conceptart.lua", text + "}\n");
    WallpaperData::Instance().LoadData();
    ConceptArtData::Instance().LoadData();
  }

  // One frame: queued shows and hides are carried out and the lists lay out and bind.
  void Frame() {
    gameflow::UIPopupManager::Instance().Tick(0.05f);
    ui::UIManager::Instance().Tick(0.05f);
  }
  // A popup that was never created counts as not shown, so GetPopup() can be passed without a null
  // check.
  static bool Shown(gameflow::UIPopup* popup) { return popup && popup->m_Root && popup->m_Root->IsVisible(); }
  // Fires the release of the left button directly on the named widget. A missing popup or widget
  // gives false, which fails the caller's assertion instead of crashing.
  static bool Press(gameflow::UIPopup* popup, const std::string& name) {
    ui::UIWidget* button = popup ? popup->GetWidget(name) : nullptr;
    return button && button->FireEvent(ui::eWidgetEvent::LmbRelease);
  }
  // The list's first item in view, after its scrolling has run.
  int32_t FirstVisible(ui::UIScrollList* list) {
    // Forty frames of 0.05 give the scrolling two seconds to come to rest.
    for (int i = 0; i < 40; ++i) Frame();
    std::vector<int32_t> visible;
    list->GetVisibleIndices(visible, true);
    // -1 stands for no item in view and can't be mistaken for an index.
    return visible.empty() ? -1 : visible.front();
  }
  // Reads the picture in the first state slot. An item that has no widget at the moment gives
  // "unbound", which matches no file name.
  std::string ItemImage(ui::UIScrollList* list, int32_t index) {
    ui::UIWidget* widget = list->GetItemWidget(index);
    return widget ? widget->m_StateImages[0].GetName() : "unbound";
  }
  // Gives the text only while the prompt is visible. An empty result therefore means that no
  // message is on screen, even if a hidden prompt still holds an old text.
  std::string MessageText() {
    gameflow::UIPopup* prompt = gameflow::UIPopupManager::Instance().FindPopup("Prompt", false, false);
    ui::UIWidget* box = prompt ? prompt->GetWidget("messagebox") : nullptr;
    return box && Shown(prompt) ? box->GetText() : std::string();
  }

  // A pointer rather than a plain member, so that it is built after the files are in place and a
  // test can destroy it early.
  std::unique_ptr<KL3CEBonusUI> menu;
  // Both variables are set when the fixture is constructed, before SetUp, and point below m_Dir,
  // so the user's real home and settings are not touched.
  testutil::ScopedEnv home{"HOME", m_Dir / "home"};
  testutil::ScopedEnv config{"XDG_CONFIG_HOME", m_Dir / "config"};
};

}  // namespace

TEST_F(CEScreensTest, TheMenuButtonsOpenEachScreenAboveTheMenu) {
  menu->Show();
  Frame();
  gameflow::UIPopup* popup = menu->GetPopup();
  ASSERT_TRUE(Shown(popup));
  EXPECT_TRUE(popup->m_ShowWhileBusy);
  struct Case {
    const char* button;
    KL3UIBase* screen;
  };
  // The screens are not closed between cases, so each one has to open while the earlier ones are
  // still up, and the menu has to stay visible throughout.
  const Case cases[] = {{"wallpaper_btn", menu->GetWallpaperGallery()},
                        {"conceptart_btn", menu->GetConceptArtGallery()},
                        {"avatars_btn", menu->GetAvatars()},
                        {"ost_btn", menu->GetSoundtrack()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(Press(popup, c.button));
    Frame();
    EXPECT_TRUE(Shown(c.screen->GetPopup()));
    EXPECT_TRUE(Shown(popup));
  }
  ASSERT_TRUE(Press(popup, "exit_btn"));
  // A second and a half of frames, enough for the menu to finish hiding.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(Shown(popup));
}

TEST_F(CEScreensTest, WithoutItsLayoutTheMenuStaysClosedAndDestroyingItClosesEveryGallery) {
  {
    // The layout is moved away only for this second menu and put back before the fixture's own
    // menu is shown below.
    fs::rename(m_Dir / "ui/bonus_ce.ui", m_Dir / "ui/kept.ui");
    KL3CEBonusUI missing;
    missing.Show();
    Frame();
    EXPECT_EQ(missing.GetPopup(), nullptr);
    fs::rename(m_Dir / "ui/kept.ui", m_Dir / "ui/bonus_ce.ui");
  }
  menu->Show();
  menu->GetWallpaperGallery()->Show(nullptr);
  menu->GetConceptArtGallery()->Show(nullptr);
  Frame();
  // Collected before the reset, because the menu can't be asked for them afterwards; the popups
  // and the list are still used once it is gone.
  std::vector<gameflow::UIPopup*> popups = {menu->GetPopup(), menu->GetWallpaperGallery()->GetPopup(),
                                            menu->GetConceptArtGallery()->GetPopup()};
  ui::UIScrollList* list = menu->GetWallpaperGallery()->GetList();
  menu.reset();
  for (int i = 0; i < 30; ++i) Frame();
  for (gameflow::UIPopup* popup : popups) EXPECT_FALSE(Shown(popup));
  // The list no longer calls back into the deleted screens.
  list->InvalidateItems();
  Frame();
}

TEST_F(CEScreensTest, EmptyCataloguesGiveEmptyGalleriesThatDoNotScroll) {
  WriteCatalogues(0, 0);
  menu->GetWallpaperGallery()->Show(nullptr);
  menu->GetConceptArtGallery()->Show(nullptr);
  for (ui::UIScrollList* list : {menu->GetWallpaperGallery()->GetList(), menu->GetConceptArtGallery()->GetList()}) {
    ASSERT_NE(list, nullptr);
    Frame();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_FALSE(list->IsScrolling());
    // Exact comparison with 0 also catches a NaN from dividing by an empty range, since NaN equals
    // nothing.
    EXPECT_EQ(list->GetScrollFraction().x, 0.0f);
    EXPECT_EQ(list->GetScrollFraction().y, 0.0f);
  }
}

TEST_F(CEScreensTest, AWallpaperThumbnailOpensTheViewerThereWhichStepsThroughAllAndReturnsToTheFirst) {
  KL3CEWallpapersUI* gallery = menu->GetWallpaperGallery();
  gallery->Show(nullptr);
  Frame();
  ui::UIScrollList* list = gallery->GetList();
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(ItemImage(list, 0), "ce_extras/wallpaper01_icon.png");
  // Stands for a click on the third thumbnail; the viewer has to open at index 2, not at its
  // start.
  list->SelectItemData(WallpaperData::Instance().GetInfo(2), ui::eScrollListEvent::ItemSelect);
  Frame();
  gameflow::UIPopup* viewer = menu->GetWallpaperViewer()->GetPopup();
  ASSERT_TRUE(Shown(viewer));
  EXPECT_TRUE(Shown(gallery->GetPopup()));
  ui::UIScrollList* pictures = menu->GetWallpaperViewer()->GetList();
  EXPECT_EQ(pictures->GetItemCount(), 3);
  EXPECT_EQ(FirstVisible(pictures), 2);
  EXPECT_EQ(ItemImage(pictures, 2), kPreviews[2]);
  std::vector<int32_t> seen;
  // From index 2 the three steps back give 1, 0 and 0: the viewer stops at the first picture
  // instead of wrapping to the last. One step forward then gives 1.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Press(viewer, "wallpaper_prev"));
    seen.push_back(FirstVisible(pictures));
  }
  ASSERT_TRUE(Press(viewer, "wallpaper_next"));
  seen.push_back(FirstVisible(pictures));
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 0, 0, 1}));
  // Scroll the gallery away, then leave the viewer: the gallery starts again at its first item.
  list->ScrollToItem(2, true);
  ASSERT_TRUE(Press(viewer, "exit_btn"));
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(Shown(viewer));
  EXPECT_TRUE(Shown(gallery->GetPopup()));
  EXPECT_EQ(FirstVisible(gallery->GetList()), 0);
}

TEST_F(CEScreensTest, TheConceptArtViewerHoldsEachPictureOnceAndClosingItLeavesTheGalleryWhereItWas) {
  // Eight sketches make the gallery long enough to scroll, which the fixture's three might not.
  WriteCatalogues(1, 8);
  KL3CEConceptArtUI* gallery = menu->GetConceptArtGallery();
  gallery->Show(nullptr);
  Frame();
  ui::UIScrollList* list = gallery->GetList();
  ASSERT_EQ(list->GetItemCount(), 8);
  list->ScrollToItem(7, true);
  // Scrolling to the last item need not bring it to the front, as the end of the list limits the
  // movement. The position actually reached is kept and compared after each visit to the viewer.
  const int32_t galleryAt = FirstVisible(list);
  EXPECT_GT(galleryAt, 0);
  ConceptArtData& data = ConceptArtData::Instance();
  // Clicking 5 steps to 6 and then back twice to 4; clicking 4 goes to 5 and then 3. The second
  // round also shows that reopening the viewer does not add the eight pictures again.
  for (int32_t clicked : {5, 4}) {
    SCOPED_TRACE(clicked);
    list->SelectItemData(data.GetInfo(clicked), ui::eScrollListEvent::ItemSelect);
    Frame();
    gameflow::UIPopup* viewer = menu->GetConceptArtViewer()->GetPopup();
    ASSERT_TRUE(Shown(viewer));
    ui::UIScrollList* pictures = menu->GetConceptArtViewer()->GetList();
    EXPECT_EQ(pictures->GetItemCount(), 8);
    EXPECT_EQ(FirstVisible(pictures), clicked);
    EXPECT_EQ(ItemImage(pictures, clicked), kPreviews[clicked]);
    ASSERT_TRUE(Press(viewer, "next_btn"));
    EXPECT_EQ(FirstVisible(pictures), clicked + 1);
    ASSERT_TRUE(Press(viewer, "rev_btn"));
    ASSERT_TRUE(Press(viewer, "rev_btn"));
    EXPECT_EQ(FirstVisible(pictures), clicked - 1);
    ASSERT_TRUE(Press(viewer, "exit_btn"));
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(Shown(viewer));
    EXPECT_TRUE(Shown(gallery->GetPopup()));
    EXPECT_EQ(FirstVisible(list), galleryAt);
  }
}

TEST_F(CEScreensTest, TheConfirmButtonSetsTheImageOfTheScreenShapeAndNamesItsFolderWithForwardSlashes) {
  // Each file holds its own short name, "n1" to "w3", so the content of a copy tells which image
  // it was made from.
  for (const char* shape : {"n", "w"}) {
    for (const char* name : {"1", "2", "3"}) WriteFile(std::string("img/") + shape + name + ".jpg", std::string(shape) + name);
  }
  // The documents folder has a space in its name, so the URI handed to gsettings can't simply be
  // the raw path.
  WriteFile("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/My Papers\"\n");
  struct Case {
    bool wide;
    int exitCode;
    const char* copied;  // the copy of the shown wallpaper
    bool message;
  };
  // The catalogue's second row gives img/n2.jpg for the narrow shape and img/w2.jpg for the wide
  // one. In the refused case the copy is still made and gsettings is still called, but no message
  // appears.
  const Case cases[] = {{false, 0, "n2.jpg", true}, {true, 0, "w2.jpg", true}, {false, 1, "n2.jpg", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.copied) + (c.message ? "" : " refused"));
    // Clears the prompt of the previous case, whose text would otherwise satisfy or spoil the
    // message check.
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::Instance().RemoveAllPanels();
    // Removes the earlier copy, so that each case has to make its own.
    fs::remove_all(m_Dir / "home/My Papers");
    testutil::FakeProgram gsettings(m_Dir, "gsettings", "", c.exitCode);
    TestViewer viewer(*menu);
    viewer.window.m_DesktopWidescreen = c.wide;
    // The screen size stays 1366 by 768 in all cases, so the key must come from the desktop's
    // shape as the window handler reports it.
    EXPECT_STREQ(viewer.GetResolutionKey(), c.wide ? "1366_768" : "1024_768");
    viewer.Show(WallpaperData::Instance().GetInfo(1));
    EXPECT_EQ(FirstVisible(viewer.GetList()), 1);
    ASSERT_TRUE(Press(viewer.GetPopup(), "wallpaper_confirm"));
    Frame();
    const std::string copy = m_Dir / ("home/My Papers/brindlemoorsaga/" + std::string(c.copied));
    // The first two characters of "n2.jpg" are "n2", the content written for that image above.
    EXPECT_EQ(testutil::TempDir::Read(copy), std::string(c.copied).substr(0, 2));
    ASSERT_FALSE(gsettings.Calls().empty());
    EXPECT_EQ(gsettings.Calls()[0].back(), platform::FileUri(copy));
    if (c.message) {
      EXPECT_EQ(MessageText(), "The wallpaper is set. A copy waits in My Papers/brindlemoorsaga");
    } else {
      EXPECT_EQ(MessageText(), "");
    }
  }
}

TEST_F(CEScreensTest, AnAvatarIsCopiedIntoPicturesOnceAndTheMessageSaysWhatHappened) {
  WriteFile("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  // With PATH on a folder inside the test's own, no program of the real desktop is found by name.
  testutil::ScopedEnv path("PATH", m_Dir / "nobin");
  KL3AvatarsUI* avatars = menu->GetAvatars();
  // Shown twice to prove that a second visit does not add the avatars again.
  for (int shown = 0; shown < 2; ++shown) {
    avatars->Show();
    Frame();
    ASSERT_NE(avatars->GetList(), nullptr);
    EXPECT_EQ(avatars->GetList()->GetItemCount(), KL3AvatarsUI::kAvatarCount);
  }
  ui::UIWidget* first = avatars->GetList()->GetItemWidget(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->FindChild("avatar_img")->m_StateImages[2].GetName(), "ce_avatars/bm_avatar01.jpg");

  // No Pictures folder: nothing is copied and nothing is said.
  avatars->OnAvatarClicked("ce_avatars/bm_avatar03.jpg");
  Frame();
  EXPECT_EQ(MessageText(), "");
  EXPECT_FALSE(fs::exists(m_Dir / "home/Bilder"));

  fs::create_directories(m_Dir / "home/Bilder");
  const std::string target = m_Dir / "home/Bilder/bm_avatar03.jpg";
  // Item 2 is the third avatar, bm_avatar03.jpg, so this takes the whole way from the list's event
  // to the copy, where the other steps call the handler directly.
  avatars->GetList()->SelectItemData(avatars->GetList()->GetItemData(2), ui::eScrollListEvent::ItemSelect);
  Frame();
  EXPECT_EQ(MessageText(), "Copied to: " + target);
  util::MemoryReader packed;
  ASSERT_TRUE(vfs::VFS::Instance().GetFile("ce_avatars/bm_avatar03.jpg", packed));
  // Compared byte for byte: the picture must arrive unchanged, not decoded and saved again.
  EXPECT_EQ(testutil::TempDir::Read(target), std::string(reinterpret_cast<const char*>(packed.m_Data), packed.m_Size));
  // Different content makes an overwrite visible; the second click has to leave it alone.
  m_Dir.Write("home/Bilder/bm_avatar03.jpg", "changed by the player");
  avatars->OnAvatarClicked("ce_avatars/bm_avatar03.jpg");
  Frame();
  EXPECT_EQ(MessageText(), "Already there, left as it was: " + target);
  EXPECT_EQ(testutil::TempDir::Read(target), "changed by the player");
  // The source does not exist, so the copy fails; the message still names the place it was meant
  // for.
  avatars->OnAvatarClicked("ce_avatars/none.jpg");
  Frame();
  EXPECT_EQ(MessageText(), "Could not copy to: " + m_Dir / "home/Bilder/none.jpg");

  // A language without the text falls back to the built-in words.
  lang::StrMan::Instance().Clear();
  avatars->OnAvatarClicked("ce_avatars/bm_avatar04.jpg");
  Frame();
  // Searching backwards from position 0 can match only at the start, so this is a starts-with
  // test.
  EXPECT_EQ(MessageText().rfind("Copied to: ", 0), 0u);
}
