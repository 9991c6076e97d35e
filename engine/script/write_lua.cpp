/*
 * Builds Lua table text in an attached disk or memory file and quietly drops what is written while
 * none is open. Named numbers and strings end in WriteField(), which joins indentation, key and
 * value in m_Line and sends the line with one write; vectors take the way through Printf().
 * BeginTable() and EndTable() have to be paired, because they move the depth that Indent() turns
 * into leading whitespace. Keys pass through KeyText() and string values through QuoteString(), so
 * neither can break out of its place in the table.
 */
#include "engine/script/write_lua.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <string_view>

#include "engine/util/file_io.h"
#include "engine/util/logger.h"
#include "engine/util/memory_file.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"

namespace script {

namespace {

constexpr int kMaxDepth = 255;
constexpr int32_t kTextWrite = util::eFileFlags::Write | util::eFileFlags::Text;

// Lua 5.1's reserved words, and the one our patched language adds.
bool IsReserved(std::string_view word) {
  static constexpr std::string_view kWords[] = {
      "and",   "break", "continue", "do",   "else", "elseif", "end",    "false", "for",   "function",
      "if",    "in",    "local",    "nil",  "not",  "or",     "repeat", "return", "then", "true",
      "until", "while",
  };
  for (std::string_view w : kWords) {
    if (w == word) return true;
  }
  return false;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "x1" passes, while "1x" fails on its first character and "end" on the reserved words; KeyText()
// then writes those two as ["1x"] and ["end"].
bool IsIdentifier(std::string_view key) {
  if (key.empty() || !IsAsciiLetter(key[0])) return false;
  for (char c : key) {
    if (!IsAsciiLetter(c) && !IsDigit(c)) return false;
  }
  return !IsReserved(key);
}

// "[12]" or "[-3]": an integer key the caller wrote in key form already.
bool IsBracketedInteger(std::string_view key) {
  if (key.size() < 3 || key.front() != '[' || key.back() != ']') return false;
  std::string_view digits = key.substr(1, key.size() - 2);
  // At least one character is left between the brackets here, so reading the first is valid. "[-]"
  // becomes empty once its sign is gone and is refused below, and "[1+1]" fails on the plus sign
  // and ends up quoted.
  if (digits[0] == '-') digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 10) return false;
  for (char c : digits) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// printf's %f, except that infinities and NaN, which the language cannot
// read back as numbers, are written as expressions that give them.
std::string NumberText(float value) {
  if (std::isnan(value)) return "0/0";
  if (std::isinf(value)) return value > 0 ? "1/0" : "-1/0";
  return util::Format("%f", static_cast<double>(value));
}

}  // namespace

WriteLua::~WriteLua() { Close(); }

bool WriteLua::Open(const std::string& path) {
  // Tests m_File and not m_IsOpen: Close() and a failed open both leave the file object attached,
  // so a second Open() is refused after either of them. OpenMemory() is the call that replaces the
  // object.
  if (m_File) {
    KL3_LOG(MSG_WARNING, "WriteLua file already open: unable to open at ", path);
    return false;
  }
  m_File = std::make_unique<util::FileIO>();
  m_IsOpen = m_File->Open(path, kTextWrite);
  if (!m_IsOpen) KL3_LOG(MSG_WARNING, "Unable to open WriteLua file at ", path);
  return m_IsOpen;
}

void WriteLua::OpenMemory() {
  Close();
  m_File = std::make_unique<util::MemoryFile>();
  m_IsOpen = m_File->Open("memory", kTextWrite);
}

void WriteLua::Close() {
  // The object itself is kept, so GetFile() still returns it after closing. Clearing m_IsOpen
  // makes a second call, such as the destructor's, do nothing.
  if (m_File && m_IsOpen) m_File->Close();
  m_IsOpen = false;
}

const char* WriteLua::Indent() const {
  static const std::string kTabs(kMaxDepth, '\t');
  static const std::string kSpaces(kMaxDepth * 3, ' ');
  // Returns a pointer into the tail of a constant string, so indenting builds nothing: depth 2
  // points two tabs, or six spaces, before the end. Depths beyond kMaxDepth are clamped here,
  // which keeps the pointer inside the string while m_Depth goes on counting.
  const int levels = m_Depth < 0 ? 0 : (m_Depth > kMaxDepth ? kMaxDepth : m_Depth);
  const std::string& all = m_Tabs ? kTabs : kSpaces;
  return all.c_str() + all.size() - static_cast<size_t>(levels) * (m_Tabs ? 1 : 3);
}

void WriteLua::WriteText(const std::string& text) {
  if (m_File && m_IsOpen) m_File->WriteString(text);
}

void WriteLua::Printf(const char* format, ...) {
  // Leaving before va_start spares the formatting when the text would be dropped anyway.
  if (!m_File || !m_IsOpen) return;
  va_list args;
  va_start(args, format);
  WriteText(util::FormatV(format, args));
  va_end(args);
}

void WriteLua::WriteLine(const char* format, ...) {
  if (!m_File || !m_IsOpen) return;
  va_list args;
  va_start(args, format);
  WriteText(Indent() + util::FormatV(format, args) + "\n");
  va_end(args);
}

void WriteLua::BeginTable(const char* name) {
  if (m_File && m_IsOpen) {
    m_Line.clear();
    if (name != nullptr && name[0] != '\0') {
      m_Line += Indent();
      m_Line += KeyText(name);
      m_Line += " =\n";
    }
    m_Line += Indent();
    m_Line += "{\n";
    m_File->Write(m_Line.data(), static_cast<uint32_t>(m_Line.size()));
  }
  // Counted even when nothing is open, as EndTable() counts down in that case too and GetDepth()
  // has to stay balanced.
  ++m_Depth;
}

void WriteLua::EndTable(bool comma) {
  // Lowered before the line is built, so that the closing brace lines up with its opening one. An
  // unmatched call stays at depth 0.
  if (m_Depth > 0) --m_Depth;
  if (!m_File || !m_IsOpen) return;
  m_Line.assign(Indent());
  m_Line += comma ? "},\n" : "}\n";
  m_File->Write(m_Line.data(), static_cast<uint32_t>(m_Line.size()));
}

// Saves are mostly integer lines: they are put together without printf,
// exactly as "%s%s = %i,\n" would write them.
template <typename T>
void WriteLua::WriteNumber(const std::string& key, T value) {
  // The longest 64-bit values take 20 characters, sign included. to_chars adds no terminating
  // zero, hence the view built from the end pointer.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
  WriteField(key, std::string_view(digits, static_cast<size_t>(end - digits)));
}

void WriteLua::WriteField(const std::string& key, std::string_view value) {
  if (!m_File || !m_IsOpen) return;
  // assign() overwrites the previous line but keeps the buffer. An identifier key is appended
  // directly, which avoids the temporary string KeyText() would make.
  m_Line.assign(Indent());
  if (IsIdentifier(key)) m_Line += key;
  else m_Line += KeyText(key);
  m_Line += " = ";
  m_Line += value;
  m_Line += ",\n";
  m_File->Write(m_Line.data(), static_cast<uint32_t>(m_Line.size()));
}

void WriteLua::WriteInt(const std::string& key, int32_t value) { WriteNumber(key, value); }
void WriteLua::WriteUInt(const std::string& key, uint32_t value) { WriteNumber(key, value); }
void WriteLua::WriteUInt64(const std::string& key, uint64_t value) { WriteNumber(key, value); }
void WriteLua::WriteInt64(const std::string& key, int64_t value) { WriteNumber(key, value); }

void WriteLua::WriteFloat(const std::string& key, float value) {
  WriteField(key, NumberText(value));
}

void WriteLua::WriteVec2(const std::string& key, const math::Vec2& value) {
  // The key is an argument and not part of the format, so a percent sign in it stays text.
  // QuoteString() turns a NUL into an escape, so %s does not cut the key short.
  Printf("%s%s = { %s, %s },\n", Indent(), KeyText(key).c_str(), NumberText(value.x).c_str(),
         NumberText(value.y).c_str());
}

void WriteLua::WriteVec4(const std::string& key, const math::Vec4& value) {
  Printf("%s%s = { %s, %s, %s, %s },\n", Indent(), KeyText(key).c_str(), NumberText(value.x).c_str(),
         NumberText(value.y).c_str(), NumberText(value.z).c_str(), NumberText(value.w).c_str());
}

void WriteLua::WriteString(const std::string& key, const std::string& value) {
  // The limit counts the bytes before escaping: 14950 pass and 14951 are dropped, though the
  // quoted text may be longer than that.
  if (value.size() > kMaxStringLength) {
    KL3_LOG(MSG_WARNING, "WriteLua: the value of ", key, " is ", static_cast<uint64_t>(value.size()),
            " bytes long, above the limit of ", static_cast<uint64_t>(kMaxStringLength), "; not written");
    return;
  }
  WriteField(key, QuoteString(value));
}

void WriteLua::WriteStringW(const std::string& key, const std::u16string& value) {
  WriteString(key, util::WideToUtf8(value));
}

std::string WriteLua::KeyText(const std::string& key) {
  if (IsIdentifier(key) || IsBracketedInteger(key)) return key;
  return "[" + QuoteString(key) + "]";
}

std::string WriteLua::QuoteString(const std::string& value) {
  std::string out;
  out.reserve(value.size() + 2);
  out.push_back('"');
  // Byte 1 followed by the character 2 comes out as \0012 and reads back as those two bytes. Bytes
  // from 0x80 up are copied unchanged, so UTF-8 text survives.
  for (const char c : value) {
    const unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Three digits always, so a digit that follows cannot join the escape.
        if (u < 0x20 || u == 0x7F) out += util::Format("\\%03u", static_cast<unsigned>(u));
        else out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace script
