/*
 * Plays music, voice lines and decoded samples on the sound::Mixer output. Music and voice each
 * own one channel, with a second music channel for the track being faded out; samples are records
 * found by id whose decoded handle may be dropped and made again on demand. m_Ready guards nearly
 * all of it, so Init must succeed first. Update has to be called each frame to move the fades and
 * release a finished voice. While the output is paused, stops and seeks made through StopChannel
 * and SeekChannel are queued, and Resume carries them out.
 */
#include "engine/audio/bass_audio.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/audio/audio_set.h"
#include "engine/num/hash.h"
#include "engine/platform/sound/mixer.h"
#include "engine/util/logger.h"
#include "engine/util/memory_reader.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"
#include "engine/vfs/vfs.h"

namespace audio {

namespace {

// Shared by LoadSample and LoadSampleData, so a sample decoded again gets the same limit as the
// first time.
constexpr uint32_t kSampleMax = 10;
constexpr uint32_t kStreamFlags = 0x400;

sound::Mixer& Out() { return sound::Mixer::Instance(); }

bool SameName(const std::string& a, const std::string& b) { return util::ToLower(a) == util::ToLower(b); }

// "Music/Theme.OGG" gives "ogg"; a path without a dot gives an empty string.
std::string LowerExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : util::ToLower(path.substr(dot + 1));
}

float Seconds(uint32_t channel, uint64_t bytes) {
  return static_cast<float>(Out().ChannelBytes2Seconds(channel, bytes));
}

}  // namespace

BassAudio::BassAudio() {
  // A negative m_Remaining means that no fade is running; Update and MusicFadeFactor test for
  // that.
  m_FadeOut.m_Remaining = -1.0f;
  m_FadeIn.m_Remaining = -1.0f;
}

// The mixer may already be gone at exit; it closes its own output.
BassAudio::~BassAudio() = default;

void BassAudio::ProcessError() { Out().LogLastError(); }

// If the mixer doesn't start, m_Ready keeps its value, Audio::Init is not run and no bank file is
// passed on.
void BassAudio::Init(const std::string& soundBankFile, bool preloadAll) {
  if (!Out().Init(-1, sound::kMixRate)) {
    ProcessError();
    return;
  }
  EnumerateDevices();
  // Set before Audio::Init, which receives the bank file and the preload flag: LoadSample and
  // GetSampleSize return 0 until the device is ready.
  m_Ready = true;
  m_Paused = false;
  Audio::Init(soundBankFile, preloadAll);
  m_FadeOut = math::Counter(2.0f);
  // The counter has a duration now but stays idle until CrossFade sets both duration and remaining
  // time.
  m_FadeOut.m_Remaining = -1.0f;
  m_FadeIn = math::Counter(2.0f);
  m_FadeIn.m_Remaining = -1.0f;
}

void BassAudio::EnumerateDevices() {
  KL3_LOG(MSG_INIT, "------------------------------------------");
  KL3_LOG(MSG_INIT, "AUDIO INFORMATION");
  KL3_LOG(MSG_INIT, "------------------------------------------");
  sound::DeviceInfo info;
  // The device count isn't asked for; the loop ends at the first index the mixer refuses.
  for (uint32_t i = 0; Out().GetDeviceInfo(i, info); ++i) {
    std::string status = (info.m_Flags & sound::kDeviceEnabled) ? "enabled" : "disabled";
    if (info.m_Flags & sound::kDeviceDefault) status += ", default";
    if (info.m_Flags & sound::kDeviceInitialised) status += ", initialized";
    KL3_LOG(MSG_INIT, "Device ", static_cast<int32_t>(i + 1), ":");
    KL3_LOG(MSG_INIT, " - Name   : ", info.m_Name.empty() ? std::string("invalid") : info.m_Name);
    KL3_LOG(MSG_INIT, " - Driver : ", info.m_Driver.empty() ? std::string("no driver") : info.m_Driver);
    KL3_LOG(MSG_INIT, " - Status : ", status);
  }
}

