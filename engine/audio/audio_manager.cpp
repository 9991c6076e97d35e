/*
 * Decides what the audio device plays, from the game's data and the requests made between frames.
 * Load comes first, since Update does nothing without data. Sound requests are counted and started
 * together by the next Update unless they are immediate, while stings and voice lines go to the
 * device at once. Music and stings share m_MusicChannel, and two flags carry the end of a sting
 * over to the track that follows it. A channel of 0 and an index of -1 both mean none.
 */
#include "engine/audio/audio_manager.h"

#include "engine/audio/audio_data.h"
#include "engine/audio/audio_host.h"
#include "engine/audio/bass_audio.h"
#include "engine/util/file_list.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"

#include <algorithm>

namespace audio {

AudioManager::AudioManager() : m_Device(&BassAudio::Instance()) { s_Exists = true; }

void AudioManager::SetWindowFocus(bool focused, bool inactive) {
  m_HasWindow = true;
  m_Focused = focused;
  m_Inactive = inactive;
}

// The data is stored before the device is tested so that Release can delete it when it is owned.
// After a failed device start the caller must therefore not touch data it handed over.
bool AudioManager::Load(AudioData* data, bool ownsData, bool musicOn) {
  m_MusicOn = musicOn;
  if (!data) return false;
  m_OwnsData = ownsData;
  m_Data = data;
  m_PreloadAll = data->PreloadsAll();
  BassAudio& device = *m_Device;
  device.Init(data->GetSoundFolder() + data->GetSoundBankFile(), m_PreloadAll);
  if (!device.m_Ready) {
    KL3_LOG(MSG_WARNING, "Audio failed to initialize; skipping audio manager precache sequence");
    Release();
    return false;
  }
  float music = 0.0f, sound = 0.0f, voice = 0.0f;
  if (AudioHost* host = GetAudioHost(); host && host->GetSavedVolumes(music, sound, voice)) {
    device.SetMusicVolume(static_cast<int32_t>(music));
    device.SetSoundVolume(static_cast<int32_t>(sound));
    device.SetVoiceVolume(static_cast<int32_t>(voice));
    KL3_LOG(MSG_INIT, "Audio Manager Init");
  }
  MapMusicFiles();
  // A negative count would become a huge size_t, hence the floor of 0. The table is sized once
  // here and indexed by the data's sound index; PlaySound and StopSound ignore an index beyond it.
  m_Sounds.assign(static_cast<size_t>(std::max(0, data->GetSoundCount())), SoundState{});
  for (size_t i = 0; i < m_Sounds.size(); ++i) {
    m_Sounds[i].m_SingleInstance = data->IsSingleInstance(static_cast<int32_t>(i));
    m_Sounds[i].m_RestartOnPlay = data->RestartsOnPlay(static_cast<int32_t>(i));
  }
  m_Loops.assign(static_cast<size_t>(std::max(0, data->GetLoopCount())), LoopState{});
  if (device.IsStreamingEnabled()) EnumerateVO();
  if (data->GetMusicCount() > 0 && m_MusicOn) {
    const int32_t index = data->GetStartMusicIndex();
    if (index != -1) {
      PlayMusic(index, false);
      m_CurrentMusic = index;
      m_PlayCount = 1;
    }
  }
  KL3_LOG(MSG_INIT, "Audio Manager Cache Complete");
  return true;
}

// Music prefers the path found by MapMusicFiles and builds one from the music folder only for an
// unmapped name. Sounds are not mapped: with the default folder and extension, "click" becomes
// "sounds/click.ogg".
std::string AudioManager::GetAudioPath(const std::string& name, bool isMusic) const {
  if (!m_Data) return name;
  if (isMusic) {
    if (const MUSIC_MAP* file = m_MusicFiles.Find(name)) return file->m_Path;
    return m_Data->GetMusicFolder() + name + m_Data->GetAudioExtension();
  }
  return m_Data->GetSoundFolder() + name + m_Data->GetAudioExtension();
}

void AudioManager::MapMusicFiles() {
  if (!m_Data) return;
  const std::string ext = m_Data->GetAudioExtension();
  std::vector<std::string> folders{m_Data->GetMusicFolder(), "ce_" + m_Data->GetMusicFolder()};
  if (!m_Data->GetExtraMusicFolder().empty()) folders.push_back(m_Data->GetExtraMusicFolder());
  for (const std::string& folder : folders) {
    util::FileList files;
    files.Find(folder + "*" + ext);
    for (int32_t i = 0; i < files.GetCount(); ++i) {
      auto* file = new MUSIC_MAP{files.GetBaseName(i), files.GetPath(i)};
      // The first folder wins: a name met again is refused.
      if (!m_MusicFiles.Add(file->m_Name, file)) delete file;
    }
  }
}

void AudioManager::EnumerateVO() {
  if (!m_Data) return;
  KL3_LOG(MSG_COMMENT, "Enumerating streamed VO files...");
  const std::string ext = m_Data->GetVOExtension();
  const std::string patterns[] = {m_Data->GetVOFolder() + "*" + ext, "ce_" + m_Data->GetVOFolder() + "*" + ext,
                                  "distro/*" + ext};
  // Later folders override earlier ones.
  for (const std::string& pattern : patterns) {
    util::FileList files;
    files.Find(pattern);
    for (int32_t i = 0; i < files.GetCount(); ++i) {
      const std::string name = files.GetBaseName(i);
      const std::string path = files.GetPath(i);
      const int64_t size = static_cast<int64_t>(files.GetSize(i));
      // A known entry only gets a new path. The object stays where it is, so m_CurrentVO remains
      // valid if it points to it.
      if (VO_DATA* known = m_VOFiles.Find(name)) {
        known->m_Path = path;
        KL3_LOG(MSG_COMMENT, "    + replaced ", name, " (", path, ", ", size, ") successfully!!");
      } else {
        m_VOFiles.Add(name, new VO_DATA{name, path});
        KL3_LOG(MSG_COMMENT, "    + added ", name, " (", path, ", ", size, ") successfully!!");
      }
    }
  }
  KL3_LOG(MSG_COMMENT, "Added ", static_cast<int32_t>(m_VOFiles.Count()), " files!!");
}

// ---- music ----

void AudioManager::PlayMusic(int32_t index, bool /*force*/) {
  if (index == -1 || !m_Data) return;
  BassAudio& device = *m_Device;
  // Both tests compare the new track with the old one, so m_CurrentMusic may change only after
  // them.
  bool crossFade = device.IsEnabled() && m_Data->CrossFades(m_CurrentMusic, index);
  if (index == m_CurrentMusic && !m_Data->CrossFadesOnReplay()) crossFade = false;
  m_CurrentMusic = index;
  const std::string path = GetAudioPath(m_Data->GetMusicName(index), true);
  const bool loop = m_Data->IsMusicLooped(index);
  m_MusicChannel = crossFade ? device.FadeToMusic(path, m_Data->GetFadeOutTime(), m_Data->GetFadeInTime(), 1.0f, loop)
                             : device.PlayMusic(path, 1.0f, loop);
  // The seek happens only for the track that follows a finished sting, and it must come before the
  // two values are cleared below. Otherwise a later track would start at a position saved for
  // another one.
  if (m_ResumeBytePosition != 0 && m_StingEnded) device.SetMusicBytePosition(m_ResumeBytePosition);
  // Update does not test for the end of the music until this second has run down, which gives the
  // new channel time to start. With a dt of 0.25 the first test comes in the fourth Update.
  m_EndGrace = 1.0f;
  m_StingEnded = false;
  m_MusicOn = true;
  m_ResumeBytePosition = 0;
}

void AudioManager::PlayMusic(const std::string& name, bool startNow) {
  if (m_Data) SelectMusic(m_Data->FindMusic(name), startNow);
}

// Without startNow, or with the music volume below 5, only the index changes. The channel that
// plays now runs to its end, and OnMusicEnded then goes on from the new index, which PickNextMusic
// may still change.
void AudioManager::SelectMusic(int32_t index, bool startNow) {
  if (index == -1 || !m_Data || index == m_CurrentMusic) return;
  m_PlayCount = 0;
  m_MusicOn = true;
  if (startNow && static_cast<int32_t>(m_Device->GetMusicVolume()) >= kMinAudibleVolume) {
    m_PlayCount = 1;
    m_StingPlaying = false;
    PlayMusic(index, false);
  } else {
    m_CurrentMusic = index;
  }
}

void AudioManager::RestartMusic(bool force) {
  if (m_CurrentMusic != -1) PlayMusic(m_CurrentMusic, force);
}

// Works only while music is off. Without force it starts the track that TurnMusicOff left in
// m_CurrentMusic, from its beginning; with force, or with no such track, it takes the data's
// default.
void AudioManager::StartDefaultMusic(bool force) {
  if (!m_Data || m_MusicOn) return;
  const int32_t index = (force || m_CurrentMusic < 0) ? m_Data->GetDefaultMusicIndex() : m_CurrentMusic;
  if (index == -1) return;
  PlayMusic(index, false);
  m_CurrentMusic = index;
  m_PlayCount = 1;
  m_MusicOn = true;
}

// Leaves m_MusicOn set but clears the current track, so OnMusicEnded finds nothing to start again
// until another track is chosen.
void AudioManager::StopMusic(bool /*immediate*/) {
  if (!m_MusicOn || !m_Data || m_CurrentMusic == -1) return;
  if (m_MusicChannel != 0) {
    m_Device->StopChannel(m_MusicChannel);
    m_MusicChannel = 0;
  }
  m_CurrentMusic = -1;
  m_PlayCount = 0;
  m_StingPlaying = false;
}

void AudioManager::TurnMusicOff() {
  if (!m_Data) return;
  // Tested before m_MusicOn is cleared, because IsMusicPlaying is false whenever that flag is.
  // m_CurrentMusic is kept for StartDefaultMusic.
  if (IsMusicPlaying()) {
    m_Device->StopMusic();
    m_MusicChannel = 0;
    m_StingPlaying = m_StingEnded = false;
  }
  m_MusicOn = false;
}

// The sting takes over the music channel but leaves m_CurrentMusic alone, so the interrupted track
// is still known when the sting ends. The byte position has to be read before the sting starts,
// while the music position is still that of the track.
void AudioManager::PlaySting(int32_t index) {
  if (index == -1 || !m_Data) return;
  BassAudio& device = *m_Device;
  if (m_MusicChannel != 0 && m_Data->StingPausesMusic(index)) m_ResumeBytePosition = device.GetMusicBytePosition();
  const std::string path = GetAudioPath(m_Data->GetStingName(index), true);
  // The music fades out while the sting starts at full volume.
  m_MusicChannel = device.IsEnabled() ? device.FadeToMusic(path, m_Data->GetFadeOutTime(), -1.0f, 1.0f, false)
                                      : device.PlayMusic(path, 1.0f, false);
  if (m_MusicChannel != 0) {
    m_PlayCount = 0;
    m_StingPlaying = true;
    m_StingEnded = false;
  }
  m_EndGrace = 1.0f;
}

void AudioManager::PlaySting(const std::string& name) {
  if (m_Data) PlaySting(m_Data->FindSting(name));
}

bool AudioManager::IsMusicPlaying() const {
  return m_MusicOn && m_MusicChannel != 0 && m_Device->IsChannelPlaying(m_MusicChannel);
}

// Called by Update once the channel no longer plays and the grace time is over. A sting needs two
// calls: the first turns m_StingPlaying into m_StingEnded, the second restarts the music. If a
// byte position was saved, the second call skips PickNextMusic, and PlayMusic seeks to that
// position.
void AudioManager::OnMusicEnded(bool musicAudible) {
  if (m_StingPlaying) {
    // Nothing else this frame: the next one finds no music and comes back here.
    m_Data->OnStingEnded(m_CurrentMusic);
    m_StingPlaying = false;
    m_StingEnded = true;
    return;
  }
  if (musicAudible && m_CurrentMusic != -1) {
    const int32_t before = m_PlayCount;
    m_PlayCount += 1;
    // After a pausing sting the same track resumes where it was.
    const bool resumes = m_StingEnded && m_ResumeBytePosition != 0;
    if (before != -1 && !resumes) m_Data->PickNextMusic(m_CurrentMusic);
    RestartMusic(true);
    return;
  }
  // Reached when the music is too quiet or no track is set. m_MusicOn and m_CurrentMusic stay as
  // they are, so later frames come back here and music starts again once the volume is high
  // enough.
  m_PlayCount = 0;
  m_MusicChannel = 0;
}

void AudioManager::Update(float dt) {
  if (!m_Data) return;
  if (!m_Data->PlaysWhileInactive() && (!m_HasWindow || !m_Focused || m_Inactive)) return;
  BassAudio& device = *m_Device;
  // Nothing below runs during a pause, so no timer counts down and no silent channel is mistaken
  // for a finished one.
  if (device.IsPaused()) return;
  // The cast drops the fraction: 4.9 becomes 4 and counts as silent, 5.0 is audible.
  const bool soundAudible = static_cast<int32_t>(device.GetSoundVolume()) >= kMinAudibleVolume;
  const bool musicAudible = static_cast<int32_t>(device.GetMusicVolume()) >= kMinAudibleVolume;

  if (m_MusicOn) {
    if (m_EndGrace > 0.0f) m_EndGrace -= dt;
    if (m_EndGrace <= 0.0f && !IsMusicPlaying()) OnMusicEnded(musicAudible);
  } else {
    m_PlayCount = 0;
    m_MusicChannel = 0;
  }

  if (m_LoopsActive) {
    m_LoopsActive = false;
    for (size_t i = 0; i < m_Loops.size(); ++i) {
      LoopState& loop = m_Loops[i];
      const std::string name = m_Data->GetLoopName(static_cast<int32_t>(i));
      if (loop.m_Channel != 0) {
        m_LoopsActive = true;
        // A loop whose channel has ended is started again, or gives up its channel when sound is
        // too quiet.
        if (!device.IsChannelPlaying(loop.m_Channel))
          loop.m_Channel = soundAudible ? device.PlaySampleByName(name, loop.m_Volume, 0.0f) : 0;
      } else if (loop.m_Wanted > 0 && soundAudible) {
        loop.m_Channel = device.PlaySampleByName(name, loop.m_Volume, 0.0f);
      }
    }
  }

  if (m_VOChannel != 0 && !device.IsChannelPlaying(m_VOChannel)) {
    m_VOChannel = 0;
    m_CurrentVO = nullptr;
  }

  // Runs before the block below, which then sees the new channels because the call sets
  // m_SoundsActive.
  StartPendingSounds();

  if (m_SoundsActive) {
    m_SoundsActive = false;
    for (SoundState& state : m_Sounds) {
      if (!state.m_Channels.empty()) m_SoundsActive = true;
      // Walking from the back keeps erase from shifting entries not yet visited. With two channels
      // i takes the values 1 and 0, and the test before the decrement ends the loop without
      // wrapping.
      for (size_t i = state.m_Channels.size(); i-- > 0;)
        if (!device.IsChannelPlaying(state.m_Channels[i].m_Channel))
          state.m_Channels.erase(state.m_Channels.begin() + static_cast<std::ptrdiff_t>(i));
      if (state.m_Cooldown > 0.0f) {
        m_SoundsActive = true;
        state.m_Cooldown -= dt;
      }
    }
  }
}

// ---- sounds ----

void AudioManager::StopChannels(SoundState& state) {
  // StopVO must see the channel while the list still holds it, so that m_VOChannel and m_CurrentVO
  // are reset too.
  for (const SoundState::Channel& c : state.m_Channels)
    if (m_VOChannel != 0 && c.m_Channel == m_VOChannel) StopVO();
  for (const SoundState::Channel& c : state.m_Channels)
    if (m_Device->IsChannelPlaying(c.m_Channel)) m_Device->StopChannel(c.m_Channel);
  state.m_Channels.clear();
  m_SoundsActive = true;
}

void AudioManager::PlaySound(int32_t index, bool immediate, float volume) {
  if (index < 0 || !m_Data || static_cast<size_t>(index) >= m_Sounds.size()) return;
  SoundState& state = m_Sounds[static_cast<size_t>(index)];
  // Both refusals need a channel that is still listed, and an immediate play skips them. A
  // single-instance sound is refused until Update drops its ended channel, another sound only
  // during the 0.5 seconds after its last start.
  if (!immediate && !state.m_Channels.empty()) {
    if (state.m_SingleInstance) return;
    if (kSoundCooldown > 0.0f && state.m_Cooldown > 0.0f) return;
  }
  if (state.m_RestartOnPlay && !state.m_Channels.empty()) StopChannels(state);
  state.m_PendingPlays += 1;
  // The first request replaces the volume left from the last start, later ones can only raise it.
  // Requests at 0.4, 0.9 and 0.6 in one frame give one channel at volume 0.9 and level 3.
  state.m_Volume = state.m_PendingPlays == 1 ? volume : std::max(state.m_Volume, volume);
  m_SoundsPending = true;
  // This starts the waiting requests of other sounds as well, not just this one.
  if (immediate) StartPendingSounds();
}

void AudioManager::PlaySound(const std::string& name, bool immediate) {
  if (m_Data) PlaySound(m_Data->FindSound(name), immediate, 1.0f);
}

void AudioManager::StartPendingSounds() {
  if (!m_SoundsPending) return;
  m_SoundsPending = false;
  m_SoundsActive = true;
  for (size_t i = 0; i < m_Sounds.size(); ++i) {
    SoundState& state = m_Sounds[i];
    if (state.m_PendingPlays == 0) continue;
    // The number of asks is the level: the bank may pick a stronger variant.
    const uint32_t channel = m_Device->PlaySampleEx(m_Data->GetSoundName(static_cast<int32_t>(i)), state.m_Volume,
                                                    state.m_PendingPlays, 0.0f);
    state.m_PendingPlays = 0;
    state.m_Cooldown = kSoundCooldown;
    // The start volume is kept with the channel so that SetSoundVolume scales from it: 0.8 with
    // factor 0.5 gives 0.4, and factor 1 then brings back 0.8.
    if (channel != 0) state.m_Channels.push_back({channel, state.m_Volume});
  }
}

const AudioManager::SoundState* AudioManager::FindSound(const std::string& name) const {
  if (!m_Data) return nullptr;
  const int32_t index = m_Data->FindSound(name);
  if (index < 0 || static_cast<size_t>(index) >= m_Sounds.size()) return nullptr;
  return &m_Sounds[static_cast<size_t>(index)];
}

// A request not yet started already counts as playing, and an ended channel counts until Update
// removes it.
bool AudioManager::IsSoundPlaying(const std::string& name) const {
  const SoundState* state = FindSound(name);
  return state && (state->m_PendingPlays != 0 || !state->m_Channels.empty());
}

float AudioManager::GetSoundPosition(const std::string& name) const {
  const SoundState* state = FindSound(name);
  if (!state || state->m_Channels.empty()) return 0.0f;
  // The last entry is the channel started most recently.
  return m_Device->GetChannelPosition(state->m_Channels.back().m_Channel);
}

void AudioManager::SetSoundVolume(const std::string& name, float factor) {
  if (const SoundState* state = FindSound(name))
    for (const SoundState::Channel& c : state->m_Channels) m_Device->SetChannelVolume(c.m_Channel, c.m_Volume * factor);
}

void AudioManager::StopSound(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= m_Sounds.size()) return;
  StopChannels(m_Sounds[static_cast<size_t>(index)]);
}

