#pragma once
// What the program draws with: a named handle on a texture surface that binds
// it to a texture stage. The image holds one use of its surface; the resource
// manager owns the surface.

#include <cstdint>
#include <string>

class Surface;
class TheoraStream;

class Image {
 public:
  Image() = default;
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // Gives the previous surface's use back, then takes the resource of the
  // name; true when a surface is bound.
  virtual bool Load(const std::string& name);
  virtual void SetSurface(Surface* surface);
  virtual bool Tick() { return true; }
  virtual bool SetAsTexture(uint32_t stage);
  virtual Surface* GetSurface() { return m_Surface; }
  // The clip this image shows, or null: asked on every draw, so no cast.
  virtual TheoraStream* AsTheoraStream() { return nullptr; }

  // The surface's depth field; 32 only for a surface not made from a file.
  uint32_t GetSurfaceDepth() const;

  std::string m_Name;
  uint32_t m_Width = 256;
  uint32_t m_Height = 256;
  Surface* m_Surface = nullptr;

 private:
  void GiveBackSurface();

  // The resource manager's generation the surface was taken in.
  uint32_t m_SurfaceGeneration = 0;
};
