// The parallax configuration's planes and projection, the scene's layer
// order and passes, the layer factory, and the hand-off to the editor.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/background/bgp_layer_kinds.h"
#include "engine/background/bgp_layer_vanim.h"
#include "engine/bones/vanim_cache.h"
#include "engine/num/hash.h"
#include "engine/util/frame_timer.h"
#include "tests/background/bgp_test_support.h"
#include "tests/bones/vanim_support.h"
#include "tests/util/log_capture.h"

namespace {

using background::BGPConfig;
using background::BGPLayer;
using background::BGPLayerImage;
using background::BGPLayerVAnim;
using background::BGPPlane;
using background::BGPScene;
using math::Vec2;

// Runs the background code on scripts written to a test directory and checks three kinds of
// result: the objects' own state, the captured log and the draw calls recorded by the null
// graphics. The expected projections repeat the factors of the fixture's parallax file, so a
// change to that file means reworking the numbers here. Scene tests load layers, run frames and
// trace the recorded calls back to layers. Editor tests install a factory whose editor records
// what the scene passes on. The configuration singleton, the developer switch and the editor
// factory are not tied to one scene, so their settings reach beyond the scene under test.
class BGPConfigTest : public bgptest::BGPSceneTest {};

TEST_F(BGPConfigTest, PlanesInterpolateByDepthAndClampBeyondTheOuterPlanes) {
  const BGPConfig& config = BGPConfig::Instance();
  struct Case {
    float depth, x, y, zoom;
  };
  // The planes behind these numbers lie at depths 0, 1 and 2. Between two of them each factor is
  // linear: at 1.5, y is halfway between 1 and 0.25, which is 0.625; at 0.5, zoom is halfway
  // between 1.4 and 1, which is 1.2.
  const Case cases[] = {
      {1.5f, 0.75f, 0.625f, 0.75f},  // halfway from the game plane to the far one
      {5.0f, 0.5f, 0.25f, 0.5f},     // beyond the far plane: its values unchanged
      {2.0f, 0.5f, 0.25f, 0.5f},     {1.0f, 1.0f, 1.0f, 1.0f},  {0.5f, 1.0f, 1.1f, 1.2f},
      {0.0f, 1.0f, 1.2f, 1.4f},      {-3.0f, 1.0f, 1.2f, 1.4f},
  };
  for (const Case& c : cases) {
    const BGPPlane p = config.PlaneAt(c.depth);
    EXPECT_NEAR(p.m_ScaleX, c.x, 1e-6f) << c.depth;
    EXPECT_NEAR(p.m_ScaleY, c.y, 1e-6f) << c.depth;
    EXPECT_NEAR(p.m_ScaleZoom, c.zoom, 1e-6f) << c.depth;
  }
}

TEST_F(BGPConfigTest, ProjectionFollowsTheCameraByTheDepthsFactorsOnlyWhenAsked) {
  BGPConfig& config = BGPConfig::Instance();
  config.m_Camera = Vec2(0.2f, 0.4f);
  config.m_Zoom = 2.0f;
  const Vec2 p = config.ProjectPosition(Vec2(0.5f, 0.5f), 1.5f, true);
  // The camera is scaled by the depth's factor before it is subtracted, and the zoom multiplies
  // the difference: x is (0.5 - 0.15) * 2 = 0.7, y is (0.5 - 0.25) * 2 = 0.5.
  EXPECT_NEAR(p.x, (0.5f - 0.2f * 0.75f) * 2.0f, 1e-6f);
  EXPECT_NEAR(p.y, (0.5f - 0.4f * 0.625f) * 2.0f, 1e-6f);
  // The scale is the depth's zoom factor times the camera zoom, 0.75 * 2 = 1.5. ProjectSize
  // applies that one number to both axes, so the x and y follow factors do not distort a layer.
  EXPECT_NEAR(config.ProjectScale(1.5f, true), 1.5f, 1e-6f);
  const Vec2 s = config.ProjectSize(Vec2(0.2f, 0.1f), 1.5f, true);
  EXPECT_NEAR(s.x, 0.3f, 1e-6f);
  EXPECT_NEAR(s.y, 0.15f, 1e-6f);
  // Fixed to the screen: as given.
  const Vec2 fixed = config.ProjectPosition(Vec2(0.5f, 0.5f), 1.5f, false);
  EXPECT_EQ(fixed.x, 0.5f);
  EXPECT_EQ(fixed.y, 0.5f);
  EXPECT_EQ(config.ProjectScale(1.5f, false), 1.0f);
}

// A plane that breaks the depth order is reported but keeps the distance it was given. A value of
// the wrong type counts as absent, and the rest of the file is still read.
TEST_F(BGPConfigTest, DamagedAndMisorderedFilesLoadWhatTheyCan) {
  struct Case {
    const char* text;
    float far, game, near;  // distances read
    float gameScaleY;
    int nearErrors, farErrors;
    std::vector<std::string> sprites;
  };
  // In the second case FarPlane is no table, so its distance stays 0, which is not beyond 3 and
  // gives the far error. ScaleY = 'x' leaves the scale at 1, as a missing one does in the first
  // case. Without a Parallax table the planes stay all zero, scale included, and the order is not
  // checked, hence no errors in the last two cases.
  const Case cases[] = {
      {"Parallax = { NearPlane = { Distance = 1 }, GamePlane = { Distance = 0.5 }, FarPlane = { Distance = 0.2 } }",
       0.2f, 0.5f, 1.0f, 1.0f, 1, 1, {}},
      {"Parallax = { NearPlane = { Distance = 0 }, GamePlane = { Distance = 3, ScaleY = 'x' }, FarPlane = 7 }", 0.0f,
       3.0f, 0.0f, 1.0f, 0, 1, {}},
      {"Parallax = 5\nEditor = { SpriteSets = { 'trees', 3, 'rocks', {} }, ImageSets = 'no list' }", 0.0f, 0.0f, 0.0f,
       0.0f, 0, 0, {"trees", "rocks"}},
      {"Editor = 4", 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, {}},
  };
  for (const Case& c : cases) {
    m_Dir.Write(BGPConfig::kFile, c.text);
    testutil::LogCapture log;
    // A fresh object reads the file in its constructor, so the capture has to exist first. The
    // shared instance is left alone.
    const BGPConfig config;
    EXPECT_EQ(config.m_FarPlane.m_Distance, c.far) << c.text;
    EXPECT_EQ(config.m_GamePlane.m_Distance, c.game) << c.text;
    EXPECT_EQ(config.m_NearPlane.m_Distance, c.near) << c.text;
    EXPECT_EQ(config.m_GamePlane.m_ScaleY, c.gameScaleY) << c.text;
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Parallax editor : Near must be < Game Plane distance"), c.nearErrors);
    EXPECT_EQ(log.Count(util::MSG_ERROR, "Parallax editor : Far must be > Game Plane distance"), c.farErrors);
    // Only the strings of the list are kept, in their order; the number and the table between them
    // are dropped without ending the read.
    EXPECT_EQ(config.m_SpriteSets, c.sprites) << c.text;
    EXPECT_TRUE(config.m_ImageSets.empty());
  }
}

TEST_F(BGPConfigTest, WithoutTheFileEveryLayerKeepsItsPositionTimesZoomAndHasNoSize) {
  std::filesystem::remove(m_Dir / BGPConfig::kFile);
  testutil::LogCapture log;
  BGPConfig config;
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Unable to load Parallax script framework/parallax.lua!"), 1);
  config.m_Camera = Vec2(0.3f, 0.3f);
  config.m_Zoom = 2.0f;
  for (float depth : {-1.0f, 0.0f, 1.5f, 9.0f}) {
    // With no planes read the follow factors are 0, so the camera drops out and only the zoom is
    // left: (0.1 - 0.3 * 0) * 2 = 0.2. The zoom factor is 0 as well, which makes the size below 0
    // at these depths.
    const Vec2 p = config.ProjectPosition(Vec2(0.1f, 0.2f), depth, true);
    EXPECT_FLOAT_EQ(p.x, 0.2f);
    EXPECT_FLOAT_EQ(p.y, 0.4f);
    EXPECT_EQ(config.ProjectSize(Vec2(0.5f, 0.5f), depth, true).x, 0.0f);
  }
}

// Builds scenes of image layers and reports their order in two ways, as the scene stores them and
// as a pass draws them.
class BGPSceneOrderTest : public bgptest::BGPSceneTest {
 protected:
  // Image layers named after their pictures; each picture is its own image.
  std::string Layers(const std::vector<std::pair<std::string, float>>& layers, const std::string& extra = "") {
    std::string out = "{ Layers = {\n";
    for (const auto& [name, distance] : layers) {
      // A picture per layer is what lets Drawn tell the layers apart; two layers sharing a name
      // would share an image and be reported under one name.
      Solid(name + ".png", 8, 8);
      out += "{ Type = 'image', Name = '" + name + "', File = '" + name + ".png', Distance = " +
             std::to_string(distance) + ", Pos = { 0.1, 0.1 }, Size = { 0.2, 0.2 }, " + extra + " },\n";
    }
    return out + "} }";
  }
  static std::vector<std::string> Order(const BGPScene& scene) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < scene.GetLayerCount(); ++i) out.push_back(scene.GetLayer(i)->m_Name);
    return out;
  }
  // The layers drawn by one pass, in drawing order, told by their pictures.
  std::vector<std::string> Drawn(BGPScene& scene, bool backPass) {
    std::map<const Image*, std::string> byImage;
    for (int32_t i = 0; i < scene.GetLayerCount(); ++i) {
      // The cast holds only for scenes made by Layers, which writes nothing but image layers.
      const auto* layer = static_cast<const BGPLayerImage*>(scene.GetLayer(i));
      byImage[layer->m_Sprite.GetImage()] = layer->m_Name;
    }
    // Calls left from an earlier pass would otherwise be listed as part of this one.
    graphics->m_Calls.clear();
    scene.Render(Vec2(0.0f, 0.0f), 1.0f, backPass);
    std::vector<std::string> out;
    for (const NullDrawCall& call : graphics->m_Calls) out.push_back(byImage[call.m_Textures[0]]);
    return out;
  }
};

