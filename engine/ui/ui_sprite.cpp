/*
 * Draws a picture from one of two sources: a shared instance from the sprite set, whose user count
 * is kept here, or an image loaded from a file and owned by the sprite. SetImage picks the source;
 * Tick loads what is still missing and asks for the texture rectangle of the current frame; the
 * render methods then fill one shared scratch buffer with vertices and send it in a single draw.
 * Positions and sizes are fractions of the screen, while images and masks are measured in pixels.
 * An optional alpha mask gives hit tests per-pixel precision and is rebuilt when the picture
 * changes.
 */
#include "engine/ui/ui_sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/math/geometry.h"
#include "engine/render/alpha_mask.h"
#include "engine/render/graphics.h"
#include "engine/render/image.h"
#include "engine/render/surface.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/util/logger.h"
#include "engine/vfs/path.h"

namespace ui {

namespace {

// A triangle list, as every 2-D drawer sends it.
constexpr int32_t kTriangleList = 3;
// The tiled drawer leaves room for one more quad in the scratch array.
constexpr uint32_t kTiledVertexLimit = Graphics::kScratchVertices - 7;

// Accepts a dot followed by exactly three characters, with at least one character in front:
// "a.png" passes, while ".png" and "a.jpeg" do not.
bool HasImageExtension(const std::string& name) { return name.size() >= 5 && name[name.size() - 4] == '.'; }

math::Vec2 RenderSize() {
  const GraphicsScreen& s = Graphics::Screen();
  return math::Vec2(static_cast<float>(s.m_Width), static_cast<float>(s.m_Height));
}

}  // namespace

UISprite::~UISprite() {
  DropImage();
  DestroyAlphaMask();
}

// The shared instance takes precedence. Its image can be null before it is loaded, and the render
// methods then draw nothing.
Image* UISprite::GetImage() const { return m_Instance ? m_Instance->m_Image : m_OwnImage; }

Surface* UISprite::GetSurface() const {
  Image* image = GetImage();
  return image ? image->GetSurface() : nullptr;
}

// A shared instance only loses a user, while an own image is deleted if m_OwnsImage says so.
// SetImage therefore has to call this before it changes that flag for the new picture.
void UISprite::DropImage() {
  if (m_Instance) {
    --m_Instance->m_Users;
    m_Instance = nullptr;
  }
  if (m_OwnsImage) delete m_OwnImage;
  m_OwnImage = nullptr;
}

void UISprite::DestroyAlphaMask() {
  if (m_AlphaMask) AlphaMaskCache::ReleaseMask(m_AlphaMask);
  m_AlphaMask = nullptr;
}

void UISprite::ReleaseImage() {
  DropImage();
  DestroyAlphaMask();
}

void UISprite::ReloadImage() {
  if (m_Name.empty()) return;
  // Passed as a copy because SetImage takes a reference and writes m_Name itself.
  const std::string name = m_Name;
  SetImage(name);
}

// Looks the name up in the sprite set first and treats it as a file only if that fails, so a
// sprite hides a file of the same name. An empty name clears the picture, the mask and the stored
// name.
void UISprite::SetImage(const std::string& name) {
  if (name.empty()) {
    ReleaseImage();
    m_OwnsImage = false;
    m_Localized = false;
    m_Name.clear();
    return;
  }
  m_HalfTexel = math::Vec2(0.0f, 0.0f);
  if (SpriteInstance* sprite = SpriteSet::Instance().GetSprite(name)) {
    // The old user is given back before the new one is counted, so setting the same sprite twice
    // leaves its count unchanged.
    DropImage();
    if (!IsImageLoadingDeferred()) sprite->LoadImage();
    m_Instance = sprite;
    m_OwnsImage = false;
    m_AnimTime = 0.0f;
    m_LoopCount = 0;
    m_Localized = sprite->Has(eSpriteFlags::Localized);
    m_HalfTexel = math::Vec2(sprite->m_HalfTexelU, sprite->m_HalfTexelV);
    ++sprite->m_Users;
  } else if (!HasImageExtension(name)) {
    DropImage();
    m_OwnsImage = false;
    DestroyAlphaMask();
    return;
  } else {
    DropImage();
    m_OwnsImage = true;
    m_Localized = false;
    Graphics* graphics = Graphics::Instance();
    // Without a graphics object, or while loading is deferred, the name is still recorded below,
    // and that is what lets Tick ask again later.
    if (graphics && !IsImageLoadingDeferred()) {
      m_OwnImage = graphics->LoadImageFromFile(name);
      if (!m_OwnImage) {
        ReleaseImage();
        m_OwnsImage = false;
        KL3_LOG(MSG_ERROR, "Unable to load image ", name, " into the UI sprite");
        return;
      }
      const Surface* surface = m_OwnImage->GetSurface();
      const float w = static_cast<float>(m_OwnImage->m_Width), h = static_cast<float>(m_OwnImage->m_Height);
      if (surface && w > 0.0f && h > 0.0f) {
        uint32_t padX = 0, padY = 0;
        surface->GetPadding(&padX, &padY);
        // The texture rectangle ends where the padding begins: an image 256 wide with 56 padded
        // columns gets a right edge of (256 - 56) / 256 = 0.78125.
        m_HalfTexel = math::Vec2(0.5f / w, 0.5f / h);
        m_TexTopLeft = math::Vec2(0.0f, 0.0f);
        m_TexBottomRight = math::Vec2(padX < 1 ? 1.0f : (w - static_cast<float>(padX)) / w,
                                      padY < 1 ? 1.0f : (h - static_cast<float>(padY)) / h);
      }
    }
  }
  m_Name = name;
  // An existing mask describes the previous picture. A sprite without a mask does not gain one
  // here.
  if (m_AlphaMask) BuildAlphaMask();
}

bool UISprite::Set(const std::string& name, const math::Vec2& texTopLeft, const math::Vec2& texBottomRight,
                   bool additive) {
  if (name.empty()) {
    SetImage(name);
    return false;
  }
  SetImage(name);
  GetSize(&m_Size, 1.0f);
  // The whole texture of a picture padded to powers of two is the picture
  // alone, as SetImage has worked out: the padding's texels are never shown.
  const bool whole = texTopLeft.x == 0.0f && texTopLeft.y == 0.0f && texBottomRight.x == 1.0f &&
                     texBottomRight.y == 1.0f;
  if (whole && m_OwnsImage && m_OwnImage) return true;
  // Four negative coordinates mean that the present rectangle is kept, which is how SetFromPath
  // calls this. One coordinate of zero or more is enough to replace all four.
  if (texTopLeft.x >= 0.0f || texTopLeft.y >= 0.0f || texBottomRight.x >= 0.0f || texBottomRight.y >= 0.0f) {
    m_TexTopLeft = texTopLeft;
    m_TexBottomRight = texBottomRight;
  }
  m_Additive = additive;
  m_PointFiltering = false;
  // Asks for the current frame's rectangle at once, so that a sprite set instance can be drawn
  // before its first regular tick.
  if (!IsImageLoadingDeferred()) Tick(0.0f);
  // Repeated after SetImage because the mask of an own image is sized from the texture rectangle,
  // which may just have changed.
  if (m_AlphaMask) BuildAlphaMask();
  return true;
}

bool UISprite::SetFromPath(const std::string& path, bool additive, bool withAlphaMask) {
  const std::string base = vfs::GetBaseName(path);
  // The sprite set is asked for the bare file name, and only if it has none is the full path used.
  // Both strings outlive the reference.
  const std::string& name = SpriteSet::Instance().Find(base) ? base : path;
  Set(name, math::Vec2(-1.0f, -1.0f), math::Vec2(-1.0f, -1.0f), additive);
  if (!GetImage()) return false;
  if (withAlphaMask && !m_AlphaMask) BuildAlphaMask();
  return true;
}

void UISprite::Setup(const math::Vec2& position, const math::Vec2& size, float rotation, uint32_t colour) {
  m_Position = position;
  m_Size = size;
  m_Rotation = rotation;
  m_Colour = colour;
}

bool UISprite::Tick(float step) {
  if (m_Paused) step = 0.0f;
  if (!m_Instance) {
    if (m_OwnImage) {
      m_OwnImage->Tick();
    } else if (!m_Name.empty()) {
      // Still missing (or put off): tried again every frame.
      const std::string name = m_Name;
      SetImage(name);
    }
    return false;
  }
  if (!m_Instance->m_Image) m_Instance->LoadImage();
  // The rectangle is read before the time advances, so a tick shows the moment reached by the
  // previous one, and a zero step refreshes the frame without moving it.
  m_Instance->GetFrameRectAt(m_AnimTime, &m_TexTopLeft, &m_TexBottomRight);
  return m_Instance->Advance(&m_LoopCount, &m_AnimTime, step, m_Loop);
}

// Looks the same name up again for sprites flagged as localized. The animation starts over,
// because SetImage resets its time and loop count.
void UISprite::RefreshLocalized() {
  if (!m_Instance || !m_Localized) return;
  const std::string name = m_Name;
  SetImage(name);
}

float UISprite::GetAnimDuration() const { return m_Instance ? m_Instance->GetDuration() : 1.0f; }

// Leaves the output untouched when there is no image, so callers set it beforehand. An own image
// is measured by the part its texture rectangle shows: 0.78125 of 256 pixels on a screen 800 wide
// is 200 / 800 = 0.25.
void UISprite::GetSize(math::Vec2* size, float scale) const {
  Image* image = GetImage();
  if (!image) return;
  if (m_Instance) {
    m_Instance->GetFrameSize(size);
    *size *= scale;
    return;
  }
  const math::Vec2 screen = RenderSize();
  *size = math::Vec2(std::fabs(m_TexBottomRight.x - m_TexTopLeft.x) * static_cast<float>(image->m_Width) / screen.x,
                     std::fabs(m_TexBottomRight.y - m_TexTopLeft.y) * static_cast<float>(image->m_Height) / screen.y) *
          scale;
}

// Unlike GetSize, this writes zero when there is no image and measures the texture rectangle for
// shared instances as well.
void UISprite::GetTexRectSize(math::Vec2* size) const {
  Image* image = GetImage();
  if (!image) {
    *size = math::Vec2(0.0f, 0.0f);
    return;
  }
  const math::Vec2 screen = RenderSize();
  *size = math::Vec2(std::fabs((m_TexBottomRight.x - m_TexTopLeft.x) * static_cast<float>(image->m_Width) / screen.x),
                     std::fabs((m_TexBottomRight.y - m_TexTopLeft.y) * static_cast<float>(image->m_Height) / screen.y));
}

// m_Inset switched off overrides everything, and m_ForceInset skips the remaining conditions.
// Otherwise the screen must have a nonzero orientation, the surface must not be 32 bits deep, and
// a shared instance must not carry the NoClip flag.
bool UISprite::InsetApplies() const {
  if (!m_Inset) return false;
  if (m_ForceInset) return true;
  const Graphics* graphics = Graphics::Instance();
  const Image* image = GetImage();
  if (!graphics || !image || graphics->GetOrientation() == 0) return false;
  const bool clippedOrOwn = !m_Instance || !m_Instance->Has(eSpriteFlags::NoClip);
  return clippedOrOwn && image->GetSurfaceDepth() != 32;
}

void UISprite::GetTexRect(math::Vec2* topLeft, math::Vec2* bottomRight) const {
  math::Vec2 a = m_TexTopLeft, b = m_TexBottomRight;
  // Half a texel off each edge keeps linear filtering from blending in texels beyond the
  // rectangle: on a texture 64 wide, 0.25 to 0.75 becomes about 0.258 to 0.742.
  if (InsetApplies()) {
    // Inward on each axis, whichever way round the rectangle runs.
    const float du = a.x <= b.x ? m_HalfTexel.x : -m_HalfTexel.x;
    const float dv = a.y <= b.y ? m_HalfTexel.y : -m_HalfTexel.y;
    a += math::Vec2(du, dv);
    b -= math::Vec2(du, dv);
  }
  // Swapping the edges last shows the same inset texels in reverse.
  if (m_Mirror) std::swap(a.x, b.x);
  if (m_MirrorY) std::swap(a.y, b.y);
  *topLeft = a;
  *bottomRight = b;
}

// Draws the first count vertices of the shared scratch buffer, so the caller must have filled it
// just before. Additive blending takes precedence over point filtering; afterwards blending is
// switched off again, or the filtering flag returns to its former value.
bool DrawScratchVertices(Image* image, bool additive, bool pointFiltering, uint32_t count) {
  Graphics* graphics = Graphics::Instance();
  if (!graphics || !image || count == 0) return false;
  bool linear = false;
  if (additive) {
    graphics->SetAdditive(true);
  } else if (pointFiltering) {
    linear = graphics->GetLinearFilteringFlag();
    graphics->SetLinearFilteringFlag(false);
  }
  graphics->SetTexture(0, image);
  graphics->DrawVertex2D(Graphics::GetVertexBuffer2D(), count, kTriangleList);
  if (additive) {
    graphics->SetAdditive(false);
  } else if (pointFiltering) {
    graphics->SetLinearFilteringFlag(linear);
  }
  return true;
}

bool UISprite::DrawScratch(uint32_t count) { return DrawScratchVertices(GetImage(), m_Additive, m_PointFiltering, count); }

bool UISprite::Render() {
  if (!GetImage()) return false;
  math::Vec2 a, b;
  GetTexRect(&a, &b);
  return DrawScratch(
      Graphics::BuildOrientedQuad(Graphics::GetVertexBuffer2D(), m_QuarterTurns, m_Position, m_Size, a, b, m_Colour));
}

// Here m_Position is the centre of the quad, whereas Render takes it as the top left corner.
// RenderAboutPivot and HitTestAlpha depend on that difference, and m_QuarterTurns has no effect.
bool UISprite::RenderRotated() {
  if (!GetImage()) return false;
  math::Vec2 a, b;
  GetTexRect(&a, &b);
  return DrawScratch(
      Graphics::BuildRotatedQuad(Graphics::GetVertexBuffer2D(), m_Position, m_Size, m_Rotation, a, b, m_Colour));
}

uint32_t UISprite::BuildClippedQuad(Vertex2D* out, const math::Vec2& clipMin, const math::Vec2& clipMax) const {
  if (m_QuarterTurns != 0) {
    math::Vec2 a, b;
    GetTexRect(&a, &b);
    return Graphics::BuildOrientedQuad(out, m_QuarterTurns, m_Position, m_Size, a, b, m_Colour);
  }
  const math::Vec2 p = m_Position, s = m_Size, far = m_Position + m_Size;
  const bool cutLeft = clipMin.x > p.x, cutTop = clipMin.y > p.y;
  const bool cutRight = clipMax.x < far.x, cutBottom = clipMax.y < far.y;
  const float left = cutLeft ? clipMin.x : p.x, top = cutTop ? clipMin.y : p.y;
  const float right = cutRight ? clipMax.x : far.x, bottom = cutBottom ? clipMax.y : far.y;
  // Each cut becomes a fraction of the sprite's size and is then applied to the texture: a sprite
  // at 0.2 and 0.4 wide, clipped at 0.3, loses a quarter, so a texture range of 0 to 0.5 starts at
  // 0.125.
  const float fl = cutLeft ? (clipMin.x - p.x) / s.x : 0.0f, ft = cutTop ? (clipMin.y - p.y) / s.y : 0.0f;
  const float fr = cutRight ? 1.0f - (far.x - clipMax.x) / s.x : 1.0f;
  const float fb = cutBottom ? 1.0f - (far.y - clipMax.y) / s.y : 1.0f;
  const math::Vec2 t0 = m_TexTopLeft, t1 = m_TexBottomRight;
  math::Vec2 a(t0.x + (t1.x - t0.x) * fl, t0.y + (t1.y - t0.y) * ft);
  math::Vec2 b(t0.x + (t1.x - t0.x) * fr, t0.y + (t1.y - t0.y) * fb);
  if (InsetApplies()) {
    // Clamps against the border of the whole texture instead of moving each edge inward as
    // GetTexRect does, so a cut in the middle of the picture keeps its exact texture position.
    auto clampInside = [](float v, float half) { return std::clamp(v, half, 1.0f - half); };
    a = math::Vec2(clampInside(a.x, m_HalfTexel.x), clampInside(a.y, m_HalfTexel.y));
    b = math::Vec2(clampInside(b.x, m_HalfTexel.x), clampInside(b.y, m_HalfTexel.y));
  }
  if (m_Mirror) std::swap(a.x, b.x);
  if (m_MirrorY) std::swap(a.y, b.y);
  // A cut edge does not sit on the pixel grid: snapping would shift the texture under it.
  bool& snap = Graphics::Screen().m_SnapToPixels;
  // The flag belongs to the shared screen state, so it is saved here and put back once the quad is
  // built.
  const bool snapped = snap;
  if (cutLeft || cutTop) snap = false;
  const uint32_t n = Graphics::BuildOrientedQuad(out, 0, math::Vec2(left, top), math::Vec2(right - left, bottom - top),
                                                 a, b, m_Colour);
  snap = snapped;
  return n;
}

bool UISprite::RenderClipped(const math::Vec2& clipMin, const math::Vec2& clipMax) {
  if (!GetImage()) return false;
  // The longer side is used on both axes so that a quarter-turned sprite, whose width and height
  // trade places, is not rejected too early.
  const float extent = std::max(m_Size.x, m_Size.y);
  if (m_Position.x > clipMax.x || m_Position.y > clipMax.y || m_Position.x + extent < clipMin.x ||
      m_Position.y + extent < clipMin.y)
    return false;
  return DrawScratch(BuildClippedQuad(Graphics::GetVertexBuffer2D(), clipMin, clipMax));
}

bool UISprite::RenderTiled(const math::Vec2& regionMin, const math::Vec2& regionMax, const math::Vec2* tileSize) {
  if (!GetImage()) return false;
  const math::Vec2 tile = tileSize ? *tileSize : m_Size;
  const math::Vec2 region = regionMax - regionMin;
  if (tile.x < math::kEpsilon || tile.y < math::kEpsilon || region.x < math::kEpsilon || region.y < math::kEpsilon)
    return false;
  const math::Vec2 position = m_Position, size = m_Size;
  // Borrows the sprite's own rectangle to draw a single tile at the region's corner, then restores
  // it.
  auto once = [&](bool clipped) {
    m_Position = regionMin;
    m_Size = tile;
    const bool drawn = clipped ? RenderClipped(regionMin, regionMax) : Render();
    m_Position = position;
    m_Size = size;
    return drawn;
  };
  if (math::Vec2Equal(region, tile)) return once(false);
  // A tile larger than the region on one axis only goes on to the loops, which cut it on that
  // axis.
  if (tile.x > region.x && tile.y > region.y) return once(true);
  math::Vec2 a, b;
  GetTexRect(&a, &b);
  Vertex2D* scratch = Graphics::GetVertexBuffer2D();
  uint32_t n = 0;
  // Tiles are counted, not stepped by adding, so a region of whole tiles gets no sliver.
  const int32_t columns = static_cast<int32_t>(std::ceil(region.x / tile.x - math::kEpsilon));
  const int32_t rows = static_cast<int32_t>(std::ceil(region.y / tile.y - math::kEpsilon));
  // Both loops stop once the scratch buffer is nearly full, so a region with too many tiles is
  // drawn in part instead of overrunning it.
  for (int32_t r = 0; r < rows && n <= kTiledVertexLimit; ++r) {
    const float y = regionMin.y + tile.y * static_cast<float>(r);
    const float h = std::min(tile.y, regionMax.y - y);
    const float v1 = a.y + (b.y - a.y) * h / tile.y;
    for (int32_t c = 0; c < columns && n <= kTiledVertexLimit; ++c) {
      const float x = regionMin.x + tile.x * static_cast<float>(c);
      // The last column is cut to what remains and its texture in proportion: a region 1.0 wide
      // with tiles of 0.3 gets four columns, the last 0.1 wide and showing a third of the picture.
      // Rows work the same way.
      const float w = std::min(tile.x, regionMax.x - x);
      const float u1 = a.x + (b.x - a.x) * w / tile.x;
      n += Graphics::BuildQuad(scratch + n, math::Vec2(x, y), math::Vec2(w, h), a, math::Vec2(u1, v1), m_Colour);
    }
  }
  return DrawScratch(n);
}

// Swings the sprite's centre around the pivot by m_Rotation, draws it there and restores position
// and rotation. Without rotate the picture stays upright; with it the picture is drawn at its
// angle, and turn replaces that angle with the direction from the pivot plus extraAngle.
bool UISprite::RenderAboutPivot(const math::Vec2& pivot, bool rotate, bool turn, float extraAngle) {
  const math::Vec2 centre = m_Position + m_Size * 0.5f;
  const math::Vec2 turned = Graphics::RotateVec2(centre - pivot, (360.0f - m_Rotation) * math::kDegToRad);
  const math::Vec2 position = m_Position;
  const float rotation = m_Rotation;
  bool drawn;
  if (!rotate) {
    m_Position = pivot + turned - m_Size * 0.5f;
    drawn = Render();
  } else {
    m_Position = pivot + turned;
    if (turn) {
      // A centre lying on the pivot has no direction, so the sprite's own rotation stands in for
      // it.
      m_Rotation = turned.Length() == 0.0f ? extraAngle + rotation
                                           : extraAngle + math::Vec2::AngleTo(pivot, pivot + turned);
    }
    drawn = RenderRotated();
  }
  m_Position = position;
  m_Rotation = rotation;
  return drawn;
}

bool UISprite::BindTexture(uint32_t stage) {
  if (Graphics* graphics = Graphics::Instance()) graphics->SetTexture(stage, GetImage());
  return true;
}

bool UISprite::BindSurface(bool keep) {
  if (m_Instance && !m_Instance->m_Image) m_Instance->LoadImage();
  Surface* surface = GetSurface();
  if (!surface) return false;
  surface->SetAsTexture(0);
  // Passing false does not clear a mark set earlier.
  if (keep) surface->m_Keep = true;
  return true;
}

std::string UISprite::GetImageName() const {
  if (const Surface* surface = GetSurface()) return surface->m_Name;
  if (const Image* image = GetImage()) return image->m_Name;
  return m_Name;
}

// Unlike ReleaseImage, this keeps the sprite's pointer to its instance or image and leaves the
// user count alone.
void UISprite::ReleaseImageData() {
  if (m_Instance) {
    m_Instance->ReleaseImageData();
  } else if (m_OwnImage) {
    res::ResMan::Instance().ReleaseResource(m_OwnImage->m_Name);
  }
  DestroyAlphaMask();
}

bool UISprite::HitTest(const math::Vec2& point, bool rotated, float scale) const {
  // The rectangle grows by scale times its size, half on each side: a width of 0.4 with scale 0.5
  // becomes 0.6 and starts 0.1 further left.
  const math::Vec2 grow = m_Size * scale;
  const math::Vec2 a = m_Position - grow * 0.5f, b = m_Size + grow;
  if (!rotated) return a.x <= point.x && point.x <= a.x + b.x && a.y <= point.y && point.y <= a.y + b.y;
  const float m = std::max(b.x, b.y);
  const math::Vec2 d = point - a;
  if (d.x * d.x + d.y * d.y > m * m * 0.5f) return false;
  return math::PointInRotatedRect(point, a, b, m_Rotation, true);
}

// Looks for a hit in a box around the pixel, reaching scale times the mask's size each way: 0.1 of
// a mask 64 wide is 6 pixels, and 0 tests the one pixel. The mask must exist, which HitTestAlpha
// checks first.
bool UISprite::TestAlphaNear(int32_t x, int32_t y, float scale) const {
  const int32_t w = static_cast<int32_t>(m_AlphaMask->m_Width), h = static_cast<int32_t>(m_AlphaMask->m_Height);
  const int32_t rx = static_cast<int32_t>(static_cast<float>(w) * scale);
  const int32_t ry = static_cast<int32_t>(static_cast<float>(h) * scale);
  for (int32_t dy = -ry; dy <= ry; ++dy) {
    for (int32_t dx = -rx; dx <= rx; ++dx) {
      const int32_t px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < w && py < h && m_AlphaMask->HitTest(px, py)) return true;
    }
  }
  return false;
}

