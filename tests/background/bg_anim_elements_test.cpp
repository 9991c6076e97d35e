// The animated element kinds of a background scene (soft body, vector
// animation, biped, particle system) and the drops: made from a scene file,
// saved back to the same keys, reset, copied, and the particle pre-roll.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/background/bg_anim_elements.h"
#include "engine/background/bg_dropfx.h"
#include "engine/bones/vanim_cache.h"
#include "engine/bones/vanim_file.h"
#include "engine/part2d/part2d.h"
#include "engine/part2d/part2d_cache.h"
#include "engine/script/write_lua.h"
#include "engine/util/memory_file.h"
#include "engine/vfx/sfx_softbody.h"
#include "engine/vfx/sfx_softbody_force.h"
#include "tests/background/bg_test_support.h"
#include "tests/bones/vanim_support.h"
#include "tests/util/log_capture.h"

namespace {

using background::BGBiped;
using background::BGDropFX;
using background::BGElement;
using background::BGPartSys;
using background::BGScene;
using background::BGSoftbody;
using background::BGVAnim;
using math::Vec2;

// Fixture that writes one small resource for each of the soft body, particle and animation kinds
// into the test directory, so that scene entries can name them. No biped file is made, so a biped
// entry stands for an element whose resource is missing.
class BGAnimElementsTest : public bgtest::BGSceneTest {
 protected:
  void SetUp() override {
    BGSceneTest::SetUp();
    // The caches are singletons that outlive a single test, while each test writes its files again
    // under the same names. They are emptied here and in TearDown so that no test gets an entry
    // loaded by an earlier one.
    part2d::Part2DCache::Instance().Clear();
    vfx::SFXSoftbodyCache::Instance().Clear();
    // 137 x 77 pixels: a tenth of the screen each way.
    Solid("flag.png", 137, 77);
    Solid("dot.png", 8, 8, 0xFFFFFFFFu);
    // Clamped on the left, the cloth keeps a fixed edge while the other masses can move. Wind is
    // listed under Forces and the wave under ClickForces, so a test can tell steady motion from
    // the answer to a tap.
    m_Dir.Write("flag.sbd",
                "Softbody = { Image = 'flag.png', Type = 'cloth', Width = 4, Height = 3, Clamping = 'left', "
                "Forces = { { Type = 'wind' } }, ClickForces = { { Type = 'wave', Amplitude = 0.01 } } }\n");
    // At most one particle, with a lifespan fixed at 10 s: the life it has left then tells exactly
    // how long it has been simulated.
    m_Dir.Write("motes.p2d",
                "Part2D = { { Image = 'dot.png', MaxC = 1, GenRate = 0.001, Lifespan = { 10, 10 } } }\n");
    // A 20 x 20 pixel quad: the animation's box.
    bones::VAnimFile pack;
    ASSERT_TRUE(vanimtest::Compile(m_Dir, pack,
                                   {{"swing.va1", vanimtest::Object("a", vanimtest::kQuadIndices, 6, 4,
                                                                    {vanimtest::QuadFrame("dot.png", 0, 0, 0, 20, 20)})}}));
    // The pack has to be on disk before the cache can load it by path; after that, scene entries
    // find the animation by its name, "swing".
    ASSERT_TRUE(pack.Save(m_Dir / "anims.p2k"));
    ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak(m_Dir / "anims.p2k", false));
  }
  void TearDown() override {
    part2d::Part2DCache::Instance().Clear();
    vfx::SFXSoftbodyCache::Instance().Clear();
    BGSceneTest::TearDown();
  }
  // The one front element of a scene holding the entry.
  template <typename Kind>
  Kind* One(BGScene& scene, const std::string& entry) {
    // Each call loads into the scene passed in and replaces what it held, so a pointer from an
    // earlier call on the same scene must not be used afterwards.
    EXPECT_TRUE(scene.Load(Scene("one.lua", "{ Background = { " + entry + " } }")));
    if (scene.GetFrontElements().size() != 1) return nullptr;
    // Null for an element of another kind as well as for a wrong count, so callers assert on the
    // pointer before using it.
    return dynamic_cast<Kind*>(scene.GetFrontElements()[0]);
  }
};

