#pragma once
// The audio device: samples, streams and channels. The audio work fills in the
// output; until then no device is opened, so it is never ready and every
// operation that needs the device does nothing.

#include <string>

namespace audio {

class BassAudio {
 public:
  static BassAudio& Instance() {
    static BassAudio s_Audio;
    return s_Audio;
  }
  virtual ~BassAudio() = default;

  // Once per frame with the frame time: music fades and stream upkeep.
  void Update(float /*frameTime*/) {}
  // Stops every playing sound when the device is ready.
  void StopAll() {}
  // Resets every loaded sample entry when the device is ready.
  void ResetSamples() {}
  void ClearStreams() {}
  // Pause and resume act only on an initialised device.
  virtual void Pause() {}
  virtual void Resume() {}
  bool IsPaused() const { return m_Paused; }
  // Moves the output to the device of that identifier.
  void OnDefaultDeviceChanged(const std::u16string& /*deviceId*/) {}

  bool m_Ready = false;

 protected:
  BassAudio() = default;

  bool m_Paused = false;
};

}  // namespace audio
