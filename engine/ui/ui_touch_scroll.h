#pragma once
// An invisible drag area that scrolls a scroll list with finger-style
// motion: the offset follows the pointer (at half speed past the ends), flies
// on after release losing 5 % of its speed a frame, springs back into range
// and can end by snapping the list to an item. Thin indicators along the
// right and bottom edges show the position while it moves and fade after.
// Offsets are in screen units; the list reads them back as fractions.

#include <cstdint>
#include <string>

#include "engine/math/counter.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_widget.h"

namespace ui {

class UITouchScroll : public UIWidget, public UIScrollTouchLink {
 public:
  struct eState {
    enum Val : int32_t { Touching = 1, Settling = 2, Flinging = 3, Idle = 4 };
  };
  static constexpr int32_t kVelocitySamples = 4;
  static constexpr float kIndicatorTime = 0.5f;
  static constexpr float kReturnRate = 5.0f;  // per second, of the distance left
  static constexpr float kFlingDamping = 0.95f;
  static constexpr float kTouchDamping = 0.4f;
  static constexpr float kSwipeThreshold = 0.05f;

  explicit UITouchScroll(UIWidget* parent = nullptr, const std::string& name = std::string());

  bool Load(const LuaPlus::LuaObject& table) override;
  bool SaveExtra(script::WriteLua& writer) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool OnMouseMove(const math::Vec2& previous, const math::Vec2& current) override;
  bool OnMousePress(const math::Vec2& point, bool right) override;
  bool OnMouseRelease(const math::Vec2& point, bool right) override;
  UIWidget* CreateNew() override;

  // The widget settings, then the scroll state and the two options.
  void CopyTouchState(const UITouchScroll& other);

  void SetScrollList(UIScrollList* list) override { m_List = list; }
  UIScrollList* GetScrollList() const { return m_List; }
  void Stop() override;
  math::Vec2 GetScrollFraction() const override { return ToScrollFraction(m_Offset); }
  void SetScrollFraction(const math::Vec2& fraction) override;

  // The largest offset per axis; refreshes the content size and the two
  // can-scroll flags from the bound list.
  math::Vec2 GetMaxOffset();
  math::Vec2 GetMaxOffsetConst() const;
  math::Vec2 ToScrollFraction(const math::Vec2& offset) const;
  void PushVelocitySample(const math::Vec2& v);
  math::Vec2 GetAverageVelocity() const;
  int32_t GetState() const { return m_State; }
  // Whether the indicators are drawn this frame, and their alpha.
  bool IndicatorsShown() const;
  float IndicatorAlpha() const;

  UIScrollList* m_List = nullptr;
  math::Counter m_IndicatorTimer{kIndicatorTime};
  math::Vec2 m_MinOffset{0.0f, 0.0f};
  math::Vec2 m_ContentSize{0.0f, 0.0f};
  math::Vec2 m_Offset{0.0f, 0.0f};
  math::Vec2 m_TouchStartOffset{0.0f, 0.0f};
  bool m_DragStepPending = false;
  bool m_StopAtNearestItem = false;
  math::Vec2 m_TouchStart{0.0f, 0.0f};
  math::Vec2 m_ReleasePosition{0.0f, 0.0f};
  float m_SwipeThreshold = kSwipeThreshold;
  bool m_CanScrollH = false;
  bool m_CanScrollV = false;
  bool m_RenderIndicators = true;
  math::Vec2 m_Velocity{0.0f, 0.0f};
  int32_t m_State = eState::Idle;
  math::Vec2 m_Samples[kVelocitySamples];
  int32_t m_SampleIndex = 0;

 protected:
  void FrameUpdate(float dt);
  // Called when the pointer is released or leaves the area while touching.
  void EndTouch();
  void ClearMotion();
  bool Wraps() const;
  // Into [0, max) when the list wraps and the axis scrolls.
  void WrapOffset(const math::Vec2& max);
  void DrawIndicators();
};

}  // namespace ui