// Sort rises down the list, which keeps the loaded order equal to the written one. The tests pick
// elements by index and rely on that.
constexpr const char* kEveryKind = R"({
  Background = {
    { Type = "softbody", Softbody = "flag.sbd", Pos = { 0.1, 0.1 }, Alpha = 0.5, Additive = 1, ID = "cloth" },
    { Type = "vanim", AnimName = "swing", Pos = { 0.3, 0.1 }, Scale = { 2, 1 }, Alpha = 0.75, Flipped = 1, Sort = 1 },
    { Type = "biped", Biped = "nosuch", Pos = { 0.5, 0.1 }, Flipped = 1, Sort = 2 },
    { Type = "partsys", PartSys = "motes.p2d", Pos = { 0.7, 0.1 }, Size = { 0.05, 0.05 }, StartTime = 0.5, Sort = 3 },
    { Type = "VFXDrop", VFXName = "rain", DropSprite = "dot.png", From = { 0.2, 0.5 }, To = { 0.2, 0.9 },
      Frequency = 0.25, Acceleration = 2, Sort = 4 },
  },
})";

TEST_F(BGAnimElementsTest, EveryKindLoadsAndSavesBackToItsKeys) {
  // Capturing starts before the load, so the count further down covers messages from loading as
  // well as from writing the elements.
  testutil::LogCapture log;
  BGScene scene;
  ASSERT_TRUE(scene.Load(Scene("every.lua", kEveryKind)));
  const auto& elements = scene.GetFrontElements();
  ASSERT_EQ(elements.size(), 5u);
  struct Case {
    int32_t kind;
    const char* type;
    std::string resource;
    std::set<std::string> keys;  // beyond the common ones
  };
  // In the same order as the entries of kEveryKind, because the loop pairs the two by index. The
  // size assertion above keeps that index within this table.
  const Case cases[] = {
      {background::eBGElementKind::Softbody, "softbody", "flag.sbd", {"Softbody", "Alpha", "Additive"}},
      {background::eBGElementKind::VAnim, "vanim", "swing", {"AnimName", "Scale", "Alpha", "Flipped"}},
      {background::eBGElementKind::Biped, "biped", "nosuch", {"Biped", "Flipped"}},
      {background::eBGElementKind::PartSys, "partsys", "motes.p2d", {"PartSys", "StartTime"}},
      {background::eBGElementKind::Custom, "VFXDrop", "rain", {"VFXName", "DropSprite", "From", "To", "Frequency"}},
  };
  for (size_t i = 0; i < elements.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.type);
    BGElement* e = elements[i];
    EXPECT_EQ(e->GetKind(), c.kind);
    EXPECT_EQ(e->GetTypeName(), c.type);
    EXPECT_EQ(e->GetResourceName(), c.resource);
    const std::string text = Written(*e);
    // Looks only for the key being present; a few of the values are checked after the round trip
    // below.
    for (const std::string& key : c.keys) EXPECT_NE(text.find(key + " = "), std::string::npos) << key << "\n" << text;
  }
  // The biped's unknown name is part of this: a missing biped resource is not reported as bad
  // data.
  EXPECT_EQ(log.Count(util::MSG_BADDATA, ""), 0);

  // The elements written, read and written again give the same text.
  auto elementsOf = [this](const std::string& file) {
    // Cuts out the text from the Background key up to the Paths key, so differences elsewhere in
    // the file don't matter. It needs Background to be written first; without that key, substr
    // would throw.
    const std::string text = Text(file);
    const size_t from = text.find("\tBackground =");
    return text.substr(from, text.find("\tPaths =") - from);
  };
  ASSERT_TRUE(scene.SaveFile("saved.lua"));
  BGScene again;
  ASSERT_TRUE(again.Load("saved.lua"));
  ASSERT_TRUE(again.SaveFile("saved2.lua"));
  // Compares one save with the next, not with the hand-written source, whose layout differs. Equal
  // text could still mean that both saves lost the same value, hence the checks on the reloaded
  // elements that follow.
  EXPECT_EQ(elementsOf("saved2.lua"), elementsOf("saved.lua"));
  ASSERT_EQ(again.GetFrontElements().size(), 5u);
  const auto* cloth = dynamic_cast<const BGSoftbody*>(again.GetFrontElements()[0]);
  ASSERT_NE(cloth, nullptr);
  EXPECT_FLOAT_EQ(cloth->m_Alpha, 0.5f);
  EXPECT_TRUE(cloth->m_Additive);
  auto* anim = dynamic_cast<BGVAnim*>(again.GetFrontElements()[1]);
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->GetInstance().m_Flipped);
  EXPECT_TRUE(math::Vec2Equal(anim->m_Scale, Vec2(2.0f, 1.0f)));

  // The particle element needs this tick before it has anything to draw: its 0.5 s pre-roll runs
  // in the first tick, not during loading.
  scene.Tick(1.0f / 60.0f);
  graphics->m_Calls.clear();
  scene.RenderFront(1.0f);
  EXPECT_GE(graphics->m_Calls.size(), 3u) << "the soft body, the animation and the particle";
}

