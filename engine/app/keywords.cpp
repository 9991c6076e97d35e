/*
 * Stores named values in an array of sets, slot 0 for the global ones and one slot per profile
 * after it, and moves them to and from text lists, Lua tables and binary blocks. Local calls look
 * up the save store's current profile each time, so the same call can reach another set once that
 * profile changes. The store also decides the binary layout: either the main block carries the
 * profiles too, or each profile has a block of its own. Saving asks for the store's format and
 * loading for that of the image, and the block version tells how the records are laid out.
 */
#include "engine/app/keywords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/util/abstract_file.h"
#include "engine/util/byte_order.h"
#include "engine/util/logger.h"
#include "engine/util/memory_reader.h"
#include "engine/util/string_utils.h"

namespace {

constexpr uint32_t kNameField = 250;  // the fixed name field of versions 0 and 1
constexpr uint32_t kLegacyProfileCount = 7;
constexpr size_t kLogWidth = 75;

// Clamps instead of wrapping: 2147483648 becomes 2147483647.
int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The decimal integer at the start of the text, 0 when there is none.
int32_t LeadingInt(const std::string& text) { return Saturate(std::strtoll(text.c_str(), nullptr, 10)); }

GameRMS* Store() { return GameRMS::Instance(); }
// Without a store the engine's own layout applies: profiles inside the main block.
bool NewFormat() { return Store() && Store()->IsNewFormat(); }
// With no store this is true while NewFormat() is false, so saving and loading then agree on the
// layout with the profiles inside the main block.
bool LastImageLegacy() { return !Store() || Store()->IsLegacyImage(); }

std::string Padded(std::string text) {
  if (text.size() < kLogWidth) text.append(kLogWidth - text.size(), ' ');
  return text;
}

// The pointers are borrowed from the set, so the list is good only while the set is unchanged.
// Case is ignored in the order.
std::vector<const Keywords::KEYWORD_DATA*> SortedByName(const Keywords::Set& set) {
  std::vector<const Keywords::KEYWORD_DATA*> entries;
  for (uint32_t i = 0; i < set.Count(); ++i) entries.push_back(set.ValueAt(i));
  std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) {
    return util::ToLower(a->Name) < util::ToLower(b->Name);
  });
  return entries;
}

}  // namespace

bool Keywords::WriteU32(util::AbstractFile& file, uint32_t value) {
  uint8_t bytes[4];
  util::StoreU32LE(bytes, value);
  return file.Write(bytes, 4);
}

bool Keywords::ReadU32(util::MemoryReader& reader, uint32_t& value) {
  uint8_t bytes[4];
  if (!reader.Read(bytes, 4)) return false;
  value = util::LoadU32LE(bytes);
  return true;
}

Keywords::Keywords(bool noNegative) : m_NoNegative(noNegative) {
  // Every slot gets a set here and none is ever left null, which is why GetSet(-1) and GetSet of a
  // checked profile are dereferenced without a test.
  for (auto& set : m_Sets) set = std::make_unique<Set>();
}

Keywords::~Keywords() = default;

int32_t Keywords::CurrentProfile() {
  GameRMS* rms = Store();
  if (!rms) return -1;
  const int32_t index = rms->m_Header.m_CurrentProfile;
  // A stored index outside the range is treated like no current profile, so it can't reach past
  // the array.
  return index >= 0 && index < kRMSMaxProfiles ? index : -1;
}

Keywords::Set* Keywords::GetSet(int32_t profile) const {
  if (profile < -1 || profile >= kRMSMaxProfiles) return nullptr;
  // The shift by one maps -1 to slot 0 and profile 0 to slot 1.
  return m_Sets[static_cast<size_t>(profile + 1)].get();
}

Keywords::KEYWORD_DATA* Keywords::Find(std::string_view name, bool local) const {
  const Set* set = local ? LocalSet() : GetSet(-1);
  return set ? set->Find(name) : nullptr;
}

