// Soft bodies: the springs each kind builds, the pins of every clamping name,
// the fixed step and its damping, the floor, the tension limits, the reset's
// reshaping, drawing as a mesh or a ribbon, and damaged files.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "tests/util/log_capture.h"
#include "tests/vfx/softbody_support.h"

namespace {

using math::Vec2;
using vfx::SFXSoftbody;

// Writes a small body file for a case, loads it into a new SFXSoftbody, drives it with Tick, Reset
// or Render, and compares the masses, springs, log messages or recorded draw calls with values
// worked out by hand. A body has to be loaded before its masses can be moved, and ticked before a
// change of pose or speed shows. The 100 x 50 picture on a 1000 x 500 screen makes a body 0.1 of
// the screen wide and high, the base of the expected positions. The cases of a test reuse one file
// name, so File overwrites the text just before Load reads it.
class SoftbodyBodyTest : public softbodytest::SoftbodyTest {};

// The 3 x 3 counts are sums of the spring sets: cloth has structural and shear (12 + 8 = 20),
// paper adds bending (27), rigid and flag add the whole-body springs (33). In a single line the
// shear springs drop out: cloth 1 x 6 keeps 5 between neighbours, paper 6 x 1 has those 5 plus 4
// that skip one mass. "CLOTH" shows that the type's letter case does not matter.
TEST_F(SoftbodyBodyTest, SpringSetsOfEachType) {
  struct Case {
    const char* type;
    int32_t columns, rows;
    size_t springs;
  };
  // 3 x 3: 12 structural, 8 shear, 7 bending, 6 whole-body springs.
  const Case cases[] = {{"paper", 3, 3, 27}, {"cloth", 3, 3, 20}, {"rigid", 3, 3, 33}, {"CLOTH", 3, 3, 20},
                        {"flag", 3, 3, 33},  {"cloth", 1, 6, 5},  {"paper", 6, 1, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SFXSoftbody body(true);
    ASSERT_TRUE(body.Load(File("k.sbd", std::string("Type = \"") + c.type + "\", Width = " + std::to_string(c.columns) +
                                            ", Height = " + std::to_string(c.rows)),
                          false));
    ASSERT_TRUE(body.IsBuilt());
    EXPECT_EQ(body.GetMasses().size(), size_t(c.columns * c.rows));
    EXPECT_EQ(body.GetSprings().size(), c.springs);
    // A spring rests at the distance its masses were created at.
    for (const auto& s : body.GetSprings()) {
      EXPECT_FLOAT_EQ(s->restLength, (s->a->home - s->b->home).Length());
    }
  }
}

TEST_F(SoftbodyBodyTest, EveryClampingNamePinsItsMasses) {
  using Pinned = std::function<bool(int32_t c, int32_t r)>;
  struct Case {
    const char* name;
    // Tells for a column and a row whether the mass there must be pinned. As a predicate it also
    // covers the masses that must stay free.
    Pinned pinned;
  };
  // A body 5 masses across and 4 down.
  const Case cases[] = {
      {"top", [](int32_t, int32_t r) { return r == 0; }},
      {"TOP", [](int32_t, int32_t r) { return r == 0; }},
      {"bottom", [](int32_t, int32_t r) { return r == 3; }},
      {"left", [](int32_t c, int32_t) { return c == 0; }},
      {"right", [](int32_t c, int32_t) { return c == 4; }},
      {"flag_left", [](int32_t c, int32_t r) { return c == 0 && (r == 0 || r == 3); }},
      {"flag_right", [](int32_t c, int32_t r) { return c == 4 && (r == 0 || r == 3); }},
      {"flag_top", [](int32_t c, int32_t r) { return r == 0 && (c == 0 || c == 4); }},
      {"banner", [](int32_t c, int32_t r) { return (c == 0 || c == 4) && (r == 0 || r == 3); }},
      {"", [](int32_t, int32_t) { return false; }},
      {"middle", [](int32_t, int32_t) { return false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SFXSoftbody body(true);
    // An empty or unknown clamping name is no load error: the body loads and simply has no pins.
    ASSERT_TRUE(body.Load(File("p.sbd", std::string("Type = \"cloth\", Width = 5, Height = 4, Clamping = \"") + c.name +
                                            "\""),
                          false));
    // Goes through all 20 masses, so one pin too many fails as surely as one missing.
    for (int32_t r = 0; r < 4; ++r) {
      for (int32_t col = 0; col < 5; ++col) EXPECT_EQ(body.GetMass(col, r)->pinned, c.pinned(col, r)) << col << "," << r;
    }
  }
}

TEST_F(SoftbodyBodyTest, FixedStepsAndTheirDamping) {
  // Without friction to speak of and without springs, gravity alone makes
  // the speed count the steps: each step adds 0.004.
  struct Case {
    // Passed to Tick one after another on the same body, so time left over from one call can
    // complete a step in the next.
    std::vector<float> ticks;
    int32_t steps;
  };
  // 1 s holds 1 / 0.004 = 250 steps. A tick of 0.003 is shorter than a step and runs none; 0.002
  // more makes 0.005, which runs one step and leaves 0.001 for later.
  const Case cases[] = {{{1.0f}, 250}, {{0.003f}, 0}, {{0.003f, 0.002f}, 1}, {{0.5f, 0.5f}, 250}, {{0.0f}, 0}};
  for (const Case& c : cases) {
    SFXSoftbody body(true);
    // A step keeps exp(-0.004 / Friction) of the speed, so a larger Friction damps less: at 1e9
    // the factor rounds to 1. A single mass has no neighbour to be joined to, hence no springs.
    ASSERT_TRUE(body.Load(File("s.sbd", "Type = \"cloth\", Width = 1, Height = 1, Friction = 1e9"), false));
    for (float t : c.ticks) body.Tick(t);
    EXPECT_NEAR(body.GetMass(0, 0)->velocity.y, 0.004f * c.steps, 1e-5f) << c.steps;
    // The remainder must end below one step, or Tick would have left a whole step undone.
    EXPECT_LT(body.GetStepRemainder(), SFXSoftbody::kFixedStep);
  }

  // Friction 0.2 over a step of 0.004 s keeps exp(-0.02) of the speed.
  SFXSoftbody body(true);
  // The file gives no Friction, so this also pins down the default of 0.2: 0.004 / 0.2 = 0.02.
  ASSERT_TRUE(body.Load(File("d.sbd", "Type = \"cloth\", Width = 1, Height = 1, Gravity = 0"), false));
  body.GetMass(0, 0)->velocity = Vec2(1.0f, 0.0f);
  body.Tick(0.004f);
  EXPECT_FLOAT_EQ(body.GetMass(0, 0)->velocity.x, std::exp(-0.02f));
  EXPECT_NEAR(std::exp(-0.02f), 0.980f, 0.0005f);
  // The mass moves by its speed before damping, 1.0 x 0.004 = 0.004. Damping first would give
  // about 0.00392, so this line fixes the order within a step.
  EXPECT_FLOAT_EQ(body.GetMass(0, 0)->position.x, 0.004f);
}

// Runs the same soft, heavy cloth with and without a floor. The second run proves that the cloth
// would sink past the line if nothing held it.
TEST_F(SoftbodyBodyTest, TheFloorHoldsTheMassesAtTheBottomRowsRestHeight) {
  for (bool floor : {true, false}) {
    SCOPED_TRACE(floor);
    SFXSoftbody body(true);
    ASSERT_TRUE(body.Load(File("f.sbd", std::string("Type = \"cloth\", Width = 3, Height = 3, Clamping = \"top\", "
                                                    "Gravity = 5, SpringStrength = 0.5, HasFloor = ") +
                                            (floor ? "true" : "false")),
                          false));
    // Row 2 is the bottom row, and at rest it lies at the picture's height: 50 / 500 = 0.1.
    const float floorY = body.RestPosition(0, 2).y;
    EXPECT_FLOAT_EQ(floorY, 0.1f);
    // y grows downwards, so the lowest point is the largest y; -1 lies above the whole cloth.
    float lowest = -1.0f;
    for (int i = 0; i < 100; ++i) {
      body.Tick(0.02f);
      // Sampled after every tick and not just at the end, because the cloth can bounce and be
      // lower on the way than where it finishes.
      for (const auto& m : body.GetMasses()) lowest = std::max(lowest, m->position.y);
    }
    if (floor) {
      // There is no tolerance here: a mass may rest on the floor line but not pass it, even by a
      // rounding error.
      EXPECT_LE(lowest, floorY);
    } else {
      EXPECT_GT(lowest, floorY + 0.01f);
    }
  }
}

// Puts one mass at a chosen stretch, runs a single step and reads the spring's force back from the
// speed it gained.
TEST_F(SoftbodyBodyTest, TensionLimitsScaleTheSpringForce) {
  struct Case {
    const char* tension;
    float minT, maxT;  // as held after loading
    float ratio;       // the stretch the free mass is put at
    float factor;      // on the plain spring force
  };
  // Between the limits the force stays plain. Past the upper one it is multiplied by ratio / max x
  // 3, so 3.0 against 1.5 gives 6; below the lower one by ratio / min x 0.33, so 0.25 against 0.5
  // gives 0.165. The last two rows show limits brought into range at loading: { 0, 0 } is held as
  // 0.0001 and 1, { 3, 5 } as 1 and 2, which puts a stretch of 1.5 inside.
  const Case cases[] = {
      {"{ 0.5, 1.5 }", 0.5f, 1.5f, 1.2f, 1.0f},
      {"{ 0.5, 1.5 }", 0.5f, 1.5f, 3.0f, (3.0f / 1.5f) * 3.0f},
      {"{ 0.5, 1.5 }", 0.5f, 1.5f, 0.25f, (0.25f / 0.5f) * 0.33f},
      {"{ 0, 0 }", 0.0001f, 1.0f, 1.2f, (1.2f / 1.0f) * 3.0f},
      {"{ 3, 5 }", 1.0f, 2.0f, 1.5f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tension) + " at " + std::to_string(c.ratio));
    // Two masses in a row joined by one spring; the left one pinned.
    SFXSoftbody body(true);
    // With one row both left corners are the same mass, so "flag_left" pins just that one. Gravity
    // is 0 so that the spring alone sets the speed.
    ASSERT_TRUE(body.Load(File("t.sbd", std::string("Type = \"cloth\", Width = 2, Height = 1, Gravity = 0, "
                                                    "Clamping = \"flag_left\", SpringTension = ") +
                                            c.tension),
                          false));
    EXPECT_FLOAT_EQ(body.m_MinTension, c.minT);
    EXPECT_FLOAT_EQ(body.m_MaxTension, c.maxT);
    ASSERT_EQ(body.GetSprings().size(), 1u);
    const float rest = body.GetSprings()[0]->restLength;
    SFXSoftbody::Mass* free = body.GetMass(1, 0);
    free->position = Vec2(rest * c.ratio, 0.0f);
    body.Tick(SFXSoftbody::kFixedStep);
    // The plain force pulls with (len - rest) x strength / 2 toward the pinned mass.
    const float plain = (rest * c.ratio - rest) * 3.0f * 0.5f;
    // With a rest length of 0.1 and a ratio of 1.2 the plain force is 0.02 x 1.5 = 0.03, and the
    // speed -0.03 x 0.980 = -0.0294. At 0.25 the plain force is negative, so the sign flips and
    // the mass is pushed away from the pin.
    EXPECT_NEAR(free->velocity.x, -plain * c.factor * std::exp(-0.02f), 1e-4f);
  }
}

TEST_F(SoftbodyBodyTest, ResetReshapesAroundThePinsAndRampsBackUp) {
  // A hanging chain pulled to twice its length comes back to its rest shape.
  SFXSoftbody chain(true);
  ASSERT_TRUE(chain.Load(File("c.sbd", "Type = \"cloth\", Width = 1, Height = 4, Clamping = \"top\""), false));
  ASSERT_TRUE(chain.GetMass(0, 0)->pinned);
  for (const auto& m : chain.GetMasses()) {
    // The pinned top mass is at y = 0, so doubling y leaves it in place and stretches the chain
    // below it.
    m->position.y *= 2.0f;
    m->velocity = Vec2(0.3f, 0.2f);
  }
  chain.Reset();
  for (const auto& m : chain.GetMasses()) {
    EXPECT_NEAR(m->position.y, m->home.y, 1e-6f) << m->row;
    EXPECT_EQ(m->velocity.x, 0.0f);
  }
  // After a reset the ramp starts at a hundredth and grows by a factor of 1.001 per step: 0.01 x
  // 1.001 = 0.01001.
  EXPECT_FLOAT_EQ(chain.GetRamp(), 0.01f);
  chain.Tick(SFXSoftbody::kFixedStep);
  EXPECT_FLOAT_EQ(chain.GetRamp(), 0.01001f);
  // 1 % growth per thousand steps brings it back to full strength in about 4600 steps.
  chain.Tick(4700 * SFXSoftbody::kFixedStep);
  // Unchecked growth would reach 0.01 x 1.001^4700, about 1.10, so the exact 1 shows that the ramp
  // stops there.
  EXPECT_EQ(chain.GetRamp(), 1.0f);

  // Without pins the reset only stops the body.
  SFXSoftbody loose(true);
  ASSERT_TRUE(loose.Load(File("l.sbd", "Type = \"paper\", Width = 3, Height = 3"), false));
  std::vector<Vec2> before;
  for (const auto& m : loose.GetMasses()) {
    // The shift differs from mass to mass, so the body is bent out of shape and not just moved; a
    // reset that reshaped it would change these positions.
    m->position += Vec2(0.01f * m->column, 0.02f * m->row);
    m->velocity = Vec2(1.0f, 1.0f);
    before.push_back(m->position);
  }
  loose.Reset();
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_TRUE(math::Vec2Equal(loose.GetMasses()[i]->position, before[i]));
    EXPECT_TRUE(math::Vec2Equal(loose.GetMasses()[i]->velocity, Vec2(0.0f, 0.0f)));
  }
}

TEST_F(SoftbodyBodyTest, DrawnAsAMeshOrAsARibbon) {
  struct Case {
    int32_t columns, rows;
    // A mesh has one vertex per mass and six indices per cell: 3 x 3 masses make 4 cells and 24
    // indices, 4 x 2 make 3 cells and 18.
    uint32_t vertices, indices;
  };
  // A 1 x 6 ribbon has 5 segments: six pairs of vertices, two triangles each.
  const Case cases[] = {{3, 3, 9, 24}, {1, 6, 12, 30}, {6, 1, 12, 30}, {4, 2, 8, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    SFXSoftbody body(true);
    ASSERT_TRUE(body.Load(File("r.sbd", "Type = \"cloth\", Width = " + std::to_string(c.columns) +
                                            ", Height = " + std::to_string(c.rows)),
                          false));
    body.m_Anchor = Vec2(0.25f, 0.5f);
    body.m_Colour = 0x80FFFFFFu;
    // Emptied right before Render, so that the count below covers this body's draw alone.
    graphics->m_Calls.clear();
    body.Render(Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_EQ(graphics->m_Calls.size(), 1u);
    const NullDrawCall& call = graphics->m_Calls[0];
    EXPECT_EQ(call.m_VertexCount, c.vertices);
    EXPECT_EQ(call.m_IndexCount, c.indices);
    EXPECT_EQ(call.m_Textures[0], body.m_Sprite.GetImage());
    for (const Vertex2D& v : call.m_Vertices2D) EXPECT_EQ(v.colour, 0x80FFFFFFu);
    if (c.columns > 1 && c.rows > 1) {
      // The image's top-left corner at the anchor, its bottom-right 0.1 further.
      EXPECT_NEAR(call.m_Vertices2D.front().x, 250.0f, 0.51f);
      // Half a pixel of slack leaves room for vertices rounded to whole pixels.
      EXPECT_NEAR(call.m_Vertices2D.front().y, 250.0f, 0.51f);
      EXPECT_NEAR(call.m_Vertices2D.back().x, 350.0f, 0.51f);
      EXPECT_NEAR(call.m_Vertices2D.back().y, 300.0f, 0.51f);
      // After some steps the vertices follow the masses.
      body.Tick(0.5f);
      graphics->m_Calls.clear();
      body.Render(Vec2(0.0f, 0.0f), 1.0f);
      ASSERT_EQ(graphics->m_Calls.size(), 1u);
      for (const auto& m : body.GetMasses()) {
        const Vec2 p = body.ToScreen(m->position, Vec2(0.0f, 0.0f), 1.0f);
        // Mesh vertices lie row by row in the order of the masses, so column + row x columns finds
        // a mass's own vertex.
        const Vertex2D& v = graphics->m_Calls[0].m_Vertices2D[size_t(m->column + m->row * c.columns)];
        EXPECT_NEAR(v.x, p.x * 1000.0f, 0.51f);
        EXPECT_NEAR(v.y, p.y * 500.0f, 0.51f);
      }
    } else if (c.columns == 1) {
      // Half the image's width either side of the chain.
      EXPECT_NEAR(std::fabs(call.m_Vertices2D[0].x - call.m_Vertices2D[1].x), 100.0f, 0.01f);
    }
  }
}

TEST_F(SoftbodyBodyTest, BoundsAndHitTestFollowTheMasses) {
  SFXSoftbody body(true);
  ASSERT_TRUE(body.Load(File("b.sbd", "Type = \"rigid\", Width = 3, Height = 3"), false));
  body.m_Anchor = Vec2(0.5f, 0.5f);
  Vec2 min, max;
  // No tick has run, so the box is still the rest shape: the anchor plus 0.1 each way.
  body.GetBounds(&min, &max);
  EXPECT_TRUE(math::Vec2Equal(min, Vec2(0.5f, 0.5f)));
  EXPECT_TRUE(math::Vec2Equal(max, Vec2(0.6f, 0.6f)));
  EXPECT_TRUE(body.HitTest(Vec2(0.55f, 0.55f)));
  EXPECT_FALSE(body.HitTest(Vec2(0.65f, 0.55f)));
  EXPECT_EQ(body.GetMass(3, 0), nullptr);
  EXPECT_EQ(body.GetMass(-1, 0), nullptr);
  body.Click();
  EXPECT_LT(body.m_ClickTimer.m_Remaining, 0.0f) << "no click forces: the click does nothing";
}

TEST_F(SoftbodyBodyTest, DamagedFilesLoadToTheirFallbacks) {
  struct Case {
    const char* name;
    const char* text;  // the whole file
    // Expected from both Load and IsBuilt, which agree for these files; the image that fails to
    // load further down is where they part.
    bool loads;
    size_t forces;
    int32_t badData;
  };
  // The two size cases hit one limit by different routes: 200 x 200 needs 40,000 vertices, while a
  // ribbon of 15,000 masses doubles to 30,000 because it draws a pair per mass. Of the four
  // entries in the mixed Forces list two become forces, with a single message for the rest. An
  // empty Forces table still counts as given, so Force is not read.
  const Case cases[] = {
      {"no table", "Other = {}", false, 0, 0},
      {"not a table", "Softbody = 3", false, 0, 0},
      {"no image", "Softbody = { Type = 'cloth', Width = 3, Height = 3 }", false, 0, 1},
      {"empty type", "Softbody = { Image = 'cloth.png', Type = '', Width = 3, Height = 3 }", false, 0, 1},
      {"no width", "Softbody = { Image = 'cloth.png', Height = 3 }", false, 0, 1},
      {"negative height", "Softbody = { Image = 'cloth.png', Width = 3, Height = -1 }", false, 0, 1},
      {"zero mass", "Softbody = { Image = 'cloth.png', Width = 3, Height = 3, Mass = 0 }", false, 0, 1},
      {"negative strength", "Softbody = { Image = 'cloth.png', Width = 3, Height = 3, SpringStrength = -2 }", false,
       0, 1},
      {"zero friction", "Softbody = { Image = 'cloth.png', Width = 3, Height = 3, Friction = 0 }", false, 0, 1},
      {"beyond the vertex array", "Softbody = { Image = 'cloth.png', Width = 200, Height = 200 }", false, 0, 1},
      {"a ribbon beyond it", "Softbody = { Image = 'cloth.png', Width = 1, Height = 15000 }", false, 0, 1},
      {"unknown force skipped",
       "Softbody = { Image = 'cloth.png', Width = 3, Height = 3, Forces = { { Type = 'wind' }, { Type = 'storm' },"
       " 'x', { Type = 'WAVE' } } }",
       true, 2, 1},
      {"single Force", "Softbody = { Image = 'cloth.png', Width = 3, Height = 3, Force = { Type = 'wind' } }", true,
       1, 0},
      {"Forces wins over Force",
       "Softbody = { Image = 'cloth.png', Width = 3, Height = 3, Forces = {}, Force = { Type = 'wind' } }", true, 0,
       0},
      {"a file that does not run", "Softbody = {", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to exist before Load, which is where the messages are written; a new one per case starts
    // the count at zero.
    testutil::LogCapture log;
    m_Dir.Write("bad.sbd", c.text);
    SFXSoftbody body(true);
    EXPECT_EQ(body.Load("bad.sbd", false), c.loads);
    EXPECT_EQ(body.IsBuilt(), c.loads);
    EXPECT_EQ(body.GetForces().size(), c.forces);
    EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), c.badData);
    // Runs for the refused files too: ticking and drawing a body that never got built must be
    // harmless.
    body.Tick(0.1f);
    body.Render(Vec2(0.0f, 0.0f), 1.0f);
  }
  SFXSoftbody missing(true);
  EXPECT_FALSE(missing.Load("nosuch.sbd", false));

  // An image that does not load leaves the body unbuilt, and then it does nothing.
  SFXSoftbody blind(true);
  m_Dir.Write("blind.sbd", "Softbody = { Image = 'nosuch.png', Width = 3, Height = 3, Clamping = 'top' }");
  // Load returning true does not mean there is something to draw. Callers that need a working body
  // have to ask IsBuilt.
  EXPECT_TRUE(blind.Load("blind.sbd", false));
  EXPECT_FALSE(blind.IsBuilt());
  graphics->m_Calls.clear();
  blind.Tick(1.0f);
  blind.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(graphics->m_Calls.empty());
}

TEST_F(SoftbodyBodyTest, PreRollsAreCapped) {
  struct Case {
    const char* startTime;
    int32_t warnings;
    float gravitySpeed;  // the speed gravity gave a frictionless mass
  };
  // Gravity adds 1 to the speed per second, so the speed reads as the seconds pre-rolled: 500 is
  // cut to 60 and warned about once. Both numbers of StartTime are equal, so it does not matter
  // which one is taken.
  const Case cases[] = {{"{ 0.5, 0.5 }", 0, 0.5f}, {"{ 500, 500 }", 1, 60.0f}, {"{ 0, 0 }", 0, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startTime);
    testutil::LogCapture log;
    SFXSoftbody body(true);
    ASSERT_TRUE(body.Load(File("pre.sbd", std::string("Type = 'cloth', Width = 1, Height = 1, Friction = 1e9, "
                                                      "StartTime = ") +
                                              c.startTime),
                          false));
    // The slack is 0.005, a little over one step's gain of 0.004, plus 0.2 % for the rounding that
    // builds up over 15,000 steps in 60 s.
    EXPECT_NEAR(body.GetMass(0, 0)->velocity.y, c.gravitySpeed, c.gravitySpeed * 0.002f + 0.005f);
    EXPECT_EQ(log.Count(util::MSG_WARNING, "cut to 60"), c.warnings);
  }
}

}  // namespace
