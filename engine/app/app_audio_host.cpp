/*
 * Answers the audio layer from the application's saved settings, its UI port and the language
 * list, asking for each at the time of the call.
 */
#include "engine/app/app_audio_host.h"

#include "engine/app/game_app.h"
#include "engine/app/ports/ui_port.h"
#include "engine/lang/lang_manager.h"

namespace app {

bool AppAudioHost::GetSavedVolumes(float& music, float& sound, float& voice) {
  const GameRMS* rms = m_App.GetRMS();
  // Without a store the three outputs stay untouched, and false tells the caller so.
  if (!rms) return false;
  music = rms->GetMusicVolume();
  sound = rms->GetSoundVolume();
  voice = rms->GetVoiceVolume();
  return true;
}

std::string AppAudioHost::GetSavedLanguage() {
  const GameRMS* rms = m_App.GetRMS();
  return rms ? std::string(rms->GetLanguage()) : std::string();
}

bool AppAudioHost::HasVersion(const std::string& tag) { return m_App.UI().HasVersionTag(tag); }

const lang::LangManager& AppAudioHost::GetLanguages() { return lang::LangManager::Instance(); }

}  // namespace app
