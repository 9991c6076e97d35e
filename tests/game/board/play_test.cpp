// The sample levels as the build packs them, played by pointer drags on a
// test clock to a win and to a loss: the score, the turns left, the board at
// the end and what the save keeps of the level. Refills are random, so each
// play seeds the generator; a player that picks its swaps by a fixed rule
// then plays the same game every time.

#include <gtest/gtest.h>

#include <cstdlib>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/level_data.h"
#include "demos/bms/gamedata/spell_data.h"
#include "demos/bms/level/well_uifx.h"
#include "demos/bms/save/game_rms.h"
#include "demos/bms/save/save.h"
#include "engine/input/mouse.h"
#include "engine/num/random.h"
#include "engine/ui/sprite_set.h"
#include "engine/util/frame_timer.h"
#include "engine/util/hash.h"
#include "engine/wx/wx_block_data.h"
#include "engine/wx/wx_block_vis.h"
#include "tests/app/rms_support.h"
#include "tests/game/board/well_fixture.h"
#include "tests/game/content/content_scene_fixture.h"
#include "tests/util/temp_dir.h"

namespace {

struct Swap {
  int32_t fx, fy, tx, ty;
};

class PlayTest : public gametest::ContentSceneTest {
 protected:
  void SetUp() override {
    ContentSceneTest::SetUp();
    if (HasFatalFailure()) return;
    KL3Utils::SetHost(&host);
    for (const char* set : {"tokens/sprites.lua", "tiles/sprites.lua", "borders/sprites.lua"})
      ASSERT_TRUE(ui::SpriteSet::Instance().AddSet(set, true)) << set;
    wx::WXBlockData::Instance().LoadData();
    wx::WXBlockEffectData::Instance().LoadData();
    KL3LevelData::Instance().LoadData();
    KL3ScoringData::Instance().LoadData();
    rmsHost.m_Folder = saves.Path() + "/";
    rmsHost.m_Store = &store;
    store.Load();
    ASSERT_NE(KL3Save::GetCurrent(), nullptr);
  }
  void TearDown() override {
    SetLeft(false);
    board.reset();
    wx::WXBlockVis::ClearPool();
    KL3Utils::SetUnlockAll(false);
    rmsHost.m_Store = nullptr;
    KL3Utils::SetHost(nullptr);
    ContentSceneTest::TearDown();
  }

  void Start(int32_t level, uint32_t seed) {
    num::Random::Instance().Seed(seed);
    // The tiles' looks and the water draw from the C generator: its start of
    // a fresh program, whatever ran before in this one.
    std::srand(1);
    board = std::make_unique<KL3Well>();
    ASSERT_TRUE(board->InitLevel(level));
    for (int i = 0; i < 600 && board->GetGameState() == eWellState::Intro; ++i) Step();
    ASSERT_EQ(board->GetGameState(), eWellState::Play);
    Settle();
  }
  void Step() {
    util::FrameTimer::Instance().m_TotalTime += kFrame;
    board->Tick(kFrame);
  }
  // Frames until no swap is under way and the board has come to rest with
  // every cell filled, at most 10 s. The board can call itself settled for a
  // frame while tokens still hang over cells that a clear emptied.
  void Settle() {
    for (int i = 0; i < 600; ++i) {
      Step();
      if (board->IsSettled() && board->m_Brushes.empty() && IsFull()) return;
    }
    ADD_FAILURE() << "the board never settled";
  }
  bool IsFull() const {
    for (int32_t y = 0; y < board->GetHeight(); ++y)
      for (int32_t x = 0; x < board->GetWidth(); ++x)
        if (board->GetBlock(x, y) == nullptr) return false;
    return true;
  }
  static void SetLeft(bool down) { input::Mouse::Instance().m_Mice[0].m_Buttons[0].m_Down = down; }
  math::Vec2 Screen(int32_t x, int32_t y) const {
    const math::Vec2 centre = board->GetCellPosition(x, y) + board->m_CellSize * 0.5f;
    return (centre - board->GetScrollOffset()) * board->GetZoom();
  }
  // The player's drag from one cell onto its neighbour, then the board at rest.
  void Drag(const Swap& s) {
    SetLeft(true);
    board->MouseButtonPressedEx(0, 0, Screen(s.fx, s.fy));
    board->MouseMoveEx(0, Screen(s.fx, s.fy), Screen(s.tx, s.ty));
    SetLeft(false);
    board->MouseButtonReleasedEx(0, 0, Screen(s.tx, s.ty));
    Settle();
  }

