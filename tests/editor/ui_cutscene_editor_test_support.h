/*
 * Gives the UI cutscene editor tests a small panel, a two-element scene and an editor that is
 * driven as in the game. SetUp has the files, the recording image pool and the font in place
 * before a test calls Open, which loads the scene text as an entry. The short accessors then go
 * from that entry to its editor and elements on each call, so they stay right when the editor is
 * closed and reopened. Much of the state involved is process-wide, such as caches, default font,
 * editor factory and native size, so TearDown puts it back for the next test.
 */
#pragma once
// A UI cutscene over a small panel, edited as the running game edits it: the
// entry's editor toggle, keys through the window layer, the recording render
// targets, a fixed-size font so the timeline lays its rows out.

#include <algorithm>
#include <memory>
#include <string>

#include "engine/cutscene/ui_cutscene.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/editor/ui_cutscene_editor.h"
#include "engine/render/atlas_cache.h"
#include "engine/render/font_manager.h"
#include "tests/editor/video_editor_test_support.h"
#include "tests/render/fixed_font_support.h"
#include "tests/render/recording_image_cache.h"

namespace editortest {

// The widgets differ in place and in proportions, 0.2 x 0.1 against 0.1 x 0.2, so rebinding from
// one to the other shows both a move and a scale per axis.
inline const char* const kAnimPanel = R"(
Panel = {
  Name = "anim", Pos = { 0, 0 }, Size = { 1, 1 },
  Children = {
    { Name = "button", Pos = { 0.4, 0.5 }, Size = { 0.2, 0.1 }, MouseOff = "ui_img/a.png" },
    { Name = "image", Pos = { 0.1, 0.1 }, Size = { 0.1, 0.2 }, MouseOff = "ui_img/a.png" },
  },
}
)";

// Two elements: "Title" keyed at 0 and 30 and bound to "image", "Loose" unbound.
inline const char* const kAnimScene =
    "UICutscene = { Settings = { UIFile = 'ui/anim.ui', NativeWidth = 1000, NativeHeight = 1000 }, Elements = {\n"
    "{ Name = 'Title', Widget = 'image', Timeline = {\n"
    "  { Name = 'Pos', Type = 1, Values = { { Frame = 0, Value = { 0.15, 0.2 } }, { Frame = 30, Value = { 0.5, 0.3 } } } },\n"
    "  { Name = 'Size', Type = 1, Values = { { Frame = 0, Value = { 0.1, 0.2 } } } } } },\n"
    "{ Name = 'Loose', Timeline = {\n"
    "  { Name = 'Pos', Type = 1, Values = { { Frame = 12, Value = { 0.7, 0.7 } } } } } },\n"
    "} }\n";

class UICutsceneEditorTest : public EntryEditorTest {
 protected:
  void SetUp() override {
    EntryEditorTest::SetUp();
    // Square, so the timeline's rows of the fixed font fit on its panel.
    Graphics::SetScreenSize(1000, 1000);
    for (const char* pic : {"framework/button_off.png", "framework/button_over.png", "framework/button_click.png",
                            "framework/light.png"})
      Solid(pic, 16, 16);
    graphics->SetImageCachePool(std::make_unique<rendertest::RecordingPool>());
    // Cleared after the pool is swapped, so that no atlas made with the earlier pool is used
    // again.
    AtlasCache::Instance().ClearAll();
    Solid("ui_img/a.png", 8, 8);
    File("ui/anim.ui", kAnimPanel);
    // The manager is given the address of a member of this fixture, so TearDown has to take it
    // back before the fixture goes.
    FontManager::Instance().SetDefaultFont(&m_Font);
    cutscene::InstallUICutsceneEditor("");
  }
  void TearDown() override {
    EntryEditorTest::TearDown();
    cutscene::UICutscene::SetEditorFactory(nullptr);
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    AtlasCache::Instance().ClearAll();
    FontManager::Instance().SetDefaultFont(nullptr);
    // The scene's native size of 1000 x 1000 is held in a global and would otherwise carry over
    // into later tests.
    cutscene::g_NativeSize = cutscene::NativeSize();
  }
  editor::EditorMain* EditorOf(cutscene::VFXEntry& e) const override {
    return static_cast<cutscene::UICutscene&>(e).GetEditor();
  }
  cutscene::UICutscene* Open(const char* scene = kAnimScene) {
    return OpenEntry<cutscene::UICutscene>("cutscenes/anim.lua", scene);
  }
  cutscene::UICutscene* scene() const { return static_cast<cutscene::UICutscene*>(entry.get()); }
  // Null when the editor is closed, which a test can use to check that it went away.
  cutscene::UICutsceneEditor* ed() const { return dynamic_cast<cutscene::UICutsceneEditor*>(Editor()); }
  cutscene::UICutsceneElement* Element(const char* name) const { return scene()->FindElement(name); }
  // Key frames in rising order; a null element or a missing track gives an empty list.
  // GetKeyFrames lists them from last to first, hence the reverse.
  static std::vector<int32_t> Frames(cutscene::UICutsceneElement* e, const char* track) {
    std::vector<int32_t> frames;
    if (e != nullptr && e->GetTimeline().FindTimeline(track) != nullptr)
      e->GetTimeline().FindTimeline(track)->GetKeyFrames(-1, -1, frames);
    std::reverse(frames.begin(), frames.end());
    return frames;
  }
  static math::Vec2 Vec2At(cutscene::UICutsceneElement* e, const char* track, int32_t frame) {
    // Outside the values the tests use, so a track without a value there fails a check instead of
    // passing as zero. The element itself must not be null.
    math::Vec2 v(-1.0f, -1.0f);
    e->GetTimeline().GetVec2(track, frame, v);
    return v;
  }

  rendertest::FixedFont m_Font;
};

}  // namespace editortest
