/*
 * Plays a cached particle effect once along the outline of a widget. The constructor picks the
 * widget to trace, the first Apply spawns the particles in one burst, and later calls to Apply
 * advance them by the step that Update stored. Finish holds the mover back until the particles are
 * gone and then runs the finish actions once.
 */
#include "engine/part2d/ui_part.h"

#include <vector>

#include "engine/num/random.h"
#include "engine/part2d/part2d.h"
#include "engine/part2d/part2d_cache.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_widget.h"

namespace part2d {

namespace {

ui::UIMover* MakeParticleMover(ui::UIWidget* widget, float delay, float duration, const std::string& file) {
  return new ui::UIPart(widget, delay, duration, file);
}

}  // namespace

void InstallParticleMovers() { ui::UIWidget::s_MakeParticleMover = &MakeParticleMover; }

}  // namespace part2d

namespace ui {

UIPart::UIPart(UIWidget* widget, float delay, float duration, const std::string& file)
    : UIMover(widget, delay, duration, false) {
  // Borrowed from the cache, so the destructor gives it back instead of deleting it. An empty name
  // leaves it null, which the other methods check for.
  if (!file.empty()) m_Effect = part2d::Part2DCache::Instance().GetElement(file, 0, false);
  m_Target = widget;
  // A widget without a state image hands over to its first child that has one; if none has, it
  // stays the target itself.
  if (!widget->HasStateImage()) {
    std::vector<UIWidget*> children;
    widget->CollectChildren(children, false);
    for (UIWidget* child : children) {
      if (child->HasStateImage()) {
        m_Target = child;
        break;
      }
    }
  }
  m_Target->SetUseMask(true);
}

UIPart::~UIPart() {
  if (m_Effect) part2d::Part2DCache::Instance().ReleaseElement(m_Effect);
}

void UIPart::Update(float dt) {
  // Stored before the base update because Apply receives only a fraction, not the time step.
  m_Step = dt;
  UIMover::Update(dt);
}

void UIPart::Emit() {
  if (!m_Effect || m_Started) return;
  m_Started = true;
  // Along the target's outline: scanned rows for an elongated target, rays
  // from the centre otherwise.
  const math::Vec2 size = m_Target->GetSize();
  // A size of 0.3 by 0.1 counts as elongated (0.3 > 0.15), one of 0.12 by 0.1 does not.
  const bool elongated = size.x > 1.5f * size.y || size.y > 1.5f * size.x;
  m_Outline.GenerateForWidget(m_Target, 2.0f, 0.0f, true, elongated ? math::ObjectEdge::kScan : math::ObjectEdge::kRays);
  const math::Vec2 origin = m_Target->GetPosition();
  const GraphicsScreen& screen = Graphics::Screen();
  // Up to five pixels of scatter as a fraction of the screen: 0.005 at a width of 1000. A zero
  // size gives no scatter instead of a division by zero.
  const float jx = screen.m_Width > 0 ? 5.0f / static_cast<float>(screen.m_Width) : 0.0f;
  const float jy = screen.m_Height > 0 ? 5.0f / static_cast<float>(screen.m_Height) : 0.0f;
  num::Random& rng = num::Random::Instance();
  for (part2d::Part2DGroup* group : m_Effect->m_Groups) {
    for (int32_t i = 0; i < group->m_MaxC; ++i) {
      group->Spawn(origin + m_Outline.GetRandomPoint() + math::Vec2(rng.RangeFloat(-jx, jx), rng.RangeFloat(-jy, jy)));
    }
  }
}

void UIPart::Apply(float /*fraction*/) {
  if (m_Stopped) return;
  Emit();
  if (m_Effect) m_Effect->Update(m_Step);
}

void UIPart::OnPostRender() {
  if (m_Effect) m_Effect->Render(math::Vec2(0.0f, 0.0f), 1.0f);
}

void UIPart::Finish() {
  if (m_Stopped || m_Ended) return;
  // Time ran out before anything was emitted: emit now and stay, so the effect is still seen.
  if (!m_Started && m_Effect) {
    Emit();
    m_Done = false;
    return;
  }
  const bool gone = !m_Effect || m_Effect->GroupCount() == 0 || m_Effect->GetGroup(0)->m_Live <= 0;
  if (gone) {
    m_Ended = true;
    FinishActions();
  } else {
    m_Done = false;
  }
}

}  // namespace ui