// A local entry hides the global one even when its value is 0; the global set is consulted only
// when the local entry is missing. A name found nowhere gives 0, the same as a stored 0.
int32_t Keywords::GetValue(std::string_view name, bool local, bool global) const {
  if (local) {
    if (const KEYWORD_DATA* entry = Find(name, true)) return entry->Val;
  }
  if (global) {
    if (const KEYWORD_DATA* entry = Find(name, false)) return entry->Val;
  }
  return 0;
}

// The returned pointer is the record held by the set, so writing through it changes the stored
// value.
Keywords::KEYWORD_DATA* Keywords::Obtain(Set& set, std::string_view name) {
  if (KEYWORD_DATA* entry = set.Find(name)) return entry;
  auto* entry = new KEYWORD_DATA{std::string(name), 0, 0};
  set.Add(name, entry);
  return entry;
}

int32_t Keywords::SetValue(std::string_view name, bool local, int32_t value, bool add) {
  Set* set = local ? LocalSet() : GetSet(-1);
  if (!set) return 0;
  KEYWORD_DATA* entry = Obtain(*set, name);
  // The sum is taken in 64 bits and then clamped, so adding 1 to 2147483647 leaves it unchanged.
  // With m_NoNegative, adding -5 to 2 gives -3 and is stored as 0.
  entry->Val = add ? Saturate(int64_t{entry->Val} + value) : value;
  if (m_NoNegative && entry->Val < 0) entry->Val = 0;
  return entry->Val;
}

bool Keywords::IsSet(std::string_view name, bool local, bool global) const {
  if (name.empty()) return false;
  // A missing name reads as 0, so "!name" is true for it. An empty name is false either way.
  if (name[0] == '!') return GetValue(name.substr(1), local, global) < 1;
  return GetValue(name, local, global) > 0;
}

bool Keywords::IsAtLeast(std::string_view name, int32_t threshold, bool local, bool global) const {
  if (name.empty()) return false;
  // With a value of 3 and a threshold of 3, "name" is true and "!name" false. A threshold of 0 or
  // less is met by a missing name.
  if (name[0] == '!') return GetValue(name.substr(1), local, global) < threshold;
  return GetValue(name, local, global) >= threshold;
}

// With allProfiles the name goes from every profile's set, even when there is no current profile.
void Keywords::Remove(std::string_view name, bool local, bool global, bool allProfiles) {
  if (local) {
    if (allProfiles) {
      for (int32_t p = 0; p < kRMSMaxProfiles; ++p) GetSet(p)->Remove(name);
    } else if (Set* set = LocalSet()) {
      set->Remove(name);
    }
  }
  if (global) GetSet(-1)->Remove(name);
}

void Keywords::ResetGlobal() { GetSet(-1)->Clear(); }

void Keywords::ResetProfile(int32_t profile) {
  if (profile >= 0 && profile < kRMSMaxProfiles) GetSet(profile)->Clear();
}

void Keywords::ResetAll() {
  for (auto& set : m_Sets) set->Clear();
}

void Keywords::DeleteProfile(int32_t profile) {
  if (profile < 0 || profile >= kRMSMaxProfiles) return;
  // The cleared set goes to the end, so it becomes the empty last profile.
  const auto at = m_Sets.begin() + 1 + profile;
  (*at)->Clear();
  // Only the owning pointers move, and the global slot before the range stays put. With sets A, B,
  // C, D, deleting profile 1 gives A, C, D and the emptied B.
  std::rotate(at, at + 1, m_Sets.end());
}

int32_t Keywords::GetLocalCount() const {
  const Set* set = LocalSet();
  return set ? static_cast<int32_t>(set->Count()) : 0;
}

Keywords::KEYWORD_DATA* Keywords::GetLocalEntry(int32_t index) const {
  const Set* set = LocalSet();
  if (!set || index < 0 || static_cast<uint32_t>(index) >= set->Count()) return nullptr;
  return set->ValueAt(static_cast<uint32_t>(index));
}

