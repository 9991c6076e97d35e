#pragma once
// The game's save store on a clock the test sets, in a folder of the test's
// own: the engine's store host names the save file, the game's utilities host
// answers the time, the constants and the system language.

#include <cstdint>
#include <memory>
#include <string>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/save/game_rms.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"
#include "tests/app/rms_support.h"
#include "tests/game/gamedata/game_data_fixture.h"

namespace kl3test {

class ClockHost : public KL3UtilsHost {
 public:
  ClockHost() { KL3Utils::SetHost(this); }
  ~ClockHost() override { KL3Utils::SetHost(nullptr); }
  ClockHost(const ClockHost&) = delete;
  ClockHost& operator=(const ClockHost&) = delete;

  KL3GameConstants* GetGameConstants() override { return &m_Constants; }
  std::string GetSystemLanguage() override { return m_SystemLanguage; }
  int64_t GetTime() override { return m_Now; }

  KL3GameConstants m_Constants;
  std::string m_SystemLanguage = "german";
  // A Tuesday in 2027, well inside 32 bits.
  int64_t m_Now = 1800000000;
};

// Counts the saves the records ask for.
class CountingStore : public KL3GameRMS {
 public:
  void Save() override {
    ++m_Saves;
    KL3GameRMS::Save();
  }
  int m_Saves = 0;
};

class SaveTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    KL3Utils::SetUnlockAll(false);
    m_Host.m_Folder = m_Dir / "Saves/";
    std::filesystem::create_directories(m_Host.m_Folder);
    m_Host.m_FileName = "Player.Save";
    // Every constant at its built-in value.
    WriteFile("infos/constants.lua", "Constants = {}\n");
    m_Clock.m_Constants.RegisterDefaults();
    NewStore();
  }
  void TearDown() override {
    m_Host.m_Store = nullptr;
    m_Store.reset();
    KL3Utils::SetUnlockAll(false);
    GameDataTest::TearDown();
  }

  // A new run of the program: a fresh store, loaded from the folder.
  void NewStore() {
    m_Host.m_Store = nullptr;
    m_Store = std::make_unique<CountingStore>();
    m_Host.m_Store = m_Store.get();
    m_Store->Load();
  }
  KL3Save& Current() { return *KL3Save::GetCurrent(); }
  std::string SavePath() const { return m_Host.m_Folder + "Player.Save"; }

  rmstest::TestHost m_Host;
  ClockHost m_Clock;
  std::unique_ptr<CountingStore> m_Store;
};

// A record's whole tagged form.
inline std::string RecordBytes(KL3Save& save) {
  util::MemoryFile file;
  file.Open("", 0);
  save.Save(file);
  return std::string(reinterpret_cast<const char*>(file.Data()), file.Size());
}

inline bool LoadRecord(KL3Save& save, const std::string& bytes) {
  util::MemoryReader reader;
  rmstest::Fill(reader, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  return save.Load(reader);
}

// The tagged form of a text, as the store keeps it.
inline std::string Framed(const std::string& text, uint32_t tag = 0x69696C6Bu, uint32_t version = 1) {
  std::string bytes(12, '\0');
  util::StoreU32LE(reinterpret_cast<uint8_t*>(bytes.data()), tag);
  util::StoreU32LE(reinterpret_cast<uint8_t*>(bytes.data()) + 4, version);
  util::StoreU32LE(reinterpret_cast<uint8_t*>(bytes.data()) + 8, static_cast<uint32_t>(text.size()));
  return bytes + text;
}

}  // namespace kl3test
