// The parallax scene's editor and its layer brushes, driven as the running
// game drives them: synthetic keys and typed text through the window layer,
// pointer positions handed to the scene, clicks routed through the UI, the
// frame clock the test's. Every case saves the scene with F9 and reads the
// file back.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/background/bgp_layer.h"
#include "engine/background/bgp_layer_kinds.h"
#include "engine/background/bgp_layer_vanim.h"
#include "engine/bones/biped_animation_set.h"
#include "engine/bones/vanim_cache.h"
#include "engine/bones/vanim_data.h"
#include "engine/background/bgp_scene.h"
#include "engine/editor/bgp_editor.h"
#include "engine/editor/bgp_layer_brushes.h"
#include "engine/editor/editor_spriteset.h"
#include "engine/editor/editor_textselect.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyboard.h"
#include "engine/platform/window/window.h"
#include "engine/num/hash.h"
#include "engine/ui/ui_checkbox.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/util/utf8.h"
#include "engine/util/file_list.h"
#include "tests/editor/editor_test_support.h"
#include "tests/bones/biped_support.h"
#include "tests/bones/vanim_support.h"
#include "tests/platform/sdl_events.h"

namespace {

using background::BGPEditor;
using background::BGPLayer;
using background::BGPScene;
using editortest::ScriptedDialog;
using math::Vec2;

// Near 0, game 1, far 2; two picture folders and no sprite sets.
constexpr const char* kConfig = R"(
Parallax = {
  NearPlane = { Distance = 0, ScaleX = 1, ScaleY = 1, ScaleZoom = 1 },
  GamePlane = { Distance = 1, ScaleX = 1, ScaleY = 1, ScaleZoom = 1 },
  FarPlane = { Distance = 2, ScaleX = 0.5, ScaleY = 0.5, ScaleZoom = 0.5 },
}
Editor = { SpriteSets = { }, ImageSets = { "pics/*.png", "more/*.png" } }
)";

// Hosts one BGPScene for every parallax editor test. A case calls OpenScene, works the editor
// through keys and pointer calls, runs Frame wherever the effect waits for a tick, and usually
// ends in SaveAndReload, which checks the result in a second scene. DropHost, SendKey and
// HostEditor connect the base fixture to the scene. Except for Editor(), the helpers that use the
// scene don't check it for null, so OpenScene has to come first.
class BGPEditorTest : public editortest::WindowEditorTest {
 protected:
  // The layouts and the config file are written first, because Reload reads the config. The camera
  // is then put at 0 and the zoom at 1, so earlier tests leave no offset. The 1366 by 768 screen
  // matters to the panel tests: a typed pixel position is divided by 1366 to give the layer's
  // fraction.
  void SetUp() override {
    WindowEditorTest::SetUp();
    Graphics::SetScreenSize(1366, 768);
    CopyLayouts({"editor_selection.ui", "editor_panel.ui"});
    File(background::BGPConfig::kFile, kConfig);
    background::BGPConfig::Instance().Reload();
    background::BGPConfig::Instance().m_Camera = Vec2(0.0f, 0.0f);
    background::BGPConfig::Instance().m_Zoom = 1.0f;
    for (const char* pic : {"pics/a.png", "pics/b.png", "more/c.png"}) Solid(pic, 8, 8);
    // The panels' check boxes take the size of their pictures.
    for (const char* pic : {"framework/checked.png", "framework/unchecked.png"}) Solid(pic, 16, 16);
    background::InstallParallaxEditor();
    BGPScene::SetDeveloperBuild(true);
    // The counter is static and would carry on from earlier tests. Starting it at 1 makes names
    // such as image_1 predictable in any test order.
    background::BGPNewLayerBrush::s_LayerCounter = 1;
    OpenWindow("kl3 parallax editor test");
  }
  // The editor factory, the brush maker and the developer flag are static, so they are reset here
  // or they would stay set for later tests in the process.
  void TearDown() override {
    WindowEditorTest::TearDown();
    BGPScene::SetEditorFactory(nullptr);
    BGPLayer::SetBrushMaker(nullptr);
    BGPScene::SetDeveloperBuild(false);
  }
  void DropHost() override { scene.reset(); }
  void SendKey(int32_t key) override { scene->OnKeyDown(key); }
  editor::EditorMain* HostEditor() const override { return Editor(); }

