/*
 * Writes the calls that change audio into the shared call list, so a test can check their order
 * against other ports. The three queries answer from a flag or a constant and add no line; the
 * paused query stays false even after PauseAudio.
 */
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
  // std::to_string prints six decimals: 0.5 is recorded as "UpdateAudio 0.500000".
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
    // After this HasAudioManager answers false.
    Add("DestroyAudioManager");
    m_AudioManager = false;
  }
  KL3_RECORD0(ClearCutsceneEffects)

  bool m_AudioReady = true;
  bool m_AudioManager = false;
};

}  // namespace apptest
