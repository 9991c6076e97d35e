// Block records, the colour vocabulary and creating blocks by name.

#include <gtest/gtest.h>

#include "tests/util/log_capture.h"
#include "tests/wx/wx_fixture.h"

namespace {

using wx::BlockColorFromName;
using wx::BlockColorName;
using wxtest::WXTest;

// Colour lookups come first and need no board. The later tests read the records that SetUp loads
// from the fixture's Lua text and build blocks from them by name, so their expected values hang on
// kBlockData and kEffectData. A block is built on a board, so MakeWell comes before it, and the
// local pointers free the blocks before TearDown drops that board. Block kinds are registered
// statically and outlast a test, so the test that adds one takes it out again.
TEST(WXBlockColor, NamesAndValuesFollowTheTable) {
  struct Case {
    const char* name;
    uint32_t value;
  };
  // Case is ignored, but the spelling must match the table: turqoise is colour 6, while turquoise
  // is unknown and gives 2.
  for (const Case& c : {Case{"blue", 0}, Case{"BLUE", 0}, Case{"Purple", 4}, Case{"turqoise", 6},
                        Case{"platinum", 22}, Case{"BC_COLOR_COUNT", 23}, Case{"any", 27}, Case{"random", 28},
                        Case{"BC_COUNT", 2}, Case{"turquoise", 2}, Case{"", 2}})
    EXPECT_EQ(BlockColorFromName(c.name), c.value) << c.name;
  EXPECT_STREQ(BlockColorName(0), "blue");
  EXPECT_STREQ(BlockColorName(26), "none");
  // Value 29 reads back as BC_COUNT although that name looks up as 2, so this pair does not
  // round-trip.
  EXPECT_STREQ(BlockColorName(29), "BC_COUNT");
  EXPECT_STREQ(BlockColorName(30), "INVALID");
  EXPECT_STREQ(BlockColorName(0xFFFFFFFFu), "INVALID");
}

TEST_F(WXTest, RecordsTakeTheirDefaultsAndTheFirstOfANameStays) {
  const wx::WXBlockInfo* blue = Info("TOKEN_BLUE");
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->m_Color.m_Name, "blue") << "the later token_blue is dropped";
  EXPECT_EQ(blue->m_BaseType.m_Name, "token");
  EXPECT_EQ(blue->m_Vis.m_Name, "sprite");
  EXPECT_EQ(blue->m_Width, 1);
  EXPECT_TRUE(blue->m_CanSelect);
  EXPECT_FALSE(blue->m_CanWalk);
  EXPECT_EQ(blue->m_SquashedFx.m_Hash, util::HashString("thud", true));
  EXPECT_EQ(blue->m_IdleFx.m_Hash, util::HashedName::kEmptyHash);
  EXPECT_EQ(Info("big")->m_Color.m_Name, "none");
  EXPECT_EQ(wx::WXBlockData::Instance().GetRecords().Count(), 14u) << "the repeat and the entry without a name are dropped";

  testutil::LogCapture log;
  // SetUp loaded the data before the log was listening, so it is loaded again here. A single
  // message also shows that a reload starts afresh: had the old records stayed, each of the 15
  // named entries would have counted as a duplicate.
  wx::WXBlockData::Instance().LoadData();
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Duplicate named set key: "), 1);

  const wx::WXBlockEffectInfo* sparkle = wx::WXBlockEffectData::Instance().Find("Sparkle");
  ASSERT_NE(sparkle, nullptr);
  // The data's "burst[3]" is split into a name and the number in brackets, and "spark_a|spark_b"
  // into one entry per part.
  EXPECT_EQ(sparkle->m_Particles.m_Name, "burst");
  EXPECT_EQ(sparkle->m_Particles.m_Value, 3);
  EXPECT_EQ(sparkle->m_AddSprite.m_Entries.size(), 2u);
}