  // The scene from "BGP = { Layers = { <layers> } }", its editor opened by F4
  // and one frame run.
  void OpenScene(const std::string& layers) {
    // Layer entries are joined as plain text and each brings its own trailing comma, which Lua
    // accepts. An empty string gives a valid scene without layers.
    m_Dir.Write("scene.lua", "BGP = { Layers = { " + layers + " } }\n");
    scene = std::make_unique<BGPScene>();
    ASSERT_TRUE(scene->Load("scene.lua"));
    Tap(SDLK_F4);
    ASSERT_NE(Editor(), nullptr);
    Frame();
  }
  BGPEditor* Editor() const { return scene ? dynamic_cast<BGPEditor*>(scene->GetEditor()) : nullptr; }
  // Needs an open editor. The result is null when no layer is current, for example in an empty
  // scene or between a delete and the next tick.
  BGPLayer* Current() const { return Editor()->GetCurrentLayer(); }

  // Runs one fixed step of a sixtieth of a second, then draws the scene with the last flag both
  // ways and the editor on top. The tick matters most to the tests: it is where a missing current
  // layer is replaced by the first one and where a finished brush disappears.
  void Frame() {
    scene->Tick(1.0f / 60.0f);
    scene->Render(Vec2(0.0f, 0.0f), 1.0f, true);
    scene->Render(Vec2(0.0f, 0.0f), 1.0f, false);
    scene->RenderEditor(Vec2(0.0f, 0.0f), 1.0f);
  }

  void MoveTo(const Vec2& p) { scene->OnMouseMove(0, p); }
  // There is no press here, since picking a layer happens on the release. The move comes first so
  // that the pointer position agrees with the release point.
  void ReleaseAt(const Vec2& p) {
    scene->OnMouseMove(0, p);
    scene->OnMouseRelease(0, p);
  }
  // F9 into a file of the test's folder, read back into a fresh scene.
  std::unique_ptr<BGPScene> SaveAndReload() {
    // The answer must be queued before F9 is tapped, because the save dialog takes it while the
    // key is being handled. Loading into a separate scene means the checks see what the file holds
    // and not what the live scene remembers.
    const std::string path = m_Dir / "saved.lua";
    ScriptedDialog::Get().answers.push_back(path);
    Tap(SDLK_F9);
    auto loaded = std::make_unique<BGPScene>();
    EXPECT_TRUE(loaded->Load(path));
    return loaded;
  }
  static std::vector<std::string> Names(const BGPScene& s) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < s.GetLayerCount(); ++i) names.push_back(s.GetLayer(i)->m_Name);
    return names;
  }

  // Layers built here share one box, so two of them overlap completely. The extra text goes inside
  // the braces after Size and therefore has to start with a comma, as in ", Color = { 1, 0.5, 0, 1
  // }".
  static std::string ImageLayer(const std::string& name, const std::string& extra = "") {
    return "{ Type = 'image', Name = '" + name + "', File = 'pics/a.png', Distance = 1, Pos = { 0.1, 0.1 }, Size = { 0.2, 0.2 }" +
           extra + " },";
  }

  // Owns the scene and, through it, the layers the tests point at. Raw layer pointers are valid
  // only while it lives and the layer has not been deleted.
  std::unique_ptr<BGPScene> scene;
};

// ---- the editor ----