void AudioManager::StopAllSounds() {
  for (SoundState& state : m_Sounds) StopChannels(state);
  StopVO();
}

void AudioManager::SetLoopVolume(int32_t index, float factor) {
  if (index < 0 || static_cast<size_t>(index) >= m_Loops.size()) return;
  LoopState& loop = m_Loops[static_cast<size_t>(index)];
  if (loop.m_Channel == 0) return;
  m_LoopsActive = true;
  m_Device->SetChannelVolume(loop.m_Channel, loop.m_Volume * factor);
}

void AudioManager::RefreshLoopVolumes() {
  for (size_t i = 0; i < m_Loops.size(); ++i) SetLoopVolume(static_cast<int32_t>(i), 1.0f);
}

// ---- voice-over ----

bool AudioManager::PlayVO(const std::string& name, float volume, uint32_t* channel) {
  if (!m_Data) return false;
  if (m_VOChannel != 0) {
    if (channel) *channel = m_VOChannel;
    bool same = false;
    // A null m_CurrentVO with a live channel means the line came from the sound table, so it is
    // recognised by its channel instead of its name.
    if (m_CurrentVO) {
      same = util::EqualsIgnoreCase(m_CurrentVO->m_Name, name);
    } else if (const SoundState* state = FindSound(name)) {
      for (const SoundState::Channel& c : state->m_Channels) same = same || c.m_Channel == m_VOChannel;
    }
    if (same) return true;
    StopVO();
  }
  // A streamed voice file takes precedence over a sound of the same name.
  m_CurrentVO = m_VOFiles.Find(name);
  if (m_CurrentVO) {
    m_VOChannel = m_Device->PlayVoice(m_CurrentVO->m_Path, volume);
    if (m_VOChannel == 0) m_CurrentVO = nullptr;
  } else if (const int32_t index = m_Data->FindSound(name); index >= 0) {
    // The play is immediate because the channel is needed on the next line; a normal request would
    // get one only in Update.
    PlaySound(index, true, volume);
    const SoundState* state = FindSound(name);
    m_VOChannel = state && !state->m_Channels.empty() ? state->m_Channels.back().m_Channel : 0;
  }
  if (channel) *channel = m_VOChannel;
  return m_VOChannel != 0;
}

