// The spell selection popup on the sample content: each colour's spells in
// its slots with the rest locked, the stored choice (or the colour's default
// when the choice is locked at the level) full and named under its column, and
// a choice that is stored, tells the owner and survives reopening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/level/spell_select_ui.h"
#include "demos/bms/save/save.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/gameflow/ui_state.h"
#include "engine/lang/strman.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_widget.h"
#include "tests/game/cutscene/cutscene_fixture.h"
#include "tests/game/ui/popup_settle.h"

namespace {

using Images = std::vector<std::string>;

// Holds one popup over real singletons: the sprite set, the string table, the spell records and
// the popup manager. They outlive a test, so whatever SetUp loads into the records and strings is
// cleared again in TearDown.
class SpellSelectTest : public kl3test::StateContentTest {
 protected:
  void SetUp() override {
    StateContentTest::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so it has to be checked here
    // before the content is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/spellselect_sprites.lua", true));
    ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(std::string(KL3_BINARY_DIR) +
                                                    "/demos/bms/generated/localization/english.bin"));
    KL3SpellData::Instance().LoadData();
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = false;
    Add("map", new gameflow::UIState(nullptr, ""));
    gameflow::GameFlowManager::Instance().JumpToState("map");
    // The callback captures the fixture. TearDown resets the popup first, so the capture never
    // outlives what it points to.
    m_Screen = std::make_unique<KL3SpellSelectUI>([this] { ++m_Chosen; });
  }
  void TearDown() override {
    // The popup's slots hold pointers to spell infos, so it goes before the records are cleared.
    m_Screen.reset();
    gameflow::UIPopupManager::Instance().Clear();
    KL3SpellData::Instance().GetRecords().Clear();
    lang::StrMan::Instance().Clear();
    StateContentTest::TearDown();
  }
  ui::UIWidget* W(const std::string& name) const { return m_Screen->GetRoot()->FindChild(name); }
  // The three state images agree; the first one stands for them.
  std::string Image(const std::string& name) const {
    // A missing widget fails the test but yields "?", so the remaining comparisons still run and
    // no null is dereferenced.
    ui::UIWidget* widget = W(name);
    EXPECT_NE(widget, nullptr) << name;
    if (!widget) return "?";
    EXPECT_EQ(widget->m_StateImages[1].GetName(), widget->m_StateImages[0].GetName()) << name;
    EXPECT_EQ(widget->m_StateImages[2].GetName(), widget->m_StateImages[0].GetName()) << name;
    return widget->m_StateImages[0].GetName();
  }
  // Names are built from the colour and a slot number counted from one: "red" with k = 2 reads
  // red_img_02. Returning all four lets a test compare a whole column at once.
  Images Column(const std::string& colour) const {
    Images images;
    for (int k = 1; k <= 4; ++k) images.push_back(Image(colour + "_img_0" + std::to_string(k)));
    return images;
  }
  // Whether the popup opened.
  bool Open(int32_t level) {
    // The popup has a root only while it is open, so the root tells whether opening worked. Every
    // open gives new widgets to look up through W().
    m_Screen->Open(level);
    kl3test::SettlePopups();
    return m_Screen->GetRoot() != nullptr;
  }

  std::unique_ptr<KL3SpellSelectUI> m_Screen;
  int32_t m_Chosen = 0;
};

constexpr const char* kLocked = "powermeter_icon_locked";

