// The game's constants: the table of handles, the file overriding defaults,
// run-time changes lost at the next registration, the handle's readings, and
// the service addresses.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "demos/bms/base/game_constants.h"
#include "tests/game/gamedata/game_data_fixture.h"

namespace {

using kl3test::GameDataTest;

TEST(KL3GameConstantsTable, HoldsEveryConstantOnceInDeclarationOrder) {
  // Adding or removing a constant stops the build here, a reminder that the indices in marks may
  // have moved as well.
  static_assert(KL3GameConstants::kCount == 207);
  const auto& all = KL3GameConstants::Descriptors();
  std::set<std::string> names;
  KL3GameConstants table;
  const KL3GameConstant* previous = nullptr;
  for (int i = 0; i < KL3GameConstants::kCount; ++i) {
    // Duplicates collapse in the set, so a final size of 207 means every name is unique.
    names.insert(all[i].m_Name);
    const KL3GameConstant* handle = &table.At(i);
    if (previous) {
      // Handles are compared by address: each must lie behind the one before it, so the table's
      // index order is also the order of the members in memory.
      EXPECT_LT(previous, handle) << all[i].m_Name;
    }
    previous = handle;
  }
  EXPECT_EQ(names.size(), 207u);
  // Spot checks across the table, including the first entry and the last, 206. A constant inserted
  // or moved shifts the marks behind it, even when names and count still look right.
  const struct {
    int index;
    const char* name;
  } marks[] = {{0, "BBOT_ATTACK_RADIUS"}, {9, "CHARACTER_SKIN_1"}, {13, "BASE_URL"},
               {22, "MAX_LIVES"},          {83, "LIGHT_BLOCK_COLOR_RED_0"}, {87, "LIGHT_BLOCK_COLOR_RED_1"},
               {195, "TEST_OFFERS_ZONE_ID"}, {203, "CHECK_CONTENT"}, {206, "BIGBAD_LOW_SUMMON"}};
  for (const auto& m : marks) EXPECT_STREQ(all[m.index].m_Name, m.name) << m.index;
  // Ties the indexed access to the named member: slot 22 is MAX_LIVES itself, not a copy.
  EXPECT_EQ(&table.At(22), &table.MAX_LIVES);
}

TEST(KL3GameConstantsTable, HandlesReadNothingBeforeRegistration) {
  KL3GameConstants table;
  EXPECT_EQ(table.GetServiceMode(), KL3GameConstants::eServiceMode::None);
  EXPECT_EQ(table.MAX_LIVES.GetFloat(), 0.0f);
  EXPECT_EQ(table.MAX_LIVES.GetInt(), 0);
  EXPECT_FALSE(table.MAX_LIVES.GetBool());
  // Null here, but an empty string for a number constant once defaults are registered. Code that
  // may run before registration has to check for null.
  EXPECT_EQ(table.CHARACTER_SKIN_1.GetString(), nullptr);
  // Without a registry entry behind the handle the setters do nothing; the value is not kept for
  // later.
  table.MAX_LIVES.SetFloat(3.0f);
  table.CHARACTER_SKIN_1.SetString("x");
  EXPECT_EQ(table.MAX_LIVES.GetFloat(), 0.0f);
  EXPECT_EQ(table.CHARACTER_SKIN_1.GetString(), nullptr);
}

TEST_F(GameDataTest, FileValuesWinAndRunTimeChangesLastUntilTheNextRegistration) {
  script::ScriptConstants::Instance();  // made on first use, which reads the file once already
  log.Clear();
  KL3GameConstants table;
  table.RegisterDefaults();
  // Exactly one line: a registration reads the file once.
  EXPECT_EQ(Logged(util::MSG_INIT, "LUA Script loaded from infos/constants.lua"), 1);
  EXPECT_EQ(script::ScriptConstants::Instance().GetState(), nullptr);
  // The file's 7 wins over the built-in 5, which the end of this test brings out.
  EXPECT_EQ(table.MAX_LIVES.GetInt(), 7);
  EXPECT_EQ(table.LIFE_RECHARGE_SPEED.GetInt(), 300);
  // Every handle reaches the registry's entry of its own name.
  for (int i = 0; i < KL3GameConstants::kCount; ++i) {
    const char* name = KL3GameConstants::Descriptors()[i].m_Name;
    const script::ScriptConstants::ValueSet* entry = script::ScriptConstants::Instance().Find(name);
    ASSERT_NE(entry, nullptr) << name;
    // Compares pointers, not text: the handle has to return the registry entry's own buffer. Equal
    // text from another entry would not pass. Such a pointer should not be kept across a change of
    // the value.
    EXPECT_EQ(table.At(i).GetString(), entry->m_ValueStr.c_str()) << name;
  }
  // A name the game does not know stays in the registry.
  EXPECT_NE(script::ScriptConstants::Instance().Find("NOT_A_GAME_CONSTANT"), nullptr);

  table.MAX_LIVES.SetFloat(10.0f);
  table.CHARACTER_SKIN_2.SetString("hero_");
  EXPECT_EQ(table.MAX_LIVES.GetInt(), 10);
  EXPECT_STREQ(table.CHARACTER_SKIN_2.GetString(), "hero_");
  // Registering again discards both changes: 10 goes back to the file's 7 and hero_ to char2_.
  table.RegisterDefaults();
  EXPECT_EQ(table.MAX_LIVES.GetInt(), 7);
  EXPECT_STREQ(table.CHARACTER_SKIN_2.GetString(), "char2_");

  // Without the file every constant takes its built-in default.
  std::filesystem::remove(m_Dir / "infos/constants.lua");
  table.RegisterDefaults();
  EXPECT_EQ(table.MAX_LIVES.GetInt(), 5);
  // This name came from the file alone, so its absence shows that registration starts the registry
  // afresh and does not add to what it held.
  EXPECT_EQ(script::ScriptConstants::Instance().Find("NOT_A_GAME_CONSTANT"), nullptr);
}

// The defaults a table registered go with it; the file is read again at the
// registry's next use.
TEST_F(GameDataTest, ATableThatGoesTakesItsDefaultsAlong) {
  {
    // The block ends the table's life before the file is replaced and the registry used again.
    KL3GameConstants table;
    table.RegisterDefaults();
    ASSERT_NE(script::ScriptConstants::Instance().Find("BBOT_ATTACK_RADIUS"), nullptr);
  }
  WriteFile("infos/constants.lua", "Constants = { { Name = 'MAX_LIVES', Data = 9 } }");
  log.Clear();
  // This call does the reading, so it has to come after the new file is written and the log
  // cleared.
  script::ScriptConstants& registry = script::ScriptConstants::Instance();
  EXPECT_EQ(Logged(util::MSG_INIT, "LUA Script loaded from infos/constants.lua"), 1);
  EXPECT_EQ(registry.Find("BBOT_ATTACK_RADIUS"), nullptr);
  EXPECT_EQ(script::ScriptConstants::GetFloat("MAX_LIVES", 0.0f), 9.0f);
  // The single entry is MAX_LIVES from the new file; no default of the destroyed table is left.
  EXPECT_EQ(registry.GetValues().Count(), 1u);
  // A table that never registered leaves the registry alone.
  { KL3GameConstants unused; }
  log.Clear();
  script::ScriptConstants::Instance();
  // No second read: destroying the unregistered table did not make the registry load its file
  // again.
  EXPECT_EQ(Logged(util::MSG_INIT, "LUA Script loaded from infos/constants.lua"), 0);
}

TEST_F(GameDataTest, BuiltInDefaultsOfNumbersAndTexts) {
  // The file loads but overrides nothing, so each value below is the built-in one.
  WriteFile("infos/constants.lua", "Constants = {}");
  KL3GameConstants table;
  table.RegisterDefaults();
  const struct {
    const KL3GameConstant& handle;
    float value;
  } numbers[] = {
      {table.INTERSTITIAL_FLOODCONTROL, 1800},   {table.QUEST_RECHARGE_SPEED_1STGATE, 14400},
      {table.QUEST_RECHARGE_SPEED_3RDGATE, 57600}, {table.GIFT_RECHARGE_SPEED, 86400},
      {table.PURPLE_G, 0.14f},                   {table.LIGHT_BLOCK_COLOR_ALPHA_4, 128},
      {table.LIGHT_BLOCK_SCALE_3, 1.75f},        {table.LIGHT_BLOCK_SCALE_4, 1},
      {table.SCOREANIM_FLOAT_DISTANCE, -0.2f},   {table.GIFT_EXPIRES_IN, 604800},
      {table.LIFE_GIFT_CLEAR_CACHES_PERIOD, 86390}, {table.TWO_FINGER_PAN_SPEED_MULT_ANDROID, 0.015f},
      {table.CS_ACTION_DELAY, 3600},             {table.CHECK_CONTENT, 1},
  };
  for (const auto& n : numbers) {
    EXPECT_FLOAT_EQ(n.handle.GetFloat(), n.value);
    // A number constant has an empty text half, not a null one, after registration.
    EXPECT_STREQ(n.handle.GetString(), "");
  }
  EXPECT_STREQ(table.CHARACTER_SKIN_3.GetString(), "char3_");
  // The reverse holds for a text constant: its number half is 0.
  EXPECT_EQ(table.CHARACTER_SKIN_3.GetFloat(), 0.0f);
  EXPECT_STREQ(table.ZONE_DEFAULT.GetString(), "");
  EXPECT_STREQ(table.BIGBAD_HIGH_SUMMON.GetString(), "");
  // These two texts are checked by length only, 7 and 8 characters.
  EXPECT_EQ(std::strlen(table.TEST_OFFERS_ZONE_ID.GetString()), 7u);
  EXPECT_EQ(std::strlen(table.ZONE_MAINMENU_EXIT.GetString()), 8u);
  EXPECT_STREQ(table.BASE_URL.GetString(), KL3GameConstants::kProductionGameService);
  EXPECT_STREQ(table.FB_OG_URL.GetString(), KL3GameConstants::kProductionGameService);
  EXPECT_STREQ(table.CONTENT_URL.GetString(), KL3GameConstants::kContentService);
}

TEST_F(GameDataTest, HandleReadsTruncateTheNumber) {
  KL3GameConstants table;
  table.RegisterDefaults();
  // The -0.2 of the score float distance truncates to 0.
  EXPECT_EQ(table.SCOREANIM_FLOAT_DISTANCE.GetInt(), 0);
  // GetBool follows the truncated integer and not the float: 0.9 and -0.9 become 0 and read false,
  // while -1.5 becomes -1 and reads true. 256 guards against looking at the low byte only, which
  // is zero there. 3e9 does not fit and is held at the largest int32_t; a plain cast would be
  // undefined.
  const struct {
    float value;
    int32_t asInt;
    bool asBool;
  } cases[] = {{0.0f, 0, false}, {0.5f, 0, false}, {0.9f, 0, false}, {1.0f, 1, true},   {2.0f, 2, true},
               {256.0f, 256, true}, {-1.5f, -1, true}, {3e9f, 2147483647, true}, {-0.9f, 0, false}};
  for (const auto& c : cases) {
    table.CHAIN_DAMAGE.SetFloat(c.value);
    EXPECT_EQ(table.CHAIN_DAMAGE.GetInt(), c.asInt) << c.value;
    EXPECT_EQ(table.CHAIN_DAMAGE.GetBool(), c.asBool) << c.value;
  }
  // Each setter changes its own half only.
  table.CHAIN_DAMAGE.SetString("chain");
  EXPECT_STREQ(table.CHAIN_DAMAGE.GetString(), "chain");
  // -0.9 is what the last row of the table left behind, so a new row at the end changes this
  // expectation.
  EXPECT_EQ(table.CHAIN_DAMAGE.GetFloat(), -0.9f);
  table.CHAIN_DAMAGE.SetFloat(4.0f);
  EXPECT_STREQ(table.CHAIN_DAMAGE.GetString(), "chain");
}

TEST_F(GameDataTest, ServiceAddressesComeFromTheFileUntilSwitched) {
  KL3GameConstants table;
  table.RegisterDefaults();
  // The file's address stays in force: registration forces no other set.
  EXPECT_EQ(table.GetServiceMode(), KL3GameConstants::eServiceMode::Production);
  EXPECT_STREQ(table.BASE_URL.GetString(), "https://file.override.example/vendrel/");
  EXPECT_STREQ(table.CSTOOL_ACTIONS_URL.GetString(), KL3GameConstants::kProductionSupportActions);

  table.UseDevelopmentServices();
  // A build without development services takes the other branch: the call logs a warning and
  // leaves both the mode and the file's address as they were.
  if (KL3GameConstants::kHasDevelopmentServices) {
    EXPECT_EQ(table.GetServiceMode(), KL3GameConstants::eServiceMode::Development);
    EXPECT_STRNE(table.CSTOOL_ACTIONS_URL.GetString(), KL3GameConstants::kProductionSupportActions);
  } else {
    EXPECT_EQ(table.GetServiceMode(), KL3GameConstants::eServiceMode::Production);
    EXPECT_STREQ(table.BASE_URL.GetString(), "https://file.override.example/vendrel/");
    EXPECT_EQ(Logged(util::MSG_WARNING, "Development services are not part of this build"), 1);
  }

  // An explicit switch, unlike registration, writes the built-in addresses over the one from the
  // file.
  table.UseProductionServices();
  EXPECT_EQ(table.GetServiceMode(), KL3GameConstants::eServiceMode::Production);
  EXPECT_STREQ(table.BASE_URL.GetString(), KL3GameConstants::kProductionGameService);
  EXPECT_STREQ(table.CSTOOL_ACTIONS_URL.GetString(), KL3GameConstants::kProductionSupportActions);
  EXPECT_STREQ(table.CSTOOL_USER_LOG_URL.GetString(), KL3GameConstants::kProductionSupportUserLog);
  EXPECT_STREQ(table.CSTOOL_IAP_LOG_URL.GetString(), KL3GameConstants::kProductionSupportSalesLog);
  // The content and sharing addresses are not part of either set.
  EXPECT_STREQ(table.CONTENT_URL.GetString(), KL3GameConstants::kContentService);
}

}  // namespace
