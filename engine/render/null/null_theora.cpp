/*
 * Keeps a video stream's texture as a byte vector: CreateTexture sizes it from the base class's
 * plan, and SynchTexture copies the current frame in.
 */
#include "engine/render/null/null_theora.h"

#include "engine/platform/gpu/gpu_types.h"

NullTheora::~NullTheora() {
  TheoraStream::ReleaseClip();
  ReleaseTexture();
}

void NullTheora::ReleaseClip() {
  TheoraStream::ReleaseClip();
  ReleaseTexture();
}

void NullTheora::Recreate() {
  ReleaseTexture();
  TheoraStream::Recreate();
}

void NullTheora::ReleaseTexture() {
  m_Texels = std::vector<uint8_t>();
  // Makes HasFrame() false until SynchTexture copies a frame again.
  m_Uploaded = false;
  m_HalfSize = false;
}

void NullTheora::CreateTexture() {
  ReleaseTexture();
  m_Format = PlanTexture();
  // A 64 x 32 texture takes 4096 bytes in R5G6B5, otherwise 8192.
  const size_t texel = m_Format == gpu::eFormat::R5G6B5 ? 2 : 4;
  m_Texels.assign(static_cast<size_t>(m_TextureWidth) * static_cast<size_t>(m_TextureHeight) * texel, 0);
  ComputeScales();
}

void NullTheora::SynchTexture() {
  if (m_Texels.empty() || !m_Frame) return;
  CopyFrame(m_Texels.data());
  m_Uploaded = true;
  ++m_Uploads;
}
