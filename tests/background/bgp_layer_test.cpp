// The layer kinds: clipped images, biped boxes, streams that advance only on
// screen, the vector-animation overrides, the units a file is read in, and
// scene files round-tripped and damaged.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/background/bgp_layer_kinds.h"
#include "engine/background/bgp_layer_vanim.h"
#include "engine/bones/biped_animation_set.h"
#include "engine/bones/vanim_cache.h"
#include "engine/bones/vanim_data.h"
#include "engine/num/hash.h"
#include "engine/render/theora_stream.h"
#include "engine/script/write_lua.h"
#include "tests/background/bgp_test_support.h"
#include "tests/bones/biped_support.h"
#include "tests/bones/vanim_support.h"
#include "tests/util/log_capture.h"

namespace {

using background::BGPLayer;
using background::BGPLayerBiped;
using background::BGPLayerImage;
using background::BGPLayerStream;
using background::BGPLayerVAnim;
using background::BGPScene;
using math::Vec2;

// Starts inside out, so the first vertex replaces both corners. With no vertices it stays
// inverted, and a width taken from it is negative.
struct Box {
  Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
};

// Every drawn vertex, in screen units.
Box DrawnBox(const std::vector<NullDrawCall>& calls) {
  // Dividing by the current screen size puts the pixel vertices in the same units as a layer's
  // projected position and size, so the two can be compared directly.
  const GraphicsScreen& s = Graphics::Screen();
  Box b;
  for (const NullDrawCall& call : calls) {
    for (const Vertex2D& v : call.m_Vertices2D) {
      const Vec2 p(v.x / static_cast<float>(s.m_Width), v.y / static_cast<float>(s.m_Height));
      b.min = Vec2(std::min(b.min.x, p.x), std::min(b.min.y, p.y));
      b.max = Vec2(std::max(b.max.x, p.x), std::max(b.max.y, p.y));
    }
  }
  return b;
}

// Adds helpers that write the pictures a figure or animation needs and register it under a name. A
// layer then refers to it by that name in its File field, so a helper has to run before the scene
// is loaded.
class BGPLayerTest : public bgptest::BGPSceneTest {
 protected:
  // A pack of vector animations of their own, in the process-wide cache.
  void VAnims(const std::vector<std::pair<std::string, std::vector<std::string>>>& anims) {
    // The picture is written first because the pack's quads name it. Each pair in anims is an
    // animation's name and the names of the objects in it.
    Solid("t.png", 4, 4);
    vanimtest::LoadQuadPack(m_Dir, "t.png", anims);
  }
  // A two-bone figure standing still.
  std::string Biped(const std::string& name) {
    bones::VAnimScreen::SetSmallScreenFactors(1.0f, 1.0f);
    Solid("bone.png", 10, 20);
    const std::string source = bipedtest::Bone("body", 20, "bone.png", 0, bipedtest::Walk(4, 0, 0, 0)) +
                               bipedtest::Bone("arm", 10, "bone.png", 1, bipedtest::Walk(4, 15, 5, 0, 90));
    // An EXPECT rather than an ASSERT, because the fatal form returns without a value and cannot
    // be used in a function that returns a string.
    EXPECT_TRUE(bones::BipedAnimationSet::Instance().AddAnimationLua(m_Dir.Write(name + ".sbp", bipedtest::Source(source))));
    return name;
  }
};

// ---- images ----

TEST_F(BGPLayerTest, ClipMarginsCutThePictureAndSizeItAtOnePixelPerPixel) {
  // The round screen size makes the expected numbers easy to follow: a 512 pixel wide picture with
  // 12 clipped off covers 500 of 1000 pixels, which is 0.5, and its full height covers 256 of 500,
  // which is 0.512.
  Render(1000, 500);
  Solid("wide.png", 512, 256);
  struct Case {
    int clipX, clipY;
    Vec2 size, extent;
  };
  // A clip on one axis replaces the file's Size on both: the first case clips only x, yet its
  // height becomes 0.512 instead of 0.2. The extent is the share of the picture left, 500 / 512
  // across and 250 / 256 down.
  const Case cases[] = {
      {12, 0, Vec2(0.5f, 0.512f), Vec2(500.0f / 512.0f, 1.0f)},
      {0, 6, Vec2(0.512f, 0.5f), Vec2(1.0f, 250.0f / 256.0f)},
      {0, 0, Vec2(0.3f, 0.2f), Vec2(1.0f, 1.0f)},  // without a clip the file's Size stands
  };
  for (const Case& c : cases) {
    BGPScene scene;
    ASSERT_TRUE(scene.Load(Parallax("clip.lua", "{ Layers = { { Type = 'image', File = 'wide.png', Size = { 0.3, 0.2 }, "
                                                "ClipX = " + std::to_string(c.clipX) + ", ClipY = " +
                                                std::to_string(c.clipY) + " } } }")));
    ASSERT_EQ(scene.GetLayerCount(), 1);
    auto* layer = static_cast<BGPLayerImage*>(scene.GetLayer(0));
    EXPECT_TRUE(layer->HasContent());
    EXPECT_NEAR(layer->m_Size.x, c.size.x, 1e-6f) << c.clipX << "," << c.clipY;
    EXPECT_NEAR(layer->m_Size.y, c.size.y, 1e-6f) << c.clipX << "," << c.clipY;
    EXPECT_FLOAT_EQ(layer->m_TexExtent.x, c.extent.x);
    EXPECT_FLOAT_EQ(layer->m_TexExtent.y, c.extent.y);
    // The device keeps adding to its list of calls, so it is emptied to let the count below stand
    // for this one frame.
    graphics->m_Calls.clear();
    Frame(scene, Vec2(0.0f, 0.0f), 1.0f, 0.0f);
    ASSERT_EQ(graphics->m_Calls.size(), 1u);
    // The largest coordinates among the drawn vertices show that the cut reaches the geometry and
    // is not merely stored in the layer.
    float maxU = 0.0f, maxV = 0.0f;
    for (const Vertex2D& v : graphics->m_Calls[0].m_Vertices2D) {
      maxU = std::max(maxU, v.u);
      maxV = std::max(maxV, v.v);
    }
    EXPECT_FLOAT_EQ(maxU, c.extent.x);
    EXPECT_FLOAT_EQ(maxV, c.extent.y);

    script::WriteLua writer;
    writer.OpenMemory();
    ASSERT_TRUE(layer->Save(writer));
    // The layer goes on holding the size of the whole picture. The clipped 500 or 250 must not
    // leak into these fields, even after a save.
    EXPECT_EQ(layer->m_ImageWidth, 512);
    EXPECT_EQ(layer->m_ImageHeight, 256);
  }
}

// A layer whose picture is missing still counts as a layer and keeps the Size from its file; only
// its content and its draw call are absent.
TEST_F(BGPLayerTest, AMissingPictureLeavesTheLayerEmptyAndUndrawn) {
  BGPScene scene;
  ASSERT_TRUE(scene.Load(Parallax("missing.lua", "{ Layers = { { Type = 'image', File = 'none.png', Size = { 0.3, 0.2 } } } }")));
  ASSERT_EQ(scene.GetLayerCount(), 1);
  EXPECT_FALSE(scene.GetLayer(0)->HasContent());
  EXPECT_FLOAT_EQ(scene.GetLayer(0)->m_Size.x, 0.3f);
  graphics->m_Calls.clear();
  Frame(scene, Vec2(0.0f, 0.0f), 1.0f, 0.0f);
  EXPECT_TRUE(graphics->m_Calls.empty());
}

// ---- bipeds ----

TEST_F(BGPLayerTest, ABipedLayerTakesItsRectangleFromTheFigureAsDrawn) {
  const std::string name = Biped("figure");
  BGPScene scene;
  ASSERT_TRUE(scene.Load(Parallax("biped.lua", "{ Layers = { { Type = 'biped', File = '" + name +
                                                   "', PostCat = '', Pos = { 0.25, 0.25 } } } }")));
  ASSERT_EQ(scene.GetLayerCount(), 1);
  auto* layer = static_cast<BGPLayerBiped*>(scene.GetLayer(0));
  ASSERT_TRUE(layer->HasContent());
  EXPECT_EQ(layer->m_Instance.m_SpriteSuffix, "");
  EXPECT_TRUE(layer->m_Instance.m_TrackScreenBox);

  const float zoom = 2.0f;
  // The rectangle comes from the figure as drawn, so one frame is run first and the second is the
  // one measured. A time step of 0 keeps the pose the same in both.
  Frame(scene, Vec2(0.0f, 0.0f), zoom, 0.0f);
  graphics->m_Calls.clear();
  Frame(scene, Vec2(0.0f, 0.0f), zoom, 0.0f);
  ASSERT_FALSE(graphics->m_Calls.empty());
  // Drawn about the projected anchor, at the near plane's size factor.
  EXPECT_FLOAT_EQ(layer->m_Instance.m_Position.x, 0.5f);
  // Pos 0.25 at zoom 2 with the camera at the origin gives the anchor 0.5 above, and the scale
  // here is 2 * 1.4 = 2.8.
  EXPECT_FLOAT_EQ(layer->m_Instance.m_Scale, zoom * 1.4f);
  const Box drawn = DrawnBox(graphics->m_Calls);
  // One and a half pixels of slack for a corner. A width or height depends on two edges, each of
  // which may be off, so it gets twice that.
  const float px = 1.5f / 1366.0f, py = 1.5f / 768.0f;
  EXPECT_NEAR(layer->GetProjectedPos().x, drawn.min.x, px);
  EXPECT_NEAR(layer->GetProjectedPos().y, drawn.min.y, py);
  EXPECT_NEAR(layer->GetProjectedSize().x, drawn.max.x - drawn.min.x, 2 * px);
  EXPECT_NEAR(layer->GetProjectedSize().y, drawn.max.y - drawn.min.y, 2 * py);
  EXPECT_GT(layer->GetProjectedSize().x, 0.0f);
  // The layer's own size is kept free of the zoom: at zoom 2 it is half the projected width.
  EXPECT_FLOAT_EQ(layer->m_Size.x, layer->GetProjectedSize().x / zoom);
  // Picking goes to the bones.
  EXPECT_TRUE(layer->HitTest(Vec2(0.5f, 0.5f)));
  EXPECT_FALSE(layer->HitTest(Vec2(0.05f, 0.05f)));
}

// ---- streams ----

struct FakeStream : TheoraStream {
  // Stands in for a decoder: it has a size and always a frame, but no texture work. The scales say
  // how much of the texture the picture fills, so u ends at 0.5. Calls to Tick are counted through
  // a pointer to the test's own variable.
  FakeStream(uint32_t w, uint32_t h, bool alpha, int* ticks) : ticks(ticks) {
    m_Width = w;
    m_Height = h;
    m_HasAlpha = alpha;
    m_UScale = 0.5f;
    m_VScale = 0.75f;
  }
  // The comma expression counts the call first and then returns true, so the stream never reports
  // an end.
  bool Tick() override { return ++*ticks, true; }
  bool HasFrame() override { return true; }
  bool SetAsTexture(uint32_t) override { return true; }
  void CreateTexture() override {}
  void SynchTexture() override {}
  void ReleaseTexture() override {}
  int* ticks;
};

// The layer is built by hand instead of from a file so that a counting stream can be put into it;
// the count then shows in which frames the layer advanced its clip.
TEST_F(BGPLayerTest, AStreamLayerAdvancesOnlyWhileOnScreen) {
  BGPScene scene;
  auto* layer = static_cast<BGPLayerStream*>(BGPLayer::CreateFromName("stream", &scene));
  ASSERT_NE(layer, nullptr);
  scene.AddLayer(layer);
  int ticks = 0;
  // The test keeps no pointer to the stream and does not delete it. With no file Size to go by,
  // the layer takes the clip's pixels over the screen's, 128 / 1366 by 72 / 768.
  layer->TakeStream(new FakeStream(128, 72, false, &ticks));
  EXPECT_EQ(ticks, 1) << "advanced once to show a first frame";
  EXPECT_FLOAT_EQ(layer->m_Size.x, 128.0f / 1366.0f);
  EXPECT_FLOAT_EQ(layer->m_Size.y, 72.0f / 768.0f);
  layer->m_Pos = Vec2(0.1f, 0.1f);

  struct Step {
    Vec2 camera;
    int ticks;  // after the frame
  };
  // The first frame still projects with the camera of the one before.
  const Step steps[] = {{Vec2(0.0f, 0.0f), 2}, {Vec2(5.0f, 0.0f), 3}, {Vec2(5.0f, 0.0f), 3},
                        {Vec2(0.0f, -4.0f), 3}, {Vec2(0.0f, 0.0f), 3}, {Vec2(0.0f, 0.0f), 4}};
  // Visibility lags one frame behind the camera. The second step moves the camera away but still
  // ticks, from 2 to 3, because the layer was on screen the frame before. The fifth brings it back
  // without a tick, and only the sixth reaches 4.
  for (const Step& s : steps) {
    Frame(scene, s.camera, 1.0f, 0.1f);
    EXPECT_EQ(ticks, s.ticks) << s.camera.x << "," << s.camera.y;
  }

  // Drawn on a quad with the stream bound; u runs from the extent down to 0 unless flipped.
  for (bool flipped : {false, true}) {
    layer->m_IsFlipped = flipped;
    graphics->m_Calls.clear();
    scene.Render(Vec2(0.0f, 0.0f), 1.0f, false);
    ASSERT_EQ(graphics->m_Calls.size(), 1u);
    EXPECT_EQ(graphics->m_Calls[0].m_Textures[0], layer->GetStream());
    // The leftmost vertex is searched for because the order of the quad's corners is not something
    // this test should depend on.
    const Vertex2D* left = nullptr;
    for (const Vertex2D& v : graphics->m_Calls[0].m_Vertices2D) {
      if (!left || v.x < left->x) left = &v;
    }
    EXPECT_FLOAT_EQ(left->u, flipped ? 0.0f : 0.5f);
    EXPECT_FLOAT_EQ(left->x, 0.1f * 1366.0f - 0.5f) << "pixel centres";
  }

  // The alpha picture beside the colour one is not part of the layer.
  layer->TakeStream(new FakeStream(128, 72, true, &ticks));
  // A clip with alpha carries both pictures side by side in one frame, so the visible width is
  // half of 128.
  EXPECT_FLOAT_EQ(layer->m_Size.x, 64.0f / 1366.0f);
  // This stream was handed over rather than opened from a file, and after the reload the layer is
  // left without content.
  layer->ReloadImages();
  EXPECT_FALSE(layer->HasContent());
}

// The layer survives with its file name intact, so saving the scene does not lose the reference to
// the clip. The failure is one warning naming the file, not bad data.
TEST_F(BGPLayerTest, AClipThatCannotBePlayedIsReportedAndShowsNothing) {
  testutil::LogCapture log;
  BGPScene scene;
  ASSERT_TRUE(scene.Load(Parallax("clip.lua", "{ Layers = { { Type = 'stream', File = 'video/none.ogv', Size = { 0.2, 0.2 } } } }")));
  ASSERT_EQ(scene.GetLayerCount(), 1);
  EXPECT_FALSE(scene.GetLayer(0)->HasContent());
  EXPECT_EQ(scene.GetLayer(0)->m_File, "video/none.ogv");
  EXPECT_EQ(log.Count(util::MSG_WARNING, "video/none.ogv"), 1);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), 0);
  graphics->m_Calls.clear();
  Frame(scene, Vec2(0.0f, 0.0f), 1.0f, 0.1f);
  EXPECT_TRUE(graphics->m_Calls.empty());
}

