/*
 * Plays one cached animation: SetAnimation builds a drawable for each object, Tick moves the time
 * and sorts the drawables, and Render blends two frames and draws them in that order. The objects
 * themselves belong to the cache and are shared, so what differs between players, such as sprites,
 * colours and boxes, lives in the drawables. Positions are fractions of the screen until Render
 * turns them into pixels. Tick also leaves its step in m_LastStep, which Render uses to advance
 * the sprites.
 */
#include "engine/bones/vanim_instance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/bones/vanim_cache.h"
#include "engine/bones/vanim_data.h"
#include "engine/render/graphics.h"
#include "engine/util/hash.h"

namespace bones {

namespace {

constexpr int32_t kTriangleList = 3;
constexpr float kDegreesToRadians = 0.01745f;
constexpr float kUvSteps = 4096.0f;
constexpr float kFar = 1e11f;

}  // namespace

bool VAnimInstance::SetAnimation(const std::string& name) {
  // The name is kept even when no pack has the animation; the instance then has no drawables and
  // the result is false.
  m_Name = name;
  m_Anim = VAnimCache::Instance().GetAnimation(name);
  m_Time = 0.0f;
  m_LoopCount = 0;
  m_Objects.clear();
  if (m_Anim) {
    m_Objects.reserve(m_Anim->m_Objects.size());
    for (const VAnimObject& object : m_Anim->m_Objects) {
      auto drawable = std::make_unique<ObjectData>();
      drawable->m_Object = &object;
      // A leading underscore in the object's name makes it draw additively.
      drawable->m_Additive = !object.m_Name.m_Name.empty() && object.m_Name.m_Name[0] == '_';
      m_Objects.push_back(std::move(drawable));
    }
  }
  RecomputeBounds();
  // A step of zero moves nothing but puts the drawables in the order of the first frame.
  Tick(0.0f);
  return m_Anim != nullptr;
}

void VAnimInstance::RecomputeBounds() {
  // Without drawables the previous box stays as it was.
  if (m_Objects.empty() || !m_Objects[0]->m_Object) return;
  const VAnimObject* first = m_Objects[0]->m_Object;
  m_BoundsMinX = first->m_MinX;
  m_BoundsMinY = first->m_MinY;
  m_BoundsMaxX = first->m_MaxX;
  m_BoundsMaxY = first->m_MaxY;
  for (const std::unique_ptr<ObjectData>& drawable : m_Objects) {
    if (!drawable->m_Object) continue;
    m_BoundsMinX = std::min(m_BoundsMinX, drawable->m_Object->m_MinX);
    m_BoundsMinY = std::min(m_BoundsMinY, drawable->m_Object->m_MinY);
    m_BoundsMaxX = std::max(m_BoundsMaxX, drawable->m_Object->m_MaxX);
    m_BoundsMaxY = std::max(m_BoundsMaxY, drawable->m_Object->m_MaxY);
  }
}

float VAnimInstance::GetDuration() const {
  return m_Anim ? static_cast<float>(m_Anim->m_FrameCount) * m_Anim->m_FrameTime : 0.0f;
}

bool VAnimInstance::Tick(float step) {
  if (!m_Anim) {
    m_Time = 0.0f;
    return false;
  }
  m_LastStep = m_Speed * step;
  m_Time += m_LastStep;
  const float duration = GetDuration();
  bool inside = true;
  // A time exactly at the duration still counts as inside; the end is reported on the first tick
  // that passes it.
  if (m_Time < 0.0f || m_Time > duration) {
    inside = false;
    if (m_Loop) {
      // The overshoot is carried into the next round: with a duration of 1.0, a time of 1.25 goes
      // on at 0.25. At most one duration is taken off in a tick, and the clamp below cuts what is
      // left.
      if (m_Time >= duration) m_Time -= duration;
      ++m_LoopCount;
    }
    m_Time = std::clamp(m_Time, 0.0f, duration);
  }
  const int32_t k = static_cast<int32_t>(m_Time / m_Anim->m_FrameTime);
  for (const std::unique_ptr<ObjectData>& drawable : m_Objects) {
    // At the very end the frame number equals the frame count, and an object may have fewer frames
    // than the animation. Both keep their last sort key.
    if (drawable->m_Object && k < drawable->m_Object->m_FrameCount) {
      drawable->m_Sort = drawable->m_Object->m_Frames[static_cast<size_t>(k)].m_Sort;
    }
  }
  // A stable sort keeps objects with equal keys in the order they had, so they do not swap places
  // from tick to tick.
  std::stable_sort(m_Objects.begin(), m_Objects.end(),
                   [](const std::unique_ptr<ObjectData>& a, const std::unique_ptr<ObjectData>& b) {
                     return a->m_Sort < b->m_Sort;
                   });
  return inside;
}

void VAnimInstance::SetRotation(float degrees) {
  m_Rotation = degrees;
  // Kept here so that the transform of each vertex needs no trigonometry.
  m_Cos = std::cos(degrees * kDegreesToRadians);
  m_Sin = std::sin(degrees * kDegreesToRadians);
}

void VAnimInstance::TransformPoint(math::Vec2& point) const {
  const GraphicsScreen& screen = Graphics::Screen();
  // x is a fraction of the width and y of the height, so a turn must convert between them. On an
  // 800 by 600 screen, a quarter turn takes y = 0.1, which is 60 pixels, to 0.1 * 0.75 = 0.075 of
  // the width, again 60 pixels.
  float a = m_Cos * point.x - m_Sin * point.y * screen.m_HeightOverWidth;
  const float b = (m_Sin * point.x * screen.m_WidthOverHeight + m_Cos * point.y) * m_ScaleY;
  a *= m_ScaleX;
  if (!m_Flipped) a = -a;
  point = math::Vec2(a + m_Position.x, b + m_Position.y);
}

void VAnimInstance::ReloadObjectImages() {
  for (const std::unique_ptr<ObjectData>& drawable : m_Objects) drawable->m_Sprite.ReloadImage();
}

void VAnimInstance::ResetSprites() {
  for (const std::unique_ptr<ObjectData>& drawable : m_Objects) drawable->m_Sprite.SetAnimTime(0.0f);
}

VAnimInstance::ObjectData* VAnimInstance::FindObject(uint32_t nameHash) const {
  if (!m_Anim) return nullptr;
  for (const std::unique_ptr<ObjectData>& drawable : m_Objects) {
    if (drawable->m_Object && drawable->m_Object->m_Name.m_Hash == nameHash) return drawable.get();
  }
  return nullptr;
}

// Tests the boxes that Render left in the drawables, so it needs a frame drawn before it. Edges
// count as inside, and where boxes overlap the drawable earliest in the sort order wins.
VAnimInstance::ObjectData* VAnimInstance::HitTest(const math::Vec2& point) const {
  if (!m_Anim) return nullptr;
  for (const std::unique_ptr<ObjectData>& drawable : m_Objects) {
    if (drawable->m_Object && point.x >= drawable->m_MinX && point.x <= drawable->m_MaxX &&
        point.y >= drawable->m_MinY && point.y <= drawable->m_MaxY) {
      return drawable.get();
    }
  }
  return nullptr;
}

void VAnimInstance::GetBounds(math::Vec2* min, math::Vec2* max) {
  RecomputeBounds();
  *min = math::Vec2(m_BoundsMinX, m_BoundsMinY);
  *max = math::Vec2(m_BoundsMaxX, m_BoundsMaxY);
}

void VAnimInstance::LoadSprite(ObjectData& drawable, const std::string& name, uint32_t hash) {
  ui::UISprite& sprite = drawable.m_Sprite;
  sprite.Set(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
  // A file that fails to load leaves the sprite on its previous name, whose
  // picture its next tick would bring back: the object would go on showing
  // the texture it had instead of counting as missing.
  if (sprite.GetName() != name) sprite.SetImage("");
  // Recorded even when the file failed to load, so a missing texture is not looked for again on
  // each frame.
  drawable.m_LoadedHash = hash;
  drawable.m_LoadedTexture = name;
  sprite.Tick(0.0f);
}

// Picks the texture by priority: an override is taken as it is, without a suffix; otherwise the
// frame's texture gets the drawable's own suffix or, lacking that, the instance's. False means
// that there is no picture to draw.
bool VAnimInstance::PrepareSprite(ObjectData& drawable, const std::string& frameTexture) {
  ui::UISprite& sprite = drawable.m_Sprite;
  if (!drawable.m_OverrideTexture.empty()) {
    const uint32_t hash = util::HashString(drawable.m_OverrideTexture, true);
    if (hash != drawable.m_LoadedHash) {
      LoadSprite(drawable, drawable.m_OverrideTexture, hash);
    } else {
      sprite.Tick(m_LastStep);
    }
  } else {
    const std::string& suffix = drawable.m_Suffix.empty() ? m_Suffix : drawable.m_Suffix;
    // The hash is compared first so that a steady texture costs no lookup.
    uint32_t hash = util::HashString(frameTexture, true);
    // Carries the hash of the frame's texture on over the suffix in upper case, so the joined name
    // is built only when the texture changes.
    for (const char ch : suffix) hash = hash * util::kHashMultiplier ^ static_cast<uint32_t>(static_cast<int32_t>(
                                         static_cast<int8_t>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch)));
    if (hash == drawable.m_LoadedHash) {
      sprite.Tick(m_LastStep);
    } else {
      LoadSprite(drawable, frameTexture + suffix, hash);
    }
  }
  return sprite.GetImage() != nullptr;
}

void VAnimInstance::Render(const math::Vec2& origin, float zoom) {
  if (!m_Anim) return;
  // Reset before the early return below, so a call that draws nothing leaves no count or box from
  // an earlier frame.
  m_MissingImages = 0;
  m_ScreenMin = math::Vec2(kFar, kFar);
  m_ScreenMax = math::Vec2(-kFar, -kFar);
  Graphics* graphics = Graphics::Instance();
  if (!graphics || m_Anim->m_FrameCount <= 0) return;
  const GraphicsScreen& screen = Graphics::Screen();
  const float w = static_cast<float>(screen.m_Width), h = static_cast<float>(screen.m_Height);
  const float toX = 0.1f * screen.m_InvWidth, toY = 0.1f * screen.m_InvHeight;
  const float ox = static_cast<float>(screen.m_PixelOffsetX), oy = static_cast<float>(screen.m_PixelOffsetY);
  const float sx = VAnimScreen::FactorX(), sy = VAnimScreen::FactorY();
  const float frameTime = m_Anim->m_FrameTime;
  const int32_t rawFrame = static_cast<int32_t>(m_Time / frameTime);
  // With 2 frames of 0.5 seconds, a time of 0.75 is frame 1 blended by 0.5. A time of 1.0 gives
  // raw frame 2, which wraps to frame 0 with a blend of 0.
  const int32_t k = rawFrame % m_Anim->m_FrameCount;
  // Taken from the unwrapped frame, so the time at the very end blends by
  // nothing instead of by the whole animation's length.
  const float f = (m_Time - static_cast<float>(rawFrame) * frameTime) / frameTime;
  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  uint16_t* indices = Graphics::GetIndexBuffer2D();

  for (const std::unique_ptr<ObjectData>& holder : m_Objects) {
    ObjectData& drawable = *holder;
    drawable.m_Drawn = false;
    const VAnimObject* object = drawable.m_Object;
    // The scratch buffers have a fixed size, so an object that would not fit is skipped, as is one
    // with no frame at this time. Neither counts as a missing image.
    if (!object || object->m_IndexCount >= static_cast<int32_t>(Graphics::kScratchIndices) ||
        object->m_VertexCount >= static_cast<int32_t>(Graphics::kScratchVertices) || k >= object->m_FrameCount ||
        !drawable.m_Visible) {
      continue;
    }
    const VAnimFrame& frame = object->m_Frames[static_cast<size_t>(k)];
    if (!frame.m_Visible) continue;
    // The last frame blends towards the first when looping and towards itself otherwise, which
    // holds it still.
    const int32_t nextIndex = k + 1 < object->m_FrameCount ? k + 1 : (m_Loop ? 0 : k);
    const VAnimFrame& next = object->m_Frames[static_cast<size_t>(nextIndex)];
    if (!PrepareSprite(drawable, frame.m_Texture)) {
      ++m_MissingImages;
      continue;
    }

    for (int32_t i = 0; i < object->m_IndexCount; ++i) indices[i] = static_cast<uint16_t>(object->m_Indices[i]);
    math::Vec2 offset(0.0f, 0.0f), size(1.0f, 1.0f);
    // The sprite may show a part of a larger texture, so the object's coordinates are mapped into
    // that rectangle.
    if (drawable.m_Sprite.GetInstance()) {
      offset = drawable.m_Sprite.m_TexTopLeft;
      size = drawable.m_Sprite.m_TexBottomRight - drawable.m_Sprite.m_TexTopLeft;
    }
    float shift = 0.0f;
    for (const VAnimVertex& v : frame.m_Vertices) {
      // One negative v moves the whole object down by a picture height: with a height of 1, a
      // stored -1024 is -0.25 and becomes 0.75.
      if (v.v < 0) {
        shift = size.y;
        break;
      }
    }
    drawable.m_MinX = drawable.m_MinY = kFar;
    drawable.m_MaxX = drawable.m_MaxY = -kFar;
    // Texture coordinates are not blended when the loop wraps to the first frame, though positions
    // are.
    const bool blendUv = nextIndex > k;
    for (int32_t j = 0; j < object->m_VertexCount; ++j) {
      const VAnimVertex& c = frame.m_Vertices[static_cast<size_t>(j)];
      math::Vec2 p(static_cast<float>(c.x) * toX, static_cast<float>(c.y) * toY);
      math::Vec2 uv(static_cast<float>(c.u) / kUvSteps, static_cast<float>(c.v) / kUvSteps);
      if (m_Interpolate) {
        const VAnimVertex& n = next.m_Vertices[static_cast<size_t>(j)];
        const math::Vec2 np(static_cast<float>(n.x) * toX, static_cast<float>(n.y) * toY);
        p = p + (np - p) * f;
        if (blendUv) {
          const math::Vec2 nuv(static_cast<float>(n.u) / kUvSteps, static_cast<float>(n.v) / kUvSteps);
          uv = uv + (nuv - uv) * f;
        }
      }
      uv = math::Vec2(uv.x * size.x + offset.x, uv.y * size.y + offset.y + shift);
      TransformPoint(p);
      p = (p - origin) * zoom;
      drawable.m_MinX = std::min(drawable.m_MinX, p.x);
      drawable.m_MinY = std::min(drawable.m_MinY, p.y);
      drawable.m_MaxX = std::max(drawable.m_MaxX, p.x);
      drawable.m_MaxY = std::max(drawable.m_MaxY, p.y);
      vertices[j] = Vertex2D{ox + w * p.x, oy + h * p.y, 0.0f, 1.0f, drawable.m_Colour, uv.x, uv.y};
    }

    const bool additive = m_Additive || drawable.m_Additive;
    if (additive) graphics->SetAdditive(true);
    drawable.m_Sprite.BindTexture(0);
    graphics->SetLinearFiltering(graphics->GetLinearFilteringFlag(), 0);
    graphics->DrawIndexVertex2D(vertices, static_cast<uint32_t>(object->m_VertexCount), indices,
                                static_cast<uint32_t>(object->m_IndexCount), kTriangleList);
    // Switched back at once, so the next object does not inherit the additive mode.
    if (additive) graphics->SetAdditive(false);

    drawable.m_Drawn = true;
    // The small-screen factors are taken out of the box only after drawing; HitTest and the
    // overall screen box use these adjusted values.
    drawable.m_MinX /= sx;
    drawable.m_MaxX /= sx;
    drawable.m_MinY /= sy;
    drawable.m_MaxY /= sy;
    m_ScreenMin = math::Vec2(std::min(m_ScreenMin.x, drawable.m_MinX), std::min(m_ScreenMin.y, drawable.m_MinY));
    m_ScreenMax = math::Vec2(std::max(m_ScreenMax.x, drawable.m_MaxX), std::max(m_ScreenMax.y, drawable.m_MaxY));
  }
}

}  // namespace bones
