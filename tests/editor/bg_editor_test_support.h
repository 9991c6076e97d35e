#pragma once
// The background editor over a small scene, driven as the game drives it:
// synthetic keys through the window layer (so the modifiers read as held),
// pointer moves, clicks and wheel steps handed to the scene, the frame clock
// the test's. The render size is the reference size, the camera at 0 and the
// zoom 1, so scene units are screen units.

#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/background/bg_element.h"
#include "engine/background/bg_scene.h"
#include "engine/editor/bg_editor.h"
#include "engine/editor/editor_spriteset.h"
#include "engine/editor/editor_textselect.h"
#include "engine/gameflow/screen_scale.h"
#include "engine/input/keyboard.h"
#include "engine/part2d/part2d_cache.h"
#include "engine/platform/window/window.h"
#include "engine/ui/ui_manager.h"
#include "engine/util/frame_timer.h"
#include "tests/editor/editor_test_support.h"
#include "tests/platform/sdl_events.h"

namespace bgeditortest {

using math::Vec2;

class BGEditorTest : public editortest::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    gameflow::ScreenScale::Instance().SetReferenceSize(1000.0f, 500.0f);
    background::InstallBackgroundEditor(m_Dir / "user/editor/");
    background::BGScene::SetDeveloperBuild(true);
    testutil::UseDummyVideo();
    ASSERT_TRUE(m_Window.Create("kl3 background editor test", 0, 0, 200, 100, false)) << platform::Window::LastError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    for (SDL_Keycode k : {SDLK_LSHIFT, SDLK_LCTRL, SDLK_LALT}) Hold(k, false);
    scene.reset();
    // Cached particle systems hold images of this test's device.
    part2d::Part2DCache::Instance().Clear();
    m_Window.Destroy();
    background::BGScene::SetEditorFactory(nullptr);
    background::BGScene::SetDeveloperBuild(false);
    background::BGEditor::SetDialogFolder("");
    EditorTest::TearDown();
  }

  // The list panels the brushes open, from the sample content.
  void ListPanels() {
    for (const char* name : {"editor_selection.ui", "editor_panel.ui"}) {
      std::ifstream in(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/framework/" + name);
      std::stringstream text;
      text << in.rdbuf();
      File(std::string("framework/") + name, text.str());
    }
  }

  // The scene from "BGScene = { <body> }", its editor opened with F2.
  void OpenScene(const std::string& body) {
    m_Dir.Write("scene.lua", "BGScene = { " + body + " }\n");
    scene = std::make_unique<background::BGScene>();
    ASSERT_TRUE(scene->Load("scene.lua"));
    Tap(SDLK_F2);
    ASSERT_NE(Editor(), nullptr);
    Frame();
  }
  background::BGEditor* Editor() const {
    return scene ? dynamic_cast<background::BGEditor*>(scene->GetEditor()) : nullptr;
  }
  editor::EditorBrush* Brush() const { return Editor() ? Editor()->GetBrush() : nullptr; }

  void Frame(float dt = 1.0f / 60.0f) {
    util::FrameTimer::Instance().m_FrameTime = dt;
    scene->Tick(dt);
    scene->Render(1.0f);
    scene->RenderFront(1.0f);
  }

  // Key presses to the scene as the game's host passes them; the answer of the last press.
  bool Pump() {
    input::Keyboard& keys = input::Keyboard::Instance();
    platform::WindowEvent ev;
    bool used = false;
    while (m_Window.PollEvent(ev)) {
      if (ev.m_Kind == platform::eWindowEvent::KeyDown || ev.m_Kind == platform::eWindowEvent::SysKeyDown) {
        keys.KeyDown(ev.m_Key);
        if (scene) used = scene->OnKeyDown(ev.m_Key);
      } else if (ev.m_Kind == platform::eWindowEvent::KeyUp || ev.m_Kind == platform::eWindowEvent::SysKeyUp) {
        keys.KeyUp(ev.m_Key);
      } else if (ev.m_Kind == platform::eWindowEvent::Char) {
        keys.CharEntered(ev.m_Key);
      }
    }
    return used;
  }
  bool Hold(SDL_Keycode sym, bool down) {
    if (!m_Window.Exists()) return false;
    testutil::PushKey(sym, down);
    return Pump();
  }
  // True when the scene's editor took the press.
  bool Tap(SDL_Keycode sym) {
    const bool used = Hold(sym, true);
    Hold(sym, false);
    return used;
  }
  bool TapWith(SDL_Keycode modifier, SDL_Keycode sym) {
    Hold(modifier, true);
    const bool used = Tap(sym);
    Hold(modifier, false);
    return used;
  }

  void MoveTo(const Vec2& p) { scene->OnMouseMove(0, p); }
  // Pressed and released at the point, then one frame.
  bool Click(const Vec2& p, int32_t button = 0) {
    MoveTo(p);
    scene->OnMousePress(button, p);
    const bool used = scene->OnMouseRelease(button, p);
    Frame();
    return used;
  }
  bool RightClick(const Vec2& p) { return Click(p, 1); }
  void Wheel(int32_t steps) { scene->OnMouseWheel(steps, Vec2(0.5f, 0.5f)); }

  // F9 into a file of the test's folder, read back into a fresh scene.
  std::unique_ptr<background::BGScene> SaveAndReload(const std::string& name = "saved.lua") {
    const std::string path = m_Dir / name;
    editortest::ScriptedDialog::Get().answers.push_back(path);
    Tap(SDLK_F9);
    return Reload(path);
  }
  static std::unique_ptr<background::BGScene> Reload(const std::string& path) {
    auto loaded = std::make_unique<background::BGScene>();
    EXPECT_TRUE(loaded->Load(path)) << path;
    return loaded;
  }

  static size_t Count(const background::BGScene& s) { return s.GetBackElements().size() + s.GetFrontElements().size(); }
  static std::vector<background::BGElement*> All(const background::BGScene& s) {
    std::vector<background::BGElement*> all(s.GetBackElements());
    all.insert(all.end(), s.GetFrontElements().begin(), s.GetFrontElements().end());
    return all;
  }

  // A decal entry of a scene file: top-left corner, size, sort.
  static std::string Decal(const std::string& id, const Vec2& pos, const Vec2& size, float sort = 1.0f) {
    std::ostringstream s;
    s << "{ Type = 'decal', ID = '" << id << "', SpriteImg = 'pic.png', Pos = { " << pos.x << ", " << pos.y
      << " }, Size = { " << size.x << ", " << size.y << " }, Sort = " << sort << " },";
    return s.str();
  }

  platform::Window m_Window;
  std::unique_ptr<background::BGScene> scene;
};

}  // namespace bgeditortest