TEST_F(BGPEditorTest, TheListWalksTheLayersWithoutReorderingAndDeleteDropsTheCurrentOne) {
  // Twelve layers are more than the list shows at a time, so the test also covers scrolling.
  std::string layers;
  for (int i = 0; i < 12; ++i) layers += ImageLayer("L" + std::to_string(i));
  OpenScene(layers);
  ASSERT_EQ(scene->GetLayerCount(), 12);
  EXPECT_EQ(Current(), scene->GetLayer(0)) << "the first tick takes the first layer";
  EXPECT_EQ(Editor()->ListText().substr(0, Editor()->ListText().find('\n')), "L0 (image)(CURRENT)");
  // The others are drawn at half their colour.
  EXPECT_EQ(scene->GetLayer(0)->GetColor(), 0xFFFFFFFFu);
  // Half of 255 is cut to 127, which is 0x7F in each colour channel. The alpha byte stays 0xFF, so
  // the other layers turn darker but not transparent.
  EXPECT_EQ(scene->GetLayer(1)->GetColor(), 0xFF7F7F7Fu);

  // Up on the first entry must stop at index 0 and not wrap round to the last.
  Tap(SDLK_UP);
  EXPECT_EQ(Editor()->GetListIndex(), 0);
  EXPECT_EQ(Current(), scene->GetLayer(0));
  // Eleven presses go from index 0 to 11, and the two left over must change nothing.
  for (int i = 0; i < 13; ++i) Tap(SDLK_DOWN);
  EXPECT_EQ(Editor()->GetListIndex(), 11) << "Down at the last keeps it";
  EXPECT_EQ(Current(), scene->GetLayer(11));
  std::string shown;
  // The visible part is six rows. With index 11 current it shows L6 to L11, so the current layer
  // is the bottom row.
  for (int i = 6; i <= 11; ++i) shown += "L" + std::to_string(i) + " (image)" + (i == 11 ? "(CURRENT)" : "") + "\n";
  EXPECT_EQ(Editor()->ListText(), shown);

  // The order is noted before Ctrl+Up and serves twice: for the check right after that key, and as
  // the base of the list expected in the saved file.
  const std::vector<std::string> order = Names(*scene);
  Hold(SDLK_LCTRL, true);
  Tap(SDLK_UP);
  Hold(SDLK_LCTRL, false);
  EXPECT_EQ(Editor()->GetListIndex(), 10);
  EXPECT_EQ(Current(), scene->GetLayer(10));
  EXPECT_EQ(Names(*scene), order) << "Ctrl never reorders";

  // Deletes index 10, the layer Ctrl+Up stopped at. No layer is current until the next tick picks
  // index 0, so code that runs in between has to cope with null.
  Tap(SDLK_d);
  EXPECT_EQ(scene->GetLayerCount(), 11);
  EXPECT_EQ(Current(), nullptr);
  Frame();
  EXPECT_EQ(Current(), scene->GetLayer(0));

  std::unique_ptr<BGPScene> saved = SaveAndReload();
  std::vector<std::string> expected = order;
  expected.erase(expected.begin() + 10);
  EXPECT_EQ(Names(*saved), expected);
}

TEST_F(BGPEditorTest, AReleasePicksTheLowestLayerUnderThePointerOrNone) {
  // The first two layers cover the same area and the third stands apart, which gives a point with
  // two candidates, a point with one and a point with none.
  OpenScene(ImageLayer("back") + ImageLayer("front") +
            "{ Type = 'image', Name = 'apart', File = 'pics/b.png', Distance = 1, Pos = { 0.7, 0.7 }, Size = { 0.1, 0.1 } },");
  Frame();
  ReleaseAt(Vec2(0.2f, 0.2f));
  EXPECT_EQ(Current(), scene->GetLayer(0)) << "both contain it: the lower index";
  ReleaseAt(Vec2(0.75f, 0.75f));
  EXPECT_EQ(Current(), scene->GetLayer(2));
  // A right release picks too.
  scene->OnMouseRelease(1, Vec2(0.95f, 0.05f));
  EXPECT_EQ(Current(), nullptr) << "empty space";
  Frame();
  EXPECT_EQ(Current(), scene->GetLayer(0)) << "until the next tick";
  // Picking changes the current layer but must leave the stored order alone.
  EXPECT_EQ(Names(*SaveAndReload()), (std::vector<std::string>{"back", "front", "apart"}));
}

