#pragma once
// Parallax scenes on the recording device at the reference size: the
// configuration file and the scene files are written into the test's folder.

#include <filesystem>
#include <string>

#include "engine/background/bgp_layer.h"
#include "engine/background/bgp_scene.h"
#include "tests/background/bg_test_support.h"

namespace bgptest {

// Near 0, game 1, far 2; each axis and the size factor differ so that a
// mix-up shows.
constexpr const char* kPlanes = R"(
Parallax = {
  NearPlane = { Distance = 0, ScaleX = 1, ScaleY = 1.2, ScaleZoom = 1.4 },
  GamePlane = { Distance = 1, ScaleX = 1, ScaleY = 1, ScaleZoom = 1 },
  FarPlane = { Distance = 2, ScaleX = 0.5, ScaleY = 0.25, ScaleZoom = 0.5 },
}
)";

class BGPSceneTest : public bgtest::BGSceneTest {
 protected:
  void SetUp() override {
    BGSceneTest::SetUp();
    Config(kPlanes);
  }
  void TearDown() override {
    background::BGPScene::SetEditorFactory(nullptr);
    background::BGPScene::SetDeveloperBuild(false);
    BGSceneTest::TearDown();
  }

  // Writes the configuration and reads it into the process-wide one.
  void Config(const std::string& text) {
    std::filesystem::create_directories(m_Dir / "framework");
    m_Dir.Write(background::BGPConfig::kFile, text);
    background::BGPConfig& config = background::BGPConfig::Instance();
    config.Reload();
    // Layers project at load with the last render's camera.
    config.m_Camera = math::Vec2(0.0f, 0.0f);
    config.m_Zoom = 1.0f;
  }
  // A scene file holding "BGP = <table>".
  std::string Parallax(const std::string& name, const std::string& table) {
    m_Dir.Write(name, "BGP = " + table + "\n");
    return name;
  }
  // One frame as the owner runs it: tick, then both passes.
  static void Frame(background::BGPScene& scene, const math::Vec2& camera, float zoom, float dt) {
    scene.Tick(dt);
    scene.Render(camera, zoom, true);
    scene.Render(camera, zoom, false);
  }
};

}  // namespace bgptest
