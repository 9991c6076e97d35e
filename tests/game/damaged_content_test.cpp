// Sample content files damaged one at a time, as a broken download or a bad
// edit leaves them: each reader keeps its fallback and says so in one
// MSG_BADDATA line naming the file and the key.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "demos/bms/kl3_branding.h"
#include "demos/bms/kl3_tiles.h"
#include "engine/bones/vanim_file.h"
#include "engine/script/script_helper.h"
#include "engine/script/state_holder.h"
#include "engine/ui/ui_manager.h"
#include "engine/wx/wx_block_data.h"
#include "tests/ui/panel_test_support.h"

namespace {

// Reads the undamaged file from the source tree, byte for byte. A file that cannot be opened gives
// an empty string, which the caller has to check.
std::string Sample(const std::string& path) {
  std::ifstream in(std::string(KL3_SOURCE_DIR) + "/demos/bms/" + path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The floor of a level file, read as the board reads it.
void LoadTileData(const std::string& file, KL3Tiles& tiles) {
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
  ASSERT_TRUE(script::ScriptHelper::DoFile(state, file));
  {
    const LuaPlus::LuaObject wx = script::ScriptHelper::GetGlobalTable(state, "wx");
    tiles.Load(script::ScriptHelper::GetTableObject(wx, "TileData"));
  }
  LuaPlus::LuaState::Destroy(state);
}

// Adds nothing to the panel fixture; it gives these tests a suite name of their own.
class DamagedContentTest : public paneltest::PanelTest {};

TEST_F(DamagedContentTest, EachDamagedSampleFileSaysSoOnceAndKeepsItsFallback) {
  struct Case {
    const char* file;    // under demos/bms/ and, damaged, under the test's folder
    const char* wrong;   // the damage, a regular expression over the sample's text...
    const char* right;   // ...and what replaces its first match
    bool everywhere;     // every match, not only the first
    const char* key;
    std::function<bool(const std::string&)> fallsBack;  // reads the damaged copy
  };
  // Most rows give a key a value of the wrong type, as a quoted "682" for the number 682. Where a
  // whole table is replaced, the old one is renamed to Unread, so the file still parses and the
  // damage stays with the one key.
  const Case cases[] = {
      {"data/branding/branding.lua", R"(ClipX = 682)", R"(ClipX = "682")", false, "ClipX",
       [](const std::string&) { return KL3Branding().ClipX == 682; }},  // reads its own file
      {"data/branding/branding.lua", R"(HoldTime = [0-9.]+)", R"(HoldTime = "0.8")", false, "HoldTime",
       [](const std::string&) { return KL3Branding().GetHold().m_Duration == 1.5f; }},
      {"config.ini", R"(Config = \{)", R"(Config = { SaveFile = { "a" },)", false, "SaveFile",
       [](const std::string& file) {
         script::StateHolder config;
         // The inserted SaveFile is a table, so GetString has to return the default passed to it,
         // while the load itself still succeeds.
         return config.Load(file) && config.GetString("Config", "SaveFile", "vendrel") == "vendrel";
       }},
      {"config.ini", R"(Config = \{)", R"(Config = { ForceWidth = "800",)", false, "ForceWidth",
       [](const std::string& file) {
         script::StateHolder config;
         return config.Load(file) && config.GetInt("Config", "ForceWidth", 0) == 0;
       }},
      {"data/infos/wxblock.lua", R"(Name = "boulder", Width = 2)", R"(Name = "boulder", Width = "2")", false,
       "Width",
       [](const std::string&) {
         const wx::WXBlockInfo* boulder = wx::WXBlockData::Instance().Find("boulder");  // read on first use
         // The sample says 2; the quoted "2" is not converted, and the width falls back to 1.
         return boulder != nullptr && boulder->m_Width == 1;
       }},
      {"data/ui/main_menu.ui", R"(Pos = \{ 0, 0 \})", R"(Pos = "0, 0")", false, "Pos",
       [](const std::string& file) {
         const ui::UIWidget* panel = ui::UIManager::Instance().AddPanel(file);
         return panel != nullptr && panel->GetLocalPos().x == 0.0f && panel->GetLocalPos().y == 0.0f;
       }},
      {"data/ui/main_menu.ui", R"(\n  Children = \{)", "\n  Children = 5, Unread = {", false, "Children",
       [](const std::string& file) {
         const ui::UIWidget* panel = ui::UIManager::Instance().AddPanel(file);
         return panel != nullptr && panel->Count() == 0;
       }},
      {"data/ui/game_screen.ui", R"(Size = \{[^}]*\})", "Size = true", true, "Size",
       [](const std::string& file) {
         const ui::UIWidget* panel = ui::UIManager::Instance().AddPanel(file);
         return panel != nullptr && panel->Count() > 0;  // the layout still builds, sized by default
       }},
      {"data/levels/level01.lua", R"(SubType = 1,)", "SubType = 1e9,", false, "SubType",
       [](const std::string& file) {
         KL3Tiles tiles;
         LoadTileData(file, tiles);
         // 1e9 is a number but too large for a sub type, so the tile gets 0 while the floor keeps
         // its width of 8.
         return tiles.GetWidth() == 8 && tiles.GetTile(0, 0)->m_SubType == 0;
       }},
      {"data/levels/level01.lua", R"(\n\t\tTiles =)", "\n\t\tTiles = 'flat', Unread =", false, "Tiles",
       [](const std::string& file) {
         KL3Tiles tiles;
         LoadTileData(file, tiles);
         // Without a usable tile list the floor still takes its 8 by 8 size.
         return tiles.GetWidth() == 8 && tiles.GetHeight() == 8;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.key);
    const std::string sample = Sample(c.file);
    ASSERT_FALSE(sample.empty());
    const std::regex wrong(c.wrong);
    // If the sample changes and the pattern no longer matches, the replacement would leave the
    // file whole and the case would fail for a misleading reason. This stops it with the pattern
    // named.
    ASSERT_TRUE(std::regex_search(sample, wrong)) << "the sample no longer holds " << c.wrong;
    const std::string damaged = std::regex_replace(
        sample, wrong, c.right, c.everywhere ? std::regex_constants::format_default : std::regex_constants::format_first_only);
    std::string name = c.file;
    // The damaged copy goes under the name the readers use: "data/levels/level01.lua" becomes
    // "levels/level01.lua", while "config.ini" stays as it is.
    if (name.rfind("data/", 0) == 0) name = name.substr(5);
    File(name, damaged);
    Reset();
    // The capture starts after the reset, so it holds what the reader under test logs and nothing
    // the reset may have logged.
    testutil::LogCapture log;
    EXPECT_TRUE(c.fallsBack(name));
    const std::vector<std::string> lines = log.At(util::MSG_BADDATA);
    int told = 0;
    // A line counts when it holds both the file name with its colon and the key followed by a
    // space; that space keeps a longer key with the same beginning from counting.
    for (const std::string& line : lines)
      told += line.find(name + ": ") != std::string::npos && line.find(std::string(c.key) + " ") != std::string::npos;
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    // Zero means the reader fell back silently, two that it repeated itself. Other bad data lines
    // do not fail the case, but they are printed with it.
    EXPECT_EQ(told, 1) << all;
  }
}

TEST_F(DamagedContentTest, AVectorAnimationPackCutInHalfKeepsWhatItHoldsWholeAndSaysSo) {
  std::ifstream in(std::string(KL3_BINARY_DIR) + "/demos/bms/staged/vanim/mega.p2k", std::ios::binary);
  const std::string pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened reads as empty, and half of nothing would prove nothing.
  ASSERT_GT(pack.size(), 1000u);
  File("vanim/mega.p2k", pack.substr(0, pack.size() / 2));
  testutil::LogCapture log;
  bones::VAnimFile cut;
  // A truncated pack still loads; the loss shows in the single animations.
  ASSERT_TRUE(cut.Load("vanim/mega.p2k"));
  std::vector<std::string> names;
  cut.ListNames(names);
  int whole = 0;
  // A name can be listed although its data lay in the lost half; GetAnimation then returns null.
  // Counting the others must give more than none and fewer than all the names.
  for (const std::string& name : names) whole += cut.GetAnimation(name) != nullptr;
  EXPECT_GT(whole, 0) << "the first half's animations still play";
  EXPECT_LT(whole, static_cast<int>(names.size()));
  // One line for the whole pack, however many animations were lost.
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "vanim/mega.p2k: "), 1);
}

}  // namespace
