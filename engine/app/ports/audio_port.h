#pragma once
// The application's calls into the audio device, the voice-over, the audio
// manager and the cutscenes' effect caches.

#include <string>

namespace app {

class AudioPort {
 public:
  virtual ~AudioPort() = default;

  // The device is usable.
  virtual bool IsAudioReady() = 0;
  virtual void UpdateAudio(float frameTime) = 0;
  virtual void StopAllSounds() = 0;
  virtual void ResetSamples() = 0;
  virtual void ClearStreams() = 0;
  virtual bool IsAudioPaused() = 0;
  virtual void SuspendVoiceOver(bool suspend) = 0;
  virtual void PauseAudio() = 0;
  virtual void ResumeAudio() = 0;
  virtual void SwapAudioDevice(const std::string& deviceId) = 0;
  virtual bool HasAudioManager() = 0;
  virtual void ReleaseAudioManagerData() = 0;
  virtual void DestroyAudioManager() = 0;
  virtual void ClearCutsceneEffects() = 0;
};

// Reaches the audio device, the voice-over helper, the audio manager and the
// cutscene effect caches.
class DefaultAudioPort : public AudioPort {
 public:
  bool IsAudioReady() override;
  void UpdateAudio(float frameTime) override;
  void StopAllSounds() override;
  void ResetSamples() override;
  void ClearStreams() override;
  bool IsAudioPaused() override;
  void SuspendVoiceOver(bool suspend) override;
  void PauseAudio() override;
  void ResumeAudio() override;
  void SwapAudioDevice(const std::string& deviceId) override;
  bool HasAudioManager() override;
  void ReleaseAudioManagerData() override;
  void DestroyAudioManager() override;
  void ClearCutsceneEffects() override;
};

}  // namespace app