TEST_F(BGAnimElementsTest, TheSoftBodyElementTakesTheBodysSizeAndIsRebuiltOnReset) {
  BGScene scene;
  BGSoftbody* e = One<BGSoftbody>(scene, "{ Type = 'softbody', Softbody = 'flag.sbd', Pos = { 0.2, 0.3 } }");
  ASSERT_NE(e, nullptr);
  vfx::SFXSoftbody* body = e->GetSoftbody();
  ASSERT_NE(body, nullptr);
  ASSERT_TRUE(body->IsBuilt());
  // 137 / 1366 and 77 / 768 are both about 0.1003, which is within the tolerance of 0.1. The
  // radius is half of that.
  EXPECT_NEAR(e->m_Size.x, 0.1f, 1e-3f);
  EXPECT_NEAR(e->m_Size.y, 0.1f, 1e-3f);
  EXPECT_NEAR(e->m_Radius.x, 0.05f, 1e-3f);

  // 30 ticks of 0.05 s make 1.5 s of motion. Adding up lengths, not vectors, keeps masses that
  // move in opposite directions from cancelling out.
  for (int i = 0; i < 30; ++i) scene.Tick(0.05f);
  float moved = 0.0f;
  for (const auto& m : body->GetMasses()) moved += (m->position - m->home).Length();
  EXPECT_GT(moved, 0.001f) << "gravity and wind move the free masses";
  // The element takes its rotation from the body's tilt while ticking, so the two match exactly.
  EXPECT_EQ(e->m_Rotation, body->m_Tilt);

  e->OnHook(0);
  EXPECT_GE(body->m_ClickTimer.m_Remaining, 0.0f) << "a tap starts the click forces";

  graphics->m_Calls.clear();
  e->Render(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  // Drawn from the element's corner with its opacity.
  EXPECT_NEAR(graphics->m_Calls[0].m_Vertices2D[0].x, 0.2f * 1366.0f, 1.0f);
  EXPECT_NEAR(graphics->m_Calls[0].m_Vertices2D[0].y, 0.3f * 768.0f, 1.0f);

  e->m_Alpha = 0.25f;
  scene.Reset();
  // The entry gives no Alpha, so the reset returns to the default of 1 and drops the 0.25 set at
  // run time.
  EXPECT_EQ(e->m_Alpha, 1.0f);
  // Fetched again because a reset rebuilds the body; the earlier pointer must not be used from
  // here on.
  vfx::SFXSoftbody* rebuilt = e->GetSoftbody();
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_TRUE(rebuilt->IsBuilt());
  for (const auto& m : rebuilt->GetMasses()) EXPECT_TRUE(math::Vec2Equal(m->position, m->home));

  // A file that does not load leaves an empty soft body in place.
  e->SetResource("nosuch.sbd");
  ASSERT_NE(e->GetSoftbody(), nullptr);
  EXPECT_FALSE(e->GetSoftbody()->IsBuilt());
  // Nothing to compare here: ticking and drawing an unbuilt body simply has to get through.
  e->Tick(0.1f);
  e->Render(Vec2(0.0f, 0.0f), 1.0f);
}

TEST_F(BGAnimElementsTest, ParticleElementsPreRollInHundredthsOfASecond) {
  struct Case {
    // Kept as text because it is pasted into the scene entry as it stands.
    const char* startTime;
    bool pending;
    float life;  // left to the particle born in the first step, after a first tick of 0.001 s
  };
  // 0.5 s is 50 steps: the first spawns the particle, 49 age it; 0.505 s takes a 51st step.
  const Case cases[] = {{"0.5", true, 10.0f - 49 * 0.01f - 0.001f},
                        {"0.505", true, 10.0f - 50 * 0.01f - 0.001f},
                        {"-1", false, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startTime);
    BGScene scene;
    BGPartSys* e = One<BGPartSys>(scene, std::string("{ Type = 'partsys', PartSys = 'motes.p2d', StartTime = ") +
                                             c.startTime + " }");
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->GetSystem(), nullptr);
    // Loading only marks the pre-roll as due; the first Tick runs it and clears the mark. A
    // negative start time never sets it.
    EXPECT_EQ(e->IsStartPending(), c.pending);
    // Twice with a pre-roll: once after loading, once after a reset.
    for (int round = 0; round < (c.pending ? 2 : 1); ++round) {
      e->Tick(0.001f);
      EXPECT_FALSE(e->IsStartPending());
      const part2d::Part2DGroup& group = *e->GetSystem()->GetGroup(0);
      if (c.life < 0.0f) {
        EXPECT_EQ(group.m_Live, 0) << "starts empty";
      } else {
        ASSERT_EQ(group.m_Live, 1);
        // For 0.5 s this is 10 - 0.49 - 0.001 = 9.509, and for 0.505 s it is 9.499. A single step
        // too many or too few shifts the result by 0.01, a hundred times the tolerance.
        EXPECT_NEAR(group.GetParticles()[0].life.m_Remaining, c.life, 1e-4f);
      }
      // A reset empties the system and runs the pre-roll again.
      scene.Reset();
      EXPECT_EQ(e->GetSystem()->GetGroup(0)->m_Live, 0);
      EXPECT_EQ(e->IsStartPending(), c.pending);
    }
    EXPECT_FLOAT_EQ(e->m_Radius.x, e->m_Size.x) << "the whole size, not half";
  }

  testutil::LogCapture log;
  BGScene scene;
  BGPartSys* capped = One<BGPartSys>(scene, "{ Type = 'partsys', PartSys = 'motes.p2d', StartTime = 1e9 }");
  ASSERT_NE(capped, nullptr);
  // In steps of a hundredth of a second, 1e9 s would take 1e11 steps within one tick. The limit of
  // 60 s keeps it to 6000.
  EXPECT_EQ(capped->GetStartTime(), BGPartSys::kMaxStartTime);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "cut to 60"), 1);

  BGPartSys* none = One<BGPartSys>(scene, "{ Type = 'partsys', PartSys = 'nosuch.p2d' }");
  ASSERT_NE(none, nullptr);
  // Unlike the soft body element, which keeps an unbuilt body, this one holds no system at all
  // when its file is missing, so users of GetSystem must check for null.
  EXPECT_EQ(none->GetSystem(), nullptr);
  none->Tick(0.1f);
  none->Render(Vec2(0.0f, 0.0f), 1.0f);
}

