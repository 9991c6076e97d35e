// Token bundles on the board: a bomb bundle turning five of twelve plain
// tokens on screen into bombs of their colours, a smaller screen asking first
// and then turning what it has, covered tokens and the half-hidden edge
// column never chosen, the level screen's panel over the board leaving its
// tokens, and a locked kind or a failed token costing nothing.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "demos/bms/base/utils.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/board/token_bundle_gen.h"
#include "demos/bms/save/game_rms.h"
#include "demos/bms/save/save.h"
#include "engine/gameflow/game_flow_manager.h"
#include "engine/gameflow/ui_popup.h"
#include "engine/gameflow/ui_popup_manager.h"
#include "engine/gameflow/ui_state.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "tests/app/rms_support.h"
#include "tests/game/board/well_fixture.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

// The special tokens of the three kinds, made as plain blocks of the test.
std::string SpecialBlocks() {
  std::string text = "WXBlock[#WXBlock + 1] = { Name = \"wild\", BaseType = \"test_stone\", Color = \"none\", Idle = \"tok_blue.png\" }\n";
  for (const char* colour : {"blue", "green", "red", "yellow", "purple"})
    for (const char* kind : {"color_bomb_", "clear_hor_line_", "clear_vert_line_"})
      text += std::string("WXBlock[#WXBlock + 1] = { Name = \"") + kind + colour +
              "\", BaseType = \"test_stone\", Color = \"" + colour + "\", Idle = \"tok_blue.png\" }\n";
  return text;
}

