/*
 * Small packs are built, loaded into the process-wide VAnimCache and played by VAnimInstance,
 * whose clock, object order, drawing and texture choice are then checked. SetAnimation finds the
 * animation by name, Tick or SetTime moves the clock, and Render turns the current frame into draw
 * calls that the fixture's `graphics` records in m_Calls. Tests clear that list before a Render
 * whose calls they inspect, since it goes on growing otherwise.
 */
#include <gtest/gtest.h>

#include "engine/bones/vanim_cache.h"
#include "engine/bones/vanim_instance.h"
#include "tests/bones/vanim_support.h"
#include "tests/ui/sprite_test_support.h"

namespace {

using bones::VAnimInstance;
using vanimtest::kQuadIndices;
using vanimtest::Object;
using vanimtest::QuadFrame;

class VAnimInstanceTest : public spritetest::SpriteTest {
 protected:
  // An animation of its own per test, since the cache keeps what it decoded.
  std::string Load(const std::string& body) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    bones::VAnimFile pack;
    // These are EXPECTs because gtest's ASSERT macros return without a value and do not compile in
    // a function that returns a string.
    EXPECT_TRUE(pack.AddLua(m_Dir.Write(name + ".va1", "VA1Objects = {\n" + body + "}\n")));
    EXPECT_TRUE(pack.Save(m_Dir / (name + ".p2k")));
    EXPECT_TRUE(bones::VAnimCache::Instance().LoadMegaPak(m_Dir / (name + ".p2k"), false));
    return name;
  }
  // Frames of a quad moving right by 10 px a frame.
  static std::vector<std::string> Frames(int count, const std::string& tex) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(QuadFrame(tex, 0, 10.0f * i, 0, 10.0f * i + 20, 20));
    return out;
  }
};

// Sixty frames at the default 30 per second last 2 s. Tick returns true only while the clock moves
// freely; it is false on a wrap, at the end of a clip that does not loop, and without an
// animation. Looping forward keeps the excess (2.5 s gives 0.5 s), but running backwards past the
// start lands on 0, not on 1.5 s, and still counts as a loop.
TEST_F(VAnimInstanceTest, ClockLoopsClampsAndRunsBackwards) {
  Solid("t.png", 4, 4);
  const std::string name = Load(Object("a", kQuadIndices, 6, 4, Frames(60, "t.png")));
  VAnimInstance looping;
  ASSERT_TRUE(looping.SetAnimation(name));
  EXPECT_FLOAT_EQ(looping.GetDuration(), 2.0f);
  EXPECT_FALSE(looping.Tick(2.5f));
  EXPECT_NEAR(looping.GetTime(), 0.5f, 1e-5f);
  EXPECT_EQ(looping.GetLoopCount(), 1);
  EXPECT_TRUE(looping.Tick(1.0f));

  VAnimInstance once;
  once.m_Loop = false;
  ASSERT_TRUE(once.SetAnimation(name));
  EXPECT_FALSE(once.Tick(2.5f));
  EXPECT_FLOAT_EQ(once.GetTime(), 2.0f);
  EXPECT_FALSE(once.Tick(0.1f));
  EXPECT_EQ(once.GetLoopCount(), 0);

  VAnimInstance backwards;
  backwards.m_Speed = -1.0f;
  ASSERT_TRUE(backwards.SetAnimation(name));
  EXPECT_FALSE(backwards.Tick(0.5f));
  EXPECT_FLOAT_EQ(backwards.GetTime(), 0.0f);
  EXPECT_EQ(backwards.GetLoopCount(), 1);

  VAnimInstance none;
  EXPECT_FALSE(none.SetAnimation("no such animation"));
  EXPECT_FALSE(none.Tick(1.0f));
  EXPECT_FLOAT_EQ(none.GetDuration(), 0.0f);
}

