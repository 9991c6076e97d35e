// The special-effects system over its data file: every kind by its record,
// delays, stopping, scale, bone targets, weighted picks, the layers each
// render pass draws, the main pass showing sprites and numbers, and damaged
// data files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/bones/vanim_cache.h"
#include "engine/bones/vanim_file.h"
#include "engine/bones/vanim_instance.h"
#include "engine/part2d/effect_sets.h"
#include "engine/part2d/part2d.h"
#include "engine/vfx/number_fx_set.h"
#include "engine/vfx/simple_text_sfx.h"
#include "engine/vfx/specialfx/sfx_type.h"
#include "engine/vfx/specialfx/vfx_system.h"
#include "engine/vfx/specialfx/vfx_system_data.h"
#include "tests/bones/vanim_support.h"
#include "tests/util/log_capture.h"
#include "tests/vfx/vfx_fixture.h"

namespace {

using vfx::SFXType;
using vfx::VFXSystem;
using vfx::VFXSystemData;
using vfx::VFXSystemInfo;

// A kind that records what the system asks of it, by its record's name.
std::vector<std::string> g_Renders;
// Counts live outside the probes, so they can still be read after the system has dropped an
// effect. Reading with operator[] adds a zero entry for an unknown name, so a test that wants to
// prove a name was never updated asks count() instead.
std::map<std::string, int> g_Updates;

// Neither override calls the base class, so nothing a probe does in its update ends it. Tests end
// one through Stop or Clear, which keeps the lists of running effects predictable.
class Probe : public SFXType {
 public:
  using SFXType::SFXType;
  void Update(float) override { ++g_Updates[m_Record->m_Name]; }
  void Render(const math::Vec2&, float) override { g_Renders.push_back(m_Record->m_Name); }
};

// The plain function the factory is given for the type name PROBE. It returns a fresh heap object,
// and the system holds it from then on.
SFXType* MakeProbe(const VFXSystemInfo* record, float scale) { return new Probe(record, scale); }

// The records mix cases on purpose ('sound' here, 'SPARK' when played) because names and types are
// matched without regard to case. 'odd' has a type nobody registers, 'none' asks for zero
// particles, and a probe without a Layer belongs to the main pass.
const char kEffects[] =
    "SpecialFX = {\n"
    "  { Name = 'spark', Type = 'SPRITE', File = 'fx/twinkle.png', SpriteScale = 2, SpriteAdditive = true },\n"
    "  { Name = 'ding', Type = 'sound', Sound = 'ding' },\n"
    "  { Name = 'clip', Type = 'VIDEO', File = 'clip' },\n"
    "  { Name = 'burst', Type = 'P2D', File = 'burst.p2d', P2DCount = 3 },\n"
    "  { Name = 'none', Type = 'P2D', File = 'burst.p2d', P2DCount = 0 },\n"
    "  { Name = 'odd', Type = 'FIREWORK' },\n"
    "  { Name = 'main', Type = 'PROBE' },\n"
    "  { Name = 'bg', Type = 'PROBE', Layer = 'bg' },\n"
    "  { Name = 'back', Type = 'PROBE', Layer = 'BACK' },\n"
    "  { Name = 'ui', Type = 'PROBE', Layer = 'UI' },\n"
    "  { Name = 'custom', Type = 'PROBE', Layer = 'CUSTOM' },\n"
    "  { Name = 'above', Type = 'PROBE', Layer = 'CUSTOM_ABOVE' },\n"
    "  { Name = 'below', Type = 'PROBE', Layer = 'CUSTOM_BELOW' },\n"
    "  { Name = 'fixed', Type = 'PROBE', IgnoreScale = true },\n"
    "  { Name = 'bones', Type = 'PROBE', Target = 'BONE[head, hand]' },\n"
    "  { Name = 'prop', Type = 'PROBE', Target = 'PROP[head]' },\n"
    "}\n";

// The system, its factory and its records are singletons shared by all the tests, so SetUp fills
// them and TearDown has to empty them again, or one test's effects would show up in the next one's
// lists.
class VFXSystemTest : public vfxtest::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    Solid("fx/twinkle.png", 64, 16, 0xFFFFFFFFu);
    // The set entry is called 'twinkle' because the spark record's file is fx/twinkle.png: the
    // sprite finds its animation by the file's bare name. The 64 x 16 image is cut into four cells
    // side by side.
    Script("fx/sprites.lua", "{ Name = 'twinkle', ImageFile = 'fx/twinkle.png', SpriteC = 4, GridU = 4, GridV = 1, "
                             "FrameTime = 4 },");
    ASSERT_TRUE(Set().AddSet("fx/sprites.lua", true));
    Solid("dot.png", 8, 8, 0xFFFFFFFFu);
    // Equal bounds for Lifespan give each particle exactly half a second, so the burst ends at a
    // known time. MaxC leaves room for more than the three particles the record asks for.
    m_Dir.Write("burst.p2d", "Part2D = { { Image = 'dot.png', MaxC = 8, Lifespan = { 0.5, 0.5 } } }\n");
    Solid("effects/digits.png", 70, 8, 0xFFFFFFFFu);
    m_Dir.Write("effects/score_number.lua", "Number = { Image = 'effects/digits.png' }\n");
    std::filesystem::create_directories(m_Dir / "infos");
    m_Dir.Write("infos/specialfx.lua", kEffects);
    // The kind has to be registered before a test plays a probe, since a type without a registered
    // kind makes Play return null.
    vfx::VFXSystemFactory::Instance().Register("PROBE", &MakeProbe, true);
    VFXSystemData::Instance().LoadData();
    sys.Init();
    // The two recordings are globals and would otherwise carry over what the previous test drew
    // and updated.
    g_Renders.clear();
    g_Updates.clear();
  }
  // Delayed effects are stopped one by one because Clear does not touch them. Stop removes a
  // delayed effect at once, so the list shrinks on each pass and the loop ends.
  void TearDown() override {
    while (!sys.GetDelayed().empty()) sys.Stop(sys.GetDelayed().back().get());
    sys.Clear();
    sys.m_FanSprite.SetImage("");
    // Effects keep a pointer to their record, so the records may go only after the delayed and
    // running effects are gone.
    VFXSystemData::Instance().GetRecords().Clear();
    EffectTest::TearDown();
  }
  // Compares addresses and never looks inside the effect, so it may be asked about one that the
  // system has already deleted.
  bool Held(const SFXType* effect) const {
    for (const auto& held : sys.GetRunning())
      if (held.get() == effect) return true;
    return false;
  }

  VFXSystem& sys = VFXSystem::Instance();
  testutil::LogCapture log;
};

