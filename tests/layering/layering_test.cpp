// The engine's includes follow engine/LAYERS and the game's demos/bms/LAYERS:
// never upward, never to a module or area listed later in the same layer, never
// by a relative path; the engine never includes the game, and the platform's
// libraries are included only inside engine/platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/layering/include_rules.h"
#include "tests/util/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using layering::CheckSource;
using layering::Layers;

std::string ReadAll(const fs::path& path) { return testutil::TempDir::Read(path.string()); }

bool IsSource(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".c" || ext == ".inl";
}

// Every source under root/ (a folder of the repository) against root/LAYERS.
void CheckTree(const std::string& root, size_t fewestModules, size_t fewestFiles) {
  const fs::path top = fs::path(KL3_SOURCE_DIR) / root;
  const Layers layers = Layers::Parse(ReadAll(top / "LAYERS"));
  for (const std::string& e : layers.Errors()) ADD_FAILURE() << root << "/LAYERS " << e;
  ASSERT_GT(layers.Modules().size(), fewestModules) << root << "/LAYERS was not read";

  size_t files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
    if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
    ++files;
    const std::string path = entry.path().lexically_relative(top).generic_string();
    for (const std::string& problem : CheckSource(layers, root, path, ReadAll(entry.path()))) ADD_FAILURE() << problem;
  }
  EXPECT_GT(files, fewestFiles) << "the walk found too few sources under " << root << "/";
}

TEST(Layering, EveryEngineIncludeFollowsTheLayers) { CheckTree("engine", 20, 100); }

// Every .h/.cpp of the game stands in an area folder (data/ and downloads/ hold
// none), except main.cpp at the top.
TEST(Layering, EveryGameIncludeFollowsTheLayers) { CheckTree("demos/bms", 12, 200); }

struct Case {
  const char* file;
  const char* line;
  const char* problem;  // a part of the one report expected; null when the line is fine
};

// Each case's line, as the second line of its file, against the order text.
void ExpectReports(const char* order, const std::string& root, const std::vector<Case>& cases) {
  const Layers layers = Layers::Parse(order);
  ASSERT_TRUE(layers.Errors().empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " | " + c.line);
    const std::string text = std::string("// first line\n") + c.line;
    const std::vector<std::string> problems = CheckSource(layers, root, c.file, text);
    if (!c.problem) {
      EXPECT_TRUE(problems.empty()) << problems.front();
      continue;
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    // Reports of a line name the file and the line; those of the file itself
    // are written out whole in the case.
    const bool ofTheFile = std::string(c.problem).rfind(root + "/", 0) == 0;
    const std::string start = ofTheFile ? std::string(c.problem) : root + "/" + c.file + ":2: ";
    EXPECT_EQ(problems[0].rfind(start, 0), 0u) << problems[0];
  }
}

// A small order of our own, so the cases do not move when the real one does.
constexpr const char* kLayers =
    "# the ground\n"
    "core: util num   # util first\n"
    "\n"
    "runtime: platform/system res\n"
    "platform: platform/window\n"
    "services: input render render/dx9 render/null web\n"
    "app: app\n";

TEST(Layering, TheCheckerCatchesEachKindOfBrokenRule) {
  ExpectReports(kLayers, "engine", {
      {"input/mouse.cpp", "#include \"engine/app/window_handler.h\"", "app (layer app) is above input (layer services)"},
      {"input/mouse.cpp", "  #  include   \"engine/app/window_handler.h\"", "is above"},
      {"util/name_list.h", "#include \"engine/num/hash.h\"", "num (layer core) comes after util (layer core)"},
      {"render/graphics.cpp", "#include \"engine/render/dx9/device.h\"", "render/dx9 (layer services) comes after render"},
      {"render/dx9/device.cpp", "#include \"engine/render/null/graphics.h\"", "comes after render/dx9"},
      {"render/null/graphics.cpp", "#include \"engine/render/graphics.h\"", nullptr},
      {"render/dx9/device.cpp", "#include \"engine/render/dx9/device.h\"", nullptr},
      {"num/hash.cpp", "#include \"engine/util/hash.h\"", nullptr},
      {"app/game_app.cpp", "#include \"engine/platform/window/window.h\"", nullptr},
      {"util/logger.cpp", "// #include \"engine/app/game_app.h\"", nullptr},
      {"util/logger.cpp", "#include \"engine/shiny/thing.h\"", "which is in no module of engine/LAYERS"},
      {"shiny/thing.cpp", "#include \"engine/util/logger.h\"", "engine/shiny/thing.cpp: is in no module"},
      {"render/graphics.cpp", "#include \"demos/bms/base/version.h\"", "includes the game"},
      {"app/game_app.cpp", "#include \"../render/graphics.h\"", "by a relative path"},
      {"render/graphics.cpp", "#include <SDL.h>", "includes <SDL.h> outside engine/platform/"},
      {"render/graphics.cpp", "#include <GL/glcorearb.h>", "outside engine/platform/"},
      {"input/mouse.cpp", "#include <png.h>", "outside engine/platform/"},
      {"web/client.cpp", "#include <curl/curl.h>", nullptr},
      {"input/mouse.cpp", "#include <curl/curl.h>", "outside engine/web/"},
      {"render/font.cpp", "#include <ft2build.h>", nullptr},
      {"input/keyboard.cpp", "#include <ft2build.h>", "outside engine/render/"},
      {"platform/window/window.cpp", "#include <SDL.h>", nullptr},
      {"platform/window/window.cpp", "#include <vorbis/codec.h>", nullptr},
      {"util/memory_file.cpp", "#include <zlib.h>", nullptr},
  });
}

