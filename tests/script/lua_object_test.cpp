// Handles, the collector and allocation hooks, the log hook, table access,
// conversions and iteration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/script/lua_table_iterator.h"
#include "tests/script/lua_test_util.h"
#include "engine/script/lua_core.h"

namespace {

using kl3test::LuaStateTest;
using LuaPlus::LuaObject;
using LuaPlus::LuaState;
using LuaPlus::LuaTableIterator;

// setmt(t, mt) for states without the base library; any type may take one.
int SetMetaTable(LuaState* state) {
  lua_State* L = state->GetCState();
  // Cuts or pads the arguments to exactly two, so a missing mt becomes nil and clears the
  // metatable. lua_setmetatable then pops mt from the top and leaves t as the one result.
  lua_settop(L, 2);
  lua_setmetatable(L, 1);
  return 1;
}

// A full userdata whose finalizer counts into the int it points to.
int CountFinalize(lua_State* L) {
  // The userdata block holds an int*, so lua_touserdata yields an int** and the counter is two
  // dereferences away.
  ++**static_cast<int**>(lua_touserdata(L, 1));
  return 0;
}
// Leaves just the probe on L's stack: lua_setfield pops the function and lua_setmetatable pops the
// metatable. The counter must outlive the userdata, because the finalizer writes through the
// pointer.
void PushProbe(lua_State* L, int* counter) {
  *static_cast<int**>(lua_newuserdata(L, sizeof counter)) = counter;
  lua_newtable(L);
  lua_pushcfunction(L, &CountFinalize);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
}

// Counts the nodes between the two sentinels, which belong to no handle. Every bound handle is one
// node, temporaries included, so the tests compare against a base taken beforehand instead of a
// fixed number.
int ListSize(lua_State* L) {
  int n = 0;
  for (lua_HandleLink* p = G(L)->handlehead.next; p != &G(L)->handletail; p = p->next) ++n;
  return n;
}
// The list's first node is the handle itself: its links come first in it.
bool IsFirstInList(lua_State* L, const LuaObject& h) {
  return static_cast<const void*>(G(L)->handlehead.next) == static_cast<const void*>(&h);
}

class LuaObjectTest : public LuaStateTest {
 protected:
  void SetUp() override {
    LuaStateTest::SetUp();
    // Must follow the base SetUp, which provides the state. The tests build their metatables from
    // script through this function.
    state->GetGlobals().Register("setmt", &SetMetaTable);
  }
  // Runs a whole cycle, finalizers included, so the counters can be checked as soon as it returns.
  void FullCollect() { lua_gc(L(), LUA_GCCOLLECT, 0); }
};

// Three kinds of value are held by handles alone: a userdata, a thread and a table. The finalizer
// counter shows when a userdata dies. The table has no finalizer, so its entry in a weak-keyed
// table shows it instead.
TEST_F(LuaObjectTest, HandlesKeepValuesAliveAcrossFullCollections) {
  int finalized = 0;
  PushProbe(L(), &finalized);
  LuaObject userdata(state->StackTop());
  // Held through a coroutine thread: the list is shared by all threads of a state.
  lua_State* thread = lua_newthread(L());
  LuaObject threadHandle(state->StackTop());
  LuaState* threadState = LuaState::CastState(thread);
  PushProbe(thread, &finalized);
  LuaObject viaThread(threadState->StackTop());
  // Empties the thread's own stack, so that viaThread is the last reference to the second
  // userdata.
  lua_settop(thread, 0);
  ASSERT_EQ(state->DoString("probe = setmt({}, {__mode = 'k'}) local t = {} probe[t] = true return t"), 0);
  LuaObject table(state->StackTop());
  // The stack is a root for the collector. While the values lay on it, their survival would say
  // nothing about the handles.
  state->SetTop(0);

  // The second cycle starts with fresh marks, so the values survive it only if the handles are
  // marked again in each cycle.
  FullCollect();
  FullCollect();
  EXPECT_EQ(finalized, 0);
  // The weak key is still there, so the table behind the handle was marked. Line by line the
  // reverse holds after the Reset calls, when the count falls to 0.
  EXPECT_EQ(state->GetGlobal("probe").GetCount(), 1);
  EXPECT_TRUE(userdata.IsUserData());
  EXPECT_TRUE(table.IsTable());

  table.Reset();
  userdata.Reset();
  viaThread.Reset();
  threadHandle.Reset();
  FullCollect();
  // One count for the userdata pushed on the main state and one for the userdata pushed on the
  // thread.
  EXPECT_EQ(finalized, 2);
  EXPECT_EQ(state->GetGlobal("probe").GetCount(), 0);
}

TEST_F(LuaObjectTest, AValueTakenUpWhileACycleRunsSurvivesIt) {
  // The smallest multiplier keeps each step short, so that the single step below starts a cycle
  // without running through it.
  lua_gc(L(), LUA_GCSETSTEPMUL, 1);
  lua_gc(L(), LUA_GCSTEP, 0);
  ASSERT_EQ(G(L())->gcstate, GCSpropagate);  // the roots are marked already
  int finalized = 0;
  PushProbe(L(), &finalized);
  // The userdata is created after the roots were marked, and the Pop below removes it from the
  // stack. It can survive only if the handle list is marked once more before the sweep.
  LuaObject held(state->StackTop());
  state->Pop();
  // lua_gc returns 1 for the step that completes the cycle, so the loop drives the cycle begun
  // above to its end.
  while (lua_gc(L(), LUA_GCSTEP, 0) == 0) {
  }
  EXPECT_EQ(finalized, 0);
  held.Reset();
  FullCollect();
  EXPECT_EQ(finalized, 1);
}

int g_HookCalls = 0;
// Has to pass the call on to KeepHandlesAlive. A hook that merely counted would leave the values
// of bound handles unmarked, and the collection would free them.
void CountingHook(lua_State* L) {
  ++g_HookCalls;
  LuaPlus::KeepHandlesAlive(L);
}

TEST_F(LuaObjectTest, TheHooksAreInstalledAndTheCollectorHookRunsTwicePerCycle) {
  EXPECT_EQ(G(L())->gchook, &LuaPlus::KeepHandlesAlive);
  EXPECT_EQ(G(L())->panic, &LuaPlus::PanicHandler);
  // Written straight into the global state, so the replacement holds for this fixture's state and
  // for no other.
  G(L())->gchook = &CountingHook;
  g_HookCalls = 0;
  FullCollect();
  EXPECT_EQ(g_HookCalls, 2);
  FullCollect();
  EXPECT_EQ(g_HookCalls, 4);
}

// One call as the hook saw it. A newSize of 0 is a release, a null block is a fresh allocation.
// The name is copied, so it stays readable after the call.
struct AllocCall {
  void* user;
  void* block;
  size_t oldSize;
  size_t newSize;
  std::string name;
  unsigned int flags;
  void* result;
};
struct AllocRecord {
  std::vector<AllocCall> calls;
  // The default of -1 matches no index, so nothing fails. With 1, call 0 succeeds, call 1 returns
  // null and later calls succeed again.
  int failAfter = -1;  // fail the allocation with this index
};
// The user pointer must be an AllocRecord that outlives the state, since the release calls of
// Destroy are recorded as well.
void* RecordingAllocator(void* user, void* block, size_t oldSize, size_t newSize, const char* name,
                         unsigned int flags) {
  auto* record = static_cast<AllocRecord*>(user);
  void* result = nullptr;
  // The size before the push_back is the index of the current call. Releases are exempt from the
  // failure, because Lua relies on a release succeeding.
  if (static_cast<int>(record->calls.size()) != record->failAfter || newSize == 0)
    result = LuaPlus::DefaultAllocator(user, block, oldSize, newSize, name, flags);
  // Refused calls are recorded too. Otherwise the index would stand still and every later
  // allocation would be refused as well.
  record->calls.push_back({user, block, oldSize, newSize, name, flags, result});
  return result;
}

// Every byte handed out is given back, and only the state block carries a name.
void ExpectBalancedAndNamed(const AllocRecord& record) {
  // front() and back() need at least one entry. The ASSERT leaves this helper only, not the test
  // that called it.
  ASSERT_GE(record.calls.size(), 2u);
  const AllocCall& first = record.calls.front();
  const AllocCall& last = record.calls.back();
  EXPECT_EQ(first.name, "lua_State");
  EXPECT_EQ(first.block, nullptr);
  EXPECT_EQ(first.oldSize, 0u);
  EXPECT_EQ(last.name, "lua.state");
  // The block allocated first is the one released last, as everything else in the state hangs on
  // it.
  EXPECT_EQ(last.block, first.result);
  EXPECT_EQ(last.newSize, 0u);
  long long outstanding = 0;
  for (size_t i = 0; i < record.calls.size(); ++i) {
    const AllocCall& c = record.calls[i];
    EXPECT_EQ(c.user, &record);
    EXPECT_EQ(c.flags, 0u);
    if (i != 0 && i + 1 != record.calls.size()) {
      EXPECT_EQ(c.name, "") << i;
    }
    // Sums the size changes: 0 to 64 adds 64, 64 to 128 adds 64, 128 to 0 takes 128 away, which
    // leaves 0. A refused allocation is left out because the old block keeps its size.
    if (c.newSize == 0 || c.result) outstanding += static_cast<long long>(c.newSize) - static_cast<long long>(c.oldSize);
  }
  EXPECT_EQ(outstanding, 0);
}

TEST(LuaAllocation, TheHookSeesSixParametersAndNamesTheStateBlock) {
  AllocRecord record;
  LuaState::SetDefaultAllocator(&RecordingAllocator, &record);
  LuaState* state = LuaState::Create(false);
  ASSERT_NE(state, nullptr);
  // Creates 200 small tables and makes t grow repeatedly, so the record holds fresh blocks,
  // resized blocks and releases.
  EXPECT_EQ(state->DoString("local t = {} for i = 1, 200 do t[i] = {i} end t = nil"), 0);
  LuaState::Destroy(state);
  ExpectBalancedAndNamed(record);

  // A failure while the state opens frees the block again and gives null.
  AllocRecord failing;
  // Call 0, the state block, succeeds and call 1 is refused. Create must then release what it has,
  // which the balance check confirms.
  failing.failAfter = 1;
  LuaState::SetDefaultAllocator(&RecordingAllocator, &failing);
  EXPECT_EQ(LuaState::Create(false), nullptr);
  ExpectBalancedAndNamed(failing);

  AllocRecord refused;
  // The state block itself is refused, so there is nothing to release and the record ends after
  // one call. That is too short for ExpectBalancedAndNamed.
  refused.failAfter = 0;
  LuaState::SetDefaultAllocator(&RecordingAllocator, &refused);
  EXPECT_EQ(LuaState::Create(false), nullptr);
  EXPECT_EQ(refused.calls.size(), 1u);

  // Restores the default before the records go out of scope. Later Create calls would otherwise
  // hand their allocations to a dead record.
  LuaState::SetDefaultAllocator(nullptr, nullptr);
  state = LuaState::Create(false);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(G(state->GetCState())->frealloc, &LuaPlus::DefaultAllocator);
  LuaState::Destroy(state);
}

TEST_F(LuaObjectTest, BindingCopyingAndResettingKeepTheListIntact) {
  // Handles bound before the test began are part of this count, so the checks below use
  // differences.
  const int base = ListSize(L());
  LuaObject unbound;
  EXPECT_FALSE(unbound.IsBound());
  EXPECT_TRUE(unbound.IsNil());

  LuaObject copyOfUnbound(unbound);
  EXPECT_FALSE(copyOfUnbound.IsBound());
  LuaObject a(state);
  a.AssignInteger(state, 7);
  LuaObject b(state);
  // Only a and b are linked. The two unbound handles belong to no state and take no node.
  EXPECT_EQ(ListSize(L()), base + 2);
  // A newly bound handle goes to the front of the list, which makes its position tell whether a
  // handle was linked again.
  EXPECT_TRUE(IsFirstInList(L(), b));

  // AssignNil on the same state keeps a's place; b stays first.
  a.AssignNil(state);
  EXPECT_TRUE(a.IsNil());
  EXPECT_TRUE(IsFirstInList(L(), b));

  a.AssignInteger(state, 9);
  LuaObject copy(a);
  EXPECT_EQ(copy.GetInteger(), 9);
  EXPECT_EQ(ListSize(L()), base + 3);
  // An assignment that unbound the target before reading the source would lose the 9 here, as both
  // are the same handle.
  copy = copy;  // self-assignment keeps the value
  EXPECT_EQ(copy.GetInteger(), 9);
  EXPECT_EQ(ListSize(L()), base + 3);

  // Assigning an unbound handle unbinds.
  b = unbound;
  EXPECT_FALSE(b.IsBound());
  EXPECT_EQ(ListSize(L()), base + 2);
  a.Reset();
  // The second Reset finds the handle unbound and changes nothing. The count drops by one for both
  // calls together, leaving copy as the one extra node.
  a.Reset();
  EXPECT_FALSE(a.IsBound());
  EXPECT_EQ(ListSize(L()), base + 1);

  // Re-binding to another state moves the handle to that state's list.
  LuaState* other = LuaState::Create(false);
  ASSERT_NE(other, nullptr);
  const int otherBase = ListSize(other->GetCState());
  copy.AssignInteger(other, 3);
  EXPECT_EQ(copy.GetState(), other);
  EXPECT_EQ(ListSize(L()), base);
  EXPECT_EQ(ListSize(other->GetCState()), otherBase + 1);
  // The handle has to leave the list before Destroy. A handle still bound at that point is unbound
  // by force and reported in the error log.
  copy.Reset();
  LuaState::Destroy(other);
}

int g_Raised = 0;
// The raise in GetByName leaves this function while two handles are alive. If their destructors
// were skipped, the list would keep two nodes in a dead stack frame.
int RaiseWhileHoldingHandles(LuaState* state) {
  LuaObject globals = state->GetGlobals();
  LuaObject number(state);
  number.AssignInteger(state, 1);
  // Counted before the raising call, so the test can tell that the handles had been built when the
  // error left.
  ++g_Raised;
  number.GetByName("field");  // indexing a number raises
  return 0;
}

TEST_F(LuaObjectTest, AnErrorLeavingANativeFunctionUnlinksItsHandles) {
  state->GetGlobals().Register("boom", &RaiseWhileHoldingHandles);
  const int base = ListSize(L());
  g_Raised = 0;
  // The literal makes 'field' exist as a string in the state. A name that exists nowhere can be
  // answered with nil early, and then nothing would raise.
  ASSERT_EQ(state->DoString("local name = 'field' boom()"), 1);
  EXPECT_EQ(g_Raised, 1);
  EXPECT_NE(ErrorText().find("attempt to index a number value"), std::string::npos) << ErrorText();
  EXPECT_EQ(ListSize(L()), base);
  // Marking walks the whole handle list, so a node left behind by the error would be followed
  // here.
  FullCollect();
}

int g_IndexCalls = 0;
int CountIndex(LuaState* state) {
  // Returns the same string for any key. The counter is what separates a lookup that reached
  // __index from one that did not.
  ++g_IndexCalls;
  state->PushString("from index");
  return 1;
}

TEST_F(LuaObjectTest, LookupByNameConsultsIndexOnlyForNamesThatExistAsStrings) {
  state->GetGlobals().Register("indexer", &CountIndex);
  ASSERT_EQ(state->DoString("t = setmt({}, {__index = indexer}) known = 'knownName' "
                            "u = setmt({}, {__index = {a = 1}})"),
            0);
  g_IndexCalls = 0;
  LuaObject t = state->GetGlobal("t");
  // This name is no string in the state, so no table can have it as a key. The lookup gives nil
  // without calling __index, and the counter stays at 0.
  EXPECT_TRUE(t.GetByName("neverSeenAnywhere42").IsNil());
  EXPECT_EQ(g_IndexCalls, 0);
  // The chunk assigned 'knownName' to a global, so the string exists and __index is called
  // although t has no such key.
  EXPECT_STREQ(t.GetByName("knownName").GetString(), "from index");
  EXPECT_EQ(g_IndexCalls, 1);
  EXPECT_TRUE(t.RawGetByName("knownName").IsNil());
  // An integer key needs no existing string, so __index is consulted at once.
  EXPECT_STREQ(t.GetByIndex(3).GetString(), "from index");
  EXPECT_EQ(g_IndexCalls, 2);
  EXPECT_TRUE(t.RawGetByIndex(3).IsNil());
  EXPECT_EQ(g_IndexCalls, 2);
  EXPECT_EQ(state->GetGlobal("u").GetByName("a").GetInteger(), 1);
  EXPECT_TRUE(state->GetGlobal("u").RawGetByName("a").IsNil());

  // Names of any length are looked up whole.
  const std::string longName(600, 'n');
  lua_pushinteger(L(), 42);
  lua_setfield(L(), LUA_GLOBALSINDEX, longName.c_str());
  EXPECT_EQ(state->GetGlobal(longName.c_str()).GetInteger(), 42);
  // Looks up 599 letters where the global has 600. A lookup that cut long names to a common length
  // would find 42.
  EXPECT_TRUE(state->GetGlobal(longName.substr(1).c_str()).IsNil());
}

struct ValueCase {
  const char* expression;
  int type;
  int toInteger;
  bool boolean;
  // Expected GetN: the byte count of a string, the text length of a number (4 for -2.9), the array
  // length of a table, else 0. The field n of {n = 1} is not consulted.
  int n;
  size_t length;
};

TEST_F(LuaObjectTest, TypeTestsAndConversionsFollowTheValue) {
  // Conversion to an integer drops the fraction towards zero, so -2.9 gives -2, not -3. ' 0x10 '
  // converts to 16 despite its blanks, which still count in the length of 6. The doubled backslash
  // reaches Lua as an embedded zero byte, counted like any other.
  const ValueCase cases[] = {
      {"nil", LUA_TNIL, 0, false, 0, 0},
      {"false", LUA_TBOOLEAN, 0, false, 0, 0},
      {"0", LUA_TNUMBER, 0, true, 1, 0},
      {"''", LUA_TSTRING, 0, true, 0, 0},
      {"'12'", LUA_TSTRING, 12, true, 2, 2},
      {"' 0x10 '", LUA_TSTRING, 16, true, 6, 6},
      {"'abc'", LUA_TSTRING, 0, true, 3, 3},
      {"'a\\0b'", LUA_TSTRING, 0, true, 3, 3},
      {"2.9", LUA_TNUMBER, 2, true, 3, 0},
      {"-2.9", LUA_TNUMBER, -2, true, 4, 0},
      {"12.5", LUA_TNUMBER, 12, true, 4, 0},
      {"{1, 2, 3}", LUA_TTABLE, 0, true, 3, 0},
      {"{n = 1}", LUA_TTABLE, 0, true, 0, 0},
      {"setmt", LUA_TFUNCTION, 0, true, 0, 0},
  };
  for (const ValueCase& c : cases) {
    LuaObject v = Eval(c.expression);
    EXPECT_EQ(v.GetType(), c.type) << c.expression;
    EXPECT_EQ(v.IsNil(), c.type == LUA_TNIL) << c.expression;
    EXPECT_EQ(v.IsBoolean(), c.type == LUA_TBOOLEAN) << c.expression;
    // A string is not a number here, nor the reverse.
    EXPECT_EQ(v.IsNumber(), c.type == LUA_TNUMBER) << c.expression;
    EXPECT_EQ(v.IsString(), c.type == LUA_TSTRING) << c.expression;
    EXPECT_EQ(v.IsTable(), c.type == LUA_TTABLE) << c.expression;
    EXPECT_EQ(v.IsFunction(), c.type == LUA_TFUNCTION) << c.expression;
    EXPECT_EQ(v.ToInteger(), c.toInteger) << c.expression;
    EXPECT_EQ(v.GetBoolean(), c.boolean) << c.expression;
    EXPECT_EQ(v.GetN(), c.n) << c.expression;
    // Still 0 for numbers after GetN has reported their text length, so GetN leaves the value in
    // the handle a number.
    EXPECT_EQ(v.GetStringLength(), c.length) << c.expression;
    if (c.type == LUA_TNUMBER) {
      EXPECT_EQ(v.GetInteger(), c.toInteger) << c.expression;
    }
  }
  EXPECT_FLOAT_EQ(Eval("0.25").GetFloat(), 0.25f);
  EXPECT_DOUBLE_EQ(Eval("'1.5'").ToNumber(), 1.5);
  EXPECT_TRUE(Eval("setmt").IsNativeFunction());
  EXPECT_FALSE(Eval("function() end").IsNativeFunction());
}

TEST_F(LuaObjectTest, ToStringTurnsANumberIntoItsTextInTheHandle) {
  LuaObject three = Eval("3");
  EXPECT_STREQ(three.ToString(), "3");
  // The conversion is stored in the handle. Code that needs the number afterwards has to work on a
  // copy.
  EXPECT_EQ(three.GetType(), LUA_TSTRING);
  EXPECT_STREQ(Eval("0.1").ToString(), "0.1");
  // Fourteen significant digits, the standard number format of Lua 5.1. It also explains why 0.1
  // comes out without a tail of rounding digits.
  EXPECT_STREQ(Eval("1/3").ToString(), "0.33333333333333");
  EXPECT_STREQ(Eval("'abc'").ToString(), "abc");
  EXPECT_EQ(Eval("{}").ToString(), nullptr);
  EXPECT_EQ(Eval("true").ToString(), nullptr);
}

TEST_F(LuaObjectTest, AddressesCountsAndMetatables) {
  // The gap at key 3 separates GetCount from a length: it counts the pairs 1, 2, 4 and x. setmt(1,
  // mt) applies to all numbers, as Lua keeps one metatable for the type.
  ASSERT_EQ(state->DoString("mt = {} t = setmt({[1] = 1, [2] = 2, [4] = 4, x = 5}, mt) setmt(1, mt)"), 0);
  LuaObject t = state->GetGlobal("t");
  EXPECT_EQ(t.GetCount(), 4);
  EXPECT_EQ(Eval("{}").GetCount(), 0);
  LuaObject mt = state->GetGlobal("mt");
  EXPECT_EQ(t.GetMetaTable().GetAddress(), mt.GetAddress());
  // A number takes the metatable of its type.
  EXPECT_EQ(Eval("5").GetMetaTable().GetAddress(), mt.GetAddress());
  // It is the string library that gives strings their metatable, and this state was made without
  // it.
  EXPECT_TRUE(Eval("'s'").GetMetaTable().IsNil());

  t.Push();
  EXPECT_EQ(t.GetAddress(), lua_topointer(L(), -1));
  int payload = 0;
  state->PushLightUserData(&payload);
  LuaObject light(state->StackTop());
  EXPECT_TRUE(light.IsUserData());
  EXPECT_EQ(light.GetAddress(), &payload);
  void* block = lua_newuserdata(L(), 24);
  LuaObject full(state->StackTop());
  EXPECT_TRUE(full.IsUserData());
  EXPECT_EQ(full.GetAddress(), block);
  // For a full userdata this is the size of its block, the 24 bytes requested above.
  EXPECT_EQ(full.GetStringLength(), 24u);
  EXPECT_EQ(Eval("true").GetAddress(), nullptr);
}

struct CompareCase {
  const char* a;
  const char* b;
  bool equal;
  bool less;
};

TEST_F(LuaObjectTest, EqualityAndOrderFollowTheLanguage) {
  // p and q are different tables, but both have the same __eq function, which Lua 5.1 requires
  // before it calls it. A plain {} has none, so p and {} compare unequal.
  ASSERT_EQ(state->DoString("local eq = {__eq = function() return true end} p = setmt({}, eq) q = setmt({}, eq)"), 0);
  const CompareCase cases[] = {
      {"1", "'1'", false, false}, {"'a'", "'a'", true, false}, {"1", "1.0", true, false},
      {"1", "2", false, true},    {"'a'", "'b'", false, true}, {"nil", "false", false, false},
      {"p", "q", true, false},    {"p", "{}", false, false},
  };
  for (const CompareCase& c : cases) {
    LuaObject a = Eval(c.a);
    LuaObject b = Eval(c.b);
    EXPECT_EQ(state->Equal(a, b), c.equal) << c.a << " == " << c.b;
    // Ordering values of mixed types raises an error, and outside a protected call that would end
    // the process. The less column therefore counts only for two numbers or two strings.
    if (a.GetType() == b.GetType() && (a.IsNumber() || a.IsString())) {
      EXPECT_EQ(state->LessThan(a, b), c.less) << c.a << " < " << c.b;
    }
  }
}

TEST_F(LuaObjectTest, IteratorWalksArrayPartFirstAndReusesItsHandles) {
  LuaTableIterator empty(Eval("{}"));
  EXPECT_FALSE(empty.IsValid());

  LuaObject t = Eval("{10, 20, x = 30}");
  const int base = ListSize(L());
  std::vector<std::string> seen;
  for (LuaTableIterator it(t); it.IsValid(); it.Next()) {
    // The iterator holds three handles during the whole walk and adds none per step. Checked
    // before key is declared, which would be a fourth.
    EXPECT_EQ(ListSize(L()), base + 3);
    // ToString rewrites a number key as a string. Working on a copy leaves the iterator's own key
    // as it was, so Next can find its place in the table.
    LuaObject key = it.GetKey();
    seen.push_back(std::string(key.ToString()) + "=" + std::to_string(it.GetValue().GetInteger()));
  }
  EXPECT_EQ(ListSize(L()), base);
  // One hash key is enough here, since the order among several is not defined.
  EXPECT_EQ(seen, (std::vector<std::string>{"1=10", "2=20", "x=30"}));
}

LuaState* g_SeenState = nullptr;
int g_SeenArgs = 0;
int RecordingPrint(LuaState* state) {
  g_SeenState = state;
  g_SeenArgs = state->GetTop();
  state->PushInteger(g_SeenArgs);
  state->PushString("done");
  return 2;
}

TEST_F(LuaObjectTest, RegisteredFunctionReplacesTheGlobalAndGetsTheState) {
  state->GetGlobals().Register("print", &RecordingPrint);
  EXPECT_TRUE(state->GetGlobal("print").IsNativeFunction());
  // The trailing nil is an argument like the others, hence the count of 3.
  ASSERT_EQ(state->DoString("local n, s = print('a', 2, nil) return n, s"), 0);
  EXPECT_EQ(g_SeenState, state);
  EXPECT_EQ(g_SeenArgs, 3);
  EXPECT_EQ(state->Stack(1).GetInteger(), 3);
  EXPECT_STREQ(state->Stack(2).GetString(), "done");

  // Registration honours __newindex of the target table.
  ASSERT_EQ(state->DoString("store = {} proxy = setmt({}, {__newindex = store})"), 0);
  // The proxy has no f, so the write follows __newindex into store and the proxy itself stays
  // empty.
  state->GetGlobal("proxy").Register("f", &RecordingPrint);
  EXPECT_TRUE(state->GetGlobal("proxy").RawGetByName("f").IsNil());
  EXPECT_TRUE(state->GetGlobal("store").RawGetByName("f").IsNativeFunction());
}

int Nothing(LuaState*) { return 0; }

TEST(LuaStateCreation, AStateHasNoLibrariesUntilItsOwnFunctionsAreRegistered) {
  LuaState* state = LuaState::Create(false);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->GetGlobals().GetCount(), 0);
  for (const char* name : {"LOG", "_ALERT", "print", "dofile"}) state->GetGlobals().Register(name, &Nothing);
  std::vector<std::string> names;
  {
    // The block ends before Destroy, so this handle and those of the iterator are unbound by then.
    LuaObject globals = state->GetGlobals();
    for (LuaTableIterator it(globals); it.IsValid(); it.Next()) {
      EXPECT_TRUE(it.GetValue().IsNativeFunction());
      names.push_back(it.GetKey().GetString());
    }
  }
  // The names come in hash order, which is not defined, so they are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"LOG", "_ALERT", "dofile", "print"}));
  EXPECT_EQ(state->DoString("return string"), 0);
  EXPECT_TRUE(state->StackTop().IsNil());
  LuaState::Destroy(state);