bool UISprite::HitTestAlpha(const math::Vec2& point, bool rotated, float scale) const {
  if (!m_AlphaMask || !HitTest(point, rotated, scale)) return false;
  math::Vec2 native(0.0f, 0.0f);
  GetSize(&native, 1.0f);
  // Converts distances on the drawn sprite to its native size, so at double size an offset is
  // halved before the mask is read. A zero side gives 0 instead of a division by zero.
  const math::Vec2 r(m_Size.x != 0.0f ? native.x / m_Size.x : 0.0f, m_Size.y != 0.0f ? native.y / m_Size.y : 0.0f);
  const math::Vec2 screen = RenderSize();
  math::Vec2 local = point - m_Position;
  if (rotated) {
    const float angle = m_Rotation * math::kDegToRad, c = std::cos(angle), s = std::sin(angle);
    // The rotation is done in pixels, because fractions of a screen that is not square would
    // distort the angle. Half the size is then added, as a rotated sprite's position is its
    // centre.
    const math::Vec2 px(local.x * screen.x, local.y * screen.y);
    local = math::Vec2((c * px.x - s * px.y) / screen.x, (s * px.x + c * px.y) / screen.y) + m_Size * 0.5f;
  }
  int32_t x = static_cast<int32_t>(local.x * r.x * screen.x) + 2;
  int32_t y = static_cast<int32_t>(local.y * r.y * screen.y) + 2;
  const int32_t w = static_cast<int32_t>(m_AlphaMask->m_Width), h = static_cast<int32_t>(m_AlphaMask->m_Height);
  // Decides only for pictures without several frames, and even then a positive scale lets the
  // point through, since the search around it may still reach the mask.
  const bool outside = x < 0 || y < 0 || x >= w || y >= h;
  if (m_Instance && m_Instance->m_FrameCount > 1) {
    // The mask spans all the frames, so the current frame's corner is added: a frame starting at
    // 0.5 in a mask 256 wide shifts x by 128.
    x += static_cast<int32_t>(m_TexTopLeft.x * static_cast<float>(w));
    y += static_cast<int32_t>(m_TexTopLeft.y * static_cast<float>(h));
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
  } else if (outside && !(scale > 0.0f)) {
    return false;
  }
  return TestAlphaNear(x, y, scale);
}

