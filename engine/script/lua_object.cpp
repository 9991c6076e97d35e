/*
 * Keeps a copy of a Lua value in a cell inside each handle and puts the bound handles of a state
 * on one doubly linked list, held between two sentinels in its global_State. Filling a handle from
 * a state links it; Reset and the destructor unlink it. An unbound handle holds nil. Type tests
 * and plain getters read the cell directly, while lookups that honour metamethods go through the
 * Lua stack and return new bound handles.
 */
#include "engine/script/lua_object.h"

#include <cstring>
#include <new>

#include "engine/script/lua_state.h"
#include "engine/script/lua_table_iterator.h"
#include "engine/script/lua_core.h"

namespace LuaPlus {
namespace {

static_assert(sizeof(TValue) <= 16 && alignof(TValue) <= 8, "the handle's cell holds one TValue");

// The string of the state equal to the name, or null; never creates one.
TString* FindString(lua_State* L, const char* str, size_t len) {
  // The core's own string hash, so the search lands in the right bucket.
  unsigned int h = static_cast<unsigned int>(len);
  // Strings under 32 bytes are hashed whole, longer ones are sampled: a length of 100 gives step
  // 4, so 25 bytes enter the hash.
  const size_t step = (len >> 5) + 1;
  for (size_t l1 = len; l1 >= step; l1 -= step)
    h = h ^ ((h << 5) + (h >> 2) + static_cast<unsigned char>(str[l1 - 1]));
  global_State* g = G(L);
  for (GCObject* o = g->strt.hash[lmod(h, g->strt.size)]; o != nullptr; o = o->gch.next) {
    TString* ts = rawgco2ts(o);
    if (ts->tsv.len == len && std::memcmp(str, getstr(ts), len) == 0) {
      // Declared dead by a sweep under way: revive it, as the core does.
      if (isdead(g, o)) changewhite(o);
      return ts;
    }
  }
  return nullptr;
}

}  // namespace

LuaObject::LuaObject() { setnilvalue(Cell()); }

LuaObject::LuaObject(LuaState* state) {
  setnilvalue(Cell());
  Link(state);
}

LuaObject::LuaObject(LuaState* state, const lua_TValue* value) {
  // The cell is filled before linking, since the collector hook reads the cell of every handle on
  // the list.
  setobj(nullptr, Cell(), value);
  Link(state);
}

LuaObject::LuaObject(const LuaStackSlot& slot) {
  lua_State* L = slot.GetState()->GetCState();
  // lua_pushvalue resolves every kind of index, and pushes nil outside the stack.
  core::EnsureRoom(L, 1);
  lua_pushvalue(L, slot.GetIndex());
  setobj(L, Cell(), L->top - 1);
  --L->top;
  Link(slot.GetState());
}

LuaObject::LuaObject(const LuaObject& src) {
  setnilvalue(Cell());
  if (src.m_State) {
    setobj(nullptr, Cell(), src.GetValue());
    Link(src.m_State);
  }
}

LuaObject& LuaObject::operator=(const LuaObject& src) {
  // Without this test, Reset would wipe the source's value on self-assignment.
  if (this == &src) return *this;
  Reset();
  if (src.m_State) {
    setobj(nullptr, Cell(), src.GetValue());
    Link(src.m_State);
  }
  return *this;
}

LuaObject::~LuaObject() { Reset(); }

lua_TValue* LuaObject::Cell() { return std::launder(reinterpret_cast<TValue*>(m_Value)); }

const lua_TValue* LuaObject::GetValue() const {
  return std::launder(reinterpret_cast<const TValue*>(m_Value));
}

// Inserts right after the head sentinel, so no null checks are needed. A thread shares its
// global_State with the main state, so their handles share one list.
void LuaObject::Link(LuaState* state) {
  global_State* g = G(state->GetCState());
  next = g->handlehead.next;
  prev = &g->handlehead;
  next->prev = this;
  g->handlehead.next = this;
  m_State = state;
}

void LuaObject::Unlink() {
  prev->next = next;
  next->prev = prev;
  next = prev = nullptr;
  m_State = nullptr;
}

void LuaObject::Reset() {
  // An unbound cell is already nil, so repeated calls, and destruction after LuaState::Destroy,
  // change nothing.
  if (!m_State) return;
  Unlink();
  setnilvalue(Cell());
}

// The old value stays in the cell for the moment, so each caller must overwrite it at once;
// nothing in between allocates, so no collection sees it under the new state.
void LuaObject::Rebind(LuaState* state) {
  if (state == m_State) return;
  if (m_State) Unlink();
  Link(state);
}

void LuaObject::AssignNil(LuaState* state) {
  Rebind(state);
  setnilvalue(Cell());
}

void LuaObject::AssignInteger(LuaState* state, int value) {
  Rebind(state);
  setnvalue(Cell(), static_cast<lua_Number>(value));
}

void LuaObject::AssignValue(LuaState* state, const lua_TValue* value) {
  Rebind(state);
  setobj(nullptr, Cell(), value);
}

int LuaObject::GetType() const { return ttype(GetValue()); }
bool LuaObject::IsNil() const { return ttisnil(GetValue()); }
bool LuaObject::IsBoolean() const { return ttisboolean(GetValue()); }
bool LuaObject::IsNumber() const { return ttisnumber(GetValue()); }
bool LuaObject::IsString() const { return ttisstring(GetValue()); }
bool LuaObject::IsTable() const { return ttistable(GetValue()); }
bool LuaObject::IsFunction() const { return ttisfunction(GetValue()); }
bool LuaObject::IsUserData() const { return ttisuserdata(GetValue()) || ttislightuserdata(GetValue()); }
// True for any C closure, library functions included, not only those set by Register. The type
// test must come first, as clvalue reads the payload as a closure.
bool LuaObject::IsNativeFunction() const {
  return ttisfunction(GetValue()) && clvalue(GetValue())->c.isC;
}

bool LuaObject::GetBoolean() const { return !l_isfalse(GetValue()); }
// The Get functions for numbers and strings read the payload as it is, so the type must be tested
// first.
double LuaObject::GetNumber() const { return nvalue(GetValue()); }
float LuaObject::GetFloat() const { return static_cast<float>(nvalue(GetValue())); }
int LuaObject::GetInteger() const { return core::TruncateToInt(nvalue(GetValue())); }

// A numeric string is converted into the local n, so the handle stays a string. "12" gives 12,
// while "abc" or a table gives 0, just like a real zero.
double LuaObject::ToNumber() const {
  TValue n;
  const TValue* v = luaV_tonumber(GetValue(), &n);
  return v ? nvalue(v) : 0.0;
}

int LuaObject::ToInteger() const { return core::TruncateToInt(ToNumber()); }

const char* LuaObject::GetString() const { return svalue(GetValue()); }

const char* LuaObject::ToString() {
  if (ttisnumber(GetValue())) luaV_tostring(m_State->GetCState(), Cell());
  return ttisstring(GetValue()) ? svalue(GetValue()) : nullptr;
}

size_t LuaObject::GetStringLength() const {
  const TValue* v = GetValue();
  if (ttisstring(v)) return tsvalue(v)->len;
  if (ttisuserdata(v)) return uvalue(v)->len;
  return 0;
}

void* LuaObject::GetAddress() const {
  const TValue* v = GetValue();
  switch (ttype(v)) {
    case LUA_TLIGHTUSERDATA: return pvalue(v);
    case LUA_TTABLE: return hvalue(v);
    case LUA_TFUNCTION: return clvalue(v);
    case LUA_TUSERDATA: return rawuvalue(v) + 1;
    default: return nullptr;
  }
}

LuaObject LuaObject::Get(const lua_TValue* key, bool raw) const {
  if (raw) return LuaObject(m_State, luaH_get(hvalue(GetValue()), key));
  lua_State* L = m_State->GetCState();
  // The result goes to a stack slot: a metamethod call may move the stack.
  core::EnsureRoom(L, 2);
  setobj2s(L, L->top, GetValue());
  setobj2s(L, L->top + 1, key);
  L->top += 2;
  // The result overwrites the key's slot; until then that slot also keeps the key reachable.
  luaV_gettable(L, L->top - 2, L->top - 1, L->top - 1);
  LuaObject result(m_State, L->top - 1);
  L->top -= 2;
  return result;
}

LuaObject LuaObject::GetByName(const char* name) const {
  TString* ts = FindString(m_State->GetCState(), name, std::strlen(name));
  // No string of the state equals the name, so no table holds such a key.
  if (!ts) return LuaObject(m_State);
  TValue key;
  setsvalue(nullptr, &key, ts);
  return Get(&key, false);
}

LuaObject LuaObject::RawGetByName(const char* name) const {
  TString* ts = FindString(m_State->GetCState(), name, std::strlen(name));
  if (!ts) return LuaObject(m_State);
  // hvalue does not check the type, so raw lookups need a table in the handle; a missing key gives
  // a bound nil.
  return LuaObject(m_State, luaH_getstr(hvalue(GetValue()), ts));
}

LuaObject LuaObject::GetByIndex(int index) const {
  TValue key;
  setnvalue(&key, static_cast<lua_Number>(index));
  return Get(&key, false);
}

LuaObject LuaObject::RawGetByIndex(int index) const {
  return LuaObject(m_State, luaH_getnum(hvalue(GetValue()), index));
}

LuaObject LuaObject::GetMetaTable() const {
  const TValue* v = GetValue();
  Table* mt = nullptr;
  if (ttistable(v)) mt = hvalue(v)->metatable;
  else if (ttisuserdata(v)) mt = uvalue(v)->metatable;
  else mt = G(m_State->GetCState())->mt[ttype(v)];
  LuaObject result(m_State);
  if (mt) sethvalue(nullptr, result.Cell(), mt);
  return result;
}

int LuaObject::GetN() const {
  lua_State* L = m_State->GetCState();
  core::PushValue(L, GetValue());
  const size_t n = lua_objlen(L, -1);
  lua_pop(L, 1);
  return static_cast<int>(n);
}

int LuaObject::GetCount() const {
  int count = 0;
  for (LuaTableIterator it(*this); it.IsValid(); it.Next()) ++count;
  return count;
}

// The pushed value is the caller's to pop. The slot's index counts from the bottom, so it stays
// right while more is pushed above.
LuaStackSlot LuaObject::Push() const {
  lua_State* L = m_State->GetCState();
  core::PushValue(L, GetValue());
  return LuaStackSlot(m_State, lua_gettop(L));
}

void LuaObject::Register(const char* name, LuaStateCFunction function) {
  lua_State* L = m_State->GetCState();
  core::EnsureRoom(L, 3);
  core::PushValue(L, GetValue());
  // The function pointer's bytes go into a userdata that becomes the closure's one upvalue, where
  // DispatchNativeFunction reads them back.
  void* block = lua_newuserdata(L, sizeof function);
  std::memcpy(block, &function, sizeof function);
  lua_pushcclosure(L, &DispatchNativeFunction, 1);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

}  // namespace LuaPlus
