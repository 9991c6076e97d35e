/*
 * Drives the load states shared by texture surfaces and leaves decoding to the subclass's
 * InitTexture. A released surface is read again through the resource manager's base class, and
 * once bytes are held they are decoded and then freed. Releasing returns to the state from which
 * the next use can reload.
 */
#include "engine/render/surface.h"

#include "engine/render/graphics.h"
#include "engine/res/res_man.h"
#include "engine/util/logger.h"

Surface::Surface() { m_ResourceType = res::eResourceType::Texture; }

Surface::~Surface() {
  m_SourceBytes = 0;
  if (!m_Keep) {
    m_FileData.Clear();
    m_LoadState = res::eLoadState::Released;
  }
}

void Surface::Reload() {
  ReleaseResource();
  CacheResource();
}

void Surface::CacheResource() { TWKResourceFile::CacheResource(); }

void Surface::InitializeResource() {
  if (m_LoadState == res::eLoadState::Released) {
    // Reading the file again comes back here with the bytes.
    CacheResource();
    return;
  }
  if (m_LoadState == res::eLoadState::DataHeld) {
    // If the bytes are still missing after this read, InitTexture is not called.
    if (m_FileData.m_Size == 0) CacheResource();
    if (m_FileData.m_Size != 0) {
      InitTexture();
      // Cleared only after InitTexture, which decodes from these bytes.
      m_FileData.Clear();
    }
    return;
  }
  KL3_LOG(MSG_WARNING, "Surface ", m_Path, " not yet loaded!");
}

void Surface::DropFileData() {
  m_SourceBytes = 0;
  m_FileData.Clear();
  m_LoadState = res::eLoadState::Released;
}

void Surface::ReleaseResource() {
  if (m_Keep) {
    m_SourceBytes = 0;
    return;
  }
  DropFileData();
}

AlphaMask* Surface::CreateAlphaMaskSized(uint32_t, uint32_t) { return CreateAlphaMask(); }

bool Surface::SaveToFile(const std::string&, const std::string&) {
  KL3_LOG(MSG_ERROR, "Save texture functionality not yet implemented on this platform");
  return false;
}

void Surface::GetPadding(uint32_t* dx, uint32_t* dy) const {
  *dx = 0;
  *dy = 0;
  // An image size of zero means no padding. A 100 x 60 picture in a 128 x 64 texture gives 28 and
  // 4.
  if (m_ImageWidth != 0 && m_ImageHeight != 0) {
    *dx = m_Width - m_ImageWidth;
    *dy = m_Height - m_ImageHeight;
  }
}

// The last constructor is remembered across all surfaces, so a repeated call returns before
// touching the manager.
void Surface::RegisterConstructor(res::TWKResourceFile* (*create)()) {
  static res::TWKResourceFile* (*s_Registered)() = nullptr;
  if (s_Registered == create) return;
  s_Registered = create;
  res::ResMan& rm = res::ResMan::Instance();
  for (const char* extension : {"jpg", "tga", "bmp", "dds", "png"}) rm.AddResourceConstructor(create, extension);
  rm.SetFrameCounter(&Graphics::Screen().m_FrameCounter);
  KL3_LOG(MSG_INIT, "File formats registered for surface");
}