TEST_F(BGPSceneOrderTest, LayersSortFarFirstWithTiesInFileOrderAndSplitAtTheGamePlane) {
  BGPScene scene;
  ASSERT_TRUE(scene.Load(Parallax("order.lua", Layers({{"a", 0.001f}, {"b", 0.0f}, {"c", 2.0f}, {"d", -1.0f},
                                                       {"e", 2.0f}, {"f", 1.0f}, {"g", 0.0f}}))));
  // The script is out of order on purpose. Distances fall from 2 to -1, and the equal pairs c, e
  // and b, g keep the order they have in the file.
  EXPECT_EQ(Order(scene), (std::vector<std::string>{"c", "e", "f", "a", "b", "g", "d"}));
  // Behind the game plane (above 0) in the back pass, 0 and nearer in the front.
  EXPECT_EQ(Drawn(scene, true), (std::vector<std::string>{"c", "e", "f", "a"}));
  // The passes split at distance 0, not at the configuration's plane with factors of 1: f at depth
  // 1 and even a at 0.001 belong to the back pass.
  EXPECT_EQ(Drawn(scene, false), (std::vector<std::string>{"b", "g", "d"}));

  // A layer off the screen is skipped, the pass goes on.
  scene.GetLayer(1)->m_Pos = Vec2(3.0f, 0.1f);
  // No time passes, but the tick lets layer e take up its new position at x = 3 before the pass is
  // drawn.
  scene.Tick(0.0f);
  EXPECT_EQ(Drawn(scene, true), (std::vector<std::string>{"c", "f", "a"}));
}

