/*
 * Lets tests run the save store without the application around it. The host supplies names and
 * strings and collects messages, the store subclass answers its hooks from public fields, and the
 * chunk saves and reloads plain text payloads. The functions at the end build a store's image,
 * load one from bytes and patch single words in it, so a test can save, damage and reload in
 * memory. A host has to exist while a store relies on one, since it registers itself on
 * construction and withdraws on destruction.
 */
#pragma once
// A host that records what the store asks of it, a store whose hooks tests can
// turn, and a chunk object that keeps what it is given.

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/game_rms.h"
#include "engine/util/abstract_file.h"
#include "engine/util/byte_order.h"
#include "engine/util/chunk_stream.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"

namespace rmstest {

class TestHost : public GameRMSHost {
 public:
  TestHost() { SetGameRMSHost(this); }
  ~TestHost() override { SetGameRMSHost(nullptr); }
  // A copy would not register itself, yet its destructor would clear the registration of the
  // original.
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  GameRMS* GetRMS() override { return m_Store; }
  std::string GetSaveFolder() override { return m_Folder; }
  std::string GetSaveFileName() override { return m_FileName; }
  std::string GetCheatProfilePrefix() override { return m_Prefix; }
  std::u16string GetString(const std::string& key) override {
    const auto it = m_Strings.find(key);
    // An unknown key gives an empty string and is not an error.
    return it == m_Strings.end() ? std::u16string() : it->second;
  }
  void ShowMessageBox(const std::u16string& caption, const std::u16string& text) override {
    m_Boxes.emplace_back(caption, text);
  }
  void SetLanguageRules(const std::string& language) override { m_Rules.push_back(language); }

  GameRMS* m_Store = nullptr;
  std::string m_Folder;
  std::string m_FileName = "save.rms";
  std::string m_Prefix;
  std::map<std::string, std::u16string> m_Strings;
  std::vector<std::pair<std::u16string, std::u16string>> m_Boxes;
  std::vector<std::string> m_Rules;
};

// Keeps one payload per profile and one global payload, and records what it reads back.
class TestChunk : public GameRMSChunk {
 public:
  explicit TestChunk(uint32_t id, uint32_t version = 1) : m_Id(id), m_Version(version) {}

  bool HasProfileData() override { return m_ProfileData; }
  bool HasGlobalData() override { return m_GlobalData; }
  uint32_t GetChunkID() override { return m_Id; }
  uint32_t GetVersion() override { return m_Version; }
  bool IsExternallyOwned() override { return true; }

  bool SaveProfile(util::AbstractFile& file, int32_t index) override {
    // A payload no test has set is written as an empty one, because operator[] creates it. With
    // m_FailSave on, nothing is written and the save reports failure.
    return !m_FailSave && file.WriteString(m_Saved[index]);
  }
  bool SaveGlobal(util::AbstractFile& file) override { return !m_FailSave && file.WriteString(m_Saved[-1]); }
  void LoadProfile(util::MemoryReader& reader, int32_t index, uint32_t version) override { Take(reader, index, version); }
  void LoadGlobal(util::MemoryReader& reader, uint32_t version) override { Take(reader, -1, version); }
  void Reset() override { ++m_Resets; }
  void OnProfileAdded(int32_t index) override { m_Events.push_back("added " + std::to_string(index)); }
  void OnProfileDeleted(int32_t index) override { m_Events.push_back("deleted " + std::to_string(index)); }
  void OnProfileSelected(int32_t index) override { m_Events.push_back("selected " + std::to_string(index)); }

  uint32_t m_Id;
  uint32_t m_Version;
  bool m_ProfileData = true;
  bool m_GlobalData = true;
  bool m_FailSave = false;
  int m_Resets = 0;
  std::map<int32_t, std::string> m_Saved;   // -1 = global
  std::map<int32_t, std::string> m_Loaded;  // -1 = global
  std::map<int32_t, uint32_t> m_LoadedVersion;
  std::vector<std::string> m_Events;

 private:
  // The payload runs from the position to the end of the chunk, whose header is
  // the 16 bytes before the position; a damaged length is held to the data.
  void Take(util::MemoryReader& reader, int32_t index, uint32_t version) {
    // The position has to be at least 16, or the subtraction wraps. The length at offset 4 counts
    // the header too: with the position at 16 and a length of 26, the payload is the 10 bytes from
    // 16 to 26.
    const uint32_t start = reader.m_Position - 16;
    const uint64_t length = util::LoadU32LE(reader.m_Data + start + 4);
    // The sum is made in 64 bits, so a damaged length close to 4 GiB cannot wrap round to a small
    // end; it is cut to the size of the data.
    const uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(start + length, reader.m_Size));
    // A length below 16 would end before the payload starts. Nothing is stored then and the reader
    // stays where it is.
    if (end < reader.m_Position) return;
    m_Loaded[index].assign(reinterpret_cast<const char*>(reader.m_Data) + reader.m_Position,
                           end - reader.m_Position);
    m_LoadedVersion[index] = version;
    // Leaves the reader just behind the chunk, where the next one can begin.
    reader.m_Position = end;
  }
};