bool Keywords::ExportList(std::string& out, int32_t profile, bool sort) const {
  const Set* set = GetSet(profile);
  if (!set) return false;
  std::vector<std::string> items;
  for (uint32_t i = 0; i < set->Count(); ++i) {
    const KEYWORD_DATA* e = set->ValueAt(i);
    // Zero entries are left out together with their flags, so a list does not bring them back on
    // import.
    if (e->Val == 0) continue;
    // Flags force the long form even for a value of 1: value 1 with flags 4 becomes "name[1[4]]",
    // while value 1 without flags is the bare name.
    if (e->Flags != 0) items.push_back(util::Format("%s[%d[%d]]", e->Name.c_str(), e->Val, e->Flags));
    else if (e->Val == 1) items.push_back(e->Name);
    else items.push_back(util::Format("%s[%d]", e->Name.c_str(), e->Val));
  }
  if (sort) std::sort(items.begin(), items.end());
  out = util::JoinStrings(items, ",");
  return true;
}

// Merges into what the set holds and never clears it. An item "c[2[5]]" splits into the name c and
// "2[5]", then into value 2 and flags 5. A bare name means value 1.
bool Keywords::ImportList(std::string_view text, int32_t profile) {
  Set* set = GetSet(profile);
  if (!set) return false;
  std::vector<std::string> items;
  util::Tokenize(items, text, ",", false, "[]");
  for (const std::string& item : items) {
    std::string name;
    std::string inner;
    util::SplitBracket(item, name, inner, '[', ']');
    if (name.empty()) continue;
    int32_t value = 1;
    uint8_t flags = 0;
    if (!inner.empty()) {
      std::string valueText;
      std::string flagsText;
      util::SplitBracket(inner, valueText, flagsText, '[', ']');
      value = LeadingInt(valueText);
      flags = static_cast<uint8_t>(LeadingInt(flagsText) & 0xFF);
      // An explicit zero is skipped before the merge, so its flags are not applied either. Text
      // without a leading number also reads as 0 and ends here.
      if (value == 0) continue;
    }
    if (m_NoNegative && value < 0) value = 0;
    if (KEYWORD_DATA* entry = set->Find(name)) {
      entry->Flags |= flags;
      // Importing 3 over a stored 5 keeps 5; importing 8 raises it to 8.
      entry->Val = std::max(entry->Val, value);
    } else {
      set->Add(name, new KEYWORD_DATA{name, value, flags});
    }
  }
  return true;
}

bool Keywords::WriteLua(script::WriteLua& writer) const {
  auto writeEntries = [&writer](const Set& set) {
    for (uint32_t i = 0; i < set.Count(); ++i) {
      const KEYWORD_DATA* e = set.ValueAt(i);
      writer.BeginTable(nullptr);
      writer.WriteString("Name", e->Name);
      writer.WriteInt("Val", e->Val);
      writer.WriteInt("Flags", e->Flags);
      writer.EndTable(true);
    }
  };
  writer.BeginTable("Globals");
  writeEntries(*GetSet(-1));
  writer.EndTable(true);
  writer.BeginTable("Locals");
  for (int32_t p = 0; p < kRMSMaxProfiles; ++p) {
    writer.BeginTable(nullptr);
    // ReadLua finds the profile by this number, not by the table's position in the list.
    writer.WriteInt("Index", p);
    writer.BeginTable("Keywords");
    writeEntries(*GetSet(p));
    writer.EndTable(true);
    writer.EndTable(true);
  }
  writer.EndTable(true);
  return true;
}

void Keywords::ReadLuaEntries(const LuaPlus::LuaObject& list, Set& set) {
  namespace sh = script::ScriptHelper;
  sh::ForEachEntryTable(list, [&set](const LuaPlus::LuaObject& entry) {
    const std::string name = sh::GetTableString(entry, "Name", "");
    // Names already in the set keep their value, so reading adds to the existing entries and does
    // not replace them. Of duplicates in the list, the first wins.
    if (name.empty() || set.Find(name)) return;
    const int32_t val = sh::GetTableInt(entry, "Val", 0);
    const int32_t flags = sh::ToInt(sh::GetTableObject(entry, "Flags"), 0);
    set.Add(name, new KEYWORD_DATA{name, val, static_cast<uint8_t>(flags & 0xFF)});
  });
}