// The game's areas in the same form: the same rules, and the game's own.
constexpr const char* kAreas =
    "data: base save\n"
    "rules: board walkers\n"
    "screens: ui level\n"
    "app: app\n";

TEST(Layering, TheCheckerHoldsTheGameToItsAreas) {
  ExpectReports(kAreas, "demos/bms", {
      {"board/well.cpp", "#include \"demos/bms/level/well_uifx.h\"", "level (layer screens) is above board"},
      {"board/well.h", "#include \"demos/bms/walkers/player.h\"", "walkers (layer rules) comes after board"},
      {"save/profile.cpp", "#include \"demos/bms/base/utils.h\"", nullptr},
      {"walkers/player.cpp", "#include \"demos/bms/board/well.h\"", nullptr},
      {"level/well_uifx.cpp", "#include \"demos/bms/save/profile.h\"", nullptr},
      {"app/app.cpp", "#include \"demos/bms/level/well_uifx.h\"", nullptr},
      {"base/utils.cpp", "#include \"engine/app/game_app.h\"", nullptr},
      {"main.cpp", "#include \"demos/bms/app/app.h\"", nullptr},
      {"main.cpp", "#include \"demos/bms/shiny/thing.h\"", "which is in no area of demos/bms/LAYERS"},
      {"board/well.cpp", "#include \"demos/bms/shiny/thing.h\"", "which is in no area of demos/bms/LAYERS"},
      {"board/well.cpp", "#include \"demos/bms/version.h\"", "which is in no area"},
      {"board/well.cpp", "#include \"../level/well_uifx.h\"", "by a relative path"},
      {"board/well.cpp", "#include <SDL.h>", "outside engine/platform/"},
      {"shiny/thing.cpp", "#include \"demos/bms/base/utils.h\"", "demos/bms/shiny/thing.cpp: is in no area"},
      {"data/levels/level01.cpp", "#include \"engine/util/logger.h\"", "demos/bms/data/levels/level01.cpp: is in no"},
      {"tools.cpp", "#include \"demos/bms/base/utils.h\"", "demos/bms/tools.cpp: is in no area"},
  });
}

// Every free function of the game is defined in the area of a header that
// declares it: a lower area's header declaring what a higher area defines is
// a way up the includes do not show.
TEST(Layering, EveryGameFunctionIsDefinedInTheAreaThatDeclaresIt) {
  const fs::path top = fs::path(KL3_SOURCE_DIR) / "demos/bms";
  const Layers layers = Layers::Parse(ReadAll(top / "LAYERS"));
  layering::Definitions definitions;
  size_t files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
    if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
    ++files;
    definitions.AddSource(entry.path().lexically_relative(top).generic_string(), ReadAll(entry.path()));
  }
  EXPECT_GT(files, 200u);
  for (const std::string& problem : definitions.Check(layers, "demos/bms")) ADD_FAILURE() << problem;
}

TEST(Layering, TheCheckerFindsAFunctionDefinedOutsideTheAreaThatDeclaresIt) {
  const Layers layers = Layers::Parse(kAreas);
  layering::Definitions definitions;
  definitions.AddSource("base/utils.h",
                        "#pragma once\n"
                        "namespace KL3Utils {\n"
                        "// KL3App* Commented();\n"
                        "KL3App* GetApp();\n"
                        "int32_t GetProgressLevel();\n"
                        "}  // namespace KL3Utils\n"
                        "class KL3Host {\n"
                        " public:\n"
                        "  virtual int32_t GetTime();\n"
                        "};\n");
  definitions.AddSource("base/utils.cpp",
                        "namespace KL3Utils {\n"
                        "int32_t GetProgressLevel() { return 1; }\n"
                        "}  // namespace KL3Utils\n");
  definitions.AddSource("app/utils_app.cpp",
                        "#include \"demos/bms/base/utils.h\"\n"
                        "namespace {\n"
                        "int32_t GetProgressLevel() { return 2; }\n"
                        "class Port {\n"
                        "  int32_t GetTime() { return 0; }\n"
                        "};\n"
                        "}  // namespace\n"
                        "int32_t KL3Host::GetTime() { return 0; }\n"
                        "namespace KL3Utils {\n"
                        "KL3App* GetApp() {\n"
                        "  return nullptr;\n"
                        "}\n"
                        "}  // namespace KL3Utils\n");
  const std::vector<std::string> problems = definitions.Check(layers, "demos/bms");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "demos/bms/app/utils_app.cpp:10: defines KL3Utils::GetApp, which demos/bms/base/utils.h of base (layer "
            "data) declares: define it where it is declared");

  // Declared in the defining area too: no way up.
  definitions.AddSource("app/utils_app.h", "namespace KL3Utils {\nKL3App* GetApp();\n}\n");
  EXPECT_TRUE(definitions.Check(layers, "demos/bms").empty());
}

TEST(Layering, MistakesInTheLayersFileAreReported) {
  const Layers layers = Layers::Parse("core: util math\nno colon here\nruntime: vfs util\n: nameless\n");
  ASSERT_EQ(layers.Errors().size(), 3u);
  EXPECT_EQ(layers.Errors()[0], "line 2: not '<library>: <modules>'");
  EXPECT_EQ(layers.Errors()[1], "line 3: util is listed twice");
  EXPECT_EQ(layers.Errors()[2], "line 4: not '<library>: <modules>'");
  ASSERT_EQ(layers.Modules().size(), 3u);
  EXPECT_EQ(layers.Modules()[2].m_Name, "vfs");
  EXPECT_EQ(layers.Modules()[2].m_LayerIndex, 1u);
  EXPECT_EQ(layers.Modules()[2].m_Position, 0u);
}

}  // namespace
