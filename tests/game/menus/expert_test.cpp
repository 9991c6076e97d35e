// The expert levels screen on the sample layout: the sample's three expert
// levels, listed highest number first; a row's check box and stars; the
// count of won levels; a pick starting the level; the menu reopening the
// screen on the row of the expert level it came back from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/app/main_menu.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/menus/expert_ui.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/util/utf8.h"
#include "engine/vfs/vfs.h"
#include "tests/game/menus/settings_support.h"

namespace {

class ExpertTest : public kl3test::ScreenContentTest {
 protected:
  void SetUp() override {
    ScreenContentTest::SetUp();
    if (HasFatalFailure()) return;
    KL3LevelData::Instance().GetRecords().Clear();
    KL3LevelData::Instance().LoadData();
    m_Screen = std::make_unique<KL3ExpertUI>();
  }
  void TearDown() override {
    m_Screen.reset();
    KL3MainMenuState::SetReturnLevel(0);
    KL3LevelData::Instance().GetRecords().Clear();
    ScreenContentTest::TearDown();
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    ui::UIScrollList* list = m_Screen->GetList();
    for (int32_t i = 0; list && i < list->GetItemCount(); ++i) {
      titles.push_back(util::WideToUtf8(static_cast<const KL3ExpertUI::Item*>(list->GetItemData(i))->m_Title));
    }
    return titles;
  }
  static std::string Complete() { return Get(KL3ExpertUI::kPopupName, "expert_complete")->GetSourceText(); }
  // A further expert level the sample does not have.
  static void AddLevel(int32_t id) {
    auto* level = new KL3LevelInfo;
    level->m_ID = id;
    KL3LevelData::Instance().GetRecords().AddHashed(static_cast<uint32_t>(id), level);
  }

  std::unique_ptr<KL3ExpertUI> m_Screen;
};

TEST_F(ExpertTest, TheSamplesThreeExpertLevelsListHighestFirstWithTheirTitlesAndBoards) {
  for (int32_t id : {-1, -2, -3}) {
    const KL3LevelInfo* level = KL3LevelData::Instance().FindByID(id);
    ASSERT_NE(level, nullptr) << id;
    EXPECT_TRUE(vfs::VFS::Instance().FileExists(level->m_LevelFile)) << level->m_LevelFile;
  }
  m_Screen->Show(0);
  // No string table: the plain word stands in for the key.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Expert Level 3", "Expert Level 2", "Expert Level 1"}));
  EXPECT_EQ(Complete(), "0/3");
}

// Every sample level's win and loss conditions are kinds the game builds, and
// each level (the expert ones too) ends when its turns run out.
TEST_F(ExpertTest, EverySampleLevelsConditionsAreKnownKindsAndItsTurnsEndIt) {
  KL3ConditionFactory::Instance().RegisterGameKinds();
  const auto& records = KL3LevelData::Instance().GetRecords();
  ASSERT_GE(records.Count(), 14u);
  for (uint32_t i = 0; i < records.Count(); ++i) {
    const KL3LevelInfo* level = records.ValueAt(i);
    SCOPED_TRACE(level->m_ID);
    for (const auto* list : {&level->m_WinCon, &level->m_LoseCon})
      for (const util::NameValueEntry& entry : list->m_Entries)
        EXPECT_TRUE(KL3ConditionFactory::Instance().Has(entry.m_Name)) << entry.m_Name;
    const util::NameValueEntry* turns = level->m_LoseCon.Find("turns");
    ASSERT_NE(turns, nullptr);
    EXPECT_EQ(turns->m_Value, std::to_string(level->m_MoveLimit));
  }
  // The first level's match goal alone does not bring its first star, which
  // winning needs: its score goal says so.
  const util::NameValueEntry* points = KL3LevelData::Instance().FindByID(1)->m_WinCon.Find("points");
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->m_Value, std::to_string(KL3LevelData::Instance().FindByID(1)->m_Score1Star));
}

TEST_F(ExpertTest, ARowShowsItsWinEvenWithoutAStarAndItsStarsAndTheCountOfWins) {
  Current().GetOrCreateLevelData(-1)->SuccessAttemptsC = 1;  // won, no star
  LevelData* second = Current().GetOrCreateLevelData(-2);
  second->State = eLevelState::TwoStars;
  second->SuccessAttemptsC = 2;
  m_Screen->Show(0);
  EXPECT_EQ(Complete(), "2/3");

  ui::UIWidget* row = Get(KL3ExpertUI::kPopupName, "expert_row");
  ASSERT_NE(row, nullptr);
  const struct {
    int32_t id;
    bool checked;
    bool stars[3];
  } cases[] = {{-1, true, {false, false, false}}, {-2, true, {true, true, false}}, {-3, false, {false, false, false}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto& items = m_Screen->GetItems();
    const auto it = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item->m_Level->m_ID == c.id; });
    ASSERT_NE(it, items.end());
    KL3ExpertUI::FillItem(row, it->get());
    EXPECT_EQ(IsChecked(row->FindChild("checkbox")), c.checked);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Shown(row->FindChild(std::to_string(i + 1) + "star")), c.stars[i]) << i;
    EXPECT_EQ(row->FindChild("level_number")->GetSourceText(), "Expert Level " + std::to_string(-c.id));
  }
}

TEST_F(ExpertTest, WithoutExpertLevelsTheListIsEmptyAndTheCountReadsNoneOfNone) {
  KL3LevelData::Instance().GetRecords().Clear();
  m_Screen->Show(0);
  EXPECT_TRUE(Titles().empty());
  EXPECT_EQ(Complete(), "0/0");
}

TEST_F(ExpertTest, APickStartsTheLevelAtOnceAndHidesTheScreen) {
  m_Screen->Show(0);
  kl3test::SettlePopups();
  ASSERT_TRUE(m_Screen->GetPopup()->m_Root->IsVisible());
  ASSERT_EQ(m_Screen->GetItems().size(), 3u);
  m_Screen->OnItemClicked(m_Screen->GetItems()[1].get());
  EXPECT_EQ(m_Game->m_Levels, std::vector<int32_t>{-2});
  EXPECT_EQ(TransitionTarget(), "game");
  EXPECT_TRUE(gameflow::UIPopupManager::Instance().IsHideQueued(KL3ExpertUI::kPopupName));
}

TEST_F(ExpertTest, BackFromAnExpertLevelTheMenuOpensTheScreenOnItsRow) {
  for (int32_t id = -4; id >= -12; --id) AddLevel(id);
  ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/menu_sprites.lua", true));
  auto* menu = Add("expert_menu", new KL3MainMenuState(nullptr));
  KL3MainMenuState::SetReturnLevel(-2);
  ASSERT_TRUE(menu->OnEnter());
  KL3ExpertUI* screen = menu->GetExpertScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetLevelID(), -2);
  ui::UIScrollList* list = screen->GetList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetItemCount(), 12);
  // Level -2 is the eleventh row, far below the first seven.
  const int32_t row = list->FindItemIndex(list->GetItemData(10));
  EXPECT_EQ(static_cast<const KL3ExpertUI::Item*>(list->GetItemData(row))->m_Level->m_ID, -2);
  std::vector<int32_t> visible;
  list->GetVisibleIndices(visible, true);
  EXPECT_NE(std::find(visible.begin(), visible.end(), row), visible.end());
  EXPECT_EQ(std::find(visible.begin(), visible.end(), 0), visible.end()) << "scrolled away from the top";
  menu->OnExit();
}

}  // namespace
