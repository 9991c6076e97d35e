#pragma once
// A video scene: a cutscene of keyframed objects over one clock, the entry
// kind "video" of the entry caches. Its objects, file and playback come with
// the video scenes themselves; what stands here is what its users drive
// through the entry already: the clock, the frame count, the view pan and
// zoom that place it, the mirror flag and the colour.

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/cutscene/vfx_entry.h"

namespace cutscene {

class Video : public VFXEntry {
 public:
  std::string GetEntryType() const override { return "video"; }
  Video* AsVideo() override { return this; }

  // The frame the clock stands in, rounded up; a clock without a frame time
  // stands at the end.
  int32_t GetFrame() const {
    return m_FrameTime > 0.0f ? static_cast<int32_t>(std::ceil(m_Time / m_FrameTime)) : m_FrameCount;
  }
  bool IsFinished() const { return GetFrame() >= m_FrameCount; }
};

}  // namespace cutscene
