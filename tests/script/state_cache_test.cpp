// Handing out script states with caching off (a fresh state per load) and on
// (shared states with use counts, remembered failures, clearing).
#include <gtest/gtest.h>

#include <memory>

#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/state_cache.h"
#include "tests/script/script_fixture.h"

namespace {

using LuaPlus::LuaObject;
using LuaPlus::LuaState;
using script::StateCache;

// The two scripts set the same global to different values, so a state reveals which file it has
// run. Caching stays off until a test switches it on.
class StateCacheTest : public kl3test::ScriptFileTest {
 protected:
  void SetUp() override {
    ScriptFileTest::SetUp();
    WriteFile("a.lua", "which = 'a'");
    WriteFile("b.lua", "which = 'b'");
  }
  // A handle into the state: it comes unbound when the state is destroyed.
  static LuaObject Probe(LuaState* state) { return state->GetGlobal("which"); }
  static std::string Which(LuaState* state) {
    return script::ScriptHelper::ToString(state->GetGlobal("which"), "(none)");
  }
  // Returns -1 when there is no entry, which keeps that apart from 0, an entry that is held but
  // not in use.
  int Uses(const StateCache& cache, const char* path) {
    const StateCache::LuaStateCache* entry = cache.FindEntry(path);
    return entry ? entry->m_UseCount : -1;
  }

