#pragma once
// A texture resource without a device, for tests of what sits above surfaces.

#include "engine/render/surface.h"

namespace testres {

// A texture whose picture is square, its side the file's first byte; a file
// that starts with '!' does not decode.
class FakeTexture : public Surface {
 public:
  static inline int s_Inits = 0;
  void InitTexture() override {
    ++s_Inits;
    if (m_FileData.m_Data[0] == '!') {
      m_LoadState = res::eLoadState::Failed;
      return;
    }
    m_Width = m_Height = m_FileData.m_Data[0];
    m_LoadState = res::eLoadState::Ready;
  }
  void ReleaseResource() override {
    ++m_Releases;
    Surface::ReleaseResource();
  }
  bool SetAsTexture(uint32_t) override {
    ++m_Binds;
    return true;
  }
  AlphaMask* CreateAlphaMask() override { return nullptr; }
  uint32_t* GetPixels() override { return nullptr; }
  float* GetPixelsFloat() override { return nullptr; }
  void GetMemoryUsage(uint32_t* total, uint32_t* texture, uint32_t* other1, uint32_t* other2) override {
    *texture = m_Width * m_Height * 4;
    *other1 = m_Width;
    *other2 = 0;
    *total = *texture + *other1 + *other2;
  }
  int m_Releases = 0;
  int m_Binds = 0;
};

inline res::TWKResourceFile* MakeFakeTexture() { return new FakeTexture(); }

}  // namespace testres
