/*
 * Plays one animation on a figure: bones are bound to slots that each carry a sprite, a time
 * counted in frames is advanced, and the figure is drawn or hit-tested at that time. SetAnimation
 * matches bones to slots by name hash; ReloadSprites must follow to load the pictures and copy the
 * sort orders. After that Tick moves the time and Render draws the slots in order, gathering quads
 * in a scratch vertex array that all figures share. Drawing, bounds and hit tests take their poses
 * from GetBonePose, relative to the figure's position.
 */
#include "engine/bones/biped_instance.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/bones/biped_animation.h"
#include "engine/bones/biped_animation_set.h"
#include "engine/bones/vanim_data.h"
#include "engine/math/geometry.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/ui/sprite_set.h"
#include "engine/util/hash.h"
#include "engine/util/saturate.h"
#include "engine/util/string_utils.h"
#include "engine/vfs/path.h"

namespace bones {

namespace {

constexpr int32_t kTriangleList = 3;
constexpr float kChannel = 0.003921569f;  // 1/255 in single precision
constexpr float kFar = 1e11f;
constexpr float kHitPixels = 20.0f;

// trunc(t), and 0 for what no integer holds.
int32_t Whole(float t) { return util::SaturateToInt(static_cast<double>(t)); }

// Brings any index into 0 to count - 1, so -1 of 10 gives 9. The count must be above zero, which
// callers check first.
int32_t Wrap(int32_t i, int32_t count) { return (i % count + count) % count; }

// The pixel-space heading of a direction, as the rotated quads take it.
float QuadAngle(float dx, float dy) { return std::atan2(dx, dy) * math::kRadToDeg + 180.0f; }

}  // namespace

// Multiplies the four channels as fractions of 255 and truncates: 128 with 128 gives 64.25, stored
// as 64. All four are treated alike, so both colours need only share one channel order.
uint32_t ModulateColor(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (uint32_t shift = 0; shift < 32; shift += 8) {
    const float fa = static_cast<float>((a >> shift) & 0xFFu) * kChannel;
    const float fb = static_cast<float>((b >> shift) & 0xFFu) * kChannel;
    out |= (static_cast<uint32_t>(fa * fb * 255.0f) & 0xFFu) << shift;
  }
  return out;
}

void BipedInstance::BoneData::AddSprite(const std::string& name, bool buildAlphaMask) {
  // While loading is deferred the sprite stays as it is, so the picture has to be asked for again
  // later.
  if (ui::IsImageLoadingDeferred()) return;
  if (name.empty()) {
    m_Sprite.SetImage("");
    return;
  }
  // The picture's own rectangle: a texture padded to a power of two must not
  // show its padding.
  m_Sprite.Set(name, math::Vec2(-1.0f, -1.0f), math::Vec2(-1.0f, -1.0f), false);
  // A picture that failed to load leaves the sprite on its previous name,
  // which its next tick would bring back.
  if (m_Sprite.GetName() != name) m_Sprite.SetImage("");
  if (buildAlphaMask && m_Sprite.GetImage()) m_Sprite.BuildAlphaMask();
}

// Destroys the slots, so BoneData pointers obtained from FindBone or the hit tests are dead after
// this.
void BipedInstance::Clear() {
  m_Anim = nullptr;
  m_AnimName.clear();
  m_Bones.clear();
}

bool BipedInstance::SetAnimation(const std::string& name, bool force) {
  // False stands for two cases: the name is already set, or no animation was found. The name is
  // kept even when nothing is found, so asking again for a missing one needs force to search anew.
  // The comparison uses the full name, the lookup only its base name.
  if (!force && util::EqualsIgnoreCase(name, m_AnimName)) return false;
  m_Anim = BipedAnimationSet::Instance().Find(vfs::GetBaseName(name));
  m_AnimName = name;
  m_Time = 0.0f;
  m_Frame = 0;
  if (m_Anim) BindBones();
  return m_Anim != nullptr;
}

// Fills the first empty slot and never grows the vector; null means that no slot is free.
BipedInstance::BoneData* BipedInstance::AllocBone() {
  for (std::unique_ptr<BoneData>& slot : m_Bones) {
    if (slot) continue;
    slot = std::make_unique<BoneData>();
    return slot.get();
  }
  return nullptr;
}

void BipedInstance::BindBones() {
  if (!m_Anim) {
    m_Bones.clear();
    return;
  }
  // Slots are unbound but not freed. One that finds no bone in the new animation is not drawn, yet
  // keeps its sprite and settings for a later animation with a bone of that name.
  for (const std::unique_ptr<BoneData>& slot : m_Bones) {
    if (slot) slot->m_Bone = nullptr;
  }
  m_AlphaHitTest = false;
  // The vector only grows here; slots beyond the new animation's bone count stay.
  if (m_Bones.size() < m_Anim->m_Bones.size()) m_Bones.resize(m_Anim->m_Bones.size());
  for (const BipedBone& source : m_Anim->m_Bones) {
    BoneData* bone = nullptr;
    for (const std::unique_ptr<BoneData>& slot : m_Bones) {
      // Bone names should differ within an animation: two with the same hash meet in one slot, and
      // the later one takes it.
      if (slot && slot->m_NameHash == source.m_NameHash) {
        bone = slot.get();
        break;
      }
    }
    if (!bone) bone = AllocBone();
    if (!bone) continue;
    if (!source.m_Name.empty()) bone->m_Name = source.m_Name;
    bone->m_NameHash = source.m_NameHash;
    // Points into the animation's own bone vector, which must neither be resized nor freed while
    // the slot is bound.
    bone->m_Bone = &source;
    m_NeedsSort = true;
  }
}

bool BipedInstance::ReloadSprites() {
  if (ui::IsImageLoadingDeferred()) return false;
  for (const std::unique_ptr<BoneData>& slot : m_Bones) {
    if (slot) slot->m_Sprite.ReleaseImage();
  }
  int32_t loaded = 0;
  for (const std::unique_ptr<BoneData>& slot : m_Bones) {
    if (!slot || !slot->m_Bone) continue;
    const BipedBone& source = *slot->m_Bone;
    if (!source.m_Image.empty()) {
      // A suffix on the bone replaces the figure's suffix; the two are not joined.
      slot->AddSprite(m_SpritePrefix + source.m_Image + (slot->m_Suffix.empty() ? m_SpriteSuffix : slot->m_Suffix),
                      m_AlphaHitTest);
      if (slot->m_Sprite.GetImage()) ++loaded;
    } else {
      slot->AddSprite("", false);
    }
    // The orders reach the slots here and not in BindBones, which is why binding only sets
    // m_NeedsSort and the sort waits until this loop is done.
    slot->m_SortNormal = static_cast<float>(source.m_SortNormal);
    slot->m_SortMirrored = static_cast<float>(source.m_SortMirrored);
  }
  m_Time = 0.0f;
  if (m_NeedsSort) {
    SortBones();
    m_NeedsSort = false;
  }
  // Three pictures are enough to count as loaded, even if others failed. With fewer, every slot
  // must have one, and empty or unbound slots count towards that total.
  return loaded > 2 || loaded == static_cast<int32_t>(m_Bones.size());
}

void BipedInstance::SortBones() {
  // Empty slots go behind end because the comparisons below dereference both sides. Only the
  // owning pointers move, so BoneData addresses stay valid through a sort. Slots of equal order
  // may end up either way round, since std::sort is not stable.
  const auto end = std::stable_partition(m_Bones.begin(), m_Bones.end(),
                                         [](const std::unique_ptr<BoneData>& slot) { return slot != nullptr; });
  // The orders are whole numbers (copied from 16-bit values), so comparing
  // them is comparing their truncated difference.
  if (m_Flipped) {
    std::sort(m_Bones.begin(), end, [](const std::unique_ptr<BoneData>& a, const std::unique_ptr<BoneData>& b) {
      return a->m_SortMirrored < b->m_SortMirrored;
    });
  } else {
    std::sort(m_Bones.begin(), end, [](const std::unique_ptr<BoneData>& a, const std::unique_ptr<BoneData>& b) {
      return a->m_SortNormal < b->m_SortNormal;
    });
  }
}

void BipedInstance::SetFlipped(bool flipped) {
  // An attached figure gets this call on each draw of its bone, so an unchanged state must not
  // cost a sort.
  if (flipped == m_Flipped) return;
  m_Flipped = flipped;
  SortBones();
}

bool BipedInstance::Tick(float seconds) {
  if (!m_Anim) return true;
  for (const std::unique_ptr<BoneData>& slot : m_Bones) {
    if (slot) slot->m_Sprite.Tick(seconds);
  }
  const int32_t count = m_Anim->m_FrameCount;
  // Nothing to step through: the figure stands still.
  if (count <= 0) return true;
  // With 30 frames, a time of 29 and a step of 2, the frame goes from 29 to 1 and the lap from 0
  // to 1, so the hook runs and the result is false. False thus tells the caller that the frame
  // went backwards.
  const int32_t oldFrame = Wrap(Whole(m_Time), count);
  const int32_t oldLap = Whole(m_Time / static_cast<float>(count));
  // The time is in frames, so m_Speed is frames per second: 30 over 0.1 seconds adds 3. It is not
  // wrapped; a figure that does not loop runs on past the end, where GetFrame holds its last pose.
  m_Time += m_Speed * seconds;
  m_Frame = Wrap(Whole(m_Time), count);
  const int32_t newLap = Whole(m_Time / static_cast<float>(count));
  if (newLap != oldLap && m_LoopHook) m_LoopHook(this, m_Anim, m_LoopHookUser);
  return m_Frame >= oldFrame;
}

float BipedInstance::GetAnimationLength() const { return m_Anim ? m_Anim->m_Length : 1.0f; }

// The position comes out scaled and mirrored but with its x still short of screen units, so
// callers multiply it by m_WidthOverHeight. The direction stays a unit vector without the scale;
// whoever needs a length must apply the scale there.
void BipedInstance::GetBonePose(const BoneData& bone, math::Vec2* position, math::Vec2* direction) const {
  if (!bone.m_Bone) {
    *position = math::Vec2(0.0f, 0.0f);
    *direction = math::Vec2(0.0f, -1.0f);
    return;
  }
  bone.m_Bone->GetPoseAt(m_Time, position, direction, m_Loop);
  *position *= m_Scale * VAnimScreen::FactorY();
  // Mirroring turns both about the figure's own origin, so position and direction must change
  // together.
  if (m_Flipped) {
    position->x = -position->x;
    direction->x = -direction->x;
  }
}

bool BipedInstance::IsBoneVisibleNow(const BoneData& bone) const {
  return bone.m_Bone && bone.m_Bone->IsVisibleAt(Whole(m_Time));
}

void BipedInstance::Render(const math::Vec2& viewOffset) {
  if (!m_Anim) return;
  GraphicsScreen& screen = Graphics::Screen();
  const bool snap = screen.m_SnapToPixels;
  // Written as a negation so that NaN is caught along with zero and negative scales. The screen is
  // shared by everything that draws, so its setting is put back at the end.
  if (!(m_Scale > 0.0f)) screen.m_SnapToPixels = false;
  if (m_TrackScreenBox) {
    // An inverted box lets the first vertex set both corners; it stays inverted if nothing is
    // drawn.
    m_ScreenMin = math::Vec2(kFar, kFar);
    m_ScreenMax = math::Vec2(-kFar, -kFar);
  }
  for (const std::unique_ptr<BoneData>& slot : m_Bones) {
    if (slot) RenderBone(*slot, viewOffset, math::Vec2(1.0f, 1.0f));
  }
  // The last batch must go out before another user of the scratch array writes over it, and while
  // this figure's snap setting still holds.
  FlushQuads();
  screen.m_SnapToPixels = snap;
}

// Draws what is queued with the texture and blend remembered for it, then empties the queue, so a
// second call in a row does nothing. Additive blending is switched off again at once and does not
// leak into later drawing.
void BipedInstance::FlushQuads() {
  Graphics* graphics = Graphics::Instance();
  if (m_Pending == 0 || !graphics) return;
  if (m_PendingAdditive) graphics->SetAdditive(true);
  graphics->SetTexture(0, m_PendingImage);
  graphics->DrawVertex2D(Graphics::GetVertexBuffer2D(), m_Pending, kTriangleList);
  if (m_PendingAdditive) graphics->SetAdditive(false);
  m_Pending = 0;
}

void BipedInstance::RenderBone(BoneData& bone, const math::Vec2& viewOffset, const math::Vec2& c) {
  Graphics* graphics = Graphics::Instance();
  Image* image = bone.m_Sprite.GetImage();
  // A bone without a picture still goes on if it carries another figure, whose place depends on
  // this pose.
  if (!graphics || !bone.m_Visible || !bone.m_Bone || (!image && !bone.m_Attached) || !IsBoneVisibleNow(bone)) {
    return;
  }
  const GraphicsScreen& screen = Graphics::Screen();
  math::Vec2 p, d;
  GetBonePose(bone, &p, &d);
  // The correction comes before the offset is added, because it belongs to the pose alone.
  p.x *= screen.m_WidthOverHeight;
  p += bone.m_Offset;
  d = math::Vec2(d.x * c.x, d.y * c.y);
  if (!math::NearlyEqual(bone.m_Rotation, 0.0f)) {
    // The turn is made on screen units, so the pixel direction goes there and back.
    d = Graphics::RotateVec2(math::Vec2(d.x * screen.m_HeightOverWidth, d.y), bone.m_Rotation * math::kDegToRad);
    d.x *= screen.m_WidthOverHeight;
  }
  p = math::Vec2(p.x * c.x, p.y * c.y);

  if (BipedInstance* attached = bone.m_Attached) {
    // It draws through the same scratch array.
    FlushQuads();
    attached->m_Position = m_Position + p + bone.m_AttachOffset;
    // An exclusive or: with m_InvertAttached set, the attached figure faces the opposite way to
    // this one.
    attached->SetFlipped(m_Flipped != m_InvertAttached);
    attached->Render(viewOffset);
  }
  const math::Vec2 e = (m_Position - viewOffset) + p;
  const bool additive = m_Additive || bone.m_Additive;
  const uint32_t colour = bone.m_Colour != 0xFFFFFFFFu ? ModulateColor(m_Colour, bone.m_Colour) : m_Colour;
  // At half size and below, the inset from the picture's edge grows as the figure shrinks: a scale
  // of 0.25 gives 4 half texels, while 0.6 gives 1.
  const float texel = m_Scale > 0.0f && m_Scale <= 0.5f ? 1.0f / m_Scale : 1.0f;
  if (!image) return;
  ui::UISprite& sprite = bone.m_Sprite;
  sprite.GetSize(&sprite.m_Size, 1.0f);
  math::Vec2 t = d * (sprite.m_Size.y * m_Scale * bone.m_Scale * VAnimScreen::FactorY());
  // The direction is in pixel proportions, so only x needs converting to screen units; at 1600 by
  // 900 it is multiplied by 0.5625.
  t.x *= screen.m_HeightOverWidth;
  const math::Vec2 out = e + t;
  math::Vec2 uv0 = sprite.m_TexTopLeft + sprite.m_HalfTexel * texel;
  math::Vec2 uv1 = sprite.m_TexBottomRight - sprite.m_HalfTexel * texel;
  // The pose has already mirrored the quad's place and direction; swapping u mirrors the picture
  // on it.
  if (m_Flipped) std::swap(uv0.x, uv1.x);
  // Bones in a row with one picture and one blend go out in one call; the
  // draw order stays that of the bones.
  // Pictures of one file share their surface, so they count as one texture.
  const void* texture = image->GetSurface() ? static_cast<const void*>(image->GetSurface()) : image;
  // This test must come before the three assignments below, since FlushQuads draws the queued
  // quads with the old values. The 6 is the room one more quad may need.
  if (m_Pending > 0 && (texture != m_PendingTexture || additive != m_PendingAdditive ||
                        m_Pending + 6 > Graphics::kScratchVertices)) {
    FlushQuads();
  }
  m_PendingImage = image;
  m_PendingTexture = texture;
  m_PendingAdditive = additive;
  const float w = static_cast<float>(screen.m_Width), h = static_cast<float>(screen.m_Height);
  Vertex2D* vertices = Graphics::GetVertexBuffer2D() + m_Pending;
  // The quad is centred halfway between the bone's origin and its tip. The angle is taken from
  // pixel differences, because equal steps in screen units differ in length on a screen that is
  // not square.
  const uint32_t count =
      Graphics::BuildRotatedQuad(vertices, (e + out) * 0.5f, sprite.m_Size * (m_Scale * bone.m_Scale),
                                 QuadAngle((out.x - e.x) * w, (out.y - e.y) * h), uv0, uv1, colour);
  m_Pending += count;
  if (m_TrackScreenBox) {
    const float ox = static_cast<float>(screen.m_PixelOffsetX), oy = static_cast<float>(screen.m_PixelOffsetY);
    // The vertices are in pixels; the floor, the offset and the inverse size bring them back to
    // screen units before the box is widened.
    for (uint32_t i = 0; i < count; ++i) {
      const math::Vec2 v((std::floor(vertices[i].x) - ox) * screen.m_InvWidth,
                         (std::floor(vertices[i].y) - oy) * screen.m_InvHeight);
      m_ScreenMin = math::Vec2(std::min(m_ScreenMin.x, v.x), std::min(m_ScreenMin.y, v.y));
      m_ScreenMax = math::Vec2(std::max(m_ScreenMax.x, v.x), std::max(m_ScreenMax.y, v.y));
    }
  }
}

void BipedInstance::GetAnimBounds(math::Vec2* min, math::Vec2* max) const {
  // Without an animation the outputs are left untouched, so the caller's own values remain.
  if (!m_Anim) return;
  const GraphicsScreen& screen = Graphics::Screen();
  const float kx = VAnimScreen::FactorX() * screen.m_InvWidth, ky = VAnimScreen::FactorY() * screen.m_InvHeight;
  *min = math::Vec2(m_Anim->m_MinX * kx, m_Anim->m_MinY * ky);
  *max = math::Vec2(m_Anim->m_MaxX * kx, m_Anim->m_MaxY * ky);
}

bool BipedInstance::GetBounds(math::Vec2* min, math::Vec2* max) const {
  const GraphicsScreen& screen = Graphics::Screen();
  // Starts inverted, so that the first bone replaces both corners.
  math::Vec2 lo(1000.0f, 1000.0f), hi(-1000.0f, -1000.0f);
  bool any = false;
  for (const std::unique_ptr<BoneData>& slot : m_Bones) {
    if (!slot || !slot->m_Bone || !slot->m_Sprite.GetImage()) continue;
    math::Vec2 p, d;
    GetBonePose(*slot, &p, &d);
    // Both in screen units, so that the tip lies where the drawing puts it.
    p.x *= screen.m_WidthOverHeight;
    d.x *= screen.m_HeightOverWidth;
    const math::Vec2& size = slot->m_Sprite.m_Size;
    const math::Vec2 tip = p + d * (size.y * m_Scale * VAnimScreen::FactorY());
    // A margin around the tip in place of the turned quad's true corners: a sprite of 0.1 by 0.3
    // gets 0.1 on each side.
    const float r = (size.x + size.y) * 0.25f;
    lo = math::Vec2(std::min({lo.x, p.x, tip.x - r}), std::min({lo.y, p.y, tip.y - r}));
    hi = math::Vec2(std::max({hi.x, p.x, tip.x + r}), std::max({hi.y, p.y, tip.y + r}));
    any = true;
  }
  if (!any) {
    // With no picture to measure, the stored box is given, and false tells the caller that scale
    // and mirroring are not in it.
    GetAnimBounds(min, max);
    return false;
  }
  *min = lo;
  *max = hi;
  return true;
}

BipedInstance::BoneData* BipedInstance::HitTestBones(const math::Vec2& point) const {
  if (!m_Anim) return nullptr;
  const GraphicsScreen& screen = Graphics::Screen();
  const float w = static_cast<float>(screen.m_Width), h = static_cast<float>(screen.m_Height);
  const math::Vec2 local = point - m_Position;
  // The stored box is of the unscaled figure facing its normal way.
  math::Vec2 lo, hi;
  GetAnimBounds(&lo, &hi);
  const float k = m_Scale * VAnimScreen::FactorY();
  lo *= k;
  hi *= k;
  // A box from -0.1 to 0.3 becomes -0.3 to 0.1. The exchange hands over the old right edge while
  // writing the new one, so neither is lost.
  if (m_Flipped) lo.x = -std::exchange(hi.x, -lo.x);
  // The min and max pairs allow for a negative scale, which swaps the two corners.
  if (local.x < std::min(lo.x, hi.x) || local.x > std::max(lo.x, hi.x) || local.y < std::min(lo.y, hi.y) ||
      local.y > std::max(lo.y, hi.y)) {
    return nullptr;
  }
  // Measured in pixels, so the reach is round whatever the screen's shape.
  const math::Vec2 at(local.x * w, local.y * h);
  for (const std::unique_ptr<BoneData>& slot : m_Bones) {
    if (!slot || !slot->m_Bone) continue;
    math::Vec2 p, d;
    GetBonePose(*slot, &p, &d);
    const math::Vec2 from(p.x * screen.m_WidthOverHeight * w, p.y * h);
    // Slots are tried in drawing order and the first within reach is returned, not the nearest.
    // The reach counts only for points that passed the box test above.
    if (math::DistanceToSegment(from, from + d * slot->m_Bone->m_Height, at) <= kHitPixels) return slot.get();
  }
  return nullptr;
}

BipedInstance::BoneData* BipedInstance::HitTestSprites(const math::Vec2& point, float alphaThreshold) {
  const GraphicsScreen& screen = Graphics::Screen();
  const float w = static_cast<float>(screen.m_Width), h = static_cast<float>(screen.m_Height);
  const math::Vec2 local = point - m_Position;
  const math::Vec2 at(local.x * w, local.y * h);
  for (const std::unique_ptr<BoneData>& slot : m_Bones) {
    if (!slot || !slot->m_Bone || !slot->m_Sprite.GetImage()) continue;
    math::Vec2 p, d;
    GetBonePose(*slot, &p, &d);
    ui::UISprite& sprite = slot->m_Sprite;
    const math::Vec2 size = sprite.m_Size * (m_Scale * VAnimScreen::FactorY());
    // In pixels: from the bone's origin along its direction, half the width to either side.
    const math::Vec2 origin(p.x * screen.m_WidthOverHeight * w, p.y * h);
    // The direction turned by a right angle, as long as half the width.
    const math::Vec2 across = math::Vec2(-d.y, d.x) * (size.x * w * 0.5f);
    const math::Vec2 along = d * (size.y * h);
    // The corners run round the quad in turn; listed crosswise, they would make a polygon that
    // cuts itself.
    const math::Vec2 quad[4] = {origin - across, origin + across, origin + across + along, origin - across + along};
    if (!math::PointInPolygon(at, quad, 4)) continue;
    if (!m_AlphaHitTest) return slot.get();
    // The sprite's own test, placed on the drawn quad for the moment.
    const math::Vec2 keptPosition = sprite.m_Position, keptSize = sprite.m_Size;
    const float keptRotation = sprite.m_Rotation;
    const math::Vec2 centre = origin + along * 0.5f;
    // The sprite's position is absolute and in screen units, so the centre is divided back from
    // pixels and the figure's position added.
    sprite.m_Position = m_Position + math::Vec2(centre.x / w, centre.y / h);
    sprite.m_Size = size;
    sprite.m_Rotation = QuadAngle(d.x, d.y);
    sprite.RestoreAlphaMask();
    // Without a mask, the sprite's plain rectangle test decides.
    const bool hit =
        sprite.GetAlphaMask() ? sprite.HitTestAlpha(point, true, alphaThreshold) : sprite.HitTest(point, true, 0.0f);
    // Put back before either outcome, because GetBounds also reads the sprite's size.
    sprite.m_Position = keptPosition;
    sprite.m_Size = keptSize;
    sprite.m_Rotation = keptRotation;
    if (hit) return slot.get();
  }
  return nullptr;
}

void BipedInstance::ReloadBoneImages() {
  for (const std::unique_ptr<BoneData>& slot : m_Bones) {
    if (slot) slot->m_Sprite.ReloadImage();
  }
}

void BipedInstance::ResetBoneSprites() {
  for (const std::unique_ptr<BoneData>& slot : m_Bones) {
    // Restarts each sprite's own picture animation; the figure's time is not touched.
    if (slot) slot->m_Sprite.SetAnimTime(0.0f);
  }
}

// Uses the same hash, ignoring case, that BindBones matches by. It also returns slots the current
// animation does not use, so m_Bone may be null in the result.
BipedInstance::BoneData* BipedInstance::FindBone(const std::string& name) const {
  const uint32_t hash = util::HashString(name, true);
  for (const std::unique_ptr<BoneData>& slot : m_Bones) {
    if (slot && slot->m_NameHash == hash) return slot.get();
  }
  return nullptr;
}

}  // namespace bones
