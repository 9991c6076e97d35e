#pragma once
// Editors over a small edited object that saves its state as a Lua file, on
// the recording device, with a scripted file dialog and the snapshots written
// into the test's own user folder. Keys and pointer events are handed to the
// editor as the host would; the frame clock is the test's.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/dd/manager.h"
#include "engine/editor/base/editor_brush.h"
#include "engine/editor/base/editor_main.h"
#include "engine/editor/base/game_base.h"
#include "engine/editor/editor_textselect.h"
#include "engine/input/keyboard.h"
#include "engine/platform/window/window.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/frame_timer.h"
#include "tests/platform/sdl_events.h"
#include "tests/ui/panel_test_support.h"

namespace editortest {

// The edited object: one number and one name, written as "Game = { ... }".
class TestGame : public editor::GameBase {
 public:
  bool SaveFile(const std::string& path) override {
    ++saves;
    if (refuseSave) return false;
    script::WriteLua w;
    if (!w.Open(path)) return false;
    w.BeginTable("Game");
    w.WriteInt("Value", value);
    w.WriteString("Name", name);
    w.EndTable(false);
    w.Close();
    return true;
  }
  bool Load(const std::string& path) override {
    ++loads;
    LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
    bool ok = false;
    if (state && script::ScriptHelper::DoFile(state, path, true)) {
      const LuaPlus::LuaObject game = script::ScriptHelper::GetGlobalTable(state, "Game");
      if (game.IsTable()) {
        value = script::ScriptHelper::GetTableInt(game, "Value", 0);
        name = script::ScriptHelper::GetTableString(game, "Name", "");
        ok = true;
      }
    }
    if (state) LuaPlus::LuaState::Destroy(state);
    return ok;
  }
  bool Clear() override {
    ++clears;
    value = 0;
    name.clear();
    return true;
  }

  int32_t value = 0;
  std::string name;
  int saves = 0, loads = 0, clears = 0;
  bool refuseSave = false;
};

// The file dialog's answers, in order, and what each opening asked for.
struct ScriptedDialog {
  struct Call {
    bool save;
    std::string extension, title, folder;
  };
  static ScriptedDialog& Get() {
    static ScriptedDialog s_Dialog;
    return s_Dialog;
  }
  static std::string Answer(bool save, const std::string& extension, const std::string& title,
                            const std::string& folder) {
    ScriptedDialog& d = Get();
    d.calls.push_back({save, extension, title, folder});
    if (d.answers.empty()) return {};
    std::string a = d.answers.front();
    d.answers.pop_front();
    return a;
  }
  std::deque<std::string> answers;
  std::vector<Call> calls;
};

// A brush that writes down what reaches it; a few behaviours are switched on
// by its flags.
struct TestBrush : editor::EditorBrush {
  explicit TestBrush(editor::EditorMain* owner) : EditorBrush(owner) { ++alive; ++made; }
  ~TestBrush() override { --alive; }
  void Render(const math::Vec2&, float) override { ++renders; }
  void OnLeftClick() override {
    ++leftClicks;
    if (doneOnClick) m_Done = true;
  }
  void OnHorizontalStep(float steps) override { horizontal.push_back(steps); }
  void OnSelect(const std::string& entry) override { selected.push_back(entry); }

  static int alive, made;
  bool doneOnClick = true;
  int renders = 0, leftClicks = 0;
  std::vector<float> horizontal;
  std::vector<std::string> selected;
};
inline int TestBrush::alive = 0;
inline int TestBrush::made = 0;

struct OtherBrush : editor::EditorBrush {
  explicit OtherBrush(editor::EditorMain* owner) : EditorBrush(owner) {}
  void Render(const math::Vec2&, float) override {}
};

inline editor::EditorBrush* MakeTestBrush(editor::EditorMain* e) { return new TestBrush(e); }
inline editor::EditorBrush* MakeOtherBrush(editor::EditorMain* e) { return new OtherBrush(e); }

class EditorTest : public paneltest::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Graphics::SetScreenSize(1000, 500);
    editor::EditorMain::SetFileDialog(&ScriptedDialog::Answer);
    editor::EditorMain::SetSnapshotFolder(m_Dir / "user/editor/autosave/");
    editor::EditorMain::ResetSnapshots();
    ScriptedDialog::Get() = ScriptedDialog();
    TestBrush::alive = TestBrush::made = 0;
    util::FrameTimer::Instance().m_FrameTime = 1.0f / 60.0f;
  }
  void TearDown() override {
    editor.reset();
    // The queue points at brushes' splines, which went with the editor.
    dd::Manager::Instance().Clear();
    editor::EditorMain::SetFileDialog(nullptr);
    editor::EditorMain::SetSnapshotFolder("");
    editor::EditorMain::ResetSnapshots();
    PanelTest::TearDown();
  }

  // A plain editor (every hook at its default) over the game.
  template <typename Editor = editor::EditorMain>
  Editor& Open() {
    auto* e = new Editor(&game);
    editor.reset(e);
    e->Activate();
    return *e;
  }

  std::string SnapshotDir() const { return m_Dir / "user/editor/autosave"; }
  std::vector<std::string> Snapshots() const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(SnapshotDir())) return names;
    for (const auto& entry : std::filesystem::directory_iterator(SnapshotDir())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // The value a saved file holds, read back through a fresh object.
  static int32_t ValueIn(const std::string& path) {
    TestGame copy;
    copy.value = -999;
    return copy.Load(path) ? copy.value : -999;
  }

  TestGame game;
  std::unique_ptr<editor::EditorMain> editor;
};

