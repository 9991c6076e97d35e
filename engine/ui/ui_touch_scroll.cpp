/*
 * Turns mouse drags into a scroll offset with momentum and draws thin bars that show the position.
 * A press starts Touching, its end starts Flinging with the averaged drag speed, and a slow fling
 * either snaps the list to a cell or goes through Settling to Idle. The mouse handlers and
 * FrameUpdate share the offset, velocity and state, and Tick must run between moves because it
 * admits one drag step per frame. GetMaxOffset refreshes the limits and axis flags the other steps
 * rely on.
 */
#include "engine/ui/ui_touch_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/input/mouse.h"
#include "engine/math/color.h"
#include "engine/render/graphics.h"
#include "engine/script/lua_object.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/tr_sprite.h"
#include "engine/util/frame_timer.h"

namespace ui {

namespace helper = script::ScriptHelper;

namespace {

constexpr int32_t kTriangleList = 3;

constexpr int32_t kStateSpriteSlot = 5;
constexpr float kSnapEpsilon = 0.00001f;
constexpr float kRestSpeed = 0.0001f;
// A list whose scroll range is no larger than this on both axes counts as not scrollable.
constexpr float kFlatRange = 0.0001f;

bool Inside(float v, float lo, float hi) { return v >= lo && v <= hi; }

// Into [0, max) by whole turns.
float WrapInto(float v, float max) {
  // With a max of zero the loops below would never end. For a max of 100, -30 becomes 70, 250
  // becomes 50 and 100 itself becomes 0.
  if (!(max > 0.0f)) return v;
  while (v < 0.0f) v += max;
  while (v >= max) v -= max;
  return v;
}

}  // namespace

UITouchScroll::UITouchScroll(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
  m_Kind = eWidgetKind::TouchScroll;
}

bool UITouchScroll::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  m_StopAtNearestItem = helper::GetTableBool(table, "StopAtNearestItem", false);
  m_RenderIndicators = helper::GetTableBool(table, "RenderScrollbar", true);
  return true;
}

bool UITouchScroll::SaveExtra(script::WriteLua& w) {
  UIWidget::SaveExtra(w);
  w.WriteInt("StopAtNearestItem", m_StopAtNearestItem ? 1 : 0);
  w.WriteInt("RenderScrollbar", m_RenderIndicators ? 1 : 0);
  return true;
}

UIWidget* UITouchScroll::CreateNew() {
  auto* w = new UITouchScroll(m_Parent, MakeCloneName());
  w->CopyTouchState(*this);
  return w;
}

void UITouchScroll::CopyTouchState(const UITouchScroll& other) {
  other.CopyTo(*this);
  m_MinOffset = other.m_MinOffset;
  m_ContentSize = other.m_ContentSize;
  m_Offset = other.m_Offset;
  m_DragStepPending = other.m_DragStepPending;
  m_Velocity = other.m_Velocity;
  m_State = other.m_State;
  std::copy(std::begin(other.m_Samples), std::end(other.m_Samples), std::begin(m_Samples));
  m_SampleIndex = other.m_SampleIndex;
  m_StopAtNearestItem = other.m_StopAtNearestItem;
  m_RenderIndicators = other.m_RenderIndicators;
}

// The samples must go too, or the speed of an earlier drag would enter the average of the next
// fling.
void UITouchScroll::ClearMotion() {
  for (math::Vec2& s : m_Samples) s = math::Vec2(0.0f, 0.0f);
  m_SampleIndex = 0;
  m_Velocity = math::Vec2(0.0f, 0.0f);
}

// The offset stays where it is, since the Idle state neither moves it nor pulls it back.
void UITouchScroll::Stop() {
  m_State = eState::Idle;
  ClearMotion();
}

// Without a list m_ContentSize itself is the upper limit. With one it is the content beyond the
// visible size, so 300 units of content in a 200 unit list give 100. A flat list returns
// m_MinOffset, which FrameUpdate recognises as nothing to scroll.
math::Vec2 UITouchScroll::GetMaxOffsetConst() const {
  if (!m_List) return m_ContentSize;
  const math::Vec2& range = m_List->GetScrollRange();
  if (range.x <= kFlatRange && range.y <= kFlatRange) return m_MinOffset;
  const math::Vec2& content = m_List->GetContentSize();
  const math::Vec2& size = m_List->GetSize();
  return math::Vec2(std::max(content.x - size.x, 0.0f), std::max(content.y - size.y, 0.0f));
}

