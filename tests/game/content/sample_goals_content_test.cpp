// Every sample level as the build packs it can be won: each cage's key lies
// on its board, a colour the level never lets fall in is on the board at
// least as often as the goal asks for it, and the start popup's goal picture
// is one of the level's goals.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/board/block.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/utils_data.h"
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

// The start popup's goal picture is one of the level's goals; it and the
// goals panel's pictures of score, colour and defeat goals are sprites of the
// packed sets.
TEST_F(SampleGoalsTest, EachLevelsStartPictureShowsOneOfItsOwnGoals) {
  ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/menu_sprites.lua", true));
  ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("ui_img/spellslots_sprites.lua", true));
  const auto pictureOf = [](const util::NameValueEntry& goal) -> std::string {
    if (goal.m_Name == "points") return "goal_score";
    if (goal.m_Name == "clear_tiles") return "goal_tiles";
    if (goal.m_Name == "kill" || goal.m_Name == "free_critters") return "goal_critters";
    if (goal.m_Name == "exit") return "goal_icon_reach_exit_01";
    if (goal.m_Name == "collect_keys") return "goal_icon_key_01";
    if (goal.m_Name == "match") return "goal_icon_match_" + goal.m_Value.substr(0, goal.m_Value.find('|'));
    return "";
  };
  for (const int32_t id : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 8, -1, -2, -3}) {
    const KL3LevelInfo* info = KL3LevelData::Instance().FindByID(id);
    ASSERT_NE(info, nullptr) << id;
    std::string pictures;
    for (const util::NameValueEntry& goal : info->m_WinCon.m_Entries) pictures += " " + pictureOf(goal);
    EXPECT_NE((pictures + " ").find(" " + info->m_GoalIcon + " "), std::string::npos)
        << "level " << id << " shows " << info->m_GoalIcon << " for its goals" << pictures;
    EXPECT_NE(ui::SpriteSet::Instance().GetSprite(info->m_GoalIcon), nullptr) << "level " << id;
    // The in-level goals panel's pictures: the score star, a colour's token,
    // and a defeat goal's critter, which the panel showed as nothing without it.
    for (const util::NameValueEntry& goal : info->m_WinCon.m_Entries) {
      const std::string kind = goal.m_Value.substr(0, goal.m_Value.find('|'));
      const char* critter = goal.m_Name == "kill" ? KL3Utils::GetCritterGoalIcon(kind) : nullptr;
      const std::string panel = goal.m_Name == "points" ? "goal_icon_score_01"
                                : goal.m_Name == "match" ? "goal_icon_match_" + kind
                                : critter != nullptr     ? critter
                                                         : "";
      if (!panel.empty()) {
        EXPECT_NE(ui::SpriteSet::Instance().GetSprite(panel), nullptr) << "level " << id << " " << panel;
      }
    }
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