// ---- vector animations ----

TEST_F(BGPLayerTest, MeshOptionsOverrideObjectsAndSurviveAChangeOfFile) {
  // The two animations share a tree, spelt in different case, while only the first has a rock and
  // only the second a ghost. That lets one set of overrides be tried against both.
  VAnims({{"scenery", {"Tree", "rock"}}, {"haunt", {"ghost", "tree"}}});
  BGPScene scene;
  ASSERT_TRUE(scene.Load(Parallax("mesh.lua", R"({ Layers = { { Type = 'vanim', File = 'scenery', Pos = { 0.5, 0.5 },
    MeshOptions = { { Entry = 'Tree', PostCat = '_a' }, { Entry = 'tree', PostCat = '_b', IsVisible = false },
                    { Entry = 'rock', ForceTex = 'r.png', PostCat = '_x' }, { Entry = 'ghost', IsVisible = false },
                    { Entry = '' }, 5, { PostCat = '_c' } } } } })")));
  ASSERT_EQ(scene.GetLayerCount(), 1);
  auto* layer = static_cast<BGPLayerVAnim*>(scene.GetLayer(0));
  ASSERT_TRUE(layer->HasContent());
  // Seven entries leave three overrides: Tree, rock and ghost. The second tree is a duplicate once
  // case is ignored, and the empty name, the number 5 and the table without an Entry are dropped.
  // The ghost stays although this animation has no such object.
  ASSERT_EQ(layer->GetOverrides().size(), 3u);
  EXPECT_EQ(layer->GetObjectOverride("TREE", false)->m_PostCat, "_a") << "the first of Tree and tree wins";
  EXPECT_TRUE(layer->GetObjectOverride("tree", false)->m_IsVisible);
  EXPECT_EQ(layer->GetObjectOverride("rock", false)->m_PostCat, "") << "a forced texture takes no suffix";

  // Looks at the playing instance rather than the stored overrides, to see that they were applied.
  // The lookup ignores case: "tree" finds the object the pack calls Tree.
  auto object = [&](const char* name) { return layer->m_Instance.FindObject(num::HashString(name, true)); };
  ASSERT_NE(object("tree"), nullptr);
  EXPECT_EQ(object("tree")->m_Suffix, "_a");
  EXPECT_EQ(object("rock")->m_OverrideTexture, "r.png");
  EXPECT_EQ(object("rock")->m_Suffix, "");

  auto saved = [&]() {
    EXPECT_TRUE(scene.SaveFile(m_Dir / "mesh_saved.lua"));
    return testutil::TempDir::Read(m_Dir / "mesh_saved.lua");
  };
  std::string text = saved();
  EXPECT_NE(text.find("Entry = \"Tree\""), std::string::npos) << text;
  EXPECT_NE(text.find("Entry = \"rock\""), std::string::npos);
  // Saving writes only the overrides whose object exists in the current animation; the ghost's is
  // held in memory but left out of the file.
  EXPECT_EQ(text.find("ghost"), std::string::npos) << "no such object in this animation";
  EXPECT_EQ(text.find("_x"), std::string::npos);

  // Another file: the overrides apply by name to the objects it has.
  layer->SetFile("haunt");
  // The ghost's override, idle until now, takes effect as soon as a file with that object is set.
  ASSERT_NE(object("ghost"), nullptr);
  EXPECT_FALSE(object("ghost")->m_Visible);
  EXPECT_EQ(object("tree")->m_Suffix, "_a");
  EXPECT_FLOAT_EQ(layer->m_Size.x, 1.0f);
  text = saved();
  EXPECT_NE(text.find("Entry = \"ghost\""), std::string::npos);
  EXPECT_EQ(text.find("rock"), std::string::npos);
  // The rock's override is still in memory though the text just saved lacks it, so switching back
  // would find it, while saving now and loading again would not.
  EXPECT_EQ(layer->GetOverrides().size(), 3u) << "kept for a file that has it";
}

