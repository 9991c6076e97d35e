#pragma once
// A game board over the packed sample content: the constants, the block,
// tile and border sprites, and the block, block effect and level records
// read from the archive (whatever an earlier test left in them), ready for
// InitLevel.

#include <gtest/gtest.h>

#include <memory>

#include "demos/bms/base/utils.h"
#include "demos/bms/board/well.h"
#include "demos/bms/gamedata/level_data.h"
#include "engine/ui/sprite_set.h"
#include "engine/wx/wx_block_data.h"
#include "engine/wx/wx_block_vis.h"
#include "tests/game/board/tiles_fixture.h"
#include "tests/game/content/content_scene_fixture.h"

namespace gametest {

class ContentLevelTest : public ContentSceneTest {
 protected:
  void SetUp() override {
    ContentSceneTest::SetUp();
    if (HasFatalFailure()) return;
    // The constants read the packed "infos/constants.lua".
    host = std::make_unique<tiletest::ConstantsHost>();
    KL3Utils::SetHost(host.get());
    for (const char* set : {"tokens/sprites.lua", "tiles/sprites.lua", "borders/sprites.lua"})
      ASSERT_TRUE(ui::SpriteSet::Instance().AddSet(set, true)) << set;
    wx::WXBlockData::Instance().LoadData();
    wx::WXBlockEffectData::Instance().LoadData();
    KL3LevelData::Instance().LoadData();
  }
  void TearDown() override {
    board.reset();
    wx::WXBlockVis::ClearPool();
    KL3Utils::SetHost(nullptr);
    ContentSceneTest::TearDown();
  }

  std::unique_ptr<tiletest::ConstantsHost> host;
  std::unique_ptr<KL3Well> board;
};

}  // namespace gametest
