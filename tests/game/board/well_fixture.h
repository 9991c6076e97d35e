#pragma once
// The game board with its own level records and board files in the test's
// folder, a notification queue of the test's own, and objectives of a
// recording kind that note every hook in order. "turns" is registered as a
// plain turn counter so the board's turn queries have a limit to read.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/notification_manager.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/block.h"
#include "demos/bms/board/condition.h"
#include "demos/bms/board/match_pattern.h"
#include "demos/bms/gamedata/level_data.h"
#include "tests/game/board/tiles_fixture.h"
#include "tests/util/log_capture.h"
#include "tests/util/scoped_kinds.h"

namespace welltest {

// The board's resolution of a player's swap of a with b, without the animation.
inline void ResolveSwap(KL3Well& board, KL3Block* a, KL3Block* b) {
  a->OnSpecialActivate(b);
  b->OnSpecialActivate(a);
  KL3MatchSet set;
  board.CollectMatchesAt(set, a);
  board.CollectMatchesAt(set, b);
  board.ClearMatches(set, 0);
}

// Every hook an objective of the board saw, in order, across all objectives.
inline std::vector<std::string>& Hooks() {
  static std::vector<std::string> hooks;
  return hooks;
}

class RecordingCondition : public KL3Condition {
 public:
  using KL3Condition::KL3Condition;
  void OnMatch(int32_t count, int32_t colour) override {
    Note("match " + std::to_string(count) + " of " + std::to_string(colour));
  }
  void OnMoveMade() override { Note("move"); }
  void OnTilesCleared(int32_t count) override { Note("tiles " + std::to_string(count)); }
  void OnTimeTick(float /*dt*/) override { ++m_Ticks; }
  void OnWalkerKilled(wx::WXVisBase* /*walker*/) override { Note("walker killed"); }
  void OnTreasureFound(KL3Block* /*block*/) override { Note("treasure"); }
  int32_t GetIconIndex() const override { return 5; }
  const char* GetNoteHeader() const override { return "rec_header"; }
  void Note(const std::string& what) { Hooks().push_back(m_TypeName + " " + what); }
  int32_t m_Ticks = 0;
};

// The turn limit: complete once the moves used pass the target.
class TurnsCondition : public KL3Condition {
 public:
  using KL3Condition::KL3Condition;
  bool Init(const std::string& data) override {
    m_Clamp = false;
    SetTarget(std::atoi(data.c_str()));
    return KL3Condition::Init(data);
  }
  void OnMoveMade() override { SetProgress(m_Progress + 1); }
  void AddTurns(int32_t n) override { SetProgress(m_Progress - n); }
};

class WellHost : public tiletest::ConstantsHost {
 public:
  KL3NotificationManager* GetNotificationManager() override { return &m_Notices; }
  Achievements* GetStandInAchievements() override { return m_Achievements; }
  KL3NotificationManager m_Notices;
  Achievements* m_Achievements = nullptr;
};

// Tokens of the five colours, a colourless stone that is no token and a
// token that can not be picked.
inline const char* kWellBlockData = R"(WXBlock = {
  { Name = "token_blue", Color = "blue", Idle = "tok_blue.png" },
  { Name = "token_green", Color = "green", Idle = "tok_green.png" },
  { Name = "token_red", Color = "red", Idle = "tok_red.png" },
  { Name = "token_yellow", Color = "yellow", Idle = "tok_yellow.png" },
  { Name = "token_purple", Color = "purple", Idle = "tok_purple.png" },
  { Name = "token_none", Color = "none", Idle = "tok_blue.png" },
  { Name = "token_stuck", Color = "red", CanSelect = false, Idle = "tok_red.png" },
  { Name = "stone", BaseType = "test_stone", Color = "none", Idle = "tok_blue.png" },
}
)";

// Comment lines are logged while it lives.
class CommentsOn {
 public:
  CommentsOn() : m_Before(util::Logger::Instance().GetLevelMask(util::MSG_COMMENT)) {
    util::Logger::Instance().SetLevelMask(util::MSG_COMMENT, 0);
  }
  ~CommentsOn() { util::Logger::Instance().SetLevelMask(util::MSG_COMMENT, m_Before); }
  CommentsOn(const CommentsOn&) = delete;
  CommentsOn& operator=(const CommentsOn&) = delete;

 private:
  int32_t m_Before;
};

class WellTest : public tiletest::TilesTest {
 protected:
  // The stand-in kinds this test put over the game's, given back when it ends.
  testutil::ScopedKinds m_Kinds;

  void SetUp() override {
    TilesTest::SetUp();
    if (HasFatalFailure()) return;
    KL3Utils::SetHost(&wellHost);
    std::filesystem::create_directories(m_Dir / "levels");
    m_Dir.Write("infos/wxblock.lua", kWellBlockData);
    wx::WXBlockData::Instance().LoadData();
    m_Kinds.Set(wx::GetBlockFactory(), "test_stone", &MakeStone);
    m_Kinds.Set(KL3ConditionFactory::Instance(), "rec", &MakeRecording);
    m_Kinds.Set(KL3ConditionFactory::Instance(), "turns", &MakeTurns);
    Hooks().clear();
  }
  void TearDown() override {
    board.reset();
    KL3Utils::SetHost(nullptr);
    TilesTest::TearDown();
  }

