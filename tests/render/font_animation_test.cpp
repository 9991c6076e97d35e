// Glyph animations driven as the glyph renderer drives them: every glyph's six
// vertices handed over once per draw, the animation ticked between draws.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/render/font_animation.h"
#include "engine/render/graphics.h"

namespace {

using Quad = std::array<Vertex2D, 6>;

// Glyph k of a line: 10 pixels wide at x = 10 k, rows 100 to 120, in the
// renderer's corner order (bottom-left, top-left, bottom-right, top-right, ...).
Quad GlyphQuad(int k) {
  const float l = 10.0f * static_cast<float>(k), r = l + 10.0f, t = 100.0f, b = 120.0f;
  // The six corners form two triangles, 0-1-2 and 3-4-5. The tests below rely on index 1 being the
  // top-left and index 2 the bottom-right, so this order must not change.
  const float xs[6] = {l, l, r, r, r, l}, ys[6] = {b, t, b, t, b, t};
  Quad q;
  for (int v = 0; v < 6; ++v) q[v] = Vertex2D{xs[v], ys[v], 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
  return q;
}

// Pairs one animation with the number of quads to draw for it. Draw applies the animation without
// advancing it; only Run and direct Tick calls move time on.
struct Glyphs {
  std::unique_ptr<FontAnimation> anim;
  int count;
  // One draw: the quads as the animation leaves them.
  std::vector<Quad> Draw() {
    std::vector<Quad> out;
    for (int k = 0; k < count; ++k) {
      // A fresh quad per draw keeps offsets from adding up: what comes out is the resting place
      // plus the animation's current displacement.
      Quad q = GlyphQuad(k);
      anim->ApplyToGlyph(nullptr, nullptr, nullptr, 0, k, q.data(), 6);
      out.push_back(q);
    }
    return out;
  }
  void Run(float seconds, float step = 0.01f) {
    // Stopping 1e-4 short absorbs the rounding of the summed steps: 0.2 s at 0.01 gives 20 ticks,
    // not a stray 21st.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) anim->Tick(step);
  }
};

Glyphs Make(const char* kind, const char* params, std::u16string text) {
  Glyphs g{FontAnimation::Create(kind, params, text), static_cast<int>(text.size())};
  EXPECT_NE(g.anim, nullptr) << kind;
  return g;
}

// GlyphQuad starts opaque white, so a colour of zero can only have been written by the animation.
bool Hidden(const Quad& q) { return q[0].colour == 0 && q[5].colour == 0; }

TEST(FontAnimationTest, DropStartsEachLetterLaterAndHidesItUntilThen) {
  Glyphs g = Make("drop", "", u"Hello");
  auto* base = dynamic_cast<FontAnimGlyphBase*>(g.anim.get());
  ASSERT_NE(base, nullptr);
  EXPECT_FALSE(base->IsRepeating());
  // This draw has to come before the timer checks, because the timers are made while drawing, not
  // by Create.
  for (const Quad& q : g.Draw()) EXPECT_TRUE(Hidden(q));
  ASSERT_EQ(base->GetTimers().size(), 5u);
  // 0.132 is 0.4 of the default 0.33 s movement, so five letters start at 0, 0.132, 0.264, 0.396
  // and 0.528 s.
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(base->GetTimers()[k]->m_Delay.m_Duration, 0.132f * k, 1e-5f) << k;
  g.Run(0.2f);
  std::vector<Quad> q = g.Draw();
  EXPECT_FALSE(Hidden(q[0]));
  EXPECT_FALSE(Hidden(q[1])) << "started at 0.132 s";
  EXPECT_TRUE(Hidden(q[2])) << "starts at 0.264 s";
  EXPECT_GT(q[0][1].y, q[1][1].y) << "the earlier letter has fallen further";
  EXPECT_LT(q[0][1].y, 100.0f);
  // 1.2 s have now run, well past the last letter's start at 0.528 plus its 0.33 s of falling.
  g.Run(1.0f);
  q = g.Draw();
  for (const Quad& done : q) EXPECT_FLOAT_EQ(done[1].y, 100.0f) << "every letter in place";
  EXPECT_TRUE(g.anim->IsFinished());
}

TEST(FontAnimationTest, ReversedDropShowsLettersAndRaisesThem) {
  Glyphs g = Make("drop", "reverse", u"Hi");
  for (const Quad& q : g.Draw()) {
    EXPECT_FALSE(Hidden(q));
    EXPECT_FLOAT_EQ(q[1].y, 100.0f);
  }
  // 0.1 s is less than the 0.132 s delay of the second letter, so only the first one moves.
  g.Run(0.1f);
  std::vector<Quad> q = g.Draw();
  EXPECT_LT(q[0][1].y, 100.0f) << "rising";
  EXPECT_FLOAT_EQ(q[1][1].y, 100.0f) << "still waiting, in place";
  g.Run(1.0f);
  EXPECT_FLOAT_EQ(g.Draw()[0][1].y, 0.0f) << "at the top";
}

TEST(FontAnimationTest, BounceRepeatsUnlessToldNotToAndThenFinishesOnce) {
  struct Case {
    const char* params;
    bool finishes;
  } cases[] = {{"", false}, {"norepeat", true}, {"norepeat[1]", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    Glyphs g = Make("bounce", c.params, u"Go");
    int calls = 0;
    g.anim->SetFinishCallback([](FontAnimation*, void* user) { ++*static_cast<int*>(user); }, &calls);
    g.Draw();
    g.Run(0.2f);
    const std::vector<Quad> mid = g.Draw();
    EXPECT_LT(mid[0][1].y, 100.0f) << "the first letter is up";
    // Six more seconds leave room for a second finish, so the count of 1 shows that the callback
    // is not called again.
    for (int cycle = 0; cycle < 3; ++cycle) {
      g.Run(2.0f);
      g.Draw();
    }
    EXPECT_EQ(g.anim->IsFinished(), c.finishes);
    EXPECT_EQ(calls, c.finishes ? 1 : 0);
  }
}

TEST(FontAnimationTest, InvertStartsFromTheLastLetterAndStartDelayHoldsEverything) {
  Glyphs inverted = Make("drop", "invert", u"abcd");
  inverted.Draw();
  const auto& timers = dynamic_cast<FontAnimGlyphBase*>(inverted.anim.get())->GetTimers();
  const float step = 0.4f * 0.33f;
  // The delays run backwards: 0.396, 0.264, 0.132 and 0 for a to d.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(timers[k]->m_Delay.m_Duration, step * (3 - k), 1e-5f) << k;

  Glyphs held = Make("drop", "startdelay[0.5]", u"ab");
  held.Draw();
  // Glyph 0 has no delay of its own, so only the 0.5 s hold keeps it hidden at 0.45 s; at 0.55 s
  // it shows.
  held.Run(0.45f);
  EXPECT_TRUE(Hidden(held.Draw()[0])) << "nothing moves for half a second";
  held.Run(0.1f);
  EXPECT_FALSE(Hidden(held.Draw()[0]));
}

TEST(FontAnimationTest, OnlyAnotherTextStartsTheGlyphsOver) {
  Glyphs g = Make("scale", "", u"Text");
  g.Draw();
  auto* base = dynamic_cast<FontAnimGlyphBase*>(g.anim.get());
  // A change of case alone keeps the four timers. The next text also has four letters, so it is
  // the wording and not the length that clears them.
  g.anim->SetText(u"TEXT");
  EXPECT_EQ(base->GetTimers().size(), 4u);
  g.anim->SetText(u"Next");
  EXPECT_TRUE(base->GetTimers().empty());
}

TEST(FontAnimationTest, ScaleAndFlipsShapeTheGlyphByItsProgress) {
  struct Case {
    const char* kind;
    const char* params;
    float left, top, right, bottom;  // of glyph 0 halfway through
  } cases[] = {
      // scale: about the centre (5, 110) by 0.5 x 2.
      {"scale", "scale[2]", 0.0f, 100.0f, 10.0f, 120.0f},
      // flip_h: half as wide about x = 5.
      {"flip_h", "", 2.5f, 100.0f, 7.5f, 120.0f},
      // flip_v: half as tall above the bottom edge.
      {"flip_v", "", 0.0f, 110.0f, 10.0f, 120.0f},
      {"bounce", "height[10]", 0.0f, 90.0f, 10.0f, 110.0f},
  };
  // Halfway, scale gives 0.5 x 2 = 1, the resting size, and bounce is at its peak, 10 pixels up:
  // the top goes from 100 to 90.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Glyphs g = Make(c.kind, c.params, u"A");
    g.count = 1;
    g.Draw();
    g.anim->Tick(0.001f);  // the delay of glyph 0 runs out
    // Half of the default 0.33 s. The tick that ends a delay does not carry its remainder into the
    // movement, so the delay gets a tick of its own first.
    g.anim->Tick(0.165f);
    const Quad q = g.Draw()[0];
    EXPECT_NEAR(q[1].x, c.left, 0.1f);
    EXPECT_NEAR(q[1].y, c.top, 0.1f);
    EXPECT_NEAR(q[2].x, c.right, 0.1f);
    EXPECT_NEAR(q[2].y, c.bottom, 0.1f);
  }
  EXPECT_EQ(FontAnimation::Create("wobble", "", u"A"), nullptr);
}

}  // namespace
