/*
 * Switches sound and music on and off, changing the settings store and the audio device together.
 * The muted flags decide which way a toggle goes, so Snapshot should run before the first toggle
 * to match them to the stored volumes. The volume fields keep what Snapshot read; toggles change
 * the store and the flags but not these fields.
 */
#include "demos/bms/ui/volume_toggles.h"

#include <cstdint>

#include "demos/bms/ui/settings_helpers.h"
#include "engine/app/game_rms.h"
#include "engine/audio/audio_manager.h"
#include "engine/audio/bass_audio.h"

namespace {

audio::BassAudio& Device() { return audio::AudioManager::Instance().GetDevice(); }

// The device takes whole volumes, so the fraction is cut off: 62.7 becomes 62.
int32_t Whole(float volume) { return static_cast<int32_t>(volume); }

}  // namespace

void KL3VolumeToggles::Reset() {
  m_SoundMuted = false;
  m_SoundVolume = 0.0f;
  m_MusicMuted = false;
  m_MusicVolume = 0.0f;
  m_VoiceVolume = 0.0f;
}

void KL3VolumeToggles::Snapshot() {
  const GameRMS* store = GameRMS::Instance();
  // Without a store the flags and volumes keep their earlier values.
  if (!store) return;
  m_SoundVolume = store->GetSoundVolume();
  m_MusicVolume = store->GetMusicVolume();
  m_VoiceVolume = store->GetVoiceVolume();
  // With sound 0 and voice 40 this is false, so the next toggle mutes both instead of restoring
  // them.
  m_SoundMuted = m_SoundVolume == 0.0f && m_VoiceVolume == 0.0f;
  m_MusicMuted = m_MusicVolume == 0.0f;
}

void KL3VolumeToggles::ToggleSound() {
  GameRMS* store = GameRMS::Instance();
  audio::BassAudio& device = Device();
  if (m_SoundMuted) {
    m_SoundMuted = false;
    if (store) {
      // Sound and voice are checked separately, so a volume raised in the store since muting is
      // kept and just a 0 gets its default.
      if (store->GetSoundVolume() == 0.0f) store->SetSoundVolume(store->GetDefaultSoundVolume());
      if (store->GetVoiceVolume() == 0.0f) store->SetVoiceVolume(store->GetDefaultVoiceVolume());
      device.SetSoundVolume(Whole(store->GetSoundVolume()));
      device.SetVoiceVolume(Whole(store->GetVoiceVolume()));
    }
  } else {
    m_SoundMuted = true;
    if (store) {
      store->SetSoundVolume(0.0f);
      store->SetVoiceVolume(0.0f);
    }
    // The device is silenced even without a store, whereas unmuting needs the store to know which
    // volume to set.
    device.SetSoundVolume(0);
    device.SetVoiceVolume(0);
  }
  // Loops already playing follow the new sound volume, as with the slider.
  audio::AudioManager::Instance().RefreshLoopVolumes();
}

void KL3VolumeToggles::ToggleMusic() {
  GameRMS* store = GameRMS::Instance();
  audio::BassAudio& device = Device();
  if (m_MusicMuted) {
    m_MusicMuted = false;
    if (store) {
      if (store->GetMusicVolume() == 0.0f) store->SetMusicVolume(store->GetDefaultMusicVolume());
      device.SetMusicVolume(Whole(store->GetMusicVolume()));
    }
  } else {
    m_MusicMuted = true;
    if (store) store->SetMusicVolume(0.0f);
    device.SetMusicVolume(0);
  }
}

void KL3VolumeToggles::ToggleSound(ui::UIWidget* checkBox) {
  // The flag must flip first, because the check box is set from it.
  ToggleSound();
  KL3Settings::SetChecked(checkBox, m_SoundMuted);
}

void KL3VolumeToggles::ToggleMusic(ui::UIWidget* checkBox) {
  ToggleMusic();
  KL3Settings::SetChecked(checkBox, m_MusicMuted);
}

void KL3VolumeToggles::ShowOn(ui::UIWidget* soundBox, ui::UIWidget* musicBox) const {
  KL3Settings::SetChecked(soundBox, m_SoundMuted);
  KL3Settings::SetChecked(musicBox, m_MusicMuted);
}
