#pragma once
// The audio fixture inside its scratch folder as the working folder (so the
// folder listings and relative paths find its files), with a fake host: a
// save store's volumes and language, active versions, and the languages that
// the folder's localization/ offers.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/audio_host.h"
#include "engine/audio/audio_set.h"
#include "engine/lang/lang_manager.h"
#include "tests/audio/audio_fixture.h"

namespace testutil {

class FakeHost : public audio::AudioHost {
 public:
  bool GetSavedVolumes(float& music, float& sound, float& voice) override {
    if (!m_HasSave) return false;
    music = m_Music;
    sound = m_Sound;
    voice = m_Voice;
    return true;
  }
  std::string GetSavedLanguage() override { return m_Language; }
  bool HasVersion(const std::string& tag) override { return m_Versions.count(tag) != 0; }
  const lang::LangManager& GetLanguages() override { return *m_Languages; }

  bool m_HasSave = true;
  float m_Music = 70.0f, m_Sound = 70.0f, m_Voice = 70.0f;
  std::string m_Language = "english";
  std::set<std::string> m_Versions;
  std::unique_ptr<lang::LangManager> m_Languages;
};

class HostedAudioTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir);
    std::filesystem::create_directories(m_Dir + "/localization");
    for (const char* language : {"english", "german"}) Write("localization/" + std::string(language) + ".bin", {0});
    m_Host.m_Languages = std::make_unique<lang::LangManager>();
    audio::SetAudioHost(&m_Host);
  }
  void TearDown() override {
    audio::SetAudioHost(nullptr);
    std::filesystem::current_path(m_Previous);
    AudioTest::TearDown();
  }

  // A tone whose heard peak names the file: amplitude 0.1 x n.
  std::string Tone(const std::string& name, int n, float seconds = 1.0f) {
    std::filesystem::create_directories(std::filesystem::path(m_Dir + "/" + name).parent_path());
    return WriteWav(name, soundwrite::Tone(440.0f, seconds, 0.1f * static_cast<float>(n)));
  }
  // Which tone is heard now: its n, 0 for silence (effects at volume 70 and scale 0.6).
  static int HeardTone(float effectVolume = 1.0f) {
    const float peak = Peak(Render(0.03f));
    return static_cast<int>(std::lround(peak / (0.1f * 0.42f * effectVolume)));
  }
  void LoadBank(const std::string& text, bool preloadAll = false) {
    const std::string file = m_Dir + "/soundbank.lua";
    Write("soundbank.lua", std::vector<uint8_t>(text.begin(), text.end()));
    auto bank = std::make_unique<audio::AudioSet>(&m_Audio);
    bank->Load(file, preloadAll);
    m_Audio.SetSoundBank(std::move(bank));
  }

  FakeHost m_Host;
  std::filesystem::path m_Previous;
};

}  // namespace testutil
