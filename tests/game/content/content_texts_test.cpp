// The game's own texts and font settings as the packed archive carries them:
// every language offers the same keys and placeholders as English, every key
// the layouts, the content scripts and the code use is in every table, and the
// font rows name faces that were packed; the word filter has its list.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <regex>
#include <set>
#include <string>
#include <utility>

#include "engine/lang/lang_manager.h"
#include "engine/lang/lang_script.h"
#include "engine/lang/strman.h"
#include "engine/lang/swear.h"
#include "engine/render/graphics.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/memory_reader.h"
#include "engine/util/utf8.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/util/temp_dir.h"

namespace {

// The archive alone, with an empty working folder so no disk file joins in.
class GameTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    vfs::VFS::Instance().UnmountAll();
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
  }
  void TearDown() override {
    vfs::VFS::Instance().UnmountAll();
    std::filesystem::current_path(m_Previous);
  }

  static std::set<std::string> Placeholders(const std::u16string& text) {
    const std::string utf8 = util::WideToUtf8(text);
    static const std::regex param("%PARAM[0-9]*%");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(utf8.begin(), utf8.end(), param); it != std::sregex_iterator(); ++it) {
      found.insert(it->str());
    }
    return found;
  }

  testutil::TempDir m_Dir;
  std::filesystem::path m_Previous;
};

TEST_F(GameTexts, EveryLanguageMatchesEnglish) {
  const lang::LangManager langs;
  std::set<std::string> names;
  for (const lang::LangInfo* info : langs.GetLanguages()) names.insert(info->m_Name);
  EXPECT_EQ(names, (std::set<std::string>{"brazilian_portuguese", "english", "french", "german", "italian",
                                          "spanish"}));

  lang::StrMan english;
  ASSERT_EQ(lang::LoadLanguageStrings("english", langs, english), "english");
  EXPECT_EQ(english.GetString("GAME_TITLE", u""), u"Brindlemoor Saga");
  EXPECT_GE(english.Count(), 30u);

  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    lang::StrMan other;
    ASSERT_EQ(lang::LoadLanguageStrings(name, langs, other), name);
    EXPECT_EQ(other.GetString("GAME_TITLE", u""), u"Brindlemoor Saga");
    EXPECT_EQ(other.Count(), english.Count());
    for (uint32_t i = 0; i < english.Count(); ++i) {
      const lang::StrEntry* entry = english.ValueAt(i);
      const lang::StrEntry* translated = other.Find(entry->m_Key);
      ASSERT_NE(translated, nullptr) << entry->m_Key;
      EXPECT_EQ(Placeholders(translated->m_Text), Placeholders(entry->m_Text)) << entry->m_Key;
    }
    EXPECT_EQ(langs.GetCharSet(name), 0);
    EXPECT_FALSE(langs.IsEastAsian(name));
    EXPECT_EQ(langs.GetBaseLanguage(name), name);
  }
}

// A word of letters, digits and underscores holding an underscore: what the
// content writes for a key. A trailing underscore marks a prefix the code
// completes, which is no key of its own.
bool IsKey(const std::string& text) {
  static const std::regex key("[A-Za-z0-9]*_[A-Za-z0-9_]*[A-Za-z0-9]");
  return std::regex_match(text, key);
}

void AddMatches(const std::string& text, const std::regex& pattern, size_t group, const std::string& where,
                std::map<std::string, std::string>& keys) {
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
    const std::string value = (*it)[group].str();
    if (IsKey(value)) keys.emplace(value, where);
  }
}

void AddWidgetKeys(ui::UIWidget* widget, const std::string& where, std::map<std::string, std::string>& keys) {
  if (widget == nullptr) return;
  // A widget that shows its text as it is looks nothing up.
  const std::string text = widget->GetSourceText();
  if (widget->m_Text.m_Localize && IsKey(text)) keys.emplace(text, where);
  for (uint32_t i = 0; i < widget->Count(); ++i) AddWidgetKeys(widget->GetChild(i), where, keys);
}