// An editor of an object the game hosts, driven as the game drives it:
// synthetic keys and typed text through the window layer (so Ctrl and Shift
// read as held), key presses handed to the host, clicks routed through the UI.
class WindowEditorTest : public EditorTest {
 protected:
  // The framework's layouts the lists and panels load, from the sample content.
  void CopyLayouts(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      std::ifstream in(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/framework/" + name);
      std::stringstream text;
      text << in.rdbuf();
      File(std::string("framework/") + name, text.str());
    }
  }
  void OpenWindow(const char* title) {
    testutil::UseDummyVideo();
    ASSERT_TRUE(m_Window.Create(title, 0, 0, 200, 100, false)) << platform::Window::LastError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    Manager().SetTextFocus(nullptr);
    DropHost();
    m_Window.Destroy();
    EditorTest::TearDown();
  }
  // The host deletes its editor with itself, before the framework goes.
  virtual void DropHost() = 0;
  virtual void SendKey(int32_t key) = 0;
  virtual editor::EditorMain* HostEditor() const = 0;

  // Window events to the keyboard (and so the focused field) and key presses to the host.
  void Pump() {
    input::Keyboard& keys = input::Keyboard::Instance();
    platform::WindowEvent ev;
    while (m_Window.PollEvent(ev)) {
      if (ev.m_Kind == platform::eWindowEvent::KeyDown || ev.m_Kind == platform::eWindowEvent::SysKeyDown) {
        keys.KeyDown(ev.m_Key);
        SendKey(ev.m_Key);
      } else if (ev.m_Kind == platform::eWindowEvent::KeyUp || ev.m_Kind == platform::eWindowEvent::SysKeyUp) {
        keys.KeyUp(ev.m_Key);
      } else if (ev.m_Kind == platform::eWindowEvent::Char) {
        keys.CharEntered(ev.m_Key);
      }
    }
  }
  void Hold(SDL_Keycode sym, bool down) {
    testutil::PushKey(sym, down);
    Pump();
  }
  void Tap(SDL_Keycode sym) {
    Hold(sym, true);
    Hold(sym, false);
  }
  // Typed into the field as a player types, then Enter.
  void TypeInto(ui::UIWidget* field, const char* text) {
    ASSERT_NE(field, nullptr);
    field->SetText("");
    Manager().SetTextFocus(field);
    testutil::PushText(text);
    Pump();
    Tap(SDLK_RETURN);
  }
  static void Click(ui::UIWidget* widget) {
    ASSERT_NE(widget, nullptr);
    // Where the widget is placed on the screen: code-built widgets have no loaded layout.
    const math::Vec2 centre = widget->GetPosition() + widget->GetSize() * 0.5f;
    Manager().MouseButtonPressed(centre, 0);
    Manager().MouseButtonReleased(centre, 0);
  }
  // The entry of the open text list, clicked.
  void Choose(const std::string& entry) {
    auto* list = dynamic_cast<editor::TextSelect*>(HostEditor()->GetSelection());
    ASSERT_NE(list, nullptr);
    for (int32_t i = 0; i < editor::TextSelect::kRows; ++i) {
      if (list->GetRow(i) && list->GetRow(i)->GetText() == entry) return Click(list->GetRow(i));
    }
    FAIL() << "no row " << entry;
  }

  platform::Window m_Window;
};

}  // namespace editortest