TEST_F(BGAnimElementsTest, VectorAnimationsAreSizedByTheirBoxTimesTheScale) {
  BGScene scene;
  BGVAnim* e = One<BGVAnim>(scene, "{ Type = 'vanim', AnimName = 'swing', Scale = { 2, 1 } }");
  ASSERT_NE(e, nullptr);
  Vec2 min, max;
  // The bounds come without the element's scale, so the sizes below can be expressed as multiples
  // of the box.
  e->GetInstance().GetBounds(&min, &max);
  const Vec2 box = max - min;
  ASSERT_GT(box.x, 0.0f);
  EXPECT_FLOAT_EQ(e->m_Size.x, 2.0f * box.x);
  EXPECT_FLOAT_EQ(e->m_Size.y, box.y);
  EXPECT_FLOAT_EQ(e->m_Radius.x, box.x) << "half the size on each axis";
  EXPECT_FLOAT_EQ(e->m_Radius.y, box.y * 0.5f);
  // A scale that is zero or nearly zero on either axis is refused as a whole: the second pair has
  // a usable x of 1, yet x stays at 2.
  for (const Vec2& ignored : {Vec2(0.0f, 1.0f), Vec2(1.0f, 0.000001f)}) {
    e->SetScale(ignored);
    EXPECT_TRUE(math::Vec2Equal(e->m_Scale, Vec2(2.0f, 1.0f)));
    EXPECT_FLOAT_EQ(e->m_Size.x, 2.0f * box.x);
  }
  e->SetScale(Vec2(1.0f, 3.0f));
  EXPECT_FLOAT_EQ(e->m_Size.y, 3.0f * box.y);

  e->Tick(0.5f);
  scene.Reset();
  EXPECT_EQ(e->GetInstance().GetTime(), 0.0f);

  // This reloads the scene, so e is not used again. With no animation there is no box to measure,
  // and the Size from the entry stands.
  BGVAnim* empty = One<BGVAnim>(scene, "{ Type = 'vanim', Size = { 0.3, 0.2 } }");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetInstance().GetAnimation(), nullptr);
  EXPECT_NEAR(empty->m_Size.x, 0.3f, 1e-5f) << "no animation keeps the size";
}