// All switches start off, and a test turns on what it needs before saving or loading. Error codes
// are collected in order, so a test can check which were reported.
class TestStore : public GameRMS {
 public:
  void ReportError(int32_t code) override { m_Errors.push_back(code); }
  bool IsNewFormat() override { return m_NewFormat; }
  bool UseCompression() override { return m_Compress; }
  bool KeepCorruptCopy() override { return m_KeepCorrupt; }
  bool RecoverOnLoadFailure() override { return m_RecoverOnFailure; }
  bool HasProfileSettings() override { return m_ProfileSettings; }
  bool CanSetCheatProfile() override { return m_CanSetCheat; }
  bool SaveCustom(util::AbstractFile& file) override { return file.WriteString(m_Custom); }
  bool LoadCustom(util::MemoryReader& reader) override {
    m_CustomStart = reader.m_Position;
    // Compares before subtracting, since a position beyond the size would wrap to a huge unsigned
    // count.
    const uint32_t left = reader.m_Position < reader.m_Size ? reader.m_Size - reader.m_Position : 0;
    // The amount to read comes from m_Custom, so the loading store must be given a text of the
    // same length as the saved one. If less data is left, the shorter text is kept and the load
    // still succeeds.
    const uint32_t n = std::min<uint32_t>(left, static_cast<uint32_t>(m_Custom.size()));
    m_LoadedCustom.assign(reinterpret_cast<const char*>(reader.m_Data) + reader.m_Position, n);
    reader.m_Position += n;
    return true;
  }

  bool m_NewFormat = false;
  bool m_Compress = false;
  bool m_KeepCorrupt = false;
  bool m_RecoverOnFailure = false;
  bool m_ProfileSettings = false;
  bool m_CanSetCheat = false;
  std::string m_Custom;
  std::string m_LoadedCustom;
  uint32_t m_CustomStart = 0;
  std::vector<int32_t> m_Errors;
};

// The whole image of a store, checksum included.
inline std::vector<uint8_t> ImageOf(GameRMS& store) {
  util::MemoryFile file;
  file.Open("", 0);
  store.WriteImage(file);
  // Comes after the image is written, because the checksum depends on the finished bytes.
  store.UpdateChecksum(file);
  return {file.Data(), file.Data() + file.Size()};
}

// A reader over a copy of the bytes, owned by the reader.
inline void Fill(util::MemoryReader& reader, const std::vector<uint8_t>& bytes) {
  reader.Clear();
  // One byte more than the reported size is allocated, so the array is not empty even for no data.
  // The reader is marked as owner below and frees it.
  reader.m_Data = new uint8_t[bytes.size() + 1];
  // An empty vector may have a null data pointer, which memcpy must not be given.
  if (!bytes.empty()) std::memcpy(reader.m_Data, bytes.data(), bytes.size());
  reader.m_Size = static_cast<uint32_t>(bytes.size());
  reader.m_Position = 0;
  reader.m_OwnsData = true;
}

inline bool LoadImage(GameRMS& store, const std::vector<uint8_t>& bytes) {
  util::MemoryReader reader;
  Fill(reader, bytes);
  // Clears what the store held, so the result comes from the bytes alone.
  store.Reset();
  return store.LoadData(reader);
}

// h := 17, then h := h * 65599 xor b for each byte: written out here so the
// tests do not lean on the code they check.
inline uint32_t ReferenceHash(const uint8_t* data, size_t n) {
  uint32_t h = 17;
  // Unsigned arithmetic wraps at 32 bits, and the product is taken before the xor. No bytes give
  // 17; the single byte 1 gives 17 * 65599 = 1115183, xor 1 = 1115182.
  for (size_t i = 0; i < n; ++i) h = h * 65599u ^ data[i];
  return h;
}

// Overwrites four bytes in place, low byte first; offset + 4 must not exceed the size, as nothing
// checks it.
inline void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  util::StoreU32LE(bytes.data() + offset, value);
}
inline uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t offset) { return util::LoadU32LE(bytes.data() + offset); }

// Gives a store profiles whose every byte that travels tells them apart.
inline void FillProfiles(GameRMS& store, int32_t count, uint32_t seed) {
  for (int32_t i = 0; i < count; ++i) {
    store.AddProfile("player " + std::to_string(seed) + "/" + std::to_string(i), "english", "loc" + std::to_string(i));
    // The index assumes that the store had no profiles before; otherwise the loop would fill the
    // older ones and not those it adds.
    GameRMSProfile& p = store.m_Profiles[i];
    for (int32_t e = 0; e < GameRMSProfile::kEntryCount; ++e) {
      // With seed 7, entry 2 of profile 1 becomes {9, 1, -2}, so a swapped entry, profile or field
      // shows up.
      p.m_Entries[e] = {static_cast<int32_t>(seed + e), i, -e};
    }
    // The marked byte moves by 100 for each profile, so the position as well as the value has to
    // survive.
    p.m_Reserved1[i * 100] = static_cast<uint8_t>(seed);
    p.m_Reserved2[3999] = static_cast<uint8_t>(i + 1);
    p.m_Reserved3[15] = 0x5A;
  }
}

}  // namespace rmstest
