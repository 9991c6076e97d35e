#pragma once
// Textures drawn through a regular mesh whose vertices move and fade one by
// one: the plain grid, the swirl that twists its interior around the centre
// (the swirl screen transition), and the alpha grid that clears zones of a
// dark picture (the light scene without render targets).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_sprite.h"
#include "engine/vfx/effect_man.h"

class ImageCache;

namespace vfx {

class VFXVertGrid : public SFXSet {
 public:
  // Position and rest in grid units (0..1 across the grid), tex a fraction of
  // the texture rectangle.
  struct Vertex {
    math::Vec2 position;
    math::Vec2 rest;
    math::Vec2 tex;
    math::Vec4 colour;
  };
  static_assert(sizeof(Vertex) == 40, "a grid vertex is ten floats");

  // Called with the built screen vertices before each draw.
  using VertexHook = void (*)(Vertex2D* vertices, uint32_t count, int32_t reserved, void* user);

  explicit VFXVertGrid(EffectMan* owner);
  ~VFXVertGrid() override;

  void Render(const math::Vec2& origin, float scale) override;
  void Tick(float /*dt*/) override {}
  // Cells across and down; the grid has one vertex more each way. Either 0
  // keeps the grid as it is, and so does a mesh too big to draw in one call.
  virtual void SetSize(int32_t cellColumns, int32_t cellRows);
  virtual void DebugDraw(const math::Vec2& origin, float scale);
  // The alpha of the cell under the point, blended from its corners, above the threshold.
  virtual bool HitTest(const math::Vec2& point, float threshold);
  virtual void ResetVertices();
  virtual void PreBind() {}
  virtual void PostBind() {}
  virtual bool FixWinding() const { return false; }
  virtual bool UseStrip() const { return true; }

  // The texture the next Render draws with; null binds none.
  void SetSpriteTexture(ui::UISprite* sprite, const math::Vec2& uv0, const math::Vec2& uv1);
  void SetCacheTexture(ImageCache* cache, const math::Vec2& uv0, const math::Vec2& uv1);

  // What Render hands to the device: the screen vertices and indices it would
  // draw, false (and nothing written) without vertices.
  bool BuildMesh(const math::Vec2& origin, float scale, Vertex2D* vertices, uint16_t* indices,
                 uint32_t* indexCount) const;
  uint32_t VertexCount() const { return static_cast<uint32_t>(m_Columns * m_Rows); }
  Vertex& At(int32_t column, int32_t row) { return m_Vertices[static_cast<size_t>(row * m_Columns + column)]; }
  const Vertex& At(int32_t column, int32_t row) const {
    return m_Vertices[static_cast<size_t>(row * m_Columns + column)];
  }

  math::Vec2 m_Origin{0.0f, 0.0f};
  math::Vec2 m_Size{1.0f, 1.0f};
  math::Vec2 m_UV0{0.0f, 0.0f};
  math::Vec2 m_UV1{1.0f, 1.0f};
  math::Vec4 m_Colour{1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<Vertex> m_Vertices;
  int32_t m_Columns = 0;
  int32_t m_Rows = 0;
  VertexHook m_VertexHook = nullptr;
  void* m_HookData = nullptr;
  // The hook data is a block of plain bytes from operator new when owned.
  bool m_OwnsHookData = false;

 private:
  // Stage 0 gets the sprite's image, else the cache, else no texture, between PreBind and PostBind.
  void Bind(ui::UISprite* sprite, ImageCache* cache);
};

class VFXSwirlGrid : public VFXVertGrid {
 public:
  explicit VFXSwirlGrid(EffectMan* owner) : VFXVertGrid(owner) {}

  // A duration of 0 or less keeps the timer; restart twists from none at once.
  void Start(float duration, bool reverse, bool restart);
  void Tick(float dt) override;
  bool FixWinding() const override { return true; }
  bool UseStrip() const override { return false; }

  math::Counter m_Timer{1.0f};
  bool m_Reverse = false;
  float m_MaxAngle = 180.0f;  // degrees at the centre at full progress
};

class VFXAlphaGrid : public VFXVertGrid {
 public:
  struct Zone {
    math::Vec2 position;
    float radius = 0.0f;
    float inner = 0.0f;  // fraction of the radius that is fully clear
    float scale = 1.0f;
    float intensity = 0.0f;
    // When it has an image, the zone is the image's opaque area.
    std::unique_ptr<ui::UISprite> sprite;
    bool enabled = true;
    math::Vec2 corner1;
    math::Vec2 corner2;
    bool rectMode = false;
  };

  explicit VFXAlphaGrid(EffectMan* owner) : VFXVertGrid(owner) {}
  ~VFXAlphaGrid() override;

  // Null for a radius below 0.00001.
  Zone* AddZone(const math::Vec2& position, float radius, float inner);
  // A zone of another grid changes nothing; with destroy the zone is freed.
  void RemoveZone(Zone* zone, bool destroy);
  void Recompute();
  void PreBind() override;

  std::vector<Zone*> m_Zones;
  bool m_Invert = false;
  bool m_Dirty = true;
};

}  // namespace vfx
