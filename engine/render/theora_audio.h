#pragma once
// The sound of video clips: each clip with sound gets a push stream on the
// mixer, fed from the player's decoding threads. Whether it may be heard and
// how loud are read from values the main thread sets (TheoraStream::SetSoundState).

#include <cstdint>
#include <vector>

#include "engine/platform/video/video_player.h"

class BassStreamInterface : public video::AudioInterface {
 public:
  // Makes the push stream when the mixer runs; without one the clip is silent.
  BassStreamInterface(video::Clip* clip, int32_t channels, int32_t frequency);
  ~BassStreamInterface() override;

  // Interleaves the channels (sample 0 of each, then sample 1, ...) and queues them.
  void InsertData(float** channels, int32_t samples) override;
  uint32_t GetStream() const { return m_Stream; }

 private:
  uint32_t m_Stream = 0;
  std::vector<float> m_Buffer;
};

// The one factory the player asks for each clip's interface.
class AudioInterfaceFac : public video::AudioInterfaceFactory {
 public:
  static AudioInterfaceFac& Instance();
  video::AudioInterface* CreateInterface(video::Clip* clip, int32_t channels, int32_t frequency) override;
};
