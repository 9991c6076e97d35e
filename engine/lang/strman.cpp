/*
 * Loads binary string tables into a hashed set and answers lookups from it, with formatting on
 * top. LoadFile empties the set as needed, then has AddLangBin read the language's table and the
 * one in the extra folder; as the first entry for a key stays, that order settles which text wins.
 * The getters go through Lookup and differ in what they give and log when a key is not found.
 * ReportMissing notes reported keys under a lock, so that const getters can share the set of them.
 */
#include "engine/lang/strman.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/lang/str_table_writer.h"
#include "engine/util/logger.h"
#include "engine/util/memory_reader.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"
#include "engine/vfs/vfs.h"

namespace lang {
namespace {

constexpr std::u16string_view kParam = u"%PARAM%";

uint32_t ReadU32(const uint8_t* p) {
  // Each byte is widened before its shift, so a top byte of 0x80 or more does not run into the
  // sign of an int. The caller makes sure that four bytes are there.
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Copies count UTF-16LE units into the buffer and gives the part before the first NUL.
std::u16string_view ReadUnits(const uint8_t* p, uint32_t count, char16_t* buffer) {
  // The buffer must have room for count units. The view points into it and holds only until the
  // buffer is filled again. Bytes are joined one by one, as a record may start at an odd address.
  uint32_t used = 0;
  while (used < count) {
    const char16_t unit = static_cast<char16_t>(p[2 * used] | p[2 * used + 1] << 8);
    if (unit == 0) break;
    buffer[used++] = unit;
  }
  return std::u16string_view(buffer, used);
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

template <typename Char, size_t N>
std::basic_string<Char> ReplaceInOrder(std::basic_string_view<Char> text,
                                       const std::pair<const Char*, const Char*> (&table)[N]) {
  std::basic_string<Char> out(text);
  // Each pair runs over the whole result of the one before, so the order of a table is part of its
  // meaning.
  for (const auto& [from, to] : table) util::ReplaceAll(out, from, to);
  return out;
}

// CR LF has to come before the lone line feed; the other way round, a stray CR would be left in
// front of each <LB>.
constexpr std::pair<const char*, const char*> kEscape8[] = {
    {"\r\n", "<LB>"}, {"\n", "<LB>"}, {"\\", "<BL>"}, {"\"", "<QUOTE>"}};
constexpr std::pair<const char16_t*, const char16_t*> kEscape16[] = {
    {u"\r\n", u"<LB>"}, {u"\n", u"<LB>"}, {u"\\", u"<BL>"}, {u"\"", u"<QUOTE>"}};
constexpr std::pair<const char*, const char*> kUnescape8[] = {{"<LB>", "\r\n"}, {"<BL>", "\\"}, {"<QUOTE>", "\""}};
constexpr std::pair<const char16_t*, const char16_t*> kUnescape16[] = {
    {u"<LB>", u"\r\n"}, {u"<BL>", u"\\"}, {u"<QUOTE>", u"\""}};

}  // namespace

StrMan& StrMan::Instance() {
  static StrMan instance;
  return instance;
}

StrMan::StrMan() {
  // AddLangBin hands its new entries to the set and nothing in this class deletes them. Ignoring
  // case agrees with ParseStringSource, which treats keys differing only in case as repeats.
  m_OwnsValues = 1;
  m_IgnoreCase = 1;
  m_LogDuplicates = 0;
}

bool StrMan::AddLangBin(const std::string& path) {
  util::MemoryReader file;
  if (!vfs::VFS::Instance().GetFile(path, file) || file.m_Size < 4 || ReadU32(file.m_Data) != kStringTableMagic) {
    KL3_LOG(MSG_ERROR, "Unable to load Language file ", path, "!");
    return false;
  }
  // Texts are below 4096 units by the format, so two fixed buffers serve every record.
  static char16_t keyBuffer[kStringTableMaxUnits];
  // The buffers are static, so two calls must not overlap. Entries take copies, which lets the
  // next record overwrite both.
  static char16_t textBuffer[kStringTableMaxUnits];
  const uint8_t* data = file.m_Data;
  const size_t size = file.m_Size;
  size_t pos = 4;
  uint32_t longest = 0;
  bool damaged = false;
  for (;;) {
    // Each advance of pos follows a check that the bytes exist, so size - pos cannot wrap below
    // zero.
    if (size - pos < 4) { damaged = true; break; }
    const uint32_t keyUnits = ReadU32(data + pos);
    pos += 4;
    if (pos == size) break;  // a dangling length at the very end is no record
    // The first test protects the buffer, the second the file data. Halving the bytes left avoids
    // doubling an unchecked count: with 7 bytes left, 3 units fit and 4 are refused.
    if (keyUnits >= kStringTableMaxUnits || (size - pos) / 2 < keyUnits) { damaged = true; break; }
    const std::u16string_view key = ReadUnits(data + pos, keyUnits, keyBuffer);
    pos += 2 * size_t{keyUnits};
    if (size - pos < 4) { damaged = true; break; }
    const uint32_t textUnits = ReadU32(data + pos);
    pos += 4;
    if (textUnits >= kStringTableMaxUnits) { damaged = true; break; }
    // Takes the stored length, so the hook also hears of texts that are not added because their
    // key is already held.
    longest = std::max(longest, textUnits);
    if ((size - pos) / 2 < textUnits) { damaged = true; break; }
    const std::u16string_view text = ReadUnits(data + pos, textUnits, textBuffer);
    pos += 2 * size_t{textUnits};
    // A record with an empty key or text is stepped over, as pos has already moved past it.
    if (keyUnits > 0 && textUnits > 0) {
      std::string utf8Key = util::WideToUtf8(key);
      // Hashes the UTF-8 form, the one lookups use, and does so before the key is moved into the
      // entry.
      const uint32_t hash = Hash(utf8Key);
      // The first key read wins, across tables too.
      if (!Find(hash)) AddHashed(hash, new StrEntry{std::u16string(text), std::move(utf8Key)});
    }
    if (pos == size) break;
  }
  // Damage stops the reading but keeps the records before it, and the call still returns true, so
  // LoadFile leaves such a file current.
  if (damaged) KL3_LOG(MSG_ERROR, "Error in reading Loc file!");
  if (m_LongestTextHook && longest > 0) m_LongestTextHook(longest);
  return true;
}

bool StrMan::LoadFile(const std::string& path, bool force, bool keep) {
  // Worked out first, because Clear empties m_CurrentFile.
  const bool current = util::EqualsIgnoreCase(path, m_CurrentFile);
  if (current && !force) return true;
  // A forced reload clears even with keep set: the old entries would otherwise win and the texts
  // just read would be dropped.
  if (!keep || current) Clear();
  m_CurrentFile = path;
  const bool loaded = AddLangBin(path);
  // Read second, so the extra table can add keys but not replace texts of the main one. Whether it
  // loads does not affect the result.
  if (!m_ExtraFolder.empty()) AddLangBin(m_ExtraFolder + FileNameOf(path));
  // A table that did not load is not current: asking for it again must try
  // again rather than report the earlier failure as a success.
  if (!loaded) m_CurrentFile.clear();
  return loaded;
}

void StrMan::SetExtraFolder(const std::string& folder) {
  if (!m_ExtraFolder.empty() && util::EqualsIgnoreCase(m_ExtraFolder, folder)) return;
  m_ExtraFolder = folder;
  // An empty folder only stops later merges; entries already merged stay until the next Clear.
  if (!m_CurrentFile.empty() && !folder.empty()) AddLangBin(folder + FileNameOf(m_CurrentFile));
}

void StrMan::Clear() {
  // The base is named because a plain Clear() would call this method again without end.
  num::NamedSet<StrEntry*>::Clear();
  // An emptied table is no longer loaded: asking for its file reads it again.
  m_CurrentFile.clear();
  const std::lock_guard<std::mutex> lock(m_MissingLock);
  // Forgotten along with the tables, so a gap in the next table is logged even if the same key was
  // reported before.
  m_Missing.clear();
}

void StrMan::Reset() {
  Clear();
  m_ExtraFolder.clear();
}

const StrEntry* StrMan::Lookup(std::string_view key) const { return key.empty() ? nullptr : Find(key); }

void StrMan::ReportMissing(std::string_view key) const {
  // Before any table is read every text is its default on purpose.
  if (key.empty() || Count() == 0) return;
  {
    // The lock covers only the insertion and is released before the logging. A key already in the
    // set gives false and ends the call.
    const std::lock_guard<std::mutex> lock(m_MissingLock);
    if (!m_Missing.emplace(key).second) return;
  }
  KL3_LOG(MSG_BADDATA, "No text for the key ", key, " in ", m_CurrentFile.empty() ? "the string tables" : m_CurrentFile);
}

namespace {
bool LooksLikeKey(std::u16string_view text) {
  // "MENU_START" passes; "Start" lacks the underscore, and "Save_1 now" fails on its space.
  if (text.find(u'_') == std::u16string_view::npos) return false;
  return std::all_of(text.begin(), text.end(), [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
  });
}
}  // namespace

std::u16string StrMan::GetString(std::string_view key, std::u16string_view def) const {
  const StrEntry* entry = Lookup(key);
  if (!entry) ReportMissing(key);
  return entry ? entry->m_Text : std::u16string(def);
}

std::u16string StrMan::GetStringOr(std::u16string_view key, std::u16string_view def) const {
  if (key.empty()) return std::u16string(def);
  const std::string utf8 = util::WideToUtf8(key);
  const StrEntry* entry = Lookup(utf8);
  if (entry) return entry->m_Text;
  // Ordinary widget text is expected to have no entry, so only text shaped like a key is reported.
  if (LooksLikeKey(key)) ReportMissing(utf8);
  return std::u16string(def);
}

std::u16string StrMan::GetEither(std::string_view first, std::string_view second) const {
  if (const StrEntry* entry = Lookup(first)) return entry->m_Text;
  if (const StrEntry* entry = Lookup(second)) return entry->m_Text;
  // Reached once both have failed, so a hit on the second key logs nothing about the first. One
  // key is reported, and the same one is shown.
  ReportMissing(second.empty() ? first : second);
  return util::Utf8ToWide(second.empty() ? first : second);
}

std::u16string StrMan::GetTextOr(std::string_view key, std::string_view fallback) const {
  // An empty key gives an empty text even when there is a fallback.
  if (key.empty()) return {};
  if (const StrEntry* entry = Lookup(key)) return entry->m_Text;
  // A caller with a fallback is prepared for the gap, so it is not logged.
  if (fallback.empty()) ReportMissing(key);
  return util::Utf8ToWide(fallback.empty() ? key : fallback);
}

std::u16string StrMan::FormatParam(std::string_view key, std::string_view value) const {
  std::u16string text = GetString(key, u"");
  // An empty text stands for a missing one, and the key itself then serves as the pattern.
  if (text.empty()) text = util::Utf8ToWide(key);
  const size_t at = text.find(kParam);
  if (at != std::u16string::npos) text.replace(at, kParam.size(), util::Utf8ToWide(value));
  return text;
}

std::string StrMan::FormatParamUTF8(std::string_view key, std::string_view value) const {
  std::string text = util::WideToUtf8(GetString(key, u""));
  if (text.empty()) text = key;
  const size_t at = text.find("%PARAM%");
  // The placeholder is plain ASCII, so its length in UTF-16 units is also its length in UTF-8
  // bytes.
  if (at != std::string::npos) text.replace(at, kParam.size(), value);
  return text;
}

std::u16string StrMan::FormatParams(std::string_view key, const std::vector<std::string>& values) const {
  std::u16string text = GetString(key, u"");
  if (text.empty()) return util::Utf8ToWide(key);
  // Placeholders are found in the text as looked up, never in a value put
  // in, so a value (a player's name, say) cannot fill in later ones.
  struct Fill {
    size_t at;
    size_t length;
    std::u16string with;
  };
  std::vector<Fill> fills;
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string& value = values[i];
    // Stops at the first empty value, so later placeholders stay visible even if values for them
    // follow.
    if (value.empty()) break;
    const std::u16string placeholder = u"%PARAM" + util::Utf8ToWide(std::to_string(i + 1)) + u"%";
    // Only the first place of each number is filled; a number the text lacks is skipped and its
    // value goes unused.
    const size_t at = text.find(placeholder);
    if (at == std::u16string::npos) continue;
    const StrEntry* entry = Lookup(value);
    fills.push_back({at, placeholder.size(), entry ? entry->m_Text : util::Utf8ToWide(value)});
  }
  // From the back, so the places found before stay where they were.
  std::sort(fills.begin(), fills.end(), [](const Fill& a, const Fill& b) { return a.at > b.at; });
  // With "%PARAM2% of %PARAM1%" and the values 10 and 3, the places are 12 and 0. Filling 12 first
  // leaves 0 valid and gives "3 of 10".
  for (const Fill& fill : fills) text.replace(fill.at, fill.length, fill.with);
  return text;
}

std::u16string StrMan::FormatParamsInTurn(std::string_view key, const std::vector<std::string>& values) const {
  std::u16string text = GetString(key, u"");
  if (text.empty()) return util::Utf8ToWide(key);
  for (const std::string& value : values) {
    // A value that is a key gives its text, any other is logged as missing and used as it stands.
    // An empty value gives an empty text and ends the loop.
    const std::u16string replacement = GetTextOr(value, "");
    if (replacement.empty()) break;
    const size_t at = text.find(kParam);
    if (at == std::u16string::npos) break;
    // The text put in is searched again next time, so a "%PARAM%" inside it takes the next value,
    // unlike in FormatParams.
    text.replace(at, kParam.size(), replacement);
  }
  return text;
}

std::string EscapeText(std::string_view text) { return ReplaceInOrder(text, kEscape8); }
std::u16string EscapeText(std::u16string_view text) { return ReplaceInOrder(text, kEscape16); }
std::string UnescapeText(std::string_view text) { return ReplaceInOrder(text, kUnescape8); }
std::u16string UnescapeText(std::u16string_view text) { return ReplaceInOrder(text, kUnescape16); }

}  // namespace lang
