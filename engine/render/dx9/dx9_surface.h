#pragma once
// The surface of the device: its texture is made from the file's bytes by the
// image decoders of the device layer, padded to powers of two where needed.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/surface.h"

namespace gpu {
class Device;
class Texture;
struct PlainSurface;
}  // namespace gpu

class DX9Surface : public Surface {
 public:
  DX9Surface() = default;
  ~DX9Surface() override;

  void ReleaseResource() override;
  bool SetAsTexture(uint32_t stage) override;
  AlphaMask* CreateAlphaMask() override;
  uint32_t* GetPixels() override;
  float* GetPixelsFloat() override;
  void GetMemoryUsage(uint32_t* total, uint32_t* texture, uint32_t* other1, uint32_t* other2) override;
  bool SaveToFile(const std::string& path, const std::string& extension) override;
  void InitTexture() override;

  // Registers the surface with the resource manager for jpg, tga, bmp, dds and png.
  static void RegisterFormats();
  static res::TWKResourceFile* Create();
  // The device the surfaces live on: the graphics instance's, when there is one.
  static gpu::Device* Device();

  // Set for good by the application, and by the sprite-set loader around single images.
  static bool s_ForceMipmaps;
  static uint8_t s_SolidAlphaThreshold;
  static uint32_t s_FilesWithMipmaps;

  gpu::Texture* GetTexture() const { return m_Texture.get(); }

  std::unique_ptr<gpu::Texture> m_Texture;
  uint32_t m_Format = 0;

 private:
  // Level 0 as 32-bit texels, for the formats that can be read back.
  bool ReadLevel0(gpu::PlainSurface* out, bool forMask);
  void ReleaseTexture();
};
