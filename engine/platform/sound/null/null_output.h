#pragma once
// An output without a device: nothing is mixed until a test calls the mixer's
// Mix, so what would have been heard can be read back exactly.

#include "engine/platform/sound/output.h"

namespace sound {

class NullOutput : public Output {
 public:
  bool Open(const std::string& device, Mixer& mixer) override;
  void Close() override {}
  // Two named devices, so a device change can be raised and followed.
  std::vector<std::string> Devices() override { return {"null output a", "null output b"}; }
};

}  // namespace sound
