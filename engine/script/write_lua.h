#pragma once
// Writes Lua table text: nested tables of named values, one per line, with
// tab or three-space indentation. Keys that are not plain identifiers and
// every string value are written so that reading the file back gives exactly
// what was written and nothing else runs.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/vector.h"
#include "engine/util/abstract_file.h"

namespace script {

class WriteLua {
 public:
  // Longer string values are dropped, key and all, with a warning.
  static constexpr size_t kMaxStringLength = 14950;

  WriteLua() = default;
  ~WriteLua();
  WriteLua(const WriteLua&) = delete;
  WriteLua& operator=(const WriteLua&) = delete;

  // A file that fails to open stays attached, so nothing is written until
  // the writer goes.
  bool Open(const std::string& path);
  // Replaces any attached file with a new memory file.
  void OpenMemory();
  void Close();
  // The attached file, for reading a memory file's text back.
  util::AbstractFile* GetFile() const { return m_File.get(); }

  // Raw text and indented lines; the caller makes sure they are valid Lua.
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void WriteLine(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // A null or empty name opens an array element.
  void BeginTable(const char* name);
  void EndTable(bool comma);

  void WriteInt(const std::string& key, int32_t value);
  void WriteUInt(const std::string& key, uint32_t value);
  void WriteUInt64(const std::string& key, uint64_t value);
  void WriteInt64(const std::string& key, int64_t value);
  void WriteFloat(const std::string& key, float value);
  void WriteVec2(const std::string& key, const math::Vec2& value);
  void WriteVec4(const std::string& key, const math::Vec4& value);
  void WriteString(const std::string& key, const std::string& value);
  void WriteStringW(const std::string& key, const std::u16string& value);

  void SetTabs(bool tabs) { m_Tabs = tabs; }
  int GetDepth() const { return m_Depth; }

  // A plain identifier or an integer in brackets as it is; anything else as
  // a bracketed, quoted string.
  static std::string KeyText(const std::string& key);
  // Quoted, with backslash, quote, line breaks, NUL and other control bytes escaped.
  static std::string QuoteString(const std::string& value);

 private:
  const char* Indent() const;
  void WriteText(const std::string& text);
  // One "key = value," line at the current depth.
  void WriteField(const std::string& key, std::string_view value);
  template <typename T>
  void WriteNumber(const std::string& key, T value);

  std::unique_ptr<util::AbstractFile> m_File;
  bool m_IsOpen = false;
  int m_Depth = 0;
  bool m_Tabs = true;
  std::string m_Line;  // reused, so a line costs no allocation
};

}  // namespace script