// The texts the packed layouts show (each loaded as the game loads it) and the
// text fields of the content scripts' records.
std::map<std::string, std::string> ContentKeys() {
  std::map<std::string, std::string> keys;
  vfs::VFS& v = vfs::VFS::Instance();
  std::vector<std::string> layouts;
  v.ListFiles(layouts, "ui", "ui", false);
  ui::UIManager& manager = ui::UIManager::Instance();
  for (const std::string& file : layouts) {
    manager.RemoveAllPanels();
    AddWidgetKeys(manager.AddPanel(file), file, keys);
  }
  manager.RemoveAllPanels();

  std::vector<std::string> files;
  for (const char* folder : {"ui", "infos", "levels", "dialog", "scripts", "map", "branding", "cutscenes"})
    v.ListFiles(files, folder, "lua", false);
  // A storyboard step's Text names a subtitle set, no text.
  static const std::regex text("\\bText\\s*=\\s*\"([^\"]*)\"");
  static const std::regex fields(
      "\\b(?:LevelName|PlayTxt|GoalTxt|DescTxt|LocText|LocalizedTitle|LocalizedDesc|Header|Body|Title|NameTxt)"
      "\\s*=\\s*\"([^\"]*)\"");
  for (const std::string& file : files) {
    util::MemoryReader reader;
    if (!v.GetFile(file, reader)) continue;
    const std::string body(reinterpret_cast<const char*>(reader.m_Data), reader.m_Size);
    if (file.find("storyboard") == std::string::npos) AddMatches(body, text, 1, file, keys);
    AddMatches(body, fields, 1, file, keys);
  }
  return keys;
}

// The keys the code writes as literals: the arguments of the string manager's
// calls and of the notices, popups and message boxes that look their texts up,
// and the goal-note and token-bundle keys of the code's tables.
std::map<std::string, std::string> CodeKeys() {
  std::map<std::string, std::string> keys;
  static const std::regex calls(
      "\\b(?:GetTextOr|GetEither|FormatParam|FormatParamUTF8|FormatParams|FormatParamsInTurn|ShowMessage|ShowYesNo|"
      "QueueNotification|(?:Instance\\(\\)|texts|text|strings|app)(?:\\.|->)GetString)\\(\\s*((?:[A-Za-z_:]+\\s*,\\s*)?"
      "(?:\"[^\"]*\"\\s*,?\\s*)+)");
  static const std::regex literal("\"([^\"]*)\"");
  static const std::regex tableKeys("\"((?:gnote|tb)_[A-Za-z0-9_]+)\"");
  // The title of a message the board shows is a key whatever its form ("BUNDLEGEN").
  static const std::regex titles("\\bscreens->ShowMessage\\(\\s*\"([^\"]+)\"");
  const std::filesystem::path root(KL3_SOURCE_DIR);
  std::vector<std::filesystem::path> sources;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "demos/bms"))
    if (entry.path().extension() == ".cpp") sources.push_back(entry.path());
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "engine"))
    if (entry.path().extension() == ".cpp") sources.push_back(entry.path());
  for (const auto& path : sources) {
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const std::string where = path.lexically_relative(root).string();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), calls); it != std::sregex_iterator(); ++it) {
      const std::string args = (*it)[1].str();
      AddMatches(args, literal, 1, where, keys);
    }
    AddMatches(text, tableKeys, 1, where, keys);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), titles); it != std::sregex_iterator(); ++it)
      keys.emplace((*it)[1].str(), where);
  }
  return keys;
}

