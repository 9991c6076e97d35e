#pragma once
// How a video clip fills a widget: kept whole with bands left and right when
// it is narrower than the widget, its sides cut when it is wider, and
// stretched when the aspects differ by 0.05 or less. Shared by the widgets
// that show a Theora stream.

#include <cstdint>

#include "engine/math/vector.h"

class TheoraStream;

namespace ui {

struct VideoFit {
  math::Vec2 m_TexMin{0.0f, 0.0f};
  math::Vec2 m_TexMax{0.0f, 0.0f};
  math::Vec2 m_DrawOffset{0.0f, 0.0f};  // from the widget's position
  math::Vec2 m_DrawSize{0.0f, 0.0f};
};

// Against the widget size and the screen as they are now; without a stream
// the whole size with an empty texture rectangle.
VideoFit FitVideo(TheoraStream* stream, const math::Vec2& widgetSize);
// The stream's frame as one quad at the fit; false when nothing was drawn.
bool DrawVideoFrame(TheoraStream* stream, const VideoFit& fit, const math::Vec2& position, const math::Vec2& renderOffset,
                    float renderScale, uint32_t colour);

}  // namespace ui