TEST_F(BGPSceneOrderTest, FixedLayersStayWhereTheyAreWhateverTheCamera) {
  BGPScene scene;
  ASSERT_TRUE(scene.Load(Parallax("fixed.lua", Layers({{"fixed", 2.0f}}, "ShouldScale = 0"))));
  // A second Load adds to the scene instead of replacing it. Both layers are at distance 2, so the
  // earlier one stays at index 0.
  ASSERT_TRUE(scene.Load(Parallax("moving.lua", Layers({{"moving", 2.0f}}))));
  for (const Vec2& camera : {Vec2(0.0f, 0.0f), Vec2(0.1f, -0.25f)}) {
    // One frame hands the camera to the scene and the next projects the layers with it, so the
    // values are checked after the second.
    Frame(scene, camera, 2.0f, 0.0f);
    Frame(scene, camera, 2.0f, 0.0f);
    const BGPLayer* fixed = scene.GetLayer(0);
    ASSERT_EQ(fixed->m_Name, "fixed");
    EXPECT_FLOAT_EQ(fixed->GetProjectedPos().x, 0.1f);
    EXPECT_FLOAT_EQ(fixed->GetProjectedPos().y, 0.1f);
    EXPECT_FLOAT_EQ(fixed->GetProjectedSize().x, 0.2f);
    const BGPLayer* moving = scene.GetLayer(1);
    // At depth 2 the factors are 0.5 for x, 0.25 for y and 0.5 for zoom. For the second camera
    // that gives x = (0.1 - 0.05) * 2 = 0.1 and y = (0.1 + 0.0625) * 2 = 0.325. There x and the
    // size happen to equal the fixed layer's, so y is what tells the two apart.
    EXPECT_FLOAT_EQ(moving->GetProjectedPos().x, (0.1f - camera.x * 0.5f) * 2.0f);
    EXPECT_FLOAT_EQ(moving->GetProjectedPos().y, (0.1f - camera.y * 0.25f) * 2.0f);
    EXPECT_FLOAT_EQ(moving->GetProjectedSize().x, 0.2f * 0.5f * 2.0f);
  }
  // And it is drawn there: the quad's first corner at the stored position.
  graphics->m_Calls.clear();
  scene.Render(Vec2(0.1f, -0.25f), 2.0f, true);
  ASSERT_EQ(graphics->m_Calls.size(), 2u);
  float left = 1e9f;
  for (const Vertex2D& v : graphics->m_Calls[0].m_Vertices2D) left = std::min(left, v.x);
  // The stored x of 0.1 is a share of the 1366 pixel width: 136.6, less the half pixel, is 136.1.
  EXPECT_NEAR(left, 0.1f * 1366.0f - 0.5f, 0.01f) << "pixel centres";
}