TEST_F(BGPLayerTest, AVectorAnimationIsOnScreenWhenItsPlacedBoxMeetsTheScreen) {
  VAnims({{"box", {"o"}}});
  BGPScene scene;
  ASSERT_TRUE(scene.Load(Parallax("box.lua", "{ Layers = { { Type = 'vanim', File = 'box', Pos = { 0.5, 0.5 } } } }")));
  auto* layer = static_cast<BGPLayerVAnim*>(scene.GetLayer(0));
  struct Case {
    Vec2 camera;
    bool visible;
  };
  for (const Case& c : {Case{Vec2(0.0f, 0.0f), true}, Case{Vec2(2.0f, 0.0f), false}, Case{Vec2(0.0f, -2.0f), false},
                        Case{Vec2(0.45f, 0.4f), true}}) {
    // Two frames for each camera, since the first may still use the projection of the previous
    // one. After the second the placed box belongs to the camera being asked about.
    Frame(scene, c.camera, 1.0f, 0.0f);
    Frame(scene, c.camera, 1.0f, 0.0f);
    EXPECT_EQ(layer->IsVisible(c.camera, 1.0f), c.visible) << c.camera.x << "," << c.camera.y;
    // The box lies about the projected position.
    EXPECT_LE(layer->GetBoundsMin().x, layer->GetProjectedPos().x + 1e-6f);
    EXPECT_GE(layer->GetBoundsMax().x, layer->GetProjectedPos().x - 1e-6f);
  }
}