TEST_F(VFXSystemTest, EveryKindPlaysByItsRecord) {
  // A sprite hands its animation to the pool and is done at once.
  SFXType* sprite = sys.Play("SPARK", 1.5f, math::Vec2(0.3f, 0.4f), 0.0f, true);
  ASSERT_NE(dynamic_cast<vfx::SFXSprite*>(sprite), nullptr);
  EXPECT_TRUE(sprite->IsFinished());
  ASSERT_EQ(sys.GetActiveSprites().size(), 1u);
  const VFXSystem::SpriteEntry& entry = *sys.GetActiveSprites()[0];
  // The scale given to Play multiplies the record's SpriteScale: 1.5 * 2 = 3.
  EXPECT_FLOAT_EQ(entry.m_Scale, 3.0f);
  EXPECT_TRUE(entry.m_Mirror);
  EXPECT_EQ(entry.m_PlayCount, 1);
  EXPECT_TRUE(entry.m_Sprite.m_Additive);
  EXPECT_NE(entry.m_Sprite.GetInstance(), nullptr) << "the sprite-set animation named like the file";

  SFXType* sound = sys.Play("ding", 1.0f, math::Vec2(), 0.0f, false);
  ASSERT_NE(dynamic_cast<vfx::SFXSound*>(sound), nullptr);
  EXPECT_TRUE(sound->IsFinished());
  EXPECT_TRUE(sound->m_Started);

  // No video scene comes back for the file: finished at its first update.
  SFXType* video = sys.Play("clip", 1.0f, math::Vec2(), 0.0f, false);
  ASSERT_NE(dynamic_cast<vfx::SFXVideo*>(video), nullptr);
  EXPECT_EQ(static_cast<vfx::SFXVideo*>(video)->m_Video, nullptr);

  auto* burst = dynamic_cast<vfx::SFXP2D*>(sys.Play("burst", 1.0f, math::Vec2(0.5f, 0.5f), 0.0f, false));
  ASSERT_NE(burst, nullptr);
  ASSERT_NE(burst->m_Set->m_System, nullptr);
  // P2DCount sets how many particles are born when the effect is played, before any update.
  EXPECT_EQ(burst->m_Set->m_System->GetGroup(0)->m_Live, 3);
  auto* none = dynamic_cast<vfx::SFXP2D*>(sys.Play("none", 1.0f, math::Vec2(0.5f, 0.5f), 0.0f, false));
  ASSERT_NE(none, nullptr);

  EXPECT_EQ(sys.Play("odd", 1.0f, math::Vec2(), 0.0f, false), nullptr) << "a type with no kind";
  EXPECT_EQ(sys.Play("unlisted", 1.0f, math::Vec2(), 0.0f, false), nullptr);

  // An update first drops what had finished before it and then moves the rest. Five effects were
  // played; the sprite and the sound were already done, so three remain, and those that finish
  // during this update stay listed until the next one.
  sys.Update(0.01f);
  // Sprite and sound are gone; the video and the empty burst finish now.
  EXPECT_EQ(sys.GetRunning().size(), 3u);
  EXPECT_TRUE(video->IsFinished());
  EXPECT_TRUE(none->IsFinished());
  EXPECT_FALSE(burst->IsFinished());
  sys.Update(0.01f);
  ASSERT_EQ(sys.GetRunning().size(), 1u) << "both left in the same update";
  // The finished flag is read before each further update, because the update after the one that
  // sets it removes the effect and burst would dangle. Sixty steps of 0.05 allow three seconds,
  // far more than the half second a particle lives.
  for (int i = 0; i < 60 && !burst->IsFinished(); ++i) sys.Update(0.05f);
  EXPECT_TRUE(burst->IsFinished()) << "its last particle died";
}

