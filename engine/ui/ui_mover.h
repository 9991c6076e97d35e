#pragma once
// A timed animation in a widget's queue: it waits for its delay, then applies
// itself at the fraction of its time that has run, and finishes once its time
// is up. The widget plays its queue strictly in order and deletes a mover at
// the tick after it is done. The kinds (moves, fades, image swaps, hiding,
// particles) derive from this.

#include "engine/math/counter.h"
#include "engine/util/delegate.h"

namespace ui {

class UIWidget;

class UIMover {
 public:
  using FinishCallback = util::Delegate<void(UIMover*)>;

  // A duration of 0 or less finishes at once when the delay has passed.
  UIMover(UIWidget* widget, float delay, float duration, bool removeWhenFinished);
  virtual ~UIMover() = default;
  UIMover(const UIMover&) = delete;
  UIMover& operator=(const UIMover&) = delete;

  virtual void Update(float dt);
  virtual void OnPreRender() {}
  virtual void OnPostRender() {}
  // Whether the widget counts as animated while this mover is queued.
  virtual bool CountsAsActive() const { return true; }
  // The end state, then the finish actions.
  virtual void Finish();
  // The state at fraction 0..1 of the running time.
  virtual void Apply(float fraction) = 0;

  // No further finish actions; the timer counts as run out.
  void Stop();

  UIWidget* m_Widget;
  math::Counter m_Timer;
  math::Counter m_Delay;
  bool m_RemoveWhenFinished;
  bool m_Stopped = false;
  bool m_Instant;
  bool m_Done = false;
  // While set, the widget keeps the mover even when done.
  bool m_Stay = false;
  FinishCallback m_OnFinish;
  // While this mover is at the front of the queue, the widget draws its image,
  // and its text and children.
  bool m_DrawsWidgetImage = true;
  bool m_DrawsWidgetTextAndChildren = true;

 protected:
  // What every finish ends with: done when the mover is to be removed, then the callback.
  void FinishActions();
};

}  // namespace ui
