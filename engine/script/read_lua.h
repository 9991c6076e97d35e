#pragma once
// Reads Lua table text back like a cursor: enter a named or numbered table,
// read typed fields of the current one, leave it again. The text runs in a
// state of its own with nothing bound and no precompiled chunks, since such
// files live in the user's folder where anyone may change them.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/math/vector.h"
#include "engine/script/lua_stack_slot.h"

#include <lua.hpp>

namespace LuaPlus {
class LuaState;
}
namespace util {
class MemoryFile;
}

namespace script {

class ReadLua {
 public:
  struct eOpenFlags {
    enum Val : int32_t {
      KeepCase = 0x01,
      ReserveStack = 0x04,
    };
  };

  ReadLua() = default;
  ~ReadLua();
  ReadLua(const ReadLua&) = delete;
  ReadLua& operator=(const ReadLua&) = delete;

  // Both stand on the table of globals after running the chunk.
  bool Open(const std::string& path, int32_t flags);
  bool OpenMemory(util::MemoryFile* file, int32_t flags);

  // A field of the current table, or a global while standing on none.
  bool EnterTable(const std::string& name);
  // Entry index + 1 of the current table.
  bool EnterTableIndex(int index);
  bool LeaveTable();
  int GetCount();

  // Each writes the field, or the default when it is missing, of another
  // type, or the reader stands on no table.
  void GetInt(const std::string& key, int& out, int defaultValue);
  // Saturates to 0..4294967295.
  void GetUInt(const std::string& key, uint32_t& out, uint32_t defaultValue);
  void GetBool(const std::string& key, bool& out, bool defaultValue);
  void GetFloat(const std::string& key, float& out, float defaultValue);
  // The number as the language holds it, for values wider than 32 bits.
  void GetDouble(const std::string& key, double& out, double defaultValue);
  void GetVec2(const std::string& key, math::Vec2& out, const math::Vec2& defaultValue);
  // A number is read as its text.
  void GetString(const std::string& key, std::string& out, const std::string& defaultValue);

  LuaPlus::LuaState* GetState() const { return m_State; }

  // Bounds on running a file: a real save builds its tables in a small part
  // of either, while a hostile one (an endless loop, a doubling string) is
  // stopped, logged once and read as if it were missing.
  static constexpr int64_t kInstructionBudget = 20'000'000;
  static constexpr size_t kMemoryCap = size_t{64} << 20;

 private:
  // The allocation hook's user data: the state's own hook it passes on to,
  // the bytes in use and what made the run stop.
  struct Budget {
    struct eExceeded {
      enum Val : int32_t { None, Instructions, Memory };
    };
    lua_Alloc m_Inner = nullptr;
    void* m_InnerUser = nullptr;
    size_t m_Used = 0;
    int64_t m_Instructions = 0;
    int32_t m_Exceeded = eExceeded::None;
  };
  static void* BudgetedAllocate(void* user, void* block, size_t oldSize, size_t newSize, const char* name,
                                unsigned int flags);
  static void CountInstructions(lua_State* L, lua_Debug* ar);
  // A new empty state with the bounds installed; null when none could be made.
  LuaPlus::LuaState* CreateBoundedState();
  // The one line for a file that ran out of a bound; false when none ran out.
  bool LogExceeded(const std::string& source);

  // A table entered, and the stack top to return to when leaving it.
  struct Saved {
    LuaPlus::LuaStackSlot m_Slot;
    int m_Top;
    int m_Count;
  };

  bool StandsOnTable() const;
  bool Run(bool ran);
  void Reset();
  void CloseState();

  int m_StackRoom = 50;
  int32_t m_Flags = 0;
  LuaPlus::LuaStackSlot m_Current{nullptr, 0};
  // The entry count of the current table, -1 until asked; the text cannot change it.
  int m_Count = -1;
  LuaPlus::LuaState* m_State = nullptr;
  std::deque<Saved> m_Tables;
  Budget m_Budget;
};

}  // namespace script
