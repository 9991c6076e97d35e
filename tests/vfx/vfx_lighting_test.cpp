// The light map and its front ends: on the recording device with a pool of
// recording targets (visibility, the lights' draws, the composite's blend),
// the fades and removals of both front ends, the factory's choice, and a lit
// scene with one light on the GL device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/image_cache.h"
#include "engine/util/frame_timer.h"
#include "engine/vfx/vfx_lighting.h"
#include "tests/render/recording_image_cache.h"
#include "tests/render/folder_device_test.h"
#include "tests/ui/sprite_test_support.h"

namespace {

using math::Vec2;
using vfx::LightingScene;
using vfx::VFXLightObj;
using vfx::VFXLightScene;
using vfx::VFXLightSceneAlphaGrid;
using vfx::VFXLightSceneDefault;
using vfx::VFXLightSceneFactory;

using rendertest::RecordingCache;
using rendertest::RecordingPool;

// Tests scene lighting in two forms: LightingScene draws lights into a light map that is
// multiplied over the picture, and the alpha grid draws a darkness image that its light zones thin
// out. VFXLightSceneDefault and VFXLightSceneAlphaGrid put one interface over these backends and
// run the fades, and the factory chooses between them. The tests on the recording device read back
// draw calls, clears and render states; the last one compares real pixels. The recording device
// starts without an image cache pool, so a test that needs a light map has to call WithPool before
// Init.
class LightingTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // Screen and window must stay different. A light's native size is its texels over the screen,
    // 16 / 128 = 0.125, while the front end's light map is sized from the window, and equal sizes
    // would hide a mix-up.
    Graphics::SetScreenSize(128, 128);
    Graphics::SetWindowSize(1000, 600);
    Solid("light.png", 16, 16, 0xFFFFFFFFu);
  }
  void WithPool() { graphics->SetImageCachePool(std::make_unique<RecordingPool>()); }
  // The cast is valid only for targets handed out by the pool that WithPool installs.
  RecordingCache* Used(size_t i = 0) {
    return static_cast<RecordingCache*>(graphics->GetImageCachePool()->GetUsed().at(i));
  }
};

TEST_F(LightingTest, LightsAreVisibleWhileTheirBoxOverlapsTheUnitSquare) {
  LightingScene scene;
  LightingScene::Light* light = scene.AddLight("light.png", Vec2(0.5f, 0.5f), 0xFFFFFFFFu, 7);
  ASSERT_NE(light, nullptr);
  EXPECT_FLOAT_EQ(light->size.x, 0.125f) << "the image's native size";
  EXPECT_EQ(light->flagB, 7);
  EXPECT_EQ(light->flagA, 1);
  EXPECT_GE(light->pulsePhase, 0.0f);
  EXPECT_LE(light->pulsePhase, 20.0f);
  // The position is the light's centre and its half size is 0.0625, so at -0.0625 the right edge
  // lies exactly on 0 and still counts as visible. With origin 0.5 and scale 2 the view starts at
  // 0.5: a light at 0.4375 ends exactly there, and one at 0.4374 ends just short of it.
  struct Case {
    Vec2 position, origin;
    float scale;
    bool enabled, visible;
  } cases[] = {
      {{-0.0625f, 0.5f}, {0.0f, 0.0f}, 1.0f, true, true},  // touching from the left
      {{-0.0626f, 0.5f}, {0.0f, 0.0f}, 1.0f, true, false},
      {{1.0625f, 0.5f}, {0.0f, 0.0f}, 1.0f, true, true},   // touching from the right
      {{1.0626f, 0.5f}, {0.0f, 0.0f}, 1.0f, true, false},
      {{0.5f, 1.0626f}, {0.0f, 0.0f}, 1.0f, true, false},
      {{0.4375f, 0.5f}, {0.5f, 0.0f}, 2.0f, true, true},   // zoomed, right edge at the origin
      {{0.4374f, 0.5f}, {0.5f, 0.0f}, 2.0f, true, false},
      {{0.5f, 0.5f}, {0.0f, 0.0f}, 1.0f, false, false},
  };
  for (const Case& c : cases) {
    light->position = c.position;
    light->enabled = c.enabled;
    EXPECT_EQ(light->IsVisible(c.origin, c.scale), c.visible) << c.position.x << "," << c.position.y;
  }
  // This light lives on the stack, so RemoveLight has to look the pointer up among its own lights
  // before it frees anything.
  LightingScene::Light stranger;
  scene.RemoveLight(&stranger);
  EXPECT_EQ(scene.m_Lights.size(), 1u) << "a light of no scene changes nothing";
}