TEST_F(BGPEditorTest, NewLayersAreNamedByKindAndARunningCountAndPlacedAtThePointer) {
  OpenScene("");
  EXPECT_EQ(Current(), nullptr);
  struct NewCase {
    const char* type;
    Vec2 at;
    const char* name;
  };
  // The count is shared by all kinds, so the first vanim layer is vanim_3 and not vanim_1.
  for (const NewCase& c : {NewCase{"image", Vec2(0.3f, 0.4f), "image_1"}, NewCase{"image", Vec2(0.5f, 0.1f), "image_2"},
                           NewCase{"vanim", Vec2(0.6f, 0.6f), "vanim_3"}}) {
    // The pointer is placed before N is tapped, and the new layer's position must equal that point
    // exactly, even though a list is opened and answered in between.
    MoveTo(c.at);
    Tap(SDLK_n);
    auto* list = dynamic_cast<editor::TextSelect*>(Editor()->GetSelection());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetEntries(), (std::vector<std::string>{"biped", "image", "stream", "vanim"}));
    Choose(c.type);
    ASSERT_NE(Current(), nullptr) << c.name;
    EXPECT_EQ(Current()->m_Name, c.name);
    EXPECT_EQ(Current()->m_Type, c.type);
    EXPECT_FLOAT_EQ(Current()->m_Pos.x, c.at.x);
    EXPECT_FLOAT_EQ(Current()->m_Pos.y, c.at.y);
    // The choice creates the layer at once, but the brush that made it is gone only after a frame.
    Frame();
    EXPECT_EQ(Editor()->GetBrush(), nullptr) << "done with the choice";
  }
  std::unique_ptr<BGPScene> saved = SaveAndReload();
  EXPECT_EQ(Names(*saved), (std::vector<std::string>{"image_1", "image_2", "vanim_3"}));
  EXPECT_FLOAT_EQ(saved->GetLayer(1)->m_Pos.x, 0.5f);
}

TEST_F(BGPEditorTest, TheSettingsPanelAndTheMouseMoveSizeAndRedistanceTheLayer) {
  OpenScene(ImageLayer("only"));
  BGPLayer* layer = Current();
  ASSERT_NE(layer, nullptr);
  Tap(SDLK_1);
  auto* brush = dynamic_cast<background::UIBaseLayerBrush*>(Editor()->GetBrush());
  ASSERT_NE(brush, nullptr);
  ASSERT_NE(Manager().FindWidget(background::UIBaseLayerBrush::kPanelName), nullptr);

  // The field takes pixels while the layer stores a fraction of the screen width: 12 becomes 12 /
  // 1366, about 0.0088.
  TypeInto(brush->PanelWidget("PosX"), "12");
  EXPECT_FLOAT_EQ(layer->m_Pos.x, 12.0f / 1366.0f);
  EXPECT_EQ(Manager().GetFocusedText(), nullptr) << "Enter ends typing";
  // Blanking the field by hand and then reporting a frame change shows that the panel refills from
  // the layer: 0.0088 times 1366 gives 12 again.
  brush->PanelWidget("PosX")->SetText("");
  brush->OnFrameChanged(0);
  EXPECT_EQ(brush->PanelWidget("PosX")->GetText(), "12");

  // The config puts the near plane at 0 and the far plane at 2, so 9 is cut to 2. The field is
  // rewritten with the value in force, in two decimals.
  TypeInto(brush->PanelWidget("m_pDistance"), "9");
  EXPECT_FLOAT_EQ(layer->m_Distance, 2.0f) << "clamped to the far plane";
  EXPECT_EQ(brush->PanelWidget("m_pDistance")->GetText(), "2.00");
  TypeInto(brush->PanelWidget("m_pDistance"), "abc");
  EXPECT_FLOAT_EQ(layer->m_Distance, 0.0f) << "no number reads as 0, the near plane";
  EXPECT_NE(Manager().GetFocusedText(), nullptr) << "a distance keeps the field typing";
  // This point lies off the panel. The brush goes on editing the same layer afterwards, as the
  // flip click below shows.
  ReleaseAt(Vec2(0.9f, 0.9f));
  EXPECT_EQ(Manager().GetFocusedText(), nullptr) << "a click off the panel ends it";

  Click(brush->PanelWidget("IsFlippedEntry"));
  EXPECT_TRUE(layer->m_IsFlipped);

  // Resizing follows the pointer's travel between frames. This move and frame happen with no
  // modifier held, so the jump to the middle is used up before Shift goes down.
  MoveTo(Vec2(0.5f, 0.5f));
  Frame();
  // Both values are copied after that frame and are the base for the differences below.
  const Vec2 size = layer->m_Size;
  const float simple = layer->m_SimpleScale;
  Hold(SDLK_LSHIFT, true);
  MoveTo(Vec2(0.6f, 0.5f));
  Frame();
  Hold(SDLK_LSHIFT, false);
  // The pointer travels 0.1 to the right with Shift held. The width grows by half of that, 0.05,
  // and the simple scale by twice that, 0.2. The height stays, as there was no vertical travel.
  EXPECT_NEAR(layer->m_Size.x, size.x + 0.05f, 1e-5f);
  EXPECT_NEAR(layer->m_Size.y, size.y, 1e-5f);
  EXPECT_NEAR(layer->m_SimpleScale, simple + 0.2f, 1e-5f);
  MoveTo(Vec2(0.3f, 0.2f));
  Frame();
  EXPECT_NEAR(layer->m_Size.x, size.x + 0.05f, 1e-5f) << "no modifier, no change";

  Tap(SDLK_SPACE);
  EXPECT_EQ(Manager().FindWidget(background::UIBaseLayerBrush::kPanelName), nullptr) << "removed with the brush";
  std::unique_ptr<BGPScene> saved = SaveAndReload();
  ASSERT_EQ(saved->GetLayerCount(), 1);
  // The position has gone through text in the file, so it is compared with a small tolerance and
  // not for equality.
  EXPECT_NEAR(saved->GetLayer(0)->m_Pos.x, 12.0f / 1366.0f, 1e-6f);
  EXPECT_TRUE(saved->GetLayer(0)->m_IsFlipped);
  EXPECT_NEAR(saved->GetLayer(0)->m_SimpleScale, simple + 0.2f, 1e-5f);
}