TEST_F(VFXSystemTest, DelayedEffectsWaitAndStopEndsBothKindsOfEffect) {
  SFXType* later = sys.Play("main", 1.0f, math::Vec2(), 0.5f, false);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(sys.GetDelayed().size(), 1u);
  EXPECT_FALSE(sys.IsFinished(later));
  // While it waits, an effect counts as neither finished nor playing, so a caller cannot take one
  // answer as the opposite of the other.
  EXPECT_FALSE(sys.IsPlaying(num::HashString("main", true)));
  util::NameList names;
  names.Parse("main, ui");
  EXPECT_FALSE(sys.IsAnyPlaying(names));
  sys.Update(0.3f);
  EXPECT_FALSE(Held(later));
  // The two steps add up to 0.6, past the delay of 0.5, so the effect moves to the running list
  // here and is started in the same update.
  sys.Update(0.3f);
  EXPECT_TRUE(Held(later));
  EXPECT_TRUE(later->m_Started);
  EXPECT_TRUE(sys.IsPlaying(num::HashString("MAIN", true)));
  EXPECT_TRUE(sys.IsAnyPlaying(names));
  EXPECT_FALSE(sys.IsAnyPlaying(util::NameList()));
  EXPECT_FALSE(sys.IsPlaying(util::HashedName::kEmptyHash));

  // A running effect is flagged and leaves at the next update.
  sys.Stop(later);
  EXPECT_TRUE(Held(later));
  EXPECT_TRUE(sys.IsFinished(later));
  sys.Update(0.01f);
  EXPECT_TRUE(sys.GetRunning().empty());
  // The pointer is stale by now. The question is answered by its absence from the lists, so
  // callers may keep asking about an effect that has left.
  EXPECT_TRUE(sys.IsFinished(later)) << "no longer held";

  // A delayed one is deleted at once; Clear leaves delayed ones alone.
  SFXType* waiting = sys.Play("main", 1.0f, math::Vec2(), 2.0f, false);
  SFXType* kept = sys.Play("bg", 1.0f, math::Vec2(), 2.0f, false);
  sys.Stop(waiting);
  ASSERT_EQ(sys.GetDelayed().size(), 1u);
  EXPECT_EQ(sys.GetDelayed()[0].get(), kept);
  // Null is accepted by both calls: stopping it does nothing, and it counts as finished.
  sys.Stop(nullptr);
  EXPECT_TRUE(sys.IsFinished(nullptr));
  sys.Clear();
  EXPECT_EQ(sys.GetDelayed().size(), 1u);
  // Clear also lets go of the number set, so the system needs Init again before scores can be
  // shown.
  EXPECT_EQ(sys.GetNumberSet(), nullptr);
}

