// The resource split tool: a small world of its own cut into one section
// (which decorations, tiles and waypoints stay, and everything a level, its
// cutscene chain and its animations bring into the pack list), names that
// would leave the output folder, and the sample world map cut by
// tests/game/data/split.lua, in the test and from the program's command line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <lua.hpp>

#include "demos/bms/app/app.h"
#include "demos/bms/base/script_file.h"
#include "demos/bms/editor/split_tool.h"
#include "demos/bms/gamedata/utils_data.h"
#include "demos/bms/map/map.h"
#include "engine/audio/audio_set.h"
#include "engine/audio/bass_audio.h"
#include "engine/cutscene/video_storyboard.h"
#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"
#include "tests/game/save/save_support.h"
#include "tests/util/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const char* const kLevels = R"(LevelData = {
  { ID = 1, LevelName = "One", LevelFile = "levels/one.lua" },
  { ID = 2, LevelName = "Two", LevelFile = "levels/two.lua" },
  { ID = 3, LevelName = "Three", LevelFile = "levels/missing.lua" },
})";
const char* const kGates = R"(Gates = { { ID = 7, Quest1ID = 3, Quest2ID = 999 } })";
const char* const kWalkers = R"(Walker = { { Name = "mossbeetle", BaseType = "walker", AnimBase = "beetle_" } })";
const char* const kRegions = R"(MapRegions = {
  { Name = "fern", RegionID = 1, MapMusicTheme = "map_fern", IngameMusicTheme = "game_fern", FirstLevelID = 1, LastLevelID = 3 },
  { Name = "far", RegionID = 2, MapMusicTheme = "map_far", FirstLevelID = 10, LastLevelID = 12 },
})";
// The gate's trigger carries the gate's number, not a level's.
const char* const kTriggers = R"(CutsceneTriggers = {
  { ID = 1, Logic = "Gate[1]", CutsceneName = "outro" },
  { ID = 2, Logic = "LevelStarted[1]", CutsceneName = "intro" },
})";
// The chain comes back to its start.
const char* const kStoryboards = R"(VideoStoryboard = {
  { Name = "intro", Next = "outro", Video = "scene", Music = "theme_intro" },
  { Name = "outro", Next = "intro", Sound = "whoosh" },
})";
// Tiles of half a unit, four columns and two rows.
const char* const kMap = R"(BG = {
  Info = { BackgroundImg = "map/sky.png", Min = { 0, 0 }, Max = { 2, 1 }, TileSize = { 0.5, 0.5 }, OrigWidth = 1366, OrigHeight = 768, Width = 4, Height = 2 },
  Background = {
    { Type = "decal", SpriteImg = "map/edge.png", Pos = { 1.5, 0.1 }, Size = { 0.25, 0.25 } },
    { Type = "decal", SpriteImg = "map/rock.png", Pos = { 1.25, 0.1 }, Size = { 0.5, 0.25 }, Dir = { 1, 0 }, Rotation = 0.5, Additive = 1, Alpha = 0.25, Sort = 3, ID = "rock" },
    { Type = "decal", SpriteImg = "map/cloud_big.png", Pos = { 0.2, 0.2 }, Size = { 0.2, 0.2 }, Alpha = 0.3, Sort = 2, ID = "fog_cloud_1" },
    { Type = "decal", SpriteImg = "map/rock.png", Pos = { 0.6, 0.6 }, Size = { 0.1, 0.1 } },
  },
  BackgroundTiles = {
    { Img = "map/a.png", x = 0, y = 0, Rot = 1 }, { Img = "map/b.png", x = 2, y = 0 }, { Img = "map/c.png", x = 3, y = 0 },
    { Img = "map/a.png", x = 1, y = 1 },
  },
}
Waypoints = {
  { Pos = { 1.5, 0.5 }, ID = 1, Type = "Level" },
  { Pos = { 1.6, 0.5 }, ID = 2, Type = "Level" },
  { Pos = { 0.5, 0.5 }, ID = 7, Type = "Gate" },
}
)";
const char* const kLevelOne = R"(wx = { CustomData = { BaseBorder = "stone" }, ObjSet = { { Data = "mossbeetle" }, { Data = "nobody" } } }
BG = { Info = { BackgroundImg = "backgrounds/one.jpg" }, Background = { { SpriteImg = "bg/rock.png" } }, BackgroundTiles = { { Img = "bg/tile.png" } } }
BGP = { Layers = { { Type = "image", File = "bg/far.png" }, { Type = "vanim", File = "flag", MeshOptions = { { Entry = "pennant", PostCat = "_red" } } } } }
)";
const char* const kFlag = R"(VA1Objects = { { Name = "pennant", Frames = { { Tex = "vanim/leaf.png" }, { Tex = "vanim/leaf.png" } } },
  { Name = "pole", Frames = { { Tex = "vanim/pole.png" } } } })";
