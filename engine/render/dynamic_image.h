#pragma once
// An image whose texture its owner fills at run time (video frames and the
// like) instead of loading it from a file. Every live one is listed, so the
// device can make them all let go of their textures before a reset.

#include <cstdint>
#include <vector>

#include "engine/render/image.h"

class DynamicImage : public Image {
 public:
  static constexpr uint32_t kTypeTag = 0x64796E78;  // 'dynx'

  DynamicImage(uint16_t width, uint16_t height, uint16_t bitsPerPixel);
  ~DynamicImage() override;

  // Makes the texture; the image takes the name "dynamic" and no surface, so
  // this gives false.
  bool Load(const std::string& name) override;
  bool Tick() override { return false; }
  bool SetAsTexture(uint32_t stage) override = 0;

  virtual uint32_t GetTypeTag() { return kTypeTag; }
  // Width x height texels 0xAARRGGBB, tightly packed.
  virtual bool Update(const uint32_t* pixels) = 0;
  virtual void ReleaseTexture() {}
  virtual bool Restore() { return false; }
  virtual bool HasTexture() { return true; }
  virtual bool CreateTexture() = 0;

  // Every live dynamic image, in construction order.
  static std::vector<DynamicImage*>& List();

  // 16, 24 or 32; anything else is taken as 32.
  uint32_t m_BitsPerPixel = 32;
};