// The two stopped effects sit next to each other at the front of the list. Removing entries while
// walking it could easily skip the neighbour of a removed one, which would leave bg behind or cost
// back its update.
TEST_F(VFXSystemTest, EveryRunningEffectMovesOnWhileFinishedOnesLeave) {
  SFXType* a = sys.Play("main", 1.0f, math::Vec2(), 0.0f, false);
  SFXType* b = sys.Play("bg", 1.0f, math::Vec2(), 0.0f, false);
  SFXType* c = sys.Play("back", 1.0f, math::Vec2(), 0.0f, false);
  sys.Stop(a);
  sys.Stop(b);
  sys.Update(0.1f);
  ASSERT_EQ(sys.GetRunning().size(), 1u);
  EXPECT_EQ(sys.GetRunning()[0].get(), c);
  EXPECT_EQ(g_Updates["back"], 1) << "updated in the frame the others left";
  EXPECT_EQ(g_Updates.count("main"), 0u);
}

TEST_F(VFXSystemTest, IgnoreScaleAndBoneTargets) {
  EXPECT_FLOAT_EQ(sys.Play("fixed", 3.0f, math::Vec2(), 0.0f, false)->m_Scale, 1.0f);
  EXPECT_FLOAT_EQ(sys.Play("main", 3.0f, math::Vec2(), 0.0f, false)->m_Scale, 3.0f);

  Solid("t.png", 4, 4);
  bones::VAnimFile pack;
  ASSERT_TRUE(pack.AddLua(m_Dir.Write(
      "puppet.va1", "VA1Objects = {\n" +
                        vanimtest::Object("head", vanimtest::kQuadIndices, 6, 4, {vanimtest::QuadFrame("t.png", 0, 0, 0, 10, 10)}) +
                        vanimtest::Object("hand", vanimtest::kQuadIndices, 6, 4, {vanimtest::QuadFrame("t.png", 0, 0, 0, 10, 10)}) +
                        "}\n")));
  ASSERT_TRUE(pack.Save(m_Dir / "puppet.p2k"));
  ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak(m_Dir / "puppet.p2k", false));
  bones::VAnimInstance puppet;
  // The animation takes its name from the puppet file that was added to the pack, so the pack has
  // to be saved and loaded into the cache before this can find it.
  ASSERT_TRUE(puppet.SetAnimation("puppet"));
  puppet.m_Position = math::Vec2(0.5f, 0.5f);
  bones::VAnimInstance::ObjectData* head = puppet.FindObject(num::HashString("head", true));
  bones::VAnimInstance::ObjectData* hand = puppet.FindObject(num::HashString("hand", true));
  ASSERT_TRUE(head && hand);
  // The bounds are set by hand so that the expected centre does not depend on how the animation
  // lays out its quads.
  head->m_MinX = 0.6f, head->m_MaxX = 0.8f, head->m_MinY = 0.2f, head->m_MaxY = 0.4f;
  hand->m_Visible = false;

  // Drops the two probes played above so that the indices below start at the bone effects. Init
  // follows because Clear takes down what Init sets up.
  sys.Clear();
  sys.Init();
  // On the head's centre (0.7, 0.3), scaled about the object by 2; the hidden
  // hand falls back to the object's position.
  SFXType* last = sys.PlayOnObject("bones", 2.0f, &puppet, 0.0f, false);
  // One effect is played for each bone in the target's list, in the order listed, and the last is
  // returned. For the head the offset from the object is (0.2, -0.2); doubled and added to (0.5,
  // 0.5) it gives (0.9, 0.1).
  ASSERT_EQ(sys.GetRunning().size(), 2u);
  EXPECT_EQ(sys.GetRunning()[1].get(), last);
  EXPECT_NEAR(sys.GetRunning()[0]->m_Position.x, 0.9f, 1e-6f);
  EXPECT_NEAR(sys.GetRunning()[0]->m_Position.y, 0.1f, 1e-6f);
  EXPECT_EQ(last->m_Position.x, 0.5f);
  EXPECT_EQ(last->m_Position.y, 0.5f);

  // Another target kind plays once at the object; no object plays nothing.
  SFXType* prop = sys.PlayOnObject("prop", 1.0f, &puppet, 0.0f, false);
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->m_Position.x, 0.5f);
  EXPECT_EQ(prop->m_Position.y, 0.5f);
  EXPECT_EQ(sys.PlayOnObject("bones", 1.0f, nullptr, 0.0f, false), nullptr);
  util::NameList names;
  names.Parse("prop|main");
  sys.PlayAllOnObject(names, &puppet, 1.0f, false);
  // The 1.0 passed above is a delay, so both effects are waiting and neither is running yet.
  EXPECT_EQ(sys.GetDelayed().size(), 2u);
}