void BassAudio::OnDefaultDeviceChanged(const std::u16string& deviceId) {
  const std::string id = util::WideToUtf8(deviceId);
  sound::DeviceInfo info;
  int32_t device = 0;
  // "" is the system default: the device that went away hands over to it.
  if (!id.empty()) {
    for (uint32_t i = 0; Out().GetDeviceInfo(i, info); ++i) {
      if (info.m_Driver.empty() || info.m_Driver != id) continue;
      device = static_cast<int32_t>(i);
      break;
    }
    // Index 0 stands for the system default in this function, so an id that matches no driver
    // leaves the swap undone.
    if (device == 0) return;
  } else {
    Out().GetDeviceInfo(0, info);
  }
  KL3_LOG(MSG_COMMENT, "Swapping audio device to ", info.m_Name.empty() ? std::string("invalid") : info.m_Name);
  if (!m_Ready) return;
  // Freeing the output releases every channel and decoded sample: note what
  // was heard so it can start again where it was.
  const std::string music = m_MusicChannel && IsChannelPlaying(m_MusicChannel) ? m_CurrentMusicName : std::string();
  // PlayMusicSample clears the music name, so an empty name with a playing channel means the music
  // came from a sample and has to be restarted by id.
  const uint32_t musicSample = m_MusicChannel && IsChannelPlaying(m_MusicChannel) && m_CurrentMusicName.empty()
                                   ? m_MusicSampleId
                                   : 0;
  // Positions must be read before Free, while the channels still exist.
  const float musicAt = GetMusicPosition();
  const std::string voice = m_VoiceChannel && IsChannelPlaying(m_VoiceChannel) ? m_CurrentVoiceName : std::string();
  const float voiceAt = GetVoicePosition();
  const bool paused = m_Paused;
  Out().Free();
  // The default device is requested as -1, as in Init. If the new output fails, m_Ready goes false
  // and the playing methods return early.
  if (!Out().Init(device == 0 ? -1 : device, sound::kMixRate)) {
    Out().ErrorGetCode();
    m_Ready = false;
    return;
  }
  // The new output takes over the pause before any track is restarted, so nothing sounds until
  // Resume.
  if (paused) Out().Pause();
  RestoreAfterSwap(music, musicAt, m_MusicLoop, musicSample, voice, voiceAt);
}

void BassAudio::RestoreAfterSwap(const std::string& music, float musicAt, bool musicLoop, uint32_t musicSample,
                                 const std::string& voice, float voiceAt) {
  // Samples decode again on their next play; effects that were sounding are gone.
  for (uint32_t i = 0; i < m_Samples.Count(); ++i)
    if (Sample* s = m_Samples.ValueAt(i)) s->m_Handle = 0;
  // Queued stops and seeks name channels of the freed output and must not be applied to new ones.
  m_PendingCommands.clear();
  m_OldMusicChannel = 0;
  m_OldMusicIsStream = false;
  m_FadeOut.m_Remaining = -1.0f;
  m_FadeIn.m_Remaining = -1.0f;
  // Only forgotten, not released: freeing the output has already ended these channels.
  m_MusicChannel = 0;
  m_MusicIsStream = false;
  m_VoiceChannel = 0;
  m_VoiceIsStream = false;
  const float track = m_MusicTrackVolume;
  if (!music.empty()) {
    m_CurrentMusicName.clear();
    if (PlayMusic(music, track, musicLoop)) SetMusicPosition(musicAt);
  } else if (musicSample != 0) {
    // The handles were zeroed above, so PlayMusicSample decodes the sample anew. While paused, the
    // seek is queued and takes effect on Resume.
    if (PlayMusicSample(musicSample, track, musicLoop)) SeekChannel(m_MusicChannel, musicAt);
  }
  if (!voice.empty()) {
    const float line = m_VoiceTrackVolume;
    m_CurrentVoiceName.clear();
    if (PlayVoice(voice, line)) SetVoicePosition(voiceAt);
  }
}

// Takes both fields by reference and zeroes them, so a second call does nothing. A stream is freed
// as well as stopped; a sample's channel is only stopped, because it belongs to the sample.
void BassAudio::ReleaseChannel(uint32_t& channel, bool& isStream) {
  if (channel == 0) return;
  Out().ChannelStop(channel);
  if (isStream) Out().StreamFree(channel);
  channel = 0;
  isStream = false;
}

// Gives 1 when no fade-in is running, so that callers can multiply by it unconditionally.
float BassAudio::MusicFadeFactor() const {
  return m_FadeIn.m_Remaining >= 0.0f ? m_FadeIn.GetProgress() : 1.0f;
}

