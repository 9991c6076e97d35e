#pragma once
// Background scenes on the recording device at the reference size, with
// their files and pictures written into the test's own folder.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/background/bg_decal.h"
#include "engine/background/bg_scene.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/num/random.h"
#include "engine/script/write_lua.h"
#include "engine/util/memory_file.h"
#include "tests/ui/sprite_test_support.h"

namespace bgtest {

class BGSceneTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    Render(1366, 768);
    gameflow::ScreenScale::Instance().SetReferenceSize(1366.0f, 768.0f);
    num::Random::Instance().Seed(39);
    std::srand(39);
  }
  void TearDown() override {
    background::BGScene::SetEditorFactory(nullptr);
    background::BGScene::SetDeveloperBuild(false);
    background::CustomComponentFactory::Instance().Clear();
    SpriteTest::TearDown();
  }

  static void Render(uint32_t w, uint32_t h) { Graphics::SetScreenSize(w, h); }

  // A scene file holding "BGScene = <table>".
  std::string Scene(const std::string& name, const std::string& table) {
    m_Dir.Write(name, "BGScene = " + table + "\n");
    return name;
  }
  // What an element's Save writes.
  static std::string Written(background::BGElement& e) {
    script::WriteLua w;
    w.OpenMemory();
    e.Save(w);
    auto* file = static_cast<util::MemoryFile*>(w.GetFile());
    return std::string(reinterpret_cast<const char*>(file->Data()), file->Size());
  }
  std::string Text(const std::string& name) {
    std::ifstream in(m_Dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

}  // namespace bgtest
