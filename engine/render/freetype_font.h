#pragma once
// The scalable font kind: a face opened with FreeType from the bytes the file
// system hands out, fall-back faces for characters it lacks (the other faces
// of a collection, then the system's face for the current language), and
// glyphs rendered on demand into square cells of one texture, least recently
// used evicted first. Each texel carries the total coverage (fill and
// outline) in alpha and the fill coverage in the colour channels, so a device
// without font shaders still shows a dark outline round the fill.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"

class DynamicImage;
struct FT_FaceRec_;

// While one lives, the font files open now and every one read stay in
// memory, so a rebuild of the fonts that closes a file's last face before it
// opens the next one on that file reads and checks the file once.
class FontFileHold {
 public:
  FontFileHold();
  ~FontFileHold();
  FontFileHold(const FontFileHold&) = delete;
  FontFileHold& operator=(const FontFileHold&) = delete;
};

class FreetypeFont : public Font {
 public:
  explicit FreetypeFont(std::string name = std::string());
  ~FreetypeFont() override;

  void Load(const std::string& face, int32_t width, int32_t height, int32_t weight, int32_t charSet,
            bool dropShadow) override;
  void ReleaseResources() override { ReleaseTexture(); }
  void Reload() override;
  void Unload() override { UnloadFaces(); }
  void PrepareGlyphs(bool) override;
  FontGlyph* GetGlyph(uint16_t code) override;
  void BindGlyphTexture(bool alternate) override;

  void UnloadFaces();
  // The glyph texture: texels kept here and a device texture updated from
  // them at the end of each batch of glyph renders. Made by the first batch
  // (or the first bind), not by Load.
  virtual bool CreateTexture();
  virtual bool ReleaseTexture();
  virtual bool StartTextureCache();
  virtual bool EndTextureCache();
  // 16-bit pixels: high byte total coverage, low byte fill coverage.
  virtual bool CopyGlyphBitmap(FontGlyph* glyph, const uint16_t* bitmap, int32_t width, int32_t height,
                               int32_t xOffset, int32_t yOffset);

  // Starts reading the system's font configuration on a thread of its own, so
  // that the first font's look-up of the system's fall-back face finds it read.
  static void ReadSystemFontsAhead();
  // Where faces not in the game's "fonts" folder are looked for.
  static void SetSystemFontsFolder(const std::string& folder);
  static const std::string& GetSystemFontsFolder();
  static std::string MapFaceName(const std::string& face);
  // The face a font whose own file is missing or damaged is drawn in (the
  // font manager's default face); empty for none.
  static void SetFallbackFace(const std::string& name);

  int32_t GetCellSize() const { return m_CellSize; }
  int32_t GetBaseline() const { return m_Baseline; }
  // Cells made by the last Load, free or not.
  int32_t GetCellCount() const { return m_CellCount; }
  size_t GetFallbackFaceCount() const { return m_Fallbacks.size(); }
  // The bytes a fall-back face is read from (shared between fonts on one file).
  const std::vector<uint8_t>* GetFallbackFaceBytes(size_t i) const {
    return i < m_Fallbacks.size() ? m_Fallbacks[i].m_Bytes.get() : nullptr;
  }
  // The bytes the font's own face is read from (shared between fonts on one file).
  const std::vector<uint8_t>* GetFaceBytes() const { return m_PrimaryBytes.get(); }
  bool HasFace() const { return m_Primary != nullptr; }
  const std::string& GetFacePath() const { return m_FacePath; }
  // Texel rows of the glyph texture, 0xAARRGGBB; empty until a glyph needed
  // the texture.
  const std::vector<uint32_t>& GetTexels() const { return m_Texels; }
  DynamicImage* GetTexture() const { return m_Texture.get(); }

 private:
  struct Face {
    FT_FaceRec_* m_Face = nullptr;
    std::shared_ptr<std::vector<uint8_t>> m_Bytes;  // FreeType reads the face from them
    int32_t m_CellHeight = 0;
    int32_t m_Baseline = 0;
  };

  bool InitFreeType(const std::string& name);
  bool LoadFace(const std::string& name);
  void LoadAltFace(int32_t width, int32_t height);
  void SetCharMap(int32_t charSet, FT_FaceRec_* face);
  void SetPixelSizes(FT_FaceRec_* face, int32_t width, int32_t height, int32_t* cellHeight, int32_t* baseline);
  FontGlyph* GetFreeGlyph(uint16_t code);
  bool LoadGlyph(FT_FaceRec_* face, uint16_t code, int32_t loadFlags);
  // Renders one pending record; false when no face has its character.
  bool RenderGlyph(FontGlyph* glyph, int32_t loadFlags);
  void CloseFace(Face& face);

  std::vector<FontGlyph*> m_FreeCells;
  int32_t m_CellSize = 0;
  int32_t m_Baseline = 0;
  int32_t m_PendingCount = 0;
  int32_t m_CellCount = 0;
  FT_FaceRec_* m_Primary = nullptr;
  std::shared_ptr<std::vector<uint8_t>> m_PrimaryBytes;
  std::string m_FacePath;
  std::vector<Face> m_Fallbacks;
  bool m_Counted = false;
  float m_LastFreeGlyphTime = -1.0f;
  bool m_OverloadArmed = true;

  std::unique_ptr<DynamicImage> m_Texture;
  std::vector<uint32_t> m_Texels;
  bool m_TextureOpen = false;
};