// Nothing is cleared first; a caller who wants exactly the table's content has to reset the sets
// beforehand. Locals with an index out of range are skipped and the rest still read.
bool Keywords::ReadLua(const LuaPlus::LuaObject& table) {
  namespace sh = script::ScriptHelper;
  if (!table.IsBound() || !table.IsTable()) return false;
  ReadLuaEntries(sh::GetTableObject(table, "Globals"), *GetSet(-1));
  sh::ForEachEntryTable(sh::GetTableObject(table, "Locals"), [this](const LuaPlus::LuaObject& local) {
    const int32_t index = sh::GetTableInt(local, "Index", 0);
    if (index < 0 || index >= kRMSMaxProfiles) return;
    ReadLuaEntries(sh::GetTableObject(local, "Keywords"), *GetSet(index));
  });
  return true;
}

bool Keywords::WriteSet(util::AbstractFile& file, const Set& set) const {
  bool ok = WriteU32(file, set.Count());
  uint32_t written = 0;
  for (uint32_t i = 0; i < set.Count(); ++i) {
    const KEYWORD_DATA* e = set.ValueAt(i);
    // The length has to fit the single byte before the name, and ReadRecords refuses more than
    // kMaxNameBytes, so longer names are cut to that.
    const uint8_t n = static_cast<uint8_t>(std::min<size_t>(e->Name.size(), kMaxNameBytes));
    uint8_t value[4];
    util::StoreU32LE(value, static_cast<uint32_t>(e->Val));
    // One record is the length byte, the name, four value bytes and the flags byte: a three-letter
    // name takes 9 bytes. A failed record does not stop the loop but makes the result false.
    const bool entryOk = file.Write(&n, 1) && (n == 0 || file.Write(e->Name.data(), n)) &&
                         file.Write(value, 4) && file.Write(&e->Flags, 1);
    ok = ok && entryOk;
    if (entryOk) ++written;
  }
  return ok && written == set.Count();
}

bool Keywords::SaveBinary(util::AbstractFile& file) const {
  // The magic fills the upper 24 bits and the version the low byte, so version 2 gives the word
  // 0x6B776402.
  bool ok = WriteU32(file, kBlockMagic << 8 | kBlockVersion);
  // The write stands left of "&& ok" so that it is still attempted after an earlier failure, which
  // the result keeps.
  ok = WriteSet(file, *GetSet(-1)) && ok;
  if (!NewFormat()) {
    ok = WriteU32(file, kLegacyProfileCount) && ok;
    for (int32_t p = 0; p < kRMSMaxProfiles; ++p) ok = WriteSet(file, *GetSet(p)) && ok;
  }
  return WriteU32(file, kBlockTrailer) && ok;
}

bool Keywords::SaveProfileBinary(util::AbstractFile& file, int32_t profile) const {
  // The legacy layout carries the profiles in the main block.
  if (!NewFormat()) return true;
  const Set* set = GetSet(profile);
  // GetSet accepts -1 for the global set, hence the separate test for negative profiles.
  if (!set || profile < 0) return false;
  bool ok = WriteU32(file, kBlockMagic << 8 | kBlockVersion);
  ok = WriteSet(file, *set) && ok;
  return WriteU32(file, kBlockTrailer) && ok;
}

