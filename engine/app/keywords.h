#pragma once
// Named integer values kept once globally and once per save profile. The
// achievements keep their flags, counters, timers and unlocks in such stores.
// "Local" always means the save store's current profile at the moment of the
// call; without a current profile local lookups find nothing and local
// updates store nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/app/game_rms.h"
#include "engine/num/named_set.h"

namespace LuaPlus {
class LuaObject;
}
namespace script {
class WriteLua;
}
namespace util {
class AbstractFile;
class MemoryReader;
}  // namespace util

class Keywords {
 public:
  struct KEYWORD_DATA {
    std::string Name;
    int32_t Val = 0;
    uint8_t Flags = 0;  // no meaning here; kept, saved and ORed on import
  };
  using Set = num::NamedSet<KEYWORD_DATA*>;

  static constexpr uint32_t kBlockMagic = 0x6B7764u;  // bits 8..31 of the block header
  static constexpr uint32_t kBlockVersion = 2;
  static constexpr uint32_t kBlockTrailer = 0x075DB389u;
  static constexpr uint32_t kMaxNameBytes = 250;

  explicit Keywords(bool noNegative);
  ~Keywords();
  Keywords(const Keywords&) = delete;
  Keywords& operator=(const Keywords&) = delete;

  KEYWORD_DATA* Find(std::string_view name, bool local) const;
  int32_t GetValue(std::string_view name, bool local, bool global) const;
  int32_t SetValue(std::string_view name, bool local, int32_t value, bool add);
  // "!name" asks for the opposite.
  bool IsSet(std::string_view name, bool local, bool global) const;
  bool IsAtLeast(std::string_view name, int32_t threshold, bool local, bool global) const;
  void Remove(std::string_view name, bool local, bool global, bool allProfiles);

  void ResetGlobal();
  void ResetProfile(int32_t profile);
  void ResetAll();
  // Follows the save store's removal of a profile: the later ones move down.
  void DeleteProfile(int32_t profile);

  int32_t GetLocalCount() const;
  KEYWORD_DATA* GetLocalEntry(int32_t index) const;

  // "a,b[3],c[2[5]]"; profile -1 is the global set.
  bool ExportList(std::string& out, int32_t profile, bool sort) const;
  // Merges: values only rise, flags are ORed.
  bool ImportList(std::string_view text, int32_t profile);

  bool WriteLua(script::WriteLua& writer) const;
  bool ReadLua(const LuaPlus::LuaObject& table);

  bool SaveBinary(util::AbstractFile& file) const;
  bool SaveProfileBinary(util::AbstractFile& file, int32_t profile) const;
  bool LoadBinary(util::MemoryReader& reader);
  bool LoadProfileBinary(util::MemoryReader& reader, int32_t profile);

  void OutputLog() const;

  // Set 0 is the global one, set 1 + p belongs to profile p; null outside.
  Set* GetSet(int32_t profile) const;
  // The little-endian words of the binary blocks.
  static bool WriteU32(util::AbstractFile& file, uint32_t value);
  static bool ReadU32(util::MemoryReader& reader, uint32_t& value);
  // The save store's current profile, -1 when there is none.
  static int32_t CurrentProfile();

 private:
  Set* LocalSet() const {
    const int32_t profile = CurrentProfile();
    return profile < 0 ? nullptr : GetSet(profile);
  }
  // The entry made when missing.
  KEYWORD_DATA* Obtain(Set& set, std::string_view name);
  bool WriteSet(util::AbstractFile& file, const Set& set) const;
  bool ReadRecords(util::MemoryReader& reader, Set& set, uint32_t version);
  void ReadLuaEntries(const LuaPlus::LuaObject& list, Set& set);

  std::array<std::unique_ptr<Set>, 1 + kRMSMaxProfiles> m_Sets;
  bool m_NoNegative;
};