  state = LuaState::Create(true);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->GetTop(), 0);  // nothing failed while opening
  for (const char* name : {"_G", "print", "package", "table", "io", "os", "string", "math", "debug"})
    EXPECT_FALSE(state->GetGlobal(name).IsNil()) << name;
  LuaState::Destroy(state);
}

TEST_F(LuaObjectTest, DestroyingAThreadLeavesItsMainStateUsable) {
  // The thread stays on the main stack, which keeps it reachable for the calls below.
  lua_State* thread = lua_newthread(L());
  LuaState::Destroy(LuaState::CastState(thread));
  // The thread shares its globals with the main state, so y = 2 is visible there and y + 1 gives
  // 3.
  EXPECT_EQ(LuaState::CastState(thread)->DoString("y = 2"), 0);
  EXPECT_EQ(state->DoString("return y + 1"), 0);
  EXPECT_EQ(state->StackTop().GetInteger(), 3);
}

TEST_F(LuaObjectTest, CoreErrorsReachTheLogOnceBeforeTheyPropagate) {
  ASSERT_EQ(state->DoString("nofunc()"), 1);
  EXPECT_EQ(ErrorText(), "[string \"nofunc()\"]:1: attempt to call global 'nofunc' (a nil value)");
  // The log gets the bare message, while the error value also carries the chunk name and line.
  EXPECT_EQ(log.At(util::MSG_SCRIPT), (std::vector<std::string>{"attempt to call global 'nofunc' (a nil value)"}));
  EXPECT_EQ(UtilCLogger(nullptr), 0);
  EXPECT_EQ(log.At(util::MSG_SCRIPT).size(), 1u);

  // Switched off, the level stays silent.
  util::Logger& logger = util::Logger::Instance();
  // The logger is one instance for the whole process, so its mask is saved here and put back after
  // the silent run.
  const int32_t mask = logger.GetLevelMask(util::MSG_SCRIPT);
  logger.SetLevelMask(util::MSG_SCRIPT, 1);
  EXPECT_EQ(state->DoString("nofunc()"), 1);
  logger.SetLevelMask(util::MSG_SCRIPT, mask);
  EXPECT_EQ(log.At(util::MSG_SCRIPT).size(), 1u);

  // Argument checks of the auxiliary library.
  LuaState* withLibraries = LuaState::Create(true);
  ASSERT_NE(withLibraries, nullptr);
  log.Clear();
  EXPECT_EQ(withLibraries->DoString("string.rep()"), 1);
  EXPECT_NE(std::string(lua_tostring(withLibraries->GetCState(), -1))
                .find("bad argument #1 to 'rep' (string expected, got no value)"),
            std::string::npos);
  EXPECT_EQ(log.At(util::MSG_SCRIPT), (std::vector<std::string>{"string expected, got no value"}));
  LuaState::Destroy(withLibraries);
}