// All four corners of each quad share one point, so any vertex shows where the object went. In
// frame 0 the body sorts at 0, below the glow's 1; in frame 1 it sorts at 2, so the two change
// places.
TEST_F(VAnimInstanceTest, MirrorAdditiveObjectsAndSortOrder) {
  Solid("t.png", 4, 4);
  const std::string name =
      Load(Object("body", kQuadIndices, 6, 4, {QuadFrame("t.png", 0, 10, 0, 10, 0), QuadFrame("t.png", 2, 10, 0, 10, 0)}) +
           Object("_glow", kQuadIndices, 6, 4, {QuadFrame("t.png", 1, 10, 0, 10, 0), QuadFrame("t.png", 1, 10, 0, 10, 0)}));
  VAnimInstance anim;
  anim.m_Position = math::Vec2(0.5f, 0.5f);
  ASSERT_TRUE(anim.SetAnimation(name));
  ASSERT_EQ(anim.GetObjects().size(), 2u);
  EXPECT_EQ(anim.GetObjects()[0]->m_Object->m_Name.m_Name, "body");
  graphics->m_Calls.clear();
  anim.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 2u);
  // Not flipped: +10 px (stored as 99 tenths) lands left of the origin at 500.
  EXPECT_FLOAT_EQ(graphics->m_Calls[0].m_Vertices2D[0].x, 500.0f - 9.9f);
  EXPECT_EQ(graphics->m_Calls[0].m_IndexCount, 6u);
  // This state differs between the plain object and the one whose name starts with an underscore,
  // so it also tells which object a recorded call belongs to.
  const int32_t plainDest = graphics->m_Calls[0].m_RenderStates[7];
  EXPECT_NE(graphics->m_Calls[1].m_RenderStates[7], plainDest);

  anim.m_Flipped = true;
  // One frame's time moves the clock to frame 1, and the object list is in its new order before
  // anything is drawn.
  anim.Tick(1.0f / 30.0f);
  EXPECT_EQ(anim.GetObjects()[0]->m_Object->m_Name.m_Name, "_glow");
  graphics->m_Calls.clear();
  anim.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 2u);
  EXPECT_FLOAT_EQ(graphics->m_Calls[0].m_Vertices2D[0].x, 500.0f + 9.9f);
  EXPECT_NE(graphics->m_Calls[0].m_RenderStates[7], plainDest);
  EXPECT_EQ(graphics->m_Calls[1].m_RenderStates[7], plainDest);

  // The screen boxes: both objects sit on the one point.
  const math::Vec2 point(0.5099f, 0.5f);
  ASSERT_NE(anim.HitTest(point), nullptr);
  // Where boxes overlap, the object earlier in the list answers here, although the body is drawn
  // after it.
  EXPECT_EQ(anim.HitTest(point)->m_Object->m_Name.m_Name, "_glow");
  EXPECT_EQ(anim.HitTest(math::Vec2(0.2f, 0.2f)), nullptr);
  EXPECT_NEAR(anim.GetScreenMin().x, 0.5099f, 1e-5f);
  // The hash is made from upper case and still finds the lower-case name.
  EXPECT_EQ(anim.FindObject(util::HashString("BODY", true))->m_Object->m_Name.m_Name, "body");
}

// The frame after the last one is frame 0, even at the end of the clip. Vertex 0 is stored at 0 in
// frame 0 and at 99.9 px in frame 1, so half way between them is 49.95 px in either direction.
TEST_F(VAnimInstanceTest, InterpolatesPositionsTowardFrameZeroButNotTextureCoordinates) {
  Solid("t.png", 4, 4);
  const std::string name =
      Load(Object("a", kQuadIndices, 6, 4,
                  {QuadFrame("t.png", 0, 0, 0, 20, 20), QuadFrame("t.png", 0, 100, 0, 120, 20, "") }));
  VAnimInstance anim;
  anim.m_Interpolate = true;
  anim.m_Flipped = true;
  ASSERT_TRUE(anim.SetAnimation(name));
  anim.SetTime(1.5f / 30.0f);  // half way through the last frame
  graphics->m_Calls.clear();
  anim.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  // Stored 999 tenths blend half way to 0: 49.95 px.
  EXPECT_NEAR(graphics->m_Calls[0].m_Vertices2D[0].x, 49.95f, 1e-3f);
  EXPECT_FLOAT_EQ(graphics->m_Calls[0].m_Vertices2D[1].u, 1.0f);
  anim.SetTime(0.5f / 30.0f);  // half way into frame 1: both blend
  graphics->m_Calls.clear();
  anim.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_NEAR(graphics->m_Calls[0].m_Vertices2D[0].x, 49.95f, 1e-3f);
}

// The file name is the frame's texture plus a suffix. The object's own suffix replaces the
// animation's instead of following it, giving leaf_red.png, and an override is taken whole, with
// neither texture nor suffix.
TEST_F(VAnimInstanceTest, OverrideTexturesAndSuffixes) {
  Solid("leaf.png", 4, 4);
  Solid("leaf_red.png", 4, 4);
  Solid("stone.png", 4, 4);
  const std::string name = Load(Object("a", kQuadIndices, 6, 4, Frames(2, "leaf")));
  VAnimInstance anim;
  ASSERT_TRUE(anim.SetAnimation(name));
  VAnimInstance::ObjectData& object = *anim.GetObjects()[0];
  anim.m_Suffix = ".png";
  anim.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(object.m_LoadedTexture, "leaf.png");
  object.m_Suffix = "_red.png";
  anim.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(object.m_LoadedTexture, "leaf_red.png");
  object.m_OverrideTexture = "stone.png";
  anim.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(object.m_LoadedTexture, "stone.png");
  Image* stone = object.m_Sprite.GetImage();
  // The next frame brings its own texture name, which must not displace the override.
  anim.Tick(1.0f / 30.0f);
  anim.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(object.m_Sprite.GetImage(), stone);
  EXPECT_EQ(anim.GetMissingImages(), 0);

  // An override whose file does not exist leaves the object without an
  // image: it is counted and not drawn.
  object.m_OverrideTexture = "absent.png";
  graphics->m_Calls.clear();
  anim.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(object.m_Sprite.GetImage(), nullptr);
  EXPECT_EQ(anim.GetMissingImages(), 1);
  EXPECT_FALSE(object.m_Drawn);
  EXPECT_TRUE(graphics->m_Calls.empty());
  anim.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(object.m_Sprite.GetImage(), nullptr) << "the next frame does not bring the stone back";
  // Still 1 after a second Render: the count is per drawn frame and does not add up.
  EXPECT_EQ(anim.GetMissingImages(), 1);
}

}  // namespace
