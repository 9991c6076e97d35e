/*
 * Loads particle files written as Lua text and checks the groups, forces and death actions they
 * turn into, then saves and reloads them to see that nothing drifts. Each test writes its file
 * into the test's own folder, loads it into a Part2D and reads the group fields directly. The save
 * tests compare the text of a first and a second save, with a load in between. The screen size
 * matters to loading, because horizontal values authored at another aspect are refitted as they
 * are read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/part2d/part2d_force.h"
#include "tests/part2d/part2d_fixture.h"

namespace {

using math::Vec2;
using part2d::Part2D;
using part2dtest::Part2DTest;

// Returns an empty string when the file cannot be opened, so two missing files would compare
// equal; the tests therefore assert that Save succeeded before comparing.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Part2DFileTest : public Part2DTest {};

TEST_F(Part2DFileTest, MissingKeysTakeTheReaderDefaults) {
  Part2D sys;
  // Only the picture is given, so the values below, apart from the name, are what the reader fills
  // in.
  ASSERT_TRUE(sys.Load(Group("plain.p2d", "")));
  ASSERT_EQ(sys.GroupCount(), 1);
  const part2d::Part2DGroup& g = *sys.GetGroup(0);
  EXPECT_EQ(sys.m_Name, "plain.p2d");
  EXPECT_EQ(g.m_MaxC, 100);
  EXPECT_FALSE(g.m_LockRect) << "read groups are not square unless asked";
  EXPECT_FLOAT_EQ(g.m_SizeToMin.x, 0.1f);
  EXPECT_FLOAT_EQ(g.m_SizeToMax.y, 0.01f);
  EXPECT_FLOAT_EQ(g.m_LifeMin, 0.4f);
  EXPECT_FLOAT_EQ(g.m_LifeMax, 1.0f);
  // A spawn speed is a length and never below 0, so a minimum of -1 has no effect.
  EXPECT_FLOAT_EQ(g.m_MinSpeedMag, -1.0f);
  EXPECT_FLOAT_EQ(g.m_GenRate, 1.0f / 60.0f);
  // -1 feeds no other group when a particle dies.
  EXPECT_EQ(g.m_TriggerIndex, -1);
  EXPECT_EQ(g.m_Death, nullptr);
  EXPECT_TRUE(g.m_Forces.empty());
  EXPECT_EQ(g.m_Ramp[0], 0xFFFFFFFFu);
  // Without a System table the source size is the render size, 1000 by 500, and nothing needs
  // refitting.
  EXPECT_EQ(sys.m_SrcWidth, 1000);
  EXPECT_EQ(sys.m_SrcHeight, 500);
}

TEST_F(Part2DFileTest, DamagedFilesLoadToTheDefaults) {
  struct Case {
    const char* text;
    // The expected result of Load: a file that runs but holds nothing usable still loads, with no
    // groups, while one that fails to parse or raises an error returns false.
    bool loads;
    int groups;
  };
  // In the row with the nil, keys 1 and 3 hold tables, so the pair count is 2. The walk visits
  // entries 1 and 2, finds nothing at 2 and never reaches the table at 3, which leaves one group.
  const Case cases[] = {
      {"x = 1\n", true, 0},                                    // no tables at all
      {"Part2D = 5\n", true, 0},                               // not a table
      {"Part2D = { 1, 'a', true }\n", true, 0},                // no group tables
      {"Part2D = { {}, nil, {} }\n", true, 1},  // two pairs: the walk stops at entry 2
      {"Part2D = { { MaxC = 'many', Lifespan = 3 } }\n", true, 1},  // wrong value types
      {"Part2D = { {} \n", false, 0},                          // does not run
      {"error('boom')\n", false, 0},
  };
  for (const Case& c : cases) {
    Part2D sys;
    EXPECT_EQ(sys.Load(File("damaged.p2d", c.text)), c.loads) << c.text;
    // Asserted, not just expected, because the loop below indexes the groups by this count.
    ASSERT_EQ(sys.GroupCount(), c.groups) << c.text;
    for (int i = 0; i < c.groups; ++i) {
      EXPECT_EQ(sys.GetGroup(i)->m_MaxC, 100) << c.text;
      EXPECT_FLOAT_EQ(sys.GetGroup(i)->m_LifeMax, 1.0f) << c.text;
    }
  }
}

TEST_F(Part2DFileTest, ValuesAreBoundedSwappedAndShapedAsDocumented) {
  Part2D sys;
  ASSERT_TRUE(sys.Load(File("shapes.p2d",
                            "Part2D = {\n"
                            " { MaxC = 50000000, Lifespan = { 2, 1 }, MinSpeed = { 1, 2, 3 },"
                            "   Color = { { 1, 0, 0, 1 }, { 1, 2 }, 'red' } },\n"
                            " { MaxC = -4, Forces = { { Type = 'KillPlane', Height = 0.5 }, { Type = 'killplane' },"
                            "   {}, { Type = 'vortex' }, { Type = 'unienv', Factor = 0 }, { Type = 'UniEnv' } },"
                            "   PartDie = { Type = 'Part_Direction', Group = 1, Probability = 0.257 } },\n"
                            " { PartDie = { Type = 'explode' } },\n"
                            "}\n")));
  ASSERT_EQ(sys.GroupCount(), 3);
  // The first group covers repair by value: 50000000 is cut to the capacity limit, the reversed
  // lifespan { 2, 1 } is swapped, and a vector of the wrong length is ignored in favour of the
  // default.
  const part2d::Part2DGroup& a = *sys.GetGroup(0);
  EXPECT_EQ(a.m_MaxC, part2d::Part2DGroup::kMaxCapacity);
  EXPECT_FLOAT_EQ(a.m_LifeMin, 1.0f);
  EXPECT_FLOAT_EQ(a.m_LifeMax, 2.0f);
  EXPECT_FLOAT_EQ(a.m_MinSpeed.x, 0.0f) << "three numbers are no vec2";
  // Malformed colour keys are replaced and not dropped: the ramp is divided evenly among its keys,
  // so losing one would shift the others in time.
  ASSERT_EQ(a.m_ColorKeys.size(), 3u);
  EXPECT_FLOAT_EQ(a.m_ColorKeys[0].y, 0.0f);
  for (int k = 1; k < 3; ++k) EXPECT_FLOAT_EQ(a.m_ColorKeys[k].y, 1.0f) << "a malformed key is opaque white";

  const part2d::Part2DGroup& b = *sys.GetGroup(1);
  EXPECT_EQ(b.m_MaxC, part2d::Part2DGroup::kMinCapacity);
  // Six entries give four forces: the unknown 'vortex' and the 'unienv' with Factor 0 are left
  // out, while the empty table becomes a linear force. The survivors keep their file order.
  ASSERT_EQ(b.m_Forces.size(), 4u);
  const int kinds[] = {part2d::eForceKind::KillPlane, part2d::eForceKind::KillPlane, part2d::eForceKind::Linear,
                       part2d::eForceKind::UniEnv};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.m_Forces[i]->m_Kind, kinds[i]) << i;
  // Index 2 is the entry without a type; the cast relies on the kind compared just above.
  const auto* linear = static_cast<const part2d::P2DForceLinear*>(b.m_Forces[2]);
  EXPECT_FLOAT_EQ(linear->m_Force.y, -0.98f) << "a force without a type pulls upward";
  ASSERT_NE(b.m_Death, nullptr);
  EXPECT_STREQ(b.m_Death->TypeName(), "part_direction");
  EXPECT_EQ(b.m_Death->m_Group, 1);
  // The chance is kept in whole percent and cut, not rounded: 0.257 gives 25, where rounding would
  // give 26.
  EXPECT_EQ(b.m_Death->m_Percent, 25);
  EXPECT_EQ(sys.GetGroup(2)->m_Death, nullptr);
}

TEST_F(Part2DFileTest, SystemsAuthoredAtOtherAspectsAreCentred) {
  // Must come before Load, which compares the file's aspect with the screen's.
  Graphics::SetScreenSize(1366, 768);
  const std::string body =
      "Part2D = { { Offset = { 0.2, 0.3 }, SizeFromMax = { 0.1, 0.1 }, FuzzyBirth = { 0.1, 0.1 },"
      " Forces = { { Type = 'barrier', Left = 0, Right = 1 }, { Type = 'steer', Destination = { 1, 0.5 } } } } }\n";
  struct Case {
    const char* system;
    float offsetX, leftX, sizeX;
  };
  // 800 by 600 is 1.3333 and the screen 1.7786, so x shrinks by 1.3333 / 1.7786 = 0.74963. Lengths
  // are only scaled; positions also move by half of the rest, (1 - 0.74963) / 2 = 0.12518, to
  // centre the picture. 1280 by 720 is close enough to the screen's aspect to be left alone, and a
  // width of 0 counts as no size given.
  const Case cases[] = {
      {"System = { SrcWidth = 800, SrcHeight = 600 }", 0.2f * 0.74963397f, 0.12518302f, 0.074963397f},
      {"System = { SrcWidth = 1024, SrcHeight = 768 }", 0.2f * 0.74963397f, 0.12518302f, 0.074963397f},
      {"System = { SrcWidth = 1280, SrcHeight = 720 }", 0.2f, 0.0f, 0.1f},
      {"System = { SrcWidth = 0, SrcHeight = 600 }", 0.2f, 0.0f, 0.1f},
      {"", 0.2f, 0.0f, 0.1f},
  };
  for (const Case& c : cases) {
    Part2D sys;
    testutil::LogCapture log;
    ASSERT_TRUE(sys.Load(File("aspect.p2d", body + c.system + "\n")));
    // The first error is read only when the check fails, and then the list has an entry, so the
    // index is valid.
    EXPECT_TRUE(log.At(util::MSG_ERROR).empty()) << c.system << ": " << log.At(util::MSG_ERROR)[0];
    const part2d::Part2DGroup& g = *sys.GetGroup(0);
    EXPECT_NEAR(g.m_Offset.x, c.offsetX, 1e-5f) << c.system;
    EXPECT_FLOAT_EQ(g.m_Offset.y, 0.3f) << c.system;
    EXPECT_NEAR(g.m_SizeFromMax.x, c.sizeX, 1e-5f) << c.system;
    EXPECT_FLOAT_EQ(g.m_FuzzyBirth.x, 0.1f) << "the birth box is never corrected";
    const auto* barrier = static_cast<const part2d::P2DForceBarrier*>(g.m_Forces[0]);
    EXPECT_NEAR(barrier->m_Left, c.leftX, 1e-5f) << c.system;
    // Only x is refitted; the top edge keeps its default.
    EXPECT_FLOAT_EQ(barrier->m_Top, -1.0f) << c.system;
  }
}

TEST_F(Part2DFileTest, ASystemAuthoredAtAnotherAspectSavesWhatItRead) {
  // An editor save of a refitted system must not refit it again on the next load.
  Graphics::SetScreenSize(1366, 768);
  Part2D first;
  ASSERT_TRUE(first.Load(File("old.p2d",
                              "Part2D = { { Offset = { 0.2, 0.3 }, SizeFromMax = { 0.1, 0.1 },"
                              " Forces = { { Type = 'barrier', Left = 0, Right = 1 } } } }\n"
                              "System = { SrcWidth = 800, SrcHeight = 600 }\n")));
  // Save has to write the values as they stood in the file, together with the 800 by 600 size.
  // Writing the refitted offset, 0.2 * 0.74963 = 0.1499, would make the next load shrink it to
  // 0.1124.
  ASSERT_TRUE(first.Save("first.p2d"));
  Part2D second;
  ASSERT_TRUE(second.Load("first.p2d"));
  ASSERT_TRUE(second.Save("second.p2d"));
  // Comparing the whole text covers the keys that the field checks below leave out.
  EXPECT_EQ(ReadText(m_Dir / "first.p2d"), ReadText(m_Dir / "second.p2d"));
  const part2d::Part2DGroup& a = *first.GetGroup(0);
  const part2d::Part2DGroup& b = *second.GetGroup(0);
  // The file keeps six decimals; a second refit would move them by a quarter.
  EXPECT_NEAR(b.m_Offset.x, a.m_Offset.x, 1e-6f);
  EXPECT_NEAR(b.m_SizeFromMax.x, a.m_SizeFromMax.x, 1e-6f);
  // A barrier edge would show a second refit most clearly: 0.1252 would become 0.1252 * 0.7496 +
  // 0.1252 = 0.2190.
  EXPECT_NEAR(static_cast<const part2d::P2DForceBarrier*>(b.m_Forces[0])->m_Left,
              static_cast<const part2d::P2DForceBarrier*>(a.m_Forces[0])->m_Left, 1e-6f);
  EXPECT_EQ(first.m_SrcWidth, 800) << "the file's own size is still what was read";
}

TEST_F(Part2DFileTest, SavedSystemsReadBackTheSameExceptTheDebugOverlay) {
  Part2D sys;
  ASSERT_TRUE(sys.Load(File("full.p2d",
                            "Part2D = {\n"
                            " { Image = 'dot.png', MaxC = 12, Additive = true, LockRect = 1, LockSize = true,"
                            "   RenderDebug = true, FuzzyBirth = { 0.01, 0.02 }, SizeFromMin = { 0.01, 0.02 },"
                            "   SizeFromMax = { 0.03, 0.04 }, Lifespan = { 0.5, 1.5 }, MinSpeed = { -0.1, -0.2 },"
                            "   MaxSpeed = { 0.1, 0.2 }, Offset = { 0.05, 0.06 }, MinSpeedMag = 0.3,"
                            "   StretchSpeed = 0.25, GenRate = 0.125, TriggerIndex = 1, FuzzyLife = true,"
                            "   Color = { { 1, 0.5, 0.25, 1 }, { 0, 0, 1, 0 } },"
                            "   PartDie = { Type = 'part_direction', Group = 1, Probability = 0.5 },"
                            "   Forces = { { Type = 'linear', Force = { 0, 0.5 } },"
                            "     { Type = 'attractor', Offset = { 0.1, 0 }, Magnitude = 2, AttractorType = 'InvSqr' },"
                            "     { Type = 'killplane', Height = 0.9 },"
                            "     { Type = 'sphereex', Offset = { 0, 0.1 }, Magnitude = 0.2, BounceForce = 0.5,"
                            "       Action = 'kill' },"
                            "     { Type = 'path', Speed = 3, Amplitude = 0.5, ClosePath = true, MinSpeed = 0.1 },"
                            "     { Type = 'steer', SteeringForce = 2, MaxSpeed = 0.5, Destination = { 0.5, 0.5 } },"
                            "     { Type = 'barrier', Force = 0.7, Left = 0, Right = 1, Top = 0, Bottom = 1 },"
                            "     { Type = 'unienv', Factor = 2, ApplyGravity = true } } },\n"
                            " { Image = 'dot.png', IsSecondary = true, PartDie = { Type = 'part_rebirth' } },\n"
                            "}\nSystem = { SrcWidth = 1000, SrcHeight = 500 }\n")));
  // The overlay must be on before saving, or its absence from the saved file would prove nothing.
  ASSERT_TRUE(sys.GetGroup(0)->m_RenderDebug);
  ASSERT_TRUE(sys.Save("first.p2d"));
  Part2D again;
  ASSERT_TRUE(again.Load("first.p2d"));
  ASSERT_TRUE(again.Save("second.p2d"));
  const std::string first = ReadText(m_Dir / "first.p2d");
  // Equal texts show that loading keeps whatever saving writes. A key that is never written would
  // be missing from both files, which is why the reloaded fields are checked as well.
  EXPECT_EQ(first, ReadText(m_Dir / "second.p2d"));
  EXPECT_EQ(first.find("RenderDebug"), std::string::npos);
  // The attractor type is saved by name, in mixed case and double quotes, though the source file
  // used single ones.
  EXPECT_NE(first.find("AttractorType = \"InvSqr\""), std::string::npos);
  ASSERT_EQ(again.GroupCount(), 2);
  const part2d::Part2DGroup& g = *again.GetGroup(0);
  EXPECT_FALSE(g.m_RenderDebug);
  EXPECT_EQ(g.m_MaxC, 12);
  EXPECT_TRUE(g.m_Additive && g.m_LockRect && g.m_LockSize && g.m_FuzzyLife);
  EXPECT_FLOAT_EQ(g.m_StretchSpeed, 0.25f);
  EXPECT_FLOAT_EQ(g.m_MinSpeedMag, 0.3f);
  EXPECT_EQ(g.m_TriggerIndex, 1);
  // Asserted because the casts and indices below need all eight; the loop then checks that each
  // kind kept its place.
  ASSERT_EQ(g.m_Forces.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(g.m_Forces[i]->m_Kind, sys.GetGroup(0)->m_Forces[i]->m_Kind) << i;
  const auto* sphere = static_cast<const part2d::P2DForceSphereEx*>(g.m_Forces[3]);
  EXPECT_EQ(sphere->m_Action, part2d::eSphereAction::Kill);
  // The radius is held squared: a Magnitude of 0.2 gives 0.04.
  EXPECT_FLOAT_EQ(sphere->m_RadiusSq, 0.04f);
  ASSERT_EQ(g.m_ColorKeys.size(), 2u);
  EXPECT_FLOAT_EQ(g.m_ColorKeys[0].z, 0.25f);
  ASSERT_NE(g.m_Death, nullptr);
  EXPECT_STREQ(g.m_Death->TypeName(), "part_direction");
  EXPECT_EQ(g.m_Death->m_Percent, 50);
  ASSERT_NE(again.GetGroup(1)->m_Death, nullptr);
  EXPECT_STREQ(again.GetGroup(1)->m_Death->TypeName(), "part_rebirth");
  // The second group names no probability, and the action then fires on every death.
  EXPECT_EQ(again.GetGroup(1)->m_Death->m_Percent, 100);
  EXPECT_TRUE(again.GetGroup(1)->m_IsSecondary);
}

}  // namespace
