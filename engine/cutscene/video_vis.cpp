/*
 * Draws and advances the content of a video object: images, skeletal and vector figures, soft
 * bodies, clips and particle systems. CreateFromName chooses the class by its kind string;
 * SetResource then loads the content, Tick advances it and Render draws it. Position, scale,
 * colour and flipping are read afresh from the owning object, and the box that was covered is
 * written back into the owner's bounds. The alpha figure needs one more pass: PreRender draws it
 * into an image cache, which Render then puts on screen as a single quad.
 */
#include "engine/cutscene/video_vis.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/audio/audio_vo_helper.h"
#include "engine/bones/biped_instance.h"
#include "engine/bones/vanim_instance.h"
#include "engine/cutscene/vfx_entry.h"
#include "engine/cutscene/vid_obj.h"
#include "engine/cutscene/video.h"
#include "engine/dd/manager.h"
#include "engine/math/next_pow2.h"
#include "engine/num/hash.h"
#include "engine/part2d/part2d.h"
#include "engine/part2d/part2d_cache.h"
#include "engine/render/graphics.h"
#include "engine/render/image_cache.h"
#include "engine/render/theora_stream.h"
#include "engine/ui/ui_sprite.h"
#include "engine/util/logger.h"
#include "engine/util/string_utils.h"
#include "engine/vfx/sfx_softbody.h"

