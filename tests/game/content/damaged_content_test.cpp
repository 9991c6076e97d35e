// Sample content files damaged one at a time, as a broken download or a bad
// edit leaves them: each reader keeps its fallback and says so in one
// MSG_BADDATA line naming the file and the key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "demos/bms/app/branding.h"
#include "demos/bms/app/loading_state.h"
#include "demos/bms/board/tiles.h"
#include "demos/bms/gamedata/actor_data.h"
#include "demos/bms/gamedata/level_data.h"
#include "engine/app/game_script.h"
#include "engine/audio/audio_set.h"
#include "engine/audio/bass_audio.h"
#include "engine/bones/vanim_file.h"
#include "engine/cutscene/video.h"
#include "engine/part2d/part2d.h"
#include "engine/platform/sound/mixer.h"
#include "engine/render/font_manager.h"
#include "engine/render/freetype_font.h"
#include "engine/render/graphics.h"
#include "engine/render/theora_stream.h"
#include "engine/script/script_helper.h"
#include "engine/script/state_holder.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/path.h"
#include "engine/wx/wx_block.h"
#include "engine/wx/wx_block_data.h"
#include "tests/ui/panel_test_support.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A file of the sample content: its source under demos/bms/, or what the
// build made of it, packed (fonts, sounds: the staged tree) or beside the
// game (clips).
std::string Sample(const std::string& path) {
  const std::string built = std::string(KL3_BINARY_DIR) + "/demos/bms/";
  for (const std::string& at : {std::string(KL3_SOURCE_DIR) + "/demos/bms/" + path, built + "staged/" + path}) {
    if (std::filesystem::exists(at)) return ReadAll(at);
  }
  return ReadAll(built + path);
}

using Damage = std::function<std::string(const std::string&)>;

// The first match (or every match) of a regular expression over the text replaced.
Damage Replace(const char* wrong, const char* right, bool everywhere = false) {
  return [wrong, right, everywhere](const std::string& sample) {
    const std::regex pattern(wrong);
    EXPECT_TRUE(std::regex_search(sample, pattern)) << "the sample no longer holds " << wrong;
    return std::regex_replace(sample, pattern, right,
                              everywhere ? std::regex_constants::format_default
                                         : std::regex_constants::format_first_only);
  };
}

// Bytes inverted at places spread over the file, the same places every run.
Damage Flip(int count) {
  return [count](const std::string& sample) {
    std::string damaged = sample;
    std::mt19937 places(117);
    std::uniform_int_distribution<size_t> at(0, damaged.size() - 1);
    for (int i = 0; i < count; ++i) damaged[at(places)] ^= static_cast<char>(0xFF);
    return damaged;
  };
}

// As long as the sample, every byte drawn at random (the same every run).
std::string RandomBytes(const std::string& sample) {
  std::mt19937 bytes(1170);
  std::string noise(sample.size(), '\0');
  for (char& b : noise) b = static_cast<char>(bytes() & 0xFF);
  return noise;
}
std::string FirstHalf(const std::string& sample) { return sample.substr(0, sample.size() / 2); }
std::string Nothing(const std::string&) { return std::string(); }
// The file as it is, then one more line that replaces a table of it.
Damage Then(const char* line) {
  return [line](const std::string& sample) { return sample + "\n" + line + "\n"; };
}

