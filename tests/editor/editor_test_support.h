#pragma once
// Editors over a small edited object that saves its state as a Lua file, on
// the recording device, with a scripted file dialog and the snapshots written
// into the test's own user folder. Keys and pointer events are handed to the
// editor as the host would; the frame clock is the test's.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/dd/manager.h"
#include "engine/editor/base/editor_brush.h"
#include "engine/editor/base/editor_main.h"
#include "engine/editor/base/game_base.h"
#include "engine/script/lua_object.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/frame_timer.h"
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

}  // namespace editortest
