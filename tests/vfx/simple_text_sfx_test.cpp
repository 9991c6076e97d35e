// Floating texts: rise, fade and centring at fixed times in both modes, a
// second identical text held back until the first has gone (its clock
// stopped meanwhile), the "bigfont" fall-back, full sets and keys.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/font.h"
#include "engine/vfx/simple_text_sfx.h"
#include "tests/vfx/vfx_fixture.h"

namespace {

using vfx::SimpleTextSFX;

class SimpleTextTest : public vfxtest::EffectTest {
 protected:
  uint32_t LastDrawAlpha() const { return graphics->m_Calls.back().m_Vertices2D.at(0).colour >> 24; }
  vfxtest::RecordingOwner owner;
};

TEST_F(SimpleTextTest, TextsRiseFadeAndCentreAtFixedTimes) {
  ASSERT_NE(MakeFont("gamefont"), nullptr);
  SimpleTextSFX texts(&owner, "gamefont", 2.0f, 4, true, false);
  texts.AddText(u"+50", math::Vec2(0.5f, 0.5f), 0xFF20C040u);
  ASSERT_EQ(texts.GetActiveCount(), 1);
  const SimpleTextSFX::Slot* slot = nullptr;
  for (const SimpleTextSFX::Slot& s : texts.GetSlots())
    if (s.m_Active) slot = &s;
  ASSERT_NE(slot, nullptr);
  ASSERT_GT(slot->m_Size.x, 0.0f);
  const math::Vec2 size = slot->m_Size;

  struct Step {
    float dt;
    float rise;   // of the rise distance 0.1
    float alpha;  // mode 0 fades over the whole life
  };
  const Step steps[] = {{0.0f, 0.0f, 1.0f}, {0.5f, 0.25f, 0.75f}, {0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 0.0f}};
  for (const Step& s : steps) {
    texts.Tick(s.dt);
    const math::Vec2 at = texts.DrawPosition(*slot, 1.0f);
    EXPECT_NEAR(at.x, 0.5f - size.x * 0.5f, 1e-6f);
    EXPECT_NEAR(at.y, 0.5f - 0.1f * s.rise - size.y * 0.5f, 1e-6f) << "after " << s.dt;
    EXPECT_NEAR(texts.Alpha(*slot), s.alpha, 1e-5f);
    // Zoom scales the rise and the centring.
    EXPECT_NEAR(texts.DrawPosition(*slot, 2.0f).y, 0.5f - 0.2f * s.rise - size.y, 1e-6f);
    if (s.alpha == 0.0f) continue;
    // Drawn with the alpha in the colour.
    graphics->m_Calls.clear();
    texts.Render(math::Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_FALSE(graphics->m_Calls.empty());
    EXPECT_EQ(LastDrawAlpha(), static_cast<uint32_t>(s.alpha * 255.0f));
    EXPECT_EQ(graphics->m_Calls.back().m_Vertices2D.at(0).colour & 0xFFFFFFu, 0x20C040u);
  }

  texts.Tick(0.01f);
  EXPECT_EQ(texts.GetActiveCount(), 0);
  graphics->m_Calls.clear();
  texts.Render(math::Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(graphics->m_Calls.empty());
}

TEST_F(SimpleTextTest, FadeInHoldAndFadeOut) {
  ASSERT_NE(MakeFont("gamefont"), nullptr);
  SimpleTextSFX texts(&owner, "gamefont", 2.0f, 4, false, false);
  texts.m_Mode = SimpleTextSFX::eMode::InHoldOut;
  texts.m_FadeInTime = 0.5f;
  texts.m_HoldTime = 1.0f;
  texts.AddText(u"Bravo", math::Vec2(0.5f, 0.5f), 0xFFFFFFFFu);
  const SimpleTextSFX::Slot* slot = &texts.GetSlots()[1];  // the cursor hands out slot 1 first
  ASSERT_TRUE(slot->m_Active);
  EXPECT_FLOAT_EQ(slot->m_Timer.m_Duration, 3.5f);
  struct Step {
    float dt, alpha;
  };
  const Step steps[] = {{0.25f, 0.5f}, {0.5f, 1.0f}, {0.75f, 1.0f}, {1.0f, 0.5f}, {0.9f, 0.05f}};
  for (const Step& s : steps) {
    texts.Tick(s.dt);
    EXPECT_NEAR(texts.Alpha(*slot), s.alpha, 1e-5f) << "after " << slot->m_Timer.m_Duration - slot->m_Timer.m_Remaining;
  }
  // Not floating: the text stays where it was put.
  EXPECT_NEAR(texts.DrawPosition(*slot, 1.0f).y, 0.5f - slot->m_Size.y * 0.5f, 1e-6f);
}

TEST_F(SimpleTextTest, AnIdenticalTextWaitsUntilTheFirstHasGoneAndOnlyThenStartsItsClock) {
  ASSERT_NE(MakeFont("gamefont"), nullptr);
  // Standing still: a rising text would soon uncover the place by itself.
  SimpleTextSFX texts(&owner, "gamefont", 2.0f, 4, false, true);
  const math::Vec2 at(0.4f, 0.6f);
  texts.AddText(u"Combo!", at, 0xFFFFFFFFu);
  texts.AddText(u"Combo!", at, 0xFFFFFFFFu);
  const SimpleTextSFX::Slot& first = texts.GetSlots()[1];
  const SimpleTextSFX::Slot& second = texts.GetSlots()[2];
  ASSERT_TRUE(first.m_Active && second.m_Active);

  // The first frame lets the first text out; the second covers it and waits.
  graphics->m_Calls.clear();
  texts.Render(math::Vec2(), 1.0f);
  const size_t oneText = graphics->m_Calls.size();
  EXPECT_GT(oneText, 0u);
  EXPECT_FALSE(first.m_Waiting);
  EXPECT_TRUE(second.m_Waiting);
  for (int frame = 0; frame < 19; ++frame) {
    texts.Tick(0.1f);
    texts.Render(math::Vec2(), 1.0f);
  }
  EXPECT_TRUE(second.m_Waiting) << "still covered after 1.9 s";
  EXPECT_FLOAT_EQ(second.m_Timer.m_Remaining, 2.0f) << "its clock does not run while it waits";
  texts.Tick(0.2f);  // the first text's time is up
  EXPECT_FALSE(first.m_Active);
  graphics->m_Calls.clear();
  texts.Render(math::Vec2(), 1.0f);
  EXPECT_EQ(graphics->m_Calls.size(), oneText);
  EXPECT_FALSE(second.m_Waiting);
  texts.Tick(1.5f);
  EXPECT_TRUE(second.m_Active);
  EXPECT_NEAR(second.m_Timer.m_Remaining, 0.5f, 1e-5f);

  // Without avoidance both are shown at once.
  SimpleTextSFX crowd(&owner, "gamefont", 2.0f, 4, false, false);
  crowd.AddText(u"Combo!", at, 0xFFFFFFFFu);
  crowd.AddText(u"Combo!", at, 0xFFFFFFFFu);
  graphics->m_Calls.clear();
  crowd.Render(math::Vec2(), 1.0f);
  EXPECT_EQ(graphics->m_Calls.size(), 2 * oneText);
}

TEST_F(SimpleTextTest, FallsBackToBigfontAndDropsWhatItCannotShow) {
  SimpleTextSFX texts(&owner, "nosuchfont", 2.0f, 2, true, false);
  EXPECT_EQ(texts.GetFont(), nullptr);
  texts.AddText(u"lost", math::Vec2(0.5f, 0.5f), 0xFFFFFFFFu);
  EXPECT_EQ(texts.GetActiveCount(), 0) << "no font and no bigfont";

  Font* big = MakeFont("bigfont", 30);
  ASSERT_NE(big, nullptr);
  texts.AddText(u"", math::Vec2(0.5f, 0.5f), 0xFFFFFFFFu);
  EXPECT_EQ(texts.GetActiveCount(), 0) << "an empty text shows nothing";
  texts.AddText(u"one", math::Vec2(0.5f, 0.5f), 0xFFFFFFFFu);
  EXPECT_EQ(texts.GetFont(), big);
  EXPECT_EQ(texts.GetActiveCount(), 1);
  // A key that is no string of the table is shown as it stands.
  texts.AddTextByKey("two", math::Vec2(0.5f, 0.2f), 0xFFFFFFFFu);
  texts.AddTextByKey("", math::Vec2(0.5f, 0.2f), 0xFFFFFFFFu);
  texts.AddText(u"three", math::Vec2(0.5f, 0.8f), 0xFFFFFFFFu);  // both slots in use
  ASSERT_EQ(texts.GetActiveCount(), 2);
  EXPECT_EQ(texts.GetSlots()[0].m_Text, u"two");
  EXPECT_EQ(texts.GetSlots()[1].m_Text, u"one");
  // Looked up again by its own name, which still names nothing.
  texts.RefreshFont();
  EXPECT_EQ(texts.GetFont(), nullptr);
}

}  // namespace