  static KL3Condition* MakeRecording(KL3Well* well) { return new RecordingCondition(well); }
  static wx::WXBlock* MakeStone(wx::WXWell* well, wx::WXBlockInfo* info) { return new KL3Block(well, info); }
  static KL3Condition* MakeTurns(KL3Well* well) { return new TurnsCondition(well); }

  // Writes the level records and reads them.
  void WriteLevels(const std::string& records) {
    m_Dir.Write("infos/leveldata.lua", "LevelData = {\n" + records + "\n}\n");
    KL3LevelData::Instance().LoadData();
  }

  // Rows top to bottom, one letter a cell: b g r y p the colours, n the
  // colourless token, s the token that can not be picked, o the stone that
  // is no token, '.' an empty cell.
  void PutRows(const std::vector<std::string>& rows) {
    for (int32_t y = 0; y < static_cast<int32_t>(rows.size()); ++y)
      for (int32_t x = 0; x < static_cast<int32_t>(rows[static_cast<size_t>(y)].size()); ++x)
        if (const char* name = TokenName(rows[static_cast<size_t>(y)][static_cast<size_t>(x)])) {
          ASSERT_TRUE(board->PlaceBlock(Block(name), x, y, false)) << x << "," << y;
        }
  }
  static const char* TokenName(char c) {
    switch (c) {
      case 'b': return "token_blue";
      case 'g': return "token_green";
      case 'r': return "token_red";
      case 'y': return "token_yellow";
      case 'p': return "token_purple";
      case 'n': return "token_none";
      case 's': return "token_stuck";
      case 'o': return "stone";
      default: return nullptr;
    }
  }
  // The board as rows of the same letters ('n' too for any other colour).
  std::vector<std::string> Rows() const {
    static const char kLetters[] = "bgryp";
    std::vector<std::string> rows;
    for (int32_t y = 0; y < board->GetHeight(); ++y) {
      std::string row;
      for (int32_t x = 0; x < board->GetWidth(); ++x) {
        const wx::WXBlock* block = board->GetBlock(x, y);
        row += block == nullptr ? '.' : block->m_Color < 5 ? kLetters[block->m_Color] : 'n';
      }
      rows.push_back(row);
    }
    return rows;
  }
  KL3Block* At(int32_t x, int32_t y) { return static_cast<KL3Block*>(board->GetBlock(x, y)); }
  // Whether any cell of the board ends a run of three or more.
  bool HasRun() const {
    for (int32_t y = 0; y < board->GetHeight(); ++y)
      for (int32_t x = 0; x < board->GetWidth(); ++x) {
        const wx::WXBlock* block = board->GetBlock(x, y);
        if (block == nullptr) continue;
        const uint32_t c = block->m_Color;
        const auto same = [&](int32_t cx, int32_t cy) {
          const wx::WXBlock* other = board->GetBlock(cx, cy);
          return other != nullptr && other->m_Color == c;
        };
        if ((same(x + 1, y) && same(x + 2, y)) || (same(x, y + 1) && same(x, y + 2))) return true;
      }
    return false;
  }
  // A board file of w x h cleared floor tiles, no blocks; custom is written
  // into the wx table as it stands.
  void WriteBoardFile(const std::string& name, int32_t w, int32_t h, const std::string& custom = "") {
    std::string text = "wx = {\n  TileData = { Width = " + std::to_string(w) + ", Height = " + std::to_string(h) +
                       ", Tiles = {\n";
    for (int32_t i = 0; i < w * h; ++i) text += "    { Layer = 0, SubType = 1 },\n";
    text += "  } },\n" + custom + "}\n";
    m_Dir.Write(name, text);
  }
  // Level 1 on a w x h board whose goal is a recording objective; the grid
  // is emptied again after the level start filled it.
  KL3Well& LoadEmptyLevel(int32_t w, int32_t h, const std::string& loseCon = "rec_lose") {
    WriteBoardFile("levels/plain.lua", w, h);
    WriteLevels("{ ID = 1, LevelName = \"Plain\", LevelFile = \"levels/plain.lua\", WinCon = \"rec\", LoseCon = \"" +
                loseCon + "\", blue = true, green = true, red = true, yellow = true, purple = true },");
    m_Kinds.Set(KL3ConditionFactory::Instance(), "rec_lose", &MakeRecording);
    board = std::make_unique<KL3Well>();
    testutil::LogCapture log;
    const bool loaded = board->InitLevel(1);
    EXPECT_TRUE(loaded) << (log.At(util::MSG_SCRIPT).empty() ? "" : log.At(util::MSG_SCRIPT).back());
    for (wx::WXBlock* block : board->m_Blocks)
      if (block != nullptr) board->RemoveBlock(block, true);
    Hooks().clear();
    return *board;
  }
  // Frames of 1/60 s until the opening flight has handed over to play, at most 10 s.
  void PlayFromIntro() {
    for (int i = 0; i < 600 && board->GetGameState() == eWellState::Intro; ++i) Step(1.0f / 60.0f);
    ASSERT_EQ(board->GetGameState(), eWellState::Play);
  }
  void Step(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      util::FrameTimer::Instance().m_TotalTime += dt;
      board->Tick(dt);
      ++m_Frames;
    }
  }

  WellHost wellHost;
  int m_Frames = 0;
};

}  // namespace welltest
