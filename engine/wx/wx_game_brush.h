#pragma once
// The board's handler of one pointer gesture; the board keeps one per pointer
// id, feeds it the pointer and deletes it once it reports done.

#include <cstdint>
#include <string>

#include "engine/math/vector.h"

namespace wx {

class WXBlock;
class WXWell;

class WXGameBrush {
 public:
  WXGameBrush(WXWell* well, int32_t pointerId) : m_Well(well), m_PointerId(pointerId) {}
  WXGameBrush(const WXGameBrush&) = delete;
  WXGameBrush& operator=(const WXGameBrush&) = delete;

  virtual ~WXGameBrush() = default;
  virtual void Start(const math::Vec2& position) = 0;
  virtual void Move(const math::Vec2& position) = 0;
  virtual void Press(const math::Vec2& /*position*/) {}
  virtual void End(const math::Vec2& position) = 0;
  virtual void SetDone() { m_IsDone = true; }
  virtual bool CancelOnReleaseOverUI() const { return true; }
  virtual int32_t GetKind() const = 0;
  virtual void RenderUnder(const math::Vec2& /*camera*/, float /*zoom*/) {}
  virtual void RenderOver(const math::Vec2& /*camera*/, float /*zoom*/) {}
  virtual void RenderOverlay(const math::Vec2& /*camera*/, float /*zoom*/) {}
  virtual void Tick(float dt) = 0;
  virtual std::string GetCursorName() const = 0;
  // The block is being deleted: a brush holding it must let go without touching it.
  virtual void OnBlockGone(const WXBlock* /*block*/) {}

  WXWell* m_Well;
  bool m_IsDone = false;
  int32_t m_PointerId;
};

}  // namespace wx
