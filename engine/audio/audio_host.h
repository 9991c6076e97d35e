#pragma once
// What the audio layer needs to know of the application above it: the saved
// volumes and language, the build's version tags and the offered languages.
// The application fills one in and hands it down; with none, there is no save
// store, no version is active and localised sounds play from their own path.

#include <string>

namespace lang {
class LangManager;
}

namespace audio {

class AudioHost {
 public:
  virtual ~AudioHost() = default;

  // False while the application has no save store.
  virtual bool GetSavedVolumes(float& music, float& sound, float& voice) = 0;
  // The save's language as it stands; only an offered name becomes a folder.
  virtual std::string GetSavedLanguage() = 0;
  virtual bool HasVersion(const std::string& tag) = 0;
  virtual const lang::LangManager& GetLanguages() = 0;
};

// Not owned; null clears it.
void SetAudioHost(AudioHost* host);
AudioHost* GetAudioHost();

}  // namespace audio