// ---- files ----

TEST_F(BGPLayerTest, AllFourKindsRoundTripThroughAFile) {
  // The animation, figure and picture must exist before the load, or their layers would have no
  // content to compare. The clip alone is missing on purpose, to show that an empty layer also
  // round-trips.
  VAnims({{"scenery", {"Tree", "rock"}}});
  const std::string biped = Biped("walker");
  Solid("sky.png", 64, 32);
  // Layers are listed by falling Distance, 3 to -1, which is the order the scene keeps, so an
  // index means the same layer in the table and in both scenes. Flags are given both as numbers
  // and as true.
  const std::string table = R"({ Info = { OrigWidth = 0, OrigHeight = 0 }, Layers = {
    { Type = 'image', Name = 'sky', File = 'sky.png', Distance = 3, Pos = { 0.1, 0.2 }, Size = { 0.5, 0.25 },
      Color = { 1, 0.5, 0.25, 0.75 }, IsAdditive = 1, ClipX = 4 },
    { Type = 'Biped', Name = 'walker', File = 'walker', PostCat = '', Distance = 1.5, Pos = { 0.3, 0.6 },
      Size = { 0.1, 0.2 }, SimpleScale = 2, IsFlipped = true },
    { Type = 'vanim', Name = 'trees', File = 'scenery', Distance = 0.5, Pos = { 0.4, 0.5 }, Size = { 0.7, 0.8 },
      ShouldScale = 0, MeshOptions = { { Entry = 'Tree', PostCat = '_a', IsVisible = 0 } } },
    { Type = 'stream', Name = 'clip', File = 'video/none.ogv', Distance = -1, Pos = { 0.7, 0.7 }, Size = { 0.2, 0.1 } },
  } })";
  BGPScene first;
  ASSERT_TRUE(first.Load(Parallax("all.lua", table)));
  ASSERT_EQ(first.GetLayerCount(), 4);
  ASSERT_TRUE(first.SaveFile(m_Dir / "saved.lua"));
  BGPScene second;
  ASSERT_TRUE(second.Load(m_Dir / "saved.lua"));
  ASSERT_EQ(second.GetLayerCount(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    const BGPLayer* a = first.GetLayer(i);
    const BGPLayer* b = second.GetLayer(i);
    EXPECT_EQ(a->m_Type, b->m_Type);
    EXPECT_EQ(a->m_Name, b->m_Name);
    EXPECT_EQ(a->GetNameHash(), b->GetNameHash());
    EXPECT_EQ(a->m_File, b->m_File);
    EXPECT_FLOAT_EQ(a->m_Distance, b->m_Distance) << a->m_Name;
    EXPECT_FLOAT_EQ(a->m_Pos.x, b->m_Pos.x) << a->m_Name;
    EXPECT_FLOAT_EQ(a->m_Pos.y, b->m_Pos.y) << a->m_Name;
    EXPECT_FLOAT_EQ(a->m_Size.x, b->m_Size.x) << a->m_Name;
    EXPECT_FLOAT_EQ(a->m_Size.y, b->m_Size.y) << a->m_Name;
    EXPECT_FLOAT_EQ(a->m_SimpleScale, b->m_SimpleScale);
    EXPECT_EQ(a->GetColor(), b->GetColor()) << a->m_Name;
    EXPECT_EQ(a->m_ShouldScale, b->m_ShouldScale);
    EXPECT_EQ(a->m_IsFlipped, b->m_IsFlipped);
    EXPECT_EQ(a->m_IsAdditive, b->m_IsAdditive);
    EXPECT_EQ(a->HasContent(), b->HasContent()) << a->m_Name;
  }
  // What was read, in far-to-near order.
  const auto* sky = static_cast<const BGPLayerImage*>(second.GetLayer(0));
  EXPECT_EQ(sky->m_ClipX, 4);
  // 64 pixels less a ClipX of 4 leaves 60, and this replaces the 0.5 given in the table.
  EXPECT_FLOAT_EQ(sky->m_Size.x, 60.0f / 1366.0f) << "the clip sizes the picture";
  // Alpha comes first and channels are cut, not rounded: 0.75 * 255 = 191.25 gives BF, 0.5 gives
  // 127.5 and so 7F, 0.25 gives 63.75 and so 3F.
  EXPECT_EQ(sky->GetColor(), 0xBFFF7F3Fu);
  EXPECT_TRUE(sky->m_IsAdditive);
  const auto* walker = static_cast<const BGPLayerBiped*>(second.GetLayer(1));
  // The type is matched without regard to case but kept as the file spelt it.
  EXPECT_EQ(walker->m_Type, "Biped");
  EXPECT_TRUE(walker->m_IsFlipped);
  EXPECT_FLOAT_EQ(walker->m_SimpleScale, 2.0f);
  EXPECT_TRUE(walker->HasContent());
  const auto* trees = static_cast<const BGPLayerVAnim*>(second.GetLayer(2));
  EXPECT_FALSE(trees->m_ShouldScale);
  ASSERT_EQ(trees->GetOverrides().size(), 1u);
  EXPECT_FALSE(trees->GetOverrides()[0]->m_IsVisible);
  EXPECT_EQ(trees->GetOverrides()[0]->m_PostCat, "_a");
  EXPECT_EQ(second.GetLayer(3)->m_File, "video/none.ogv");

  // Saved again it reads the same, and the render size stays unrecorded.
  ASSERT_TRUE(second.SaveFile(m_Dir / "again.lua"));
  const std::string once = testutil::TempDir::Read(m_Dir / "saved.lua");
  // Identical text after a second pass shows that nothing drifts, such as a colour losing a step
  // or a size being scaled each time a scene is loaded and saved.
  EXPECT_EQ(testutil::TempDir::Read(m_Dir / "again.lua"), once);
  EXPECT_NE(once.find("OrigWidth = 0"), std::string::npos);
  EXPECT_NE(once.find("OrigHeight = 0"), std::string::npos);
  EXPECT_LT(once.find("PostCat"), once.find("Type = \"Biped\"")) << "a biped writes PostCat first";
}