void BassAudio::Update(float dt) {
  // Fades stand still while the output is paused and go on from the same point afterwards.
  if (m_Ready && !m_Paused) {
    if (m_FadeOut.m_Remaining >= 0.0f) {
      m_FadeOut.Tick(dt);
      if (m_FadeOut.HasElapsed()) {
        ReleaseChannel(m_OldMusicChannel, m_OldMusicIsStream);
      } else if (m_OldMusicChannel) {
        // Volumes are percentages and track volumes are factors, hence the 0.01: a track at 1.0
        // with a music volume of 80, half faded, gets 1.0 * 80 * 0.5 * 0.01 = 0.4.
        Out().ChannelSetAttribute(m_OldMusicChannel, sound::kAttribVol,
                                  m_OldMusicTrackVolume * m_MusicVolume * (1.0f - m_FadeOut.GetProgress()) * 0.01f);
      }
    }
    if (m_FadeIn.m_Remaining >= 0.0f) {
      m_FadeIn.Tick(dt);
      // The step that ends the fade uses exactly 1, so the track finishes at its full volume.
      const float factor = m_FadeIn.HasElapsed() ? 1.0f : m_FadeIn.GetProgress();
      if (m_MusicChannel)
        Out().ChannelSetAttribute(m_MusicChannel, sound::kAttribVol,
                                  m_MusicTrackVolume * m_MusicVolume * factor * 0.01f);
    }
    // A voice that has played to its end is noticed here; its stream is freed and m_VoiceChannel
    // becomes 0.
    if (m_VoiceChannel != 0 && !IsChannelPlaying(m_VoiceChannel)) ReleaseChannel(m_VoiceChannel, m_VoiceIsStream);
  }
  Audio::Update(dt);
}

// With m_StreamFromMemory set, the whole file is kept in m_MusicFileCache and the stream reads
// from that copy. The cache entry therefore has to live as long as the stream.
uint32_t BassAudio::OpenStream(const std::string& path, uint32_t flags) {
  if (!m_StreamFromMemory) return Out().StreamCreateFile(path, flags);
  auto it = m_MusicFileCache.find(path);
  if (it == m_MusicFileCache.end()) {
    // The entry is created before the file is read. If the read fails it stays empty, and later
    // calls return 0 without asking the file system again until the cache is cleared.
    it = m_MusicFileCache.emplace(path, std::vector<uint8_t>()).first;
    util::MemoryReader file;
    if (!vfs::VFS::Instance().GetFile(path, file)) return 0;
    it->second.assign(file.m_Data, file.m_Data + file.m_Size);
  }
  if (it->second.empty()) return 0;
  return Out().StreamCreateMemory(it->second.data(), static_cast<uint32_t>(it->second.size()), flags, path);
}

uint32_t BassAudio::PlayMusic(const std::string& path, float volume, bool loop) {
  if (!m_Ready) return 0;
  // A track that is already playing goes on untouched; the new volume and loop arguments are
  // ignored.
  if (IsChannelPlaying(m_MusicChannel) && SameName(path, m_CurrentMusicName)) return m_MusicChannel;
  if (path.empty()) return 0;
  m_MusicTrackVolume = volume;
  // A music volume of 5 percent or less counts as off: nothing is started, though the track volume
  // has been stored.
  if (m_MusicVolume <= 5.0f) return 0;
  const std::string ext = LowerExtension(path);
  // These three types are streamed; any other extension, or none, is loaded as a module.
  if (ext == "ogg" || ext == "mp3" || ext == "wav") {
    // During a cross-fade with a fade-out m_MusicChannel is already 0 here, so StopMusic is
    // skipped; it would otherwise cut off the old track that is still fading.
    if (m_MusicChannel) StopMusic();
    const uint32_t channel = OpenStream(path, loop ? kStreamFlags | sound::kFlagLoop : kStreamFlags);
    if (channel) {
      m_MusicChannel = channel;
      m_MusicIsStream = true;
      m_MusicLoop = loop;
      m_MusicSampleId = 0;
      // Set before playback begins, so the first audible moment already has the track's volume and
      // fade factor. It acts on m_MusicChannel, which must be assigned first.
      SetMusicVolume(static_cast<int32_t>(m_MusicVolume));
      Out().ChannelPlay(channel, false);
    }
  } else {
    if (m_MusicChannel) {
      StopMusic();
      m_MusicChannel = 0;
      m_MusicIsStream = false;
    }
    util::MemoryReader file;
    if (vfs::VFS::Instance().GetFile(path, file)) {
      const uint32_t handle = Out().MusicLoad(file.m_Data, file.m_Size, loop ? 0x20404 : 0x20400, path);
      if (handle) {
        KL3_LOG(MSG_COMMENT, "Playing music ", path);
        m_MusicChannel = handle;
        // The mixer plays a module as a stream, freed as streams are.
        m_MusicIsStream = true;
        m_MusicLoop = loop;
        SetMusicVolume(static_cast<int32_t>(m_MusicVolume));
        Out().ChannelPlay(handle, true);
      }
    }
  }
  // Kept even if nothing opened. The test for a repeated track also asks for a playing channel, so
  // a failed track is tried again on the next call.
  m_CurrentMusicName = path;
  return m_MusicChannel;
}

