#pragma once
// Clips for the player's tests: encoded by the content generator's writer into
// a folder of the test's own, and read back by the stripe picture's rules.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/util/temp_dir.h"
#include "tools/videowrite/video_writer.h"

namespace videotest {

// One folder a process: tests run side by side, each in a process of its own,
// and must not read a clip another one is writing.
inline std::string WriteClip(const std::string& name, const std::vector<uint8_t>& bytes) {
  static const testutil::TempDir s_Folder;
  const std::string path = s_Folder / name;
  return videowrite::WriteFile(path, bytes) ? path : std::string();
}

// The frame number a stripe picture shows, or -1 when its band's colour does
// not agree with the number (or is no clear primary).
inline int32_t ReadStripeNumber(const uint32_t* pixels, int32_t stride, int32_t width, int32_t height) {
  const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * stride + x]; };
  int32_t number = 0;
  for (int32_t cell = 0; cell < 8; ++cell) {
    const uint32_t c = at(cell * width / 8 + width / 16, height / 8);
    if (((c >> 8) & 0xFF) > 128) number |= 1 << cell;
  }
  const uint32_t band = at(width / 2, height / 2);
  const int32_t r = (band >> 16) & 0xFF, g = (band >> 8) & 0xFF, b = band & 0xFF;
  const int32_t strongest = r > 150 && g < 80 && b < 80 ? 0 : g > 150 && r < 80 && b < 80 ? 1 : b > 150 && r < 80 && g < 80 ? 2 : -1;
  return strongest == number % 3 ? number : -1;
}

}  // namespace videotest