TEST_F(BGPEditorTest, TheColourBrushStartsFromTheLayerAndWritesItsColour) {
  OpenScene(ImageLayer("tinted", ", Color = { 1, 0.5, 0, 1 }"));
  Tap(SDLK_3);
  auto* brush = dynamic_cast<background::BPLSetColorBrush*>(Editor()->GetBrush());
  ASSERT_NE(brush, nullptr);
  // The layer's 0.5 may come back through a colour byte: 0.5 times 255 is 127.5, cut to 127, and
  // 127 / 255 is about 0.498. The tolerance of 0.01 accepts that loss.
  EXPECT_NEAR(brush->m_Green, 127.0f / 255.0f, 0.01f);
  // The handler is called directly, without going through the colour controls. All four values
  // differ from the starting colour except green and alpha, so a brush that wrote nothing would
  // fail.
  brush->OnColorChanged(0.25f, 0.5f, 0.75f, 1.0f);
  EXPECT_FLOAT_EQ(Current()->m_Color.z, 0.75f);
  std::unique_ptr<BGPScene> saved = SaveAndReload();
  EXPECT_NEAR(saved->GetLayer(0)->m_Color.x, 0.25f, 1e-4f);
}

TEST_F(BGPEditorTest, BrushesMadeWithoutACurrentLayerEndAtOnce) {
  OpenScene("");
  // Keys 1 and 3 are given a frame in which a brush without a layer can be dropped. Key 2 below
  // gets none: its brush depends on the kind of the current layer, so without one there must be no
  // brush even before a tick.
  for (SDL_Keycode key : {SDLK_1, SDLK_3}) {
    Tap(key);
    Frame();
    EXPECT_EQ(Editor()->GetBrush(), nullptr) << key;
  }
  Tap(SDLK_2);
  EXPECT_EQ(Editor()->GetBrush(), nullptr);
  EXPECT_EQ(Manager().FindWidget(background::UIBaseLayerBrush::kPanelName), nullptr);
  // A layer brush made for a layer the editor does not hold as current ends too.
  scene->AddLayer(BGPLayer::CreateFromName("stream", scene.get()));
  // No frame has run since the layer was added, so the editor still has no current layer. These
  // brushes are built by hand and not given to the editor, so the loop deletes them itself.
  for (editor::EditorBrush* b : {static_cast<editor::EditorBrush*>(new background::BGPLayerStreamBrush(Editor())),
                                 static_cast<editor::EditorBrush*>(new background::BGPLayerImageBrush(Editor()))}) {
    EXPECT_TRUE(b->IsDone());
    delete b;
  }
  // The one layer in the file is the stream layer added by hand, so ending the brushes removed
  // nothing from the scene.
  EXPECT_EQ(SaveAndReload()->GetLayerCount(), 1);
}

