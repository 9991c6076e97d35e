/*
 * Lights a 2D scene in one of two ways. LightingScene draws light sprites into a light map and
 * multiplies it over the frame; the alpha-grid scene instead turns each light into a zone of a
 * darkness grid. In both, a VFXLightObj handles the fade and passes its alpha to a record owned by
 * the backend, while the VFXLightScene owns the VFXLightObj itself. Update advances fades and
 * Render draws; the default scene's Render also stores the view that its next Update uses. The
 * factory chooses the kind by whether the device has a render-target pool.
 */
#include "engine/vfx/vfx_lighting.h"

#include <algorithm>
#include <cmath>

#include "engine/math/color.h"
#include "engine/math/next_pow2.h"
#include "engine/num/random.h"
#include "engine/render/graphics.h"
#include "engine/render/image_cache.h"
#include "engine/util/frame_timer.h"

namespace vfx {

namespace {

constexpr int32_t kTriangleList = 3;
// The device's render-state kinds and values used here.
constexpr int32_t kAlphaTest = 1;
constexpr int32_t kSourceBlend = 6;
constexpr int32_t kDestinationBlend = 7;
constexpr int32_t kSourceColour = 5;
constexpr int32_t kSourceAlpha = 7;
constexpr int32_t kInverseSourceAlpha = 8;
constexpr int32_t kDestinationColour = 9;
constexpr int32_t kColourOperation = 4;
constexpr int32_t kModulate = 2;

// Ordinary alpha blending, set before the lights are drawn and again afterwards so that later
// drawing finds it.
void DefaultBlend(Graphics* g) {
  g->SetRenderState(kSourceBlend, kSourceAlpha);
  g->SetRenderState(kDestinationBlend, kInverseSourceAlpha);
}

}  // namespace

bool LightingScene::Light::IsVisible(const math::Vec2& origin, float scale) const {
  if (!enabled) return false;
  // Half extents around the centre, tested against a view running from 0 to 1. A light at 1.1 with
  // size 0.4 starts at 0.9 and is still drawn; one that just touches the border counts as visible
  // too.
  const float hx = size.x * 0.5f * scaleX, hy = size.y * 0.5f * scaleY;
  return !(scale * (position.x + hx - origin.x) < 0.0f || scale * (position.y + hy - origin.y) < 0.0f ||
           scale * (position.x - hx - origin.x) > 1.0f || scale * (position.y - hy - origin.y) > 1.0f);
}

void LightingScene::Light::Draw(const math::Vec2& origin, float scale) {
  if (!enabled) return;
  // In rect mode position is a corner and the values are used as they are, without origin or
  // scale. Otherwise position is the light's centre.
  if (rectMode) {
    sprite.m_Position = position;
    sprite.m_Size = size;
  } else {
    math::Vec2 s = size;
    if (pulse) {
      const float t = (util::FrameTimer::Instance().m_TotalTime + pulsePhase) * pulseFrequency;
      // The size swings around its base value: an amplitude of 0.1 moves it between 0.9 and 1.1
      // times the size.
      s = s + s * (std::sin(t) * pulseAmplitude);
    }
    const math::Vec2 drawn(s.x * scale * scaleX, s.y * scale * scaleY);
    sprite.m_Size = drawn;
    // The sprite is placed by its corner, so half the drawn size is taken off the scaled centre.
    sprite.m_Position = (position - origin) * scale - drawn * 0.5f;
  }
  const float a = static_cast<float>(colour >> 24) / 255.0f;
  // The fade multiplies the colour's own alpha: 0x80 with an alpha of 0.5 gives about 0.25.
  sprite.m_Colour = math::ColorToARGB(static_cast<float>((colour >> 16) & 0xFFu) / 255.0f,
                                      static_cast<float>((colour >> 8) & 0xFFu) / 255.0f,
                                      static_cast<float>(colour & 0xFFu) / 255.0f, a * alpha);
  sprite.RenderClipped(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
}

LightingScene::~LightingScene() { Clear(); }

void LightingScene::Init(int32_t width, int32_t height, int32_t format) {
  m_Width = width;
  m_Height = height;
  m_Format = format;
  Graphics* g = Graphics::Instance();
  if (!g) return;
  // A second Init hands the first light map back rather than losing it.
  if (m_Target) g->ReleaseImageCache(m_Target);
  m_Target = g->CreateImageCache(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                 static_cast<uint32_t>(format), "vfx_lighting", "vfx::LightingScene::Init", __LINE__);
  // Gives the map defined contents before the first RenderLights. If no target could be made,
  // m_Target is null and both drawing methods return early.
  if (m_Target && m_Target->BeginRender()) {
    m_Target->Clear(0xFF000000u);
    m_Target->EndRender();
  }
}

// The scene owns the returned light; the pointer is good until RemoveLight or Clear.
LightingScene::Light* LightingScene::AddLight(const std::string& imageName, const math::Vec2& position,
                                              uint32_t colour, uint8_t flagB) {
  auto* light = new Light();
  light->scene = this;
  light->position = position;
  light->colour = colour;
  light->imageName = imageName;
  // A random phase keeps lights added together from pulsing in unison.
  light->pulsePhase = num::Random::Instance().RangeFloat(0.0f, 20.0f);
  light->sprite.Set(imageName, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
  light->sprite.GetSize(&light->size, 1.0f);
  // Sizes are scaled by screen over reference: 0.2 with a reference of 800 on a screen 1600 wide
  // becomes 0.4. A reference of 0 on either axis keeps the native size.
  if (m_SizeReference.x > 0.0f && m_SizeReference.y > 0.0f) {
    const GraphicsScreen& screen = Graphics::Screen();
    light->size = math::Vec2(light->size.x * static_cast<float>(screen.m_Width) / m_SizeReference.x,
                             light->size.y * static_cast<float>(screen.m_Height) / m_SizeReference.y);
  }
  light->flagB = flagB;
  m_Lights.push_back(light);
  return light;
}

// A pointer that is not in the list, null included, is ignored and never read.
void LightingScene::RemoveLight(Light* light) {
  const auto found = std::find(m_Lights.begin(), m_Lights.end(), light);
  if (found == m_Lights.end()) return;
  m_Lights.erase(found);
  delete light;
}

// Releases the light map as well as the lights, so Init is needed before anything can be drawn
// again. A second call finds nothing left to free.
void LightingScene::Clear() {
  if (m_Target) {
    // Without the device its pool, and the light map with it, are gone already.
    if (Graphics* g = Graphics::Instance()) g->ReleaseImageCache(m_Target);
    m_Target = nullptr;
  }
  for (Light* light : m_Lights) delete light;
  m_Lights.clear();
}

void LightingScene::SetLightAlpha(float alpha) {
  for (Light* light : m_Lights) light->alpha = alpha;
}

void LightingScene::RenderLights(const math::Vec2& origin, float scale) {
  Graphics* g = Graphics::Instance();
  // BeginRender comes last in the test, so an early return for another reason never leaves the
  // target open.
  if (!g || !m_Target || m_Lights.empty() || !m_Target->BeginRender()) return;
  // The ambient colour is what areas without a light keep, and so sets how dark they appear after
  // Composite.
  m_Target->Clear(m_Ambient);
  DefaultBlend(g);
  g->SetRenderState(kAlphaTest, 0);
  for (Light* light : m_Lights) {
    if (light->IsVisible(origin, scale)) light->Draw(origin, scale);
  }
  DefaultBlend(g);
  m_Target->EndRender();
}

void LightingScene::Composite() {
  Graphics* g = Graphics::Instance();
  if (!g || !m_Target) return;
  const GraphicsScreen& screen = Graphics::Screen();
  const math::Vec2 corner0(0.0f, 0.0f);
  // Just the part of the map that matches the screen is shown: 800 of 1024 gives a corner at
  // 0.78125.
  const math::Vec2 corner1(static_cast<float>(screen.m_Width) / static_cast<float>(m_Width),
                           static_cast<float>(screen.m_Height) / static_cast<float>(m_Height));
  math::Vec2 uv0, uv1;
  m_Target->ScaleUV(&uv0, &corner0);
  m_Target->ScaleUV(&uv1, &corner1);
  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  // At half intensity the doubled product of the blend is the scene times the light map.
  const uint32_t count = Graphics::BuildQuad(vertices, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), uv0, uv1,
                                             0x80808080u);
  m_Target->SetAsTexture(0);
  // Modulate applies the quad's half intensity to the map, which the doubling blend relies on.
  g->SetTexStage(0, kColourOperation, kModulate);
  g->SetRenderState(kAlphaTest, 0);
  // Source times destination is added to destination times source. A map texel of 0.5 is halved to
  // 0.25, and 2 * 0.25 leaves the scene at half brightness; a black texel leaves black.
  g->SetRenderState(kSourceBlend, kDestinationColour);
  g->SetRenderState(kDestinationBlend, kSourceColour);
  g->DrawVertex2D(vertices, count, kTriangleList);
  DefaultBlend(g);
  g->SetRenderState(kAlphaTest, 1);
  g->SetTexStage(0, kColourOperation, kModulate);
}

// Alpha changes by 2 per second, so a full fade takes half a second. The clamps make it stop at
// exactly 0 or 1, which TickLights and the alpha-zone Tick use.
void VFXLightObj::Tick(float dt) {
  m_Alpha += m_FadingOut ? -2.0f * dt : 2.0f * dt;
  if (m_Alpha < 0.0f) m_Alpha = 0.0f;
  if (m_Alpha >= 1.0f) m_Alpha = 1.0f;
}

// Frees the VFXLightObj instances alone; the records behind their handles belong to the backend of
// the derived scene.
VFXLightScene::~VFXLightScene() {
  for (VFXLightObj* light : m_Lights) delete light;
  m_Lights.clear();
}

// Marks the lights without removing them; TickLights removes each one when its alpha reaches 0.
void VFXLightScene::FadeOutAll() {
  for (VFXLightObj* light : m_Lights) light->m_FadingOut = true;
}

void VFXLightScene::TickLights(float dt) {
  // From the back, so that a removal leaves the lights still to visit in place.
  for (size_t i = m_Lights.size(); i-- > 0;) {
    VFXLightObj* light = m_Lights[i];
    light->Tick(dt);
    // RemoveLight deletes the light, so it must not be touched afterwards. A light at alpha 0 that
    // is fading in stays.
    if (light->m_FadingOut && light->m_Alpha <= 0.0f) RemoveLight(light);
  }
}

// Compares addresses without reading the light, so both RemoveLight methods can check a pointer
// before using its handle.
bool VFXLightScene::HasLight(const VFXLightObj* light) const {
  return std::find(m_Lights.begin(), m_Lights.end(), light) != m_Lights.end();
}

// Takes ownership: the light lives until DropLight or the scene's destructor.
VFXLightObj* VFXLightScene::KeepLight(VFXLightObj* light) {
  m_Lights.push_back(light);
  return light;
}

bool VFXLightScene::DropLight(VFXLightObj* light) {
  const auto found = std::find(m_Lights.begin(), m_Lights.end(), light);
  if (found == m_Lights.end()) return false;
  m_Lights.erase(found);
  delete light;
  return true;
}

// In rect mode this moves the rectangle's corner, otherwise the light's centre, as Light::Draw
// reads the same field both ways.
void VFXLightObjDefault::SetPosition(const math::Vec2& position) { Light()->position = position; }

void VFXLightObjDefault::SetScale(float scale) {
  Light()->scaleX = Light()->scaleY = scale;
  Light()->rectMode = false;
}

void VFXLightObjDefault::SetEnabled(bool enabled) { Light()->enabled = enabled; }

void VFXLightObjDefault::SetRect(const math::Vec2& corner1, const math::Vec2& corner2) {
  Light()->position = corner1;
  // Corners (0.2, 0.3) and (0.6, 0.5) give a size of (0.4, 0.2); a second corner left of or above
  // the first gives a negative size.
  Light()->size = corner2 - corner1;
  Light()->rectMode = true;
}

void VFXLightObjDefault::Tick(float dt) {
  // The base step comes first, so the record gets this frame's alpha rather than the last one's.
  VFXLightObj::Tick(dt);
  Light()->alpha = m_Alpha;
}

// Unlike the default light, setting a position also leaves rect mode. Each setter here ends in
// OnLightChanged, which marks the grid dirty.
void VFXLightObjAlphaZone::SetPosition(const math::Vec2& position) {
  Zone()->position = position;
  Zone()->rectMode = false;
  m_Scene->OnLightChanged(this);
}

void VFXLightObjAlphaZone::SetScale(float scale) {
  Zone()->scale = scale;
  Zone()->rectMode = false;
  m_Scene->OnLightChanged(this);
}

void VFXLightObjAlphaZone::SetEnabled(bool enabled) {
  Zone()->enabled = enabled;
  m_Scene->OnLightChanged(this);
}

void VFXLightObjAlphaZone::SetRect(const math::Vec2& corner1, const math::Vec2& corner2) {
  Zone()->corner1 = corner1;
  Zone()->corner2 = corner2;
  Zone()->rectMode = true;
  m_Scene->OnLightChanged(this);
}

void VFXLightObjAlphaZone::Tick(float dt) {
  VFXLightObj::Tick(dt);
  // The grid's alphas follow the zone only when recomputed: a fade must say so.
  if (Zone()->intensity == m_Alpha) return;
  Zone()->intensity = m_Alpha;
  m_Scene->OnLightChanged(this);
}

// Runs before the base destructor, so the records are freed first and the VFXLightObj instances
// after them.
VFXLightSceneDefault::~VFXLightSceneDefault() { m_Backend.Clear(); }

void VFXLightSceneDefault::Init(const std::string& /*name*/) {
  const GraphicsScreen& screen = Graphics::Screen();
  // A window of 800 by 600 gets a map of 1024 by 1024.
  m_Backend.Init(static_cast<int32_t>(math::NextPow2(screen.m_WindowWidth)),
                 static_cast<int32_t>(math::NextPow2(screen.m_WindowHeight)), 16);
}

void VFXLightSceneDefault::Update(float dt) {
  // An intensity of 0.75 gives an ambient grey of 0.25. At 0 the ambient is white, and Composite
  // leaves the unlit scene nearly unchanged.
  const float dark = 1.0f - m_Intensity;
  m_Backend.m_Ambient = math::ColorToARGB(dark, dark, dark, 1.0f);
  m_Backend.SetLightAlpha(m_Intensity);
  TickLights(dt);
  // Drawn after TickLights, so removed lights are gone and the alphas are current. Origin and
  // scale are those of the last Render.
  m_Backend.RenderLights(m_Origin, m_Scale);
}

void VFXLightSceneDefault::Render(const math::Vec2& origin, float scale) {
  m_Origin = origin;
  m_Scale = scale;
  m_Backend.Composite();
}

VFXLightObj* VFXLightSceneDefault::AddLight(const std::string& imageName, const math::Vec2& position,
                                           uint32_t colour) {
  // The backend owns this record and the scene owns the object made around it, so RemoveLight has
  // to free both.
  LightingScene::Light* record = m_Backend.AddLight(imageName, position, colour, 1);
  if (!record) return nullptr;
  return KeepLight(new VFXLightObjDefault(this, record));
}

void VFXLightSceneDefault::RemoveLight(VFXLightObj* light) {
  if (!HasLight(light)) return;
  // The handle has to be read before DropLight deletes the object that holds it.
  m_Backend.RemoveLight(static_cast<LightingScene::Light*>(light->GetHandle()));
  DropLight(light);
}

VFXLightSceneAlphaGrid::~VFXLightSceneAlphaGrid() = default;

void VFXLightSceneAlphaGrid::Init(const std::string& /*name*/) {
  m_Backend.SetSize(50, 50);
  m_Darkness.Set("ui_img/black_bg.png", math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
}

void VFXLightSceneAlphaGrid::Update(float dt) {
  m_Backend.Tick(dt);
  TickLights(dt);
}

void VFXLightSceneAlphaGrid::Render(const math::Vec2& origin, float scale) {
  m_Backend.m_Colour.w = m_Intensity;
  m_Backend.SetSpriteTexture(&m_Darkness, m_Darkness.m_TexTopLeft, m_Darkness.m_TexBottomRight);
  m_Backend.Render(origin, scale);
}

VFXLightObj* VFXLightSceneAlphaGrid::AddLight(const std::string& imageName, const math::Vec2& position,
                                             uint32_t /*colour*/) {
  ui::UISprite probe;
  probe.Set(imageName, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
  // An image that cannot be found ends the call before a zone exists, so nothing has to be undone.
  if (!probe.GetImage()) return nullptr;
  math::Vec2 native(0.0f, 0.0f);
  probe.GetSize(&native, 1.0f);
  // A quarter of width plus height is half the mean side: an image of 0.2 by 0.2 gives 0.1.
  VFXAlphaGrid::Zone* zone = m_Backend.AddZone(position, (native.x + native.y) * 0.25f, 0.5f);
  if (!zone) return nullptr;
  return KeepLight(new VFXLightObjAlphaZone(this, zone));
}

void VFXLightSceneAlphaGrid::RemoveLight(VFXLightObj* light) {
  if (!HasLight(light)) return;
  m_Backend.RemoveZone(static_cast<VFXAlphaGrid::Zone*>(light->GetHandle()), true);
  DropLight(light);
  // Without this the grid would keep the removed zone's alphas until something else marked it.
  m_Backend.m_Dirty = true;
}

void VFXLightSceneAlphaGrid::OnLightChanged(VFXLightObj* /*light*/) { m_Backend.m_Dirty = true; }

VFXLightSceneFactory& VFXLightSceneFactory::Instance() {
  static VFXLightSceneFactory s_Factory;
  // The choice belongs to the device it was made for: a device made since, or
  // this one now, may have render targets it lacked then, or lack them.
  const Graphics* g = Graphics::Instance();
  // The stored device pointer is compared and never followed, so it may outlive its device. The
  // pool is checked too, because it can appear or vanish while the device stays the same.
  if (s_Factory.m_DecidedFor != g || s_Factory.m_DecidedWithPool != (g && g->GetImageCachePool())) s_Factory.Decide();
  return s_Factory;
}

VFXLightSceneFactory::VFXLightSceneFactory() { Decide(); }

void VFXLightSceneFactory::Decide() {
  const Graphics* g = Graphics::Instance();
  m_DecidedFor = g;
  m_DecidedWithPool = g && g->GetImageCachePool();
  // Light maps need render targets from the pool; without a pool or a device the grid is used.
  m_DefaultKind = g && g->GetImageCachePool() ? eKind::Default : eKind::AlphaGrid;
}

// The caller owns the new scene and still has to call Init. A kind that is neither Preferred nor
// AlphaGrid gives the default scene.
VFXLightScene* VFXLightSceneFactory::Create(int32_t kind) const {
  if (kind == eKind::Preferred) kind = m_DefaultKind;
  if (kind == eKind::AlphaGrid) return new VFXLightSceneAlphaGrid();
  return new VFXLightSceneDefault();
}

}  // namespace vfx
