/*
 * Fits a video clip into a widget and draws it as one textured quad. FitVideo derives a VideoFit
 * from the stream, the widget size and the current screen; DrawVideoFrame then applies position
 * and scale to it. The fit is a plain value, so it must be computed again when any of those inputs
 * change.
 */
#include "engine/ui/video_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/render/graphics.h"
#include "engine/render/theora_stream.h"

namespace ui {

namespace {
constexpr int32_t kTriangleList = 3;
}  // namespace

VideoFit FitVideo(TheoraStream* stream, const math::Vec2& widgetSize) {
  VideoFit fit;
  fit.m_TexMax = stream ? math::Vec2(stream->m_UScale, stream->m_VScale) : math::Vec2(0.0f, 0.0f);
  fit.m_DrawSize = widgetSize;
  if (!stream) return fit;
  const GraphicsScreen& screen = Graphics::Screen();
  const float sw = static_cast<float>(screen.m_Width), sh = static_cast<float>(screen.m_Height);
  math::Vec2 picture;
  stream->GetSize(&picture);
  const float w = std::round(picture.x * sw), h = std::round(picture.y * sh);
  const float W = widgetSize.x, H = widgetSize.y;
  if (w < 1.0f || h < 1.0f || !(W > 0.0f) || !(H > 0.0f) || sw < 1.0f || sh < 1.0f) return fit;
  // Widget sizes are fractions of the screen, so sw / sh turns W / H into a pixel aspect
  // comparable with w / h.
  if (std::fabs(w / h - (W / H) * (sw / sh)) <= 0.05f) return fit;
  // The width the clip would have at the widget's height.
  const float m = H * (w / sw) / (h / sh);
  // With w / sw equal to h / sh, W = 1 and H = 0.5 give m = 0.5: offset 0.25, width 0.5.
  if (W > m) {
    fit.m_DrawOffset.x = (W - m) * 0.5f;
    fit.m_DrawSize.x = m;
  } else if (W < m) {
    // The picture ends at u in the texture, so the cut is a share of u: W = 0.5, m = 1, u = 1 give
    // c = 0.25 and the range 0.25 to 0.75.
    const float u = fit.m_TexMax.x;
    const float c = (m - W) * (u * 0.5f) / m;
    fit.m_TexMin.x = std::clamp(c, 0.0f, 1.0f);
    fit.m_TexMax.x = std::clamp(u - c, 0.0f, 1.0f);
  }
  return fit;
}

bool DrawVideoFrame(TheoraStream* stream, const VideoFit& fit, const math::Vec2& position, const math::Vec2& renderOffset,
                    float renderScale, uint32_t colour) {
  Graphics* graphics = Graphics::Instance();
  if (!stream || !stream->HasFrame() || !graphics) return false;
  const math::Vec2 at = (position + fit.m_DrawOffset - renderOffset) * renderScale;
  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  const uint32_t count =
      Graphics::BuildQuad(vertices, at, fit.m_DrawSize * renderScale, fit.m_TexMin, fit.m_TexMax, colour);
  if (count == 0) return false;
  stream->SetAsTexture(0);
  graphics->DrawVertex2D(vertices, count, kTriangleList);
  return true;
}

}  // namespace ui
