#pragma once
// A texture resource: the resource manager makes one for an image file name,
// reads the file's bytes and hands them over; the concrete class turns them
// into a device texture and frees the bytes. Pictures whose sides are not
// powers of two sit in the top-left corner of a padded texture; GetPadding
// tells the texture-coordinate code how much was added.

#include <cstdint>
#include <string>

#include "engine/res/twk_resource_file.h"

class AlphaMask;

class Surface : public res::TWKResourceFile {
 public:
  Surface();
  ~Surface() override;

  void Reload() override;
  void InitializeResource() override;
  void ReleaseResource() override;
  void CacheResource() override;
  virtual bool SetAsTexture(uint32_t stage) = 0;
  virtual AlphaMask* CreateAlphaMask() = 0;
  // The mask always has the texture's own size.
  virtual AlphaMask* CreateAlphaMaskSized(uint32_t width, uint32_t height);
  // width x height texels 0xAARRGGBB, row by row; the caller deletes the array.
  virtual uint32_t* GetPixels() = 0;
  // width x height x 4 floats: blue, green, red, alpha, each 0..255.
  virtual float* GetPixelsFloat() = 0;
  virtual void GetMemoryUsage(uint32_t* total, uint32_t* texture, uint32_t* other1, uint32_t* other2) = 0;
  void GetTextureSize(uint32_t* width, uint32_t* height) override {
    *width = m_Width;
    *height = m_Height;
  }
  virtual bool SaveToFile(const std::string& path, const std::string& extension);
  virtual void InitTexture() = 0;

  void GetPadding(uint32_t* dx, uint32_t* dy) const;

  // Makes the resource manager build this kind of surface for jpg, tga, bmp,
  // dds and png. Only a change of kind registers again, so a program that
  // keeps to one backend registers once.
  static void RegisterConstructor(res::TWKResourceFile* (*create)());

  uint32_t m_ImageWidth = 0;
  uint32_t m_ImageHeight = 0;
  uint32_t m_Width = 256;
  uint32_t m_Height = 256;
  uint32_t m_Depth = 32;
  uint32_t m_SourceBytes = 0;
  bool m_IsCubeMap = false;
  bool m_Mipmapped = false;
  bool m_Keep = false;

 protected:
  // The release shared by every surface: the file data goes, the state becomes released.
  void DropFileData();
};