// Also refreshes m_ContentSize, used by DrawIndicators, and the two axis flags, used by WrapOffset
// and OnMouseMove, so call it before relying on them. A flat list leaves the earlier values in
// place.
math::Vec2 UITouchScroll::GetMaxOffset() {
  if (m_List) {
    const math::Vec2& range = m_List->GetScrollRange();
    if (range.x > kFlatRange || range.y > kFlatRange) {
      m_ContentSize = m_List->GetContentSize();
      m_CanScrollH = m_ContentSize.x != m_List->GetSize().x;
      m_CanScrollV = m_ContentSize.y != m_List->GetSize().y;
    }
  }
  return GetMaxOffsetConst();
}

math::Vec2 UITouchScroll::ToScrollFraction(const math::Vec2& offset) const {
  if (offset.x == 0.0f && offset.y == 0.0f) return math::Vec2(0.0f, 0.0f);
  const math::Vec2 range = GetMaxOffsetConst() - m_MinOffset;
  // An axis without range yields 0 instead of dividing by zero. With a minimum of 0 and a maximum
  // of 200, an offset of 50 gives 0.25.
  return math::Vec2(range.x != 0.0f ? offset.x / range.x : 0.0f, range.y != 0.0f ? offset.y / range.y : 0.0f);
}

void UITouchScroll::SetScrollFraction(const math::Vec2& fraction) {
  const math::Vec2 range = GetMaxOffset() - m_MinOffset;
  m_Offset = math::Vec2(fraction.x * range.x, fraction.y * range.y);
  // Going Idle keeps a running fling from carrying the offset away from the position just set.
  m_State = eState::Idle;
}

void UITouchScroll::PushVelocitySample(const math::Vec2& v) {
  // The index moves before the write, so it always names the newest sample and the oldest one is
  // overwritten.
  m_SampleIndex = (m_SampleIndex + 1) % kVelocitySamples;
  m_Samples[m_SampleIndex] = v;
}

math::Vec2 UITouchScroll::GetAverageVelocity() const {
  math::Vec2 sum(0.0f, 0.0f);
  for (const math::Vec2& s : m_Samples) sum += s;
  // Divides by the full sample count even when some are still zero from ClearMotion, so a very
  // short drag gives a weaker fling.
  return sum * (1.0f / static_cast<float>(kVelocitySamples));
}

bool UITouchScroll::Wraps() const { return m_List && m_List->HasFlag(eScrollListFlag::Cyclic); }

void UITouchScroll::WrapOffset(const math::Vec2& max) {
  // Other lists may run past their limits; FrameUpdate pulls them back.
  if (!Wraps()) return;
  if (m_CanScrollH) m_Offset.x = WrapInto(m_Offset.x, max.x);
  if (m_CanScrollV) m_Offset.y = WrapInto(m_Offset.y, max.y);
}

bool UITouchScroll::Tick(float dt) {
  const bool acceptsInput = !m_Parent || m_Parent->IsEnabledInTree();
  if (m_Active && m_Visible && acceptsInput) {
    m_StateImages[kStateSpriteSlot].Tick(dt);
    UIWidget::Tick(dt);
    // Must run before FrameUpdate, which refills the timer while the state is not Idle.
    m_IndicatorTimer.Tick(dt);
    FrameUpdate(dt);
  } else {
    // Losing input in mid-drag or mid-fling drops the motion, so nothing resumes when the widget
    // is active again.
    m_State = eState::Idle;
    ClearMotion();
  }
  return true;
}

