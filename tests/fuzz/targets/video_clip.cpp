// The video player on any bytes: a clip either fails to open or plays, seeks
// and restarts through to its end, every frame shaped as the clip says.
#include <chrono>
#include <thread>

#include "engine/platform/video/video_player.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

class CountingAudio : public video::AudioInterface {
 public:
  using AudioInterface::AudioInterface;
  void InsertData(float** channels, int32_t samples) override {
    FUZZ_CHECK(channels != nullptr && samples > 0);
    for (int32_t c = 0; c < m_Channels; ++c) m_Sum += channels[c][samples - 1];
  }
  float m_Sum = 0.0f;
};

class CountingFactory : public video::AudioInterfaceFactory {
 public:
  video::AudioInterface* CreateInterface(video::Clip* clip, int32_t channels, int32_t frequency) override {
    FUZZ_CHECK(channels >= 1 && channels <= 8 && frequency > 0);
    return new CountingAudio(clip, channels, frequency);
  }
};

volatile uint32_t g_Texels = 0;

// Shows frames until the clip is done, the clock running far ahead so that
// even absurd frame rates end; false when it stalls for half a minute.
bool PlayToTheEnd(video::Manager& manager, video::Clip* clip) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!clip->IsDone()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    while (video::Frame* frame = clip->GetNextFrame()) {
      const uint32_t* pixels = frame->GetBuffer();
      const size_t count = size_t(clip->GetStride()) * size_t(clip->GetHeight());
      FUZZ_CHECK(pixels != nullptr && frame->GetFrameNumber() >= 0);
      // The first and the last texel are read: a short buffer shows under the sanitizer.
      g_Texels = g_Texels + pixels[0] + pixels[count - 1];
      clip->PopFrame();
    }
    manager.Update(1e9f);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  static CountingFactory factory;
  const std::string path = fuzz::WriteScratch("clip.ogv", data, size);
  video::Manager manager(2);
  manager.SetAudioInterfaceFactory(&factory);
  video::Clip* clip = manager.CreateVideoClip(path, video::kOutputBGRX, 0, true);
  if (!clip) return 0;
  FUZZ_CHECK(clip->GetWidth() > 0 && clip->GetHeight() > 0 && clip->GetStride() >= clip->GetWidth());
  FUZZ_CHECK(clip->GetDuration() >= 0.0f);
  FUZZ_CHECK(PlayToTheEnd(manager, clip));
  clip->Seek(clip->GetDuration() / 2.0f);
  FUZZ_CHECK(PlayToTheEnd(manager, clip));
  clip->Restart();
  FUZZ_CHECK(PlayToTheEnd(manager, clip));
  manager.DestroyVideoClip(clip);
  return 0;
}