TEST_F(BGPSceneOrderTest, AddingIgnoresNullAndLayersAlreadyThere) {
  BGPScene scene;
  scene.AddLayer(nullptr);
  BGPLayer* layer = BGPLayer::CreateFromName("image", &scene);
  scene.AddLayer(layer);
  // The same pointer again must not make a second entry, so the count below stays at 1.
  scene.AddLayer(layer);
  EXPECT_EQ(scene.GetLayerCount(), 1);
  EXPECT_EQ(scene.IndexOfLayer(layer), 0);
  EXPECT_EQ(scene.IndexOfLayer(nullptr), -1);
  // An index past either end gives null rather than a failure, so callers can test the result.
  EXPECT_EQ(scene.GetLayer(1), nullptr);
  EXPECT_EQ(scene.GetLayer(-1), nullptr);
  EXPECT_TRUE(scene.Clear());
  EXPECT_EQ(scene.GetLayerCount(), 0);
}

TEST_F(BGPSceneOrderTest, TheFactoryMakesEveryKindByNameInAnyCase) {
  BGPScene scene;
  struct Case {
    const char* type;
    const char* kind;  // null: nothing is made
  };
  const Case cases[] = {{"image", "image"}, {"IMAGE", "image"},   {"Image", "image"}, {"vanim", "vanim"},
                        {"VAnim", "vanim"}, {"biped", "biped"},   {"BIPED", "biped"}, {"stream", "stream"},
                        {"Stream", "stream"}, {"sprite", nullptr}, {"", nullptr}};
  for (const Case& c : cases) {
    testutil::LogCapture log;
    // The layer is never added to the scene, so the test owns it and frees it here.
    std::unique_ptr<BGPLayer> layer(BGPLayer::CreateFromName(c.type, &scene));
    if (!c.kind) {
      EXPECT_EQ(layer, nullptr) << c.type;
      // An unknown name, the empty one included, yields null and a single message that carries the
      // name as given.
      EXPECT_EQ(log.Count(util::MSG_BADDATA, std::string("unable to create layer object ") + c.type), 1) << c.type;
      continue;
    }
    ASSERT_NE(layer, nullptr) << c.type;
    const std::string kind = c.kind;
    EXPECT_EQ(dynamic_cast<BGPLayerImage*>(layer.get()) != nullptr, kind == "image") << c.type;
    EXPECT_EQ(dynamic_cast<BGPLayerVAnim*>(layer.get()) != nullptr, kind == "vanim") << c.type;
    EXPECT_EQ(dynamic_cast<background::BGPLayerBiped*>(layer.get()) != nullptr, kind == "biped") << c.type;
    EXPECT_EQ(dynamic_cast<background::BGPLayerStream*>(layer.get()) != nullptr, kind == "stream") << c.type;
    // Matching ignores case, but the layer keeps the caller's spelling: "VAnim" stays "VAnim".
    EXPECT_EQ(layer->m_Type, c.type);
    EXPECT_EQ(layer->GetTypeHash(), static_cast<int32_t>(num::HashString(c.type, true)));
    EXPECT_EQ(layer->GetScene(), &scene);
    EXPECT_EQ(layer->CreateBrush(), nullptr);
    EXPECT_EQ(log.Size(), 0u) << c.type;
  }
  std::vector<std::string> names;
  BGPLayer::ListTypeNames(names);
  // Compared as sets, so the order in which the kinds are listed does not matter.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"image", "vanim", "biped", "stream"}));
}