void UISprite::BuildAlphaMask() {
  DestroyAlphaMask();
  Surface* surface = GetSurface();
  if (!surface) return;
  uint32_t w = surface->m_Width, h = surface->m_Height;
  if (m_Instance) {
    // Takes the clip off a side only if it is positive and smaller than that side: 256 with a clip
    // of 56 gives 200, while a clip of 256 leaves 256.
    const auto less = [](uint32_t side, int32_t clip) {
      return clip > 0 && static_cast<uint32_t>(clip) < side ? side - static_cast<uint32_t>(clip) : side;
    };
    w = less(w, m_Instance->m_ClipX);
    h = less(h, m_Instance->m_ClipY);
  } else {
    // Rounded up so that a partly shown column or row stays in the mask.
    w = static_cast<uint32_t>(std::ceil(static_cast<float>(w) * m_TexBottomRight.x));
    h = static_cast<uint32_t>(std::ceil(static_cast<float>(h) * m_TexBottomRight.y));
  }
  m_AlphaMask = surface->CreateAlphaMaskSized(w, h);
}

void UISprite::RestoreAlphaMask() {
  Graphics* graphics = Graphics::Instance();
  // Waits for a usable device because BuildAlphaMask discards the old mask first; until then the
  // stale one stays in place.
  if (m_AlphaMask && m_AlphaMask->m_Stale && graphics && graphics->IsDeviceUsable()) BuildAlphaMask();
}

}  // namespace ui