TEST_F(BGPLayerTest, AFileWrittenForAnotherRenderSizeIsScaledAboutTheScreenCentre) {
  // Worked through for the first case: 683 / 1366 halves the size to (0.1, 0.2). The centre lies
  // (-0.2, -0.1) from the middle of the screen; halved, that puts it at (0.4, 0.45), and taking
  // off half the new size gives the corner (0.35, 0.35).
  struct Case {
    const char* info;
    Vec2 size, pos;
  };
  // Size (0.2, 0.4) at (0.2, 0.2): its centre (0.3, 0.4).
  const Case cases[] = {
      {"OrigWidth = 683, OrigHeight = 384", Vec2(0.1f, 0.2f), Vec2(0.35f, 0.35f)},
      {"OrigWidth = 1366, OrigHeight = 768", Vec2(0.2f, 0.4f), Vec2(0.2f, 0.2f)},
      {"", Vec2(0.2f, 0.4f), Vec2(0.2f, 0.2f)},
      // One side given: the other is kept rather than flattened.
      {"OrigWidth = 683", Vec2(0.1f, 0.4f), Vec2(0.35f, 0.2f)},
  };
  for (const Case& c : cases) {
    BGPScene scene;
    // The layer names no picture, so no picture's pixel size can replace the Size being scaled.
    ASSERT_TRUE(scene.Load(Parallax("orig.lua", std::string("{ Info = { ") + c.info +
                                                    " }, Layers = { { Type = 'image', Size = { 0.2, 0.4 }, "
                                                    "Pos = { 0.2, 0.2 } } } }")));
    ASSERT_EQ(scene.GetLayerCount(), 1);
    const BGPLayer* layer = scene.GetLayer(0);
    EXPECT_NEAR(layer->m_Size.x, c.size.x, 1e-6f) << c.info;
    EXPECT_NEAR(layer->m_Size.y, c.size.y, 1e-6f) << c.info;
    EXPECT_NEAR(layer->m_Pos.x, c.pos.x, 1e-6f) << c.info;
    EXPECT_NEAR(layer->m_Pos.y, c.pos.y, 1e-6f) << c.info;
  }
}

