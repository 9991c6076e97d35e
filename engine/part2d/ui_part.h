#pragma once
// The particle mover: plays a particle effect from the cache along a widget's
// outline and keeps its place at the front of the widget's queue until the
// particles have died out. It lives with the particle systems, which the
// widgets cannot reach, and is offered to them through
// ui::UIWidget::s_MakeParticleMover once InstallParticleMovers has run.

#include <string>

#include "engine/ui/ui_mover.h"
#include "engine/ui/ui_object_edge.h"

namespace part2d {
class Part2D;
// Lets ui::UIWidget::AddParticles make particle movers.
void InstallParticleMovers();
}  // namespace part2d

namespace ui {

class UIPart : public UIMover {
 public:
  // Kept until its particles are gone: not removed when its time is up.
  UIPart(UIWidget* widget, float delay, float duration, const std::string& file);
  ~UIPart() override;

  void Update(float dt) override;
  void OnPostRender() override;
  bool CountsAsActive() const override { return false; }
  void Finish() override;
  void Apply(float fraction) override;

  part2d::Part2D* m_Effect = nullptr;
  bool m_Started = false;
  UIWidget* m_Target = nullptr;
  // Set up on the target the first time the particles are emitted.
  UIObjectEdge m_Outline;

 private:
  void Emit();
  float m_Step = 0.0f;
  // The finish actions have run; later finishes change nothing.
  bool m_Ended = false;
};

}  // namespace ui
