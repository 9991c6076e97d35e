// The game's block data as the build packs it: every record makes its block
// with a visual that has something to show, the tokens are the ones the board
// fills itself with, and the effects name sounds and particles that exist.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "demos/bms/gamedata/actor_data.h"
#include "engine/bones/vanim_cache.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_block_data.h"
#include "engine/wx/wx_block_vis.h"
#include "engine/wx/wx_scroll.h"
#include "engine/wx/wx_well.h"
#include "tests/game/content/content_scene_fixture.h"

namespace {

// The tests create blocks from the packed records on an 8 x 8 well and check their visuals,
// colours, effects and falling. The fixture loads the sprites and the block, effect and spawner
// records before it makes the well, since creating a block draws on them. One test makes each
// block alone and compares it with a table, one follows effect names to their sound and particle
// file, and one lets a filled board settle. The well subclass exists only to replace the scroll
// step.
class ContentWell : public wx::WXWell {
 public:
  // Left empty, so the well makes no scroll object and the tests need none of its data.
  void CreateScroll() override {}
};

class SampleBlocksTest : public gametest::ContentSceneTest {
 protected:
  void SetUp() override {
    ContentSceneTest::SetUp();
    // Without this check a failed base SetUp would still go on to load records from an archive
    // that may not be mounted.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui::SpriteSet::Instance().AddSet("tokens/sprites.lua", true));
    wx::WXBlockData::Instance().LoadData();
    wx::WXBlockEffectData::Instance().LoadData();
    // The spawner blocks read their records at creation.
    KL3SpawnerData::Instance().LoadData();
    well.CreateEmpty(8, 8, 0, wx::WXWell::DefaultCellSize());
  }
  void TearDown() override {
    // The blocks are cleared before the pool of visuals is emptied, and both before the base class
    // takes the scene down.
    well.Clear();
    wx::WXBlockVis::ClearPool();
    ContentSceneTest::TearDown();
  }
  ContentWell well;
};

TEST_F(SampleBlocksTest, EveryRecordMakesABlockThatShowsSomething) {
  // The expected values for one record. The last field is compared with IsLoaded(), so false means
  // that the visual must not be loaded yet, not that the check is skipped.
  struct Case {
    const char* name;
    int32_t kind;
    int32_t width;
    bool shows;  // the video kind waits for the video cache
  };
  // Thirty rows, and with the 3 x 5 special tokens and the wildcard the total is 46 records. A new
  // record without a row here makes the count below fail, so the table has to grow with the data.
  const Case cases[] = {
      {"token_blue", wx::eBlockVisKind::Sprite, 1, true},   {"token_green", wx::eBlockVisKind::Sprite, 1, true},
      {"token_red", wx::eBlockVisKind::Sprite, 1, true},    {"token_yellow", wx::eBlockVisKind::Sprite, 1, true},
      {"token_purple", wx::eBlockVisKind::Sprite, 1, true}, {"boulder", wx::eBlockVisKind::Sprite, 2, true},
      {"lantern_keeper", wx::eBlockVisKind::Biped, 1, true}, {"pulse_token", wx::eBlockVisKind::VAnim, 1, true},
      {"charge_meter", wx::eBlockVisKind::Progress, 1, true}, {"fan_block", wx::eBlockVisKind::Video, 1, false},
      {"start", wx::eBlockVisKind::Sprite, 2, true},        {"exit", wx::eBlockVisKind::Sprite, 2, true},
      {"trigger", wx::eBlockVisKind::Sprite, 1, true},      {"light0", wx::eBlockVisKind::Sprite, 1, true},
      {"light1", wx::eBlockVisKind::Sprite, 1, true},       {"light2", wx::eBlockVisKind::Sprite, 1, true},
      {"light3", wx::eBlockVisKind::Sprite, 1, true},       {"light4", wx::eBlockVisKind::Sprite, 1, true},
      {"cannon", wx::eBlockVisKind::Sprite, 1, true},       {"spawn_imp_nest", wx::eBlockVisKind::Sprite, 1, true},
      {"spawn_imp_egg", wx::eBlockVisKind::Sprite, 1, true},
      {"bottleneck", wx::eBlockVisKind::Sprite, 1, true},   {"block_cage", wx::eBlockVisKind::Sprite, 2, true},
      {"block_cage_key", wx::eBlockVisKind::Sprite, 1, true}, {"treasure", wx::eBlockVisKind::Sprite, 1, true},
      {"rock", wx::eBlockVisKind::Sprite, 1, true},         {"sm_rock", wx::eBlockVisKind::Sprite, 1, true},
      {"bigrock", wx::eBlockVisKind::Sprite, 2, true},      {"qsand", wx::eBlockVisKind::Sprite, 1, true},
      {"spider_egg", wx::eBlockVisKind::Sprite, 1, true},
  };
  // The special tokens: three kinds in each of the five colours, and the wildcard.
  EXPECT_EQ(wx::WXBlockData::Instance().GetRecords().Count(), std::size(cases) + 16);
  for (const Case& c : cases) {
    // The caller owns the block that CreateFromData returns. It is given the well but never placed
    // in it, so it can be freed at the end of each pass.
    std::unique_ptr<wx::WXBlock> block(wx::WXBlock::CreateFromData(c.name, &well));
    ASSERT_NE(block, nullptr) << c.name;
    ASSERT_NE(block->m_Visual, nullptr) << c.name;
    EXPECT_EQ(block->m_Visual->GetKind(), c.kind) << c.name;
    EXPECT_EQ(block->m_CellWidth, c.width) << c.name;
    EXPECT_EQ(block->m_Visual->IsLoaded(), c.shows) << c.name;
  }
  for (uint32_t colour = 0; colour < 5; ++colour) {
    for (const char* kind : {"clear_hor_line_", "clear_vert_line_", "color_bomb_"}) {
      // The record name is put together from the kind and the colour's name: for red,
      // "color_bomb_red". The colour index read back from the block must be the one that the name
      // was made from.
      const std::string name = std::string(kind) + wx::BlockColorName(colour);
      std::unique_ptr<wx::WXBlock> special(wx::WXBlock::CreateFromData(name, &well));
      ASSERT_NE(special, nullptr) << name;
      EXPECT_EQ(special->m_Color, colour) << name;
      ASSERT_NE(special->m_Visual, nullptr) << name;
      EXPECT_TRUE(special->m_Visual->IsLoaded()) << name;
    }
  }
  std::unique_ptr<wx::WXBlock> wild(wx::WXBlock::CreateFromData("wild", &well));
  ASSERT_NE(wild, nullptr);
  // The wildcard carries the value Any instead of one of the five indices, so it is tested apart
  // from the loops.
  EXPECT_EQ(wild->m_Color, static_cast<uint32_t>(wx::eBlockColor::Any));
  EXPECT_TRUE(wild->m_Visual->IsLoaded());
  for (uint32_t colour = 0; colour < 5; ++colour) {
    // The same round trip for the plain tokens: index to name, name to record, record back to
    // index. If the order of colour names and the data disagreed, it would show here.
    std::unique_ptr<wx::WXBlock> token(
        wx::WXBlock::CreateFromData(std::string("token_") + wx::BlockColorName(colour), &well));
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->m_Color, colour);
  }
  // Placed last, so that messages logged while any of the blocks above was created are counted.
  EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), 0);
  EXPECT_EQ(log.Count(util::MSG_ERROR, ""), 0);
}

