/*
 * Splits texts into named items, some with a bracketed value as in "speed[3]", and looks them up
 * by name hash. Each list's Parse replaces its contents; the simple lists cut at ',' and '|',
 * while NameValueList and NameFloatsList split in their own way because their values may hold
 * separators. Lookups compare only hashes and search from the back, so among duplicates the last
 * one wins. Join turns items back into text.
 */
#include "engine/util/name_list.h"

#include <cstdlib>
#include <limits>

#include "engine/util/saturate.h"
#include "engine/util/string_utils.h"

namespace util {

namespace {

uint32_t NameHash(std::string_view name) {
  // An empty name takes the fixed kEmptyHash and never reaches HashString.
  return name.empty() ? HashedName::kEmptyHash : HashString(name, true);
}

// The last item with the hash: later definitions override earlier ones.
template <typename Entry>
const Entry* FindLast(const std::vector<Entry>& entries, uint32_t hash) {
  for (size_t i = entries.size(); i-- > 0;) {
    if (entries[i].m_Hash == hash) return &entries[i];
  }
  return nullptr;
}

// Sets the name part and gives the bracketed text.
std::string SplitItem(std::string_view text, NameEntry& item) {
  std::string name;
  std::string inner;
  SplitBracket(text, name, inner, '[', ']');
  item.Set(name);
  return inner;
}

// atoi and atof, without the overflow: 0 for text that is no number.
int ParseInt(const std::string& text) {
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  // "3000000000" gives 2147483647; for still longer digits strtoll stops at its own limit, which
  // is clamped here too.
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

float ParseFloat(const std::string& text) { return SaturateToFloat(std::strtod(text.c_str(), nullptr)); }

std::vector<std::string> Pieces(std::string_view text, std::string_view separators) {
  std::vector<std::string> pieces;
  Tokenize(pieces, text, separators, true, "");
  return pieces;
}

// One item per piece between ',' and '|', in order.
template <typename Entry, typename Fill>
void ParsePieces(std::string_view text, std::vector<Entry>& entries, Fill fill) {
  entries.clear();
  for (const std::string& piece : Pieces(text, ",|")) {
    Entry item;
    fill(item, piece);
    entries.push_back(std::move(item));
  }
}

// The text parameter is a plain function pointer, so callers name Entry explicitly: it cannot be
// deduced from a lambda.
template <typename Entry>
std::string JoinWith(const std::vector<Entry>& entries, std::string (*text)(const Entry&)) {
  std::vector<std::string> parts;
  parts.reserve(entries.size());
  for (const Entry& e : entries) parts.push_back(text(e));
  return JoinStrings(parts, ", ");
}

}  // namespace

void NameIntEntry::Parse(std::string_view text) { m_Value = ParseInt(SplitItem(text, *this)); }

void NameFloatEntry::Parse(std::string_view text) { m_Value = ParseFloat(SplitItem(text, *this)); }

void NameValueEntry::Parse(std::string_view text) { m_Value = SplitItem(text, *this); }

std::string NameValueEntry::Format() const {
  // Name and value together may hold 2044 characters; above that the item formats as an empty
  // string.
  if (m_Name.size() + m_Value.size() >= 2045) return std::string();
  return m_Name + "[" + m_Value + "]";
}

void NameFloatsEntry::Parse(std::string_view text) {
  m_Values.clear();
  // "x[1,2.5]" gives the name x and the values 1 and 2.5; a piece that is no number adds 0.
  for (const std::string& piece : Pieces(SplitItem(text, *this), ",|")) m_Values.push_back(ParseFloat(piece));
}

void NameList::Parse(std::string_view text) {
  ParsePieces(text, m_Entries, [](NameEntry& item, const std::string& piece) { item.Set(piece); });
  // Covers the whole text as passed, separators included, not the single names.
  m_Hash = HashString(text, true);
}

bool NameList::Contains(std::string_view name) const { return FindLast(m_Entries, NameHash(name)) != nullptr; }

bool NameList::ContainsEntry(const NameEntry& item) const { return FindLast(m_Entries, item.m_Hash) != nullptr; }

std::string NameList::Join() const {
  return JoinWith<NameEntry>(m_Entries, [](const NameEntry& e) { return e.m_Name; });
}

std::string NameList::PickRandom() const {
  // Also keeps the modulo below from dividing by zero.
  if (m_Entries.empty()) return std::string();
  return m_Entries[static_cast<size_t>(std::rand()) % m_Entries.size()].m_Name;
}

void NameIntList::Parse(std::string_view text) {
  ParsePieces(text, m_Entries, [](NameIntEntry& item, const std::string& piece) { item.Parse(piece); });
}

// The result points into m_Entries, so the next Parse makes it invalid.
const NameIntEntry* NameIntList::Find(const NameEntry& key) const { return FindLast(m_Entries, key.m_Hash); }

void NameValueList::Parse(std::string_view text) {
  m_Entries.clear();
  std::string item;
  bool inBracket = false;
  // Empty items before a separator are kept, so "a,,b" gives three; an empty rest at the end is
  // dropped, so "a," gives one.
  auto finish = [&](bool keepEmpty) {
    const std::string trimmed = Trim(item);
    item.clear();
    if (trimmed.empty() && !keepEmpty) return;
    NameValueEntry entry;
    entry.Parse(trimmed);
    m_Entries.push_back(std::move(entry));
  };
  for (const char c : text) {
    // '|' splits only outside brackets, ',' everywhere: "a[1|2],b" gives "a[1|2]" and "b".
    if (c == ',' || (c == '|' && !inBracket)) {
      finish(true);
      continue;
    }
    if (c == '[') inBracket = true;
    if (c == ']') inBracket = false;
    item.push_back(c);
  }
  finish(false);
}

const NameValueEntry* NameValueList::Find(std::string_view name) const {
  return FindLast(m_Entries, NameHash(name));
}

std::string NameValueList::Join() const {
  return JoinWith<NameValueEntry>(m_Entries, [](const NameValueEntry& e) { return e.Format(); });
}

void NameFloatsList::Parse(std::string_view text) {
  m_Entries.clear();
  // Commas part both items and values, so the cut is made at ']': "x[1,2], y[3]" gives "x[1,2" and
  // ", y[3". The leading separators are then dropped and the ']' is put back for the item's Parse.
  for (const std::string& raw : Pieces(text, "]")) {
    const size_t start = raw.find_first_not_of(" ,;");
    if (start == std::string::npos) continue;
    std::string piece = raw.substr(start);
    // A piece without '[' is a bare name and gets no bracket.
    if (piece.find('[') != std::string::npos) piece.push_back(']');
    NameFloatsEntry item;
    item.Parse(piece);
    m_Entries.push_back(std::move(item));
  }
}

const NameFloatsEntry* NameFloatsList::Find(std::string_view name) const {
  return FindLast(m_Entries, NameHash(name));
}

}  // namespace util
