// How a widget draws itself and its subtree: the state image of its visual
// state with a cross-fade from the previous one, tint, rotation, mirroring and
// tiling, the skin element, the text and the children, drawing at an offset
// and scale, clipped drawing, and the render cache that holds the subtree's
// picture.
#include <algorithm>
#include <cmath>

#include "engine/render/graphics.h"
#include "engine/render/image_cache.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_mover.h"
#include "engine/ui/ui_skin_element.h"
#include "engine/ui/ui_widget.h"
#include "engine/util/logger.h"

namespace ui {

namespace {

constexpr int32_t kTriangleList = 3;

// The smallest power of two from 2 up that is not below n; 0 when none fits.
uint32_t PowerOfTwoAtLeast(uint32_t n) {
  for (uint64_t p = 2; p <= (uint64_t{1} << 31); p <<= 1) {
    if (p >= n) return static_cast<uint32_t>(p);
  }
  return 0;
}

}  // namespace

int32_t UIWidget::StateToImageSlot(int32_t state) const {
  if (!m_LoadingGuard) {
    if (!m_Active) return kDisabledSlot;
    if (m_Selected) return 1;
  }
  return state >= 0 && state <= 2 ? state : 0;
}

int32_t UIWidget::GetShownSlot() const {
  const int32_t slot = StateToImageSlot(m_VisualState);
  if (slot >= 0 && slot < kStateImages && m_StateImages[slot].HoldsImage()) return slot;
  return m_StateImages[0].HoldsImage() ? 0 : -1;
}

int32_t UIWidget::GetFadingSlot() const {
  const int32_t previous = m_PreviousState;
  const bool fading = m_FadeTimer.m_Remaining >= 0.0f && previous >= 0 && previous < kStateImages &&
                      m_StateImages[previous].HoldsImage();
  return fading ? previous : -1;
}

void UIWidget::SetStateRaw(int32_t state) {
  if (state == m_VisualState) return;
  m_PreviousState = m_VisualState;
  m_VisualState = state;
  const bool fades = (state == 0 || state == 1) && m_StateFadeTime > 0.0f && m_PreviousState >= 0 &&
                     m_PreviousState < kStateImages && m_StateImages[m_PreviousState].HoldsImage();
  if (!fades) {
    m_FadeTimer.m_Remaining = -1.0f;
  } else if (m_FadeTimer.m_Remaining < 0.0f) {
    m_FadeTimer.m_Duration = m_FadeTimer.m_Remaining = m_StateFadeTime;
  } else {
    // Reversed half-way: it takes as long to come back as it ran.
    m_FadeTimer.m_Remaining = m_FadeTimer.m_Duration - m_FadeTimer.m_Remaining;
  }
}

void UIWidget::SetupImage(UISprite& image, const math::Vec2& position, const math::Vec2& size, float rotation,
                          uint32_t colour) const {
  image.Setup(MapPoint(position), size * m_RenderScale, rotation, colour);
  image.m_Mirror = m_MirrorX;
  image.m_MirrorY = m_MirrorY;
}

void UIWidget::MapRect(math::Vec2& corner1, math::Vec2& corner2) const {
  corner1 = MapPoint(corner1);
  corner2 = MapPoint(corner2);
}

void UIWidget::DrawImage(UISprite& image, uint32_t colour, bool aboutCentre) {
  if (m_Tiled) {
    math::Vec2 native(0.0f, 0.0f);
    image.GetSize(&native, 1.0f);
    SetupImage(image, m_Position, native, m_Rotation, colour);
    image.RenderTiled(MapPoint(m_Position), MapPoint(m_Position + m_Size), nullptr);
  } else if (aboutCentre) {
    SetupImage(image, m_Position + m_Size * 0.5f, m_Size, m_Rotation, colour);
    image.RenderRotated();
  } else {
    SetupImage(image, m_Position, m_Size, m_Rotation, colour);
    image.Render();
  }
}

bool UIWidget::Render(bool force) {
  if (!force && (!m_Visible || m_Manager->GetDraggedWidget() == this)) return false;
  if (m_Cached) {
    if (!m_CacheRegionValid) return false;
    if (!m_RenderingToCache && m_RenderCache) {
      DrawCachedPicture();
      return true;
    }
  }
  UIMover* front = m_Movers.empty() ? nullptr : m_Movers.front();
  if (front) front->OnPreRender();
  if (!front || front->m_DrawsWidgetImage) {
    OnPreRender();
    if (m_SkinElement) {
      m_SkinElement->Draw(m_VisualState, MapPoint(m_Position), m_Size * m_RenderScale, m_Color);
    } else if (const int32_t slot = GetShownSlot(); slot >= 0) {
      DrawImage(m_StateImages[slot], m_Color, std::fabs(m_Rotation) > 0.01f);
      if (const int32_t fading = GetFadingSlot(); fading >= 0) {
        DrawImage(m_StateImages[fading], math::SetAlpha(m_Color, 1.0f - m_FadeTimer.GetProgress()), false);
      }
    }
    OnPostRender();
  }
  if (!front || front->m_DrawsWidgetTextAndChildren) {
    m_Text.Render(m_RenderOffset, m_RenderScale);
    RenderChildren(force);
  }
  if (front) front->OnPostRender();
  return true;
}

void UIWidget::RenderOverlay() {
  if (!m_Visible || !m_Active) return;
  for (size_t i = 0; i < m_Nodes.size(); ++i) m_Nodes[i].m_Value->RenderOverlay();
}

void UIWidget::RenderChildren(bool force) {
  for (size_t i = 0; i < m_Nodes.size(); ++i) {
    UIWidget* child = m_Nodes[i].m_Value;
    child->m_RenderOffset = m_RenderOffset;
    child->m_RenderScale = m_RenderScale;
    child->Render(force);
  }
}

void UIWidget::RenderAt(const math::Vec2& offset, float scale, bool force) {
  m_RenderOffset = offset;
  m_RenderScale = scale;
  Render(force);
}

void UIWidget::RenderClipped(const math::Vec2& position, const math::Vec2& clipMin, const math::Vec2& clipMax) {
  const int32_t slot = GetShownSlot();
  if (slot < 0) return;
  const math::Vec2 a = MapPoint(clipMin), b = MapPoint(clipMax);
  UISprite& shown = m_StateImages[slot];
  SetupImage(shown, position, m_Size, m_Rotation, m_Color);
  shown.RenderClipped(a, b);
  if (const int32_t fading = GetFadingSlot(); fading >= 0) {
    UISprite& image = m_StateImages[fading];
    SetupImage(image, position, m_Size, m_Rotation, math::SetAlpha(m_Color, 1.0f - m_FadeTimer.GetProgress()));
    image.RenderClipped(a, b);
  }
}

bool UIWidget::SetImage(int32_t slot, const std::string& name) {
  if (slot < 0 || slot >= kStateImages) {
    KL3_LOG(MSG_BADDATA, "widget ", m_Name, ": no image slot ", slot, " for ", name);
    return false;
  }
  UISprite& image = m_StateImages[slot];
  image.SetImage(name);
  if (m_UseMask && image.GetImage()) image.BuildAlphaMask();
  if (m_Visible) image.Tick(0.0f);
  m_FadeTimer.m_Remaining = -1.0f;
  if (m_SnapH == 6 || m_SnapV == 6) {
    math::Vec2 native(0.0f, 0.0f);
    image.GetSize(&native, 1.0f);
    if (native.x > 0.0f && native.y > 0.0f) {
      m_Size = native;
      Layout(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), true, math::Vec2(0.0f, 0.0f));
    }
  }
  return true;
}

