// Every sample level as the build packs it can be won: each cage's key lies
// on its board, a colour the level never lets fall in is on the board at
// least as often as the goal asks for it, and the start popup's goal picture
// is one of the level's goals.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demos/bms/board/block.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/level/goals_panel.h"
#include "demos/bms/walkers/spawner.h"
#include "engine/ui/sprite_set.h"
#include "engine/util/string_utils.h"
#include "tests/game/content/content_level_fixture.h"

namespace {

class SampleGoalsTest : public gametest::ContentLevelTest {
 protected:
  void SetUp() override {
    ContentLevelTest::SetUp();
    if (HasFatalFailure()) return;
    KL3WalkerData::Instance().LoadData();
    KL3SpawnerData::Instance().LoadData();
  }
  std::vector<const KL3Block*> Blocks(const char* type) const {
    std::vector<wx::WXBlock*> found;
    board->CollectBlocksOfType(util::HashedName(type).m_Hash, found);
    std::vector<const KL3Block*> blocks;
    for (const wx::WXBlock* block : found) blocks.push_back(static_cast<const KL3Block*>(block));
    return blocks;
  }
};

TEST_F(SampleGoalsTest, EveryCagesKeyIsOnItsBoardAndAColourThatNeverFallsInIsThereAsOftenAsTheGoalAsks) {
  int levels = 0;
  for (const int32_t id : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 8, -1, -2, -3}) {
    const KL3LevelInfo* info = KL3LevelData::Instance().FindByID(id);
    ASSERT_NE(info, nullptr) << id;
    board = std::make_unique<KL3Well>();
    ASSERT_TRUE(board->InitLevel(id)) << id;
    ++levels;

    const std::vector<const KL3Block*> keys = Blocks("block_cage_key");
    for (const KL3Block* cage : Blocks("block_cage")) {
      const int32_t needed = cage->GetCageKeyID();
      if (needed <= 0) continue;
      bool found = false;
      for (const KL3Block* key : keys) found |= key->GetCageKeyID() == needed;
      EXPECT_TRUE(found) << "level " << id << ": a cage opens to key " << needed << ", which its board lacks";
    }

    for (const util::NameValueEntry& goal : info->m_WinCon.m_Entries) {
      if (goal.m_Name != "match") continue;
      const size_t bar = goal.m_Value.find('|');
      ASSERT_NE(bar, std::string::npos) << id;
      const std::string colour = goal.m_Value.substr(0, bar);
      const int asked = std::atoi(goal.m_Value.c_str() + bar + 1);
      const auto& names = KL3LevelInfo::ColorNames();
      for (size_t c = 0; c < names.size(); ++c) {
        if (!util::EqualsIgnoreCase(names[c], colour) || info->m_Colors[c]) continue;
        int onBoard = 0;
        for (const wx::WXBlock* block : board->m_Blocks) onBoard += block != nullptr && block->m_Color == c;
        EXPECT_GE(onBoard, asked) << "level " << id << ": " << colour << " never falls in";
      }
    }
    board.reset();
  }
  EXPECT_EQ(levels, 14);
}

// The start popup's goal picture is the picture the board gives one of the
// level's goals (the goals panel's), or the popup's own larger drawing of
// it; it and the panel's pictures are sprites of the packed sets.
TEST_F(SampleGoalsTest, EachLevelsStartPictureShowsOneOfItsOwnGoals) {
  ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/menu_sprites.lua", true));
  ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/spellslots_sprites.lua", true));
  // The popup's badges, each beside the board's pictures it draws larger.
  const std::vector<std::pair<std::string, std::string>> badges = {
      {"goal_icon_score_01", "goal_score"},       {"goal_icon_tiles_01", "goal_tiles"},
      {"goal_icon_critter_imp_01", "goal_critters"}, {"goal_icon_boss_imp_01", "goal_critters"},
      {"goal_icon_cage_01", "goal_cages"},
  };
  for (const int32_t id : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 8, -1, -2, -3}) {
    const KL3LevelInfo* info = KL3LevelData::Instance().FindByID(id);
    ASSERT_NE(info, nullptr) << id;
    board = std::make_unique<KL3Well>();
    ASSERT_TRUE(board->InitLevel(id)) << id;
    std::string pictures;
    for (const auto& goal : board->GetGoals()) {
      const std::string icon = KL3GoalsPanel::PictureOf(*goal);
      if (icon.empty()) continue;
      pictures += " " + icon;
      for (const auto& [panel, badge] : badges)
        if (panel == icon) pictures += " " + badge;
      EXPECT_NE(ui::SpriteSet::Instance().GetSprite(icon), nullptr) << "level " << id << " " << icon;
    }
    EXPECT_NE((pictures + " ").find(" " + info->m_GoalIcon + " "), std::string::npos)
        << "level " << id << " shows " << info->m_GoalIcon << " for its goals:" << pictures;
    EXPECT_NE(ui::SpriteSet::Instance().GetSprite(info->m_GoalIcon), nullptr) << "level " << id;
    board.reset();
  }
}

// A key is something the player clears a way to: none lies where the hero
// walks from the start portal over the floor the level starts with.
TEST_F(SampleGoalsTest, NoCagesKeyLiesOnTheFloorTheHeroWalksFromTheStart) {
  for (const int32_t id : {6, 9}) {
    board = std::make_unique<KL3Well>();
    ASSERT_TRUE(board->InitLevel(id)) << id;
    ASSERT_NE(board->GetPlayer(), nullptr) << "level " << id;
    const std::vector<const KL3Block*> keys = Blocks("block_cage_key");
    EXPECT_FALSE(keys.empty()) << "level " << id;
    for (const KL3Block* key : keys)
      EXPECT_FALSE(board->CanPlayerReach(key->m_TargetCell[0], key->m_TargetCell[1]))
          << "level " << id << ": the hero walks to the key at " << key->m_TargetCell[0] << ", " << key->m_TargetCell[1]
          << " with no move";
    board.reset();
  }
}

}  // namespace
