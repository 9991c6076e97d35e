#pragma once
// The program's one store of localised text: binary string tables (one per
// language under localization/) map UTF-8 keys to UTF-16 texts. A missing
// text shows as its key, so a gap in a table is visible rather than blank.

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/num/named_set.h"

namespace lang {

struct StrEntry {
  std::u16string m_Text;
  std::string m_Key;  // as read from the table, in UTF-8
};

class StrMan : public num::NamedSet<StrEntry*> {
 public:
  // Told the length of the longest text of each table read, so the text
  // layout can size its buffers once per table.
  using LongestTextHook = void (*)(uint32_t length);

  static StrMan& Instance();
  StrMan();
  ~StrMan() override = default;

  // Adds the entries of one table; keys already held stay. False only when
  // the file cannot be read or is no string table.
  bool AddLangBin(const std::string& path);
  // Loads a language's table (and its counterpart in the extra folder).
  // Asking for the current file again does nothing unless forced; keep holds
  // on to earlier entries, which then win over the new table's.
  bool LoadFile(const std::string& path, bool force = false, bool keep = false);
  // A folder (with its trailing slash) whose table of the same file name is
  // merged into every load, the current one at once.
  void SetExtraFolder(const std::string& folder);
  // Empties the tables, which leaves no file current; the extra folder stays.
  void Clear();
  // Clear, and the extra folder is forgotten too.
  void Reset();

  void SetLongestTextHook(LongestTextHook hook) { m_LongestTextHook = hook; }
  const std::string& GetCurrentFile() const { return m_CurrentFile; }
  const std::string& GetExtraFolder() const { return m_ExtraFolder; }

  // A key asked for and not found is logged once as bad data (once any
  // table is loaded), so a gap in the tables shows in the log as well.
  std::u16string GetString(std::string_view key, std::u16string_view def) const;
  // Whether the key has a text; a probe, never logged.
  bool Has(std::string_view key) const { return Lookup(key) != nullptr; }
  // A widget's text is looked up too, but only text shaped like a key (a
  // word of letters, digits and underscores holding an underscore) counts
  // as missing when it is not found.
  std::u16string GetStringOr(std::u16string_view key, std::u16string_view def) const;
  std::u16string GetEither(std::string_view first, std::string_view second) const;
  std::u16string GetTextOr(std::string_view key, std::string_view fallback) const;

  // The first "%PARAM%" replaced by the value, which is never looked up.
  std::u16string FormatParam(std::string_view key, std::string_view value) const;
  std::string FormatParamUTF8(std::string_view key, std::string_view value) const;
  // "%PARAM1%", "%PARAM2%", ... each replaced by its value (a value that is a
  // key gives its text); an empty value ends the substitution. Placeholders
  // inside the values are left alone.
  std::u16string FormatParams(std::string_view key, const std::vector<std::string>& values) const;
  // Successive "%PARAM%" replaced in turn, each search from the start.
  std::u16string FormatParamsInTurn(std::string_view key, const std::vector<std::string>& values) const;

 private:
  const StrEntry* Lookup(std::string_view key) const;
  void ReportMissing(std::string_view key) const;

  mutable std::mutex m_MissingLock;
  mutable std::set<std::string, std::less<>> m_Missing;

  std::string m_ExtraFolder;
  std::string m_CurrentFile;
  LongestTextHook m_LongestTextHook = nullptr;
};

// For texts kept in text-based saves: line breaks, backslashes and double
// quotes become <LB>, <BL> and <QUOTE>. A lone line feed comes back as CR LF.
std::string EscapeText(std::string_view text);
std::u16string EscapeText(std::u16string_view text);
std::string UnescapeText(std::string_view text);
std::u16string UnescapeText(std::u16string_view text);

}  // namespace lang