  uint32_t Colour(int32_t x, int32_t y) const {
    const wx::WXBlock* block = board->GetBlock(x, y);
    return block == nullptr ? kNone : block->m_Color;
  }
  // How many tokens a run through (x, y) of colour c would hold once (x, y) held c.
  int32_t RunThrough(const std::function<uint32_t(int32_t, int32_t)>& at, int32_t x, int32_t y) const {
    const uint32_t c = at(x, y);
    if (c >= 5) return 0;
    const auto count = [&](int32_t dx, int32_t dy) {
      int32_t n = 0;
      for (int32_t i = 1; at(x + dx * i, y + dy * i) == c; ++i) ++n;
      return n;
    };
    int32_t total = 0;
    if (const int32_t h = 1 + count(-1, 0) + count(1, 0); h >= 3) total += h;
    if (const int32_t v = 1 + count(0, -1) + count(0, 1); v >= 3) total += v;
    return total;
  }
  // The swap of neighbours that makes a run and matches the most (best) or
  // the fewest tokens of colour `goal`, then of all colours; the first in
  // reading order among equals.
  std::optional<Swap> PickSwap(uint32_t goal, bool best) const {
    std::optional<Swap> pick;
    int32_t pickScore = -1;
    for (int32_t y = 0; y < board->GetHeight(); ++y)
      for (int32_t x = 0; x < board->GetWidth(); ++x)
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
          const Swap s{x, y, x + dx, y + dy};
          if (s.tx >= board->GetWidth() || s.ty >= board->GetHeight()) continue;
          if (Colour(s.fx, s.fy) >= 5 || Colour(s.tx, s.ty) >= 5) continue;
          const auto at = [&](int32_t cx, int32_t cy) {
            if (cx < 0 || cy < 0 || cx >= board->GetWidth() || cy >= board->GetHeight()) return kNone;
            if (cx == s.fx && cy == s.fy) return Colour(s.tx, s.ty);
            if (cx == s.tx && cy == s.ty) return Colour(s.fx, s.fy);
            return Colour(cx, cy);
          };
          const int32_t a = RunThrough(at, s.fx, s.fy), b = RunThrough(at, s.tx, s.ty);
          if (a + b == 0) continue;
          int32_t score = a + b;
          if (at(s.fx, s.fy) == goal) score += 100 * a;
          if (at(s.tx, s.ty) == goal) score += 100 * b;
          if (!best) score = 10000 - score;
          if (score > pickScore) {
            pick = s;
            pickScore = score;
          }
        }
    return pick;
  }
  // Swaps by the rule until the level ends or no swap is left, then the closing frames.
  void PlayOut(uint32_t goal, bool best) {
    for (int moves = 0; moves < 60 && board->GetGameState() == eWellState::Play; ++moves) {
      const std::optional<Swap> s = PickSwap(goal, best);
      if (!s) break;
      Drag(*s);
    }
    for (int i = 0; i < 180; ++i) Step();
  }
  bool HasBlockOf(const char* baseType) const {
    const uint32_t hash = util::HashedName(baseType).m_Hash;
    for (const wx::WXBlock* block : board->m_Blocks)
      if (block != nullptr && block->GetBaseType().m_Hash == hash) return true;
    return false;
  }
  std::vector<std::string> Rows() const {
    static const char kLetters[] = "bgryp";
    std::vector<std::string> rows;
    for (int32_t y = 0; y < board->GetHeight(); ++y) {
      std::string row;
      for (int32_t x = 0; x < board->GetWidth(); ++x) {
        const uint32_t c = Colour(x, y);
        row += c == kNone ? '.' : c < 5 ? kLetters[c] : '*';
      }
      rows.push_back(row);
    }
    return rows;
  }
  int32_t Score() const { return board->GetUIFX()->GetScore(); }
  // The save's record of a level, or null while it has none.
  static const LevelData* Record(int32_t level) {
    for (const auto& data : KL3Save::GetCurrent()->Levels)
      if (data && data->GetLevelId() == level) return data.get();
    return nullptr;
  }
  struct End {
    int32_t state, score, turnsLeft;
    std::vector<std::string> rows;
    // The save's record: its state (played 1, then one more a star), best score and attempts.
    int32_t recordState, highscore, won, failed;
  };
  void ExpectEnd(int32_t level, const End& want) const {
    EXPECT_EQ(board->GetGameState(), want.state);
    EXPECT_EQ(Score(), want.score);
    EXPECT_EQ(board->GetTurnsLeft(), want.turnsLeft);
    EXPECT_EQ(Rows(), want.rows);
    const LevelData* record = Record(level);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetState(), want.recordState);
    EXPECT_EQ(record->GetHighscore(), want.highscore);
    EXPECT_EQ(record->GetSuccessAttempts(), want.won);
    EXPECT_EQ(record->GetFailedAttempts(), want.failed);
  }

  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  static constexpr uint32_t kRed = 2;

  welltest::WellHost host;
  testutil::TempDir saves;
  rmstest::TestHost rmsHost;
  KL3GameRMS store;
  std::unique_ptr<KL3Well> board;
};