uint32_t BassAudio::PlayMusicSample(uint32_t sampleId, float volume, bool loop) {
  if (!m_Ready) return 0;
  m_MusicTrackVolume = volume;
  if (m_MusicVolume <= 5.0f) return 0;
  if (m_MusicChannel) {
    StopChannel(m_MusicChannel);
    ReleaseChannel(m_MusicChannel, m_MusicIsStream);
  }
  // An empty name marks the music as sample-based, which the device swap relies on.
  m_CurrentMusicName.clear();
  Sample* sample = m_Samples.Find(sampleId);
  // A known sample without a handle is decoded here, on demand.
  if (sample && (sample->m_Handle != 0 || LoadSampleData(*sample))) {
    const uint32_t channel = Out().SampleGetChannel(sample->m_Handle);
    if (channel) {
      m_MusicChannel = channel;
      m_MusicLoop = loop;
      m_MusicSampleId = sampleId;
      SetMusicVolume(static_cast<int32_t>(m_MusicVolume));
      Out().ChannelPlay(channel, true);
      // The loop flag goes on this channel; the sample's own m_Loop, used when it is decoded
      // again, is unchanged.
      if (loop) Out().ChannelFlags(channel, sound::kFlagLoop, sound::kFlagLoop);
      return channel;
    }
  }
  ProcessError();
  return 0;
}

uint32_t BassAudio::FadeToMusic(const std::string& path, float fadeOut, float fadeIn, float volume, bool loop) {
  if (!m_Ready) return 0;
  // With nothing to fade out and no fade-in wanted, a plain start is enough.
  if (m_MusicChannel == 0 && fadeIn <= 0.0f) return PlayMusic(path, volume, loop);
  if (IsChannelPlaying(m_MusicChannel) && SameName(path, m_CurrentMusicName)) return m_MusicChannel;
  // The lambda captures by reference, which holds because CrossFade calls it before returning.
  return CrossFade(fadeOut, fadeIn, [&] { PlayMusic(path, volume, loop); });
}

// Moves the current track to the old channel, where Update fades it out, and lets start fill the
// freed music channel. Both tracks then sound together until the fade-out ends.
uint32_t BassAudio::CrossFade(float fadeOut, float fadeIn, const std::function<void()>& start) {
  // Only one track can fade out at a time, so a fade still in progress is cut here.
  ReleaseChannel(m_OldMusicChannel, m_OldMusicIsStream);
  if (m_MusicChannel && fadeOut > 0.0f) {
    // Copied now because start overwrites m_MusicTrackVolume with the new track's volume.
    m_OldMusicTrackVolume = m_MusicTrackVolume;
    m_OldMusicChannel = m_MusicChannel;
    m_OldMusicIsStream = m_MusicIsStream;
    m_FadeOut.m_Duration = m_FadeOut.m_Remaining = fadeOut;
    m_MusicChannel = 0;
    m_MusicIsStream = false;
  }
  if (fadeIn > 0.0f) m_FadeIn.m_Duration = m_FadeIn.m_Remaining = fadeIn;
  // The new track's first volume already uses the fade-in's progress, 0.
  start();
  // If nothing started, the fade-in is cancelled; left running, it would lower the volume of a
  // track started soon after.
  if (m_MusicChannel == 0 && m_FadeIn.m_Duration > 0.0f) m_FadeIn.m_Remaining = -1.0f;
  return m_MusicChannel;
}

uint32_t BassAudio::FadeToMusicSample(uint32_t sampleId, float fadeOut, float fadeIn, float volume, bool loop) {
  if (!m_Ready) return 0;
  if (m_MusicChannel == 0 && fadeIn <= 0.0f) return PlayMusicSample(sampleId, volume, loop);
  if (IsChannelPlaying(m_MusicChannel) && sampleId == m_MusicChannel) return m_MusicChannel;
  return CrossFade(fadeOut, fadeIn, [&] { PlayMusicSample(sampleId, volume, loop); });
}

// Ends the current track, the one fading out and both fades. m_CurrentMusicName is left as it was.
void BassAudio::StopMusic() {
  if (!m_Ready) return;
  ReleaseChannel(m_MusicChannel, m_MusicIsStream);
  ReleaseChannel(m_OldMusicChannel, m_OldMusicIsStream);
  m_FadeOut.m_Remaining = -1.0f;
  m_FadeIn.m_Remaining = -1.0f;
}

