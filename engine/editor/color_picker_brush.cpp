/*
 * Draws a colour picker and turns mouse presses on it into a colour. Hue, saturation, darkness and
 * alpha are the state the controls move; red, green and blue are worked out from them by
 * UpdateRGB, and SetFromRGB goes the other way for a colour set from outside. Drawing and hit
 * testing both take their places from ComputeLayout, so they agree at every screen size. A press
 * reports through OnColorChanged, a click on the swatch through OnColorChosen.
 */
#include "engine/editor/color_picker_brush.h"

#include <algorithm>
#include <cmath>

#include "engine/dd/manager.h"
#include "engine/input/mouse.h"
#include "engine/math/color.h"
#include "engine/render/font_manager.h"
#include "engine/render/graphics.h"

namespace editor {

namespace {

constexpr float kWheelPixels = 195.0f;
constexpr float kSquarePixels = 101.0f;
constexpr float kBarPixels[2] = {32.0f, 195.0f};
constexpr float kSwatchPixels[2] = {200.0f, 30.0f};
constexpr float kMarkerPixels = 15.0f;
constexpr float kGapPixels = 10.0f;
constexpr float kHueRadiusPixels = 87.0f;

// Turns pixels into fractions of the screen, the unit of all positions here. With m_InvWidth at
// 0.001, 195 pixels become 0.195.
math::Vec2 Pixels(float x, float y) {
  const GraphicsScreen& s = Graphics::Screen();
  return math::Vec2(x * s.m_InvWidth, y * s.m_InvHeight);
}

bool Inside(const math::Vec2& p, const math::Vec2& pos, const math::Vec2& size) {
  return p.x >= pos.x && p.x <= pos.x + size.x && p.y >= pos.y && p.y <= pos.y + size.y;
}

// One channel from its place t on the hue circle: it rises from p to q over the first sixth, holds
// q up to a half, falls back by two thirds and then stays at p. A single wrap is enough because
// callers pass a hue from 0 to 1 shifted by at most a third.
float HueChannel(float p, float q, float t) {
  if (t < 0.0f) t += 1.0f;
  if (t > 1.0f) t -= 1.0f;
  if (6.0f * t < 1.0f) return p + (q - p) * 6.0f * t;
  if (2.0f * t < 1.0f) return q;
  if (3.0f * t < 2.0f) return p + (q - p) * (0.66666f - t) * 6.0f;
  return p;
}

// q is the largest channel and p the smallest, with the lightness halfway between them. Lightness
// 0.75 and saturation 0.5 give q = 0.875 and p = 0.625; saturation 0 makes both equal, a grey.
void HslToRgb(float hue, float saturation, float lightness, float* r, float* g, float* b) {
  const float l = lightness, s = saturation;
  const float q = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
  const float p = 2.0f * l - q;
  *r = HueChannel(p, q, hue + 0.33333f);
  *g = HueChannel(p, q, hue);
  *b = HueChannel(p, q, hue - 0.33333f);
}

void Place(ui::UISprite& sprite, const math::Vec2& pos, const math::Vec2& size, uint32_t colour) {
  sprite.m_Position = pos;
  sprite.m_Size = size;
  sprite.m_Colour = colour;
}

}  // namespace

ColorPickerBrush::ColorPickerBrush(EditorMain* owner) : EditorBrush(owner) {
  const math::Vec2 none(-1.0f, -1.0f);
  m_Sprites[eSprite::Wheel].SetFromPath("framework/color_wheel.png", false, true);
  m_Sprites[eSprite::HueBackdrop].Set("framework/color_current.png", none, none, false);
  m_Sprites[eSprite::SquareMask].Set("framework/color_mask.png", none, none, false);
  m_Sprites[eSprite::AlphaBar].Set("framework/alpha_mask.png", none, none, false);
  m_Sprites[eSprite::Swatch].Set("framework/color_current.png", none, none, false);
  // This loop and those in Render run over ranges of eSprite, so the order of its values matters:
  // it is also the drawing order, and the hue backdrop has to come before the mask laid over it.
  for (int32_t i = eSprite::HueMarker; i <= eSprite::AlphaMarker; ++i) {
    m_Sprites[i].Set("framework/color_marker.png", none, none, false);
  }
}

ColorPickerBrush::Layout ColorPickerBrush::ComputeLayout() const {
  Layout l;
  l.wheelPos = m_PickerPos;
  l.wheelSize = Pixels(kWheelPixels, kWheelPixels);
  l.wheelCentre = l.wheelPos + l.wheelSize * 0.5f;
  // The square's corners lie about 71 pixels from the centre, inside the 87 pixel circle on which
  // the hue marker runs.
  l.squareSize = Pixels(kSquarePixels, kSquarePixels);
  l.squarePos = l.wheelCentre - l.squareSize * 0.5f;
  l.barSize = Pixels(kBarPixels[0], kBarPixels[1]);
  l.barPos = math::Vec2(l.wheelPos.x + l.wheelSize.x + Pixels(kGapPixels, 0.0f).x, l.wheelPos.y);
  l.swatchSize = Pixels(kSwatchPixels[0], kSwatchPixels[1]);
  l.swatchPos = math::Vec2(l.wheelPos.x, l.wheelPos.y + l.wheelSize.y + Pixels(0.0f, kGapPixels).y);
  l.markerSize = Pixels(kMarkerPixels, kMarkerPixels);
  l.squareMarker = l.squarePos + math::Vec2(l.squareSize.x * m_Saturation, l.squareSize.y * m_Darkness);
  l.alphaMarker = l.barPos + math::Vec2(l.barSize.x * 0.5f, l.barSize.y * m_AlphaPos);
  // The marker sits where a click sets this hue, so it lands under the pointer.
  const float a = m_Hue * 6.2831853f;
  // Hue 0 puts the marker straight towards the swatch, hue 0.25 to the left of the centre.
  l.hueMarker = l.wheelCentre + Pixels(-kHueRadiusPixels * std::sin(a), kHueRadiusPixels * std::cos(a));
  return l;
}

void ColorPickerBrush::Render(const math::Vec2& /*origin*/, float /*scale*/) {
  const Layout l = ComputeLayout();
  float hr = 1.0f, hg = 0.0f, hb = 0.0f;
  // Full saturation at half lightness is the pure hue, which tints the backdrop behind the mask.
  HslToRgb(m_Hue, 1.0f, 0.5f, &hr, &hg, &hb);
  Place(m_Sprites[eSprite::Wheel], l.wheelPos, l.wheelSize, 0xFFFFFFFFu);
  Place(m_Sprites[eSprite::HueBackdrop], l.squarePos, l.squareSize, math::ColorToARGB(hr, hg, hb, 1.0f));
  Place(m_Sprites[eSprite::SquareMask], l.squarePos, l.squareSize, 0xFFFFFFFFu);
  Place(m_Sprites[eSprite::AlphaBar], l.barPos, l.barSize, 0xFFFFFFFFu);
  Place(m_Sprites[eSprite::Swatch], l.swatchPos, l.swatchSize, math::ColorToARGB(m_Red, m_Green, m_Blue, m_Alpha));
  const math::Vec2 half = l.markerSize * 0.5f;
  Place(m_Sprites[eSprite::HueMarker], l.hueMarker - half, l.markerSize, 0xFFFFFFFFu);
  Place(m_Sprites[eSprite::SquareMarker], l.squareMarker - half, l.markerSize, 0xFFFFFFFFu);
  Place(m_Sprites[eSprite::AlphaMarker], l.alphaMarker - half, l.markerSize, 0xFFFFFFFFu);
  for (int32_t i = eSprite::Wheel; i <= eSprite::Swatch; ++i) m_Sprites[i].Render();
  for (int32_t i = eSprite::HueMarker; i <= eSprite::AlphaMarker; ++i) m_Sprites[i].RenderRotated();
  if (ShowsClickHint()) FontManager::Instance().Print(l.swatchPos, "%s", "Click to select");
  dd::Manager::Instance().AddBox2D(l.barPos, l.barPos + l.barSize, 0xFFFFFFFFu, false);
}

void ColorPickerBrush::OnLeftPress() {
  const math::Vec2 p = input::Mouse::Instance().GetPosition(0);
  const Layout l = ComputeLayout();
  // Only the first press of a drag looks for a control. Later ones keep it even when the pointer
  // has left its area, and the clamps below hold the value at the edge.
  if (m_DragMode == eDragMode::None) {
    ui::UISprite& wheel = m_Sprites[eSprite::Wheel];
    // The hit test uses the sprite's own place, which is otherwise set only in Render.
    wheel.m_Position = l.wheelPos;
    wheel.m_Size = l.wheelSize;
    // Only the wheel's opaque ring counts once its mask exists.
    const bool onWheel = wheel.GetAlphaMask() ? wheel.HitTestAlpha(p, false, 1.0f) : Inside(p, l.wheelPos, l.wheelSize);
    // The square lies within the wheel's rectangle, so it must be tested first, or the wheel would
    // take its presses while there is no mask.
    if (Inside(p, l.barPos, l.barSize)) {
      m_DragMode = eDragMode::Alpha;
    } else if (Inside(p, l.squarePos, l.squareSize)) {
      m_DragMode = eDragMode::Square;
    } else if (onWheel) {
      m_DragMode = eDragMode::Wheel;
    } else {
      return;
    }
  }
  switch (m_DragMode) {
    case eDragMode::Alpha:
      // The top of the bar is alpha 0 and the bottom 1.
      m_AlphaPos = std::clamp((p.y - l.barPos.y) / l.barSize.y, 0.0f, 1.0f);
      m_Alpha = m_AlphaPos;
      break;
    case eDragMode::Square:
      m_Saturation = std::clamp((p.x - l.squarePos.x) / l.squareSize.x, 0.0f, 1.0f);
      m_Darkness = std::clamp((p.y - l.squarePos.y) / l.squareSize.y, 0.0f, 1.0f);
      break;
    case eDragMode::Wheel: {
      // The direction is measured in pixels, so a wide screen does not bend the wheel.
      const GraphicsScreen& s = Graphics::Screen();
      const float dx = (p.x - l.wheelCentre.x) / s.m_InvWidth, dy = (p.y - l.wheelCentre.y) / s.m_InvHeight;
      const float length = std::sqrt(dx * dx + dy * dy);
      // At the exact centre there is no direction, and dividing by zero would spoil the hue, so
      // the old one stays.
      if (length <= 0.0f) break;
      // This mirrors the marker formula: a pointer left of the centre gives about 0.25, one to the
      // right about -0.25, which the next line wraps to 0.75.
      m_Hue = std::atan2(-dx / length, dy / length) / 6.28f;
      if (m_Hue < 0.0f) m_Hue += 1.0f;
      break;
    }
    default:
      return;
  }
  UpdateRGB();
  OnColorChanged(m_Red, m_Green, m_Blue, m_Alpha);
}

void ColorPickerBrush::OnLeftClick() {
  const Layout l = ComputeLayout();
  if (Inside(input::Mouse::Instance().GetPosition(0), l.swatchPos, l.swatchSize)) {
    OnColorChosen(m_Red, m_Green, m_Blue, m_Alpha);
  }
  // Cleared wherever the click lands, so that the next press picks its control afresh.
  m_DragMode = eDragMode::None;
}

void ColorPickerBrush::UpdateRGB() { HslToRgb(m_Hue, m_Saturation, 1.0f - m_Darkness, &m_Red, &m_Green, &m_Blue); }

// Expects the red, green, blue and alpha members to be set already. For (0.875, 0.625, 0.625) the
// lightness is 0.75 and the spread 0.25, giving hue 0, saturation 0.25 / 0.5 = 0.5 and darkness
// 0.25.
void ColorPickerBrush::SetFromRGB() {
  m_AlphaPos = m_Alpha;
  const float mx = std::max({m_Red, m_Green, m_Blue});
  const float mn = std::min({m_Red, m_Green, m_Blue});
  const float l = (mx + mn) * 0.5f;
  const float d = mx - mn;
  // Near greys have no usable hue, and black or white would divide by zero below.
  if (std::fabs(d) <= 0.01f) {
    m_Hue = m_Saturation = 0.0f;
  } else {
    m_Saturation = l < 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
    float h = 0.0f;
    if (std::fabs(mx - m_Red) <= 0.01f) {
      h = (m_Green - m_Blue) / d;
    } else if (std::fabs(mx - m_Green) <= 0.01f) {
      h = (m_Blue - m_Red) / d + 2.0f;
    } else if (std::fabs(mx - m_Blue) <= 0.01f) {
      h = (m_Red - m_Green) / d + 4.0f;
    }
    // h counts sixths of the circle, from -1 to 5. For (1, 0, 0.5) it is -0.5, so the hue is
    // -0.083 and wraps to 0.917.
    m_Hue = h / 6.0f;
    if (m_Hue < 0.0f) m_Hue += 1.0f;
  }
  m_Darkness = 1.0f - l;
}

}  // namespace editor
