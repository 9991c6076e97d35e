#pragma once
// A game board on the recording device, with the board test's block data in
// the test's own folder and the game constants registered, so a test can
// change one.

#include <gtest/gtest.h>

#include <memory>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/board/well.h"
#include "tests/wx/wx_fixture.h"

namespace tiletest {

class ConstantsHost : public KL3UtilsHost {
 public:
  ConstantsHost() { m_Constants.RegisterDefaults(); }
  KL3GameConstants* GetGameConstants() override { return &m_Constants; }
  KL3GameConstants m_Constants;
};

class TilesTest : public wxtest::WXTest {
 protected:
  void SetUp() override {
    WXTest::SetUp();
    if (HasFatalFailure()) return;
    KL3Utils::SetHost(&host);
    std::srand(7);
  }
  void TearDown() override {
    board.reset();
    KL3Utils::SetHost(nullptr);
    WXTest::TearDown();
  }
  // A board of w x h cells over a tile grid of the same size, every tile cleared floor of sub-type 1.
  KL3Well& MakeBoard(int32_t w, int32_t h) {
    board = std::make_unique<KL3Well>();
    board->m_Tiles.Create(w, h, false);
    for (KL3Tile& tile : board->m_Tiles.m_Tiles) tile.m_SubType = 1;
    board->CreateEmpty(w, h, 0, board->m_Tiles.m_CellSize);
    return *board;
  }
  KL3Tile& Tile(int32_t x, int32_t y) { return *board->m_Tiles.GetTile(x, y); }
  // A block of the board test's data, made for the game board.
  wx::WXBlock* Block(const std::string& name) { return wx::WXBlock::CreateFromData(name, board.get()); }

  ConstantsHost host;
  std::unique_ptr<KL3Well> board;
};

}  // namespace tiletest