// Applies at once to the current track, including its fade-in factor; a track fading out picks up
// the new volume at the next Update.
void BassAudio::SetMusicVolume(int32_t percent) {
  if (!m_Ready) return;
  m_MusicVolume = static_cast<float>(percent);
  if (m_MusicChannel)
    Out().ChannelSetAttribute(m_MusicChannel, sound::kAttribVol,
                              m_MusicTrackVolume * m_MusicVolume * MusicFadeFactor() * 0.01f);
}

uint32_t BassAudio::PlayVoice(const std::string& path, float volume) {
  if (!m_Ready || path.empty() || m_VoiceVolume <= 5.0f) return 0;
  // Repeating the line being spoken leaves it running; a different line cuts it off.
  if (IsChannelPlaying(m_VoiceChannel)) {
    if (SameName(path, m_CurrentVoiceName)) return m_VoiceChannel;
    ReleaseChannel(m_VoiceChannel, m_VoiceIsStream);
  }
  m_VoiceTrackVolume = volume;
  m_CurrentVoiceName = path;
  m_VoiceIsStream = false;
  const uint32_t channel = OpenStream(path, kStreamFlags);
  if (channel == 0) return 0;
  m_VoiceChannel = channel;
  m_VoiceIsStream = true;
  Out().ChannelSetAttribute(channel, sound::kAttribVol, m_VoiceScale * m_VoiceVolume * m_VoiceTrackVolume * 0.01f);
  Out().ChannelPlay(channel, false);
  return m_VoiceChannel;
}

void BassAudio::SetChannelVolume(uint32_t channel, float volume) {
  if (!m_Ready) return;
  // The channel's owner decides which volume applies: music, voice, or the general sound volume
  // for all others. The volume argument multiplies it, so 1.0 gives that group's normal level.
  float factor = m_SoundScale * m_SoundVolume;
  if (channel == m_MusicChannel) factor = m_MusicTrackVolume * m_MusicVolume;
  else if (channel == m_VoiceChannel) factor = m_VoiceTrackVolume * m_VoiceVolume;
  Out().ChannelSetAttribute(channel, sound::kAttribVol, volume * factor * 0.01f);
}

void BassAudio::SetChannelPitch(uint32_t channel, float ratio) {
  if (!m_Ready || channel == 0) return;
  sound::OutputInfo out;
  sound::ChannelInfo info;
  if (!Out().GetInfo(out) || !Out().ChannelGetInfo(channel, info)) return;
  // The ratio scales the rate that ChannelGetInfo reports: 1.5 on 44100 gives 66150, which is then
  // held within the output's supported range. The sign of the ratio is dropped.
  const int64_t freq = std::clamp<int64_t>(static_cast<int64_t>(std::fabs(ratio) * info.m_Freq), out.m_MinRate,
                                           out.m_MaxRate);
  Out().ChannelSetAttribute(channel, sound::kAttribFreq, static_cast<float>(freq));
}

bool BassAudio::IsChannelPlaying(uint32_t channel) {
  // Any state but Stopped counts as playing, so a paused channel does too.
  return m_Ready && channel != 0 && Out().ChannelIsActive(channel) != sound::eActive::Stopped;
}

void BassAudio::StopChannel(uint32_t channel) {
  if (!m_Ready) return;
  if (m_Paused) {
    for (auto it = m_PendingCommands.begin(); it != m_PendingCommands.end(); ++it) {
      // Each channel has at most one queued command. A stop replaces a queued seek, and a stop
      // already queued makes a second one unnecessary.
      if (it->m_Channel != channel) continue;
      if (it->m_Kind == 0) return;
      m_PendingCommands.erase(it);
      break;
    }
    m_PendingCommands.push_back({channel, 0, 0.0f});
    return;
  }
  if (!IsChannelPlaying(channel)) return;
  // Music and voice go through ReleaseChannel so that their fields are zeroed along with the stop.
  if (channel == m_MusicChannel) ReleaseChannel(m_MusicChannel, m_MusicIsStream);
  else if (channel == m_VoiceChannel) ReleaseChannel(m_VoiceChannel, m_VoiceIsStream);
  else Out().ChannelStop(channel);
}

