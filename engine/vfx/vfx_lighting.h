#pragma once
// Darkness with lights: a light map cleared to an ambient colour, lit by
// light sprites and multiplied over the finished frame; and the front end
// over it that falls back to a black picture drawn through an alpha grid
// where the device has no render targets. Positions are normalised screen units.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/ui_sprite.h"
#include "engine/vfx/vfx_vertgrid.h"

class Graphics;
class ImageCache;

namespace vfx {

class LightingScene {
 public:
  struct Light {
    LightingScene* scene = nullptr;
    bool rectMode = false;  // placed untransformed at position with size
    math::Vec2 position;
    math::Vec2 size;
    bool enabled = true;
    uint32_t colour = 0;  // ARGB: tint and base alpha
    float alpha = 1.0f;
    std::string imageName;
    ui::UISprite sprite;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool pulse = false;
    float pulseFrequency = 1.0f;
    float pulseAmplitude = 1.0f;
    float pulsePhase = 0.0f;
    // Kept for the owner; the scene never reads them.
    uint8_t flagA = 1;
    uint8_t flagB = 0;

    // Its box overlaps the light map's unit square.
    bool IsVisible(const math::Vec2& origin, float scale) const;
    void Draw(const math::Vec2& origin, float scale);
  };

  LightingScene() = default;
  ~LightingScene();
  LightingScene(const LightingScene&) = delete;
  LightingScene& operator=(const LightingScene&) = delete;

  // Without a device or render targets there is no light map, and every
  // later call that needs one does nothing.
  void Init(int32_t width, int32_t height, int32_t format);
  Light* AddLight(const std::string& imageName, const math::Vec2& position, uint32_t colour, uint8_t flagB);
  // A light of another scene changes nothing.
  void RemoveLight(Light* light);
  // The light map goes back to the pool and every light is deleted.
  void Clear();
  void SetLightAlpha(float alpha);
  // Before the scene is drawn: the ambient colour and the visible lights into the light map.
  void RenderLights(const math::Vec2& origin, float scale);
  // After the lit part of the scene: the light map multiplied over the screen.
  void Composite();

  ImageCache* GetTarget() const { return m_Target; }

  int32_t m_Width = 1024;
  int32_t m_Height = 1024;
  int32_t m_Format = 8;
  std::vector<Light*> m_Lights;
  uint32_t m_Ambient = 0xFF090909u;
  // A scene over a picture laid out on a design screen (a board) sets that
  // screen here: a light's native size is then its image's pixels over it,
  // so the light covers the same part of the picture at every window size.
  // Zero measures the image against the render size.
  math::Vec2 m_SizeReference{0.0f, 0.0f};

 private:
  ImageCache* m_Target = nullptr;
};

class VFXLightScene;

// A light handed out by a front end; it fades in at creation and out before
// it goes, at two units of alpha a second.
class VFXLightObj {
 public:
  VFXLightObj(VFXLightScene* scene, void* handle) : m_Scene(scene), m_Handle(handle) {}
  virtual ~VFXLightObj() = default;
  VFXLightObj(const VFXLightObj&) = delete;
  VFXLightObj& operator=(const VFXLightObj&) = delete;

  virtual void SetPosition(const math::Vec2& position) = 0;
  virtual void SetScale(float scale) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void* GetHandle() = 0;
  virtual void SetRect(const math::Vec2& corner1, const math::Vec2& corner2) = 0;
  virtual void Tick(float dt);
  // The owner's mode of the light, kept with it; the scene draws every mode
  // alike. The light map keeps it in its record, where the board's own
  // lights hold theirs.
  virtual void SetMode(uint8_t mode) { m_Mode = mode; }
  virtual uint8_t GetMode() const { return m_Mode; }

  float m_Alpha = 0.0f;
  bool m_FadingOut = false;
  VFXLightScene* m_Scene;

 protected:
  void* m_Handle;

 private:
  uint8_t m_Mode = 0;
};

class VFXLightScene {
 public:
  VFXLightScene() = default;
  virtual ~VFXLightScene();
  VFXLightScene(const VFXLightScene&) = delete;
  VFXLightScene& operator=(const VFXLightScene&) = delete;

  virtual void Init(const std::string& name) = 0;
  virtual void Update(float dt) = 0;
  virtual void Render(const math::Vec2& origin, float scale) = 0;
  // Null when the light cannot be made.
  virtual VFXLightObj* AddLight(const std::string& imageName, const math::Vec2& position, uint32_t colour) = 0;
  virtual void RemoveLight(VFXLightObj* light) = 0;
  virtual void FadeOutAll();
  virtual void OnLightChanged(VFXLightObj* /*light*/) {}

