/*
 * Draws images in a background scene and moves them in simple ways. SetResource only notes the
 * image name; BGDecal::Tick gives it to the sprite once loading is allowed, and until the sprite
 * has an image Render draws nothing. The moving kinds advance their clock, rotation or place in
 * Tick and then call the base Tick, without which no image would ever be set. Drawing ends in
 * DrawAt, which adds the sprite to the scene's run if there is one and otherwise draws it at once.
 */
#include "engine/background/bg_decal.h"

#include <cmath>

#include "engine/background/bg_scene.h"
#include "engine/math/color.h"
#include "engine/num/random.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/sprite_batch.h"
#include "engine/ui/sprite_set.h"

namespace background {

namespace sh = script::ScriptHelper;
using math::Vec2;

namespace {

constexpr float kSpinDegrees = 300.0f;
constexpr float kBobReach = 0.1f;
constexpr float kScrollRate = 2.0f;
constexpr float kScrollWrap = 3.0f;
constexpr float kGlowRate = 1.57f;

}  // namespace

// The random start of the clock keeps decals created together from bobbing or pulsing in step.
BGDecal::BGDecal(BGScene* scene) : BGElement(scene), m_Phase(num::Random::Instance().RangeFloat(0.0f, 10.0f)) {
  SetKind(eBGElementKind::Decal);
}

// Blending is a parameter because the glow kind draws additively whatever m_Additive says.
void BGDecal::DrawAt(const Vec2& centre, const Vec2& size, bool additive) {
  m_Sprite.Setup(centre, size, m_Rotation, math::ColorToARGB(1.0f, 1.0f, 1.0f, m_Alpha));
  m_Sprite.m_Additive = additive;
  const BGScene* scene = GetScene();
  if (ui::SpriteRun* run = scene ? scene->GetSpriteRun() : nullptr) {
    run->AddRotated(m_Sprite);
  } else {
    m_Sprite.RenderRotated();
  }
}

void BGDecal::Render(const Vec2& camera, float zoom) {
  if (!m_Sprite.GetImage()) return;
  const Vec2 size = m_Size * zoom;
  DrawAt(ScreenCentre(camera, zoom), Vec2(size.x * m_Scale.x, size.y * m_Scale.y), m_Additive);
}

void BGDecal::Tick(float dt) {
  m_Sprite.Tick(dt);
  // While loading is deferred the flag stays false, so every later tick tries again.
  if (!m_ImageSet && !ui::IsImageLoadingDeferred()) {
    m_Sprite.Set(m_SpriteImg, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), m_Additive);
    // Only a decal that was not loaded from a table takes its image's size; a loaded one keeps its
    // own size even when its image changes.
    if (!m_SizeFromFile) m_Sprite.GetSize(&m_Size, 1.0f);
    m_Sprite.m_Additive = m_Additive;
    m_ImageSet = true;
  }
  UpdateExtent();
}

void BGDecal::Load(const LuaPlus::LuaObject& table) {
  const std::string image = sh::GetTableString(table, "SpriteImg", "");
  m_Additive = sh::GetTableBool(table, "Additive", false);
  m_Alpha = sh::GetTableFloat(table, "Alpha", 1.0f);
  SetResource(image);
  BGElement::Load(table);
  // Captured after both reads, as the values ResetState returns to. The glow kind overwrites
  // m_Alpha on each draw, so the loaded opacity survives only here.
  m_InitialAlpha = m_Alpha;
  m_InitialAdditive = m_Additive;
  m_SizeFromFile = true;
  UpdateExtent();
}

void BGDecal::Save(script::WriteLua& writer) {
  BGElement::Save(writer);
  writer.WriteString("SpriteImg", m_SpriteImg);
  writer.WriteInt("Additive", m_Additive ? 1 : 0);
  writer.WriteFloat("Alpha", m_Alpha);
}

void BGDecal::ReloadImages() {
  const std::string name = m_Sprite.GetName();
  if (!name.empty()) m_Sprite.SetImage(name);
}

void BGDecal::ResetState() {
  m_Alpha = m_InitialAlpha;
  m_Additive = m_InitialAdditive;
}

// Matches any part of the name: "tree" is found in "props/tree_01". An empty name matches every
// decal.
bool BGDecal::UsesImage(const std::string& name) const { return m_SpriteImg.find(name) != std::string::npos; }

void BGDecal::CopyFrom(const BGElement& other) {
  BGElement::CopyFrom(other);
  const auto* decal = dynamic_cast<const BGDecal*>(&other);
  if (!decal) return;
  m_Additive = decal->m_Additive;
  m_SpriteImg = decal->m_SpriteImg;
  // The copy shares the clock's value and so starts in step with its source.
  m_Phase = decal->m_Phase;
  m_Alpha = decal->m_Alpha;
  m_InitialAdditive = decal->m_InitialAdditive;
  m_InitialAlpha = decal->m_InitialAlpha;
}

