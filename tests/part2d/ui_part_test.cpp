// The particle mover in a widget's queue: its effect from the cache, emitted
// once about the widget, kept at the front while its particles live so that
// later movers wait, and finishing at once without a particle file.
#include <gtest/gtest.h>

#include <memory>

#include "engine/part2d/part2d.h"
#include "engine/part2d/part2d_cache.h"
#include "engine/part2d/ui_part.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_widget.h"
#include "tests/part2d/part2d_fixture.h"

namespace {

using math::Vec2;

class UIPartTest : public part2dtest::Part2DTest {
 protected:
  void SetUp() override {
    Part2DTest::SetUp();
    part2d::InstallParticleMovers();
    m_W = std::make_unique<ui::UIWidget>(nullptr, "w");
    m_W->Init("w", Vec2(0.3f, 0.3f), Vec2(0.2f, 0.1f));
  }
  void TearDown() override {
    m_W.reset();
    part2d::Part2DCache::Instance().Clear();
    Part2DTest::TearDown();
  }
  void Finished(ui::UIMover*) { ++m_Callbacks; }
  ui::UIMover::FinishCallback Callback() { return ui::UIMover::FinishCallback(this, &UIPartTest::Finished); }
  std::unique_ptr<ui::UIWidget> m_W;
  int m_Callbacks = 0;
};

TEST_F(UIPartTest, ParticlesThatOutliveTheTimerHoldBackTheNextMover) {
  Group("sparks.p2d", "MaxC = 4, Lifespan = { 1, 1 }");
  ui::UIMover* sparks = m_W->AddParticles(0.0f, 0.2f, "sparks.p2d");
  ASSERT_NE(sparks, nullptr);
  sparks->m_OnFinish = Callback();
  m_W->AddMove(0.0f, 0.1f, Vec2(0.3f, 0.3f), Vec2(0.6f, 0.3f));
  auto* part = static_cast<ui::UIPart*>(sparks);
  ASSERT_NE(part->m_Effect, nullptr);
  EXPECT_TRUE(m_W->HasActiveMover());  // the move counts; the particles do not
  m_W->Tick(0.1f);
  m_W->Tick(0.1f);  // emits every slot about the widget
  EXPECT_TRUE(part->m_Started);
  EXPECT_EQ(part->m_Effect->GetGroup(0)->m_Live, 4);
  // Its time is up long before the particles die: the move still waits.
  for (int i = 0; i < 5; ++i) m_W->Tick(0.1f);
  EXPECT_FLOAT_EQ(m_W->GetPosition().x, 0.3f);
  EXPECT_EQ(m_W->m_Movers.front(), sparks);
  int ticks = 0;
  while (m_W->m_Movers.front() == sparks && ticks++ < 40) m_W->Tick(0.1f);
  EXPECT_GT(ticks, 3);
  EXPECT_LT(ticks, 40);
  EXPECT_EQ(m_Callbacks, 1);
  for (int i = 0; i < 6; ++i) m_W->Tick(0.1f);
  EXPECT_FLOAT_EQ(m_W->GetPosition().x, 0.6f);
  EXPECT_FALSE(m_W->HasMovers());
}

TEST_F(UIPartTest, WithoutAnEffectTheMoverEndsWithItsTimer) {
  for (const char* file : {"", "missing.p2d"}) {
    ui::UIMover* m = m_W->AddParticles(0.0f, 0.3f, file);
    ASSERT_NE(m, nullptr) << file;
    m->m_OnFinish = Callback();
    EXPECT_FALSE(m_W->HasActiveMover());
    for (int i = 0; i < 10; ++i) m_W->Tick(0.1f);
    EXPECT_FALSE(m_W->HasMovers()) << file;
  }
  EXPECT_EQ(m_Callbacks, 2);
  // The widget's outline is looked for in its alpha mask.
  EXPECT_TRUE(m_W->m_UseMask);
}

TEST_F(UIPartTest, ParticlesStartAlongTheOutlineOfWhatTheTargetShows) {
  // A square target, so its outline comes from rays out of its centre.
  m_W->Init("w", Vec2(0.3f, 0.3f), Vec2(0.2f, 0.2f));
  ASSERT_TRUE(m_W->SetImage(0, "dot.png"));
  m_W->Render(false);  // a drawn frame places the image its masked hit test reads
  Group("sparks.p2d", "MaxC = 40, Lifespan = { 5, 5 }");
  auto* part = static_cast<ui::UIPart*>(m_W->AddParticles(0.0f, 0.2f, "sparks.p2d"));
  ASSERT_NE(part, nullptr);
  ASSERT_NE(part->m_Effect, nullptr);
  m_W->Tick(0.01f);
  m_W->Tick(0.01f);  // a mover's first update changes nothing
  ASSERT_TRUE(part->m_Started);
  ASSERT_FALSE(part->m_Outline.m_Points.empty());
  const part2d::Part2DGroup& group = *part->m_Effect->GetGroup(0);
  const GraphicsScreen& screen = Graphics::Screen();
  // Outline points lie on the picture's rim; the jitter adds up to 5 pixels.
  const Vec2 slack(6.0f / static_cast<float>(screen.m_Width), 6.0f / static_cast<float>(screen.m_Height));
  int32_t farFromCorner = 0;
  for (int32_t i = 0; i < group.m_MaxC; ++i) {
    const part2d::Particle& p = group.GetParticles()[i];
    ASSERT_TRUE(p.alive);
    EXPECT_GE(p.position.x, 0.3f - slack.x);
    EXPECT_LE(p.position.x, 0.5f + slack.x);
    EXPECT_GE(p.position.y, 0.3f - slack.y);
    EXPECT_LE(p.position.y, 0.5f + slack.y);
    const Vec2 d = p.position - Vec2(0.3f, 0.3f);
    if (d.x > 2.0f * slack.x || d.y > 2.0f * slack.y) ++farFromCorner;
  }
  // Not all bunched at the corner, as they were before there was an outline.
  EXPECT_GT(farFromCorner, group.m_MaxC / 2);
}

}  // namespace