TEST_F(VFXSystemTest, WeightedPicksFollowTheirWeights) {
  util::NameIntList weighted;
  weighted.Parse("main[1]|bg[3]");
  // A fixed seed makes the picks repeat from run to run with the same library. Weights 1 and 3
  // should share 8000 picks as about 2000 and 6000.
  std::srand(2024);
  int counts[2] = {};
  for (int i = 0; i < 8000; ++i) ++counts[VFXSystem::PickWeighted(weighted)];
  EXPECT_NEAR(static_cast<double>(counts[1]) / counts[0], 3.0, 0.25);

  // Weights that add up to zero give no proportions to follow, so every entry is equally likely
  // instead of none being picked.
  util::NameIntList flat;
  flat.Parse("main[0]|bg[0]");
  int uniform[2] = {};
  for (int i = 0; i < 8000; ++i) ++uniform[VFXSystem::PickWeighted(flat)];
  EXPECT_NEAR(uniform[0], 4000, 250);

  // An empty list has no valid index. The pick reports -1, and PlayRandom turns that into a null
  // effect.
  EXPECT_EQ(VFXSystem::PickWeighted(util::NameIntList()), -1);
  EXPECT_EQ(sys.PlayRandom(util::NameIntList(), math::Vec2(), false), nullptr);
  SFXType* picked = sys.PlayRandom(weighted, 2.0f, math::Vec2(0.1f, 0.2f), true);
  ASSERT_NE(picked, nullptr);
  EXPECT_TRUE(Held(picked)) << "played at once";
  EXPECT_TRUE(picked->m_Mirror);

  util::NameList all;
  all.Parse("main, unlisted, bg");
  // PlayAll passes over a name without a record and returns the last effect it did play. With the
  // randomly picked one that makes three running.
  EXPECT_EQ(sys.PlayAll(all, math::Vec2(), false)->Record()->m_Name, "bg");
  EXPECT_EQ(sys.GetRunning().size(), 3u);
}

TEST_F(VFXSystemTest, EachPassDrawsItsLayersAndCustomLayersNone) {
  for (const char* name : {"main", "bg", "back", "ui", "custom", "above", "below"})
    ASSERT_NE(sys.Play(name, 1.0f, math::Vec2(), 0.0f, false), nullptr);
  struct Pass {
    const char* what;
    std::vector<std::string> drawn;
  };
  // Empties the recording first and returns a copy, so each pass is judged only by its own draws.
  auto run = [&](auto draw) {
    g_Renders.clear();
    draw();
    return g_Renders;
  };
  const math::Vec2 o;
  // The probes were played with main first, yet bg and back are drawn before it: the order comes
  // from the layers and not from the order of play.
  EXPECT_EQ(run([&] { sys.Render(o, 1.0f); }), (std::vector<std::string>{"bg", "back", "main"}));
  EXPECT_EQ(run([&] { sys.RenderBackLayers(o, 1.0f, 0); }), (std::vector<std::string>{"bg"}));
  EXPECT_EQ(run([&] { sys.RenderBackLayers(o, 1.0f, 1); }), (std::vector<std::string>{"back"}));
  EXPECT_EQ(run([&] { sys.RenderMain(o, 1.0f); }), (std::vector<std::string>{"main"}));
  EXPECT_EQ(run([&] { sys.RenderUILayer(o, 1.0f); }), (std::vector<std::string>{"ui"}));
  sys.Update(0.1f);
  EXPECT_EQ(g_Updates["custom"], 1) << "custom layers are updated";
}

