// The in-level display's effects: floating numbers staggered into their set,
// their colours, the score-count effect's closing sound and the counters
// that count toward their values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/bms/level/effects_manager.h"
#include "engine/ui/ui_widget.h"
#include "engine/vfx/number_fx_set.h"
#include "tests/game/board/tiles_fixture.h"

namespace {

// Steps the effects manager and a lone ticker by hand with chosen times, without a display.
// SetUp() writes the digit picture and the description of the number set, which must exist before
// a test calls Init(). The manager gets a null owner here, and the ticker writes to a bare widget
// whose text is read back.
class EffectManTest : public tiletest::TilesTest {
 protected:
  void SetUp() override {
    TilesTest::SetUp();
    if (HasFatalFailure()) return;
    Solid("effects/score_digits.png", 64, 16);
    m_Dir.Write("effects/score_number.lua",
                "Number = { Image = \"effects/score_digits.png\", Size = { 0.02, 0.04 },\n"
                "  Coords = { 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 0.97, 1 } }\n");
  }
};

TEST_F(EffectManTest, NumbersInFlightFillEverySlotAndAnUnknownColourDrawsWhite) {
  KL3EffectMan effects(nullptr);
  effects.Init();
  ASSERT_NE(effects.GetNumberSet(), nullptr);
  ASSERT_EQ(effects.GetNumberSet()->GetEntries().size(), 50u);
  EXPECT_FLOAT_EQ(effects.GetNumberLifetime(), 2.0f);
  // One number more than the 50 slots, so that the last has nowhere to go.
  for (int32_t i = 0; i < 51; ++i)
    effects.AddNumber(10 + i, math::Vec2(0.1f, 0.1f), math::Vec2(0.1f, 0.0f), "no_such_colour");
  const auto inUse = [&effects] {
    int32_t n = 0;
    for (const auto& entry : effects.GetNumberSet()->GetEntries()) n += entry->IsFree() ? 0 : 1;
    return n;
  };
  effects.Update(0.0f);
  EXPECT_EQ(inUse(), 0) << "each waits for its delay";
  // 1.01 s is past the longest delay but short of the 2 s lifetime, so no slot has been freed when
  // they are counted.
  effects.Update(1.01f);
  EXPECT_EQ(effects.GetWaitingCount(), 0u);
  EXPECT_EQ(inUse(), 50) << "the fifty-first finds no slot";
  for (const auto& entry : effects.GetNumberSet()->GetEntries()) EXPECT_EQ(entry->m_Colour, 0xFFFFFFFFu);
}

TEST_F(EffectManTest, ATickerChangesItsTextOncePerWholeNumber) {
  ui::UIWidget text(nullptr, "score");
  DisplayTicker ticker;
  ticker.m_Grouped = true;
  ticker.SetWidget(&text);
  ticker.Start(1234.0f, 100.0f, true);
  EXPECT_EQ(text.GetText(), "1,234");
  // Six units at 6 a second take one second, or 60 frames; the 90 frames below leave room to show
  // that the ticker stops at its target.
  ticker.Start(1240.0f, -6.0f, false);
  int changes = 0;
  std::string last = text.GetText();
  for (int frame = 0; frame < 90; ++frame) {
    ticker.Tick(1.0f / 60.0f);
    if (text.GetText() != last) ++changes;
    last = text.GetText();
  }
  EXPECT_EQ(changes, 6) << "a negative speed moves at its size";
  EXPECT_EQ(text.GetText(), "1,240");
  // At the target a tick reports that nothing is left to count.
  EXPECT_FALSE(ticker.Tick(0.1f));
}

}  // namespace
