#pragma once
// A timed animation in a widget's queue: it waits for its delay, then applies
// itself at the fraction of its time that has run, and finishes once its time
// is up. The widget plays its queue strictly in order and deletes a mover at
// the tick after it is done. The kinds (moves, fades, image swaps, hiding,
// particles) derive from this.

#include <string>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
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

// Moves the widget (parent-relative) from one position to another.
class UIMove : public UIMover {
 public:
  UIMove(UIWidget* widget, float delay, float duration, const math::Vec2& from, const math::Vec2& to);
  void Apply(float fraction) override;
  void Finish() override;

  math::Vec2 m_From;
  math::Vec2 m_To;
};

// Fades the widget's colour, red, green, blue and alpha each 0..1.
class UIXFade : public UIMover {
 public:
  UIXFade(UIWidget* widget, float delay, float duration, const math::Vec4& from, const math::Vec4& to);
  void Apply(float fraction) override;
  void Finish() override;

  math::Vec4 m_From;
  math::Vec4 m_To;
};

// Swaps the widget's normal image once its delay has run out.
class UISetImage : public UIMover {
 public:
  UISetImage(UIWidget* widget, float delay, const std::string& image);
  void Apply(float /*fraction*/) override {}
  void Finish() override;

  std::string m_Image;
};

// Hides the widget; it calls no finish callback.
class UIHide : public UIMover {
 public:
  explicit UIHide(UIWidget* widget);
  void Apply(float /*fraction*/) override {}
  void Finish() override;
};

}  // namespace ui