// A level's clip as its cutscene opens it, twice (the level plays it again):
// a damaged one opens as no stream at all, and the level goes on without it.
bool ClipGoesMissing(const std::string& file) {
  TheoraStream::ClearStreamInfos();
  bool missing = true;
  for (int i = 0; i < 2; ++i) {
    std::unique_ptr<TheoraStream> clip(Graphics::Instance()->CreateTheoraStream(util::GetBaseName(file)));
    missing = missing && clip == nullptr;
  }
  TheoraStream::ClearStreamInfos();
  return missing;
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

class DamagedContentTest : public paneltest::PanelTest {
 protected:
  // The named font of the sample font table, read as the game reads it (the
  // faces the test has not written taken from the build); the font's face
  // file and height go to the check.
  bool WithSampleFont(const std::string& name, const std::function<bool(const FreetypeFont&)>& check) {
    for (const char* face : {"fonts/dejavusans.ttf", "fonts/dejavusans-bold.ttf", "fonts/dejavusansmono.ttf",
                             "fonts/dejavuserif-bold.ttf"}) {
      if (!std::filesystem::exists(m_Dir / face)) File(face, Sample(face));
    }
    FontManager& fonts = FontManager::Instance();
    fonts.Init("dejavusans", 10, 14);
    GameScript script;
    const auto* font = script.ResetFonts("fonts/fonts.lua", "english", "")
                           ? dynamic_cast<const FreetypeFont*>(fonts.GetFont(name))
                           : nullptr;
    const bool kept = font != nullptr && check(*font);
    fonts.Shutdown();
    return kept;
  }
};

TEST_F(DamagedContentTest, EachDamagedSampleFileSaysSoOnceAndKeepsItsFallback) {
  struct Case {
    const char* file;  // the sample's, and, damaged, under the test's folder
    Damage damage;
    const char* key;   // what the line names beside the file
    std::function<bool(const std::string&)> fallsBack;  // reads the damaged copy
  };
  const Case cases[] = {
      {"data/branding/branding.lua", Replace(R"(ClipX = 682)", R"(ClipX = "682")"), "ClipX",
       [](const std::string&) {
         // Made, then read again once the archive is mounted, as the game does.
         KL3Branding branding;  // reads its own file
         branding.Reload();
         return branding.ClipX == 682;
       }},
      {"data/branding/branding.lua", Replace(R"(ClipX = 682)", R"(ClipX = 1e30)"), "ClipX",
       [](const std::string&) {
         KL3Branding branding;
         branding.Reload();
         return branding.ClipX == 682;
       }},
      {"data/branding/branding.lua", Replace(R"(Pages = \{[^}]*\})", R"(Pages = "branding/page1.png")"), "Pages",
       [](const std::string&) { return KL3Branding().ClipX == 682; }},
      {"data/branding/branding.lua", Replace(R"(HoldTime = [0-9.]+)", R"(HoldTime = "0.8")"), "HoldTime",
       [](const std::string&) { return KL3Branding().GetHold().m_Duration == 1.5f; }},
      // A page held or faded for ages would keep the game from its menu.
      {"data/branding/branding.lua", Replace(R"(HoldTime = [0-9.]+)", R"(HoldTime = 1e30)"), "HoldTime",
       [](const std::string&) { return KL3Branding().GetHold().m_Duration == 1.5f; }},
      {"data/branding/branding.lua", Replace(R"(FadeTime = [0-9.]+)", R"(FadeTime = 1e30)"), "FadeTime",
       [](const std::string&) { return KL3Branding().GetFade().m_Duration == 1.0f; }},
      {"config.ini", Replace(R"(Config = \{)", R"(Config = { SaveFile = { "a" },)"), "SaveFile",
       [](const std::string& file) {
         script::StateHolder config;
         return config.Load(file) && config.GetString("Config", "SaveFile", "vendrel") == "vendrel";
       }},
      {"config.ini", Replace(R"(Config = \{)", R"(Config = { ForceWidth = "800",)"), "ForceWidth",
       [](const std::string& file) {
         script::StateHolder config;
         return config.Load(file) && config.GetInt("Config", "ForceWidth", 0) == 0;
       }},
      {"data/infos/wxblock.lua", Replace(R"(Name = "boulder", Width = 2)", R"(Name = "boulder", Width = "2")"), "Width",
       [](const std::string&) {
         // Read as the game's set reads it on first use; the process's own
         // set may have been read before, from another folder.
         wx::WXBlockData blocks;
         blocks.LoadData();
         const wx::WXBlockInfo* boulder = blocks.Find("boulder");
         return boulder != nullptr && boulder->m_Width == 1;
       }},
      {"data/ui/main_menu.ui", Replace(R"(Pos = \{ 0, 0 \})", R"(Pos = "0, 0")"), "Pos",
       [](const std::string& file) {
         const ui::UIWidget* panel = ui::UIManager::Instance().AddPanel(file);
         return panel != nullptr && panel->GetLocalPos().x == 0.0f && panel->GetLocalPos().y == 0.0f;
       }},
      {"data/ui/main_menu.ui", Replace(R"(\n  Children = \{)", "\n  Children = 5, Unread = {"), "Children",
       [](const std::string& file) {
         const ui::UIWidget* panel = ui::UIManager::Instance().AddPanel(file);
         return panel != nullptr && panel->Count() == 0;
       }},
      {"data/ui/game_screen.ui", Replace(R"(Size = \{[^}]*\})", "Size = true", true), "Size",
       [](const std::string& file) {
         const ui::UIWidget* panel = ui::UIManager::Instance().AddPanel(file);
         return panel != nullptr && panel->Count() > 0;  // the layout still builds, sized by default
       }},
      {"data/levels/level01.lua", Replace(R"(SubType = 1,)", "SubType = 1e9,"), "SubType",
       [](const std::string& file) {
         KL3Tiles tiles;
         LoadTileData(file, tiles);
         return tiles.GetWidth() == 8 && tiles.GetTile(0, 0)->m_SubType == 0;
       }},
      {"data/levels/level01.lua", Replace(R"(\n\t\tTiles =)", "\n\t\tTiles = 'flat', Unread ="), "Tiles",
       [](const std::string& file) {
         KL3Tiles tiles;
         LoadTileData(file, tiles);
         return tiles.GetWidth() == 8 && tiles.GetHeight() == 8;
       }},
      {"data/infos/spritelist.lua", Replace(R"("(tiles|borders)/sprites\.lua")", "7", true), "Sprites",
       [this](const std::string& file) {
         // The file's other sets still load.
         const std::string text = ReadAll(m_Dir / file);
         const std::regex names(R"("[^"]+\.lua")");
         const auto named = std::distance(std::sregex_iterator(text.begin(), text.end(), names), std::sregex_iterator());
         const KL3LoadingState loading(nullptr);
         return loading.GetSpriteSetQueue().size() == static_cast<size_t>(named) && named > 0;
       }},
      // An entry whose file name is not a text is left out; the bank's other sounds stay.
      {"data/sounds/soundbank.lua",
       Replace(R"(Filename = "sounds/map_level_complete.wav")", R"(Filename = { "sounds/map_level_complete.wav" })"),
       "Filename",
       [](const std::string& file) {
         audio::AudioSet bank;
         return bank.Load(file, false) && bank.FindSoundSet("map_level_complete") == nullptr &&
                bank.FindSoundSet("map_level_unlock") != nullptr;
       }},
      {"sounds/match.wav", RandomBytes, "sound",
       [](const std::string& file) {
         // Asked for again and again, as each match asks: never played.
         sound::Mixer::Instance().UseOutput("null");
         struct Device : audio::BassAudio {} device;
         device.Init("", false);
         bool silent = device.m_Ready;
         for (int i = 0; i < 3; ++i) silent = silent && device.PlaySampleByName(file, 100.0f, 0.0f) == 0;
         device.FreeDevice();
         return silent;
       }},
      {"video/spell_charge.oga", FirstHalf, "clip", ClipGoesMissing},
      {"video/spell_full.oga", RandomBytes, "clip", ClipGoesMissing},
      {"video/win_confetti.oga", Nothing, "clip", ClipGoesMissing},
      // A wrong height keeps the default one; a damaged face is drawn in the fall-back face.
      {"data/fonts/fonts.lua", Replace(R"(Height = 44)", R"(Height = "44")"), "Height",
       [this](const std::string&) {
         return WithSampleFont("Title", [](const FreetypeFont& font) {
           return font.m_Height == 20 && font.GetFacePath() == "fonts/dejavuserif-bold.ttf";
         });
       }},
      {"fonts/dejavuserif-bold.ttf", Flip(200), "table",
       [this](const std::string&) {
         return WithSampleFont("Title", [](const FreetypeFont& font) {
           return font.m_Height == 44 && font.GetFacePath() == "fonts/dejavusans.ttf";
         });
       }},
      // A height no screen shows keeps the default one as well.
      {"data/fonts/fonts.lua", Replace(R"(Height = 44)", R"(Height = 100000)"), "Height",
       [this](const std::string&) {
         return WithSampleFont("Title", [](const FreetypeFont& font) { return font.m_Height == 20; });
       }},
      {"data/levels/level06.lua", Replace(R"(\{ Name = "exit", X = 7, Y = 7 \})", R"({ Name = "exit", X = "7", Y = 7 })"),
       "X",
       [](const std::string& file) {
         // The token as the board places it: on column 0 of its row.
         LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
         bool kept = false;
         if (script::ScriptHelper::DoFile(state, file)) {
           const LuaPlus::LuaObject wx = script::ScriptHelper::GetGlobalTable(state, "wx");
           script::ScriptHelper::ForEachEntryTable(
               script::ScriptHelper::GetTableObject(wx, "Tokens"), [&kept](const LuaPlus::LuaObject& entry) {
                 if (script::ScriptHelper::GetTableString(entry, "Name", "") != "exit") return;
                 std::unique_ptr<wx::WXBlock> token(wx::WXBlock::CreateFromData("exit", nullptr));
                 if (!token) return;
                 token->Load(entry);
                 kept = token->m_TargetCell[0] == 0 && token->m_TargetCell[1] == 7;
               });
         }
         LuaPlus::LuaState::Destroy(state);
         return kept;
       }},
      // A layout's extent a billion screens wide is never laid out.
      {"data/ui/game_screen.ui", Replace(R"(Size = \{ 0\.76, 0\.715 \})", "Size = { 1e9, 1e9 }"), "Size",
       [](const std::string& file) {
         ui::UIWidget* panel = ui::UIManager::Instance().AddPanel(file);
         const ui::UIWidget* area = panel ? panel->FindChild("FreeArea") : nullptr;
         return area != nullptr && area->GetSize().x < 2.0f && area->GetSize().y < 2.0f;
       }},
      {"data/ui_img/menu_sprites.lua", Replace(R"(SpriteC = 1 \})", "SpriteC = 1e9 }"), "SpriteC",
       [this](const std::string& file) {
         File("ui_img/main_vix_broom0.png", Sample("ui_img/main_vix_broom0.png"));
         ui::SpriteSet& sprites = ui::SpriteSet::Instance();
         sprites.AddSet(file, false);
         const ui::SpriteInstance* broom = sprites.Find("main_vix_broom0");
         const bool still = broom != nullptr && broom->m_FrameCount == 1;
         sprites.Clear();
         return still;
       }},
      {"sounds/pop1.wav", FirstHalf, "sound",
       [](const std::string& file) {
         sound::Mixer::Instance().UseOutput("null");
         struct Device : audio::BassAudio {} device;
         device.Init("", false);
         const bool silent = device.m_Ready && device.PlaySampleByName(file, 100.0f, 0.0f) == 0;
         device.FreeDevice();
         return silent;
       }},
      {"data/infos/leveldata.lua", Replace(R"(MoveLimit = [0-9]+)", R"(MoveLimit = "25")"), "MoveLimit",
       [](const std::string&) {
         KL3LevelData& levels = KL3LevelData::Instance();
         levels.LoadData();
         const KL3LevelInfo* first = levels.FindByID(1);
         const bool kept = first != nullptr && first->m_MoveLimit == -1 && levels.Count() > 1;
         levels.GetRecords().Clear();
         return kept;
       }},
      {"data/infos/walker.lua", Nothing, "Walker",
       [](const std::string&) {
         KL3WalkerData& walkers = KL3WalkerData::Instance();
         walkers.LoadData();
         return walkers.Count() == 0;
       }},
      {"data/infos/spritelist.lua", Nothing, "Sprites",
       [](const std::string&) { return KL3LoadingState(nullptr).GetSpriteSetQueue().empty(); }},
      {"data/cutscenes/fx_maplevel.lua", Nothing, "VideoObjects",
       [](const std::string& file) {
         cutscene::Video scene;
         return scene.Load(file) && scene.m_Objects.empty();
       }},
      {"data/cutscenes/intro.lua", Then(R"(VideoObjects = "intro")"), "VideoObjects",
       [](const std::string& file) {
         cutscene::Video scene;
         return scene.Load(file) && scene.m_Objects.empty();
       }},
      {"data/cutscenes/win_confetti.lua", Replace(R"(NativeWidth = 1366)", "NativeWidth = 1e30"), "NativeWidth",
       [](const std::string& file) {
         cutscene::Video scene;
         return scene.Load(file) && scene.m_NativeWidth == static_cast<int32_t>(Graphics::Screen().m_Width) &&
                scene.m_NativeHeight == 768;
       }},
      {"data/effects/dust_fall.p2d", Nothing, "Part2D",
       [](const std::string& file) {
         part2d::Part2D effect;
         return effect.Load(file) && effect.GroupCount() == 0;
       }},
      {"data/effects/dust_fall.p2d", Replace(R"(Image = ("[^"]*"))", "Image = { $1 }"), "Image",
       [](const std::string& file) {
         part2d::Part2D effect;
         return effect.Load(file) && effect.GroupCount() == 1 && effect.GetGroup(0)->ImageName().empty();
       }},
      {"data/effects/dust_fall.p2d", Replace(R"(MaxC = 120)", "MaxC = 1e9"), "MaxC",
       [](const std::string& file) {
         part2d::Part2D effect;
         return effect.Load(file) && effect.GroupCount() == 1 && effect.GetGroup(0)->m_MaxC == part2d::Part2DGroup::kMaxCapacity;
       }},
      // With the fall-back face itself damaged, the texts are drawn in the system's face.
      {"fonts/dejavusans.ttf", Flip(200), "table",
       [this](const std::string&) {
         return WithSampleFont("Default", [](const FreetypeFont& font) {
           return font.m_Height == 20 && font.GetFacePath().rfind('/', 0) == 0;
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.key);
    const std::string sample = Sample(c.file);
    ASSERT_FALSE(sample.empty());
    const std::string damaged = c.damage(sample);
    ASSERT_NE(damaged, sample);
    std::string name = c.file;
    if (name.rfind("data/", 0) == 0) name = name.substr(5);
    File(name, damaged);
    Reset();
    testutil::LogCapture log;
    EXPECT_TRUE(c.fallsBack(name));
    const std::vector<std::string> lines = log.At(util::MSG_BADDATA);
    int told = 0;
    for (const std::string& line : lines)
      told += line.find(name + ": ") != std::string::npos && line.find(std::string(c.key) + " ") != std::string::npos;
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    EXPECT_EQ(told, 1) << all;
    // The next cases read this file whole.
    File(name, sample);
  }
}

TEST_F(DamagedContentTest, AVectorAnimationPackCutInHalfKeepsWhatItHoldsWholeAndSaysSo) {
  std::ifstream in(std::string(KL3_BINARY_DIR) + "/demos/bms/staged/vanim/mega.p2k", std::ios::binary);
  const std::string pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(pack.size(), 1000u);
  File("vanim/mega.p2k", pack.substr(0, pack.size() / 2));
  testutil::LogCapture log;
  bones::VAnimFile cut;
  ASSERT_TRUE(cut.Load("vanim/mega.p2k"));
  std::vector<std::string> names;
  cut.ListNames(names);
  int whole = 0;
  for (const std::string& name : names) whole += cut.GetAnimation(name) != nullptr;
  EXPECT_GT(whole, 0) << "the first half's animations still play";
  EXPECT_LT(whole, static_cast<int>(names.size()));
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "vanim/mega.p2k: "), 1);
}

}  // namespace
