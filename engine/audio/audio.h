#pragma once
// The one sound output of the program, as its callers see it: effects from a
// registry of samples, one music channel with a cross-fade, one voice channel.
// The half kept here is what every device shares: the sample registry, effects
// by name, delayed effects and the music mute ramp.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_set.h"
#include "engine/math/counter.h"
#include "engine/num/named_set.h"

namespace util {
class MemoryReader;
}

namespace audio {

// One loaded sound file; the id is the case-folded hash of its path.
struct Sample {
  uint32_t m_Size = 0;
  bool m_Loop = false;
  // 0 while the decoded data is freed; the next play decodes it again.
  uint32_t m_Handle = 0;
  uint32_t m_Id = 0;
  std::string m_Name;
};

struct SampleEntry {
  int32_t m_Index = -1;
  std::string m_Name;
};

// The alternatives of one sound event.
struct SampleList {
  std::vector<SampleEntry> m_Entries;
  SampleEntry PickRandom() const;
};

class Audio {
 public:
  struct BrokenSamples {
    std::string m_Name;
  };

  virtual ~Audio();

  virtual void OnDeviceFreed() {}
  virtual void Init(const std::string& soundBankFile, bool preloadAll);
  virtual void Shutdown() = 0;
  virtual void Update(float dt);
  virtual uint32_t LoadSampleByName(const std::string& path, bool loop);
  virtual void StopMusicIfInitialised();
  virtual uint32_t PlayMusic(const std::string& path, float volume, bool loop) = 0;
  virtual uint32_t PlayMusicSample(uint32_t sampleId, float volume, bool loop) = 0;
  virtual uint32_t PlayRandom(const SampleList& list, float volume, int32_t level, float delay);
  virtual uint32_t PlaySampleByName(const std::string& name, float volume, float delay);
  virtual uint32_t PlaySampleEx(const std::string& name, float volume, int32_t level, float delay);
  virtual uint32_t LoadSample(const util::MemoryReader& file, bool loop) = 0;
  virtual uint32_t PlaySampleChannel(uint32_t sampleId, float volume) = 0;
  virtual bool IsEnabled() { return false; }
  virtual uint32_t FadeToMusicSample(uint32_t /*sampleId*/, float /*fadeOut*/, float /*fadeIn*/, float /*volume*/,
                                     bool /*loop*/) {
    return 0;
  }
  virtual uint32_t FadeToMusic(const std::string& /*path*/, float /*fadeOut*/, float /*fadeIn*/, float /*volume*/,
                               bool /*loop*/) {
    return 0;
  }
  virtual bool IsStreamingEnabled() { return false; }
  virtual uint32_t PlayVoice(const std::string& /*path*/, float /*volume*/) { return 0; }
  virtual void SetChannelPitch(uint32_t /*channel*/, float /*ratio*/) {}
  virtual void SetChannelVolume(uint32_t channel, float volume) = 0;
  virtual bool IsChannelPlaying(uint32_t channel) = 0;
  virtual void StopChannel(uint32_t channel) = 0;
  virtual void StopStream(uint32_t channel) { StopChannel(channel); }
  virtual void StopMusic() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual uint32_t GetSampleSize(uint32_t sampleId) = 0;
  virtual void SetSoundVolume(int32_t percent) { m_SoundVolume = static_cast<float>(percent); }
  virtual void SetMusicVolume(int32_t percent) { m_MusicVolume = static_cast<float>(percent); }
  virtual void SetVoiceVolume(int32_t percent) { m_VoiceVolume = static_cast<float>(percent); }
  virtual float GetMusicPosition() { return 0.0f; }
  virtual void SetMusicPosition(float /*seconds*/) {}
  virtual uint32_t GetMusicBytePosition() { return 0; }
  virtual void SetMusicBytePosition(uint32_t /*bytes*/) {}
  virtual float GetMusicLength() { return 0.0f; }
  virtual float GetVoicePosition() { return 0.0f; }
  virtual void SetVoicePosition(float /*seconds*/) {}
  virtual uint32_t GetVoiceBytePosition() { return 0; }
  virtual void SetVoiceBytePosition(uint32_t /*bytes*/) {}
  virtual float GetVoiceLength() { return 0.0f; }
  virtual float GetChannelLevel(uint32_t /*channel*/) { return 0.0f; }
  virtual float GetChannelLength(uint32_t /*channel*/) { return 0.0f; }
  virtual float GetChannelPosition(uint32_t /*channel*/) { return 0.0f; }
  virtual void SeekChannel(uint32_t /*channel*/, float /*seconds*/) {}
  virtual void SetMusicMuted(bool mute);
  virtual bool IsMusicSilent();
  virtual void FreeIdleSamples() {}
  virtual void UnloadSampleSet(const std::string& /*setName*/, bool /*includeForced*/) {}
  // Frees the decoded data of the sample loaded from that path (its channels
  // stop); the next play decodes it again.
  virtual void ReleaseSample(const std::string& /*path*/) {}
  virtual void FreeDevice();
  bool IsPaused() const { return m_Paused; }
  float GetSoundScale() const { return m_SoundScale; }
  void SetSoundScale(float scale) { m_SoundScale = scale; }
  // Streamed files are read through the virtual file system into memory
  // instead of being opened on disk.
  void SetStreamFromMemory(bool on) { m_StreamFromMemory = on; }

  float GetSoundVolume() const { return m_SoundVolume; }
  float GetMusicVolume() const { return m_MusicVolume; }
  float GetVoiceVolume() const { return m_VoiceVolume; }
  // Replaces the sound bank (the device owns it from then on).
  void SetSoundBank(std::unique_ptr<AudioSet> bank);
  // The named set of the loaded bank, or null.
  AudioSubset* FindSoundSet(const std::string& name) const;
  // Entries of the bank and the bytes of those decoded at its load.
  void GetSoundBankStats(uint32_t& entries, uint64_t& bytes) const;

  // The device is up; the application reads it to warn when there is no sound.
  bool m_Ready = false;

 protected:
  Audio();
  // The device's part of decoding a sample's file again; true once the handle is non-zero.
  virtual bool LoadSampleData(Sample& sample) = 0;
  void RestartMuteRamp();

  std::string m_SoundBankFile;
  uint32_t m_MusicChannel = 0;
  std::unique_ptr<AudioSet> m_SoundBank;
  float m_SoundVolume = 70.0f;
  float m_MusicVolume = 70.0f;
  float m_VoiceVolume = 70.0f;
  std::string m_CurrentMusicName;
  float m_SoundScale = 0.6f;
  float m_MusicTrackVolume = 1.0f;
  float m_VoiceScale = 1.0f;
  num::NamedSet<Sample*> m_Samples;
  num::NamedSet<BrokenSamples*> m_BrokenSamples;
  bool m_Paused = false;
  bool m_StreamingEnabled = true;
  bool m_StreamFromMemory = false;

  struct DelayedSound {
    std::string m_Name;
    float m_Delay;
    float m_Volume;
    int32_t m_Level;
  };
  std::vector<DelayedSound> m_DelayedSounds;

  math::Counter m_MuteRamp{1.0f};
  int32_t m_StartVolume = 0;
  int32_t m_TargetVolume = 0;
  int32_t m_CurrentVolume = 0;
  int32_t m_SavedVolume = 0;
  bool m_Muted = false;
};

}  // namespace audio