// ---- the editor hand-off ----

struct FakeEditor : editor::EditorMain {
  explicit FakeEditor(editor::GameBase* game) : EditorMain(game) {}
  void Tick(float dt) override { ticks.push_back(dt); }
  void Render(const Vec2&, float) override { ++renders; }
  // Answers true so that a test can tell a key taken by the editor from one the scene had nobody
  // to give to.
  bool OnKeyDown(int32_t key) override {
    keys.push_back(key);
    return true;
  }
  void OnKeyHeld(int32_t key) override { held.push_back(key); }
  void OnMouseHeld(int32_t, const Vec2&) override { ++drags; }
  void OnMouseMove(const Vec2&, const Vec2&) override { ++moves; }
  // Counts the call, then answers false, the opposite of what the scene returns for moves and
  // presses; a false from the scene therefore shows that this answer was passed through.
  bool OnMouseRelease(int32_t, const Vec2&) override { return ++releases, false; }
  void OnMousePress(int32_t, const Vec2&) override { ++presses; }
  void OnMouseWheel(int32_t steps, const Vec2&) override { wheel += steps; }
  // The count lives outside the object, because it is read after the scene has let go of the
  // editor. The pointer must be set before the editor can be closed, which MakeEditor does.
  void OnClose() override { ++*closes; }

  std::vector<float> ticks;
  std::vector<int32_t> keys, held;
  int renders = 0, drags = 0, moves = 0, releases = 0, presses = 0, wheel = 0;
  int* closes = nullptr;
};

// MakeEditor is a free function with no test object to write to, so it records through these
// globals; SetUp resets them because they outlive a test.
int g_Made = 0;
int g_Closed = 0;
BGPScene* g_EditedScene = nullptr;

editor::EditorMain* MakeEditor(BGPScene* scene) {
  ++g_Made;
  g_EditedScene = scene;
  auto* e = new FakeEditor(scene);
  e->closes = &g_Closed;
  return e;
}