namespace cutscene {

namespace {

// Gives the kinds creators of one signature, since C++ cannot take the address of a constructor.
// The visual is made with new, and CreateFromName passes that pointer on to its caller.
template <typename Kind>
VideoVisBase* MakeVisual(VidObjBase* owner) {
  return new Kind(owner);
}

void SleepMilliseconds(int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

// Unpacks a colour that holds alpha, red, green and blue from the top byte down, and returns it as
// red, green, blue, alpha from 0 to 1. For example 0xA0FF0000 becomes (1, 0, 0, 0.627).
math::Vec4 ColourChannels(uint32_t c) {
  return math::Vec4(static_cast<float>((c >> 16) & 0xFFu) / 255.0f, static_cast<float>((c >> 8) & 0xFFu) / 255.0f,
                    static_cast<float>(c & 0xFFu) / 255.0f, static_cast<float>(c >> 24) / 255.0f);
}

// Base ---------------------------------------------------------------------------

VideoVisBase::Factory& VideoVisBase::GetFactory() {
  // Both statics are set up on the first call, so the kinds are registered once and before any
  // lookup, whatever order the program's globals are initialised in. The strings are the keys
  // CreateFromName searches for; a changed key makes the old name fail there.
  static Factory s_Factory;
  static const bool s_Registered = [] {
    s_Factory.Register("sprite", &MakeVisual<VideoVisSprite>, false);
    s_Factory.Register("biped", &MakeVisual<VideoVisBiped>, false);
    s_Factory.Register("p2d", &MakeVisual<VideoVisP2D>, false);
    s_Factory.Register("alpha_biped", &MakeVisual<VideoVisAlphaBiped>, false);
    s_Factory.Register("softbody", &MakeVisual<VideoVisSoftbody>, false);
    s_Factory.Register("vanim", &MakeVisual<VideoVisVAnim>, false);
    s_Factory.Register("ogv", &MakeVisual<VideoVisStream>, false);
    return true;
  }();
  (void)s_Registered;
  return s_Factory;
}

VideoVisBase* VideoVisBase::CreateFromName(const std::string& kind, VidObjBase* owner) {
  VideoVisBase* visual = GetFactory().Create(kind, owner);
  // An unknown kind is logged and answered with null, which the caller has to test for.
  if (visual == nullptr) {
    KL3_LOG(MSG_ERROR, "unable to create visual object ", kind);
    return nullptr;
  }
  visual->m_NameHash = static_cast<int32_t>(num::HashString(kind, true));
  visual->m_Name = kind;
  return visual;
}

void VideoVisBase::AttachVoice(audio::VOLevelMeter* curve, const std::string& voice, const std::string& second) {
  // The curve and both names are set or cleared together, so testing m_LipSync alone tells whether
  // a voice is attached.
  if (curve != nullptr && SupportsVoice()) {
    m_LipSync = curve;
    m_VoiceName = voice;
    m_SecondVoiceName = second;
  } else {
    m_LipSync = nullptr;
    m_VoiceName.clear();
    m_SecondVoiceName.clear();
  }
}

bool VideoVisBase::IsMirrored() const {
  const bool videoMirrored = m_Owner->m_Video != nullptr && m_Owner->m_Video->m_Mirrored;
  // The two flags cancel out: a flipped object in a mirrored video is drawn the normal way round.
  return videoMirrored != m_Owner->m_Flipped;
}

math::Vec2 VideoVisBase::DrawPosition(const math::Vec2& origin, float scale) const {
  const math::Vec2 p = m_Owner->GetViewPosition();
  // The origin is taken off before scaling. An object at (300, 200) with origin (100, 50) and
  // scale 2 is drawn at (400, 300).
  return math::Vec2((p.x - origin.x) * scale, (p.y - origin.y) * scale);
}

math::Vec2 VideoVisBase::DrawSize(float scale) const {
  const math::Vec2 v = m_Owner->GetViewScale();
  // A negative view scale gives a negative size here; code that needs an extent has to take the
  // absolute value itself.
  return math::Vec2(m_Owner->m_Size.x * scale * v.x, m_Owner->m_Size.y * scale * v.y);
}

// Tests the unrotated box around the object's position, edges included, without draw origin or
// scale. Position (100, 100), size (40, 20) and view scale (-2, 1) give half extents 40 and 10, so
// x from 60 to 140 and y from 90 to 110 hit.
bool VideoVisBase::HitTestRectangle(const math::Vec2& point) const {
  const math::Vec2 p = m_Owner->GetViewPosition();
  const math::Vec2 v = m_Owner->GetViewScale();
  const float hx = std::fabs(m_Owner->m_Size.x * v.x) * 0.5f;
  const float hy = std::fabs(m_Owner->m_Size.y * v.y) * 0.5f;
  return point.x >= p.x - hx && point.x <= p.x + hx && point.y >= p.y - hy && point.y <= p.y + hy;
}

bool VideoVisBase::IsResourceName(const std::string& name) {
  // An empty name passes because it is how a visual is emptied. After a refusal the SetResource
  // methods return before they change anything, so the previous content stays.
  if (name.empty() || IsEntryPath(name)) return true;
  KL3_LOG(MSG_BADDATA, "Refused video resource name ", name);
  return false;
}

// Sprite ---------------------------------------------------------------------------

VideoVisSprite::VideoVisSprite(VidObjBase* owner) : VideoVisBase(owner), m_Sprite(new ui::UISprite) {}
VideoVisSprite::~VideoVisSprite() = default;

void VideoVisSprite::Place(const math::Vec2& origin, float scale) {
  m_Sprite->Setup(DrawPosition(origin, scale), DrawSize(scale), m_Owner->m_Rotation, m_Owner->m_Colour);
  m_Sprite->m_Additive = m_Owner->m_Additive;
}

void VideoVisSprite::Render(const math::Vec2& origin, float scale) {
  if (!m_Sprite->HoldsImage()) return;
  Place(origin, scale);
  if (IsMirrored()) {
    // The image may have a mirror flag of its own, so the flag is inverted, not set, and put back
    // after drawing. The rotation changes sign with it, because a mirrored picture turns the other
    // way.
    const bool mirror = m_Sprite->m_Mirror;
    m_Sprite->m_Mirror = !mirror;
    m_Sprite->m_Rotation = -m_Sprite->m_Rotation;
    m_Sprite->RenderRotated();
    m_Sprite->m_Mirror = mirror;
    m_Sprite->m_Rotation = -m_Sprite->m_Rotation;
  } else {
    m_Sprite->RenderRotated();
  }
  // The position is the centre and rotation is left out: a 100 by 40 image at (200, 100) gives
  // bounds from (150, 80) to (250, 120), however it is turned.
  const math::Vec2 half(m_Sprite->m_Size.x * 0.5f, m_Sprite->m_Size.y * 0.5f);
  m_Owner->m_BoundsMin = m_Sprite->m_Position - half;
  m_Owner->m_BoundsMax = m_Sprite->m_Position + half;
}

void VideoVisSprite::RenderSelected(const math::Vec2& origin, float scale) {
  if (!m_Selected || !m_Sprite->HoldsImage()) return;
  Place(origin, scale);
  // Must follow Place, which has just written the object's own colour into the sprite.
  m_Sprite->SetColor(0xA0FF0000u);
  m_Sprite->RenderRotated();
}

void VideoVisSprite::ShowImage(const std::string& name) {
  // Lip sync asks for an image on each tick; setting it only when the name differs avoids needless
  // changes.
  if (!util::EqualsIgnoreCase(m_Sprite->GetName(), name)) m_Sprite->SetImage(name);
}

void VideoVisSprite::ShowMouthFrame(int32_t frame) {
  if (m_ResourceName.empty()) return;
  // Frames below 1 mean a closed mouth and show the plain image. Otherwise the frame number picks
  // a variant: resource "face" with frame 3 shows "face_vo3". The longest suffix, with ten digits
  // and the terminator, takes 14 of the 16 bytes.
  if (frame < 1) {
    ShowImage(m_ResourceName);
    return;
  }
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "_vo%d", static_cast<int>(frame));
  ShowImage(m_ResourceName + suffix);
}

bool VideoVisSprite::Tick(float seconds) {
  // A disabled or hidden object stands still: neither its mouth nor its image animation moves on.
  if (!m_Owner->m_Enabled || !m_Owner->m_Visible) return false;
  if (m_LipSync != nullptr && !m_ResourceName.empty()) ShowMouthFrame(m_LipSync->Update(seconds, m_VoiceName));
  return m_Sprite->Tick(seconds);
}

void VideoVisSprite::SetResource(const std::string& name) {
  if (!IsResourceName(name)) return;
  VideoVisBase::SetResource(name);
  m_Sprite->Set(name, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
  // Without an image there is nothing to measure, so the object keeps the size it had.
  if (m_Sprite->HoldsImage()) m_Sprite->GetSize(&m_Owner->m_Size, 1.0f);
}

void VideoVisSprite::ReloadResources() { m_Sprite->ReloadImage(); }

void VideoVisSprite::SetPlayPosition(float seconds) {
  const float duration = m_Sprite->GetAnimDuration();
  // Wraps the time into the animation: 5 seconds into a 2 second loop is second 1. The test above
  // keeps a still image away from fmod, which has no result for a zero divisor.
  if (duration > 0.0f) m_Sprite->SetAnimTime(std::fmod(seconds, duration));
}

void VideoVisSprite::Renew() {
  if (!m_ResourceName.empty()) SetResource(m_ResourceName);
}

bool VideoVisSprite::HitTest(const math::Vec2& point) const { return m_Sprite->HitTest(point, true, 1.0f); }

bool VideoVisSprite::IsLoaded() const { return m_Sprite->HoldsImage(); }

void VideoVisSprite::UpdateLayout(const math::Vec2& origin, float scale) { Place(origin, scale); }

void VideoVisSprite::AttachVoice(audio::VOLevelMeter* curve, const std::string& voice, const std::string& second) {
  VideoVisBase::AttachVoice(curve, voice, second);
  // Without this the sprite would keep the last mouth frame after its voice is detached.
  if (m_LipSync == nullptr && !m_ResourceName.empty()) ShowImage(m_ResourceName);
}

// Biped ---------------------------------------------------------------------------

VideoVisBiped::VideoVisBiped(VidObjBase* owner) : VideoVisBase(owner), m_Instance(new bones::BipedInstance) {
  // The drawn box becomes the object's bounds.
  m_Instance->m_TrackScreenBox = true;
}
VideoVisBiped::~VideoVisBiped() = default;

// Shared by the normal draw, the selection overlay and the alpha figure's cache pass. Only the
// normal draw asks for updateBounds, so an overlay leaves the object's bounds alone and the cache
// pass records its box itself.
void VideoVisBiped::Draw(const math::Vec2& origin, float scale, uint32_t colour, bool additive, bool updateBounds) {
  if (m_Instance->GetAnimation() == nullptr) return;
  m_Instance->m_Position = DrawPosition(origin, scale);
  // The instance has one scale for both axes, so only the x part of the view scale counts.
  m_Instance->m_Scale = scale * m_Owner->GetViewScale().x;
  m_Instance->m_Colour = colour;
  m_Instance->SetFlipped(IsMirrored());
  m_Instance->m_Additive = additive;
  // The offset is zero because DrawPosition has already applied the origin and the scale.
  m_Instance->Render(math::Vec2(0.0f, 0.0f));
  if (!updateBounds) return;
  m_LastMin = m_Instance->GetScreenMin();
  m_LastMax = m_Instance->GetScreenMax();
  m_Owner->m_BoundsMin = m_LastMin;
  m_Owner->m_BoundsMax = m_LastMax;
}

void VideoVisBiped::Render(const math::Vec2& origin, float scale) {
  Draw(origin, scale, m_Owner->m_Colour, m_Owner->m_Additive, true);
}

void VideoVisBiped::RenderSelected(const math::Vec2& origin, float scale) {
  if (m_Selected) Draw(origin, scale, 0x96FF0000u, m_Owner->m_Additive, false);
}

bool VideoVisBiped::Tick(float seconds) {
  if (!m_Owner->m_Enabled || !m_Owner->m_Visible) return false;
  return m_Instance->Tick(seconds);
}

void VideoVisBiped::SetResource(const std::string& name) {
  if (!IsResourceName(name)) return;
  VideoVisBase::SetResource(name);
  m_Instance->Clear();
  m_Instance->SetAnimation(name, false);
  m_Instance->ReloadSprites();
  math::Vec2 min;
  math::Vec2 max;
  // If the animation did not load or has no bounds, size and bounds keep their old values.
  // Otherwise the box is relative to the figure: min (-20, -90) and max (30, 10) give size (50,
  // 100), and at position (400, 300) the bounds run from (380, 210) to (430, 310).
  if (m_Instance->GetAnimation() == nullptr || !m_Instance->GetBounds(&min, &max)) return;
  m_Owner->m_Size = max - min;
  const math::Vec2 p = m_Owner->GetViewPosition();
  m_Owner->m_BoundsMin = p + min;
  m_Owner->m_BoundsMax = p + max;
}

// Alpha biped ---------------------------------------------------------------------------

namespace {

constexpr int32_t kTriangleList = 3;

// The device whose pool still holds render targets; null once they were turned
// off, which deleted the pool together with every cache handed out.
Graphics* TargetDevice() {
  Graphics* graphics = Graphics::Instance();
  return graphics != nullptr && !graphics->IsRenderTargetsDisabled() ? graphics : nullptr;
}

}  // namespace

VideoVisAlphaBiped::VideoVisAlphaBiped(VidObjBase* owner) : VideoVisBiped(owner) {}

VideoVisAlphaBiped::~VideoVisAlphaBiped() { ReleaseCache(); }

void VideoVisAlphaBiped::ReleaseCache() {
  // With render targets off the cache no longer exists, so the pointer is only forgotten;
  // releasing it would touch deleted memory.
  if (m_Cache != nullptr)
    if (Graphics* graphics = TargetDevice()) graphics->ReleaseImageCache(m_Cache);
  m_Cache = nullptr;
  m_CacheDrawn = false;
}

void VideoVisAlphaBiped::SetResource(const std::string& name) {
  if (!IsResourceName(name)) return;
  VideoVisBase::SetResource(name);
  m_Instance->Clear();
  m_Instance->SetAnimation(name, false);
  m_Instance->ReloadSprites();
  // The cache still shows the previous figure. Clearing the flag makes Render draw the new one
  // directly until PreRender has filled the cache again.
  m_CacheDrawn = false;
}

void VideoVisAlphaBiped::Renew() {
  // An existing cache is kept, so repeated calls cost nothing. Without a usable target device none
  // is made, and Render falls back to drawing the figure directly.
  if (m_Cache != nullptr) return;
  Graphics* graphics = TargetDevice();
  if (graphics == nullptr) return;
  const GraphicsScreen& screen = Graphics::Screen();
  // Each side is rounded up to a power of two, so a 1280 by 720 screen gets a 2048 by 1024 cache.
  // Render allows for the difference when it works out texture coordinates.
  m_Cache = graphics->CreateImageCache(math::NextPow2(static_cast<int32_t>(screen.m_Width)),
                                       math::NextPow2(static_cast<int32_t>(screen.m_Height)), 32, __FILE__,
                                       "cutscene::VideoVisAlphaBiped::Renew", __LINE__);
  m_CacheDrawn = false;
}

void VideoVisAlphaBiped::Release() {
  ReleaseCache();
  VideoVisBase::Release();
}

// The screen-sized cache is held only while the object is visible.
void VideoVisAlphaBiped::OnVisibleChanged(bool visible) {
  if (visible)
    Renew();
  else
    Release();
}

// Draws the figure opaque into the cache so that Render can fade it as one picture. Two
// overlapping limbs drawn directly at alpha 0.5 would cover 0.75 where they meet; through the
// cache the cover is 0.5 throughout. The result is true on each path, also when nothing was drawn.
bool VideoVisAlphaBiped::PreRender() {
  if (m_Cache != nullptr && TargetDevice() == nullptr) m_Cache = nullptr;
  Graphics* graphics = Graphics::Instance();
  if (m_Cache == nullptr || graphics == nullptr || !graphics->IsDeviceUsable() || !m_Owner->m_Visible ||
      m_Instance->GetAnimation() == nullptr)
    return true;
  if (!m_Cache->BeginRender()) return true;
  const Video* video = m_Owner->m_Video;
  // No view is passed in, so the video's last offset and scale are used. They are stored with the
  // box below, because Render may be called with newer ones.
  const math::Vec2 origin = video != nullptr ? video->m_LastOffset : math::Vec2(0.0f, 0.0f);
  const float scale = video != nullptr ? video->m_LastScale : 1.0f;
  // Fully transparent, so that only the figure's own pixels show when the quad is drawn.
  m_Cache->Clear(0x00000000u);
  // Opaque and blended normally: the object's colour and blending belong to the one quad.
  Draw(origin, scale, 0xFFFFFFFFu, false, false);
  m_Cache->EndRender();
  m_CacheMin = m_Instance->GetScreenMin();
  m_CacheMax = m_Instance->GetScreenMax();
  m_CacheOrigin = origin;
  m_CacheScale = scale;
  m_CacheDrawn = true;
  m_Owner->m_BoundsMin = m_CacheMin;
  m_Owner->m_BoundsMax = m_CacheMax;
  return true;
}

void VideoVisAlphaBiped::Render(const math::Vec2& origin, float scale) {
  if (m_Cache != nullptr && TargetDevice() == nullptr) ReleaseCache();
  Graphics* graphics = Graphics::Instance();
  // Until PreRender has filled a cache the figure is drawn directly, with the object's colour on
  // each part.
  if (m_Cache == nullptr || !m_CacheDrawn || graphics == nullptr || m_Cache->m_Width == 0 ||
      m_Cache->m_Height == 0) {
    VideoVisBiped::Render(origin, scale);
    return;
  }
  math::Vec2 min = m_CacheMin;
  math::Vec2 max = m_CacheMax;
  // Moves and zooms since the figure was drawn follow the quad until the next re-render.
  const bool moved = origin.x != m_CacheOrigin.x || origin.y != m_CacheOrigin.y;
  // The cached box is taken back to scene units and placed in the current view. An edge at x 200,
  // drawn with origin 50 and scale 2, lies at 150 in the scene; with origin 60 and scale 1 it is
  // now drawn at 90. A cached scale of zero cannot be undone and is left out.
  if ((moved || std::fabs(scale - m_CacheScale) > 0.00001f) && m_CacheScale != 0.0f) {
    min = (min * (1.0f / m_CacheScale) + m_CacheOrigin - origin) * scale;
    max = (max * (1.0f / m_CacheScale) + m_CacheOrigin - origin) * scale;
  }
  const GraphicsScreen& screen = Graphics::Screen();
  const math::Vec2 toTexture(static_cast<float>(screen.m_Width) / static_cast<float>(m_Cache->m_Width),
                             static_cast<float>(screen.m_Height) / static_cast<float>(m_Cache->m_Height));
  // Taken from the box as it was cached, not from the moved one, because the picture inside the
  // texture has not moved. On a 1280 wide screen with a 2048 wide cache the factor is 0.625, so x
  // 640 becomes 400.
  const math::Vec2 t0(m_CacheMin.x * toTexture.x, m_CacheMin.y * toTexture.y);
  const math::Vec2 t1(m_CacheMax.x * toTexture.x, m_CacheMax.y * toTexture.y);
  math::Vec2 uv0;
  math::Vec2 uv1;
  m_Cache->ScaleUV(&uv0, &t0);
  m_Cache->ScaleUV(&uv1, &t1);
  m_Cache->SetAsTexture(0);
  Vertex2D* scratch = Graphics::GetVertexBuffer2D();
  const uint32_t count = Graphics::BuildQuad(scratch, min, max - min, uv0, uv1, m_Owner->m_Colour);
  if (m_Owner->m_Additive) graphics->SetAdditive(true);
  graphics->DrawVertex2D(scratch, count, kTriangleList);
  // Additive blending is switched on for this quad alone; left on, it would carry over to whatever
  // is drawn next.
  if (m_Owner->m_Additive) graphics->SetAdditive(false);
}

void VideoVisBiped::Rewind() { m_Instance->SetTime(0.0f); }
void VideoVisBiped::ReloadResources() { m_Instance->ResetBoneSprites(); }
// The figure's clock runs at its own speed: 2 seconds of video at speed 1.5 is second 3 of the
// animation.
void VideoVisBiped::SetPlayPosition(float seconds) { m_Instance->SetTime(seconds * m_Instance->m_Speed); }
bool VideoVisBiped::HitTest(const math::Vec2& point) const { return m_Instance->HitTestBones(point) != nullptr; }
bool VideoVisBiped::IsLoaded() const { return m_Instance->GetAnimation() != nullptr; }

// Soft body ---------------------------------------------------------------------------

VideoVisSoftbody::VideoVisSoftbody(VidObjBase* owner) : VideoVisBase(owner) {}
VideoVisSoftbody::~VideoVisSoftbody() = default;

// Copies the object's present state into the body. The anchor stays in scene units, because the
// body's Render is given origin and scale itself. Callers must have tested m_Body.
void VideoVisSoftbody::Prepare() {
  m_Body->m_Colour = m_Owner->m_Colour;
  m_Body->m_Additive = m_Owner->m_Additive;
  m_Body->m_FlipX = IsMirrored();
  m_Body->m_Anchor = m_Owner->GetViewPosition();
  m_Body->m_ScaleX = m_Body->m_ScaleY = m_Owner->GetViewScale().x;
}

void VideoVisSoftbody::Render(const math::Vec2& origin, float scale) {
  if (!m_Body) return;
  Prepare();
  m_Body->Render(origin, scale);
  // Read after drawing, so the object's bounds follow the body's current shape and not its resting
  // size.
  m_Body->GetBounds(&m_Owner->m_BoundsMin, &m_Owner->m_BoundsMax);
}

void VideoVisSoftbody::RenderSelected(const math::Vec2& origin, float scale) {
  if (!m_Body) return;
  math::Vec2 min;
  math::Vec2 max;
  m_Body->GetBounds(&min, &max);
  dd::Manager::Instance().AddBox2D(min, max, 0xFFFFFFFFu, false);
  m_Body->DebugDraw(origin, scale);
}

bool VideoVisSoftbody::Tick(float seconds) {
  if (!m_Body || !m_Owner->m_Enabled || !m_Owner->m_Visible) return false;
  m_Body->Tick(seconds);
  return true;
}

void VideoVisSoftbody::SetResource(const std::string& name) {
  if (!IsResourceName(name)) return;
  VideoVisBase::SetResource(name);
  auto body = std::make_unique<vfx::SFXSoftbody>(false);
  // The new body is loaded apart from the old one. An empty name or a failed load leaves no body
  // at all, which the other methods test for; the object's size then stays as it was.
  if (name.empty() || !body->Load(name, true)) {
    m_Body.reset();
    return;
  }
  m_Body = std::move(body);
  m_Owner->m_Size = m_Body->GetImageSize();
}

void VideoVisSoftbody::ReloadResources() {
  if (m_Body) m_Body->m_Sprite.ReloadImage();
}

bool VideoVisSoftbody::HitTest(const math::Vec2& point) const { return m_Body && m_Body->HitTest(point); }

// Vector animation ---------------------------------------------------------------------------

VideoVisVAnim::VideoVisVAnim(VidObjBase* owner) : VideoVisBase(owner), m_Instance(new bones::VAnimInstance) {}
VideoVisVAnim::~VideoVisVAnim() = default;

// Position and scale go in as scene values, since the instance's Render applies the view. With
// negateWhenMirrored a mirrored object's rotation changes sign, 0.5 becoming -0.5; without it the
// rotation is passed as it is.
void VideoVisVAnim::Prepare(bool negateWhenMirrored) {
  for (const auto& object : m_Instance->GetObjects()) object->m_Colour = m_Owner->m_Colour;
  const bool mirrored = IsMirrored();
  m_Instance->m_Additive = m_Owner->m_Additive;
  // Objects are mirrored while the instance's flag is false.
  m_Instance->m_Flipped = !mirrored;
  m_Instance->m_Position = m_Owner->GetViewPosition();
  const math::Vec2 v = m_Owner->GetViewScale();
  m_Instance->m_ScaleX = v.x;
  m_Instance->m_ScaleY = v.y;
  m_Instance->SetRotation(negateWhenMirrored && mirrored ? -m_Owner->m_Rotation : m_Owner->m_Rotation);
}

void VideoVisVAnim::Render(const math::Vec2& origin, float scale) {
  if (m_Instance->GetAnimation() == nullptr) return;
  Prepare(false);
  m_Instance->Render(origin, scale);
  m_Owner->m_BoundsMin = m_Instance->GetScreenMin();
  m_Owner->m_BoundsMax = m_Instance->GetScreenMax();
}

void VideoVisVAnim::RenderSelected(const math::Vec2&, float) {
  if (m_Instance->GetAnimation() == nullptr) return;
  Prepare(true);
  dd::Manager& dd = dd::Manager::Instance();
  for (const auto& object : m_Instance->GetObjects())
    dd.AddBox2D(math::Vec2(object->m_MinX, object->m_MinY), math::Vec2(object->m_MaxX, object->m_MaxY), 0xFFFFFFFFu,
                false);
}

bool VideoVisVAnim::Tick(float seconds) {
  if (!m_Owner->m_Enabled || !m_Owner->m_Visible) return false;
  return m_Instance->Tick(seconds);
}

VideoVisVAnim::FigureResolver VideoVisVAnim::s_ResolveFigure = nullptr;

// Lets the program swap one figure for another by name; with no resolver installed the name is
// used unchanged.
std::string VideoVisVAnim::ResolveFigure(const std::string& name) {
  return s_ResolveFigure != nullptr ? s_ResolveFigure(name) : name;
}

void VideoVisVAnim::SetResource(const std::string& name) {
  if (!IsResourceName(name)) return;
  VideoVisBase::SetResource(name);
  // The base is given the unresolved name, so Renew can resolve it again later and may get a
  // different figure.
  m_Instance->SetAnimation(ResolveFigure(name));
}

void VideoVisVAnim::Renew() {
  if (m_ResourceName.empty()) return;
  const std::string figure = ResolveFigure(m_ResourceName);
  // The animation is set again only if the resolver now answers with another figure; otherwise the
  // running one is left alone.
  if (figure != m_Instance->GetName()) m_Instance->SetAnimation(figure);
}

void VideoVisVAnim::Rewind() { m_Instance->SetTime(0.0f); }
void VideoVisVAnim::ReloadResources() { m_Instance->ResetSprites(); }

void VideoVisVAnim::SetPlayPosition(float seconds) {
  // The instance keeps its time in seconds, so the animation's own rate is already in it.
  m_Instance->SetTime(seconds);
}

bool VideoVisVAnim::HitTest(const math::Vec2& point) const { return m_Instance->HitTest(point) != nullptr; }
bool VideoVisVAnim::IsLoaded() const { return m_Instance->GetAnimation() != nullptr; }

// Stream ---------------------------------------------------------------------------

VideoVisStream::~VideoVisStream() { DeleteStream(); }

void VideoVisStream::DeleteStream() {
  delete m_Stream;
  m_Stream = nullptr;
}

void VideoVisStream::SetResource(const std::string& name) {
  // Asking again for the clip that is already open must not reopen it, as that would start it over
  // and repeat the wait below. After ReloadResources there is no stream, so the same name does
  // open it anew.
  if (name == m_ResourceName && m_Stream != nullptr) return;
  if (!IsResourceName(name)) return;
  VideoVisBase::SetResource(name);
  DeleteStream();
  Graphics* graphics = Graphics::Instance();
  if (name.empty() || graphics == nullptr) return;
  m_Stream = graphics->CreateTheoraStream(name);
  if (m_Stream == nullptr) return;
  const SleepFunc sleep = s_Sleep != nullptr ? s_Sleep : &SleepMilliseconds;
  // Holds up the caller until the first frame is ready, but for no more than kFirstFrameTries
  // sleeps, so a slow clip cannot stall loading for good. If the tries run out, Render draws
  // nothing until the stream has a frame. s_Sleep can replace the real sleep.
  for (int32_t i = 0; i < kFirstFrameTries && !m_Stream->WaitForFrame(0, 1); ++i) sleep(kFirstFrameSleep);
  m_Stream->Tick();
  // In screen units, the colour half alone when the clip carries its alpha beside it.
  if (Graphics::Screen().m_Width > 0 && Graphics::Screen().m_Height > 0) m_Stream->GetSize(&m_Owner->m_Size);
}

void VideoVisStream::Render(const math::Vec2& origin, float scale) {
  if (m_Stream == nullptr || !m_Stream->HasFrame()) return;
  const math::Vec2 position = DrawPosition(origin, scale);
  const math::Vec2 size = DrawSize(scale);
  math::Vec2 uv0(0.0f, 0.0f);
  // The picture may fill only part of the texture, so the far corner is the stream's scale and not
  // 1. Mirroring swaps the two u values: with a scale of 0.5, u then runs from 0.5 to 0.
  math::Vec2 uv1(m_Stream->m_UScale, m_Stream->m_VScale);
  float rotation = m_Owner->m_Rotation;
  if (IsMirrored()) {
    std::swap(uv0.x, uv1.x);
    rotation = -rotation;
  }
  const uint32_t count = Graphics::BuildRotatedQuad(Graphics::GetVertexBuffer2D(), position, size, rotation, uv0,
                                                    uv1, m_Owner->m_Colour);
  ui::DrawScratchVertices(m_Stream, m_Owner->m_Additive, false, count);
  // A negative view scale makes the size negative; the absolute value keeps the lower bound below
  // the upper one.
  const math::Vec2 half(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f);
  m_Owner->m_BoundsMin = position - half;
  m_Owner->m_BoundsMax = position + half;
}

// The elapsed time is not used: the stream's own Tick takes none.
bool VideoVisStream::Tick(float) {
  if (m_Stream == nullptr || !m_Owner->m_Enabled || !m_Owner->m_Visible) return false;
  return m_Stream->Tick();
}

void VideoVisStream::ReloadResources() {
  DeleteStream();
}

void VideoVisStream::SetPlayPosition(float seconds) {
  if (m_Stream != nullptr) m_Stream->Seek(seconds);
}

// Particles ---------------------------------------------------------------------------

VideoVisP2D::~VideoVisP2D() { ReturnSystem(); }

void VideoVisP2D::ReturnSystem() {
  // The system belongs to the particle cache, so it is handed back and not deleted.
  if (m_System != nullptr) part2d::Part2DCache::Instance().ReleaseElement(m_System);
  m_System = nullptr;
}

void VideoVisP2D::SetResource(const std::string& name) {
  if (!IsResourceName(name)) return;
  VideoVisBase::SetResource(name);
  ReturnSystem();
  if (!name.empty()) m_System = part2d::Part2DCache::Instance().GetElement(name, 0, false);
  // The system just fetched has not had this object's colour yet, so the next Tick must pass it on
  // even if the colour is unchanged.
  m_Tinted = false;
}

bool VideoVisP2D::Tick(float seconds) {
  if (m_System == nullptr) return true;
  // A new tint rebakes every group's colour ramp, so only a change is passed on.
  if (!m_Tinted || m_Tint != m_Owner->m_Colour) m_System->SetTint(ColourChannels(m_Owner->m_Colour));
  m_Tint = m_Owner->m_Colour;
  m_Tinted = true;
  // Runs for hidden objects too: they stop emitting, but particles already in the air live out
  // their time.
  m_System->Update(seconds);
  if (m_Owner->m_Visible) {
    const math::Vec2 v = m_Owner->GetViewScale();
    const math::Vec2 size(m_Owner->m_Size.x * v.x, m_Owner->m_Size.y * v.y);
    const math::Vec2 p = m_Owner->GetViewPosition();
    const math::Vec2 from(p.x - m_Owner->m_Size.x * 0.5f, p.y - m_Owner->m_Size.y * 0.5f);
    m_System->Emit(seconds, from, size, false);
    m_Owner->m_BoundsMin = from;
    m_Owner->m_BoundsMax = from + size;
  }
  // True once no particle is alive. It is asked after Emit, so particles born in this tick count
  // as well.
  return !m_System->HasLiveParticles();
}

void VideoVisP2D::Render(const math::Vec2& origin, float scale) {
  if (m_System != nullptr) m_System->Render(origin, scale);
}

void VideoVisP2D::Renew() {
  if (m_System != nullptr) m_System->Reset();
}

}  // namespace cutscene
