/*
 * Formats text and passes it to the virtual Emit, so a derived sink replaces only the place the
 * bytes go. Open and Attach both drop the current stream first; only Open takes ownership, which
 * Close and the destructor check before calling fclose.
 */
#include "engine/script/lua_state_out_file.h"

#include <algorithm>
#include <cstdarg>
#include <vector>

#include "engine/platform/system/debug_output.h"

namespace LuaPlus {

LuaStateOutFile::~LuaStateOutFile() {
  if (m_OwnsFile && m_File) std::fclose(m_File);
}

bool LuaStateOutFile::Open(const char* name) {
  Close();
  if (!name || !*name) return false;
  m_File = name[0] == '+' ? std::fopen(name + 1, "a+b") : std::fopen(name, "wb");
  m_OwnsFile = m_File != nullptr;
  return m_File != nullptr;
}

void LuaStateOutFile::Close() {
  if (m_OwnsFile && m_File) std::fclose(m_File);
  m_File = nullptr;
  m_OwnsFile = false;
}

bool LuaStateOutFile::Attach(std::FILE* stream) {
  Close();
  m_File = stream;
  return true;
}

void LuaStateOutFile::Print(const char* format, ...) {
  char small[512];
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up args, so a second pass over the same arguments needs its own copy.
  va_copy(again, args);
  const int needed = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  // vsnprintf returns the length without the terminating zero: 511 characters still fit in small,
  // 512 take a vector of 513.
  if (needed > 0 && static_cast<size_t>(needed) < sizeof small) {
    Emit(small, static_cast<size_t>(needed));
  } else if (needed > 0) {
    std::vector<char> large(static_cast<size_t>(needed) + 1);
    std::vsnprintf(large.data(), large.size(), format, again);
    Emit(large.data(), static_cast<size_t>(needed));
  }
  va_end(again);
}

void LuaStateOutFile::Indent(int n) {
  static const std::string kTabs(499, '\t');
  n = std::clamp(n, 0, 499);
  if (n > 0) Emit(kTabs.data(), static_cast<size_t>(n));
}

void LuaStateOutFile::Emit(const char* text, size_t size) {
  if (m_File && size > 0) std::fwrite(text, 1, size, m_File);
}

void LuaStateOutputDebugStringFile::Emit(const char* text, size_t size) {
  const std::string copy(text, size);
  platform::DebugOutput(copy.c_str());
}

}  // namespace LuaPlus