bool UIWidget::SetStateImage(int32_t state, const std::string& name) {
  m_LoadingGuard = true;
  const bool set = SetImage(StateToImageSlot(state), name);
  m_LoadingGuard = false;
  return set;
}

void UIWidget::SetImageUV(const math::Vec2& topLeft, const math::Vec2& bottomRight) {
  const int32_t slot = StateToImageSlot(m_VisualState);
  if (slot < 0 || slot >= kStateImages) return;
  m_StateImages[slot].m_TexTopLeft = topLeft;
  m_StateImages[slot].m_TexBottomRight = bottomRight;
}

void UIWidget::SetUseMask(bool on) {
  if (on == m_UseMask) return;
  m_UseMask = on;
  m_LoadingGuard = true;
  for (int32_t state = 0; state < 3; ++state) {
    UISprite& image = m_StateImages[StateToImageSlot(state)];
    if (on && image.HoldsImage()) image.BuildAlphaMask();
  }
  m_LoadingGuard = false;
  OnUseMaskChanged();
}

void UIWidget::SetCacheRegion(const math::Vec2& topLeft, const math::Vec2& bottomRight) {
  m_CacheRegionValid = true;
  float& left = m_CacheRegion[0];
  float& top = m_CacheRegion[1];
  float& right = m_CacheRegion[2];
  float& bottom = m_CacheRegion[3];
  left = std::clamp(topLeft.x, 0.0f, 1.0f);
  top = std::clamp(topLeft.y, 0.0f, 1.0f);
  right = std::min(std::max(bottomRight.x, left), 1.0f);
  bottom = std::min(std::max(bottomRight.y, top), 1.0f);
  if (right - left < math::kEpsilon || bottom - top < math::kEpsilon) m_CacheRegionValid = false;
}

