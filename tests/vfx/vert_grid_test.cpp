// The vertex grids on the recording device: the mesh's vertices and index
// arrays, the sizes a grid takes or refuses, the swirl's angles with its
// border fixed and its winding kept where it folds, and the alpha zones.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/dd/manager.h"
#include "engine/vfx/vfx_vertgrid.h"
#include "tests/ui/sprite_test_support.h"
#include "tests/util/log_capture.h"

namespace {

using math::Vec2;
using vfx::VFXAlphaGrid;
using vfx::VFXSwirlGrid;
using vfx::VFXVertGrid;

// A triangle list without the winding fix, which no grid kind of its own draws.
class ListGrid : public VFXVertGrid {
 public:
  ListGrid() : VFXVertGrid(nullptr) {}
  // Makes the base class write a triangle list, so that its order can be compared with the
  // swirl's, which also turns triangles.
  bool UseStrip() const override { return false; }
};

class VertGridTest : public spritetest::SpriteTest {
 protected:
  // The screen size is set after the base set-up so that this one holds. At 100 x 100 a unit of
  // the grid is 100 pixels and the aspect is 1; tests that need another size set it themselves.
  void SetUp() override {
    SpriteTest::SetUp();
    Graphics::SetScreenSize(100, 100);
  }

  // Builds the mesh without drawing it and returns just the indices written, with the screen
  // vertices as an extra if asked for. The grid must have its size already.
  static std::vector<uint16_t> Indices(const VFXVertGrid& grid, std::vector<Vertex2D>* vertices = nullptr) {
    std::vector<Vertex2D> v(grid.VertexCount());
    // The number of indices is known only after BuildMesh, so the array starts at the full scratch
    // size and is cut to n below.
    std::vector<uint16_t> i(Graphics::kScratchIndices);
    uint32_t n = 0;
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(grid.BuildMesh(Vec2(0.0f, 0.0f), 1.0f, v.data(), i.data(), &n));
    i.resize(n);
    if (vertices) *vertices = v;
    return i;
  }
};

// Vertices are numbered row by row, so 2 x 1 cells have 0 to 2 on top and 3 to 5 below. A strip
// repeats its first index, then alternates upper and lower: 0, 0, 3, 1, 4, 2, 5. The next row
// starts at the right where the last one ended, with 5, 5, 8, and runs back to 6; the repeated
// indices give triangles without area at the turn.
TEST_F(VertGridTest, StripsSnakeDownTheRowsAndListsFixTheirWinding) {
  struct Case {
    const char* what;
    VFXVertGrid* grid;
    int32_t columns, rows;  // cells
    std::vector<uint16_t> indices;
  };
  // The cases hold pointers to these grids, so they are declared first and outlive the table.
  VFXVertGrid plain(nullptr), plainTall(nullptr), plainSmall(nullptr);
  VFXSwirlGrid swirl(nullptr);
  ListGrid list;
  const Case cases[] = {
      {"strip of one row pair", &plain, 2, 1, {0, 0, 3, 1, 4, 2, 5}},
      {"strip back from the right on odd rows", &plainTall, 2, 2, {0, 0, 3, 1, 4, 2, 5, 5, 5, 8, 4, 7, 3, 6}},
      {"strip of one cell", &plainSmall, 1, 1, {0, 0, 2, 1, 3}},
      {"list as built", &list, 1, 1, {0, 1, 3, 0, 3, 2}},
      // The unfolded mesh winds the other way on screen, so both triangles turn.
      {"swirl list, winding turned", &swirl, 1, 1, {0, 3, 1, 0, 2, 3}},
  };
  for (const Case& c : cases) {
    c.grid->SetSize(c.columns, c.rows);
    EXPECT_EQ(Indices(*c.grid), c.indices) << c.what;
  }
  // Mirrored, as where the swirl folds the mesh over, the swirl keeps the order.
  for (int32_t row = 0; row < 2; ++row) {
    // The swirl still has the 1 x 1 cells of the last case, hence two columns and two rows of
    // vertices. Swapping left and right reverses the winding on screen.
    for (int32_t column = 0; column < 2; ++column) swirl.At(column, row).position.x = 1.0f - swirl.At(column, row).position.x;
  }
  // The same order as the plain list: the swirl decides from where the vertices are now, not by
  // turning every triangle.
  EXPECT_EQ(Indices(swirl), (std::vector<uint16_t>{0, 1, 3, 0, 3, 2}));
}

TEST_F(VertGridTest, RenderPlacesColoursAndMapsEveryVertexInOneDraw) {
  VFXVertGrid grid(nullptr);
  grid.SetSize(4, 2);
  grid.m_Origin = Vec2(0.1f, 0.2f);
  grid.m_Size = Vec2(0.5f, 0.4f);
  // Multiplied with the vertex colour: (1, 0.5, 1, 0.5) x (0.5, 1, 0, 1) = (0.5, 0.5, 0, 0.5). A
  // half becomes 127.5, cut to 0x7F, and alpha goes into the top byte: 0x7F7F7F00.
  grid.m_Colour = math::Vec4(1.0f, 0.5f, 1.0f, 0.5f);
  grid.At(1, 1).colour = math::Vec4(0.5f, 1.0f, 0.0f, 1.0f);
  // Added after scaling and rounding, so the zoom of 2 does not double it: vertex (1, 1) lands at
  // 0.125 x 200 + 7 = 32.
  Graphics::Screen().m_PixelOffsetX = 7;
  // The texture window runs from 0.25 to 0.75 across, so column 1 of 4 gets u = 0.25 + 0.5 / 4 =
  // 0.375.
  grid.SetCacheTexture(nullptr, Vec2(0.25f, 0.0f), Vec2(0.75f, 0.5f));
  grid.Render(Vec2(0.1f, 0.0f), 2.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  const NullDrawCall& draw = graphics->m_Calls.back();
  EXPECT_EQ(draw.m_Call, eNullDraw::IndexVertex2D);
  EXPECT_EQ(draw.m_Kind, 4);
  EXPECT_EQ(draw.m_VertexCount, 15u);
  // Two rows of cells, each with an upper and a lower index for 5 columns and one repeated at the
  // start: 22.
  EXPECT_EQ(draw.m_IndexCount, 2u * (2u * 5u + 1u));
  ASSERT_EQ(draw.m_Vertices2D.size(), 15u);
  struct Probe {
    int32_t column, row;
    float x, y, u, v;
    uint32_t colour;
  } probes[] = {
      // x = floor((0.1 + 0.5 * j / 4 - 0.1) * 2 * 100 + 0.5) + 7; y = floor((0.2 + 0.4 * i / 2) * 200 + 0.5)
      {0, 0, 7.0f, 40.0f, 0.25f, 0.0f, 0x7FFF7FFFu},
      {1, 1, 32.0f, 80.0f, 0.375f, 0.25f, 0x7F7F7F00u},
      {4, 2, 107.0f, 120.0f, 0.75f, 0.5f, 0x7FFF7FFFu},
  };
  for (const Probe& p : probes) {
    const Vertex2D& v = draw.m_Vertices2D[static_cast<size_t>(p.row * 5 + p.column)];
    EXPECT_FLOAT_EQ(v.x, p.x) << p.column << "," << p.row;
    EXPECT_FLOAT_EQ(v.y, p.y) << p.column << "," << p.row;
    EXPECT_FLOAT_EQ(v.z, 0.0f);
    EXPECT_FLOAT_EQ(v.rhw, 1.0f);
    EXPECT_FLOAT_EQ(v.u, p.u) << p.column << "," << p.row;
    EXPECT_FLOAT_EQ(v.v, p.v) << p.column << "," << p.row;
    EXPECT_EQ(v.colour, p.colour) << p.column << "," << p.row;
  }
  VFXSwirlGrid swirl(nullptr);
  swirl.SetSize(4, 2);
  swirl.Render(Vec2(0.0f, 0.0f), 1.0f);
  // The swirl draws a list, with a different kind value from the strip above and six indices for
  // each of its 8 cells.
  EXPECT_EQ(graphics->m_Calls.back().m_Kind, 3);
  EXPECT_EQ(graphics->m_Calls.back().m_IndexCount, 6u * 4u * 2u);
  VFXVertGrid empty(nullptr);
  empty.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(graphics->m_Calls.size(), 2u) << "a grid without vertices draws nothing";
}

// Sizes are asked for in cells but limited in vertices, one more each way: 199 x 99 cells are 200
// x 100 = 20,000 and fit, while 200 x 99 make 20,100 and are refused.
TEST_F(VertGridTest, SizesOutsideOneDrawAreRefusedAndZeroChangesNothing) {
  struct Case {
    int32_t columns, rows;
    int32_t expectColumns, expectRows;  // vertices afterwards, from a 3 x 3 grid
    bool refused;
  } cases[] = {
      {0, 5, 3, 3, false},         {5, 0, 3, 3, false},        {1, 1, 2, 2, false},
      {199, 99, 200, 100, false},  // exactly the 20,000 vertices of the shared array
      {200, 99, 3, 3, true},       {-4, 2, 3, 3, true},        {30, 30, 31, 31, false},
  };
  for (const Case& c : cases) {
    VFXVertGrid grid(nullptr);
    grid.SetSize(2, 2);
    // A marker no fresh grid would hold: if it survives, SetSize left the vertices alone; if it is
    // gone, they were laid out anew.
    grid.At(1, 1).position = Vec2(9.0f, 9.0f);
    testutil::LogCapture log;
    grid.SetSize(c.columns, c.rows);
    EXPECT_EQ(grid.m_Columns, c.expectColumns) << c.columns << "x" << c.rows;
    EXPECT_EQ(grid.m_Rows, c.expectRows) << c.columns << "x" << c.rows;
    EXPECT_EQ(grid.m_Vertices.size(), size_t(c.expectColumns) * size_t(c.expectRows));
    const bool unchanged = c.expectColumns == 3 && c.expectRows == 3;
    if (unchanged) EXPECT_FLOAT_EQ(grid.At(1, 1).position.x, 9.0f) << "kept";
    else EXPECT_FLOAT_EQ(grid.At(1, 1).position.x, 1.0f / float(c.expectColumns - 1)) << "reset";
    // A zero is passed over silently, while a negative or too large size is reported once. Both
    // leave the grid as it was.
    EXPECT_EQ(log.Count(util::MSG_ERROR, "A vertex grid of " + std::to_string(c.columns) + " x " +
                                             std::to_string(c.rows) + " cells does not fit one draw; it stays 3 x 3"),
              c.refused ? 1 : 0);
  }
}

TEST_F(VertGridTest, SwirlTurnsTheInteriorByProgressAndFallOffWhileTheBorderStays) {
  // Vertex (15, 12) rests at (0.5, 0.4), 0.1 above the centre, 0.8 of the
  // radius in from the rim: it turns by 0.8 x 540 degrees times the progress.
  auto turned = [](float degrees) {
    // The rounded factor is deliberate in effect: at 432 degrees a more exact one would move the
    // vertex by about 0.00014, far over the 1e-5 allowed below.
    const float r = degrees * 0.01745f;
    // The vertex starts straight above the centre, so 0 degrees gives back (0.5, 0.4), and growing
    // angles carry it clockwise, as y points down.
    return Vec2(0.5f + 0.1f * std::sin(r), 0.5f - 0.1f * std::cos(r));
  };
  struct Case {
    const char* what;
    bool reverse;
    // The duration is 1 s, so this is also the share of the run. A forward half gives 0.5 x 0.8 x
    // 540 = 216 degrees; the reversed step of 2.0 overshoots and must stop at the untwisted end.
    float step;
    Vec2 at12;
  } cases[] = {
      {"half way", false, 0.5f, turned(216.0f)},
      {"full twist of 540 degrees", false, 1.0f, turned(432.0f)},
      {"reversed starts twisted", true, 0.0f, turned(432.0f)},
      {"reversed ends untwisted", true, 2.0f, {0.5f, 0.4f}},
  };
  for (const Case& c : cases) {
    VFXSwirlGrid swirl(nullptr);
    swirl.SetSize(30, 30);
    swirl.m_MaxAngle = 540.0f;
    swirl.Start(1.0f, c.reverse, true);
    // Even a tick of 0 has to place the vertices, or the reversed swirl would show its first frame
    // flat.
    swirl.Tick(c.step);
    EXPECT_NEAR(swirl.At(15, 12).position.x, c.at12.x, 1e-5f) << c.what;
    EXPECT_NEAR(swirl.At(15, 12).position.y, c.at12.y, 1e-5f) << c.what;
    EXPECT_FLOAT_EQ(swirl.At(15, 15).position.x, 0.5f) << c.what << ": the centre does not move";
    // Outside the inscribed circle nothing turns; the border never does.
    EXPECT_EQ(swirl.At(2, 2).position.x, swirl.At(2, 2).rest.x) << c.what;
    for (int32_t k = 0; k < 31; ++k) {
      // Visits the top, bottom, left and right edge for each k. A border vertex that moved would
      // tear the picture's frame, so the comparison is exact.
      for (const auto& [column, row] : {std::pair{k, 0}, std::pair{k, 30}, std::pair{0, k}, std::pair{30, k}}) {
        const VFXVertGrid::Vertex& v = swirl.At(column, row);
        ASSERT_EQ(v.position.x, v.rest.x) << c.what << " border " << column << "," << row;
        ASSERT_EQ(v.position.y, v.rest.y) << c.what << " border " << column << "," << row;
      }
    }
  }
}

TEST_F(VertGridTest, AFoldedSwirlStillReachesTheDeviceWithOneWinding) {
  // A cell is about 33 pixels wide here, against 3 at 100 x 100, so rounding to whole pixels
  // flattens few triangles.
  Graphics::SetScreenSize(1000, 1000);
  VFXSwirlGrid swirl(nullptr);
  swirl.SetSize(30, 30);
  swirl.m_MaxAngle = 540.0f;
  swirl.Start(1.0f, false, true);
  swirl.Tick(0.7f);
  std::vector<Vertex2D> v;
  const std::vector<uint16_t> indices = Indices(swirl, &v);
  ASSERT_EQ(indices.size(), 6u * 30u * 30u);
  int32_t backwards = 0, degenerate = 0;
  for (size_t t = 0; t < indices.size(); t += 3) {
    const Vertex2D &a = v[indices[t]], &b = v[indices[t + 1]], &c = v[indices[t + 2]];
    // The sign gives the winding. The unfolded order 0, 3, 1 runs (0, 0), (1, 1), (1, 0) and
    // yields -1 x 1 - 1 x 0 = -1; the order 0, 1, 3 yields +1 and would count as backwards.
    const float cross = (c.y - b.y) * (b.x - a.x) - (b.y - a.y) * (c.x - b.x);
    if (cross > 0.0f) ++backwards;
    if (cross == 0.0f) ++degenerate;
  }
  EXPECT_EQ(backwards, 0);
  // Triangles squeezed to zero area have no winding and are counted apart. Without this limit a
  // fully collapsed mesh would pass the check above.
  EXPECT_LT(degenerate, 100) << "most of the twisted cells keep an area";
}

TEST_F(VertGridTest, SwirlIgnoresSmallGridsAndReportsAZeroRadius) {
  VFXSwirlGrid small(nullptr);
  small.SetSize(1, 1);
  small.Start(1.0f, false, true);
  small.Tick(1.0f);
  // All four vertices of a single cell belong to the border, so there is no interior to turn.
  for (const VFXVertGrid::Vertex& v : small.m_Vertices) EXPECT_EQ(v.position.x, v.rest.x);
  VFXSwirlGrid flat(nullptr);
  flat.SetSize(4, 4);
  // With every rest position on the centre the radius comes out as 0, and the fall-off has nothing
  // to divide by.
  for (VFXVertGrid::Vertex& v : flat.m_Vertices) v.rest = Vec2(0.5f, 0.5f);
  testutil::LogCapture log;
  flat.Tick(0.5f);
  EXPECT_EQ(log.Count(util::MSG_FATAL, "--- PROGRAMMER ASSERT!!! ---"), 1);
  // The positions set by SetSize remain, column 1 of 4 at 0.25, although the rest positions were
  // changed.
  EXPECT_FLOAT_EQ(flat.At(1, 1).position.x, 0.25f) << "vertices unchanged";
  // A start without restart keeps the time already run, clipped to the new duration.
  VFXSwirlGrid timed(nullptr);
  timed.Start(4.0f, false, true);
  timed.Tick(1.0f);
  timed.Start(2.0f, true, false);
  EXPECT_FLOAT_EQ(timed.m_Timer.m_Duration, 2.0f);
  // After 1 s of 4 there were 3 s left, more than the new duration, so they are cut to 2.
  EXPECT_FLOAT_EQ(timed.m_Timer.m_Remaining, 2.0f);
  EXPECT_TRUE(timed.m_Reverse);
  // A duration of 0 leaves the timer as it is, but the direction is still taken over.
  timed.Start(0.0f, false, false);
  EXPECT_FLOAT_EQ(timed.m_Timer.m_Duration, 2.0f);
  EXPECT_FALSE(timed.m_Reverse);
}

// The darkness rises from 0 at the inner edge to the intensity at the radius. With inner 0.5 the
// clear part reaches 0.25, so vertex (3, 3) at distance 0.354 gets (0.354 - 0.25) / 0.25 = 0.41.
// On the 200 x 100 screen the distance across is halved: 0.5 counts as 0.25, half the radius,
// hence 0.5.
TEST_F(VertGridTest, AlphaZonesClearFallOffAndInvert) {
  // A 5 x 5 grid at 0, 0.25 .. 1; one zone at the centre of radius 0.5.
  struct Probe {
    int32_t column, row;
    float alpha;
  };
  struct Case {
    const char* what;
    float inner, intensity;
    bool invert, enabled;
    uint32_t screenWidth;
    std::vector<Probe> probes;
  };
  const float diagonal = std::sqrt(0.125f);  // vertex (3, 3) from the centre
  const Case cases[] = {
      {"fall-off from half the radius", 0.5f, 1.0f, false, true, 100,
       {{2, 2, 0.0f}, {3, 2, 0.0f}, {3, 3, (diagonal - 0.25f) / 0.25f}, {4, 2, 1.0f}, {0, 0, 1.0f}}},
      {"hard disc", 1.0f, 1.0f, false, true, 100, {{2, 2, 0.0f}, {3, 3, 0.0f}, {4, 2, 1.0f}}},
      {"linear from the centre", 0.0f, 1.0f, false, true, 100, {{3, 2, 0.5f}, {3, 3, diagonal / 0.5f}}},
      {"intensity scales the darkness", 0.0f, 0.5f, false, true, 100, {{2, 2, 0.0f}, {3, 2, 0.25f}, {4, 4, 0.5f}}},
      {"intensity 0 clears everything", 0.5f, 0.0f, false, true, 100, {{0, 0, 0.0f}, {2, 2, 0.0f}, {4, 2, 0.0f}}},
      {"inverted", 0.0f, 1.0f, true, true, 100, {{2, 2, 1.0f}, {3, 2, 0.5f}, {4, 2, 0.0f}}},
      {"disabled zone is all intensity", 0.0f, 0.5f, false, false, 100, {{2, 2, 0.5f}, {4, 4, 0.5f}}},
      {"across scaled by height over width", 0.0f, 1.0f, false, true, 200, {{4, 2, 0.5f}, {2, 4, 1.0f}}},
  };
  for (const Case& c : cases) {
    Graphics::SetScreenSize(c.screenWidth, 100);
    VFXAlphaGrid grid(nullptr);
    grid.SetSize(4, 4);
    grid.m_Invert = c.invert;
    VFXAlphaGrid::Zone* zone = grid.AddZone(Vec2(0.5f, 0.5f), 0.5f, c.inner);
    ASSERT_NE(zone, nullptr);
    // A new zone has intensity 0, which clears the whole grid, so the value has to be set for the
    // shape to show.
    zone->intensity = c.intensity;
    zone->enabled = c.enabled;
    // The zone's fields were written directly; binding the texture is the step that brings the
    // vertex colours up to date.
    grid.SetSpriteTexture(nullptr, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    EXPECT_FALSE(grid.m_Dirty) << "the binding recomputed";
    for (const Probe& p : c.probes) {
      EXPECT_NEAR(grid.At(p.column, p.row).colour.w, p.alpha, 1e-5f) << c.what << " at " << p.column << "," << p.row;
    }
  }
}

TEST_F(VertGridTest, ImageZonesClearTheOpaqueShapeAndZonesComeAndGo) {
  Graphics::SetScreenSize(64, 64);
  // Opaque on its right half only; 32 x 32 texels are half the screen.
  Picture("half.png", 32, 32, [](uint32_t x, uint32_t) { return x < 16 ? 0x00000000u : 0xFF00FF00u; }, true);
  VFXAlphaGrid grid(nullptr);
  grid.SetSize(8, 8);
  // The radius is kept small on purpose of the probes: (5, 4) is 0.125 away and outside the disc
  // of 0.1, so its zero can come only from the picture.
  VFXAlphaGrid::Zone* zone = grid.AddZone(Vec2(0.5f, 0.5f), 0.1f, 0.0f);
  ASSERT_NE(zone, nullptr);
  zone->intensity = 1.0f;
  zone->sprite = std::make_unique<ui::UISprite>();
  ASSERT_TRUE(zone->sprite->SetFromPath("half.png", false, true));
  // Needed after writing to the zone by hand, since plain field writes do not recompute the grid.
  grid.Recompute();
  // The sprite spans 0.25 .. 0.75 centred on the zone; its right half hides the darkness.
  struct Probe {
    int32_t column, row;
    float alpha;
  } probes[] = {{5, 4, 0.0f}, {3, 4, 1.0f}, {5, 7, 1.0f}, {0, 0, 1.0f}};
  for (const Probe& p : probes) EXPECT_FLOAT_EQ(grid.At(p.column, p.row).colour.w, p.alpha) << p.column << "," << p.row;
  // In rect mode the corners place it: the opaque half now covers 0.5 .. 1 across the top.
  zone->rectMode = true;
  zone->corner1 = Vec2(0.0f, 0.0f);
  zone->corner2 = Vec2(1.0f, 0.5f);
  grid.Recompute();
  // Vertex (6, 1) is at (0.75, 0.125), in the opaque right half. (6, 6) lies below the rectangle,
  // and (2, 1) falls on the transparent half.
  EXPECT_FLOAT_EQ(grid.At(6, 1).colour.w, 0.0f);
  EXPECT_FLOAT_EQ(grid.At(6, 6).colour.w, 1.0f);
  EXPECT_FLOAT_EQ(grid.At(2, 1).colour.w, 1.0f);

  // A radius this close to zero is refused: the caller gets null and no zone is added, as the
  // count of 2 below confirms.
  EXPECT_EQ(grid.AddZone(Vec2(0.0f, 0.0f), 0.000005f, 0.5f), nullptr);
  VFXAlphaGrid::Zone* clamped = grid.AddZone(Vec2(0.0f, 0.0f), 0.2f, 3.0f);
  ASSERT_NE(clamped, nullptr);
  EXPECT_FLOAT_EQ(clamped->inner, 1.0f);
  EXPECT_FLOAT_EQ(clamped->scale, 1.0f);
  EXPECT_FLOAT_EQ(clamped->intensity, 0.0f);
  EXPECT_TRUE(clamped->enabled);
  VFXAlphaGrid::Zone stranger;
  // Cleared by hand so that a change made by the next call can be seen.
  grid.m_Dirty = false;
  grid.RemoveZone(&stranger, false);
  EXPECT_EQ(grid.m_Zones.size(), 2u);
  EXPECT_FALSE(grid.m_Dirty) << "a zone of no grid changes nothing";
  grid.RemoveZone(clamped, true);
  EXPECT_EQ(grid.m_Zones.size(), 1u);
  // Removing a zone just marks the grid; the alphas are computed again later.
  EXPECT_TRUE(grid.m_Dirty);
}

TEST_F(VertGridTest, HitTestBlendsTheCellCornersAndDebugDrawMarksEachVertex) {
  VFXVertGrid grid(nullptr);
  EXPECT_FALSE(grid.HitTest(Vec2(0.5f, 0.5f), 0.0f)) << "no vertices";
  grid.SetSize(2, 2);
  grid.m_Origin = Vec2(0.2f, 0.2f);
  grid.m_Size = Vec2(0.4f, 0.4f);
  // With every other alpha at 0 the result is simply the weight of the one opaque corner.
  for (VFXVertGrid::Vertex& v : grid.m_Vertices) v.colour.w = 0.0f;
  grid.At(2, 2).colour.w = 1.0f;  // the bottom-right corner
  struct Case {
    Vec2 point;
    float threshold;
    bool hit;
  } cases[] = {
      {{0.5f, 0.5f}, 0.2f, true},   // a quarter of the way in: 0.25 from the corner
      {{0.5f, 0.5f}, 0.3f, false},
      {{0.59f, 0.59f}, 0.9f, true},  // next to the far corner: 0.95 x 0.95
      {{0.3f, 0.3f}, 0.0f, false},  // the first cell's corners are all clear
      {{0.7f, 0.5f}, 0.0f, false},  // outside the grid
  };
  // Point (0.5, 0.5) is 0.75 along the grid, or 1.5 cells: the middle of the last cell, alpha 0.5
  // x 0.5 = 0.25. At (0.3, 0.3) the alpha is 0 against a threshold of 0 and misses, so a hit needs
  // more than the threshold.
  for (const Case& c : cases) EXPECT_EQ(grid.HitTest(c.point, c.threshold), c.hit) << c.point.x << "," << c.point.y;
  grid.m_Size = Vec2(0.0f, 0.4f);
  // Any alpha beats -1, so the miss can come only from the check for an empty size, which also
  // avoids dividing by the width.
  EXPECT_FALSE(grid.HitTest(Vec2(0.2f, 0.5f), -1.0f)) << "no width";

  // The line list is shared by the whole process, so it is emptied before counting and again at
  // the end.
  dd::Manager::Instance().Clear();
  grid.m_Size = Vec2(0.4f, 0.4f);
  grid.DebugDraw(Vec2(0.2f, 0.0f), 1.0f);
  ASSERT_EQ(dd::Manager::Instance().GetLineCount(), 9u);
  // One line per vertex in row order makes index 8 the bottom-right vertex: (0.6, 0.6) less the
  // offset of 0.2 across is (0.4, 0.6), with the mark reaching 0.01 to either side.
  const dd::Line2D& last = dd::Manager::Instance().GetLine(8);
  EXPECT_EQ(last.m_Colour, 0xFF00FF00u);
  EXPECT_FLOAT_EQ(last.m_From.x, 0.4f - 0.01f);
  EXPECT_FLOAT_EQ(last.m_To.y, 0.6f + 0.01f);
  dd::Manager::Instance().Clear();
}

}  // namespace
