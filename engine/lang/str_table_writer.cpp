/*
 * Turns "key = text" source lines into entries and entries into the bytes that StrMan::AddLangBin
 * reads. ParseStringSource checks each line on its own, notes a problem and goes on, so one pass
 * reports the faulty lines together; BuildStringTable does no checking and relies on entries that
 * passed. Each record is a key length, the key, a text length and the text.
 */
#include "engine/lang/str_table_writer.h"

#include <unordered_map>

#include "engine/num/hash.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"

namespace lang {
namespace {

void AppendU32(std::vector<uint8_t>& out, uint32_t v) {
  // Shifting fixes the low byte first on any machine: 0x6C6F6362 is written as 62 63 6F 6C, the
  // letters "bcol".
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void AppendUnits(std::vector<uint8_t>& out, std::u16string_view units) {
  // The length counts UTF-16 units, not bytes, and no terminator follows: "Hi" becomes 02 00 00 00
  // 48 00 69 00.
  AppendU32(out, static_cast<uint32_t>(units.size()));
  for (const char16_t u : units) {
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
  }
}

std::string LineError(size_t line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// Turns \n, \t, \s and \\ into their characters; false on any other escape.
bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out.push_back(text[i]);
      continue;
    }
    // Steps on to the character after the backslash; a backslash that ends the text has none and
    // fails.
    if (++i == text.size()) return false;
    switch (text[i]) {
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      // Blanks around a text are trimmed before unescaping, so \s is the way to keep one at either
      // end.
      case 's': out.push_back(' '); break;
      case '\\': out.push_back('\\'); break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

void AppendStringRecord(std::vector<uint8_t>& out, std::u16string_view key, std::u16string_view text) {
  AppendUnits(out, key);
  AppendUnits(out, text);
}

std::vector<uint8_t> BuildStringTable(const std::vector<StringTableEntry>& entries) {
  std::vector<uint8_t> out;
  AppendU32(out, kStringTableMagic);
  for (const StringTableEntry& e : entries) AppendStringRecord(out, e.m_Key, e.m_Text);
  return out;
}

std::vector<StringTableEntry> ParseStringSource(std::string_view source, std::vector<std::string>& errors) {
  std::vector<StringTableEntry> entries;
  // The reader keys on the case-blind hash, so that is what makes two keys one.
  std::unordered_map<uint32_t, size_t> firstLine;
  // Left in place, the UTF-8 byte order mark would become part of the first key or hide a leading
  // '#'.
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  const util::Utf8Converter& utf8 = util::Utf8Converter::Instance();
  size_t lineNumber = 0;
  while (!source.empty()) {
    ++lineNumber;
    const size_t eol = source.find('\n');
    std::string_view line = source.substr(0, eol);
    // A last line without a line feed takes all that remains, which ends the loop.
    source.remove_prefix(eol == std::string_view::npos ? source.size() : eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string trimmed = util::Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    // The reader would cut the key or text short there.
    if (trimmed.find('\0') != std::string::npos) {
      errors.push_back(LineError(lineNumber, "NUL character"));
      continue;
    }

    // The first '=' splits the line, so a text may hold more of them but a key none: "A=b=c" gives
    // the key A and the text "b=c".
    const size_t eq = trimmed.find('=');
    if (eq == std::string::npos) {
      errors.push_back(LineError(lineNumber, "no '=' between key and text"));
      continue;
    }
    const std::string key = util::TrimRight(std::string_view(trimmed).substr(0, eq));
    std::string text;
    if (key.empty()) {
      errors.push_back(LineError(lineNumber, "empty key"));
      continue;
    }
    if (!Unescape(util::TrimLeft(std::string_view(trimmed).substr(eq + 1)), text)) {
      errors.push_back(LineError(lineNumber, "unknown escape (use \\n, \\t, \\s or \\\\)"));
      continue;
    }
    StringTableEntry entry{utf8.ToWide(key), utf8.ToWide(text)};
    // Both inputs are known here, so an empty result from a non-empty one is taken as a failed
    // conversion. A text that was empty from the start falls to the next test.
    if (entry.m_Key.empty() || (entry.m_Text.empty() && !text.empty())) {
      errors.push_back(LineError(lineNumber, "not valid UTF-8"));
      continue;
    }
    if (entry.m_Text.empty()) {
      errors.push_back(LineError(lineNumber, "empty text (the table cannot hold one)"));
      continue;
    }
    // Measured after unescaping, so \n counts as one unit; 4095 units still pass.
    if (entry.m_Key.size() >= kStringTableMaxUnits || entry.m_Text.size() >= kStringTableMaxUnits) {
      errors.push_back(LineError(lineNumber, "key or text of 4096 UTF-16 units or more"));
      continue;
    }
    // Lines rejected above never get here and so do not claim their key. emplace leaves an
    // existing element alone, so the message names the first line that used the key.
    const auto [it, added] = firstLine.emplace(num::HashString(key, true), lineNumber);
    if (!added) {
      errors.push_back(LineError(lineNumber, "key " + key + " repeats line " + std::to_string(it->second)));
      continue;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace lang
