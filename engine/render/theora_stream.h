#pragma once
// A video clip as an image: the texture shows the clip's current frame. What
// the callers of a stream rely on: a frame test, the used part of the texture,
// the alpha picture packed beside the colour picture, and a bounded wait for
// the first frame. The graphics device makes streams (CreateTheoraStream);
// the backends fill the texture.

#include <cstdint>

#include "engine/render/image.h"

class TheoraStream : public Image {
 public:
  TheoraStream() = default;
  ~TheoraStream() override = default;

  virtual bool HasFrame() { return m_Frame != nullptr; }
  virtual void CreateTexture() = 0;
  virtual void SynchTexture() = 0;
  virtual void ReleaseTexture() = 0;

  // True once a frame is queued, trying so many times that far apart; a
  // stream without a clip has nothing to wait for.
  bool WaitForFrame(int32_t /*sleepMilliseconds*/, int32_t /*tries*/) { return false; }

  uint32_t* m_Frame = nullptr;
  float m_UScale = 1.0f;  // part of the texture width the picture covers
  float m_VScale = 1.0f;
  // The frame holds the picture in its left half and its alpha, as grey, in the right.
  bool m_HasAlpha = false;
};