// A scene laid over a design screen sizes its lights against that screen: the
// same light covers the same part of the picture in a larger window.
TEST_F(LightingTest, ASceneWithADesignScreenSizesItsLightsAgainstIt) {
  struct Case {
    int32_t width, height;
  } cases[] = {{64, 64}, {128, 128}, {256, 128}};
  for (const Case& c : cases) {
    Graphics::SetScreenSize(c.width, c.height);
    LightingScene scene;
    // The reference has to be set before AddLight, which works out the size. Without it the three
    // windows would give 0.25, 0.125 and 0.0625 for the width.
    scene.m_SizeReference = Vec2(64.0f, 64.0f);
    const LightingScene::Light* light = scene.AddLight("light.png", Vec2(0.5f, 0.5f), 0xFFFFFFFFu, 0);
    ASSERT_NE(light, nullptr);
    // The 16-texel image over the 64 x 64 design screen, whatever the window.
    EXPECT_FLOAT_EQ(light->size.x, 0.25f) << c.width << " x " << c.height;
    EXPECT_FLOAT_EQ(light->size.y, 0.25f) << c.width << " x " << c.height;
  }
}

TEST_F(LightingTest, RenderLightsClearsToAmbientAndDrawsTheVisibleLightsTinted) {
  WithPool();
  LightingScene scene;
  // The map is twice as wide as the 128 x 128 screen, so the lights fill only its left half and
  // Composite has to stop at u = 128 / 256.
  scene.Init(256, 128, 32);
  RecordingCache* target = Used();
  ASSERT_EQ(scene.GetTarget(), target);
  EXPECT_EQ(target->clears, (std::vector<uint32_t>{0xFF000000u})) << "Init starts it black";
  EXPECT_NE(target->m_Label.find("vfx_lighting"), std::string::npos);
  scene.m_Ambient = 0xFF202020u;
  scene.AddLight("light.png", Vec2(0.25f, 0.25f), 0xFFFF8000u, 1);
  scene.AddLight("light.png", Vec2(3.0f, 0.5f), 0xFFFFFFFFu, 1);  // far off the map
  LightingScene::Light* dark = scene.AddLight("light.png", Vec2(0.5f, 0.5f), 0xFFFFFFFFu, 1);
  LightingScene::Light* pulsing = scene.AddLight("light.png", Vec2(0.75f, 0.75f), 0xFFFFFFFFu, 1);
  dark->enabled = false;
  pulsing->pulse = true;
  // AddLight picks a random phase; it is set to 0 here so that the sine below depends on the time
  // alone.
  pulsing->pulsePhase = 0.0f;
  pulsing->pulseAmplitude = 0.5f;
  // The timer is shared by the whole process, so it is put back to 0 after the draws are checked.
  // At this time the pulsing light is 16 x (1 + 0.5 x 1) = 24 pixels wide.
  util::FrameTimer::Instance().m_TotalTime = 1.5707964f;  // sin = 1: one and a half times the size
  scene.SetLightAlpha(0.5f);
  graphics->m_Calls.clear();
  scene.RenderLights(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(target->clears.back(), 0xFF202020u);
  EXPECT_FALSE(target->rendering);
  ASSERT_EQ(graphics->m_Calls.size(), 2u) << "the light far off and the disabled one are not drawn";
  const NullDrawCall& first = graphics->m_Calls[0];
  EXPECT_EQ(first.m_Vertices2D[0].colour, 0x7FFF8000u) << "the colour's alpha at half";
  EXPECT_EQ(first.m_RenderStates[1], 0) << "no alpha test";
  EXPECT_EQ(first.m_RenderStates[6], 7);
  EXPECT_EQ(first.m_RenderStates[7], 8);
  auto width = [](const NullDrawCall& d) {
    float lo = 1e9f, hi = -1e9f;
    for (const Vertex2D& v : d.m_Vertices2D) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
    return hi - lo;
  };
  EXPECT_FLOAT_EQ(width(first), 16.0f);
  EXPECT_NEAR(width(graphics->m_Calls[1]), 24.0f, 1e-3f);
  // Placed centred on the light: (0.25 - 0.0625) x 128 - 0.5.
  EXPECT_FLOAT_EQ(first.m_Vertices2D[1].x, 23.5f);
  util::FrameTimer::Instance().m_TotalTime = 0.0f;

  graphics->m_Calls.clear();
  // The two blend factors add the product of map and picture twice, which gives 2 x source x
  // destination. The vertex colour of 0x80 halves the source, so a white map leaves the picture as
  // it is and a darker one dims it in proportion.
  scene.Composite();
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  const NullDrawCall& composite = graphics->m_Calls[0];
  EXPECT_EQ(composite.m_VertexCount, 6u);
  EXPECT_EQ(composite.m_RenderStates[6], 9) << "source times destination colour";
  EXPECT_EQ(composite.m_RenderStates[7], 5) << "plus destination times source colour";
  EXPECT_EQ(composite.m_RenderStates[1], 0);
  EXPECT_EQ(target->boundAt, (std::vector<uint32_t>{0}));
  float u = 0.0f, v = 0.0f;
  for (const Vertex2D& vertex : composite.m_Vertices2D) {
    EXPECT_EQ(vertex.colour, 0x80808080u);
    u = std::max(u, vertex.u), v = std::max(v, vertex.v);
  }
  EXPECT_FLOAT_EQ(u, 0.5f) << "render width over light map width";
  EXPECT_FLOAT_EQ(v, 1.0f);
  EXPECT_EQ(graphics->GetRenderState(6), 7) << "blend restored";
  EXPECT_EQ(graphics->GetRenderState(1), 1) << "alpha test back on";

  // Clear gives up the target as well as the lights. Composite and RenderLights must then return
  // without drawing, as they have no map to read or write.
  scene.Clear();
  EXPECT_EQ(scene.GetTarget(), nullptr);
  EXPECT_TRUE(scene.m_Lights.empty());
  EXPECT_EQ(graphics->GetImageCachePool()->GetFree().size(), 1u) << "back in the pool";
  graphics->m_Calls.clear();
  scene.Composite();
  scene.RenderLights(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(graphics->m_Calls.empty());
}

TEST_F(LightingTest, FrontEndsFadeLightsInAndOutInHalfASecond) {
  WithPool();
  VFXLightSceneDefault byMap;
  VFXLightSceneAlphaGrid byGrid;
  VFXLightScene* scenes[] = {&byMap, &byGrid};
  // Both front ends go through the same steps by way of their common base, so their fade timing
  // has to agree.
  for (VFXLightScene* scene : scenes) {
    scene->Init("any");
    VFXLightObj* a = scene->AddLight("light.png", Vec2(0.3f, 0.3f), 0xFFFFFFFFu);
    VFXLightObj* b = scene->AddLight("light.png", Vec2(0.6f, 0.6f), 0xFFFFFFFFu);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(a->m_Alpha, 0.0f);
    scene->Update(0.25f);
    EXPECT_FLOAT_EQ(a->m_Alpha, 0.5f);
    // The fade moves by elapsed time over 0.5 s: 0.25 s gives 0.5, and a further 0.3 s would give
    // 1.1 without the limit.
    scene->Update(0.3f);
    EXPECT_FLOAT_EQ(b->m_Alpha, 1.0f) << "held at one";
    scene->FadeOutAll();
    scene->Update(0.25f);
    EXPECT_EQ(scene->m_Lights.size(), 2u);
    EXPECT_FLOAT_EQ(a->m_Alpha, 0.5f);
    // The alpha reaches 0 here and the lights leave the scene within this same update, so a and b
    // must not be used afterwards.
    scene->Update(0.25f);
    EXPECT_TRUE(scene->m_Lights.empty()) << "faded out and removed";
  }
  // Removing a faded light has to remove its backend record too, or the light map or grid would go
  // on using it.
  EXPECT_TRUE(byMap.GetBackend().m_Lights.empty());
  EXPECT_TRUE(byGrid.GetBackend().m_Zones.empty());
}

TEST_F(LightingTest, FrontEndsDriveTheirBackends) {
  WithPool();
  VFXLightSceneDefault byMap;
  byMap.Init("ignored");
  ASSERT_NE(byMap.GetBackend().GetTarget(), nullptr);
  EXPECT_EQ(byMap.GetBackend().GetTarget()->m_Width, 1024u) << "the window's width to a power of two";
  EXPECT_EQ(byMap.GetBackend().GetTarget()->m_Height, 1024u);
  EXPECT_EQ(byMap.GetBackend().GetTarget()->m_BitsPerPixel, 16u);
  VFXLightObj* light = byMap.AddLight("light.png", Vec2(0.5f, 0.5f), 0xFFFFFFFFu);
  ASSERT_NE(light, nullptr);
  // The handle is untyped and its real type depends on the front end: a Light for the light map, a
  // Zone for the alpha grid. Casting to the other one would misread memory.
  auto* record = static_cast<LightingScene::Light*>(light->GetHandle());
  EXPECT_EQ(record->flagB, 1);
  // The two arguments are opposite corners, so the height is 0.6 - 0.2 = 0.4. The later SetScale
  // ends rectangle mode.
  light->SetRect(Vec2(0.1f, 0.2f), Vec2(0.3f, 0.6f));
  EXPECT_TRUE(record->rectMode);
  EXPECT_FLOAT_EQ(record->size.y, 0.4f);
  light->SetScale(2.0f);
  EXPECT_FALSE(record->rectMode);
  EXPECT_FLOAT_EQ(record->scaleY, 2.0f);
  // Intensity is the strength of the darkness, so the ambient is what remains: (1 - 0.75) x 255 =
  // 63.75, cut to 0x3F in each colour channel. Update itself redraws the map, and a step of 0
  // leaves the fades where they are.
  byMap.m_Intensity = 0.75f;
  byMap.Update(0.0f);
  auto* target = static_cast<RecordingCache*>(byMap.GetBackend().GetTarget());
  EXPECT_EQ(target->clears.back(), 0xFF3F3F3Fu) << "ambient from the intensity";
  byMap.RemoveLight(nullptr);
  EXPECT_EQ(byMap.m_Lights.size(), 1u);

  VFXLightSceneAlphaGrid byGrid;
  // The darkness image has to exist before Init, which loads it.
  Solid("ui_img/black_bg.png", 8, 8, 0xFF000000u);
  byGrid.Init("ignored");
  EXPECT_EQ(byGrid.GetBackend().m_Columns, 51);
  ASSERT_NE(byGrid.GetDarkness().GetImage(), nullptr);
  EXPECT_EQ(byGrid.AddLight("missing.png", Vec2(0.5f, 0.5f), 0), nullptr) << "no image, no light";
  VFXLightObj* zoneLight = byGrid.AddLight("light.png", Vec2(0.5f, 0.5f), 0);
  ASSERT_NE(zoneLight, nullptr);
  auto* zone = static_cast<vfx::VFXAlphaGrid::Zone*>(zoneLight->GetHandle());
  // The radius is a quarter of width plus height, which is half the average side: 0.0625 for this
  // square image.
  EXPECT_FLOAT_EQ(zone->radius, (0.125f + 0.125f) * 0.25f);
  EXPECT_FLOAT_EQ(zone->inner, 0.5f);
  // Adding the light may already have marked the grid, so the flag is cleared by hand to show that
  // SetEnabled sets it.
  byGrid.GetBackend().m_Dirty = false;
  zoneLight->SetEnabled(false);
  EXPECT_TRUE(byGrid.GetBackend().m_Dirty) << "a change marks the grid";
  zoneLight->SetEnabled(true);
  byGrid.Update(0.25f);
  EXPECT_FLOAT_EQ(zone->intensity, 0.5f);
  graphics->m_Calls.clear();
  byGrid.m_Intensity = 0.5f;
  // Changes only mark the grid, and the vertices are worked out again when it is drawn. The first
  // vertex is far from the light, so its alpha is 0.5 x 0.5 x 255 = 63.75, cut to 63.
  byGrid.Render(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  EXPECT_EQ(graphics->m_Calls[0].m_Textures[0], byGrid.GetDarkness().GetImage());
  EXPECT_FALSE(byGrid.GetBackend().m_Dirty) << "recomputed at the binding";
  // Away from the light the darkness shows at the light's fade times the intensity.
  EXPECT_EQ(graphics->m_Calls[0].m_Vertices2D[0].colour >> 24, uint32_t(0.5f * 0.5f * 255.0f));
}

TEST_F(LightingTest, TheFactoryPicksTheAlphaGridWithoutRenderTargets) {
  // No pool on the recording device: decided on this first call.
  const VFXLightSceneFactory& factory = VFXLightSceneFactory::Instance();
  EXPECT_EQ(factory.m_DefaultKind, 1);
  // Kind 2 takes the factory's default, which is the alpha grid while there is no pool, and kind 1
  // asks for the grid directly. Other values, even negative ones, give the light map although it
  // could have no target here.
  struct Case {
    int32_t kind;
    bool alphaGrid;
  } cases[] = {{2, true}, {1, true}, {0, false}, {7, false}, {-1, false}};
  for (const Case& c : cases) {
    std::unique_ptr<VFXLightScene> scene(factory.Create(c.kind));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(dynamic_cast<VFXLightSceneAlphaGrid*>(scene.get()) != nullptr, c.alphaGrid) << c.kind;
    EXPECT_EQ(dynamic_cast<VFXLightSceneDefault*>(scene.get()) != nullptr, !c.alphaGrid) << c.kind;
  }
  // Render targets that come later give the light map: the first choice does
  // not stay with the factory for the rest of the process.
  WithPool();
  // The same kind 2 that gave the alpha grid above now gives the light map, so the choice has to
  // follow the device's present state.
  std::unique_ptr<VFXLightScene> lit(VFXLightSceneFactory::Instance().Create(2));
  EXPECT_NE(dynamic_cast<VFXLightSceneDefault*>(lit.get()), nullptr);
}

using LitScenePixelTest = rendertest::FolderDeviceTest;

TEST_F(LitScenePixelTest, OneLightLeavesTheSceneAndTheAmbientDarkensTheRest) {
  const std::vector<uint32_t> white(16 * 16, 0xFFFFFFFFu);
  WriteImage("square.png", gpu::eImageFileFormat::Png, white, 16, 16, false);
  Graphics* g = device.graphics;
  ASSERT_TRUE(g->BeginScene());
  {
    // The inner block destroys the scene, and with it the hold on its target, while the device is
    // still in its scene.
    LightingScene scene;
    scene.Init(64, 64, 32);
    ASSERT_NE(scene.GetTarget(), nullptr);
    scene.m_Ambient = 0xFF404040u;
    // 16 pixels across on a 64 x 48 screen, centred: pixels 24..39 and 16..31.
    LightingScene::Light* light = scene.AddLight("square.png", Vec2(0.5f, 0.5f), 0xFFFFFFFFu, 0);
    ASSERT_NE(light, nullptr);
    // The map is filled first, then the screen gets its plain colour, then Composite multiplies
    // the two. Clearing after Composite would wipe out the result.
    scene.RenderLights(Vec2(0.0f, 0.0f), 1.0f);
    g->SetDefaultRenderStates();
    g->Clear(0xFFC08040u, 1.0f, 0, true, true, true);
    scene.Composite();
    const std::vector<uint32_t> pixels = device.ReadBack();
    ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight));
    // Under the ambient of 0x40 the colour 0xC0 becomes 192 x 64 / 255 = 48, and likewise 128
    // becomes 32 and 64 becomes 16. The probes at (25, 17) and (38, 30) lie one pixel inside the
    // light's edges, and (22, 24) and (32, 33) two pixels outside, so a shifted or wrongly scaled
    // map would show.
    struct Probe {
      int32_t x, y;
      int32_t r, g, b;
    } probes[] = {
        {32, 24, 0xC0, 0x80, 0x40}, {25, 17, 0xC0, 0x80, 0x40}, {38, 30, 0xC0, 0x80, 0x40},  // lit
        {5, 5, 48, 32, 16},         {22, 24, 48, 32, 16},       {32, 33, 48, 32, 16},        // ambient
    };
    for (const Probe& p : probes) {
      const uint32_t c = pixels[size_t(p.y * kWidth + p.x)];
      EXPECT_NEAR(int32_t((c >> 16) & 0xFF), p.r, 1) << p.x << "," << p.y;
      EXPECT_NEAR(int32_t((c >> 8) & 0xFF), p.g, 1) << p.x << "," << p.y;
      EXPECT_NEAR(int32_t(c & 0xFF), p.b, 1) << p.x << "," << p.y;
    }
  }
  g->EndScene();
}

}  // namespace
