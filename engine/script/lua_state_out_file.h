#pragma once
// Output sinks of the value dump: a C stream, a string, or the debugger output.

#include <cstddef>
#include <cstdio>
#include <string>

namespace LuaPlus {

class LuaStateOutFile {
 public:
  LuaStateOutFile() = default;
  virtual ~LuaStateOutFile();
  LuaStateOutFile(const LuaStateOutFile&) = delete;
  LuaStateOutFile& operator=(const LuaStateOutFile&) = delete;

  // Closes an owned file first. "+name" appends to name; any other name is
  // created or truncated. True when it opened.
  virtual bool Open(const char* name);
  virtual void Close();
  // printf formatting; there is no limit on the length of the text.
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Uses an open stream without owning it.
  bool Attach(std::FILE* stream);
  // n tabs, 0 to 499.
  void Indent(int n);
  // The text as it stands, embedded zeros included.
  void Write(const char* text, size_t size) { Emit(text, size); }

 protected:
  virtual void Emit(const char* text, size_t size);

  std::FILE* m_File = nullptr;
  bool m_OwnsFile = false;
};

// Collects everything printed.
class LuaStateOutString : public LuaStateOutFile {
 public:
  // The text so far; valid until the next print or the sink's end.
  const char* GetBuffer() const { return m_Text.c_str(); }
  size_t GetLength() const { return m_Text.size(); }

 protected:
  void Emit(const char* text, size_t size) override { m_Text.append(text, size); }

 private:
  std::string m_Text;
};

// Writes to the debugger output; opening always succeeds.
class LuaStateOutputDebugStringFile : public LuaStateOutFile {
 public:
  bool Open(const char*) override { return true; }
  void Close() override {}

 protected:
  void Emit(const char* text, size_t size) override;
};

}  // namespace LuaPlus
