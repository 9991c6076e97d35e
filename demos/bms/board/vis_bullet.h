#pragma once
// A cannon's shot: jumps one cell every tenth of a second along a straight
// line for a fixed number of cells, trailing sparks, breaking covers and
// floor layers, knocking out cannons and rocks and hurting what is not of the
// hero's kind on the cells it reaches.

#include <cstdint>

#include "engine/math/counter.h"
#include "engine/ui/ui_sprite.h"
#include "engine/wx/wx_vis_base.h"

class KL3VisBullet : public wx::WXVisBase {
 public:
  static constexpr const char* kKindName = "bullet";
  static constexpr float kStepTime = 0.1f;
  static constexpr float kTrailPeriod = 0.01f;

  KL3VisBullet(wx::WXWell* well, int32_t stepX, int32_t stepY);

  void Render(const math::Vec2& camera, float zoom) override;
  void Tick(float dt) override;
  void SetData(const std::string& data) override;
  void PlayWalkAnimation() override;
  // Between its cell and the next one, by the jump's progress.
  math::Vec2 GetWorldPosition() const override;
  // A shot in flight stands on no cell: a look-up of who stands there, its
  // own included, must find the walker under it.
  bool OccupiesCell(int32_t /*x*/, int32_t /*y*/) const override { return false; }

  int32_t m_StepX;
  int32_t m_StepY;
  int32_t m_StepsLeft = 10;
  math::Counter m_StepTimer{kStepTime};
  ui::UISprite m_Sprite;
  math::Counter m_TrailTimer{kTrailPeriod};

 private:
  // What the shot does on the cell it has just reached.
  void HitCell();
};