class TokenBundleTest : public welltest::WellTest {
 protected:
  void SetUp() override {
    WellTest::SetUp();
    if (HasFatalFailure()) return;
    m_Dir.Write("infos/wxblock.lua", std::string(welltest::kWellBlockData) + SpecialBlocks());
    wx::WXBlockData::Instance().LoadData();
    // The two dialogs the generator opens, as the game has them.
    std::filesystem::create_directories(m_Dir / "ui");
    for (const char* name : {"prompt.ui", "yesno.ui"})
      m_Dir.Write(std::string("ui/") + name,
                  testutil::TempDir::Read(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/ui/" + name));
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = false;
    // Popups show over a state of the game flow.
    gameflow::GameFlowManager::Instance().AddTransitionState("map", new gameflow::UIState(nullptr, ""));
    gameflow::GameFlowManager::Instance().JumpToState("map");
    m_Saves.m_Folder = m_Dir / "Saves/";
    std::filesystem::create_directories(m_Saves.m_Folder);
    m_Saves.m_FileName = "Player.Save";
    m_Saves.m_Store = &m_Store;
    m_Store.Load();
    ASSERT_NE(KL3Save::GetCurrent(), nullptr);
    KL3Utils::SetUnlockAll(true);
  }
  void TearDown() override {
    board.reset();
    gameflow::UIPopupManager::Instance().Clear();
    gameflow::UIPopupManager::Instance().m_RefuseWhileBusy = true;
    ui::UIManager::Instance().RemoveAllPanels();
    gameflow::GameFlowManager::Instance().Shutdown();
    gameflow::GameFlowManager::Instance().Reset();
    KL3Utils::SetUnlockAll(false);
    m_Saves.m_Store = nullptr;
    WellTest::TearDown();
  }
  static KL3Save& Save() { return *KL3Save::GetCurrent(); }
  KL3TokenBundleGen& Gen() { return *board->GetTokenBundleGen(); }
  // Names of the blocks queued for placement, by their cells.
  std::map<std::pair<int32_t, int32_t>, std::string> Queued() const {
    std::map<std::pair<int32_t, int32_t>, std::string> queued;
    for (const auto& p : board->GetPendingPlacements()) queued[{p.m_X, p.m_Y}] = p.m_Block->GetInfo()->m_Name.m_Name;
    return queued;
  }
  static std::string Shown(const char* popup, const char* child) {
    gameflow::UIPopup* p = gameflow::UIPopupManager::Instance().FindPopup(popup, false, false);
    ui::UIWidget* w = p ? p->GetWidget(child) : nullptr;
    return w ? w->GetText() : std::string();
  }

  rmstest::TestHost m_Saves;
  KL3GameRMS m_Store;
};

TEST_F(TokenBundleTest, ABombBundleTurnsFiveOfTwelveTokensIntoBombsOfTheirColours) {
  LoadEmptyLevel(4, 3);
  PutRows({"bgry", "pbgr", "ypbg"});
  std::map<std::pair<int32_t, int32_t>, uint32_t> colours;
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) colours[{x, y}] = board->GetBlock(x, y)->m_Color;
  Save().SetBombBundles(2);
  Gen().GenBundleBlocks(KL3TokenBundleGen::kBomb);
  const auto queued = Queued();
  ASSERT_EQ(queued.size(), 5u);
  for (const auto& [cell, name] : queued) {
    EXPECT_EQ(name, std::string("color_bomb_") + wx::BlockColorName(colours[cell])) << cell.first << "," << cell.second;
    EXPECT_EQ(board->GetBlock(cell.first, cell.second)->m_State, wx::eBlockState::Dead);
  }
  EXPECT_EQ(Save().GetBombBundles(), 1);
}

TEST_F(TokenBundleTest, FewerTokensThanTheBundleAskFirstAndTurnAllAfterYes) {
  LoadEmptyLevel(4, 3);
  PutRows({"b...", ".g..", "..r."});
  Save().SetRowBundles(1);
  Gen().GenBundleBlocks(KL3TokenBundleGen::kRow);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(Shown("Yesno", "YesNoText"), "tb_not_full_size");
  EXPECT_EQ(Gen().GetPendingKind(), KL3TokenBundleGen::kRow);
  EXPECT_EQ(Save().GetRowBundles(), 1);
  // The question covers the whole screen; the answer still finds the tokens.
  gameflow::UIPopup* question = gameflow::UIPopupManager::Instance().FindPopup("Yesno", false, false);
  ASSERT_NE(question, nullptr);
  question->m_Root->SetVisible(true);
  ASSERT_TRUE(question->GetWidget("YesWidget")->FireEvent(ui::eWidgetEvent::LmbRelease));
  const auto queued = Queued();
  ASSERT_EQ(queued.size(), 3u);
  for (const auto& [cell, name] : queued) {
    const std::string colour = wx::BlockColorName(board->GetBlock(cell.first, cell.second)->m_Color);
    EXPECT_TRUE(name == "clear_hor_line_" + colour || name == "clear_vert_line_" + colour) << name;
  }
  EXPECT_EQ(Save().GetRowBundles(), 0);
}

TEST_F(TokenBundleTest, CoveredTokensAndOtherBlocksAreNeverChosen) {
  LoadEmptyLevel(4, 1);
  PutRows({"bgro"});
  Tile(0, 0).SetIce(true);
  Tile(1, 0).SetOoze(true);
  Tile(2, 0).SetWeb(true);
  Save().SetWildBundles(1);
  Gen().GenBundleBlocks(KL3TokenBundleGen::kWild);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(Shown("Prompt", "messagebox"), "tb_no_valid_tiles");
  EXPECT_EQ(Save().GetWildBundles(), 1);
  // Uncovered, the one token is the wildcard's.
  Tile(2, 0).SetWeb(false);
  Gen().GenBundleBlocks(KL3TokenBundleGen::kWild);
  EXPECT_EQ(Queued(), (std::map<std::pair<int32_t, int32_t>, std::string>{{{2, 0}, "wild"}}));
  EXPECT_EQ(Save().GetWildBundles(), 0);
}

TEST_F(TokenBundleTest, AColumnLessThanHalfOnScreenAtTheLeftEdgeIsNotUsed) {
  LoadEmptyLevel(3, 1);
  PutRows({"bgr"});
  // Column 0's centre stands left of the screen, wherever the camera rests.
  board->m_Origin.x = board->GetScrollOffset().x - 0.6f * board->m_CellSize.x;
  Save().SetBombBundles(1);
  Gen().GenBundleBlocks(KL3TokenBundleGen::kBomb);
  const auto queued = Queued();
  EXPECT_EQ(queued.count({0, 0}), 0u);
  EXPECT_EQ(queued.size(), 0u) << "fewer than five: the question comes first";
  gameflow::UIPopup* question = gameflow::UIPopupManager::Instance().FindPopup("Yesno", false, false);
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(question->GetWidget("YesWidget")->FireEvent(ui::eWidgetEvent::LmbRelease));
  EXPECT_EQ(Queued().size(), 2u);
  EXPECT_EQ(Queued().count({0, 0}), 0u);
}

TEST_F(TokenBundleTest, ALockedKindOrAnUnknownTokenPlacesAndCostsNothing) {
  LoadEmptyLevel(3, 1);
  PutRows({"bgr"});
  Save().SetWildBundles(1);
  Save().SetBombBundles(1);
  KL3Utils::SetUnlockAll(false);
  wellHost.m_Constants.UNLOCK_WILD_TOKEN.SetFloat(1000);
  Gen().GenBundleBlocks(KL3TokenBundleGen::kWild);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(Save().GetWildBundles(), 1);
  Gen().GenBundleBlocks(7);
  EXPECT_TRUE(Queued().empty());

  KL3Utils::SetUnlockAll(true);
  wellHost.m_Constants.IAP_BOMB_BUNDLE_SIZE.SetFloat(1);
  // The block records are read again without the special tokens; blocks made
  // from the old records must not outlive them, so the board is made anew.
  board.reset();
  m_Dir.Write("infos/wxblock.lua", welltest::kWellBlockData);
  wx::WXBlockData::Instance().LoadData();
  LoadEmptyLevel(3, 1);
  PutRows({"bgr"});
  testutil::LogCapture log;
  Gen().GenBundleBlocks(KL3TokenBundleGen::kBomb);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Failed to create special token"), 1);
  EXPECT_EQ(Save().GetBombBundles(), 1);
}

// The level screen spans the whole window over the board: its panel and the
// widgets that only draw leave the tokens to the bundle, a button over a
// token keeps that one.
TEST_F(TokenBundleTest, TheLevelScreenOverTheBoardLeavesItsTokensToTheBundle) {
  LoadEmptyLevel(3, 1);
  PutRows({"bgr"});
  m_Dir.Write("ui/screen.ui",
              "Panel = { Name = \"screen\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
              "  { Name = \"area\", Pos = { 0, 0 }, Size = { 1, 1 } },\n"
              "  { Name = \"button\", Pos = { 0, 0 }, Size = { 0.01, 0.01 }, BlockAll = true } } }\n");
  ui::UIWidget* screen = ui::UIManager::Instance().AddPanel("ui/screen.ui");
  ASSERT_NE(screen, nullptr);
  screen->Show();
  ui::UIWidget* button = screen->FindChild("button");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->IsInteractive());
  // The button over the middle token.
  const math::Vec2 corner = board->CellToScreen(1, 0), span = board->CellSpanToScreen(1, 1);
  button->SetPosition(corner + span * 0.25f);
  button->SetSize(span * 0.5f);
  Save().SetWildBundles(1);
  wellHost.m_Constants.IAP_WILD_BUNDLE_SIZE.SetFloat(2);
  Gen().GenBundleBlocks(KL3TokenBundleGen::kWild);
  EXPECT_EQ(Shown("Prompt", "messagebox"), "");
  EXPECT_EQ(Queued(), (std::map<std::pair<int32_t, int32_t>, std::string>{{{0, 0}, "wild"}, {{2, 0}, "wild"}}));
  EXPECT_EQ(Save().GetWildBundles(), 0);
}

}  // namespace