// ---- the layer brushes ----

TEST_F(BGPEditorTest, TheImageBrushListsEveryPatternAndStaysOpenAfterAPick) {
  OpenScene(ImageLayer("pic"));
  Tap(SDLK_2);
  auto* brush = dynamic_cast<background::BGPLayerImageBrush*>(Editor()->GetBrush());
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->PanelWidget("SpriteFile")->GetText(), "pics/a.png");

  // Typed into a field, J is text.
  TypeInto(brush->PanelWidget("ClipX"), "J");
  EXPECT_EQ(Editor()->GetSelection(), nullptr);
  // Focus is set without typing, so the taps of J and S arrive as key presses while a field is
  // active. Neither may open a selection list.
  Manager().SetTextFocus(brush->PanelWidget("ClipY"));
  Tap(SDLK_j);
  Tap(SDLK_s);
  EXPECT_EQ(Editor()->GetSelection(), nullptr) << "keys go to the field";
  // Focus has to be released here, or the next J would go to the field as well and no list would
  // open.
  Manager().SetTextFocus(nullptr);

  Tap(SDLK_j);
  auto* list = dynamic_cast<editor::UISpriteSet*>(Editor()->GetSelection());
  ASSERT_NE(list, nullptr);
  // A sorted copy is compared because the order of the pictures is not part of this check. The
  // expected names come from both ImageSets patterns; the framework pictures match neither.
  std::vector<std::string> entries = list->GetEntries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"more/c.png", "pics/a.png", "pics/b.png"}));
  // The cell number follows the list's own order, so the search runs over the unsorted entries. If
  // the name is missing, c stays -1 and the assertion stops the test before a cell is asked for.
  int32_t c = -1;
  for (int32_t i = 0; i < static_cast<int32_t>(list->GetEntries().size()); ++i) {
    if (list->GetEntries()[static_cast<size_t>(i)] == "more/c.png") c = i;
  }
  ASSERT_GE(c, 0);
  Click(list->GetCell(c).m_Picture);
  EXPECT_EQ(Current()->m_File, "more/c.png");
  Frame();
  EXPECT_EQ(Editor()->GetBrush(), brush) << "the brush stays for the next try";

  TypeInto(brush->PanelWidget("ClipX"), "3");
  TypeInto(brush->PanelWidget("ClipY"), "2");
  // The cast is unchecked and relies on the layer having been opened with Type 'image'.
  auto* image = static_cast<background::BGPLayerImage*>(Current());
  EXPECT_EQ(image->m_ClipX, 3);
  EXPECT_EQ(image->m_ClipY, 2);
  std::unique_ptr<BGPScene> saved = SaveAndReload();
  EXPECT_EQ(saved->GetLayer(0)->m_File, "more/c.png");
  EXPECT_EQ(static_cast<background::BGPLayerImage*>(saved->GetLayer(0))->m_ClipX, 3);
}

TEST_F(BGPEditorTest, TheVideoListHoldsEachClipOncePerFileOgvFirstUnsorted) {
  // The names are chosen so that alphabetical order would be noticed: zeta sits beside alpha among
  // the ogv files. alpha exists with both extensions and must be listed twice, and the txt file
  // must be left out, which makes four entries.
  for (const char* f : {"video/zeta.ogv", "video/alpha.ogv", "video/beta.oga", "video/alpha.oga", "video/skip.txt"}) {
    File(f, "x");
  }
  OpenScene("{ Type = 'stream', Name = 'clip', Distance = 1 },");
  Tap(SDLK_2);
  ASSERT_NE(dynamic_cast<background::BGPLayerStreamBrush*>(Editor()->GetBrush()), nullptr);
  auto* list = dynamic_cast<editor::TextSelect*>(Editor()->GetSelection());
  ASSERT_NE(list, nullptr);
  // The expected list is built with the same file search the test compares against, since the
  // order in which a folder returns its files is not fixed. What is checked is that ogv names come
  // before oga names and that nothing is sorted or merged.
  util::FileList ogv, oga;
  ogv.Find("video/*.ogv");
  oga.Find("video/*.oga");
  std::vector<std::string> expected;
  for (int32_t i = 0; i < ogv.GetCount(); ++i) expected.push_back(ogv.GetBaseName(i));
  for (int32_t i = 0; i < oga.GetCount(); ++i) expected.push_back(oga.GetBaseName(i));
  EXPECT_EQ(list->GetEntries(), expected);
  EXPECT_EQ(list->GetEntries().size(), 4u);
  // The layer stores the base name without folder or extension.
  Choose("beta");
  EXPECT_EQ(Current()->m_File, "beta");
  Frame();
  EXPECT_EQ(Editor()->GetBrush(), nullptr) << "a video brush ends with its choice";
  EXPECT_EQ(SaveAndReload()->GetLayer(0)->m_Type, "stream");
}

}  // namespace