void AudioManager::StopVO() {
  if (!m_Data || m_VOChannel == 0) return;
  m_Device->StopChannel(m_VOChannel);
  m_VOChannel = 0;
  m_CurrentVO = nullptr;
}

bool AudioManager::IsVOPlaying() const { return m_VOChannel != 0 && m_Device->IsChannelPlaying(m_VOChannel); }

// ---- lookups ----

bool AudioManager::IsCurrentMusic(const std::string& name) const {
  return m_Data && m_Data->FindMusic(name) == m_CurrentMusic;
}

bool AudioManager::HasSound(const std::string& name) const { return FindSoundIndex(name) != -1; }

int32_t AudioManager::FindSoundIndex(const std::string& name) const { return m_Data ? m_Data->FindSound(name) : -1; }

float AudioManager::GetMusicPosition() const { return m_Device->GetMusicPosition(); }
float AudioManager::GetMusicLength() const { return m_Device->GetMusicLength(); }
void AudioManager::SetMusicMuted(bool mute) { m_Device->SetMusicMuted(mute); }
bool AudioManager::IsMusicSilent() const { return m_Device->IsMusicSilent(); }

// Forgets the data and what was built from it, but makes no call to the device. m_CurrentVO points
// to an entry of m_VOFiles, so it must be reset together with that set. The music map and music
// state stay until Destroy.
void AudioManager::Release() {
  if (m_OwnsData) delete m_Data;
  m_Data = nullptr;
  m_OwnsData = false;
  m_Sounds.clear();
  m_Loops.clear();
  m_VOFiles.Clear();
  m_CurrentVO = nullptr;
  m_VOChannel = 0;
}

// Returns the manager to its initial state, ready for another Load. As the window flags are
// cleared too, Update waits for the next SetWindowFocus unless the data plays while inactive.
void AudioManager::Destroy() {
  Release();
  m_MusicFiles.Clear();
  m_MusicChannel = 0;
  m_CurrentMusic = -1;
  m_PlayCount = 0;
  m_EndGrace = 0.0f;
  m_StingPlaying = m_StingEnded = false;
  m_MusicOn = true;
  m_ResumeBytePosition = 0;
  m_SoundsPending = m_SoundsActive = m_LoopsActive = false;
  m_HasWindow = m_Focused = m_Inactive = false;
}

}  // namespace audio
