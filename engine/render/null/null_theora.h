#pragma once
// A video stream of the null device: its "texture" is texels in memory laid
// out as the device's would be (rows m_TextureWidth apart, 16 or 32 bits), so
// tests can read back what a frame became.

#include <cstdint>
#include <vector>

#include "engine/render/theora_stream.h"

class NullTheora : public TheoraStream {
 public:
  ~NullTheora() override;

  void ReleaseClip() override;
  void Recreate() override;
  bool HasFrame() override { return !m_Texels.empty() && m_Uploaded && m_Frame; }
  void CreateTexture() override;
  void SynchTexture() override;
  void ReleaseTexture() override;

  // The texture's bytes; the format the device would have been asked for.
  std::vector<uint8_t> m_Texels;
  uint32_t m_Format = 0;
  int32_t m_Uploads = 0;
};