void BGDecal::SetResource(const std::string& name) {
  m_SpriteImg = name;
  m_ImageSet = false;
}

// ---- texture scroll ----

BGUVDecal::BGUVDecal(BGScene* scene) : BGDecal(scene) { SetKind(eBGElementKind::UVDecal); }

void BGUVDecal::Tick(float dt) {
  m_LastDt = dt;
  m_Phase += dt;
  BGDecal::Tick(dt);
}

void BGUVDecal::Render(const Vec2& camera, float zoom) {
  if (!m_Sprite.GetImage()) return;
  // With Dir.x = 0.5 and a tick of 0.02 s the offset grows by 0.02. The time is then cleared, so a
  // second draw before the next tick does not scroll again.
  m_TexOffset += m_Dir * (kScrollRate * m_LastDt);
  m_LastDt = 0.0f;
  // Only the forward direction wraps, as the content scrolls that way.
  if (m_TexOffset.x > kScrollWrap) m_TexOffset.x -= kScrollWrap;
  // The wrap is a whole number of texture widths, so on a repeating texture the jump from 3.01 to
  // 0.01 does not show.
  if (m_TexOffset.y > kScrollWrap) m_TexOffset.y -= kScrollWrap;
  m_Sprite.m_TexTopLeft += m_TexOffset;
  m_Sprite.m_TexBottomRight += m_TexOffset;
  BGDecal::Render(camera, zoom);
  // The offset is on the sprite only during the draw; left there, it would be added again to an
  // already shifted texture next time.
  m_Sprite.m_TexTopLeft -= m_TexOffset;
  m_Sprite.m_TexBottomRight -= m_TexOffset;
}

// ---- bob ----

BGBobDecal::BGBobDecal(BGScene* scene) : BGDecal(scene) { SetKind(eBGElementKind::BobDecal); }

void BGBobDecal::Tick(float dt) {
  m_Phase += dt;
  BGDecal::Tick(dt);
}

void BGBobDecal::Render(const Vec2& camera, float zoom) {
  if (!m_Sprite.GetImage()) return;
  // The swing is added to a screen position, so it is scaled by zoom: up to 0.1 per unit of Dir at
  // zoom 1, 0.2 at zoom 2. m_Pos itself does not move.
  const Vec2 swing = m_Dir * (std::sin(m_Phase) * kBobReach * zoom);
  DrawAt(ScreenCentre(camera, zoom) + swing, m_Size * zoom, m_Additive);
}

// ---- spin ----

BGRotDecal::BGRotDecal(BGScene* scene) : BGDecal(scene) { SetKind(eBGElementKind::RotDecal); }

void BGRotDecal::Tick(float dt) {
  // A Dir of (0.5, 0.5) turns 6 degrees in 0.02 s, while (1, -1) cancels out and stands still. The
  // base Render picks the angle up through DrawAt.
  m_Rotation += (m_Dir.x + m_Dir.y) * dt * kSpinDegrees;
  BGDecal::Tick(dt);
}

// ---- glow ----

BGGlowDecal::BGGlowDecal(BGScene* scene) : BGDecal(scene) { SetKind(eBGElementKind::GlowDecal); }

void BGGlowDecal::Tick(float dt) {
  m_Phase += dt;
  BGDecal::Tick(dt);
}

void BGGlowDecal::Render(const Vec2& camera, float zoom) {
  if (!m_Sprite.GetImage()) return;
  // Kept in the element, so a save mid-pulse writes the current value.
  m_Alpha = 0.75f + 0.25f * std::sin(kGlowRate * m_Phase);
  DrawAt(ScreenCentre(camera, zoom), m_Size * zoom, true);
}

// ---- pan ----

BGPanDecal::BGPanDecal(BGScene* scene) : BGDecal(scene) { SetKind(eBGElementKind::PanDecal); }

void BGPanDecal::Tick(float dt) {
  m_Pos += m_Dir * dt;
  const BGScene* scene = GetScene();
  if (scene && !IsVisible(scene->m_Camera, scene->m_Zoom)) {
    // Back in from the far side of the one-screen window at the camera.
    const Vec2 camera = scene->m_Camera;
    // The larger component of Dir decides the side of re-entry, and the other coordinate returns
    // to its origin, which removes sideways drift. With the camera at x = 2 and a width of 0.3, a
    // decal moving right restarts at 1.7, its right edge on the window's left border; one moving
    // left restarts at 3.0.
    if (std::fabs(m_Dir.y) < std::fabs(m_Dir.x)) {
      m_Pos.x = m_Dir.x > 0.0f ? camera.x - m_Size.x : camera.x + 1.0f;
      m_Pos.y = m_Origin.y;
    } else {
      m_Pos.y = m_Dir.y > 0.0f ? camera.y - m_Size.y : camera.y + 1.0f;
      m_Pos.x = m_Origin.x;
    }
  }
  BGDecal::Tick(dt);
}

}  // namespace background
