// The recording device and the backend factory, with no display: what each
// draw writes down, the states it keeps and answers back, frames, and which
// backend a name makes.

#include "engine/render/null/null_graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/dx9/dx9_graphics.h"
#include "engine/render/image.h"
#include "tests/util/log_capture.h"

namespace {

// The states of a fresh frame, by the engine's render-state kinds.
const int32_t kDefaults[NullDrawCall::kRenderStates] = {1, 1, 2, 0, 0, 0, 7, 8, 2, 5, 0xF, -1};

// Taking the array by reference keeps its length in the type, so a table of another size does not
// compile. As vectors, two sets of states compare by value in one expectation.
std::vector<int32_t> States(const int32_t (&states)[NullDrawCall::kRenderStates]) {
  return std::vector<int32_t>(std::begin(states), std::end(states));
}

// Asks the device for each kind from 0 up, giving a list in the same order as a record's
// m_RenderStates.
std::vector<int32_t> Answered(const NullGraphics& g) {
  std::vector<int32_t> states;
  for (int32_t kind = 0; kind < NullDrawCall::kRenderStates; ++kind) states.push_back(g.GetRenderState(kind));
  return states;
}

TEST(GraphicsBackends, EachNameMakesItsBackendAndAnUnknownNameNothing) {
  struct Case {
    std::string name;
    bool dx9, null;
  };
  // Names match exactly: "Null" with a capital is as unknown as the empty name.
  const Case cases[] = {{"dx9", true, false}, {"null", false, true}, {"", false, false}, {"gl", false, false},
                        {"Null", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testutil::LogCapture log;
    Graphics* made = Graphics::CreateInstance(c.name);
    EXPECT_EQ(made, Graphics::Instance());
    // A dynamic_cast of a null pointer is null, so these two checks also hold for the unknown
    // names, where both flags are false.
    EXPECT_EQ(dynamic_cast<Dx9Graphics*>(made) != nullptr, c.dx9);
    EXPECT_EQ(dynamic_cast<NullGraphics*>(made) != nullptr, c.null);
    const bool unknown = !c.dx9 && !c.null;
    EXPECT_EQ(made == nullptr, unknown);
    EXPECT_EQ(log.Count(util::MSG_ERROR, "No graphics backend is called \"" + c.name + "\""), unknown ? 1 : 0);
    // The device has to go before the next case, because CreateInstance hands back an existing
    // device whatever name it is given.
    Graphics::Shutdown();
    EXPECT_EQ(Graphics::Instance(), nullptr);
  }
}

TEST(GraphicsBackends, AnExistingDeviceStays) {
  Graphics* first = Graphics::CreateInstance("null");
  ASSERT_NE(first, nullptr);
  // The name is not looked at for a change of backend here: asking for "dx9" returns the null
  // device already in place.
  EXPECT_EQ(Graphics::CreateInstance("dx9"), first);
  EXPECT_NE(dynamic_cast<NullGraphics*>(Graphics::Instance()), nullptr);
  Graphics::Shutdown();
}

// The image extensions follow the backend that was made last, and only a
// change of backend registers them again.
TEST(GraphicsBackends, ImageFormatsFollowTheBackend) {
  const std::string registered = "File formats registered for surface";
  // Makes and shuts down one device and returns how many registration lines that logged. The
  // shutdown belongs inside, or the next call would get the old device back and log nothing.
  auto make = [&](const char* name) {
    testutil::LogCapture log;
    Graphics::CreateInstance(name);
    Graphics::Shutdown();
    return log.Count(util::MSG_INIT, registered);
  };
  // This count is left unchecked, since it depends on which backend the tests before this one made
  // last. The call only sets a known starting point.
  make("null");
  EXPECT_EQ(make("null"), 0);
  EXPECT_EQ(make("dx9"), 1);
  EXPECT_EQ(make("dx9"), 0);
  EXPECT_EQ(make("null"), 1);
}

TEST(NullGraphicsDraw, EveryDrawIsRecordedWithItsCounts) {
  struct Case {
    int32_t call;
    int32_t kind;
    uint32_t vertices, indices;
    uint32_t primitives;
  };
  // Primitives follow from the kind and the number of vertices, or of indices for an indexed draw.
  // With n of them, kind 0 gives n, 1 gives n / 2, 2 gives n - 1, 3 gives n / 3, and 4 and 5 give
  // n - 2, so 7 vertices of kind 4 make 5. The unknown kind 9 counts like kind 3: 7 / 3 = 2. One
  // vertex of kind 4, or one index of kind 2, must give 0 and not wrap below zero.
  const Case cases[] = {
      {eNullDraw::Vertex2D, 3, 6, 0, 2},         {eNullDraw::Vertex2D, 0, 7, 0, 7},
      {eNullDraw::Vertex2D, 1, 7, 0, 3},         {eNullDraw::Vertex2D, 2, 7, 0, 6},
      {eNullDraw::Vertex2D, 4, 7, 0, 5},         {eNullDraw::Vertex2D, 5, 7, 0, 5},
      {eNullDraw::Vertex2D, 9, 7, 0, 2},         {eNullDraw::Vertex2D, 4, 1, 0, 0},
      {eNullDraw::IndexVertex2D, 3, 4, 6, 2},    {eNullDraw::IndexVertex2D, 2, 4, 1, 0},
      {eNullDraw::FatIndexVertex2D, 3, 4, 6, 2}, {eNullDraw::Vertex3D, 5, 5, 0, 3},
      {eNullDraw::IndexVertex3D, 4, 4, 5, 3},
  };
  // Eight entries cover the largest count in the table, 7, and the indices stay below the 4
  // vertices that the indexed draws pass.
  Vertex2D v2[8] = {};
  FatVertex2D fat[8] = {};
  Vertex3D v3[8] = {};
  const uint16_t indices[8] = {0, 1, 2, 2, 1, 3, 0, 0};
  NullGraphics g;
  int32_t total = 0;
  for (const Case& c : cases) {
    switch (c.call) {
      case eNullDraw::Vertex2D: g.DrawVertex2D(v2, c.vertices, c.kind); break;
      case eNullDraw::IndexVertex2D: g.DrawIndexVertex2D(v2, c.vertices, indices, c.indices, c.kind); break;
      case eNullDraw::FatIndexVertex2D: g.DrawFatIndexVertex2D(fat, c.vertices, indices, c.indices, c.kind); break;
      case eNullDraw::Vertex3D: g.DrawVertex3D(v3, c.vertices, c.kind); break;
      default: g.DrawIndexVertex3D(v3, c.vertices, indices, c.indices, c.kind); break;
    }
    total += static_cast<int32_t>(c.primitives);
  }
  // Draws that make no primitive are recorded too, so 13 cases leave 13 records, with 40
  // primitives in total.
  ASSERT_EQ(g.m_Calls.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const NullDrawCall& r = g.m_Calls[i];
    SCOPED_TRACE(testing::Message() << "draw " << i);
    EXPECT_EQ(r.m_Call, c.call);
    EXPECT_EQ(r.m_Kind, c.kind);
    EXPECT_EQ(r.m_VertexCount, c.vertices);
    EXPECT_EQ(r.m_IndexCount, c.indices);
    EXPECT_EQ(r.m_PrimitiveCount, c.primitives);
  }
  EXPECT_EQ(g.GetDrawCallCount(), static_cast<int32_t>(std::size(cases)));
  EXPECT_EQ(g.GetPrimitiveTotal(), total);

  // Nothing to draw is no call at all.
  g.DrawVertex2D(v2, 0, 3);
  // One missing part is enough to drop a draw: a null vertex or index pointer, or a zero count of
  // either, even when the rest is valid.
  g.DrawVertex2D(nullptr, 6, 3);
  g.DrawIndexVertex2D(v2, 4, nullptr, 6, 3);
  g.DrawIndexVertex2D(v2, 4, indices, 0, 3);
  g.DrawFatIndexVertex2D(fat, 0, indices, 6, 3);
  g.DrawIndexVertex3D(v3, 4, nullptr, 6, 3);
  EXPECT_EQ(g.m_Calls.size(), std::size(cases));

  // A new scene starts the counts again; the records stay for the test to read.
  ASSERT_TRUE(g.BeginScene());
  EXPECT_EQ(g.GetDrawCallCount(), 0);
  EXPECT_EQ(g.GetPrimitiveTotal(), 0);
  EXPECT_EQ(g.m_Calls.size(), std::size(cases));
}

// The records are read only after the last state change. A record therefore has to hold its own
// copy of the states, since one that looked at the device's current values would show the final
// ones in all four draws.
TEST(NullGraphicsDraw, EachRecordHoldsTheStatesItWasDrawnWith) {
  NullGraphics g;
  Image a, b;
  Vertex2D v[6] = {};
  // A new device answers the defaults before SetDefaultRenderStates has been called.
  EXPECT_EQ(Answered(g), States(kDefaults));

  g.SetDefaultRenderStates();
  g.SetTexture(0, &a);
  g.SetTexture(1, &b);
  g.DrawVertex2D(v, 6, 3);
  g.SetAdditive(true);
  g.SetTexture(1, nullptr);
  g.DrawVertex2D(v, 6, 3);
  g.SetAdditive(false);
  g.BeginStencil(1, 1, 0xFF, 0, 2, 0);
  Viewport clip;
  clip.x = 10;
  clip.y = 20;
  clip.width = 100;
  clip.height = 50;
  g.SetViewport(clip);
  g.SetLinearFiltering(false, 0);
  g.DrawVertex2D(v, 6, 3);
  // Ends the stencil only: the fourth draw still expects the clip at x 10 and linear filtering
  // off, both set before the third.
  g.EndStencil();
  g.SetRenderState(10, 2);
  g.SetRenderState(12, 7);  // no such state: ignored
  // Kinds run from 0 to kRenderStates - 1, which is 11, so 12 and -1 are the nearest values
  // outside either end.
  g.SetRenderState(-1, 7);
  g.DrawVertex2D(v, 6, 3);
  ASSERT_EQ(g.m_Calls.size(), 4u);

  // Each expected set builds on the one before, as the device's states do. Additive drawing moves
  // state 1 from 1 to 0 and state 7 from 8 to 3; switching it off brings back state 7 alone.
  std::vector<int32_t> additive = States(kDefaults);
  additive[1] = 0;
  additive[7] = 3;
  std::vector<int32_t> reset = additive;
  reset[7] = 8;  // the default blend again; the alpha test stays off
  std::vector<int32_t> masked = reset;
  // SetRenderState(10, 2) replaced the default 0xF. The two calls with unknown kinds must leave no
  // trace in this set.
  masked[10] = 2;
  struct Expected {
    Image* textures[2];
    std::vector<int32_t> states;
    bool stencil, linear;
    uint32_t x, width;
  };
  const Expected expected[] = {
      {{&a, &b}, States(kDefaults), false, true, 0, NullGraphics::kDefaultWidth},
      {{&a, nullptr}, additive, false, true, 0, NullGraphics::kDefaultWidth},
      {{&a, nullptr}, reset, true, false, 10, 100},
      {{&a, nullptr}, masked, false, false, 10, 100},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(testing::Message() << "draw " << i);
    const NullDrawCall& r = g.m_Calls[i];
    const Expected& e = expected[i];
    EXPECT_EQ(r.m_Textures[0], e.textures[0]);
    EXPECT_EQ(r.m_Textures[1], e.textures[1]);
    EXPECT_EQ(States(r.m_RenderStates), e.states);
    EXPECT_EQ(r.m_Stencil, e.stencil);
    EXPECT_EQ(r.m_LinearFiltering, e.linear);
    EXPECT_EQ(r.m_Viewport.x, e.x);
    EXPECT_EQ(r.m_Viewport.width, e.width);
  }
  EXPECT_EQ(g.m_Calls[2].m_Viewport.y, 20u);
  EXPECT_EQ(g.m_Calls[2].m_Viewport.height, 50u);
  // An unknown kind reads as 0, not as the 7 that was passed for it above.
  EXPECT_EQ(g.GetRenderState(12), 0);

  // The defaults come back, with nothing bound.
  g.SetTexture(0, &b);
  g.BeginStencil(1, 1, 0xFF, 0, 2, 0);
  g.SetDefaultRenderStates();
  EXPECT_EQ(Answered(g), States(kDefaults));
  EXPECT_EQ(g.GetTexture(0), nullptr);
  // Filtering and stencil are kept apart from the numbered states, so Answered does not cover
  // them. Filtering was still off from the third draw, and the stencil was switched on just above.
  EXPECT_TRUE(g.IsLinearFiltering());
  EXPECT_FALSE(g.IsStencilOn());
}

TEST(NullGraphicsDraw, StagesTransformsAndWrapAreAnsweredBack) {
  NullGraphics g;
  // Until the default stages are set, a valid stage and kind answer with the unset marker.
  EXPECT_EQ(g.GetTexStage(0, 4), NullGraphics::kUnsetStage);
  g.SetDefaultTextureStages();
  // The position in the table is the kind, so kinds 4 and 5 of stage 0 are both 2.
  const int32_t stage0[] = {9, 7, 9, 7, 2, 2};
  for (int32_t kind = 0; kind < 6; ++kind) EXPECT_EQ(g.GetTexStage(0, kind), stage0[kind]) << kind;
  EXPECT_EQ(g.GetTexStage(1, 4), 6) << "stage 1 off";
  g.SetTexStage(1, 4, 3);
  g.SetTexStage(2, 4, 3);  // no stage 2
  g.SetTexStage(0, 7, 3);  // no kind 7
  EXPECT_EQ(g.GetTexStage(1, 4), 3);
  // Writes to a stage or kind that does not exist are dropped, and reading them back gives 0, not
  // the 3 that was passed.
  EXPECT_EQ(g.GetTexStage(2, 4), 0);
  EXPECT_EQ(g.GetTexStage(0, 7), 0);

  math::Mat4 world;
  world.m[3][0] = 0.25f;
  g.SetTransform(0, world);
  g.SetTransform(11, world);  // no such transform
  EXPECT_EQ(g.GetTransform(0).m[3][0], 0.25f);
  // Setting one transform leaves the others alone.
  EXPECT_EQ(g.GetTransform(2).m[3][0], 0.0f);
  EXPECT_EQ(g.GetTransform(11).m[0][0], 1.0f) << "identity for an unknown kind";

  // The two directions get different values, so mixing them up would show, and stage 0 is read to
  // see that wrap is kept for each stage.
  g.SetTextureWrap(1, true, false);
  EXPECT_TRUE(g.GetTextureWrapU(1));
  EXPECT_FALSE(g.GetTextureWrapV(1));
  EXPECT_FALSE(g.GetTextureWrapU(0));
}

TEST(NullGraphicsFrames, TheWindowSizeIsTheBackBufferAndTheGameArea) {
  NullGraphics g;
  // The device has a size of its own before InitWindow is called.
  EXPECT_EQ(g.GetWidth(), 1366u);
  EXPECT_EQ(g.GetBackBufferHeight(), 768u);
  EXPECT_EQ(g.GetViewport().width, 1366u);
  EXPECT_FALSE(g.IsFullscreen());
  ASSERT_TRUE(g.Init());
  ASSERT_TRUE(g.InitWindow(800, 600, false));
  EXPECT_EQ(g.GetWidth(), 800u);
  EXPECT_EQ(g.GetHeight(), 600u);
  EXPECT_EQ(Graphics::Screen().m_Width, 800u);
  EXPECT_EQ(g.GetViewport().height, 600u);
  ASSERT_TRUE(g.ResetWindow(1024, 768, true));
  EXPECT_TRUE(g.IsFullscreen());
  int32_t w = 0, h = 0;
  // The answer is the current window size: 1024 x 768 is 4:3, yet the wide-screen query returns it
  // too.
  EXPECT_EQ(g.GetBestWideScreenRes(&w, &h, true), 1);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  g.GetBest43ScreenRes(&w, &h, false);
  EXPECT_EQ(w, 1024);
  uint32_t memory = 0;
  EXPECT_TRUE(g.GetAvailableTextureMem(&memory, true));
  EXPECT_EQ(memory, 512u);
  EXPECT_TRUE(g.IsDeviceUsable());
  EXPECT_FALSE(g.IsDeviceLost());
}

TEST(NullGraphicsFrames, ScenesClearsAndPresentsAreCounted) {
  NullGraphics g;
  // The counter is shared by the process and may already have moved, so only the difference is
  // checked.
  const uint32_t frames = Graphics::Screen().m_FrameCounter;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(g.BeginScene());
    EXPECT_TRUE(g.IsInScene());
    g.Clear(0, 1.0f, 0, true, false, false);
    g.Clear(0, 1.0f, 0, false, false, false);  // clears nothing
    g.EndScene();
    EXPECT_FALSE(g.IsInScene());
    EXPECT_TRUE(g.Present());
  }
  EXPECT_EQ(g.m_ScenesBegun, 3);
  EXPECT_EQ(g.m_ScenesEnded, 3);
  // Six calls to Clear count as three, since those with all three flags false do not count.
  EXPECT_EQ(g.m_Clears, 3);
  EXPECT_EQ(g.m_Presents, 3);
  EXPECT_EQ(Graphics::Screen().m_FrameCounter, frames + 3);
  EXPECT_TRUE(g.m_Calls.empty()) << "no pixel offsets, no bars";
}

// The bars around an offset game area are drawn at the end of the scene, as
// one untextured list of two or four quads.
TEST(NullGraphicsFrames, OffsetGameAreasGetTheirBarsAtTheEndOfTheScene) {
  struct Case {
    int32_t x, y;
    uint32_t vertices;  // 0: no draw
  };
  // An offset in one direction gives two quads of 6 vertices, 12 in all, and an offset in both
  // gives four, 24. A negative offset draws no bars.
  const Case cases[] = {{0, 0, 0}, {8, 0, 12}, {0, 6, 12}, {8, 6, 24}, {-3, 0, 0}};
  Image image;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // A new device for each case starts with no records, so the bars are the first one.
    NullGraphics g;
    g.SetPixelOffsets(c.x, c.y);
    ASSERT_TRUE(g.BeginScene());
    EXPECT_EQ(Graphics::Screen().m_PixelOffsetX, c.x);
    EXPECT_EQ(Graphics::Screen().m_PixelOffsetY, c.y);
    // Bound on purpose: the bars have to be recorded without a texture although the scene left one
    // on stage 0.
    g.SetTexture(0, &image);
    g.EndScene();
    // Stops the test if the record is absent, since the lines below read the first one.
    ASSERT_EQ(g.m_Calls.size(), c.vertices ? 1u : 0u);
    if (!c.vertices) continue;
    const NullDrawCall& bars = g.m_Calls[0];
    EXPECT_EQ(bars.m_VertexCount, c.vertices);
    EXPECT_EQ(bars.m_Kind, 3);
    EXPECT_EQ(bars.m_PrimitiveCount, c.vertices / 3);
    EXPECT_EQ(bars.m_Textures[0], nullptr);
  }
}