class BGPSceneEditorTest : public bgptest::BGPSceneTest {
 protected:
  void SetUp() override {
    BGPSceneTest::SetUp();
    g_Made = g_Closed = 0;
    g_EditedScene = nullptr;
    BGPScene::SetEditorFactory(&MakeEditor);
  }
  // The cast relies on MakeEditor being the installed factory. With no editor open the result is
  // null.
  static FakeEditor* Editor(const BGPScene& scene) { return static_cast<FakeEditor*>(scene.GetEditor()); }
};

TEST_F(BGPSceneEditorTest, TheEditorKeyOpensTheEditorOnlyInDeveloperBuilds) {
  BGPScene scene;
  EXPECT_FALSE(scene.OnKeyDown(BGPScene::kDefaultEditorKey));
  EXPECT_EQ(scene.GetEditor(), nullptr);
  EXPECT_EQ(g_Made, 0);

  BGPScene::SetDeveloperBuild(true);
  EXPECT_FALSE(scene.OnKeyDown(65)) << "nothing to hand it to";
  EXPECT_TRUE(scene.OnKeyDown(0x73));
  ASSERT_NE(Editor(scene), nullptr);
  EXPECT_EQ(g_EditedScene, &scene);
  EXPECT_TRUE(Editor(scene)->keys.empty()) << "the editor key is not passed on";
  EXPECT_TRUE(scene.OnKeyDown(65));
  scene.OnKeyHeld(66);
  EXPECT_EQ(Editor(scene)->keys, (std::vector<int32_t>{65}));
  EXPECT_EQ(Editor(scene)->held, (std::vector<int32_t>{66}));

  // The key toggles: a second press closes the editor, calls OnClose once and clears the scene's
  // pointer.
  EXPECT_TRUE(scene.OnKeyDown(0x73));
  EXPECT_EQ(scene.GetEditor(), nullptr);
  EXPECT_EQ(g_Closed, 1);
  // The key is the scene's to choose.
  scene.m_EditorKey = 0x71;
  EXPECT_TRUE(scene.OnKeyDown(0x71));
  EXPECT_NE(scene.GetEditor(), nullptr);
  // Reopening asks the factory for a new editor instead of reviving the closed one.
  EXPECT_EQ(g_Made, 2);
}

TEST_F(BGPSceneEditorTest, MouseAndDrawingGoToTheOpenEditorOnly) {
  BGPScene scene;
  const Vec2 p(0.5f, 0.5f);
  // With no editor open the calls that return a value answer false, and the others must simply do
  // nothing.
  EXPECT_FALSE(scene.OnMouseMove(0, p));
  EXPECT_FALSE(scene.OnMousePress(0, p));
  EXPECT_FALSE(scene.OnMouseRelease(0, p));
  scene.OnMouseDrag(0, p);
  scene.OnMouseWheel(2, p);
  scene.RenderEditor(p, 1.0f);

  BGPScene::SetDeveloperBuild(true);
  scene.OnKeyDown(0x73);
  FakeEditor* e = Editor(scene);
  ASSERT_NE(e, nullptr);
  // The editor's own move and press handlers return nothing, so this true comes from the scene and
  // means that an editor was there to receive the event.
  EXPECT_TRUE(scene.OnMouseMove(0, p));
  EXPECT_TRUE(scene.OnMousePress(0, p));
  EXPECT_FALSE(scene.OnMouseRelease(0, p)) << "the editor's answer";
  scene.OnMouseDrag(0, p);
  scene.OnMouseWheel(2, p);
  scene.OnMouseWheel(-3, p);
  scene.RenderEditor(p, 1.0f);
  EXPECT_EQ(e->moves, 1);
  EXPECT_EQ(e->presses, 1);
  EXPECT_EQ(e->releases, 1);
  // A drag reaches the editor as OnMouseHeld, which is what this counter follows.
  EXPECT_EQ(e->drags, 1);
  // Steps keep their sign on the way: 2 - 3 = -1.
  EXPECT_EQ(e->wheel, -1);
  EXPECT_EQ(e->renders, 1);
}