TEST_F(BGAnimElementsTest, CopiesShowNothingUntilTheirResourceIsSet) {
  BGScene scene;
  ASSERT_TRUE(scene.Load(Scene("every.lua", kEveryKind)));
  for (BGElement* e : scene.GetFrontElements()) {
    SCOPED_TRACE(e->GetTypeName());
    // Clone hands over a new element that the caller owns. It carries the resource's name but not
    // the loaded resource, which SetResource with that same name brings in.
    std::unique_ptr<BGElement> copy(e->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTypeName(), e->GetTypeName());
    EXPECT_EQ(copy->GetResourceName(), e->GetResourceName());
    EXPECT_TRUE(math::Vec2Equal(copy->m_Pos, e->m_Pos));
    if (auto* body = dynamic_cast<BGSoftbody*>(copy.get())) {
      EXPECT_EQ(body->GetSoftbody(), nullptr);
      body->SetResource(body->GetResourceName());
      EXPECT_TRUE(body->GetSoftbody()->IsBuilt());
    } else if (auto* anim = dynamic_cast<BGVAnim*>(copy.get())) {
      EXPECT_EQ(anim->GetInstance().GetAnimation(), nullptr);
      anim->SetResource(anim->GetResourceName());
      EXPECT_NE(anim->GetInstance().GetAnimation(), nullptr);
    } else if (auto* biped = dynamic_cast<BGBiped*>(copy.get())) {
      // Its resource does not exist, so unlike the two kinds above there is no load to try.
      EXPECT_EQ(biped->GetInstance(), nullptr);
    } else if (auto* system = dynamic_cast<BGPartSys*>(copy.get())) {
      EXPECT_EQ(system->GetSystem(), nullptr);
    } else if (auto* drops = dynamic_cast<BGDropFX*>(copy.get())) {
      // The drops copy their whole emitter.
      EXPECT_EQ(drops->m_Drops.m_Frequency, 0.25f);
      EXPECT_NE(drops->m_Drops.m_DropSprite.GetImage(), nullptr);
    }
  }
}

TEST_F(BGAnimElementsTest, TheDropElementFollowsItsPathAndResets) {
  BGScene scene;
  BGDropFX* e = One<BGDropFX>(scene,
                              "{ Type = 'vfxdrop', VFXName = 'rain', From = { 0.25, 0.25 }, To = { 0.25, 0.75 }, "
                              "Frequency = 0.25, Acceleration = 2 }");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetKind(), background::eBGElementKind::Custom);
  EXPECT_EQ(e->GetTypeName(), "VFXDrop");
  // Position and size come from the path: From is the position, and To minus From, here (0, 0.5),
  // is the size.
  EXPECT_TRUE(math::Vec2Equal(e->m_Pos, Vec2(0.25f, 0.25f)));
  EXPECT_TRUE(math::Vec2Equal(e->m_Size, Vec2(0.0f, 0.5f)));
  scene.Tick(1.0f);
  // Consistent with a drop every 0.25 s under an acceleration of 2: covering 0.5 from rest takes
  // about 0.71 s, so drops aged 0, 0.25 and 0.5 s can be under way together.
  EXPECT_EQ(e->m_Drops.GetActiveCount(), 3);
  scene.Reset();
  EXPECT_EQ(e->m_Drops.GetActiveCount(), 0);
  EXPECT_TRUE(math::Vec2Equal(e->m_Pos, Vec2(0.25f, 0.25f)));
}

}  // namespace