const char* const kScene = R"(VideoObjects = {
  { Type = "sprite", VisImage = "hero", Timeline = { { Image = "hero_wave" }, { Frame = 3 } } },
  { Type = "vanim", VisImage = "flag", Timeline = { { Image = "glow" } } },
})";

// Outside the test's folder, with nothing mounted, the sets read no file.
void EmptyGameData() {
  for (const kl3test::AnySet& set : kl3test::AllSets()) set.set->LoadData();
  cutscene::StoryboardDataHolder::Instance().GetRecords().Clear();
}

class SplitToolTest : public kl3test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    WriteFile("infos/leveldata.lua", kLevels);
    WriteFile("infos/gates.lua", kGates);
    WriteFile("infos/walker.lua", kWalkers);
    WriteFile("infos/mapregions.lua", kRegions);
    WriteFile("infos/cutscene_triggers.lua", kTriggers);
    WriteFile("infos/video_storyboard.lua", kStoryboards);
    WriteFile("map/small.lua", kMap);
    WriteFile("levels/one.lua", kLevelOne);
    WriteFile("levels/two.lua", "wx = { CustomData = { BaseBorder = \"moss\" } }");
    WriteFile("vanim/flag.va1", kFlag);
    WriteFile("cutscenes/scene.lua", kScene);
    KL3Utils::ReloadAllData();
    cutscene::StoryboardDataHolder::Instance().LoadData();
  }
  void TearDown() override {
    GameDataTest::TearDown();
    EmptyGameData();
  }

  bool Run(const std::string& config) {
    WriteFile("split.lua", config);
    return KL3ResourceSplitTool::RunConfig("split.lua", m_Dir / "out");
  }
  std::string Out(const std::string& name) { return ReadFile("out/" + name); }
};

// One section of the first three columns.
const char* const kOneSection = R"(
MapSections = { {
  InputMapName = "map/small.lua", OutputMapName = "map/small_cut.lua", OutputPakDescFile = "pak/one",
  RemoveCloudsID = "fog", StartTile = 0, EndTile = 2, MapHeight = 2,
  TileOverrides = { { X = 2, Y = 0, Image = "map/new_b.png" }, { X = 3, Y = 1, Image = "map/extra.png" } },
  ExtraResources = { { Type = "character", Name = "keeper" }, { Type = "image", Name = "map/a.png" } },
} }
)";