// Appends to the set, which the callers clear first. On a short or malformed record it returns
// false and the records read before it stay in the set.
bool Keywords::ReadRecords(util::MemoryReader& reader, Set& set, uint32_t version) {
  uint32_t count = 0;
  if (!ReadU32(reader, count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    std::string name;
    if (version >= 2) {
      uint8_t n = 0;
      if (!reader.Read(&n, 1) || n > kMaxNameBytes) return false;
      name.resize(n);
      if (n > 0 && !reader.Read(name.data(), n)) return false;
    } else {
      char field[kNameField];
      if (!reader.Read(field, kNameField)) return false;
      // A name that fills the field has no terminator, so the length is bounded by the field size.
      name.assign(field, strnlen(field, kNameField));
    }
    uint32_t value = 0;
    uint8_t flags = 0;
    if (!ReadU32(reader, value)) return false;
    // Version 0 has no flags byte: its records take 254 bytes, those of version 1 take 255.
    if (version >= 1 && !reader.Read(&flags, 1)) return false;
    int32_t val = static_cast<int32_t>(value);
    if (m_NoNegative && val < 0) val = 0;
    // Tested only after the whole record has been read, so skipping a duplicate leaves the reader
    // at the next record. The first one stays.
    if (set.Find(name)) continue;
    set.Add(name, new KEYWORD_DATA{name, val, flags});
  }
  return true;
}

namespace {

// The block's version, or false for a short or refused header.
bool ReadHeader(util::MemoryReader& reader, uint32_t& version) {
  uint32_t header = 0;
  if (!Keywords::ReadU32(reader, header)) return false;
  version = header & 0xFF;
  // Older versions are accepted and handled by ReadRecords; newer ones are refused.
  return (header >> 8) == Keywords::kBlockMagic && version <= Keywords::kBlockVersion;
}

bool ReadTrailer(util::MemoryReader& reader) {
  uint32_t trailer = 0;
  return Keywords::ReadU32(reader, trailer) && trailer == Keywords::kBlockTrailer;
}

}  // namespace

bool Keywords::LoadBinary(util::MemoryReader& reader) {
  uint32_t version = 0;
  // The header is checked before anything is cleared, so a refused block leaves the sets as they
  // were. After a later failure they hold whatever was read up to then.
  if (!ReadHeader(reader, version)) return false;
  const bool legacy = LastImageLegacy();
  // A legacy block brings all the profiles with it and replaces everything. Otherwise the profiles
  // have their own blocks, and only the global set may be cleared here.
  if (legacy) ResetAll();
  else ResetGlobal();
  if (!ReadRecords(reader, *GetSet(-1), version)) return false;
  if (legacy) {
    uint32_t profiles = 0;
    if (!ReadU32(reader, profiles) || profiles != kLegacyProfileCount) return false;
    for (int32_t p = 0; p < kRMSMaxProfiles; ++p) {
      if (!ReadRecords(reader, *GetSet(p), version)) return false;
    }
  }
  return ReadTrailer(reader);
}

bool Keywords::LoadProfileBinary(util::MemoryReader& reader, int32_t profile) {
  // LoadBinary has already filled the profiles from the main block, so nothing is read and the
  // reader does not move.
  if (LastImageLegacy()) return true;
  if (profile < 0 || profile >= kRMSMaxProfiles) return false;
  uint32_t version = 0;
  if (!ReadHeader(reader, version)) return false;
  Set& set = *GetSet(profile);
  set.Clear();
  return ReadRecords(reader, set, version) && ReadTrailer(reader);
}

void Keywords::OutputLog() const {
  if (util::Logger::Instance().GetLevelMask(util::MSG_COMMENT) == 1) return;
  const std::string equals(kLogWidth, '=');
  const std::string dashes(kLogWidth, '-');
  KL3_LOG(MSG_COMMENT, equals);
  KL3_LOG(MSG_COMMENT, Padded("= START LOGGING KEYWORDS"));
  KL3_LOG(MSG_COMMENT, dashes);
  KL3_LOG(MSG_COMMENT, " ");
  KL3_LOG(MSG_COMMENT, "GLOBAL KEYWORDS:");
  for (const KEYWORD_DATA* e : SortedByName(*GetSet(-1))) KL3_LOG(MSG_COMMENT, "   -> ", e->Name, "   :: ", e->Val);
  if (const Set* local = LocalSet()) {
    KL3_LOG(MSG_COMMENT, " ");
    KL3_LOG(MSG_COMMENT, "LOCAL KEYWORDS:");
    for (const KEYWORD_DATA* e : SortedByName(*local)) KL3_LOG(MSG_COMMENT, "   -> ", e->Name, "   :: ", e->Val);
  }
  KL3_LOG(MSG_COMMENT, " ");
  KL3_LOG(MSG_COMMENT, dashes);
  KL3_LOG(MSG_COMMENT, Padded("= END LOGGING KEYWORDS"));
  KL3_LOG(MSG_COMMENT, equals);
}