void UITouchScroll::FrameUpdate(float dt) {
  const math::Vec2 max = GetMaxOffset();
  // The exact comparison works because GetMaxOffsetConst returns m_MinOffset unchanged for a flat
  // list.
  if (max.x == m_MinOffset.x && max.y == m_MinOffset.y) return;
  PushVelocitySample(m_Velocity);
  m_DragStepPending = false;
  const float d = kReturnRate * dt;
  // Toward the violated bound of one axis; false when the axis is in range.
  auto pullBack = [&](float& offset, float lo, float hi) {
    if (Inside(offset, lo, hi)) return false;
    const float bound = offset < lo ? lo : hi;
    // Covers a share of the remaining distance: with d at 0.1 and a bound of 0, an offset of -20
    // moves by 2 to -18.
    const float step = d * (bound - offset);
    // Ever smaller steps would approach the bound without landing on it, so a tiny one jumps there
    // and lets Settling finish.
    offset = std::fabs(step) <= kSnapEpsilon ? bound : offset + step;
    return true;
  };

  if (m_State == eState::Touching) {
    // The button is polled as well, so the touch ends even if the release event does not reach
    // this widget.
    if (input::Mouse::Instance().m_Mice[0].m_Buttons[0].m_Down) {
      m_Velocity = m_Velocity * kTouchDamping;
      // Admits one move event; OnMouseMove clears the flag when it uses it.
      m_DragStepPending = true;
    } else {
      EndTouch();
    }
  } else if (m_State == eState::Settling) {
    // Both results are taken before the test, since a short-circuit would hold back the second
    // axis while the first still moves.
    const bool movedX = pullBack(m_Offset.x, m_MinOffset.x, max.x);
    const bool movedY = pullBack(m_Offset.y, m_MinOffset.y, max.y);
    if (!movedX && !movedY) m_State = eState::Idle;
  } else if (m_State == eState::Flinging) {
    m_Velocity = m_Velocity * kFlingDamping;
    auto glide = [&](float& offset, float& velocity, float lo, float hi) {
      // The range is tested before the move, so one step may overshoot; the next frame then stops
      // that axis and pulls it back. The other axis glides on by itself.
      if (Inside(offset, lo, hi)) {
        offset += dt * velocity;
      } else {
        velocity = 0.0f;
        pullBack(offset, lo, hi);
      }
    };
    glide(m_Offset.x, m_Velocity.x, m_MinOffset.x, max.x);
    glide(m_Offset.y, m_Velocity.y, m_MinOffset.y, max.y);
    // Wrapping here brings a cyclic list back into range before the next test, so its fling is not
    // stopped at the ends.
    WrapOffset(max);
    if (m_List && m_StopAtNearestItem && std::fabs(m_Velocity.x) < m_List->m_ScrollSpeed &&
        std::fabs(m_Velocity.y) < m_List->m_ScrollSpeed) {
      m_State = eState::Idle;
      auto direction = [this](float start, float release) {
        // Has the same sign as a drag step: a start at 300 and a release at 200 give 100, which
        // becomes 1 if the threshold is 50. Shorter swipes give 0.
        const float swipe = start - release;
        if (std::fabs(swipe) <= m_SwipeThreshold) return 0.0f;
        return swipe > 0.0f ? 1.0f : -1.0f;
      };
      m_List->SnapToCell(math::Vec2(direction(m_TouchStart.x, m_ReleasePosition.x),
                                    direction(m_TouchStart.y, m_ReleasePosition.y)));
    } else if (std::fabs(m_Velocity.x) < kRestSpeed && std::fabs(m_Velocity.y) < kRestSpeed) {
      // Settling pulls back an offset that is still out of range, and turns Idle in the next frame
      // if there is none.
      m_State = eState::Settling;
    }
  }
  if (m_State != eState::Idle) m_IndicatorTimer.m_Remaining = m_IndicatorTimer.m_Duration;
}

void UITouchScroll::EndTouch() {
  // The average replaces the latest velocity, so one uneven move just before the release does not
  // decide the fling.
  m_Velocity = GetAverageVelocity();
  m_State = eState::Flinging;
}

bool UITouchScroll::OnMousePress(const math::Vec2& point, bool right) {
  UIWidget::OnMousePress(point, right);
  if (HitTest(point)) {
    m_State = eState::Touching;
    // A press also catches a running fling, whose speed must not leak into this drag.
    ClearMotion();
    m_TouchStartOffset = m_Offset;
    m_TouchStart = point;
  }
  return false;
}

bool UITouchScroll::OnMouseRelease(const math::Vec2& point, bool right) {
  UIWidget::OnMouseRelease(point, right);
  // The touch may have ended already, by the polled button or by leaving the widget; the fling is
  // then not started twice.
  if (m_State == eState::Touching) {
    EndTouch();
    m_ReleasePosition = point;
  }
  return false;
}