TEST(NullGraphicsFrames, AScreenshotIsDroppedAtTheEndOfTheScene) {
  static int calls = 0;
  NullGraphics g;
  ScreenshotJob* job = g.QueueScreenshot("shots/Full.Shot.PNG", 0, [](ScreenshotJob*) { ++calls; }, 1);
  ASSERT_NE(job, nullptr);
  // Only the last extension is cut, in capitals or not: "Full.Shot.PNG" becomes "Full.Shot".
  EXPECT_EQ(job->m_BasePath, "shots/Full.Shot");
  // The dot in the folder name is no extension, so this path stays whole. This second request is
  // the one the log line at the end names.
  EXPECT_EQ(g.QueueScreenshot("shots.d/plain", 0, nullptr, 2)->m_BasePath, "shots.d/plain");
  testutil::LogCapture log;
  ASSERT_TRUE(g.BeginScene());
  g.EndScene();
  // The end of the scene clears the request without running its callback, so a caller waiting for
  // the callback gets no answer on this device.
  EXPECT_EQ(g.GetPendingScreenshot(), nullptr);
  EXPECT_EQ(calls, 0) << "nothing was taken";
  EXPECT_EQ(log.Count(util::MSG_COMMENT, "No screenshot on the null graphics device: shots.d/plain"), 1);
}

}  // namespace
