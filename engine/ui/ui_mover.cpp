/*
 * Runs timed changes on a widget. Update first counts down the delay, then hands Apply a progress
 * fraction, and Finish puts the exact end state in place. The derived movers fill in these steps
 * for a position, a colour, an image or hiding. A duration of zero or less skips Apply and goes
 * straight to Finish.
 */
#include "engine/ui/ui_mover.h"

#include "engine/ui/ui_widget.h"

namespace ui {

UIMover::UIMover(UIWidget* widget, float delay, float duration, bool removeWhenFinished)
    : m_Widget(widget),
      m_Timer(duration),
      m_Delay(delay),
      m_RemoveWhenFinished(removeWhenFinished),
      m_Instant(duration <= 0.0f) {}

void UIMover::Update(float dt) {
  // Even a delay of 0 costs one update.
  if (m_Delay.m_Remaining >= 0.0f) {
    m_Delay.m_Remaining -= dt;
    return;
  }
  if (m_Instant) {
    Finish();
    m_Done = true;
    return;
  }
  m_Done = m_Timer.m_Remaining < 0.0f;
  // The fraction before this update's time: the first update applies 0, and
  // the end state comes from Finish.
  Apply(m_Timer.GetProgress());
  if (m_Timer.m_Duration > 0.0f) {
    m_Timer.m_Remaining -= dt;
    // Stop sets the remaining time to -1, so without the m_Stopped test a mover stopped during
    // Apply would still finish.
    if (m_Timer.m_Remaining < 0.0f && !m_Stopped) Finish();
  }
}

void UIMover::Finish() { FinishActions(); }

void UIMover::FinishActions() {
  if (m_Stopped) return;
  m_Done = m_RemoveWhenFinished;
  if (m_OnFinish.IsBound()) m_OnFinish(this);
}

void UIMover::Stop() {
  m_Stopped = true;
  m_Timer.m_Remaining = -1.0f;
}

UIMove::UIMove(UIWidget* widget, float delay, float duration, const math::Vec2& from, const math::Vec2& to)
    : UIMover(widget, delay, duration, true), m_From(from), m_To(to) {}

// Linear blend: from 0.2 to 0.6 at a progress of 0.25 gives 0.3.
void UIMove::Apply(float p) { m_Widget->SetPosition(m_From + (m_To - m_From) * p); }

void UIMove::Finish() {
  m_Widget->SetPosition(m_To);
  FinishActions();
}

UIXFade::UIXFade(UIWidget* widget, float delay, float duration, const math::Vec4& from, const math::Vec4& to)
    : UIMover(widget, delay, duration, true), m_From(from), m_To(to) {}

void UIXFade::Apply(float p) {
  const math::Vec4 c = m_From + (m_To - m_From) * p;
  m_Widget->SetColorF(c.x, c.y, c.z, c.w);
}

void UIXFade::Finish() {
  m_Widget->SetColorF(m_To.x, m_To.y, m_To.z, m_To.w);
  FinishActions();
}

// The negative duration makes the mover instant, so the image is set once, after the delay.
UISetImage::UISetImage(UIWidget* widget, float delay, const std::string& image)
    : UIMover(widget, delay, -1.0f, true), m_Image(image) {}

void UISetImage::Finish() {
  m_Widget->SetStateImage(0, m_Image);
  FinishActions();
}

UIHide::UIHide(UIWidget* widget) : UIMover(widget, 0.0f, 0.0f, true) {}

void UIHide::Finish() {
  // Hides the widget once; FinishActions is not called, so no finish callback runs.
  if (m_Done) return;
  m_Done = true;
  m_Stopped = true;
  m_Widget->SetVisible(false);
}

}  // namespace ui
