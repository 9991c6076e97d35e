#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/bones/biped_animation_set.h"
#include "engine/bones/biped_instance.h"
#include "engine/bones/vanim_data.h"
#include "tests/bones/biped_support.h"
#include "tests/ui/sprite_test_support.h"

namespace {

using bipedtest::Bone;
using bipedtest::Key;
using bipedtest::Walk;
using bones::BipedInstance;

struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

Box BoxOf(const std::vector<Vertex2D>& quad) {
  Box b;
  for (const Vertex2D& v : quad) {
    b.x0 = std::min(b.x0, v.x);
    b.y0 = std::min(b.y0, v.y);
    b.x1 = std::max(b.x1, v.x);
    b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

void ExpectBox(const std::vector<Vertex2D>& quad, float x0, float y0, float x1, float y1) {
  const Box b = BoxOf(quad);
  EXPECT_NEAR(b.x0, x0, 0.05f);
  EXPECT_NEAR(b.y0, y0, 0.05f);
  EXPECT_NEAR(b.x1, x1, 0.05f);
  EXPECT_NEAR(b.y1, y1, 0.05f);
}

// On a 1000 x 500 screen with the instance at its centre, pixel (500, 250).
class BipedInstanceTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    spritetest::SpriteTest::SetUp();
    bones::VAnimScreen::SetSmallScreenFactors(1.0f, 1.0f);
    Solid("t.png", 10, 20);
  }
  // An animation of its own per test (the set keeps what it was given).
  std::string Load(const std::string& bones, const std::string& suffix = "") {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix;
    EXPECT_TRUE(bones::BipedAnimationSet::Instance().AddAnimationLua(m_Dir.Write(name + ".sbp", bipedtest::Source(bones))));
    EXPECT_NE(bones::BipedAnimationSet::Instance().Find(name), nullptr);
    return name;
  }
  void Start(BipedInstance& biped, const std::string& name) {
    biped.m_Position = math::Vec2(0.5f, 0.5f);
    ASSERT_TRUE(biped.SetAnimation(name));
    biped.ReloadSprites();
  }
  void Draw(BipedInstance& biped) {
    graphics->m_Calls.clear();
    biped.Render(math::Vec2(0.0f, 0.0f));
  }
  // Every drawn bone's six vertices, in draw order, whichever call they went out in.
  std::vector<std::vector<Vertex2D>> Quads() const {
    std::vector<std::vector<Vertex2D>> out;
    for (const NullDrawCall& call : graphics->m_Calls) {
      for (size_t i = 0; i + 6 <= call.m_Vertices2D.size(); i += 6) {
        out.emplace_back(call.m_Vertices2D.begin() + static_cast<std::ptrdiff_t>(i),
                         call.m_Vertices2D.begin() + static_cast<std::ptrdiff_t>(i + 6));
      }
    }
    return out;
  }
};

int g_Hooks = 0;
void CountHook(BipedInstance*, const bones::BipedAnimation*, void* user) {
  ++g_Hooks;
  EXPECT_EQ(user, &g_Hooks);
}

TEST_F(BipedInstanceTest, ClockFramesLapsAndTheLoopHook) {
  const std::string name = Load(Bone("a", 10, "t.png", 0, Walk(30, 0, 0, 1)));
  const struct {
    float start, seconds, time;
    int32_t frame, hooks;
    bool result;
  } cases[] = {
      {0.0f, 1.5f, 45.0f, 15, 1, true},
      {29.0f, 0.05f, 30.5f, 0, 1, false},
      {3.0f, 0.1f, 6.0f, 6, 0, true},
      {58.0f, 1.0f, 88.0f, 28, 1, true},
      {10.0f, 0.0f, 10.0f, 10, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    BipedInstance biped;
    ASSERT_TRUE(biped.SetAnimation(name));
    biped.m_LoopHook = &CountHook;
    biped.m_LoopHookUser = &g_Hooks;
    biped.SetTime(c.start);
    g_Hooks = 0;
    EXPECT_EQ(biped.Tick(c.seconds), c.result);
    EXPECT_NEAR(biped.GetTime(), c.time, 1e-4f);
    EXPECT_EQ(biped.GetFrame(), c.frame);
    EXPECT_EQ(g_Hooks, c.hooks);
  }
  BipedInstance biped;
  ASSERT_TRUE(biped.SetAnimation(name));
  EXPECT_FLOAT_EQ(biped.GetAnimationLength(), 30 * 0.033333335f);
  biped.Tick(0.2f);
  // The same name in another case changes nothing unless forced.
  std::string upper = name;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_FALSE(biped.SetAnimation(upper));
  EXPECT_FLOAT_EQ(biped.GetTime(), 6.0f);
  EXPECT_TRUE(biped.SetAnimation(name, true));
  EXPECT_FLOAT_EQ(biped.GetTime(), 0.0f);

  // No such animation: nothing to play, nothing drawn.
  BipedInstance none;
  EXPECT_FALSE(none.SetAnimation("no such biped"));
  EXPECT_TRUE(none.Tick(1.0f));
  EXPECT_FLOAT_EQ(none.GetAnimationLength(), 1.0f);
  Draw(none);
  EXPECT_TRUE(graphics->m_Calls.empty());

  // Bones without frames: the figure stands, and nothing divides by zero.
  const std::string still = Load(Bone("a", 10, "t.png", 0, {}), "_still");
  BipedInstance standing;
  Start(standing, still);
  EXPECT_TRUE(standing.Tick(1.0f));
  EXPECT_FLOAT_EQ(standing.GetTime(), 0.0f);
  Draw(standing);
  EXPECT_TRUE(graphics->m_Calls.empty());
}

TEST_F(BipedInstanceTest, PosesBlendBetweenFramesAndTheLoopFlagHoldsTheLast) {
  // Frame i at x = 10 i px, y = -20 px, turning by 90 degrees a frame; frame
  // 15 is hidden.
  std::vector<Key> keys = Walk(30, 0, -20, 10, 0, 90);
  keys[15].visible = false;
  const std::string name = Load(Bone("a", 10, "t.png", 0, keys));
  BipedInstance biped;
  ASSERT_TRUE(biped.SetAnimation(name));
  const BipedInstance::BoneData& bone = *biped.GetBones()[0];
  math::Vec2 p, d;
  biped.SetTime(2.5f);
  biped.GetBonePose(bone, &p, &d);
  // x in screen units still times H/W: 25 px / 1000 * 0.5.
  EXPECT_FLOAT_EQ(p.x, 0.0125f);
  EXPECT_FLOAT_EQ(p.y, -0.04f);
  // Between 180 (0, 1) and 270 (1, 0), normalised.
  EXPECT_NEAR(d.x, 0.70710677f, 2e-3f);
  EXPECT_NEAR(d.y, 0.70710677f, 2e-3f);

  const struct {
    bool loop, flipped;
    float scale, x;
    bool visible;
  } cases[] = {
      // Time 45 poses frame 15 when looping, the last frame (290 px) otherwise;
      // the visible bit is read from frame 15 either way.
      {true, false, 1.0f, 150.0f, false},
      {false, false, 1.0f, 290.0f, false},
      {false, true, 1.0f, -290.0f, false},
      {true, false, 2.0f, 300.0f, false},
  };
  for (const auto& c : cases) {
    BipedInstance b;
    ASSERT_TRUE(b.SetAnimation(name));
    b.m_Loop = c.loop;
    b.m_Scale = c.scale;
    b.SetFlipped(c.flipped);
    b.SetTime(45.0f);
    b.GetBonePose(*b.GetBones()[0], &p, &d);
    EXPECT_NEAR(p.x * 2.0f * 1000.0f, c.x, 1e-3f) << c.loop << c.flipped << c.scale;
    EXPECT_EQ(b.IsBoneVisibleNow(*b.GetBones()[0]), c.visible);
  }
  biped.SetTime(46.0f);
  EXPECT_TRUE(biped.IsBoneVisibleNow(bone));
}

TEST_F(BipedInstanceTest, BonesDrawAlongTheirDirectionInBothSortOrdersAndFlip) {
  // Three upright bones at x = -100, 0 and 100 px; normal order c, a, b and
  // mirrored order b, c, a; bone b turned to point left.
  const std::string name = Load(Bone("a", 20, "t.png", 1, {{-100, 0, 0}}, "DefaultsortR = 9,") +
                                Bone("b", 20, "t.png", 2, {{0, 0, 90}}, "DefaultsortR = -1,") +
                                Bone("c", 20, "t.png", 0, {{100, 0, 0}}, "DefaultsortR = 3,"));
  BipedInstance biped;
  Start(biped, name);
  Draw(biped);
  // One picture and one blend: the three quads go out in one call.
  EXPECT_EQ(graphics->m_Calls.size(), 1u);
  std::vector<std::vector<Vertex2D>> quads = Quads();
  ASSERT_EQ(quads.size(), 3u);
  // The 10 x 20 picture from the origin up (or left), its width across.
  ExpectBox(quads[0], 595, 230, 605, 250);
  ExpectBox(quads[1], 395, 230, 405, 250);
  ExpectBox(quads[2], 480, 245, 500, 255);
  const float u0 = quads[0][0].u, u1 = quads[0][1].u;
  EXPECT_LT(u0, u1);
  EXPECT_EQ(quads[0][0].colour, 0xFFFFFFFFu);

  biped.SetFlipped(true);
  Draw(biped);
  quads = Quads();
  ASSERT_EQ(quads.size(), 3u);
  ExpectBox(quads[0], 500, 245, 520, 255);
  ExpectBox(quads[1], 395, 230, 405, 250);
  ExpectBox(quads[2], 595, 230, 605, 250);
  // The texture is mirrored with the figure.
  EXPECT_FLOAT_EQ(quads[1][0].u, u1);
  EXPECT_FLOAT_EQ(quads[1][1].u, u0);
  // A second call with the same facing keeps the order.
  biped.SetFlipped(true);
  Draw(biped);
  ExpectBox(Quads()[0], 500, 245, 520, 255);

  // Hidden bones, and a view offset that moves everything.
  biped.GetBones()[0]->m_Visible = false;
  graphics->m_Calls.clear();
  biped.Render(math::Vec2(0.1f, -0.2f));
  quads = Quads();
  ASSERT_EQ(quads.size(), 2u);
  ExpectBox(quads[0], 295, 330, 305, 350);

  // A bone of another blend (or picture) between two of one splits the call,
  // so the draw order holds.
  biped.GetBones()[0]->m_Visible = true;
  biped.GetBones()[1]->m_Additive = true;
  Draw(biped);
  EXPECT_EQ(graphics->m_Calls.size(), 3u);
  EXPECT_EQ(Quads().size(), 3u);
}

TEST_F(BipedInstanceTest, ColoursAdditiveOffsetsRotationAndScale) {
  const std::string name = Load(Bone("a", 20, "t.png", 0, {{0, 0, 0}}));
  const struct {
    uint32_t instance, bone, drawn;
  } colours[] = {
      {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {0xFFFFFFFFu, 0x80FF0000u, 0x80FF0000u},
      {0x80808080u, 0x80FF0000u, 0x40800000u},
      {0x80808080u, 0xFFFFFFFFu, 0x80808080u},
      {0x00FFFFFFu, 0xFF00FF80u, 0x0000FF80u},
  };
  for (const auto& c : colours) {
    EXPECT_EQ(bones::ModulateColor(c.instance, c.bone), c.bone == 0xFFFFFFFFu ? c.instance : c.drawn);
    BipedInstance biped;
    Start(biped, name);
    biped.m_Colour = c.instance;
    biped.GetBones()[0]->m_Colour = c.bone;
    Draw(biped);
    ASSERT_EQ(graphics->m_Calls.size(), 1u);
    EXPECT_EQ(graphics->m_Calls[0].m_Vertices2D[0].colour, c.drawn) << std::hex << c.instance << " " << c.bone;
  }

  BipedInstance biped;
  Start(biped, name);
  Draw(biped);
  const int32_t plainDest = graphics->m_Calls[0].m_RenderStates[7];
  BipedInstance::BoneData& bone = *biped.GetBones()[0];
  bone.m_Additive = true;
  Draw(biped);
  EXPECT_NE(graphics->m_Calls[0].m_RenderStates[7], plainDest);
  bone.m_Additive = false;
  biped.m_Additive = true;
  Draw(biped);
  EXPECT_NE(graphics->m_Calls[0].m_RenderStates[7], plainDest);
  biped.m_Additive = false;
  // Offset 0.01 screen units right (10 px), turned 90 degrees clockwise to
  // point right, and the bone twice as long and wide.
  bone.m_Offset = math::Vec2(0.01f, 0.0f);
  bone.m_Rotation = 90.0f;
  bone.m_Scale = 2.0f;
  Draw(biped);
  EXPECT_EQ(graphics->m_Calls[0].m_RenderStates[7], plainDest);
  ExpectBox(Quads()[0], 510, 240, 550, 260);
  // The instance scale moves the origin as well as the size.
  BipedInstance big;
  const std::string off = Load(Bone("a", 20, "t.png", 0, {{10, 0, 0}}), "_off");
  Start(big, off);
  big.m_Scale = 0.5f;
  Draw(big);
  ExpectBox(Quads()[0], 502.5f, 240, 507.5f, 250);
}

TEST_F(BipedInstanceTest, ReloadingCountsPicturesAndAppliesPrefixAndSuffixes) {
  Solid("pics/arm_red.png", 4, 8);
  Solid("pics/leg_red.png", 4, 8);
  Solid("pics/leg_blue.png", 4, 8);
  const std::string name = Load(Bone("arm", 8, "arm", 0, Walk(2, 0, 0, 1)) + Bone("leg", 8, "leg", 1, Walk(2, 0, 0, 1)) +
                                Bone("tail", 8, "tail", 2, Walk(2, 0, 0, 1)));
  BipedInstance biped;
  biped.m_SpritePrefix = "pics/";
  biped.m_SpriteSuffix = "_red.png";
  ASSERT_TRUE(biped.SetAnimation(name));
  // Two pictures of three.
  EXPECT_FALSE(biped.ReloadSprites());
  Solid("pics/tail_red.png", 4, 8);
  biped.SetTime(5.0f);
  EXPECT_TRUE(biped.ReloadSprites());
  EXPECT_FLOAT_EQ(biped.GetTime(), 0.0f);
  BipedInstance::BoneData* leg = biped.FindBone("LEG");
  ASSERT_NE(leg, nullptr);
  leg->m_Suffix = "_blue.png";
  EXPECT_TRUE(biped.ReloadSprites());
  EXPECT_EQ(leg->m_Sprite.GetName(), "pics/leg_blue.png");
  EXPECT_EQ(biped.FindBone("arm")->m_Sprite.GetName(), "pics/arm_red.png");
  // While images load later, nothing is reloaded.
  ui::SetImageLoadingDeferred(true);
  EXPECT_FALSE(biped.ReloadSprites());
  ui::SetImageLoadingDeferred(false);

  // A new animation keeps the bones it shares, with what was set on them, and
  // draws none of the others.
  leg->m_Colour = 0xFF00FF00u;
  const std::string other = Load(Bone("leg", 8, "leg", 0, Walk(2, 0, 0, 1)) + Bone("wing", 8, "arm", 1, Walk(2, 0, 0, 1)),
                                 "_other");
  ASSERT_TRUE(biped.SetAnimation(other));
  EXPECT_EQ(biped.FindBone("leg"), leg);
  EXPECT_EQ(leg->m_Colour, 0xFF00FF00u);
  ASSERT_EQ(biped.GetBones().size(), 3u);
  EXPECT_EQ(biped.FindBone("wing"), nullptr) << "no free slot until the old bones are cleared";
  EXPECT_EQ(biped.FindBone("arm")->m_Bone, nullptr);
  biped.ReloadSprites();
  Draw(biped);
  EXPECT_EQ(graphics->m_Calls.size(), 1u);
  biped.Clear();
  EXPECT_TRUE(biped.GetBones().empty());
  EXPECT_EQ(biped.GetAnimation(), nullptr);
}

TEST_F(BipedInstanceTest, AttachedInstancesFollowTheirBone) {
  const std::string name = Load(Bone("hand", 20, "t.png", 0, {{40, -20, 0}}));
  BipedInstance carrier, carried;
  Start(carrier, name);
  Start(carried, name);
  BipedInstance::BoneData& hand = *carrier.GetBones()[0];
  hand.m_Attached = &carried;
  hand.m_AttachOffset = math::Vec2(0.0f, 0.1f);
  const struct {
    bool flipped, invert, carriedFlipped;
    float x;
  } cases[] = {{false, false, false, 0.54f}, {true, false, true, 0.46f}, {false, true, true, 0.54f}, {true, true, false, 0.46f}};
  for (const auto& c : cases) {
    carrier.SetFlipped(c.flipped);
    carrier.m_InvertAttached = c.invert;
    Draw(carrier);
    EXPECT_NEAR(carried.m_Position.x, c.x, 1e-6f);
    EXPECT_NEAR(carried.m_Position.y, 0.5f - 0.04f + 0.1f, 1e-6f);
    EXPECT_EQ(carried.IsFlipped(), c.carriedFlipped);
    // The carried figure is drawn before the bone that carries it.
    ASSERT_EQ(graphics->m_Calls.size(), 2u);
  }
  // A bone without a picture still carries.
  hand.AddSprite("", false);
  Draw(carrier);
  EXPECT_EQ(graphics->m_Calls.size(), 1u);
}

TEST_F(BipedInstanceTest, BoundsAndBothHitTests) {
  // An upright bone at (-40, 0) px and one pointing right at (0, -20) px.
  Picture("half.png", 10, 20, [](uint32_t x, uint32_t) { return x < 5 ? 0xFFFFFFFFu : 0x00000000u; }, true);
  const std::string name =
      Load(Bone("post", 20, "t.png", 0, {{-40, 0, 0}, {-40, 0, 0}}) + Bone("arm", 20, "half.png", 1, {{0, -20, 270}, {20, -20, 270}}));
  BipedInstance biped;
  Start(biped, name);
  math::Vec2 lo, hi;
  biped.GetAnimBounds(&lo, &hi);
  EXPECT_FLOAT_EQ(lo.x, -0.04f);
  EXPECT_FLOAT_EQ(hi.x, 0.02f);
  EXPECT_FLOAT_EQ(lo.y, -0.04f);
  EXPECT_FLOAT_EQ(hi.y, 0.0f);
  ASSERT_TRUE(biped.GetBounds(&lo, &hi));
  // The post from (-0.04, 0) up to (-0.04, -0.04), widened by (0.01 + 0.04) / 4.
  EXPECT_NEAR(lo.x, -0.0525f, 1e-6f);
  EXPECT_NEAR(lo.y, -0.0525f, 1e-6f);
  EXPECT_NEAR(hi.y, 0.0f, 1e-6f);
  // The arm reaches 20 px right of its origin.
  EXPECT_NEAR(hi.x, 0.02f + 0.0125f, 1e-6f);

  auto at = [](float px, float py) { return math::Vec2((500.0f + px) / 1000.0f, (250.0f + py) / 500.0f); };
  const struct {
    float x, y;
    const char* bone;  // nullptr: no bone
    bool flipped;
  } bonePoints[] = {
      {-40, -10, "post", false}, {-25, -10, "post", false}, {-15, 0, nullptr, false}, {-15, -10, "arm", false}, {10, -20, "arm", false},
      {10, 20, nullptr, false},  {38, -10, "post", true},   {-10, -20, "arm", true},
  };
  for (const auto& c : bonePoints) {
    biped.SetFlipped(c.flipped);
    const BipedInstance::BoneData* hit = biped.HitTestBones(at(c.x, c.y));
    EXPECT_EQ(hit ? hit->m_Name : std::string(), c.bone ? std::string(c.bone) : std::string()) << c.x << "," << c.y;
  }
  biped.SetFlipped(false);
  // The drawn quads: the post 10 px wide and 20 px up; the arm 20 px right
  // and 10 px tall, its opaque half above its axis.
  const struct {
    float x, y;
    const char* plain;
    const char* alpha;
  } spritePoints[] = {
      {-40, -10, "post", "post"}, {-41, -12, "post", "post"},
      {-34, -10, nullptr, nullptr}, {10, -24, "arm", "arm"},  {10, -16, "arm", nullptr}, {10, -30, nullptr, nullptr},
  };
  for (const bool alpha : {false, true}) {
    biped.m_AlphaHitTest = alpha;
    if (alpha) {
      for (const auto& slot : biped.GetBones()) slot->m_Sprite.BuildAlphaMask();
    }
    for (const auto& c : spritePoints) {
      const BipedInstance::BoneData* hit = biped.HitTestSprites(at(c.x, c.y), 0.0f);
      const char* want = alpha ? c.alpha : c.plain;
      EXPECT_EQ(hit ? hit->m_Name : std::string(), want ? want : "") << alpha << " " << c.x << "," << c.y;
    }
  }

  // Tracking the screen box: the drawn vertices in screen units.
  biped.m_TrackScreenBox = true;
  Draw(biped);
  EXPECT_NEAR(biped.GetScreenMin().x, 0.455f, 3e-3f);
  EXPECT_NEAR(biped.GetScreenMax().x, 0.52f, 3e-3f);
  EXPECT_NEAR(biped.GetScreenMin().y, 0.45f, 3e-3f);
}

}  // namespace