TEST_F(SplitToolTest, ASectionKeepsWhatLiesInItsColumnsAndListsWhatItsLevelsNeed) {
  ASSERT_TRUE(Run(kOneSection));
  // The decoration that only touches the section's right edge is left out;
  // the cloud is fully shown at the front and loses its ID; a decoration
  // without Alpha stays opaque. The tile of column EndTile stays, the next
  // column's goes, and the override no map tile used is a tile of its own.
  // The waypoint on the right edge stays, the one past it goes.
  EXPECT_EQ(Out("map/small_cut.lua"), R"(--Autogenerated file, do not edit
BG =
{
	Info =
	{
		BackgroundImg = "map/sky.png",
		Min = { 0.000000, 0.000000 },
		Max = { 1.500000, 1.000000 },
		Width = 3,
		Height = 2,
		TileSize = { 0.500000, 0.500000 },
		OrigWidth = 1366,
		OrigHeight = 768,
		UseSizeFromFile = 1,
	},
	Background =
	{
		{
			Type = "decal",
			Pos = { 1.250000, 0.100000 },
			Size = { 0.500000, 0.250000 },
			Dir = { 1.000000, 0.000000 },
			Rotation = 0.500000,
			ID = "rock",
			SpriteImg = "map/rock.png",
			Additive = 1,
			Alpha = 0.250000,
			Sort = 3.000000,
		},
		{
			Type = "decal",
			Pos = { 0.200000, 0.200000 },
			Size = { 0.200000, 0.200000 },
			Dir = { 0.000000, 0.000000 },
			Rotation = 0.000000,
			ID = "",
			SpriteImg = "map/cloud_big.png",
			Additive = 0,
			Alpha = 1.000000,
			Sort = 100.000000,
		},
		{
			Type = "decal",
			Pos = { 0.600000, 0.600000 },
			Size = { 0.100000, 0.100000 },
			Dir = { 0.000000, 0.000000 },
			Rotation = 0.000000,
			ID = "",
			SpriteImg = "map/rock.png",
			Additive = 0,
			Alpha = 1.000000,
			Sort = 0.000000,
		},
	},
	BackgroundTiles =
	{
		{
			Img = "map/a.png",
			x = 0,
			y = 0,
			Rot = 1,
		},
		{
			Img = "map/new_b.png",
			x = 2,
			y = 0,
			Rot = 0,
		},
		{
			Img = "map/a.png",
			x = 1,
			y = 1,
			Rot = 0,
		},
		{
			Img = "map/extra.png",
			x = 3,
			y = 1,
			Rot = 0,
		},
	},
}
Waypoints =
{
	{
		Pos = { 1.500000, 0.500000 },
		ID = 1,
		Type = "Level",
	},
	{
		Pos = { 0.500000, 0.500000 },
		ID = 7,
		Type = "Gate",
	},
}
)");
  // Without sound files of their own the sound patterns join the pack list,
  // which a name without extension returns as a nameless table.
  EXPECT_FALSE(fs::exists(m_Dir / "out/pak/one_sound.lua"));
  const std::string pack = Out("pak/one");
  std::string patterns;
  for (size_t at = pack.find("Pattern = \""); at != std::string::npos; at = pack.find("Pattern = \"", at + 1)) {
    patterns += pack.substr(at + 11, pack.find('"', at + 11) - at - 11) + " ";
  }
  EXPECT_EQ(patterns,
            "map/small_cut.lua map/small_cut.luac "
            "map/rock.png map/rock.pvr map/cloud_big.png map/cloud_big.pvr "
            "map/a.png map/a.pvr map/new_b.png map/new_b.pvr map/extra.png map/extra.pvr "
            // Level 1: its file, border, walker, backgrounds, layers, the
            // animation with its mesh suffix, then its cutscene chain.
            "levels/one.lua levels/one.luac tiles/stone* character/beetle_* sounds/beetle_* "
            "backgrounds/one.jpg backgrounds/one.pvr bg/rock.png bg/rock.pvr bg/tile.png bg/tile.pvr "
            "bg/far.png bg/far.pvr vanim/leaf.png vanim/leaf.pvr vanim/leaf.png_red vanim/leaf.pvr "
            "vanim/pole.png vanim/pole.pvr music/theme_intro* hero hero.pvr hero_wave hero_wave.pvr music/whoosh* "
            // The gate's quest level, whose file is missing; then the music of
            // the region its levels lie in; then the extras.
            "levels/missing.lua levels/missing.luac music/game_fern* music/map_fern* "
            "character/keeper* sounds/keeper* ");
  for (const char* line : {"--Autogenerated file, do not edit\nreturn\n{\n", "\t--map decals begin\n\t{\n",
                           "\t--Level resources begin\n\t--Level 1\n", "\t--Level 3\n", "\t--Level resources end\n",
                           "\t--Extra resources begin\n", "\t--Extra resources end\n}\n"}) {
    EXPECT_NE(pack.find(line), std::string::npos) << line << "\n" << pack;
  }
  EXPECT_EQ(pack.find("--Level 2"), std::string::npos);
  // The nameless list still reads back as a table of every pattern.
  lua_State* L = luaL_newstate();
  ASSERT_EQ(luaL_loadbuffer(L, pack.data(), pack.size(), "pack"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
  ASSERT_TRUE(lua_istable(L, -1));
  EXPECT_EQ(lua_objlen(L, -1), 43u);
  lua_close(L);
}

TEST_F(SplitToolTest, SoundPatternsGoToTheSoundFileAndTheTableNamesComeFromThePackName) {
  ASSERT_TRUE(Run(R"(Options = { TargetPath = "Packs/", SeparatePakForSound = true }
MapSections = { { OutputPakDescFile = "Region_One.lua", ExtraResources = { { Type = "character", Name = "keeper" }, { Type = "cutscene", Name = "outro" } } } })"));
  EXPECT_EQ(Out("Packs/Region_One.lua"), R"(--Autogenerated file, do not edit
region_one = 
{
	--Extra resources begin
	{
		Pattern = "character/keeper*",
	},
	{
		Pattern = "hero",
	},
	{
		Pattern = "hero.pvr",
	},
	{
		Pattern = "hero_wave",
	},
	{
		Pattern = "hero_wave.pvr",
	},
	{
		Pattern = "vanim/leaf.png",
	},
	{
		Pattern = "vanim/leaf.pvr",
	},
	{
		Pattern = "vanim/pole.png",
	},
	{
		Pattern = "vanim/pole.pvr",
	},
	--Extra resources end
}
return region_one
)");
  EXPECT_EQ(Out("packs/region_one_sound.lua"), R"(region_one_sound = 
{
	{
		Pattern = "sounds/keeper*",
	},
	{
		Pattern = "music/whoosh*",
	},
	{
		Pattern = "music/theme_intro*",
	},
}
return region_one_sound
)");
}

TEST_F(SplitToolTest, NamesOutsideTheOutputFolderAndAMissingConfigurationAreRefused) {
  for (const char* name : {"/tmp/escaped.lua", "../escaped.lua", "map/../../escaped.lua", "c:/escaped.lua"}) {
    log.Clear();
    EXPECT_FALSE(Run(std::string("MapSections = { { InputMapName = \"map/small.lua\", OutputMapName = \"") + name +
                     "\", OutputPakDescFile = \"p.lua\" } }"))
        << name;
    EXPECT_EQ(Logged(util::MSG_ERROR, std::string("Output name outside the output folder: ") + name), 1) << name;
    EXPECT_EQ(Logged(util::MSG_ERROR, "Unable to create output map file"), 1) << name;
  }
  EXPECT_FALSE(fs::exists(m_Dir / "escaped.lua"));
  EXPECT_FALSE(fs::exists("/tmp/escaped.lua"));
  log.Clear();
  EXPECT_FALSE(Run("MapSections = { { StartTile = 1 } }"));
  EXPECT_EQ(Logged(util::MSG_ERROR, "Output name missing"), 1);
  EXPECT_EQ(Logged(util::MSG_ERROR, "Unable to create output pak file"), 1);
  log.Clear();
  EXPECT_FALSE(Run("MapSections = { { InputMapName = \"map/none.lua\", OutputPakDescFile = \"p.lua\" } }"));
  EXPECT_EQ(Logged(util::MSG_ERROR, "Unable to open input map"), 1);
  log.Clear();
  EXPECT_FALSE(KL3ResourceSplitTool::RunConfig("no_such_split.lua", m_Dir / "out"));
  EXPECT_EQ(Logged(util::MSG_ERROR, "config lua not found: no_such_split.lua"), 1);
}

// ---- the sample world map ----

const char* const kOutputs[] = {"map/map_fernhollow.lua", "map/map_ashmire.lua", "packs/fernhollow.lua",
                                "packs/fernhollow_sound.lua", "packs/ashmire.lua", "packs/ashmire_sound.lua"};

std::string Expected(const std::string& name) {
  return testutil::TempDir::Read(std::string(KL3_TEST_DATA_DIR) + "/split_expected/" + name);
}
std::string Config() { return std::string(KL3_TEST_DATA_DIR) + "/split.lua"; }

// The program's view of the content: its data sets, every sprite set of
// the list and the sound bank.
class SplitContentTest : public kl3test::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    fs::remove_all(m_Dir / "infos");
    ASSERT_NE(Graphics::CreateInstance("null"), nullptr);
    ASSERT_NE(vfs::VFS::Instance().AddArchive(gametest::ContentArchive()), nullptr);
    KL3Utils::ReloadAllData();
    cutscene::StoryboardDataHolder::Instance().LoadData();
    ui::SpriteSet& sprites = ui::SpriteSet::Instance();
    sprites.Clear();
    sprites.m_LoadOnDemand = true;
    const KL3ScriptFile list("infos/spritelist.lua");
    const LuaPlus::LuaObject sets = list.GetTable("Sprites");
    for (int32_t i = 1; sets.IsTable() && i <= sets.GetCount(); ++i) sprites.AddSet(sets.GetByIndex(i).GetString(), true);
    auto bank = std::make_unique<audio::AudioSet>();
    ASSERT_TRUE(bank->Load("sounds/soundbank.lua", false));
    audio::BassAudio::Instance().SetSoundBank(std::move(bank));
  }
  void TearDown() override {
    m_Map.reset();
    audio::BassAudio::Instance().SetSoundBank(nullptr);
    ui::SpriteSet::Instance().Clear();
    ui::SpriteSet::Instance().m_LoadOnDemand = false;
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    SaveTest::TearDown();
    EmptyGameData();
  }

  std::unique_ptr<KL3Map> m_Map;
};

TEST_F(SplitContentTest, TheSampleMapIsCutIntoTheExpectedFilesAndTheFirstLoadsInTheWorldMap) {
  ASSERT_TRUE(KL3ResourceSplitTool::RunConfig(Config(), m_Dir / "out"));
  for (const char* name : kOutputs) EXPECT_EQ(ReadFile(std::string("out/") + name), Expected(name)) << name;

  // Level 4 stands in both sections; the second lists nothing of it, yet
  // keeps its own waypoints and the clouds over its columns.
  const std::string second = Expected("packs/ashmire.lua");
  EXPECT_NE(Expected("packs/fernhollow.lua").find("--Level 4\n"), std::string::npos);
  EXPECT_EQ(second.find("--Level 4\n"), std::string::npos);
  EXPECT_NE(second.find("--Level 5\n"), std::string::npos);
  const std::string secondMap = Expected("map/map_ashmire.lua");
  EXPECT_NE(secondMap.find("ID = 5,"), std::string::npos);
  EXPECT_NE(secondMap.find("SpriteImg = \"map/cloud.png\""), std::string::npos);

  m_Map = std::make_unique<KL3Map>(m_Dir / "out/map/map_fernhollow.lua");
  EXPECT_EQ(m_Map->GetColumns(), 3);
  EXPECT_EQ(m_Map->GetRows(), 3);
  // Levels 1 to 3, the gate and level 4; below them, in the same columns,
  // the Thornwood's levels 9 to 11, the third gate and the final level.
  ASSERT_EQ(m_Map->GetWaypoints().Count(), 10);
  EXPECT_EQ(m_Map->GetWaypoints().At(4)->GetId(), 4);
  EXPECT_EQ(m_Map->GetWaypoints().At(9)->GetId(), 8);
  EXPECT_EQ(Logged(util::MSG_ERROR, "Error loading map"), 0);
}

TEST(SplitCommandLineTest, OnlyAFirstSplitToolItemRunsTheToolAndTheOutputFolderMayComeAnywhere) {
  const struct {
    const char* text;
    bool run;
    const char* config;
    const char* output;
  } cases[] = {
      {"split_tool[tests/game/data/split.lua]", true, "tests/game/data/split.lua", ""},
      {"Split_Tool[a.lua],Scale[150],split_output[/tmp/out]", true, "a.lua", "/tmp/out"},
      {"Scale[150],split_tool[a.lua]", false, "", ""},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    const KL3CommandLine line = KL3ParseCommandLine(c.text, 1366, 768);
    EXPECT_EQ(line.m_RunSplitTool, c.run) << c.text;
    EXPECT_EQ(line.m_SplitToolConfig, c.config) << c.text;
    EXPECT_EQ(line.m_SplitToolOutput, c.output) << c.text;
  }
  EXPECT_FLOAT_EQ(KL3ParseCommandLine("split_tool[a.lua],Scale[150]", 1366, 768).m_Scale, 1.5f);
}

TEST(SplitProgramTest, TheCommandLineRunsTheToolAtTheEndOfLoadingAndTheProgramEnds) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const testutil::TempDir home;
  const std::string out = home / "split";
  // A server of its own, so that no other window takes the focus meanwhile;
  // the frame limit is only a safety net.
  const std::string server =
      std::system("command -v xvfb-run >/dev/null 2>&1") == 0 ? "xvfb-run -a -s '-noreset -screen 0 1920x1080x24' " : "";
  const std::string cmd = "cd '" + std::string(KL3_BINARY_DIR) + "/demos/bms' && " + server + "env XDG_DATA_HOME='" +
                          home.Path() + "' KL3_VERBOSE_LOG=1 KL3_EXIT_AFTER_FRAMES=20000 ./brindlemoorsaga 'split_tool[" +
                          Config() + "]' 'split_output[" + out + "]' >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string log = testutil::TempDir::Read(home / "vendrel/brindlemoorsaga/brindlemoor_saga.log");
  EXPECT_NE(log.find("Resource split tool wrote 2 sections"), std::string::npos) << log;
  EXPECT_EQ(log.find("Frame limit"), std::string::npos) << log;
  EXPECT_EQ(log.find("[MSG_FATAL]"), std::string::npos) << log;
  for (const char* name : kOutputs) EXPECT_EQ(testutil::TempDir::Read(out + "/" + name), Expected(name)) << name;
}

}  // namespace
