#pragma once
// Records the audio calls; the device's readiness and the audio manager's
// existence are the test's to set.
#include <string>

#include "engine/app/ports/audio_port.h"
#include "tests/app/recorder.h"

namespace apptest {

class RecordingAudioPort : public app::AudioPort, public Recorder {
 public:
  using Recorder::Recorder;

  bool IsAudioReady() override { return m_AudioReady; }
  void UpdateAudio(float frameTime) override { Add("UpdateAudio " + std::to_string(frameTime)); }
  KL3_RECORD0(StopAllSounds)
  KL3_RECORD0(ResetSamples)
  KL3_RECORD0(ClearStreams)
  bool IsAudioPaused() override { return false; }
  KL3_RECORD_BOOL(SuspendVoiceOver)
  KL3_RECORD0(PauseAudio)
  KL3_RECORD0(ResumeAudio)
  KL3_RECORD_TEXT(SwapAudioDevice)
  bool HasAudioManager() override { return m_AudioManager; }
  KL3_RECORD0(ReleaseAudioManagerData)
  void DestroyAudioManager() override {
    Add("DestroyAudioManager");
    m_AudioManager = false;
  }
  KL3_RECORD0(ClearCutsceneEffects)
  // Kept, not recorded: they come every frame and with every language setting.
  void SetAudioHost(audio::AudioHost* host) override { m_Host = host; }
  void SetAudioFocus(bool focused, bool inactive) override {
    m_Focused = focused;
    m_Inactive = inactive;
  }
  void OnAudioLanguageChanged() override { ++m_LanguageChanges; }

  audio::AudioHost* m_Host = nullptr;
  bool m_Focused = false;
  bool m_Inactive = false;
  int m_LanguageChanges = 0;

  bool m_AudioReady = true;
  bool m_AudioManager = false;
};

}  // namespace apptest
