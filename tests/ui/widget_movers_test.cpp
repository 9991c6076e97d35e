// The mover kinds a widget plays in order: moves, cross-fades, image swaps
// and hiding, their first update that changes nothing, stopping that jumps to
// the end without the callback, and event 33 when the queue has emptied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_mover.h"
#include "engine/ui/ui_widget.h"
#include "tests/ui/widget_test_support.h"

namespace {

using math::Vec2;
using ui::UIMover;
using ui::UIWidget;

class MoversTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    m_W = Make(nullptr, "w", Vec2(0, 0), Vec2(0.2f, 0.2f));
    m_W->SetEventHandler(ui::eWidgetEvent::MoversDone, m_Log.Handler());
  }
  void Finished(UIMover*) { ++m_Callbacks; }
  UIMover::FinishCallback Callback() { return UIMover::FinishCallback(this, &MoversTest::Finished); }
  UIWidget* m_W = nullptr;
  int m_Callbacks = 0;
};

TEST_F(MoversTest, AMoveStartsOneUpdateLateEndsOnItsTargetAndGoesATickLater) {
  m_W->AddMove(0.0f, 1.0f, Vec2(0.1f, 0.1f), Vec2(0.5f, 0.3f))->m_OnFinish = Callback();
  m_W->Tick(0.1f);  // the delay of 0 costs this update
  EXPECT_FLOAT_EQ(m_W->GetPosition().x, 0.0f);
  m_W->Tick(0.1f);  // fraction 0
  EXPECT_FLOAT_EQ(m_W->GetPosition().x, 0.1f);
  m_W->Tick(0.1f);
  EXPECT_NEAR(m_W->GetPosition().x, 0.14f, 1e-5f);
  int ticks = 0;
  while (m_Callbacks == 0 && ticks++ < 20) m_W->Tick(0.1f);
  EXPECT_FLOAT_EQ(m_W->GetPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(m_W->GetPosition().y, 0.3f);
  EXPECT_TRUE(m_W->HasMovers());
  EXPECT_TRUE(m_Log.lines.empty());
  m_W->Tick(0.1f);
  EXPECT_FALSE(m_W->HasMovers());
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"w:unknown"}));  // event 33, no name of its own
}

TEST_F(MoversTest, KindsPlayStrictlyInOrder) {
  Solid("next.png", 4, 4);
  m_W->m_Color = 0xFF336699u;
  m_W->AddMove(0.0f, 0.2f, Vec2(0, 0), Vec2(0.4f, 0));
  m_W->AddCrossFade(0.0f, 0.2f, Vec2(1.0f, 0.0f));
  m_W->AddSetImage(0.1f, "next.png");
  m_W->AddHide()->m_OnFinish = Callback();
  std::vector<std::string> seen;
  for (int i = 0; i < 40 && m_W->HasMovers(); ++i) {
    m_W->Tick(0.05f);
    const std::string state = std::to_string(m_W->GetPosition().x > 0.39f) + std::to_string(m_W->m_Color >> 24 == 0) +
                              std::to_string(m_W->HasImage(0)) + std::to_string(!m_W->IsVisible());
    if (seen.empty() || seen.back() != state) seen.push_back(state);
  }
  // Moved, then faded out, then the image, then hidden: each only after the one before.
  EXPECT_EQ(seen, (std::vector<std::string>{"0000", "1000", "1100", "1110", "1111"}));
  EXPECT_EQ(m_W->m_Color & 0x00FFFFFFu, 0x336699u);  // the fade keeps the colour
  EXPECT_EQ(m_Callbacks, 0);                        // hiding calls no callback
  EXPECT_FALSE(m_W->HasMovers());
}

TEST_F(MoversTest, StoppingJumpsToTheEndWithoutTheCallback) {
  UIMover* move = m_W->AddMove(0.0f, 5.0f, Vec2(0, 0), Vec2(0.6f, 0.2f));
  move->m_OnFinish = Callback();
  m_W->AddCrossFade(0.0f, 1.0f, Vec2(1.0f, 0.5f))->m_OnFinish = Callback();
  m_W->Tick(0.1f);
  m_W->Tick(0.1f);
  EXPECT_EQ(m_W->StopMovers(), 2);
  m_W->Tick(0.1f);
  EXPECT_FLOAT_EQ(m_W->GetPosition().x, 0.6f);
  // The stopped fade still waits for its delay, then lands at its end alpha.
  for (int i = 0; i < 5; ++i) m_W->Tick(0.1f);
  EXPECT_EQ(m_W->m_Color >> 24, 127u);
  EXPECT_FALSE(m_W->HasMovers());
  EXPECT_EQ(m_Callbacks, 0);
  EXPECT_EQ(m_Log.lines.size(), 1u);
}

TEST_F(MoversTest, ACrossFadeKeepsTheColourAndReachesItsAlpha) {
  m_W->m_Color = 0xFF204080u;
  m_W->AddCrossFade(0.0f, 2.0f, Vec2(1.0f, 0.0f));
  m_W->Tick(0.5f);
  m_W->Tick(0.5f);  // fraction 0
  EXPECT_EQ(m_W->m_Color, 0xFF204080u);
  m_W->Tick(0.5f);  // fraction 0.25
  EXPECT_NEAR(static_cast<int>(m_W->m_Color >> 24), 191, 1);
  for (int i = 0; i < 5; ++i) m_W->Tick(0.5f);
  EXPECT_EQ(m_W->m_Color, 0x00204080u);
}

}  // namespace
