#include "engine/render/image.h"

#include "engine/render/surface.h"
#include "engine/res/res_generation.h"
#include "engine/res/res_man.h"

Image::~Image() { GiveBackSurface(); }

void Image::GiveBackSurface() {
  // At exit, or after the manager deleted every resource, the surface is gone already.
  if (m_Surface && res::ResMan::IsAlive() && res::ResourceGeneration() == m_SurfaceGeneration) --m_Surface->m_RefCount;
}

bool Image::Load(const std::string& name) {
  GiveBackSurface();
  m_Name = name;
  res::TWKResourceFile* resource = res::ResMan::Instance().Get(name);
  // Only textures can be drawn; another kind under an image name binds nothing.
  Surface* surface = resource && resource->m_ResourceType == res::eResourceType::Texture
                         ? static_cast<Surface*>(resource)
                         : nullptr;
  SetSurface(surface);
  return m_Surface != nullptr;
}

void Image::SetSurface(Surface* surface) {
  m_Surface = surface;
  m_SurfaceGeneration = res::ResourceGeneration();
  if (!surface) return;
  ++surface->m_RefCount;
  m_Width = surface->m_Width;
  m_Height = surface->m_Height;
}

bool Image::SetAsTexture(uint32_t stage) {
  if (m_Surface) m_Surface->SetAsTexture(stage);
  return true;
}

uint32_t Image::GetSurfaceDepth() const { return m_Surface ? m_Surface->m_Depth : 0; }
