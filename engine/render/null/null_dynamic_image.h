#pragma once
// A dynamic image of the null device: its "texture" is width x height texels
// in memory that Update overwrites, so tests can read back what was filled in.

#include <cstdint>
#include <vector>

#include "engine/render/dynamic_image.h"

class NullDynamicImage : public DynamicImage {
 public:
  using DynamicImage::DynamicImage;

  bool SetAsTexture(uint32_t) override { return true; }
  Surface* GetSurface() override { return nullptr; }
  bool Update(const uint32_t* pixels) override;
  void ReleaseTexture() override { m_Pixels = std::vector<uint32_t>(); }
  bool Restore() override;
  bool HasTexture() override { return !m_Pixels.empty(); }
  // Black texels of the image's size.
  bool CreateTexture() override;

  std::vector<uint32_t> m_Pixels;
};
