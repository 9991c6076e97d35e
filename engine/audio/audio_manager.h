#pragma once
// The game's sounds and voice-overs on top of the audio device. The audio work
// fills it in; the application touches it only while one exists.

namespace audio {

class AudioManager {
 public:
  static AudioManager& Instance() {
    static AudioManager s_Manager;
    return s_Manager;
  }
  // True while an audio manager object exists.
  static bool Exists() { return s_Exists; }

  // Releases every voice-over and sound it holds in the audio device.
  void ReleaseData() {}
  // Destroys its contents.
  void Destroy() {}

 private:
  AudioManager() { s_Exists = true; }
  ~AudioManager() { s_Exists = false; }

  static inline bool s_Exists = false;
};

}  // namespace audio