  StateCache cache;
};

// Handles show whether a state is alive without touching a pointer that may be dead. Releasing the
// first state must leave the second alone, although both came from the same path.
TEST_F(StateCacheTest, WithoutCachingEveryLoadIsFreshAndEveryReleaseDestroys) {
  LuaState* first = cache.Load("a.lua");
  LuaState* second = cache.Load("a.lua");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(cache.FindEntry("a.lua"), nullptr);
  LuaObject p1 = Probe(first);
  LuaObject p2 = Probe(second);
  cache.Release(first);
  EXPECT_FALSE(p1.IsBound());
  EXPECT_TRUE(p2.IsBound());
  cache.Release(second);
  EXPECT_FALSE(p2.IsBound());
  EXPECT_TRUE(cache.Clear(false));
  // With caching off, a state without an entry is the normal case, so its release gives no
  // warning.
  EXPECT_EQ(Logged(util::MSG_WARNING, "Could not find"), 0);
}

TEST_F(StateCacheTest, CachedStatesAreSharedAndOutliveTheirUsers) {
  cache.SetCaching(true);
  LuaState* state = cache.Load("a.lua");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(cache.Load("a.lua"), state);
  EXPECT_EQ(cache.Load("a.luac"), state) << "the compiled name shares the entry";
  EXPECT_EQ(cache.Load("A.lua"), state) << "so does any case";
  // This call returns the shared state without counting as a use. Five loads are made, yet the
  // count is 4, and four releases bring it to 0.
  EXPECT_EQ(cache.Load("a.lua", true), state);
  EXPECT_EQ(Uses(cache, "a.lua"), 4);
  EXPECT_EQ(cache.FindEntry("a.lua")->m_AcquireCount, 4);

  LuaObject probe = Probe(state);
  for (int i = 0; i < 4; ++i) cache.Release(state);
  EXPECT_EQ(Uses(cache, "a.lua"), 0);
  // The last release leaves the state in the cache for later loads. Clear is what destroys it.
  EXPECT_TRUE(probe.IsBound());
  EXPECT_TRUE(cache.Clear(false));
  EXPECT_FALSE(probe.IsBound());
  EXPECT_EQ(cache.FindEntry("a.lua"), nullptr);
}

// One state is in use and one is idle. An unforced Clear drops the idle one, warns about the other
// and returns false because something was left. A forced Clear destroys states in use as well,
// logs that as an error and returns true, so pointers obtained earlier are dead afterwards.
TEST_F(StateCacheTest, ClearKeepsStatesInUseUnlessForced) {
  cache.SetCaching(true);
  LuaState* a = cache.Load("a.lua");
  LuaState* b = cache.Load("b.lua");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  LuaObject pa = Probe(a);
  LuaObject pb = Probe(b);
  cache.Release(b);

  EXPECT_FALSE(cache.Clear(false));
  EXPECT_EQ(Logged(util::MSG_WARNING, "Cannot clear state a.lua, still open!!!"), 1);
  EXPECT_TRUE(pa.IsBound());
  EXPECT_FALSE(pb.IsBound());
  EXPECT_EQ(Uses(cache, "a.lua"), 1);
  EXPECT_EQ(cache.FindEntry("b.lua"), nullptr);
  EXPECT_EQ(cache.Load("a.lua"), a) << "the kept entry still serves";
  // The idle entry is gone, so this load runs the file again in a new state.
  EXPECT_EQ(Which(cache.Load("b.lua")), "b");

  EXPECT_TRUE(cache.Clear(true));
  EXPECT_EQ(Logged(util::MSG_ERROR, "Warning!!! Forced clear state a.lua, still open!!!"), 1);
  EXPECT_FALSE(pa.IsBound());
  EXPECT_EQ(cache.FindEntry("a.lua"), nullptr);
}

// The failed path gets an entry too, so later loads return null at once, even when the file has
// appeared since. Such an entry is no state in use, which is why an unforced Clear removes it and
// returns true.
TEST_F(StateCacheTest, AFailureIsRememberedUntilTheNextClear) {
  cache.SetCaching(true);
  EXPECT_EQ(cache.Load("late.lua"), nullptr);
  EXPECT_EQ(Logged(util::MSG_ERROR, "Unable to load script late.lua!"), 1);
  WriteFile("late.lua", "which = 'late'");
  // Cleared so that the counts below belong to the second load: the cache repeats its error, but
  // the file loader stays silent.
  log.Clear();
  EXPECT_EQ(cache.Load("late.lua"), nullptr);
  EXPECT_EQ(Logged(util::MSG_ERROR, "Unable to load script late.lua!"), 1);
  EXPECT_EQ(Logged(util::MSG_SCRIPT, "Unable to load script file"), 0) << "the file is not read again";
  EXPECT_TRUE(cache.Clear(false));
  LuaState* state = cache.Load("late.lua");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(Which(state), "late");
  // Shutdown drops the entry although its state was not released, and it switches caching off as
  // well.
  cache.Shutdown();
  EXPECT_FALSE(cache.IsCaching());
  EXPECT_EQ(cache.FindEntry("late.lua"), nullptr);
}

// A state made elsewhere has no entry. With caching on, its release is warned about, and the state
// is destroyed all the same, so the caller must not use it again. Releasing null is accepted.
TEST_F(StateCacheTest, ReleasingAStateTheCacheDoesNotKnowDestroysIt) {
  cache.SetCaching(true);
  LuaState* stranger = script::ScriptHelper::CreateState(false);
  LuaObject probe = stranger->GetGlobals();
  cache.Release(stranger);
  EXPECT_EQ(Logged(util::MSG_WARNING, "Could not find the state to release!!!"), 1);
  EXPECT_FALSE(probe.IsBound());
  cache.Release(nullptr);
}

TEST_F(StateCacheTest, CachingLoadsSwitchCompiledScriptsOnForTheirDurationAndContentStatesReadTheText) {
  WriteFile("a.luac", kl3test::Compile("which = 'compiled'"));
  LuaState* plain = cache.Load("a.lua");
  EXPECT_EQ(Which(plain), "a");
  cache.Release(plain);
  cache.SetCaching(true);
  // Its states are content states, which run no precompiled chunk: they keep to the text.
  EXPECT_EQ(Which(cache.Load("a.lua")), "a");
  // The load must put the global switch back, or later script loads outside the cache would start
  // to prefer compiled siblings.
  EXPECT_FALSE(script::ScriptHelper::UseCompiledScripts);
  cache.Shutdown();
}

}  // namespace