TEST_F(BGPSceneEditorTest, WhileEditedLayersFreezeTheSelectedAnimationMovesAndTheOthersDim) {
  Solid("t.png", 4, 4);
  bones::VAnimFile pack;
  std::vector<std::string> frames;
  for (int i = 0; i < 60; ++i) frames.push_back(vanimtest::QuadFrame("t.png", 0, 0, 0, 40, 40));
  ASSERT_TRUE(vanimtest::Compile(m_Dir, pack, {{"edited.va1", vanimtest::Object("o", vanimtest::kQuadIndices, 6, 4, frames)}}));
  ASSERT_TRUE(pack.Save(m_Dir / "edited.p2k"));
  // The pack must be saved and in the cache before the scene loads, since the layers refer to the
  // animation only by the name 'edited'.
  ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak(m_Dir / "edited.p2k", false));
  BGPScene scene;
  const std::string layer = "{ Type = 'vanim', File = 'edited', Pos = { 0.5, 0.5 }, Distance = ";
  // Equal distances keep the layers in file order, so index 0 and the first draw call belong to
  // the same layer.
  ASSERT_TRUE(scene.Load(Parallax("edit.lua", "{ Layers = { " + layer + "0 }, " + layer + "0 } } }")));
  ASSERT_EQ(scene.GetLayerCount(), 2);
  auto* selected = static_cast<BGPLayerVAnim*>(scene.GetLayer(0));
  auto* other = static_cast<BGPLayerVAnim*>(scene.GetLayer(1));

  // Without the editor both run.
  Frame(scene, Vec2(0.0f, 0.0f), 1.0f, 0.5f);
  EXPECT_FLOAT_EQ(selected->m_Instance.GetTime(), 0.5f);
  EXPECT_FLOAT_EQ(other->m_Instance.GetTime(), 0.5f);

  BGPScene::SetDeveloperBuild(true);
  scene.OnKeyDown(0x73);
  scene.SetSelectedLayer(selected);
  // Differs from the 0.5 given to Frame so that the result shows which clock was used: 0.5 + 0.25
  // = 0.75, where the tick's step would have given 1.0.
  util::FrameTimer::Instance().m_FrameTime = 0.25f;
  graphics->m_Calls.clear();
  Frame(scene, Vec2(0.0f, 0.0f), 1.0f, 0.5f);
  EXPECT_EQ(Editor(scene)->ticks, (std::vector<float>{0.5f}));
  EXPECT_FLOAT_EQ(selected->m_Instance.GetTime(), 0.75f) << "moved by the frame time while drawn";
  EXPECT_FLOAT_EQ(other->m_Instance.GetTime(), 0.5f);
  ASSERT_EQ(graphics->m_Calls.size(), 2u);
  EXPECT_EQ(graphics->m_Calls[0].m_Vertices2D[0].colour, 0xFFFFFFFFu);
  // Each colour channel drops from 255 to 127 while alpha stays at 255, so the layer darkens
  // without becoming transparent.
  EXPECT_EQ(graphics->m_Calls[1].m_Vertices2D[0].colour, 0xFF7F7F7Fu) << "half brightness, full alpha";
  EXPECT_EQ(other->GetColor(), 0xFF7F7F7Fu);

  // An edit of a depth is sorted in at the next tick.
  other->m_Distance = 0.5f;
  scene.Tick(0.0f);
  // At 0.5 the layer now lies farther than the selected one at 0, and farther layers come first.
  EXPECT_EQ(scene.GetLayer(0), other);

  // Closed: full colour again, and the selection is gone.
  scene.OnKeyDown(0x73);
  EXPECT_EQ(scene.GetSelectedLayer(), nullptr);
  // The colour is restored by the closing itself; no tick or frame runs in between.
  EXPECT_EQ(other->GetColor(), 0xFFFFFFFFu);
}

}  // namespace
