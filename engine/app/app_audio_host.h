#pragma once
// The application's answers to the audio layer: the save store's volumes and
// language, the version tags and the offered languages.

#include "engine/audio/audio_host.h"

class GameApp;

namespace app {

class AppAudioHost : public audio::AudioHost {
 public:
  explicit AppAudioHost(GameApp& app) : m_App(app) {}

  bool GetSavedVolumes(float& music, float& sound, float& voice) override;
  std::string GetSavedLanguage() override;
  bool HasVersion(const std::string& tag) override;
  const lang::LangManager& GetLanguages() override;

 private:
  GameApp& m_App;
};

}  // namespace app