TEST_F(WXTest, BlocksAreMadeByNameWithoutRegardToCase) {
  MakeWell(4, 4);
  std::unique_ptr<wx::WXBlock> blue(wx::WXBlock::CreateFromData("Token_BLUE", well.get()));
  ASSERT_NE(blue, nullptr);
  EXPECT_NE(dynamic_cast<wx::WXBlockToken*>(blue.get()), nullptr);
  EXPECT_EQ(blue->m_Color, 0u);
  EXPECT_EQ(blue->m_Visual->m_AnimName, "tok_blue.png") << "the idle animation is asked for at once";
  EXPECT_EQ(blue->m_Cell[0], -1) << "not placed yet";

  std::unique_ptr<wx::WXBlock> big(wx::WXBlock::CreateFromData("big", well.get()));
  ASSERT_NE(big, nullptr);
  EXPECT_FLOAT_EQ(big->m_Size.x, 2.0f * well->m_CellSize.x);
  EXPECT_EQ(big->m_Color, wx::eBlockColor::None);
}

TEST_F(WXTest, UnknownNamesAndBaseTypesAreLoggedAndGiveNothing) {
  MakeWell(4, 4);
  testutil::LogCapture log;
  EXPECT_EQ(wx::WXBlock::CreateFromData("x", well.get()), nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "No valid block type x"), 1);
  // The record of odd exists, so the lookup passes and the failure comes one step later, where
  // bogus has no creator.
  EXPECT_EQ(wx::WXBlock::CreateFromData("odd", well.get()), nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "No valid block base-type bogus[] for data type odd"), 1);
}

TEST_F(WXTest, RegisteredKindsReplaceTheirCreator) {
  MakeWell(4, 4);
  static int made = 0;
  wx::WXBlock::RegisterBlockKind("bogus", [](wx::WXWell* w, wx::WXBlockInfo* i) -> wx::WXBlock* {
    ++made;
    return new wx::WXBlockToken(w, i);
  });
  std::unique_ptr<wx::WXBlock> odd(wx::WXBlock::CreateFromData("odd", well.get()));
  EXPECT_NE(odd, nullptr);
  EXPECT_EQ(made, 1);
  // A null creator unregisters the kind, after which odd fails as in the test above.
  wx::WXBlock::RegisterBlockKind("bogus", nullptr);
  EXPECT_EQ(wx::WXBlock::CreateFromData("odd", well.get()), nullptr);
}

TEST_F(WXTest, ColourAnyMatchesEveryColour) {
  MakeWell(2, 2);
  std::unique_ptr<wx::WXBlock> b(Make("token_green", "g"));
  EXPECT_TRUE(b->MatchesColor(1));
  EXPECT_FALSE(b->MatchesColor(0));
  EXPECT_TRUE(b->MatchesColor(wx::eBlockColor::Any));
  b->SetColor(wx::eBlockColor::Any);
  for (uint32_t c = 0; c < wx::eBlockColor::Count; ++c) EXPECT_TRUE(b->MatchesColor(c)) << c;
}

TEST_F(WXTest, EffectsGoToTheHolderAndOneSoundWithinTheIntervalPlaysOnce) {
  MakeWell(4, 4);
  std::unique_ptr<wx::WXBlock> a(Make("token_blue", "a"));
  std::unique_ptr<wx::WXBlock> b(Make("token_blue", "b"));
  a->PlayEffect(wx::eBlockState::Squashed, false);
  s_Now += 0.25f;
  b->PlayEffect(wx::eBlockState::Squashed, false);
  EXPECT_EQ(s_Played.size(), 1u) << "0.25 s later the same sound is held back";
  s_Now += 0.1f;
  // The refused request at 0.25 s did not restart the interval: this one comes only 0.1 s after it
  // and still plays.
  b->PlayEffect(wx::eBlockState::Squashed, false);
  ASSERT_EQ(s_Played.size(), 2u) << "0.35 s after the first it plays again";
  EXPECT_EQ(s_Played[0], "snd_thud");
  a->PlayEffect(wx::eBlockState::Idle, false);
  EXPECT_EQ(s_Played.size(), 2u) << "no idle effect named";
}

}  // namespace