// ---- animations and figures ----

class BGPAnimBrushTest : public BGPEditorTest {
 protected:
  // A pack of vector animations of this test's own, in the process-wide cache.
  void VAnims(const std::vector<std::pair<std::string, std::vector<std::string>>>& anims) {
    // The picture is created before the pack that refers to it is loaded.
    Solid("t.png", 4, 4);
    vanimtest::LoadQuadPack(m_Dir, "t.png", anims);
  }
  static std::vector<std::string> Items(const ui::UIDropDown* drop) {
    std::vector<std::string> items;
    // Item texts are wide strings, so they are converted to UTF-8 to compare with plain literals.
    for (int32_t i = 0; i < drop->GetItemCount(); ++i) items.push_back(util::WideToUtf8(drop->GetItem(i).GetShownText()));
    return items;
  }
};

TEST_F(BGPAnimBrushTest, TheAnimationBrushOverridesMeshesAndRefillsItsListForANewAnimation) {
  // Three animations cover three cases: two meshes to choose from, one mesh for the refill, and
  // one whose single mesh has an empty name and so cannot be listed.
  VAnims({{"scenery", {"Tree", "rock"}}, {"haunt", {"ghost"}}, {"blank", {""}}});
  OpenScene("{ Type = 'vanim', Name = 'anim', File = 'scenery', Distance = 1, Pos = { 0.5, 0.5 } },");
  Tap(SDLK_2);
  auto* brush = dynamic_cast<background::BGPLayerVAnimBrush*>(Editor()->GetBrush());
  ASSERT_NE(brush, nullptr);
  auto* layer = static_cast<background::BGPLayerVAnim*>(Current());
  auto* drop = dynamic_cast<ui::UIDropDown*>(brush->PanelWidget("m_pDrop"));
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(Items(drop), (std::vector<std::string>{"Tree", "rock"}));
  EXPECT_EQ(brush->GetMeshName(), "Tree");

  // Unticking hides the mesh at once.
  Click(brush->PanelWidget("m_pIsVisible"));
  ASSERT_NE(layer->GetObjectOverride("Tree", false), nullptr);
  EXPECT_FALSE(layer->GetObjectOverride("Tree", false)->m_IsVisible);
  // The override is the setting kept with the layer, while this is the mesh in the running
  // instance; both must change on the click. The lower-case name finds "Tree", so the lookup
  // ignores case.
  EXPECT_FALSE(layer->m_Instance.FindObject(num::HashString("tree", true))->m_Visible);

  // Typed into a field, A is text.
  TypeInto(brush->PanelWidget("m_pPostCat"), "A");
  EXPECT_EQ(Editor()->GetSelection(), nullptr);
  EXPECT_EQ(layer->GetObjectOverride("Tree", false)->m_PostCat, "A");

  Tap(SDLK_a);
  auto* list = dynamic_cast<editor::TextSelect*>(Editor()->GetSelection());
  ASSERT_NE(list, nullptr);
  std::vector<std::string> names;
  // The cache is shared by the process and may hold other animations, so the list is compared with
  // what the cache reports and not with fixed names.
  bones::VAnimCache::Instance().ListAnimationNames(names);
  EXPECT_EQ(list->GetEntries(), names) << "the cache's order";
  Choose("haunt");
  EXPECT_EQ(layer->m_File, "haunt");
  EXPECT_EQ(Items(drop), (std::vector<std::string>{"ghost"}));
  EXPECT_EQ(brush->GetMeshName(), "ghost");
  EXPECT_EQ(drop->GetText(), "ghost");
  Frame();
  EXPECT_EQ(Editor()->GetBrush(), brush) << "stays for the next try";

  // No named mesh: an empty list; the post category changes nothing, a forced texture still makes an override.
  brush->OnSelect("blank");
  EXPECT_EQ(drop->GetItemCount(), 0);
  EXPECT_EQ(brush->GetMeshName(), "");
  // The number of overrides is noted so the two fields can be told apart: the post category must
  // leave it unchanged, while the texture adds exactly one, stored under the empty name.
  const size_t before = layer->GetOverrides().size();
  TypeInto(brush->PanelWidget("m_pPostCat"), "_z");
  EXPECT_EQ(layer->GetOverrides().size(), before);
  TypeInto(brush->PanelWidget("m_ForceTex"), "x.png");
  ASSERT_EQ(layer->GetOverrides().size(), before + 1);
  EXPECT_EQ(layer->GetObjectOverride("", false)->m_ForceTex, "x.png");

  // Going back to the first animation shows that the hidden state of "Tree" outlives the switches
  // to "haunt" and "blank" and is still there after saving.
  brush->OnSelect("scenery");
  std::unique_ptr<BGPScene> saved = SaveAndReload();
  auto* back = static_cast<background::BGPLayerVAnim*>(saved->GetLayer(0));
  EXPECT_EQ(back->m_File, "scenery");
  ASSERT_NE(back->GetObjectOverride("tree", false), nullptr);
  EXPECT_FALSE(back->GetObjectOverride("tree", false)->m_IsVisible);
}