// 15 red matched and two stars in 8 moves; the 12 turns left are scored.
TEST_F(PlayTest, FirstLevelWonByMatchingRed) {
  Start(1, 17);
  PlayOut(kRed, true);
  EXPECT_EQ(board->m_MovesMade, 8);
  ExpectEnd(1, {eWellState::Won, 5469, 12,
                {"ybgbgyyb", "bgyrgryp", "pggrrbgg", "grbgbgry", "yppyrppb", "bggrpbgr", "ryppgryp", "pbgrypbg"},
                3, 5469, 1, 0});
}

// Under several deals the board settled once with a hole that never filled:
// a swap went on with a block a cascade had cleared. Every deal plays out.
TEST_F(PlayTest, FirstLevelPlaysOutUnderEveryDealWithoutAHoleLeft) {
  for (uint32_t seed = 11; seed <= 19; ++seed) {
    SCOPED_TRACE(seed);
    Start(1, seed);
    PlayOut(kRed, true);
    EXPECT_TRUE(board->GetGameState() == eWellState::Won || board->GetGameState() == eWellState::Lost);
    EXPECT_TRUE(IsFull());
  }
}

TEST_F(PlayTest, FirstLevelLostAvoidingRed) {
  KL3Save::GetCurrent()->GetOrCreateLevelData(1);
  Start(1, 11);
  PlayOut(kRed, false);
  EXPECT_EQ(board->m_MovesMade, 20);
  ExpectEnd(1, {eWellState::Lost, 1781, 0,
                {"ryrgrbyr", "gbyrrgrp", "ybgyyrbg", "pryyprry", "ypprbypb", "bggbrbgr", "ryrrgryp", "pbgrypbg"},
                1, 0, 0, 1});
}

// Two red and yellow runs of three in the bottom row: 60 for the tokens, 300
// for its six layered tiles, 1000 for the four turns left, three stars.
TEST_F(PlayTest, SecondLevelWonByClearingTheLayeredRow) {
  Start(2, 5);
  Drag({2, 4, 2, 5});
  EXPECT_EQ(Score(), 180);
  EXPECT_EQ(board->GetGameState(), eWellState::Play);
  EXPECT_EQ(board->GetGoals()[0]->m_Progress, 3);
  Drag({5, 4, 5, 5});
  for (int i = 0; i < 180; ++i) Step();
  ExpectEnd(2, {eWellState::Won, 1360, 4, {"yggrgb", "bgypbg", "gypbgy", "ypbgyp", "pbgypb", "bgbbpg"}, 4, 1360, 1, 0});
  for (int32_t x = 0; x < 6; ++x) EXPECT_TRUE(board->m_Tiles.GetTile(x, 5)->IsCleared()) << x;
}

TEST_F(PlayTest, SecondLevelLostAwayFromTheLayeredRow) {
  KL3Save::GetCurrent()->GetOrCreateLevelData(2);
  Start(2, 5);
  PlayOut(kNone, false);
  ExpectEnd(2, {eWellState::Lost, 329, 0, {"ppbyyg", "bybbrr", "gpgbrg", "pbyybb", "bgrbgy", "rrbyyg"}, 1, 0, 0, 1});
}

// The four laid swaps make the upright line, the colour bomb, the wildcard
// and the flat line in turn; the biggest swaps then reach the first star.
TEST_F(PlayTest, ThirdLevelMakesEverySpecialTokenAndWins) {
  KL3Utils::SetUnlockAll(true);
  Start(3, 11);
  Drag({0, 5, 1, 5});
  EXPECT_TRUE(HasBlockOf("clear_vert_line"));
  Drag({7, 4, 7, 5});
  EXPECT_TRUE(HasBlockOf("color_bomb"));
  Drag({5, 5, 6, 5});
  EXPECT_TRUE(HasBlockOf("wildcard"));
  Drag({4, 6, 4, 7});
  EXPECT_TRUE(HasBlockOf("clear_hor_line"));
  EXPECT_EQ(board->m_MovesMade, 4);
  EXPECT_EQ(Score(), 841);
  EXPECT_EQ(board->GetGameState(), eWellState::Play);
  PlayOut(kNone, true);
  // The score goal counts the cascade's points at once, so the win comes without a further swap.
  ExpectEnd(3, {eWellState::Won, 2051, 2,
                {"rggprpbprr", "bgybbybpyp", "yrrgbbrrbr", "pybprbgbpb", "pygbbryrrg", "gryrgbpybr", "brbbrpygrb",
                 "gpypby*ypp"},
                3, 2051, 1, 0});
}

TEST_F(PlayTest, ThirdLevelLostByTheSmallestSwaps) {
  KL3Save::GetCurrent()->GetOrCreateLevelData(3);
  Start(3, 11);
  PlayOut(kNone, false);
  ExpectEnd(3, {eWellState::Lost, 675, 0,
                {"rpgrpyyggr", "rpbrbypygb", "gypgrryrbb", "pyyrgbpyrg", "grgyrppybr", "bgbrgprgyy", "grypbypyrb",
                 "gpbbrbpypp"},
                1, 0, 0, 1});
}

}  // namespace
