/*
 * Keeps one dynamic texture that shows a video stream. CreateTexture sizes it from the base
 * class's plan and clears it, SynchTexture converts the current frame straight into its locked
 * memory, and SetAsTexture binds it. ReleaseTexture drops the uploaded flag along with the
 * texture, so HasFrame is false until a later upload succeeds.
 */
#include "engine/render/dx9/dx9_theora.h"

#include "engine/platform/gpu/device.h"
#include "engine/render/dx9/dx9_graphics.h"
#include "engine/render/dx9/dx9_surface.h"
#include "engine/util/logger.h"

DX9Theora::~DX9Theora() {
  TheoraStream::ReleaseClip();
  ReleaseTexture();
}

bool DX9Theora::SetAsTexture(uint32_t stage) {
  gpu::Device* device = DX9Surface::Device();
  // Without a texture or device the stage keeps its earlier binding and the result is still true;
  // HasFrame tells whether there is a picture.
  if (m_Texture && device) device->SetTexture(stage, m_Texture.get());
  return true;
}

void DX9Theora::ReleaseClip() {
  TheoraStream::ReleaseClip();
  ReleaseTexture();
}

void DX9Theora::Recreate() {
  ReleaseTexture();
  TheoraStream::Recreate();
}

void DX9Theora::ReleaseTexture() {
  m_Texture.reset();
  m_Uploaded = false;
  m_HalfSize = false;
}

void DX9Theora::CreateTexture() {
  ReleaseTexture();
  const uint32_t format = PlanTexture();
  gpu::Device* device = DX9Surface::Device();
  KL3_LOG(MSG_COMMENT, "Creating texture for theora surface ", m_Width, "x", m_Height, ", ", m_Name);
  const int32_t result = device ? device->CreateTexture(static_cast<uint32_t>(m_TextureWidth),
                                                        static_cast<uint32_t>(m_TextureHeight), 1, gpu::eUsage::Dynamic,
                                                        format, gpu::ePool::Default, &m_Texture)
                                : int32_t(gpu::eResult::InvalidCall);
  // A missing device ends here too, leaving m_Texture null, which SynchTexture and SetAsTexture
  // test for.
  if (result != gpu::eResult::Ok) {
    m_Texture.reset();
    KL3_LOG(MSG_ERROR, "Unable to create theora texture : ", Dx9Graphics::GetErrorText(result));
    return;
  }
  // A new texture's first lock hands out zeroed memory: sent whole, it gives
  // the texels beside the picture, which no frame writes, their black.
  gpu::Texture::LockedRect rect;
  if (m_Texture->LockRect(0, &rect, 0) == gpu::eResult::Ok) m_Texture->UnlockRect(0);
  ComputeScales();
}

void DX9Theora::SynchTexture() {
  if (!m_Texture || !m_Frame) return;
  gpu::Texture::LockedRect rect;
  if (m_Texture->LockRect(0, &rect, gpu::eLock::Discard) != gpu::eResult::Ok) {
    KL3_LOG(MSG_WARNING, "Unable to lock rect!");
    return;
  }
  // The texels are made in the staging memory itself, and only the picture goes.
  CopyFrame(rect.m_Bits);
  // A failed unlock makes HasFrame false, while a failed lock above returns early and leaves the
  // earlier value.
  m_Uploaded = m_Texture->UnlockRect(0, CoveredWidth(), CoveredHeight()) == gpu::eResult::Ok;
}