TEST_F(LuaObjectTest, AHandleLeftBoundWhenItsStateClosesIsUnboundNotDangling) {
  LuaState* other = LuaState::Create(false);
  ASSERT_NE(other, nullptr);
  LuaObject forgotten = other->GetGlobals();
  // A second node in the same list. Closing the state must unbind both handles, and reports them
  // in one message with the count 2.
  LuaObject alsoForgotten(forgotten);
  LuaState::Destroy(other);
  EXPECT_FALSE(forgotten.IsBound());
  EXPECT_TRUE(forgotten.IsNil());
  EXPECT_FALSE(alsoForgotten.IsBound());
  const auto errors = log.At(util::MSG_ERROR);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("2 Lua handle(s) still bound"), std::string::npos) << errors[0];
  // The list was freed with its state, so Reset on the unbound handle must not touch it.
  forgotten.Reset();
}

TEST(LuaPanic, AnUnprotectedErrorEndsTheProcessAfterTheDebuggerOutput) {
  // In this style the child process runs the test from its start, so the environment variable
  // above is set there too. The expected text is matched against the child's error output.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ::setenv("KL3_DEBUG_OUTPUT", "1", 1);
  EXPECT_EXIT(
      {
        LuaState* state = LuaState::Create(false);
        lua_pushstring(state->GetCState(), "unprotected failure");
        lua_error(state->GetCState());
      },
      ::testing::ExitedWithCode(1), "unprotected failure");
  ::unsetenv("KL3_DEBUG_OUTPUT");
}

}  // namespace
