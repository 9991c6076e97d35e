// Soft-body forces and the pose cache: gusts and pauses, the smoothened
// envelope, the wave that takes its lift back, force tables written and read
// again, and a second body from one file starting in the first one's pose.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/memory_file.h"
#include "tests/vfx/softbody_support.h"

namespace {

namespace sh = script::ScriptHelper;
using math::Vec2;
using vfx::SFXSoftbody;
using vfx::SFXSoftbodyForce;
using vfx::SFXSoftbodyForceWave;
using vfx::SFXSoftbodyForceWind;

// Builds forces from small Lua tables, steps them by hand on loose masses, and compares bodies
// loaded from one file with and without the pose cache. Table text is the common currency of the
// helpers: one turns it into a force, another turns a force back into text, so a saved force can
// be fed straight into the next load.
class SoftbodyForceTest : public softbodytest::SoftbodyTest {
 protected:
  // Runs the table text and hands its global T to the function.
  template <typename Use>
  void WithTable(const std::string& text, Use use) {
    // The fatal assertions used here need a function returning void, which is why the table goes
    // to a callback and callers carry their result out through a captured variable.
    sh::LuaState* state = sh::CreateEmptyState();
    ASSERT_NE(state, nullptr);
    m_Dir.Write("table.lua", "T = " + text + "\n");
    ASSERT_TRUE(sh::DoFile(state, "table.lua"));
    {
      // The inner scope ends the table object's life before its Lua state is destroyed; the object
      // refers to that state and must not outlive it.
      const LuaPlus::LuaObject t = sh::GetGlobalTable(state, "T");
      use(t);
    }
    LuaPlus::LuaState::Destroy(state);
  }
  std::unique_ptr<SFXSoftbodyForce> Make(const std::string& text) {
    std::unique_ptr<SFXSoftbodyForce> force;
    WithTable(text, [&](const LuaPlus::LuaObject& t) {
      // The Type string alone chooses the class, and an unknown type yields null. The numbers are
      // read afterwards by Load, so a null force comes back to the caller unchanged.
      force.reset(SFXSoftbodyForce::Create(sh::GetTableString(t, "Type", ""), nullptr));
      if (force) force->Load(t);
    });
    return force;
  }
  static std::string Written(const SFXSoftbodyForce& force) {
    script::WriteLua w;
    w.OpenMemory();
    // A table without a name makes the text a bare { ... } value, which WithTable can put after
    // its own "T = ".
    w.BeginTable(nullptr);
    force.Save(w);
    w.EndTable(false);
    // The cast holds because the writer was opened in memory. The string is copied out by size
    // here, while the writer still exists.
    auto* file = static_cast<util::MemoryFile*>(w.GetFile());
    return std::string(reinterpret_cast<const char*>(file->Data()), file->Size());
  }
  static SFXSoftbody::MassList Masses(int n) {
    SFXSoftbody::MassList out;
    for (int i = 0; i < n; ++i) out.push_back(std::make_unique<SFXSoftbody::Mass>());
    return out;
  }
};

TEST_F(SoftbodyForceTest, WindAlternatesGustsAndPauses) {
  struct Case {
    const char* delay;
    std::vector<bool> blowing;  // after each Update of 0.3 s
  };
  // Gusts of 0.5 s; with a delay of 0 the next gust starts on the update after one ends.
  const Case cases[] = {{"{ 0.5, 0.5 }", {true, false, false, true, true, false}},
                        {"{ 0, 0 }", {true, false, true, true, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    auto force = Make(std::string("{ Type = 'Wind', Duration = { 0.5, 0.5 }, Acceleration = { 2, 2 }, Delay = ") +
                      c.delay + " }");
    ASSERT_NE(force, nullptr);
    auto* wind = static_cast<SFXSoftbodyForceWind*>(force.get());
    // Loading already starts a gust, so the force blows before its first update.
    EXPECT_TRUE(wind->m_Blowing);
    EXPECT_FLOAT_EQ(wind->m_Strength, 2.0f);
    EXPECT_FLOAT_EQ(wind->m_Timer.m_Duration, 0.5f);
    for (size_t i = 0; i < c.blowing.size(); ++i) {
      wind->Update(0.3f);
      EXPECT_EQ(wind->m_Blowing, c.blowing[i]) << i;
      // The strength drops to exactly 0 in a pause, so applying the force then adds nothing.
      EXPECT_EQ(wind->m_Strength, c.blowing[i] ? 2.0f : 0.0f) << i;
    }
  }
}

TEST_F(SoftbodyForceTest, SmootheningShapesTheGust) {
  struct Case {
    const char* smoothening;
    float held;
    float progress, envelope;  // of a gust of strength 1
  };
  // Smoothening is the part of the gust spent rising, and the same part falling. It is held at
  // 0.5, where the two ramps meet; 0.8 would make them overlap. With 0.2, progress 0.95 leaves
  // 0.05 of the gust, and 0.05 / 0.2 = 0.25. A negative value means no ramps at all.
  const Case cases[] = {
      {"0.8", 0.5f, 0.25f, 0.5f}, {"0.8", 0.5f, 0.5f, 1.0f},   {"0.8", 0.5f, 0.75f, 0.5f},
      {"0.2", 0.2f, 0.1f, 0.5f},  {"0.2", 0.2f, 0.5f, 1.0f},   {"0.2", 0.2f, 0.95f, 0.25f},
      {"-1", -1.0f, 0.05f, 1.0f}, {"-1", -1.0f, 0.99f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.smoothening) + " at " + std::to_string(c.progress));
    auto force = Make(std::string("{ Type = 'wind', Duration = { 1, 1 }, Acceleration = { 1, 1 }, Smoothening = ") +
                      c.smoothening + " }");
    auto* wind = static_cast<SFXSoftbodyForceWind*>(force.get());
    EXPECT_FLOAT_EQ(wind->m_Smoothening, c.held);
    // The gust lasts 1 s, so the time remaining is one minus the progress. Setting it directly
    // reaches a point of the gust without an update that might start a new phase.
    wind->m_Timer.m_Remaining = 1.0f - c.progress;
    EXPECT_NEAR(wind->Envelope(), c.envelope, 1e-5f);
    // Every mass, pinned or not, gains the wind along +x.
    SFXSoftbody::MassList masses = Masses(2);
    masses[1]->pinned = true;
    wind->Apply(0.5f, masses);
    for (const auto& m : masses) {
      // The gain is envelope times time step: an envelope of 0.25 over 0.5 s adds 0.125. Pinned
      // masses gather speed as well, which matters when bodies are compared in the cache test.
      EXPECT_NEAR(m->velocity.x, c.envelope * 0.5f, 1e-5f);
      EXPECT_EQ(m->velocity.y, 0.0f);
    }
  }
}

TEST_F(SoftbodyForceTest, TheWaveLiftsAndTakesItsLiftBack) {
  auto force = Make("{ Type = 'wave', Amplitude = 0.1, HorzScale = 0, TimeScale = 1 }");
  ASSERT_NE(force, nullptr);
  auto* wave = static_cast<SFXSoftbodyForceWave*>(force.get());
  SFXSoftbody::MassList masses = Masses(3);
  // A pinned mass must be skipped by the wave, since the wave writes positions directly and would
  // otherwise shift the pin.
  masses[2]->pinned = true;
  struct Step {
    float dt, lift;  // lift of the free masses after the step
  };
  // Without a horizontal scale the whole body rises by amplitude x sin(phase x 2 pi).
  for (const Step& s : {Step{0.25f, 0.1f}, Step{0.25f, 0.0f}, Step{0.25f, -0.1f}, Step{0.125f, -0.0707107f}}) {
    wave->Apply(s.dt, masses);
    EXPECT_NEAR(masses[0]->position.y, s.lift, 1e-5f);
    EXPECT_NEAR(masses[1]->position.y, s.lift, 1e-5f);
    EXPECT_EQ(masses[2]->position.y, 0.0f) << "pinned";
  }
  // A reset forgets the stored lifts along with the phase, so the next step has nothing to take
  // back from the masses.
  wave->Reset();
  EXPECT_EQ(wave->m_Phase, 0.0f);
  EXPECT_TRUE(wave->m_Offsets.empty());
}

TEST_F(SoftbodyForceTest, ForceTablesReadBackAsWritten) {
  struct Case {
    const char* table;
    const char* type;
    bool smootheningWritten;
  };
  // The middle case sets no smoothening, and the writer leaves the key out then; a reader has to
  // fall back to the same default.
  const Case cases[] = {
      {"{ Type = 'wind', Duration = { 0.2, 0.4 }, Delay = { 1, 2 }, Acceleration = { 0.5, 0.75 }, Smoothening = 0.25 }",
       "wind", true},
      {"{ Type = 'wind' }", "wind", false},
      {"{ Type = 'wave', Amplitude = 0.05, HorzScale = 2, TimeScale = 0.5 }", "wave", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    auto first = Make(c.table);
    ASSERT_NE(first, nullptr);
    const std::string text = Written(*first);
    EXPECT_NE(text.find(std::string("Type = \"") + c.type + "\""), std::string::npos) << text;
    EXPECT_EQ(text.find("Smoothening") != std::string::npos, c.smootheningWritten) << text;
    // The written text is loaded and written once more. Equal texts show that nothing is lost or
    // changed by a round trip, and the fields are compared after that against the first force.
    auto second = Make(text);
    ASSERT_NE(second, nullptr) << "a saved force keeps its type";
    EXPECT_EQ(Written(*second), text);
    // The first force decides which class is at hand. The second may be cast statically since its
    // type came from the text checked above.
    if (auto* wind = dynamic_cast<SFXSoftbodyForceWind*>(first.get())) {
      auto* again = static_cast<SFXSoftbodyForceWind*>(second.get());
      EXPECT_TRUE(math::Vec2Equal(again->m_DurationRange, wind->m_DurationRange));
      EXPECT_TRUE(math::Vec2Equal(again->m_DelayRange, wind->m_DelayRange));
      EXPECT_TRUE(math::Vec2Equal(again->m_AccelerationRange, wind->m_AccelerationRange));
      EXPECT_FLOAT_EQ(again->m_Smoothening, wind->m_Smoothening);
    } else {
      auto* wave = static_cast<SFXSoftbodyForceWave*>(first.get());
      auto* again = static_cast<SFXSoftbodyForceWave*>(second.get());
      EXPECT_FLOAT_EQ(again->m_Amplitude, wave->m_Amplitude);
      EXPECT_FLOAT_EQ(again->m_HorzScale, wave->m_HorzScale);
      EXPECT_FLOAT_EQ(again->m_TimeScale, wave->m_TimeScale);
    }
  }
  // An unknown type gives no force at all rather than some default one.
  EXPECT_EQ(Make("{ Type = 'storm' }"), nullptr);
}

TEST_F(SoftbodyForceTest, ASecondBodyFromTheCacheStartsInTheFirstOnesPoseAndGust) {
  // The longest pre-roll, 1.3 s, is shorter than the shortest gust of 2 s, so the first gust is
  // still blowing when the pose is stored. A 3 x 3 cloth clamped at the top has three pins and six
  // free masses.
  const std::string file =
      File("cached.sbd",
           "Type = 'cloth', Width = 3, Height = 3, Clamping = 'top', StartTime = { 0.7, 1.3 }, "
           "Forces = { { Type = 'wind', Duration = { 2, 3 }, Delay = { 0.5, 1 }, Acceleration = { 0.5, 1 } } }");
  SFXSoftbody first(true);
  ASSERT_TRUE(first.Load(file, true));
  const auto* info = vfx::SFXSoftbodyCache::Instance().Find(file);
  ASSERT_NE(info, nullptr);
  // Index 0 holds the pose for bodies made with true, index 1 the one for world-mode bodies. Pins
  // are left out, so the list is shorter than the body's own.
  EXPECT_EQ(info->m_Masses[0].size(), 6u) << "the free masses";
  EXPECT_TRUE(info->m_Masses[1].empty()) << "nothing for world-mode bodies";
  ASSERT_EQ(info->m_Forces[0].size(), 1u);
  const auto* firstWind = static_cast<const SFXSoftbodyForceWind*>(first.GetForces()[0].get());
  ASSERT_TRUE(firstWind->m_Blowing) << "a pre-roll shorter than the shortest gust";

  SFXSoftbody second(true);
  ASSERT_TRUE(second.Load(file, true));
  for (size_t i = 0; i < first.GetMasses().size(); ++i) {
    // Pins stay where they were made; wind speeds them up, but they never move.
    if (first.GetMasses()[i]->pinned) continue;
    EXPECT_TRUE(math::Vec2Equal(second.GetMasses()[i]->position, first.GetMasses()[i]->position)) << i;
    EXPECT_TRUE(math::Vec2Equal(second.GetMasses()[i]->velocity, first.GetMasses()[i]->velocity)) << i;
  }
  const auto* secondWind = static_cast<const SFXSoftbodyForceWind*>(second.GetForces()[0].get());
  EXPECT_TRUE(secondWind->m_Blowing);
  // The gust must come along with the pose: strength, remaining time and duration together fix
  // where its envelope stands, so both bodies go on alike.
  EXPECT_FLOAT_EQ(secondWind->m_Strength, firstWind->m_Strength);
  EXPECT_FLOAT_EQ(secondWind->m_Timer.m_Remaining, firstWind->m_Timer.m_Remaining);
  EXPECT_FLOAT_EQ(secondWind->m_Timer.m_Duration, firstWind->m_Timer.m_Duration);

  // Without the cache a body rolls its own pre-roll and ends elsewhere.
  SFXSoftbody own(true);
  ASSERT_TRUE(own.Load(file, false));
  // The distances are summed over the masses, because single ones, the pins among them, may not
  // differ at all.
  float apart = 0.0f;
  for (size_t i = 0; i < first.GetMasses().size(); ++i) {
    apart += (own.GetMasses()[i]->position - first.GetMasses()[i]->position).Length();
  }
  EXPECT_GT(apart, 1e-5f);

  // A pose is stored relative to home: a world-mode body takes its own entry.
  SFXSoftbody world(false);
  // The anchors of the two world-mode bodies differ on purpose; absolute positions could not show
  // whether the pose was shared, so offsets from home are compared.
  world.m_Anchor = Vec2(0.5f, 0.5f);
  ASSERT_TRUE(world.Load(file, true));
  // The entry found earlier is still the one in use: loading the world-mode body fills its second
  // list and leaves the first as it was.
  EXPECT_EQ(info->m_Masses[1].size(), 6u);
  SFXSoftbody moved(false);
  moved.m_Anchor = Vec2(0.2f, 0.1f);
  ASSERT_TRUE(moved.Load(file, true));
  for (size_t i = 0; i < world.GetMasses().size(); ++i) {
    const Vec2 a = world.GetMasses()[i]->position - world.GetMasses()[i]->home;
    const Vec2 b = moved.GetMasses()[i]->position - moved.GetMasses()[i]->home;
    EXPECT_NEAR(a.x, b.x, 1e-6f);
    EXPECT_NEAR(a.y, b.y, 1e-6f);
  }
}

}  // namespace
