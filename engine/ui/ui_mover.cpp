#include "engine/ui/ui_mover.h"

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

}  // namespace ui
