#pragma once
// Keeps the voice-over that was playing when the audio paused, to restart it at
// the same place. The audio work fills it in; until then nothing plays.

namespace audio {

class AudioVOHelper {
 public:
  // True remembers and stops the playing voice-over; false restarts it.
  static void Suspend(bool /*suspend*/) {}
};

}  // namespace audio
