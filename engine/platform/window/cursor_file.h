#pragma once
// Readers for the two pointer file kinds: a still cursor (an icon directory
// whose first image is a BMP or PNG picture, with a hot spot) and an animated
// one (a RIFF "ACON" file: a header, per-step rates, a step sequence and
// still-cursor frames). Damaged files are refused with a log line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct CursorImage {
  uint32_t m_Width = 0;
  uint32_t m_Height = 0;
  int32_t m_HotX = 0;
  int32_t m_HotY = 0;
  std::vector<uint32_t> m_Pixels;  // ARGB, top row first
};

struct CursorAnimation {
  std::vector<CursorImage> m_Frames;
  // One entry per step: the frame shown and for how many seconds.
  std::vector<uint32_t> m_Sequence;
  std::vector<float> m_Durations;
};

bool ReadStillCursor(const uint8_t* data, size_t size, const std::string& name, CursorImage* out);
bool ReadAnimatedCursor(const uint8_t* data, size_t size, const std::string& name, CursorAnimation* out);
// Either kind, told apart by the first bytes; a still cursor is one step.
bool ReadCursor(const uint8_t* data, size_t size, const std::string& name, CursorAnimation* out);

}  // namespace platform
