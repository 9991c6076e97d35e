/*
 * Plays samples by name and fades the music in and out, both driven by Update. A play request goes
 * to the sound bank first and then, if the name contains a dot, to a file loaded through the VFS
 * and kept under its path's hash. Delayed requests wait in m_DelayedSounds until Update sends them
 * back through PlaySampleEx. Muting only sets up a ramp, so the volume moves only while Update
 * keeps being called.
 */
#include "engine/audio/audio.h"

#include <cstdlib>

#include "engine/num/hash.h"
#include "engine/util/memory_reader.h"
#include "engine/vfs/vfs.h"

namespace audio {

SampleEntry SampleList::PickRandom() const {
  if (m_Entries.empty()) return SampleEntry{};
  return m_Entries[static_cast<size_t>(std::rand()) % m_Entries.size()];
}

// A negative m_Remaining means no ramp is running; Update and SetMusicMuted both test for it.
Audio::Audio() { m_MuteRamp.m_Remaining = -1.0f; }

Audio::~Audio() = default;

void Audio::Init(const std::string& soundBankFile, bool preloadAll) {
  m_SoundBankFile = soundBankFile;
  if (soundBankFile.empty()) return;
  m_SoundBank = std::make_unique<AudioSet>();
  m_SoundBank->Load(soundBankFile, preloadAll);
}

void Audio::StopMusicIfInitialised() {
  if (m_Ready) StopMusic();
}

uint32_t Audio::LoadSampleByName(const std::string& path, bool loop) {
  if (!m_Ready) return 0;
  const uint32_t id = num::HashString(path, true);
  // The loop argument has no effect on a sample that is already loaded.
  if (m_Samples.Find(id)) return id;
  // A path that failed once is never read again.
  if (m_BrokenSamples.Find(path)) return 0;
  util::MemoryReader file;
  if (!vfs::VFS::Instance().GetFile(path, file)) {
    m_BrokenSamples.Add(path, new BrokenSamples{});
    return 0;
  }
  // The record is named after the path asked for, so its id is that path's.
  file.m_Name = path;
  const uint32_t loaded = LoadSample(file, loop);
  if (loaded == 0) m_BrokenSamples.Add(path, new BrokenSamples{});
  return loaded;
}

uint32_t Audio::PlayRandom(const SampleList& list, float volume, int32_t level, float delay) {
  if (list.m_Entries.empty()) return 0;
  return PlaySampleEx(list.PickRandom().m_Name, volume, level, delay);
}

uint32_t Audio::PlaySampleByName(const std::string& name, float volume, float delay) {
  return PlaySampleEx(name, volume, -1, delay);
}

uint32_t Audio::PlaySampleEx(const std::string& name, float volume, int32_t level, float delay) {
  if (!m_Ready || m_Paused) return 0;
  if (delay > 0.0f) {
    // The caller gets 0 here, as on failure, so a delayed sound has no id to hold on to.
    m_DelayedSounds.push_back({name, delay, volume, level});
    return 0;
  }
  if (m_SoundBank) {
    const int64_t rc = m_SoundBank->PlayEffect(name, level);
    // Both 0 and -1 fall through to the file lookup, which does not use level.
    if (rc != 0 && rc != -1) return static_cast<uint32_t>(rc);
  }
  if (name.find('.') != std::string::npos) {
    const uint32_t id = LoadSampleByName(name, false);
    if (id != 0) return PlaySampleChannel(id, volume);
  }
  return 0;
}

void Audio::Update(float dt) {
  if (m_MuteRamp.m_Remaining >= 0.0f) {
    // The volume is compared with the last one the ramp wrote, as whole numbers.
    if (static_cast<int32_t>(m_MusicVolume) != m_CurrentVolume) {
      // Someone set the volume during the ramp: theirs wins.
      m_MuteRamp.m_Remaining = -1.0f;
    } else {
      m_MuteRamp.Tick(dt);
      if (m_MuteRamp.HasElapsed()) {
        SetMusicVolume(m_TargetVolume);
      } else {
        // From 80 to 0 at progress 0.25 this gives 80 + (-20) = 60.
        m_CurrentVolume =
            m_StartVolume + static_cast<int32_t>((m_TargetVolume - m_StartVolume) * m_MuteRamp.GetProgress());
        SetMusicVolume(m_CurrentVolume);
      }
    }
  }
  // Walking backwards keeps the indices still to be visited valid after an erase.
  for (size_t i = m_DelayedSounds.size(); i-- > 0;) {
    DelayedSound& d = m_DelayedSounds[i];
    d.m_Delay -= dt;
    if (d.m_Delay >= 0.0f) continue;
    // Copied because the erase invalidates d; the delay of -1 below then keeps the sound from
    // being queued again.
    const DelayedSound due = d;
    m_DelayedSounds.erase(m_DelayedSounds.begin() + static_cast<std::ptrdiff_t>(i));
    PlaySampleEx(due.m_Name, due.m_Volume, due.m_Level, -1.0f);
  }
}

// Needs m_StartVolume and m_TargetVolume set first. m_CurrentVolume must match the volume set
// here, or Update would take the difference for an outside change and drop the ramp.
void Audio::RestartMuteRamp() {
  m_MuteRamp.m_Remaining = m_MuteRamp.m_Duration;
  m_CurrentVolume = m_StartVolume;
  SetMusicVolume(m_StartVolume);
}

void Audio::SetMusicMuted(bool mute) {
  const int32_t c = static_cast<int32_t>(m_MusicVolume);
  if (m_MuteRamp.m_Remaining >= 0.0f) {
    if (mute) {
      if (m_Muted) return;
      m_TargetVolume = 0;
    } else {
      if (m_TargetVolume > m_StartVolume) return;
      m_TargetVolume = m_SavedVolume;
    }
    m_StartVolume = c;
    RestartMuteRamp();
    return;
  }
  if (mute) {
    // Music already below 1 leaves no level worth saving, so the call does nothing.
    if (m_Muted || c < 1) return;
    m_SavedVolume = c;
    m_TargetVolume = 0;
    m_Muted = true;
  } else {
    if (!m_Muted || m_SavedVolume < 1) return;
    m_TargetVolume = m_SavedVolume;
    m_Muted = false;
  }
  m_StartVolume = c;
  RestartMuteRamp();
}

bool Audio::IsMusicSilent() { return static_cast<int32_t>(m_MusicVolume) < 1 || m_Muted; }

void Audio::FreeDevice() {
  if (m_Ready) StopMusic();
  m_Samples.Clear();
  // Forgetting the failed paths lets them be tried again later.
  m_BrokenSamples.Clear();
  m_SoundBank.reset();
}

}  // namespace audio
