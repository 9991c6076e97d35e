#pragma once
// A position on a state's value stack. It keeps nothing alive: the value lives
// as long as it stays on the stack. Two words, copied freely.

namespace LuaPlus {

class LuaState;

class LuaStackSlot {
 public:
  LuaStackSlot(LuaState* state, int index) : m_State(state), m_Index(index) {}

  LuaState* GetState() const { return m_State; }
  int GetIndex() const { return m_Index; }

  // An index outside the stack reads as no value: every test is false.
  bool IsNil() const;
  bool IsBoolean() const;
  bool IsNumber() const;
  bool IsTable() const;
  // A number counts as a string here, as the language's own test has it.
  bool IsString() const;
  bool IsUserData() const;

  double GetNumber() const;
  int GetInteger() const;
  // Converts a number on the stack to its text in place; null for other types.
  const char* GetString() const;
  bool GetBoolean() const;
  void* GetUserData() const;

  // Each pushes the field and returns the slot of the new top.
  LuaStackSlot GetByName(const char* name) const;
  LuaStackSlot RawGetByName(const char* name) const;
  LuaStackSlot RawGetByIndex(int index) const;

 private:
  LuaState* m_State;
  int m_Index;
};

}  // namespace LuaPlus
