#pragma once
// Game boards drawn as text for the block, pattern and stencil tests: one
// character a cell ("b", "g", "r", "y", "p" tokens of the five colours, "."
// an empty cell), the special tokens' records added to the board test's block
// data with a static walkable slab two cells wide, and blocks that play rock
// or bottleneck.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/bms/board/block.h"
#include "demos/bms/board/well.h"
#include "engine/util/frame_timer.h"
#include "engine/wx/wx_block_data.h"
#include "tests/game/board/tiles_fixture.h"

namespace blocktest {

class TestRock : public KL3Block {
 public:
  using KL3Block::KL3Block;
  bool IsRock() const override { return true; }
};

class TestBottleneck : public KL3Block {
 public:
  using KL3Block::KL3Block;
  bool IsBottleneck() const override { return true; }
};

class BlockBoardTest : public tiletest::TilesTest {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    TilesTest::SetUp();
    if (HasFatalFailure()) return;
    std::string data = wxtest::kBlockData;
    data.resize(data.rfind('}'));
    for (const char* colour : {"blue", "green", "red", "yellow", "purple"})
      for (const char* kind : {"clear_hor_line_", "clear_vert_line_", "color_bomb_"})
        data += std::string("  { Name = \"") + kind + colour + "\", Color = \"" + colour + "\" },\n";
    data += "  { Name = \"wild\", Color = \"any\" },\n";
    data += "  { Name = \"slab\", Width = 2, IsStatic = 1, CanWalk = 1, CanSelect = 0 },\n}\n";
    m_Dir.Write("infos/wxblock.lua", data);
    wx::WXBlockData::Instance().LoadData();
  }

  static char Symbol(uint32_t colour) { return "bgryp"[colour < 5 ? colour : 0]; }
  static std::string TokenName(char symbol) {
    switch (symbol) {
      case 'b': return "token_blue";
      case 'g': return "token_green";
      case 'r': return "token_red";
      case 'y': return "token_yellow";
      case 'p': return "token_purple";
      default: return "";
    }
  }

  // A board as wide as the rows and as high as their count.
  KL3Well& MakeRows(const std::vector<std::string>& rows) {
    KL3Well& well = MakeBoard(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x)
        if (!TokenName(rows[y][x]).empty()) Put(TokenName(rows[y][x]), static_cast<int32_t>(x), static_cast<int32_t>(y));
    return well;
  }
  KL3Block* Put(const std::string& name, int32_t x, int32_t y) {
    auto* block = dynamic_cast<KL3Block*>(Block(name));
    EXPECT_NE(block, nullptr) << name;
    if (block == nullptr) return nullptr;
    EXPECT_TRUE(board->PlaceBlock(block, x, y, false)) << name << " at " << x << "," << y;
    return block;
  }
  // Replaces the cell's content with a block of a test kind.
  template <typename Kind>
  KL3Block* PutKind(const std::string& name, int32_t x, int32_t y) {
    auto* block = new Kind(board.get(), wx::WXBlockData::Instance().Find(name));
    block->UpdateVisual();
    EXPECT_TRUE(board->PlaceBlock(block, x, y, true));
    return block;
  }
  KL3Block* At(int32_t x, int32_t y) const { return dynamic_cast<KL3Block*>(board->GetBlock(x, y)); }
  // One frame, with the frame timer's total running along.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      util::FrameTimer::Instance().m_TotalTime += kDt;
      board->Tick(kDt);
    }
  }
};

}  // namespace blocktest
