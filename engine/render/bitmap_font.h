#pragma once
// A font whose glyphs are rectangles of one pre-drawn image, described by a
// script that sets Offset, PreOffset, Img, AltImg and the glyph list Font.

#include <memory>
#include <string>

#include "engine/render/font.h"

class Image;

class BitmapFont : public Font {
 public:
  explicit BitmapFont(std::string name = std::string());
  ~BitmapFont() override;

  // The face argument is the font file; the rest is the file's to say.
  bool Setup(const std::string& face, int32_t width, int32_t height, bool dropShadow, uint8_t setupByte,
             int32_t weight) override;
  void SetAltImage(const std::string& file) override;
  void Load(const std::string&, int32_t, int32_t, int32_t, int32_t, bool) override {}
  bool IsBitmapFont() const override { return true; }
  void ReleaseResources() override;
  void Reload() override;
  void BindGlyphTexture(bool alternate) override;

  // Reads the font file: false when it does not run or names no usable image.
  bool LoadFile(const std::string& file);

  Image* GetImage() const { return m_Image.get(); }
  Image* GetAltImage() const { return m_AltImage.get(); }

  std::string m_ImageFile;
  std::string m_AltImageFile;
  std::string m_FontFile;

 private:
  std::unique_ptr<Image> m_Image;
  std::unique_ptr<Image> m_AltImage;
};