TEST_F(SampleBlocksTest, EffectsNameASoundAndAParticleSystem) {
  const wx::WXBlockEffectInfo* land = wx::WXBlockEffectData::Instance().Find("token_land");
  ASSERT_NE(land, nullptr);
  ASSERT_EQ(land->m_SoundFX.m_Entries.size(), 1u);
  EXPECT_EQ(land->m_SoundFX.m_Entries[0].m_Name, "click");
  const wx::WXBlockEffectInfo* burst = wx::WXBlockEffectData::Instance().Find("token_burst");
  ASSERT_NE(burst, nullptr);
  // The board adds the folder and the extension to the name itself.
  EXPECT_EQ(burst->m_Particles.m_Name, "firework");
  EXPECT_EQ(burst->m_Particles.m_Value, 2);
  // Builds the path as the board does: "firework" becomes "effects/firework.p2d".
  EXPECT_TRUE(vfs::VFS::Instance().FileExists("effects/" + burst->m_Particles.m_Name + ".p2d"));
  // Blocks refer to their effect by hash, so a misspelt effect name would otherwise show up only
  // as a lookup that finds nothing.
  for (const wx::WXBlockInfo* info : {wx::WXBlockData::Instance().Find("token_red"),
                                      wx::WXBlockData::Instance().Find("boulder")})
    EXPECT_NE(wx::WXBlockEffectData::Instance().GetRecords().Find(info->m_SquashedFx.m_Hash), nullptr);
}

TEST_F(SampleBlocksTest, TheBoardFillsAndSettlesWithTheSampleTokens) {
  // Fills rows 0 to 3 of all eight columns, 32 tokens in all, and leaves the lower half empty for
  // them to fall into.
  for (int32_t x = 0; x < 8; ++x)
    for (int32_t y = 0; y < 4; ++y) ASSERT_NE(well.SpawnRandomToken(x, y, 0.0f), nullptr);
  // The boulder is two cells wide and covers columns 3 and 4. It starts in the row just below the
  // tokens, so those above it must come to rest on top.
  ASSERT_TRUE(well.PlaceBlock(wx::WXBlock::CreateFromData("boulder", &well), 3, 4, false));
  // Six hundred frames are ten seconds of falling; row 7 is the floor.
  for (int i = 0; i < 600; ++i) well.Tick(1.0f / 60.0f);
  for (int32_t x = 0; x < 8; ++x) EXPECT_NE(well.GetBlock(x, 7), nullptr) << x;
  // Cells (3,7) and (4,6) lie diagonally, so they can return the same block only if it covers two
  // columns and the two lowest rows.
  EXPECT_EQ(well.GetBlock(3, 7), well.GetBlock(4, 6)) << "the boulder rests on the floor";
  well.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  // At least one draw call for each of the 32 tokens and the boulder.
  EXPECT_GE(graphics->m_Calls.size(), 33u);
}

}  // namespace
