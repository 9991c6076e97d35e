/*
 * Runs a chunk in a fresh state under an instruction and a memory bound, then moves a cursor over
 * the tables it left. Open or OpenMemory builds the state, and Run puts the cursor on the globals,
 * or closes the state when the chunk failed. Entering one table from another pushes the slot,
 * stack top and count onto m_Tables; leaving pops them, so a level gives back the stack room it
 * took. The typed getters read the current table and do not move the cursor.
 */
#include "engine/script/read_lua.h"

#include <lua.hpp>

#include <algorithm>

#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/util/logger.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"
#include "engine/util/saturate.h"

namespace script {

namespace helper = ScriptHelper;

ReadLua::~ReadLua() {
  Reset();
  CloseState();
}

bool ReadLua::Run(bool ran) {
  if (!ran) {
    CloseState();
    return false;
  }
  // Without raising: a failure here would be outside any protected call.
  if (m_Flags & eOpenFlags::ReserveStack) lua_checkstack(m_State->GetCState(), m_StackRoom);
  m_Current = m_State->GetGlobalsSlot();
  m_Count = -1;
  return true;
}

void* ReadLua::BudgetedAllocate(void* user, void* block, size_t oldSize, size_t newSize, const char* name,
                                unsigned int flags) {
  // The room left is the cap less the bytes in use, with m_Used clamped so the subtraction cannot
  // wrap. With 60 MiB used, a block may grow by 4 MiB but not by one byte more.
  Budget& budget = *static_cast<Budget*>(user);
  // Frees and shrinks always go through, so the state can always be closed.
  if (newSize > oldSize && newSize - oldSize > kMemoryCap - std::min(budget.m_Used, kMemoryCap)) {
    budget.m_Exceeded = Budget::eExceeded::Memory;
    return nullptr;
  }
  void* result = budget.m_Inner(budget.m_InnerUser, block, oldSize, newSize, name, flags);
  // A failed request leaves the old block alive, so only a success or a free changes the count:
  // with 1000 bytes used, growing a block from 100 to 300 gives 1200.
  if (result != nullptr || newSize == 0) budget.m_Used = budget.m_Used - std::min(budget.m_Used, oldSize) + newSize;
  return result;
}

namespace {
constexpr int kHookInterval = 1000;  // instructions between two calls of the count hook
}

void ReadLua::CountInstructions(lua_State* L, lua_Debug* /*ar*/) {
  // A hook gets no user pointer of its own, but the allocator's user data is the Budget, so it is
  // fetched from there.
  void* user = nullptr;
  lua_getallocf(L, &user);
  Budget& budget = *static_cast<Budget*>(user);
  budget.m_Instructions += kHookInterval;
  // The count moves in steps of 1000, so 20000 calls pass and the next one raises the error that
  // ends the chunk.
  if (budget.m_Instructions <= kInstructionBudget) return;
  budget.m_Exceeded = Budget::eExceeded::Instructions;
  luaL_error(L, "instruction budget exhausted");
}

LuaPlus::LuaState* ReadLua::CreateBoundedState() {
  LuaPlus::LuaState* state = helper::CreateEmptyState();
  if (state == nullptr) return nullptr;
  lua_State* L = state->GetCState();
  // The state's allocator keeps pointing at m_Budget, so it may be overwritten only once the
  // previous state is gone; both openers call CloseState first.
  m_Budget = Budget{};
  m_Budget.m_Inner = lua_getallocf(L, &m_Budget.m_InnerUser);
  // Memory taken before the hook went in counts too: 3 KB and 200 bytes make 3272.
  m_Budget.m_Used = static_cast<size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 + static_cast<size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
  lua_setallocf(L, &BudgetedAllocate, &m_Budget);
  lua_sethook(L, &CountInstructions, LUA_MASKCOUNT, kHookInterval);
  return state;
}

bool ReadLua::LogExceeded(const std::string& source) {
  switch (m_Budget.m_Exceeded) {
    case Budget::eExceeded::Instructions:
      KL3_LOG(MSG_BADDATA, "Saved Lua text ran past its instruction budget of ", kInstructionBudget, ": ", source);
      return true;
    case Budget::eExceeded::Memory:
      KL3_LOG(MSG_BADDATA, "Saved Lua text ran past its memory cap of ", kMemoryCap, " bytes: ", source);
      return true;
    default:
      return false;
  }
}

bool ReadLua::Open(const std::string& path, int32_t flags) {
  Reset();
  CloseState();
  m_Flags = flags;
  m_State = CreateBoundedState();
  const bool keepCase = (flags & eOpenFlags::KeepCase) != 0;
  const bool ran = m_State != nullptr && helper::DoFile(m_State, path, keepCase, LuaPlus::eChunkSource::User);
  // The instruction bound covers the chunk alone; the memory cap stays for the state's whole life.
  if (ran) lua_sethook(m_State->GetCState(), nullptr, 0, 0);
  if (Run(ran)) return true;
  // Run has closed the state by now, but m_Budget belongs to the reader and still tells why the
  // run stopped.
  if (!LogExceeded(path)) KL3_LOG(MSG_ERROR, "\t Error loading script file ", path);
  return false;
}

bool ReadLua::OpenMemory(util::MemoryFile* file, int32_t flags) {
  // A null file returns before CloseState, so whatever was open stays open.
  if (file == nullptr) return false;
  CloseState();
  m_Flags = flags;
  util::MemoryReader record;
  record.m_OwnsData = false;
  record.m_Data = const_cast<uint8_t*>(file->Data());
  record.m_Size = file->Data() ? file->Size() : 0;
  m_State = CreateBoundedState();
  const bool ran = m_State != nullptr && helper::DoBlock(m_State, record, LuaPlus::eChunkSource::User);
  if (ran) lua_sethook(m_State->GetCState(), nullptr, 0, 0);
  if (Run(ran)) return true;
  if (!LogExceeded("memory")) KL3_LOG(MSG_ERROR, "\t Error loading script file from memory");
  return false;
}

bool ReadLua::StandsOnTable() const { return m_State != nullptr && m_Current.IsTable(); }

bool ReadLua::EnterTable(const std::string& name) {
  if (m_State == nullptr) return false;
  const bool saved = m_Current.IsTable();
  if (saved) {
    // The top is taken before the field is fetched, so going back to it drops what the fetch
    // pushed.
    m_Tables.push_back({m_Current, m_State->GetTop(), m_Count});
    m_Current = m_Current.GetByName(name.c_str());
  } else {
    m_Current = m_State->GetGlobalSlot(name.c_str());
  }
  m_Count = -1;
  if (m_Current.IsTable()) return true;
  if (saved) LeaveTable();
  return false;
}

bool ReadLua::EnterTableIndex(int index) {
  // GetCount takes in named keys too: {10, a = 1} counts 2, so index 1 passes here, finds entry 2
  // nil and is undone by LeaveTable.
  if (!StandsOnTable() || index < 0 || GetCount() <= index) return false;
  m_Tables.push_back({m_Current, m_State->GetTop(), m_Count});
  m_Current = m_Current.RawGetByIndex(index + 1);
  m_Count = -1;
  if (m_Current.IsTable()) return true;
  LeaveTable();
  return false;
}

bool ReadLua::LeaveTable() {
  if (m_Tables.empty()) return false;
  const Saved saved = m_Tables.back();
  m_Tables.pop_back();
  m_State->SetTop(saved.m_Top);
  m_Current = saved.m_Slot;
  m_Count = saved.m_Count;
  if (saved.m_Slot.GetIndex() == LUA_GLOBALSINDEX) Reset();
  return true;
}

int ReadLua::GetCount() {
  // Counting walks the whole table, and a walk over its entries asks once per entry.
  if (m_Count < 0) m_Count = StandsOnTable() ? helper::CountEntries(m_Current) : 0;
  return m_Count;
}

void ReadLua::Reset() {
  if (m_State == nullptr) return;
  // The outermost saved top lies below everything entered since, so one SetTop unwinds all levels.
  if (!m_Tables.empty()) m_State->SetTop(m_Tables.front().m_Top);
  m_Tables.clear();
  m_Current = m_State->GetGlobalsSlot();
  m_Count = -1;
}

void ReadLua::CloseState() {
  m_Tables.clear();
  m_Current = LuaPlus::LuaStackSlot(nullptr, 0);
  m_Count = -1;
  LuaPlus::LuaState::Destroy(m_State);
  m_State = nullptr;
}

void ReadLua::GetInt(const std::string& key, int& out, int defaultValue) {
  out = StandsOnTable() ? helper::GetTableInt(m_Current, key, defaultValue) : defaultValue;
}

void ReadLua::GetUInt(const std::string& key, uint32_t& out, uint32_t defaultValue) {
  // Read as a double because an int ends at 2147483647, while the field may hold up to 4294967295.
  out = StandsOnTable() ? util::SaturateToUInt32(helper::GetTableDouble(m_Current, key, defaultValue))
                        : defaultValue;
}

void ReadLua::GetBool(const std::string& key, bool& out, bool defaultValue) {
  out = StandsOnTable() ? helper::GetTableBool(m_Current, key, defaultValue) : defaultValue;
}

void ReadLua::GetFloat(const std::string& key, float& out, float defaultValue) {
  out = StandsOnTable() ? helper::GetTableFloat(m_Current, key, defaultValue) : defaultValue;
}

void ReadLua::GetDouble(const std::string& key, double& out, double defaultValue) {
  out = StandsOnTable() ? helper::GetTableDouble(m_Current, key, defaultValue) : defaultValue;
}

void ReadLua::GetVec2(const std::string& key, math::Vec2& out, const math::Vec2& defaultValue) {
  out = StandsOnTable() ? helper::GetTableVec2(m_Current, key, defaultValue) : defaultValue;
}

void ReadLua::GetString(const std::string& key, std::string& out, const std::string& defaultValue) {
  out = StandsOnTable() ? helper::GetTableString(m_Current, key, defaultValue) : defaultValue;
}

}  // namespace script