  std::vector<VFXLightObj*> m_Lights;
  float m_Intensity = 1.0f;

 protected:
  // Ticks every light from the last to the first, removing those faded out.
  void TickLights(float dt);
  bool HasLight(const VFXLightObj* light) const;
  // Takes the new light object and hands it back.
  VFXLightObj* KeepLight(VFXLightObj* light);
  // Erases and deletes the light object; false when it is not one of ours.
  bool DropLight(VFXLightObj* light);
};

class VFXLightObjDefault : public VFXLightObj {
 public:
  VFXLightObjDefault(VFXLightScene* scene, LightingScene::Light* light) : VFXLightObj(scene, light) {}
  void SetPosition(const math::Vec2& position) override;
  void SetScale(float scale) override;
  void SetEnabled(bool enabled) override;
  void* GetHandle() override { return m_Handle; }
  void SetRect(const math::Vec2& corner1, const math::Vec2& corner2) override;
  void Tick(float dt) override;
  void SetMode(uint8_t mode) override { Light()->flagB = mode; }
  uint8_t GetMode() const override { return Light()->flagB; }

 private:
  LightingScene::Light* Light() const { return static_cast<LightingScene::Light*>(m_Handle); }
};

class VFXLightObjAlphaZone : public VFXLightObj {
 public:
  VFXLightObjAlphaZone(VFXLightScene* scene, VFXAlphaGrid::Zone* zone) : VFXLightObj(scene, zone) {}
  void SetPosition(const math::Vec2& position) override;
  void SetScale(float scale) override;
  void SetEnabled(bool enabled) override;
  void* GetHandle() override { return m_Handle; }
  void SetRect(const math::Vec2& corner1, const math::Vec2& corner2) override;
  void Tick(float dt) override;

 private:
  VFXAlphaGrid::Zone* Zone() const { return static_cast<VFXAlphaGrid::Zone*>(m_Handle); }
};

// The light map front end, for devices with render targets.
class VFXLightSceneDefault : public VFXLightScene {
 public:
  VFXLightSceneDefault() = default;
  ~VFXLightSceneDefault() override;

  void Init(const std::string& name) override;
  void Update(float dt) override;
  void Render(const math::Vec2& origin, float scale) override;
  VFXLightObj* AddLight(const std::string& imageName, const math::Vec2& position, uint32_t colour) override;
  void RemoveLight(VFXLightObj* light) override;

  LightingScene& GetBackend() { return m_Backend; }

  math::Vec2 m_Origin{0.0f, 0.0f};
  float m_Scale = 1.0f;

 private:
  LightingScene m_Backend;
};

// A black picture through an alpha grid, cleared around each light.
class VFXLightSceneAlphaGrid : public VFXLightScene {
 public:
  VFXLightSceneAlphaGrid() : m_Backend(nullptr) {}
  ~VFXLightSceneAlphaGrid() override;

  void Init(const std::string& name) override;
  void Update(float dt) override;
  void Render(const math::Vec2& origin, float scale) override;
  VFXLightObj* AddLight(const std::string& imageName, const math::Vec2& position, uint32_t colour) override;
  void RemoveLight(VFXLightObj* light) override;
  void OnLightChanged(VFXLightObj* light) override;

  VFXAlphaGrid& GetBackend() { return m_Backend; }
  ui::UISprite& GetDarkness() { return m_Darkness; }

 private:
  VFXAlphaGrid m_Backend;
  ui::UISprite m_Darkness;
};

class VFXLightSceneFactory {
 public:
  struct eKind {
    enum Val : int32_t { Default = 0, AlphaGrid = 1, Preferred = 2 };
  };

  // The preferred kind is fixed on the first call under each device and its
  // render targets: the light map when the device has a pool of them, else
  // the alpha grid.
  static VFXLightSceneFactory& Instance();
  // The caller owns the scene; kinds other than 1 and 2 give the light map.
  VFXLightScene* Create(int32_t kind) const;

  int32_t m_DefaultKind = eKind::Default;

 private:
  VFXLightSceneFactory();
  void Decide();

  const Graphics* m_DecidedFor = nullptr;
  bool m_DecidedWithPool = false;
};

}  // namespace vfx