void UIWidget::RenderToCache() {
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;
  const GraphicsScreen& screen = Graphics::Screen();
  if (!m_RenderCache) {
    const auto w = static_cast<uint32_t>(m_Size.x * static_cast<float>(screen.m_Width) * screen.m_RenderScale);
    const auto h = static_cast<uint32_t>(m_Size.y * static_cast<float>(screen.m_Height) * screen.m_RenderScale);
    const uint32_t W = PowerOfTwoAtLeast(w), H = PowerOfTwoAtLeast(h);
    if (W == 0 || H == 0) return;
    ImageCache* cache = graphics->CreateImageCache(W, H, 32, __FILE__, "ui::UIWidget::RenderToCache", __LINE__);
    if (!cache) return;
    if ((cache->m_Width > w || cache->m_Height > h) && !cache->Create(W, H, 32)) {
      graphics->ReleaseImageCache(cache);
      return;
    }
    m_RenderCache = cache;
  }
  if (!m_RenderCache->BeginRender()) return;
  const math::Vec2 offset = m_RenderOffset;
  const float scale = m_RenderScale;
  m_RenderOffset = math::Vec2(0.0f, 0.0f);
  m_RenderScale = 1.0f;
  m_RenderCache->Clear(0x00FFFFFFu);
  const math::Vec2 saved = m_Position;
  // Set before the first move, so floating children travel there and back
  // with the widget and no hover state is judged at the cache's origin.
  m_RenderingToCache = true;
  SetScreenPosition(math::Vec2(0.0f, 0.0f));
  Render(false);
  SetScreenPosition(saved);
  m_RenderingToCache = false;
  m_RenderCache->EndRender();
  m_RenderOffset = offset;
  m_RenderScale = scale;
}

void UIWidget::DrawCachedPicture() {
  Graphics* graphics = Graphics::Instance();
  if (!graphics || m_RenderCache->m_Width == 0 || m_RenderCache->m_Height == 0) return;
  const GraphicsScreen& screen = Graphics::Screen();
  const float left = m_CacheRegion[0], top = m_CacheRegion[1], right = m_CacheRegion[2], bottom = m_CacheRegion[3];
  const float u = m_Size.x * screen.m_RenderScale * static_cast<float>(screen.m_Width) /
                  static_cast<float>(m_RenderCache->m_Width);
  const float v = m_Size.y * screen.m_RenderScale * static_cast<float>(screen.m_Height) /
                  static_cast<float>(m_RenderCache->m_Height);
  const math::Vec2 position = MapPoint(m_Position + math::Vec2(m_Size.x * left, m_Size.y * top));
  const math::Vec2 size = math::Vec2(m_Size.x * (right - left), m_Size.y * (bottom - top)) * m_RenderScale;
  math::Vec2 uv0, uv1;
  const math::Vec2 t0(u * left, v * top), t1(u * right, v * bottom);
  m_RenderCache->ScaleUV(&uv0, &t0);
  m_RenderCache->ScaleUV(&uv1, &t1);
  m_RenderCache->SetAsTexture(0);
  Vertex2D* scratch = Graphics::GetVertexBuffer2D();
  const uint32_t n = Graphics::BuildQuad(scratch, position, size, uv0, uv1, 0xFFFFFFFFu);
  graphics->DrawVertex2D(scratch, n, kTriangleList);
}

}  // namespace ui
