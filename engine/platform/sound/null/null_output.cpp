/*
 * Opens by name alone: an empty device name or one listed by Devices() succeeds, others fail.
 */
#include "engine/platform/sound/null/null_output.h"

#include <algorithm>

namespace sound {

bool NullOutput::Open(const std::string& device, Mixer&) {
  if (device.empty()) return true;
  const std::vector<std::string> names = Devices();
  return std::find(names.begin(), names.end(), device) != names.end();
}

}  // namespace sound