void BassAudio::SeekChannel(uint32_t channel, float seconds) {
  if (!m_Ready) return;
  if (m_Paused) {
    for (PendingCommand& c : m_PendingCommands) {
      if (c.m_Channel != channel) continue;
      // The newest seek wins over an older one, but a queued stop stays and the seek is dropped.
      if (c.m_Kind == 1) c.m_Seconds = seconds;
      return;
    }
    m_PendingCommands.push_back({channel, 1, seconds});
    return;
  }
  const float length = GetChannelLength(channel);
  // A length of 0 also stands for a failed query, so there is no range to seek in. Otherwise the
  // time is clamped: in a 60 s track, -2 becomes 0 and 90 becomes 60.
  if (length <= 0.0f) return;
  const double at = std::clamp(seconds, 0.0f, length);
  Out().ChannelSetPosition(channel, Out().ChannelSeconds2Bytes(channel, at));
}

void BassAudio::Pause() {
  if (!m_Ready) return;
  Out().Pause();
  m_Paused = true;
}

void BassAudio::Resume() {
  if (!m_Ready) return;
  Out().Start();
  // Cleared before the queue is replayed, or StopChannel and SeekChannel would only queue the
  // commands again.
  m_Paused = false;
  std::vector<PendingCommand> pending;
  // The swap empties the member first, so the list being walked can't change under the loop.
  pending.swap(m_PendingCommands);
  for (const PendingCommand& c : pending) {
    if (c.m_Kind == 0) StopChannel(c.m_Channel);
    else SeekChannel(c.m_Channel, c.m_Seconds);
  }
}

// ---- positions ----

float BassAudio::GetMusicPosition() {
  if (!m_Ready || !m_MusicChannel) return 0.0f;
  return Seconds(m_MusicChannel, Out().ChannelGetPosition(m_MusicChannel));
}

void BassAudio::SetMusicPosition(float seconds) {
  if (!m_Ready || !m_MusicChannel) return;
  const float length = GetMusicLength();
  if (length <= 0.0f) return;
  Out().ChannelSetPosition(m_MusicChannel,
                           Out().ChannelSeconds2Bytes(m_MusicChannel, std::clamp(seconds, 0.0f, length)));
}

uint32_t BassAudio::GetMusicBytePosition() {
  if (!m_Ready || !m_MusicChannel) return 0;
  // The mixer's position is narrowed to 32 bits.
  return static_cast<uint32_t>(Out().ChannelGetPosition(m_MusicChannel));
}

void BassAudio::SetMusicBytePosition(uint32_t bytes) {
  // Unlike SetMusicPosition, this passes the value on without a length check or clamp.
  if (m_Ready && m_MusicChannel) Out().ChannelSetPosition(m_MusicChannel, bytes);
}

float BassAudio::GetMusicLength() {
  if (!m_Ready || !m_MusicChannel) return 0.0f;
  return Seconds(m_MusicChannel, Out().ChannelGetLength(m_MusicChannel));
}

float BassAudio::GetVoicePosition() {
  // The position exists only for a streamed voice; without one the answer is 0, the same as at the
  // very start of a line.
  if (!m_Ready || !m_VoiceIsStream || !m_VoiceChannel) return 0.0f;
  return Seconds(m_VoiceChannel, Out().ChannelGetPosition(m_VoiceChannel));
}

void BassAudio::SetVoicePosition(float seconds) {
  if (!m_Ready || !m_VoiceIsStream || !m_VoiceChannel) return;
  const float length = GetVoiceLength();
  if (length <= 0.0f) return;
  Out().ChannelSetPosition(m_VoiceChannel,
                           Out().ChannelSeconds2Bytes(m_VoiceChannel, std::clamp(seconds, 0.0f, length)));
}

uint32_t BassAudio::GetVoiceBytePosition() {
  if (!m_Ready || !m_VoiceIsStream || !m_VoiceChannel) return 0;
  return static_cast<uint32_t>(Out().ChannelGetPosition(m_VoiceChannel));
}

void BassAudio::SetVoiceBytePosition(uint32_t bytes) {
  if (m_Ready && m_VoiceIsStream && m_VoiceChannel) Out().ChannelSetPosition(m_VoiceChannel, bytes);
}

float BassAudio::GetVoiceLength() {
  if (!m_Ready || !m_VoiceIsStream || !m_VoiceChannel) return 0.0f;
  return Seconds(m_VoiceChannel, Out().ChannelGetLength(m_VoiceChannel));
}

float BassAudio::GetChannelLevel(uint32_t channel) {
  if (!m_Ready || channel == 0) return 0.0f;
  const uint32_t level = Out().ChannelGetLevel(channel);
  // All bits set is the error value. Otherwise only the low 16 bits are used, where 32768 is full
  // level: 16384 gives 0.5.
  if (level == ~0u) return 0.0f;
  return static_cast<float>(level & 0xFFFF) / 32768.0f;
}