bool UITouchScroll::OnMouseMove(const math::Vec2& previous, const math::Vec2& current) {
  if (m_State != eState::Touching) return false;
  if (!HitTest(current)) {
    EndTouch();
    return false;
  }
  if (!m_DragStepPending) return false;
  m_DragStepPending = false;
  // Content follows the pointer: moving left from 120 to 100 raises the offset by 20.
  math::Vec2 step = previous - current;
  const float frame = util::FrameTimer::Instance().m_FrameTime;
  // A frame time of zero gives no speed instead of a division by zero. A step of 20 in 0.02
  // seconds gives 1000.
  const math::Vec2 v = frame > 0.0f ? step * (1.0f / frame) : math::Vec2(0.0f, 0.0f);
  m_Velocity = v;
  PushVelocitySample(v);
  const math::Vec2 max = GetMaxOffset();
  if ((m_CanScrollH && !Inside(m_Offset.x, m_MinOffset.x, max.x)) ||
      (m_CanScrollV && !Inside(m_Offset.y, m_MinOffset.y, max.y))) {
    // Past a limit the drag resists, so a step of 20 moves the offset by 10. The velocity was
    // recorded before and keeps the full step.
    step = step * 0.5f;
  }
  m_Offset += step;
  WrapOffset(max);
  return false;
}

bool UITouchScroll::IndicatorsShown() const {
  return m_Visible && m_RenderIndicators && m_IndicatorTimer.m_Remaining >= 0.0f;
}

float UITouchScroll::IndicatorAlpha() const {
  const float progress = m_IndicatorTimer.GetProgress();
  // Holds 0.5 for the first half and then fades to zero without a jump: progress 0.75 gives 0.25.
  return progress < 0.5f ? 0.5f : 1.0f - progress;
}

bool UITouchScroll::Render(bool /*force*/) {
  if (IndicatorsShown()) DrawIndicators();
  return true;
}

void UITouchScroll::DrawIndicators() {
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;
  const math::Vec2 max = GetMaxOffsetConst();
  // The check for a positive content size also protects the divisions below.
  const bool horizontal = max.x > m_MinOffset.x && m_ContentSize.x > 0.0f;
  const bool vertical = max.y > m_MinOffset.y && m_ContentSize.y > 0.0f;
  if (!horizontal && !vertical) return;
  const float a = IndicatorAlpha();
  const uint32_t inner = math::ColorToARGB(0.0f, 0.0f, 0.0f, a);
  const uint32_t outline = math::ColorToARGB(0.8f, 0.8f, 0.8f, a);
  const math::Vec2 px = OnePixel();
  const math::Vec2 lo = m_Position, hi = m_Position + m_Size;
  Vertex2D* vertices = Graphics::GetVertexBuffer2D();
  uint32_t count = 0;
  const math::Vec2 uv;
  auto bar = [&](const math::Vec2& min, const math::Vec2& maxCorner) {
    // The inner quad is one pixel smaller on each side and drawn second, which leaves the first
    // visible as a thin frame.
    count += Graphics::BuildQuad(vertices + count, min, maxCorner - min, uv, uv, outline);
    count += Graphics::BuildQuad(vertices + count, min + px, maxCorner - px - (min + px), uv, uv, inner);
  };
  if (horizontal) {
    // The bar shows the visible part of the content: a width of 200, content of 800 and an offset
    // of 200 put it from 50 to 100.
    float x0 = lo.x + m_Size.x * m_Offset.x / m_ContentSize.x;
    float x1 = x0 + m_Size.x * m_Size.x / m_ContentSize.x;
    // An offset beyond its limits shortens the bar at the edge instead of pushing it out of the
    // widget.
    x0 = std::clamp(x0, lo.x + 6.0f * px.x, hi.x - 6.0f * px.x);
    x1 = std::clamp(x1, lo.x + 6.0f * px.x, hi.x - 6.0f * px.x);
    bar(math::Vec2(x0, hi.y - 8.0f * px.y), math::Vec2(x1, hi.y - 2.0f * px.y));
  }
  if (vertical) {
    float y0 = lo.y + m_Size.y * m_Offset.y / m_ContentSize.y;
    float y1 = y0 + m_Size.y * m_Size.y / m_ContentSize.y;
    y0 = std::clamp(y0, lo.y + 6.0f * px.y, hi.y - 6.0f * px.y);
    y1 = std::clamp(y1, lo.y + 6.0f * px.y, hi.y - 6.0f * px.y);
    bar(math::Vec2(hi.x - 8.0f * px.x, y0), math::Vec2(hi.x - 2.0f * px.x, y1));
  }
  // The quads carry only colour, so a texture left bound by earlier drawing must not tint them.
  graphics->SetTexture(0, nullptr);
  graphics->DrawVertex2D(vertices, count, kTriangleList);
}

}  // namespace ui