TEST_F(GameTexts, EveryKeyTheGameUsesIsInEveryTable) {
  ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
  Graphics::SetScreenSize(1366, 768);
  const std::map<std::string, std::string> content = ContentKeys();
  const std::map<std::string, std::string> code = CodeKeys();
  // The scan finds what it must: layout, content and code keys of each kind.
  for (const char* key : {"MENU_PLAY", "TUT_WELCOME", "IAP_WILD_TITLE", "LEVELNAME_OWL_HOLLOW"})
    EXPECT_EQ(content.count(key), 1u) << key;
  for (const char* key : {"gnote_defeat_boss_header", "gnote_win_race_body", "tb_not_full_size", "SAVE_GAME_ERROR_MSG",
                          "playconfirm_score", "BUNDLEGEN"})
    EXPECT_EQ(code.count(key), 1u) << key;

  const lang::LangManager langs;
  for (const lang::LangInfo* info : langs.GetLanguages()) {
    SCOPED_TRACE(info->m_Name);
    lang::StrMan strings;
    ASSERT_FALSE(lang::LoadLanguageStrings(info->m_Name, langs, strings).empty());
    for (const auto* used : {&content, &code})
      for (const auto& [key, where] : *used) EXPECT_TRUE(strings.Has(key)) << key << " (" << where << ")";
  }
  Graphics::Shutdown();
}

TEST_F(GameTexts, FontRowsNamePackedFaces) {
  lang::ScriptState state = lang::RunDataScript("fonts/fonts.lua");
  ASSERT_NE(state, nullptr);
  int files = 0;
  {
    LuaPlus::LuaObject english = state->GetGlobal("FONTS").RawGetByName("english");
    ASSERT_TRUE(english.IsTable());
    for (int i = 1; i <= english.GetN(); ++i) {
      LuaPlus::LuaObject file = english.RawGetByIndex(i).RawGetByName("File");
      if (!file.IsString()) continue;
      ++files;
      EXPECT_TRUE(vfs::VFS::Instance().FileExists(file.GetString())) << file.GetString();
    }
  }
  EXPECT_GE(files, 1);
}

// The level screen's minimap button has a name of its own in each language,
// not the world map's.
TEST_F(GameTexts, TheLevelScreensMinimapButtonIsNamedForTheMinimap) {
  ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
  Graphics::SetScreenSize(1366, 768);
  const lang::LangManager langs;
  ui::UIManager& manager = ui::UIManager::Instance();
  for (const auto& [language, label] : {std::pair{"english", "Minimap"}, std::pair{"german", "Minikarte"}}) {
    SCOPED_TRACE(language);
    lang::StrMan& strings = lang::StrMan::Instance();
    strings.Clear();
    ASSERT_EQ(lang::LoadLanguageStrings(language, langs, strings), language);
    manager.RemoveAllPanels();
    ui::UIWidget* screen = manager.AddPanel("ui/game_screen.ui");
    ASSERT_NE(screen, nullptr);
    ui::UIWidget* button = screen->FindChild("mini_map");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetText(), label);
  }
  manager.RemoveAllPanels();
  lang::StrMan::Instance().Clear();
  Graphics::Shutdown();
}

// A double click on a cell sends the hero; a single press there starts a
// swap. The walk step's words name the gesture that does what they promise.
TEST_F(GameTexts, TheWalkStepAsksForTheDoubleClickThatSendsTheHero) {
  const lang::LangManager langs;
  for (const auto& [language, gesture] : {std::pair{"english", "Double-click"}, std::pair{"german", "Doppelklick"}}) {
    SCOPED_TRACE(language);
    lang::StrMan& strings = lang::StrMan::Instance();
    strings.Clear();
    ASSERT_EQ(lang::LoadLanguageStrings(language, langs, strings), language);
    ASSERT_TRUE(strings.Has("TUT_GO_TO"));
    const std::string text = util::WideToUtf8(strings.GetString("TUT_GO_TO", u""));
    EXPECT_NE(text.find(gesture), std::string::npos) << text;
  }
  lang::StrMan::Instance().Clear();
}

// The packed word list loads and masks its words, whole and inside others.
TEST_F(GameTexts, TheWordFilterMasksThePackedList) {
  lang::Swear swear;
  ASSERT_TRUE(swear.Load("scripts/swear.lua"));
  ASSERT_EQ(swear.GetEntries().size(), 2u);
  std::u16string out;
  swear.Filter(u"Drats and hack, then xxdagnabbitxx fiddlesticks too", out, true);
  EXPECT_EQ(out, u"**** and hack, then xx****xx **** too");
}

}  // namespace