float BassAudio::GetChannelLength(uint32_t channel) {
  if (!m_Ready || channel == 0) return 0.0f;
  const uint64_t bytes = Out().ChannelGetLength(channel);
  // All bits set means the query failed; it must not be converted, or it would look like an
  // enormous length.
  return bytes == ~uint64_t{0} ? 0.0f : Seconds(channel, bytes);
}

float BassAudio::GetChannelPosition(uint32_t channel) {
  if (!m_Ready || channel == 0) return 0.0f;
  const uint64_t bytes = Out().ChannelGetPosition(channel);
  return bytes == ~uint64_t{0} ? 0.0f : Seconds(channel, bytes);
}

// ---- samples ----

uint32_t BassAudio::LoadSample(const util::MemoryReader& file, bool loop) {
  if (!m_Ready) return 0;
  const uint32_t handle = Out().SampleLoad(file.m_Data, file.m_Size, kSampleMax, loop ? sound::kFlagLoop : 0, file.m_Name);
  if (handle == 0) return 0;
  // The id is a hash of the file name, so ReleaseSample can find the sample again from its path
  // alone.
  const uint32_t id = num::HashString(file.m_Name, true);
  // A name already registered keeps its first record. The handle just decoded is freed, since
  // nothing would refer to it.
  if (m_Samples.Find(id)) {
    Out().SampleFree(handle);
    return id;
  }
  Sample* sample = new Sample{file.m_Size, loop, handle, id, file.m_Name};
  m_Samples.AddHashed(id, sample);
  return id;
}

// Decodes again a sample whose data was dropped, from its stored name and loop setting. Returns
// true at once if a handle is already there, and false if the file can't be read.
bool BassAudio::LoadSampleData(Sample& sample) {
  if (!m_Ready || sample.m_Handle != 0) return sample.m_Handle != 0;
  util::MemoryReader file;
  if (!vfs::VFS::Instance().GetFile(sample.m_Name, file)) return false;
  sample.m_Handle =
      Out().SampleLoad(file.m_Data, file.m_Size, kSampleMax, sample.m_Loop ? sound::kFlagLoop : 0, sample.m_Name);
  return sample.m_Handle != 0;
}

uint32_t BassAudio::PlaySampleChannel(uint32_t sampleId, float volume) {
  // Effects that would be almost inaudible are refused before a channel is taken or an error
  // logged: 0.05 at a sound volume of 80 makes 4, which is not above 5.
  if (!m_Ready || volume * m_SoundVolume <= 5.0f) return 0;
  Sample* sample = m_Samples.Find(sampleId);
  if (sample && (sample->m_Handle != 0 || LoadSampleData(*sample))) {
    const uint32_t channel = Out().SampleGetChannel(sample->m_Handle);
    if (channel) {
      Out().ChannelSetAttribute(channel, sound::kAttribVol, m_SoundScale * m_SoundVolume * volume * 0.01f);
      // The volume is set first, so the sound doesn't start at the channel's previous level.
      Out().ChannelPlay(channel, true);
      return channel;
    }
  }
  // Reached when the id is unknown, decoding failed or the mixer gave no channel.
  ProcessError();
  return 0;
}

// May decode the sample just to measure it; the data then stays loaded for the next play.
uint32_t BassAudio::GetSampleSize(uint32_t sampleId) {
  if (!m_Ready) return 0;
  Sample* sample = m_Samples.Find(sampleId);
  if (!sample || (sample->m_Handle == 0 && !LoadSampleData(*sample))) return 0;
  sound::SampleInfo info;
  return Out().SampleGetInfo(sample->m_Handle, info) ? info.m_Length : 0;
}

bool BassAudio::IsSamplePlaying(const Sample& sample) {
  if (!m_Ready || sample.m_Handle == 0) return false;
  for (uint32_t channel : Out().SampleGetChannels(sample.m_Handle))
    if (IsChannelPlaying(channel)) return true;
  return false;
}

// Drops the decoded data but keeps the Sample record, so ids held by the sound bank stay usable
// and the next play decodes again. One sounding channel is enough to keep the data.
void BassAudio::FreeSampleIfIdle(Sample& sample) {
  if (IsSamplePlaying(sample) || sample.m_Handle == 0) return;
  Out().SampleFree(sample.m_Handle);
  sample.m_Handle = 0;
}

