#pragma once
// Biped (skeletal) animations: bones, each drawn as one sprite stretched along
// it, moved through key poses sampled at 30 frames per second. The set owns
// them; instances point at them for the rest of the run.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace bones {

// The same 16 bytes in memory and in compiled files.
struct BipedFrame {
  static constexpr uint8_t kVisible = 1;

  float m_Rotation = 0.0f;  // degrees; 0 points up the screen
  float m_X = 0.0f;         // pixels from the instance position
  float m_Y = 0.0f;
  uint8_t m_Flags = kVisible;
  uint8_t m_Pad[3] = {0, 0, 0};

  bool IsVisible() const { return (m_Flags & kVisible) != 0; }
};
static_assert(sizeof(BipedFrame) == 16, "BipedFrame is the stored 16-byte frame");

struct BipedBone {
  // Frame i's position in screen units (x still carrying an extra H/W that the
  // drawing takes off again) and its rotation in degrees. Past the end, i wraps
  // when looping and stays on the last frame otherwise. A bone without frames
  // rests at the origin pointing up.
  void GetFrame(int32_t i, math::Vec2* position, float* rotation, bool loop) const;
  // Between frames trunc(t) and the next, t in frames: the position blended and
  // the unit direction blended and normalised.
  void GetPoseAt(float t, math::Vec2* position, math::Vec2* direction, bool loop) const;
  // The visible bit of frame i modulo the bone's own frame count; a bone
  // without frames is never shown.
  bool IsVisibleAt(int32_t i) const;

  uint32_t m_NameHash = 0;  // case-insensitive
  std::string m_Name;
  std::string m_Image;
  float m_Height = 0.0f;  // pixels, for hit tests
  int16_t m_SortNormal = 0;
  int16_t m_SortMirrored = 0;
  std::vector<BipedFrame> m_Frames;

  int32_t GetFrameCount() const { return static_cast<int32_t>(m_Frames.size()); }
};

struct BipedAnimation {
  // Seconds per frame as the sources count them, in single precision.
  static constexpr float kFrameTime = 0.033333335f;
  // Name fields of the compiled files hold 63 characters and a NUL.
  static constexpr uint32_t kNameField = 64;
  static constexpr float kNoBoundsMin = 10000.0f;
  static constexpr float kNoBoundsMax = -10000.0f;

  // 63 characters of a longer text, taken from its tail the way the name
  // fields keep them: from index len - 65 up to and including len - 3.
  static std::string KeepTail(const std::string& text);
  void WidenBounds(float x, float y);

  std::string m_Name;
  std::string m_Source;
  std::vector<BipedBone> m_Bones;
  float m_Length = 0.0f;  // seconds
  int32_t m_FrameCount = 0;
  float m_MinX = kNoBoundsMin;  // pixels, over every bone position of every frame
  float m_MinY = kNoBoundsMin;
  float m_MaxX = kNoBoundsMax;
  float m_MaxY = kNoBoundsMax;
};

}  // namespace bones