TEST_F(SpellSelectTest, EachColourFillsItsSlotsInDataOrderAndLocksTheRest) {
  ASSERT_TRUE(Open(3));
  // Red has two spells. With nothing stored the first is the chosen one and shows full, the second
  // shows empty, and the two slots without a spell show the lock.
  EXPECT_EQ(Column("red"), (Images{"spell_ember_full", "spell_ember_row_empty", kLocked, kLocked}));
  EXPECT_EQ(Image("red_chosen"), "spell_ember_full");
  EXPECT_EQ(Column("green"), (Images{"spell_moss_full", kLocked, kLocked, kLocked}));
  EXPECT_EQ(Column("blue"), (Images{"spell_tide_full", kLocked, kLocked, kLocked}));
  EXPECT_EQ(Image("yellow_chosen"), "spell_sun_full");
  EXPECT_EQ(Image("purple_chosen"), "spell_dusk_full");
  EXPECT_EQ(W("red_name")->GetText(), "Ember burst");
  EXPECT_EQ(W("blue_name")->GetText(), "Tide wash");
  // The columns stand in display order, each slot knowing its spell.
  EXPECT_EQ(m_Screen->GetColumn(0).m_Color, 1);
  // Display order is not colour order: the first column is colour 1 and the last is colour 0.
  EXPECT_EQ(m_Screen->GetColumn(4).m_Color, 0);
  ASSERT_NE(m_Screen->GetColumn(1).m_Slots[1].m_Spell, nullptr);
  EXPECT_EQ(m_Screen->GetColumn(1).m_Slots[1].m_Spell->m_Name.m_Name, "ember_row");
  EXPECT_EQ(m_Screen->GetColumn(1).m_Slots[2].m_Spell, nullptr);
}

TEST_F(SpellSelectTest, AStoredChoiceLockedAtTheLevelShowsTheDefaultFull) {
  // The choice goes straight into the save, without the popup. At level 1 the ember_row slot still
  // shows its own empty image; the lock image marks only slots that have no spell.
  Current().SetActiveSpell(KL3SpellData::Instance().FindByName(num::HashedName("ember_row")));
  const struct {
    int32_t level;
    Images red;
    const char* chosen;
  } cases[] = {{1, {"spell_ember_full", "spell_ember_row_empty", kLocked, kLocked}, "spell_ember_full"},
               {3, {"spell_ember_empty", "spell_ember_row_full", kLocked, kLocked}, "spell_ember_row_full"}};
  // The level 1 case runs first on purpose: showing the default there must not overwrite the
  // stored choice, or the level 3 case would no longer find ember_row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    ASSERT_TRUE(Open(c.level));
    EXPECT_EQ(Column("red"), c.red);
    EXPECT_EQ(Image("red_chosen"), c.chosen);
    m_Screen->Close();
    EXPECT_EQ(m_Screen->GetRoot(), nullptr);
  }
}

TEST_F(SpellSelectTest, AChoiceIsStoredToldToTheOwnerAndSurvivesReopening) {
  ASSERT_TRUE(Open(3));
  // A locked slot picks nothing.
  W("red_img_03")->FireEvent(ui::eWidgetEvent::LmbRelease);
  // The owner's callback runs only for a real pick, so the count stays at zero here and becomes
  // one below.
  EXPECT_EQ(m_Chosen, 0);
  ASSERT_TRUE(W("red_img_02")->FireEvent(ui::eWidgetEvent::LmbRelease));
  EXPECT_EQ(m_Chosen, 1);
  EXPECT_EQ(Column("red"), (Images{"spell_ember_empty", "spell_ember_row_full", kLocked, kLocked}));
  EXPECT_EQ(Image("red_chosen"), "spell_ember_row_full");
  EXPECT_EQ(W("red_name")->GetText(), "Ember row");
  // Red is colour 2 and the popup was opened at level 3, so this reads back from the save what the
  // click stored.
  const KL3SpellInfo* stored = Current().GetActiveSpell(2, 3);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->m_Name.m_Name, "ember_row");
  // The other columns are untouched.
  EXPECT_EQ(Column("green"), (Images{"spell_moss_full", kLocked, kLocked, kLocked}));

  ASSERT_TRUE(W("close")->FireEvent(ui::eWidgetEvent::LmbRelease));
  EXPECT_EQ(m_Screen->GetRoot(), nullptr);
  // The widgets are built anew, so the full image on the second slot can only come from the stored
  // choice.
  ASSERT_TRUE(Open(3));
  EXPECT_EQ(Column("red"), (Images{"spell_ember_empty", "spell_ember_row_full", kLocked, kLocked}));
}

}  // namespace