TEST_F(VFXSystemTest, TheMainPassShowsSpritesNumbersAndTexts) {
  ASSERT_NE(sys.GetNumberSet(), nullptr);
  ASSERT_NE(sys.GetParticleSet(), nullptr);
  EXPECT_FLOAT_EQ(sys.GetGameText()->m_RiseDistance, 0.2f);
  EXPECT_FLOAT_EQ(sys.GetBigText()->m_RiseDistance, 0.4f);
  EXPECT_TRUE(sys.GetSmallText()->m_AvoidOverlap);

  sys.Play("spark", 1.0f, math::Vec2(0.5f, 0.5f), 0.0f, false);
  ASSERT_TRUE(sys.GetNumberSet()->AddNumber(42, math::Vec2(0.5f, 0.5f), math::Vec2(0.5f, 0.2f), 0xFFFFFFFFu, 1.0f,
                                            false, 0));
  sys.Update(0.05f);
  ASSERT_EQ(sys.GetActiveSprites().size(), 1u);
  Image* sprite = sys.GetActiveSprites()[0]->m_Sprite.GetImage();
  ASSERT_NE(sprite, nullptr);
  // Forgets the calls made so far, so the counts below belong to the one pass that follows.
  graphics->m_Calls.clear();
  sys.RenderMain(math::Vec2(), 1.0f);
  EXPECT_EQ(DrawsWith(sprite).size(), 1u);
  // Both digits of 42 go out in a single draw call.
  EXPECT_EQ(DrawsWith(sys.GetNumberSet()->GetNumber().GetImage()).size(), 1u);
  graphics->m_Calls.clear();
  sys.RenderUILayer(math::Vec2(), 1.0f);
  EXPECT_TRUE(DrawsWith(sprite).empty());

  // The animation of four frames at 4 a second plays once, then its entry is free.
  for (int i = 0; i < 25; ++i) sys.Update(0.05f);
  EXPECT_TRUE(sys.GetActiveSprites().empty());
}

TEST_F(VFXSystemTest, DamagedDataFilesLoadWhatTheyCan) {
  struct Case {
    const char* text;
    int records;
    int badData;
  };
  // In the last case the two loose values, the record without a name and the second 'a', which
  // differs only in case, are all dropped, leaving one record. The unclosed table yields no
  // records and no message of this category. Each load replaces the records of the one before.
  const Case cases[] = {
      {"", 0, 1},  // told: the file defines no table
      {"SpecialFX = 5", 0, 1},
      {"SpecialFX = {", 0, 0},
      {"SpecialFX = { 'loose', 7, { Type = 'SOUND' }, { Name = 'a' }, { Name = 'A', Type = 'P2D' } }", 1, 2},
  };
  for (const Case& c : cases) {
    m_Dir.Write("infos/specialfx.lua", c.text);
    testutil::LogCapture capture;
    VFXSystemData::Instance().LoadData();
    EXPECT_EQ(VFXSystemData::Instance().GetRecords().Count(), static_cast<uint32_t>(c.records)) << c.text;
    EXPECT_EQ(static_cast<int>(capture.At(util::MSG_BADDATA).size()), c.badData) << c.text;
  }
  // The first of a name stays; wrong types give the defaults.
  m_Dir.Write("infos/specialfx.lua",
              "SpecialFX = { { Name = 'w', Type = 7, P2DCount = 'many', SpriteScale = {}, IgnoreScale = 'yes', "
              "Target = 'BONE[a,b]', Layer = 'UI' } }");
  VFXSystemData::Instance().LoadData();
  const VFXSystemInfo* w = VFXSystemData::Instance().Find("W");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_Type, "");
  EXPECT_EQ(w->m_TypeHash, util::HashedName::kEmptyHash);
  EXPECT_EQ(w->m_P2DCount, 1);
  EXPECT_FLOAT_EQ(w->m_SpriteScale, 1.0f);
  EXPECT_FALSE(w->m_IgnoreScale);
  EXPECT_TRUE(w->m_TextFloating);
  EXPECT_EQ(w->m_Target.m_Name, "BONE");
  // Only the brackets are taken off the target. The list inside stays one string, comma included.
  EXPECT_EQ(w->m_Target.m_Value, "a,b");
  EXPECT_EQ(w->m_LayerHash, num::HashString("ui", true));
  // The record is kept although its type was unusable, so Find succeeds while Play has no kind to
  // create.
  EXPECT_EQ(sys.Play("w", 1.0f, math::Vec2(), 0.0f, false), nullptr);
}

}  // namespace