void BassAudio::FreeSample(Sample& sample) {
  if (!m_Ready || sample.m_Handle == 0) return;
  // Stops every channel before freeing the data they play from, whereas FreeSampleIfIdle would
  // leave a sounding sample alone.
  for (uint32_t channel : Out().SampleGetChannels(sample.m_Handle)) Out().ChannelStop(channel);
  Out().SampleFree(sample.m_Handle);
  sample.m_Handle = 0;
}

void BassAudio::StopSampleStreams() {
  if (!m_SoundBank) return;
  // A channel of the old language's file would keep playing it after the
  // change, and its sample would stay decoded for nothing.
  for (uint32_t id : m_SoundBank->TakeLocalizedSamples())
    if (Sample* s = m_Samples.Find(id)) FreeSample(*s);
}

void BassAudio::FreeIdleSamples() {
  if (!m_Ready) return;
  for (uint32_t i = 0; i < m_Samples.Count(); ++i)
    if (Sample* s = m_Samples.ValueAt(i)) FreeSampleIfIdle(*s);
}

void BassAudio::ReleaseSample(const std::string& path) {
  if (path.empty()) return;
  // Hashed in the same way as in LoadSample; a path that was never loaded finds nothing. A sample
  // that is still sounding is cut off.
  if (Sample* s = m_Samples.Find(num::HashString(path, true))) FreeSample(*s);
}

// Samples still playing are skipped and keep their data. includeForced decides whether entries
// with a ForceCache of 1 or more are released too.
void BassAudio::UnloadSampleSet(const std::string& setName, bool includeForced) {
  if (!m_SoundBank) return;
  for (uint32_t id : m_SoundBank->SetSampleIds(setName, includeForced))
    if (Sample* s = m_Samples.Find(id)) FreeSampleIfIdle(*s);
}

// ---- life cycle ----

void BassAudio::StopAll() {
  if (!m_Ready) return;
  StopMusic();
  ReleaseChannel(m_VoiceChannel, m_VoiceIsStream);
  // Effects are silenced but their samples stay decoded, so they can be played again without
  // reading the files.
  for (uint32_t i = 0; i < m_Samples.Count(); ++i) {
    Sample* s = m_Samples.ValueAt(i);
    if (!s || s->m_Handle == 0) continue;
    for (uint32_t channel : Out().SampleGetChannels(s->m_Handle)) Out().ChannelStop(channel);
  }
  // Sounds waiting to start and commands queued during a pause go as well, or they would act after
  // everything was stopped.
  m_DelayedSounds.clear();
  m_PendingCommands.clear();
}

void BassAudio::ResetSamples() {
  if (!m_Ready) return;
  for (uint32_t i = 0; i < m_Samples.Count(); ++i)
    if (Sample* s = m_Samples.ValueAt(i); s && s->m_Handle) Out().SampleFree(s->m_Handle);
  // The handles are freed first, because these records hold them. Ids given out earlier find no
  // sample after this.
  m_Samples.Clear();
  m_BrokenSamples.Clear();
}

void BassAudio::ClearStreams() {
  // Streams read from the cached copies, so they go first.
  if (m_Ready) {
    StopMusic();
    ReleaseChannel(m_VoiceChannel, m_VoiceIsStream);
  }
  m_MusicFileCache.clear();
}

void BassAudio::Shutdown() {
  // A second call does nothing, as does a call after a failed Init.
  if (!m_Ready) return;
  Out().Free();
  m_Ready = false;
  // Freeing the output ended these channels, so the ids are cleared without being released one by
  // one.
  m_MusicChannel = m_OldMusicChannel = m_VoiceChannel = 0;
  m_MusicIsStream = m_OldMusicIsStream = m_VoiceIsStream = false;
  for (uint32_t i = 0; i < m_Samples.Count(); ++i)
    if (Sample* s = m_Samples.ValueAt(i)) s->m_Handle = 0;
  // Cleared after Free, since streams opened from memory read from these buffers.
  m_MusicFileCache.clear();
}

void BassAudio::FreeDevice() {
  // The base class goes first, while the output still exists; OnDeviceFreed comes last, when the
  // channels and the cache are cleared.
  Audio::FreeDevice();
  if (!Out().Free()) ProcessError();
  m_Ready = false;
  m_MusicChannel = m_OldMusicChannel = m_VoiceChannel = 0;
  m_MusicIsStream = m_OldMusicIsStream = m_VoiceIsStream = false;
  m_MusicFileCache.clear();
  OnDeviceFreed();
}

}  // namespace audio
