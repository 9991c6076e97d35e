#pragma once
// A cutscene entry (a video or a snow entry) edited as the running game edits
// it: the entry's editor toggle, synthetic keys and typed text through the
// window layer (so Ctrl and Shift read as held), pointer events handed to the
// entry, clicks on panels routed through the UI, the frame clock the test's.
// Cases save the entry with F9 and read the file back into a fresh entry.

#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/cutscene/vfx_entry.h"
#include "engine/editor/base/editor_main.h"
#include "engine/editor/editor_textselect.h"
#include "engine/input/keyboard.h"
#include "engine/platform/window/window.h"
#include "tests/editor/editor_test_support.h"
#include "tests/platform/sdl_events.h"

namespace editortest {

class EntryEditorTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Graphics::SetScreenSize(1000, 500);
    for (const char* name : {"editor_selection.ui", "editor_panel.ui", "editor_videobj.ui", "editor_timeline.ui"}) {
      std::ifstream in(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/framework/" + name);
      std::stringstream text;
      text << in.rdbuf();
      File(std::string("framework/") + name, text.str());
    }
    for (const char* pic : {"framework/checked.png", "framework/unchecked.png"}) Solid(pic, 16, 16);
    testutil::UseDummyVideo();
    ASSERT_TRUE(m_Window.Create("kl3 entry editor test", 0, 0, 200, 100, false)) << platform::Window::LastError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    Manager().SetTextFocus(nullptr);
    entry.reset();
    m_Window.Destroy();
    EditorTest::TearDown();
  }

  // The entry of the file at that path, its editor opened and one frame run.
  template <typename Entry>
  Entry* OpenEntry(const std::string& path, const std::string& text) {
    File(path, text);
    auto* e = new Entry();
    entry.reset(e);
    EXPECT_TRUE(e->Load(path));
    e->ToggleEditor();
    EXPECT_TRUE(e->IsEditing());
    Frame();
    return e;
  }
  editor::EditorMain* Editor() const { return entry ? EditorOf(*entry) : nullptr; }
  virtual editor::EditorMain* EditorOf(cutscene::VFXEntry&) const = 0;

  void Frame() {
    entry->Tick(1.0f / 60.0f, false);
    Manager().Tick(1.0f / 60.0f);
    entry->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    entry->RenderEditor(math::Vec2(0.0f, 0.0f), 1.0f);
  }

  // Window events to the keyboard (and so the focused field) and key presses to the entry.
  void Pump() {
    input::Keyboard& keys = input::Keyboard::Instance();
    platform::WindowEvent ev;
    while (m_Window.PollEvent(ev)) {
      if (ev.m_Kind == platform::eWindowEvent::KeyDown || ev.m_Kind == platform::eWindowEvent::SysKeyDown) {
        keys.KeyDown(ev.m_Key);
        entry->OnKeyDown(ev.m_Key);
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
  // With a modifier held around it.
  void TapWith(SDL_Keycode modifier, SDL_Keycode sym) {
    Hold(modifier, true);
    Tap(sym);
    Hold(modifier, false);
  }
  void TypeInto(ui::UIWidget* field, const char* text) {
    ASSERT_NE(field, nullptr);
    field->SetText("");
    Manager().SetTextFocus(field);
    testutil::PushText(text);
    Pump();
    Tap(SDLK_RETURN);
  }
  static void ClickAt(const math::Vec2& p, int32_t button = 0) {
    Manager().MouseButtonPressed(p, button);
    Manager().MouseButtonReleased(p, button);
  }
  static void Click(ui::UIWidget* widget) {
    ASSERT_NE(widget, nullptr);
    ClickAt(widget->GetPosition() + widget->GetSize() * 0.5f);
  }
  void MoveTo(const math::Vec2& p) { entry->OnMouseMove(p); }
  void ReleaseAt(const math::Vec2& p, int32_t button = 0) {
    entry->OnMouseMove(p);
    entry->OnMouseRelease(button, p);
  }
  // The entry of the open text list, clicked.
  void Choose(const std::string& name) {
    auto* list = dynamic_cast<editor::TextSelect*>(Editor()->GetSelection());
    ASSERT_NE(list, nullptr);
    for (int32_t i = 0; i < editor::TextSelect::kRows; ++i) {
      if (list->GetRow(i) && list->GetRow(i)->GetText() == name) return Click(list->GetRow(i));
    }
    FAIL() << "no row " << name;
  }
  // F9 into a file of the test's folder, read back into a fresh entry of the kind.
  template <typename Entry>
  std::unique_ptr<Entry> SaveAndReload() {
    const std::string path = m_Dir / "saved.lua";
    ScriptedDialog::Get().answers.push_back(path);
    Tap(SDLK_F9);
    auto loaded = std::make_unique<Entry>();
    File("saved_copy.lua", Slurp(path));
    EXPECT_TRUE(loaded->Load("saved_copy.lua"));
    return loaded;
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  platform::Window m_Window;
  std::unique_ptr<cutscene::VFXEntry> entry;
};

}  // namespace editortest
