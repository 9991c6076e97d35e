#pragma once
// The drawable image of widgets, effects and board pieces: a named sprite of
// the sprite set (sharing its image and stepping through its frames) or an
// image file of its own, with its own placement in screen units, colour,
// rotation and texture rectangle. Owners embed it by value.

#include <cstdint>
#include <string>

#include "engine/math/vector.h"

class AlphaMask;
class Image;
class Surface;
struct Vertex2D;

namespace ui {

class SpriteInstance;

// Draws the first count vertices of the shared 2-D scratch array with the
// image and a sprite's blending and filtering; false without an image, a
// device or vertices.
bool DrawScratchVertices(Image* image, bool additive, bool pointFiltering, uint32_t count);

class UISprite {
 public:
  UISprite() = default;
  ~UISprite();
  UISprite(const UISprite&) = delete;
  UISprite& operator=(const UISprite&) = delete;

  // A sprite-set name, or an image file with a three-letter extension; an
  // empty name lets everything go.
  void SetImage(const std::string& name);
  // The image at its native size; the given rectangle applies when any of its
  // values is not negative. False for an empty name.
  bool Set(const std::string& name, const math::Vec2& texTopLeft, const math::Vec2& texBottomRight, bool additive);
  // The sprite named like the file (without folder and extension) when there
  // is one, else the file itself.
  bool SetFromPath(const std::string& path, bool additive, bool withAlphaMask);
  void ReleaseImage();
  // Takes the picture of its name again (after the device or the set changed).
  void ReloadImage();
  void Setup(const math::Vec2& position, const math::Vec2& size, float rotation, uint32_t colour);
  void SetColor(uint32_t colour) { m_Colour = colour; }
  void SetAnimTime(float seconds) { m_AnimTime = seconds; }
  // Steps the animation; true while it runs. A name without an image is tried again.
  bool Tick(float step);
  void RefreshLocalized();
  float GetAnimDuration() const;
  void GetSize(math::Vec2* size, float scale) const;
  void GetTexRectSize(math::Vec2* size) const;
  // The rectangle as drawn: half-texel inset and mirror applied.
  void GetTexRect(math::Vec2* topLeft, math::Vec2* bottomRight) const;

  bool Render();
  // Turned by the rotation about the position, which is the centre here.
  bool RenderRotated();
  bool RenderClipped(const math::Vec2& clipMin, const math::Vec2& clipMax);
  // Copies of the sprite (or of the given tile size) over the region.
  bool RenderTiled(const math::Vec2& regionMin, const math::Vec2& regionMax, const math::Vec2* tileSize);
  bool RenderAboutPivot(const math::Vec2& pivot, bool rotate, bool turn, float extraAngle);
  // The six vertices of the part inside the rectangle, not drawn.
  uint32_t BuildClippedQuad(Vertex2D* out, const math::Vec2& clipMin, const math::Vec2& clipMax) const;
  bool BindTexture(uint32_t stage);
  bool BindSurface(bool keep);
  std::string GetImageName() const;
  void ReleaseImageData();

  bool HitTest(const math::Vec2& point, bool rotated, float scale) const;
  bool HitTestAlpha(const math::Vec2& point, bool rotated, float scale) const;
  void BuildAlphaMask();
  void RestoreAlphaMask();

  // The image drawn: the sprite instance's, else the sprite's own.
  Image* GetImage() const;
  Surface* GetSurface() const;
  SpriteInstance* GetInstance() const { return m_Instance; }
  // An image of its own, or a sprite of the set (loaded or not yet).
  bool HoldsImage() const { return GetImage() != nullptr || m_Instance != nullptr; }
  const std::string& GetName() const { return m_Name; }
  AlphaMask* GetAlphaMask() const { return m_AlphaMask; }
  int32_t GetLoopCount() const { return m_LoopCount; }
  float GetAnimTime() const { return m_AnimTime; }
  bool OwnsImage() const { return m_OwnsImage; }

  math::Vec2 m_TexTopLeft{0.0f, 0.0f};
  math::Vec2 m_TexBottomRight{1.0f, 1.0f};
  math::Vec2 m_HalfTexel{0.0f, 0.0f};
  math::Vec2 m_Position{0.0f, 0.0f};
  math::Vec2 m_Size{0.0f, 0.0f};
  uint32_t m_Colour = 0xFFFFFFFFu;
  float m_Rotation = 0.0f;
  bool m_Additive = false;
  bool m_PointFiltering = false;
  bool m_Inset = true;
  bool m_ForceInset = false;
  bool m_Mirror = false;   // texture turned left for right
  bool m_MirrorY = false;  // and top for bottom
  int32_t m_QuarterTurns = 0;
  bool m_Paused = false;
  bool m_Loop = true;

 private:
  // Drops the instance or deletes the own image; the mask stays.
  void DropImage();
  void DestroyAlphaMask();
  bool InsetApplies() const;
  // Draws the first count vertices of the scratch array with the sprite's states.
  bool DrawScratch(uint32_t count);
  bool TestAlphaNear(int32_t x, int32_t y, float scale) const;

  Image* m_OwnImage = nullptr;
  std::string m_Name;
  bool m_OwnsImage = false;
  bool m_Localized = false;
  SpriteInstance* m_Instance = nullptr;
  float m_AnimTime = 0.0f;
  int32_t m_LoopCount = 0;
  AlphaMask* m_AlphaMask = nullptr;
};

}  // namespace ui
