#pragma once
// A cutscene entry (a video or a snow entry) edited as the running game edits
// it: the entry's editor toggle, keys through the window layer, pointer
// events handed to the entry, clicks on panels routed through the UI, the
// frame clock the test's. Cases save the entry with F9 and read the file
// back into a fresh entry.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/vfx_entry.h"
#include "engine/cutscene/vid_keyframe.h"
#include "engine/cutscene/vid_obj.h"
#include "engine/cutscene/video.h"
#include "engine/editor/video_editor.h"
#include "tests/editor/editor_test_support.h"

namespace editortest {

class EntryEditorTest : public WindowEditorTest {
 protected:
  void SetUp() override {
    WindowEditorTest::SetUp();
    Graphics::SetScreenSize(1000, 500);
    CopyLayouts({"editor_selection.ui", "editor_panel.ui", "editor_videobj.ui", "editor_timeline.ui"});
    // The panels' pictures: the UI holds the pointer only where one is drawn.
    for (const char* pic : {"framework/checked.png", "framework/unchecked.png", "framework/panel_bg.png",
                            "framework/entry.png"})
      Solid(pic, 16, 16);
    OpenWindow("kl3 entry editor test");
  }
  void DropHost() override { entry.reset(); }
  void SendKey(int32_t key) override { entry->OnKeyDown(key); }
  editor::EditorMain* HostEditor() const override { return Editor(); }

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
  virtual editor::EditorMain* EditorOf(cutscene::VFXEntry& entry) const = 0;

  void Frame() {
    entry->Tick(1.0f / 60.0f, false);
    Manager().Tick(1.0f / 60.0f);
    entry->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    entry->RenderEditor(math::Vec2(0.0f, 0.0f), 1.0f);
  }

  // With a modifier held around it.
  void TapWith(SDL_Keycode modifier, SDL_Keycode sym) {
    Hold(modifier, true);
    Tap(sym);
    Hold(modifier, false);
  }
  static void ClickAt(const math::Vec2& p, int32_t button = 0) {
    Manager().MouseButtonPressed(p, button);
    Manager().MouseButtonReleased(p, button);
  }
  void MoveTo(const math::Vec2& p) { entry->OnMouseMove(p); }
  void ReleaseAt(const math::Vec2& p, int32_t button = 0) {
    entry->OnMouseMove(p);
    entry->OnMouseRelease(button, p);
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

  std::unique_ptr<cutscene::VFXEntry> entry;
};

// A video of the given objects at the render size, edited.
class VideoEntryTest : public EntryEditorTest {
 protected:
  void SetUp() override {
    EntryEditorTest::SetUp();
    cutscene::InstallVideoEditor();
  }
  void TearDown() override {
    EntryEditorTest::TearDown();
    cutscene::Video::SetEditorFactory(nullptr, nullptr);
  }
  editor::EditorMain* EditorOf(cutscene::VFXEntry& e) const override {
    return static_cast<cutscene::Video&>(e).GetEditor();
  }
  cutscene::Video* OpenVideo(const std::string& objects) {
    return OpenEntry<cutscene::Video>("cutscenes/edited.lua",
                                      "VideoSettings = { AbsoluteRes = 1 }\nVideoObjects = { " + objects + " }\n");
  }
  cutscene::Video* video() const { return static_cast<cutscene::Video*>(entry.get()); }
  static std::vector<int32_t> Frames(const cutscene::VidObjBase& o) {
    std::vector<int32_t> frames;
    for (const cutscene::VidKeyframe* k : o.m_Keyframes.GetKeyframes()) frames.push_back(k->m_Frame);
    return frames;
  }
  static const cutscene::VidObjBase* Find(const cutscene::Video& v, const std::string& name) {
    for (const cutscene::VidObjBase* o : v.m_Objects)
      if (o->m_Name == name) return o;
    return nullptr;
  }
};

}  // namespace editortest
