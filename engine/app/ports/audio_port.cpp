/*
 * Forwards each call straight to the object that owns the work and keeps no state, so one shared
 * port can serve every caller. Playback calls go to the audio device's single instance, the
 * voice-over has its own helper, and the cutscene effect caches are emptied through their own set.
 */
#include "engine/app/ports/audio_port.h"

#include "engine/audio/audio_host.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/audio_vo_helper.h"
#include "engine/audio/bass_audio.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/util/utf8.h"

namespace app {

bool DefaultAudioPort::IsAudioReady() { return audio::BassAudio::Instance().m_Ready; }
void DefaultAudioPort::UpdateAudio(float frameTime) { audio::BassAudio::Instance().Update(frameTime); }
void DefaultAudioPort::StopAllSounds() { audio::BassAudio::Instance().StopAll(); }
void DefaultAudioPort::ResetSamples() { audio::BassAudio::Instance().ResetSamples(); }
void DefaultAudioPort::ClearStreams() { audio::BassAudio::Instance().ClearStreams(); }
bool DefaultAudioPort::IsAudioPaused() { return audio::BassAudio::Instance().IsPaused(); }
// Goes to the voice-over helper alone; PauseAudio and ResumeAudio address the device, so a caller
// controls the two separately.
void DefaultAudioPort::SuspendVoiceOver(bool suspend) { audio::AudioVOHelper::Suspend(suspend); }
void DefaultAudioPort::PauseAudio() { audio::BassAudio::Instance().Pause(); }
void DefaultAudioPort::ResumeAudio() { audio::BassAudio::Instance().Resume(); }
void DefaultAudioPort::SwapAudioDevice(const std::string& deviceId) {
  // The port takes the device id as UTF-8, while the device expects a wide string.
  audio::BassAudio::Instance().OnDefaultDeviceChanged(util::Utf8ToWide(deviceId));
}
// Asks without going through Instance(), unlike the two calls below.
bool DefaultAudioPort::HasAudioManager() { return audio::AudioManager::Exists(); }
void DefaultAudioPort::ReleaseAudioManagerData() { audio::AudioManager::Instance().ReleaseData(); }
void DefaultAudioPort::DestroyAudioManager() { audio::AudioManager::Instance().Destroy(); }
void DefaultAudioPort::ClearCutsceneEffects() { cutscene::VFXEntryCacheSet::Instance().Shutdown(); }
void DefaultAudioPort::SetAudioHost(audio::AudioHost* host) { audio::SetAudioHost(host); }
void DefaultAudioPort::SetAudioFocus(bool focused, bool inactive) {
  audio::AudioManager::Instance().SetWindowFocus(focused, inactive);
}
void DefaultAudioPort::OnAudioLanguageChanged() { audio::BassAudio::Instance().StopSampleStreams(); }

}  // namespace app
