#pragma once
// A video stream on the device: a dynamic texture in the default pool, written
// once per new frame through a discarding lock.

#include <memory>

#include "engine/render/theora_stream.h"

namespace gpu {
class Texture;
}

class DX9Theora : public TheoraStream {
 public:
  ~DX9Theora() override;

  bool SetAsTexture(uint32_t stage) override;
  void ReleaseClip() override;
  void Recreate() override;
  bool HasFrame() override { return m_Texture && m_Uploaded && m_Frame; }
  void CreateTexture() override;
  void SynchTexture() override;
  void ReleaseTexture() override;

  gpu::Texture* GetTexture() const { return m_Texture.get(); }

 private:
  std::unique_ptr<gpu::Texture> m_Texture;
};