TEST_F(BGPLayerTest, DamagedSceneFilesLoadWhatTheyCan) {
  // The first three files fail as a whole: one does not parse, one has no BGP and one has a BGP
  // that is not a table. The two after them have a usable BGP with wrong values inside, and those
  // load.
  m_Dir.Write("syntax.lua", "BGP = { Layers = {");
  m_Dir.Write("none.lua", "Other = {}");
  m_Dir.Write("number.lua", "BGP = 5");
  Parallax("layers.lua", "{ Layers = 7, Info = 3 }");
  // Of six entries, the number and the string are skipped without a message, the three tables with
  // an unknown, absent or numeric Type are each reported, and the image is made. That gives the 1
  // layer and 3 messages expected below.
  Parallax("mixed.lua", R"({ Info = { OrigWidth = 'wide' }, Layers = { 5, 'x', { Type = 'sprite' }, { }, { Type = 3 },
      { Type = 'image', Distance = 'far', Pos = 'x', Color = { 'r' }, ShouldScale = 'no' } } })");
  struct Case {
    const char* file;
    bool loaded;
    int layers;
    const char* error;  // logged at MSG_ERROR
    int unknownTypes;   // logged at MSG_BADDATA
  };
  const Case cases[] = {
      {"syntax.lua", false, 0, "\t Error loading BGP file syntax.lua", 0},
      {"missing.lua", false, 0, "\t Error loading BGP file missing.lua", 0},
      {"none.lua", false, 0, "\t Error loading BGP file none.lua. Cannot find BGP", 0},
      {"number.lua", false, 0, "\t Error loading BGP file number.lua. Cannot find BGP", 0},
      {"layers.lua", true, 0, nullptr, 0},
      {"mixed.lua", true, 1, nullptr, 3},
  };
  for (const Case& c : cases) {
    // Created anew for each file and before the load, so the counts cover that file's messages
    // alone.
    testutil::LogCapture log;
    BGPScene scene;
    EXPECT_EQ(scene.Load(c.file), c.loaded) << c.file;
    EXPECT_EQ(scene.GetLayerCount(), c.layers) << c.file;
    if (c.error) {
      EXPECT_EQ(log.Count(util::MSG_ERROR, c.error), 1) << c.file;
    }
    EXPECT_EQ(log.Count(util::MSG_BADDATA, "unable to create layer object "), c.unknownTypes) << c.file;
    // Stays 0 both when the load fails and when OrigWidth is a word, so no bad value can set off
    // the rescaling.
    EXPECT_EQ(scene.m_OrigWidth, 0) << c.file;
  }
  // The one layer that could be made took its defaults.
  BGPScene scene;
  ASSERT_TRUE(scene.Load("mixed.lua"));
  const BGPLayer* layer = scene.GetLayer(0);
  // Each of these fields had a value of the wrong type in the file; such a value leaves the
  // default standing instead of failing the layer.
  EXPECT_EQ(layer->m_Distance, 0.0f);
  EXPECT_EQ(layer->m_Pos.x, 0.0f);
  EXPECT_EQ(layer->GetColor(), 0xFFFFFFFFu);
  EXPECT_TRUE(layer->m_ShouldScale);
  // Loading adds to what is there.
  ASSERT_TRUE(scene.Load("mixed.lua"));
  // One layer from each load. Code that wants only the new file's layers cannot rely on Load to
  // clear the old ones.
  EXPECT_EQ(scene.GetLayerCount(), 2);
}

}  // namespace
