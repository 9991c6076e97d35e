#pragma once
// The sound card through the toolkit's audio device; the mixer runs in the
// device's callback thread.

#include <cstdint>

#include "engine/platform/sound/output.h"

namespace sound {

class SdlOutput : public Output {
 public:
  ~SdlOutput() override { Close(); }
  bool Open(const std::string& device, Mixer& mixer) override;
  void Close() override;
  std::vector<std::string> Devices() override;

 private:
  static bool StartAudio();

  uint32_t m_Device = 0;
};

}  // namespace sound
