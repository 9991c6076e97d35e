#pragma once
// The audio device over our own mixer (engine/platform/sound): effects from
// decoded samples, music streamed with a two-second cross-fade, a voice
// channel. With no sound device it is never ready and every operation does
// nothing, so the game runs silent.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/math/counter.h"

namespace audio {

class BassAudio : public Audio {
 public:
  static BassAudio& Instance() {
    static BassAudio s_Audio;
    return s_Audio;
  }
  ~BassAudio() override;

  void Init(const std::string& soundBankFile, bool preloadAll) override;
  void Shutdown() override;
  void Update(float dt) override;
  uint32_t PlayMusic(const std::string& path, float volume, bool loop) override;
  uint32_t PlayMusicSample(uint32_t sampleId, float volume, bool loop) override;
  uint32_t LoadSample(const util::MemoryReader& file, bool loop) override;
  uint32_t PlaySampleChannel(uint32_t sampleId, float volume) override;
  bool IsEnabled() override { return true; }
  uint32_t FadeToMusicSample(uint32_t sampleId, float fadeOut, float fadeIn, float volume, bool loop) override;
  uint32_t FadeToMusic(const std::string& path, float fadeOut, float fadeIn, float volume, bool loop) override;
  bool IsStreamingEnabled() override { return m_StreamingEnabled; }
  uint32_t PlayVoice(const std::string& path, float volume) override;
  void SetChannelPitch(uint32_t channel, float ratio) override;
  void SetChannelVolume(uint32_t channel, float volume) override;
  bool IsChannelPlaying(uint32_t channel) override;
  void StopChannel(uint32_t channel) override;
  void StopMusic() override;
  void Pause() override;
  void Resume() override;
  uint32_t GetSampleSize(uint32_t sampleId) override;
  void SetMusicVolume(int32_t percent) override;
  float GetMusicPosition() override;
  void SetMusicPosition(float seconds) override;
  uint32_t GetMusicBytePosition() override;
  void SetMusicBytePosition(uint32_t bytes) override;
  float GetMusicLength() override;
  float GetVoicePosition() override;
  void SetVoicePosition(float seconds) override;
  uint32_t GetVoiceBytePosition() override;
  void SetVoiceBytePosition(uint32_t bytes) override;
  float GetVoiceLength() override;
  float GetChannelLevel(uint32_t channel) override;
  float GetChannelLength(uint32_t channel) override;
  float GetChannelPosition(uint32_t channel) override;
  void SeekChannel(uint32_t channel, float seconds) override;
  void FreeIdleSamples() override;
  void UnloadSampleSet(const std::string& setName, bool includeForced) override;
  void ReleaseSample(const std::string& path) override;
  void FreeDevice() override;

  // What the application calls on a reset and at exit: stops every sound,
  // drops every sample record, and drops the music and voice streams with the
  // file copies they were read from.
  void StopAll();
  void ResetSamples();
  void ClearStreams();
  // After a language change: the localised effects of the bank stop and
  // their samples are freed, so the next play reads the new language's file.
  void StopSampleStreams();

  // Moves the output to the device whose identifier the system reported ("" =
  // the system default) and brings back what was playing.
  void OnDefaultDeviceChanged(const std::u16string& deviceId);
  void EnumerateDevices();
  void ProcessError();

 protected:
  BassAudio();

  bool LoadSampleData(Sample& sample) override;
  uint32_t OpenStream(const std::string& path, uint32_t flags);
  // Stops a channel and frees it when it is a stream.
  void ReleaseChannel(uint32_t& channel, bool& isStream);
  float MusicFadeFactor() const;
  // Moves the playing track to the fading slot, starts both timers and the new track.
  uint32_t CrossFade(float fadeOut, float fadeIn, const std::function<void()>& start);
  bool IsSamplePlaying(const Sample& sample);
  void FreeSampleIfIdle(Sample& sample);
  // Stops every channel of the sample and frees its decoded data.
  void FreeSample(Sample& sample);
  // After the output moved: what was playing before is started again.
  void RestoreAfterSwap(const std::string& music, float musicAt, bool musicLoop, uint32_t musicSample,
                        const std::string& voice, float voiceAt);

  uint32_t m_OldMusicChannel = 0;
  math::Counter m_FadeOut{2.0f};
  math::Counter m_FadeIn{2.0f};
  float m_OldMusicTrackVolume = 1.0f;
  bool m_OldMusicIsStream = false;
  bool m_MusicIsStream = false;
  // Kept so a device change can start the music again the way it was started.
  bool m_MusicLoop = false;
  uint32_t m_MusicSampleId = 0;
  uint32_t m_VoiceChannel = 0;
  std::string m_CurrentVoiceName;
  float m_VoiceTrackVolume = 1.0f;
  bool m_VoiceIsStream = false;

  struct PendingCommand {
    uint32_t m_Channel;
    int32_t m_Kind;  // 0 stop, 1 seek
    float m_Seconds;
  };
  std::vector<PendingCommand> m_PendingCommands;
  std::map<std::string, std::vector<uint8_t>> m_MusicFileCache;
};

}  // namespace audio