TEST_F(BGPAnimBrushTest, AFiguresNewPostCategoryReloadsTheSameFile) {
  bones::VAnimScreen::SetSmallScreenFactors(1.0f, 1.0f);
  Solid("bone.png", 10, 20);
  const std::string source = bipedtest::Bone("body", 20, "bone.png", 0, bipedtest::Walk(4, 0, 0, 0));
  // The scene below refers to this animation as "figure", the file's name without its extension,
  // so it has to be registered before the scene loads.
  ASSERT_TRUE(bones::BipedAnimationSet::Instance().AddAnimationLua(m_Dir.Write("figure.sbp", bipedtest::Source(source))));
  OpenScene("{ Type = 'biped', Name = 'fig', File = 'figure', PostCat = '', Distance = 1, Pos = { 0.3, 0.3 } },");
  Tap(SDLK_2);
  auto* brush = dynamic_cast<background::BGPLayerBipedBrush*>(Editor()->GetBrush());
  ASSERT_NE(brush, nullptr);
  auto* figure = static_cast<background::BGPLayerBiped*>(Current());
  TypeInto(brush->PanelWidget("m_pPostCat"), "_02");
  EXPECT_EQ(figure->m_PostCat, "_02");
  EXPECT_EQ(figure->m_File, "figure");
  // The file name is unchanged, so the suffix in the running instance is what proves the figure
  // was loaded again and the new category did not just land in the layer's field.
  EXPECT_EQ(figure->m_Instance.m_SpriteSuffix, "_02") << "reloaded with the new category";

  Tap(SDLK_a);
  auto* list = dynamic_cast<editor::TextSelect*>(Editor()->GetSelection());
  ASSERT_NE(list, nullptr);
  // The animation set belongs to the whole process and may hold other figures, so the test asks
  // only whether this one is present.
  EXPECT_NE(std::find(list->GetEntries().begin(), list->GetEntries().end(), "figure"), list->GetEntries().end());
  Choose("figure");
  Frame();
  EXPECT_EQ(Editor()->GetBrush(), nullptr) << "a figure brush ends with its choice";
  std::unique_ptr<BGPScene> saved = SaveAndReload();
  // Choosing the figure again must not clear the category typed earlier, and the save has to carry
  // it.
  EXPECT_EQ(static_cast<background::BGPLayerBiped*>(saved->GetLayer(0))->m_PostCat, "_02");
}
