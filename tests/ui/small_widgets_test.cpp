// The movie, polyline, multi-line and flex-effect kinds on the recording
// device: fitting clips, the end of a clip that does not loop, axis-aligned
// segments of an open line, text from the string table laid out again after
// a language change, and the hooks of the flex effect.
#include "engine/ui/ui_small_widgets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/lang/strman.h"
#include "engine/render/theora_stream.h"
#include "tests/lang/lang_fixture.h"
#include "tests/ui/panel_test_support.h"
#include "tools/videowrite/video_writer.h"

namespace {

using math::Vec2;

// Loads single widgets from table text, ticks and renders them, and compares the draw calls the
// device recorded, the saved text and the events. Movie tests first write a real clip to disk and
// let the stream manager decode it. Text tests load string tables into the global string manager.
// Streams, their infos and strings are shared by the whole process, so the fixture clears them
// around each test, and the widget goes before the stream manager it draws on.
class SmallWidgetsTest : public paneltest::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    TheoraStream::ClearStreamInfos();
  }
  void TearDown() override {
    m_Loaded.reset();
    lang::StrMan::Instance().Clear();
    TheoraStream::ShutdownManager();
    TheoraStream::ClearStreamInfos();
    PanelTest::TearDown();
  }
  // A short clip of w x h under video/.
  void Clip(const std::string& name, int32_t w, int32_t h, float seconds = 0.2f) {
    std::filesystem::create_directories("video");
    ASSERT_TRUE(videowrite::WriteFile("video/" + name + ".ogv",
                                      videowrite::EncodeClip(videowrite::StripeClip(w, h, seconds, 15, false))));
    TheoraStream::ClearStreamInfos();
  }
  widgettest::EventLog m_Events;
};

// --- movie ---

TEST_F(SmallWidgetsTest, MovieFitsWithBandsOrCutSides) {
  // Fitting works in pixels, so the screen's shape matters: 0.28125 of 1600 and 0.5 of 900 are
  // both 450.
  Graphics::SetScreenSize(1600, 900);
  Clip("wide", 64, 36);
  Clip("four", 48, 36);
  // Input and expected fit of one clip. The offset and drawn size are screen fractions; cut is how
  // much each side of the picture loses.
  struct Case {
    const char* clip;
    Vec2 size;
    Vec2 offset, drawn;
    float cut;  // of the texture's width on each side, as a fraction of it
  };
  // The square shows 9/16 = 0.5625 of the wide picture, so each side loses (1 - 0.5625) / 2 =
  // 0.21875. The 4:3 clip is 600 pixels wide at a height of 450, or 0.375 of the screen, which
  // leaves (0.5 - 0.375) / 2 = 0.0625 for each band.
  const Case cases[] = {
      // 16:9 in a square (450 x 450 pixels): the sides are cut.
      {"wide", Vec2(0.28125f, 0.5f), Vec2(0, 0), Vec2(0.28125f, 0.5f), 0.21875f},
      // 4:3 in a 16:9 widget: bands left and right.
      {"four", Vec2(0.5f, 0.5f), Vec2(0.0625f, 0.0f), Vec2(0.375f, 0.5f), 0.0f},
      // 16:9 in 16:9: stretched as it is.
      {"wide", Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(0.5f, 0.5f), 0.0f},
  };
  for (const Case& c : cases) {
    auto* movie = new ui::UIMovieWidget(nullptr, "movie");
    // The fixture owns the widget, and the one of the previous case is deleted here together with
    // its hold on a stream.
    m_Loaded.reset(movie);
    movie->Init("movie", Vec2(0.1f, 0.1f), c.size);
    ASSERT_TRUE(movie->SetClip(c.clip)) << c.clip;
    // The picture ends at this fraction of the texture's width, not at 1, so the cuts are scaled
    // by it and the right edge is counted back from it.
    const float mu = movie->GetStream()->m_UScale;
    EXPECT_NEAR(movie->m_Fit.m_DrawOffset.x, c.offset.x, 1e-5f) << c.clip;
    EXPECT_NEAR(movie->m_Fit.m_DrawSize.x, c.drawn.x, 1e-5f) << c.clip;
    EXPECT_NEAR(movie->m_Fit.m_DrawSize.y, c.drawn.y, 1e-5f) << c.clip;
    EXPECT_NEAR(movie->m_Fit.m_TexMin.x, c.cut * mu, 1e-5f) << c.clip;
    EXPECT_NEAR(movie->m_Fit.m_TexMax.x, mu - c.cut * mu, 1e-5f) << c.clip;
  }
}

TEST_F(SmallWidgetsTest, MovieWithoutLoopEndsOnceThenShowsOnlyItsChildren) {
  Clip("once", 32, 32);
  auto* movie = LoadAs<ui::UIMovieWidget>(
      "{ Name = 'movie', Type = 'movie', Size = { 0.2, 0.2 }, Clip = 'once', Looping = false }");
  ASSERT_NE(movie, nullptr);
  ASSERT_NE(movie->GetStream(), nullptr);
  EXPECT_FALSE(movie->GetStream()->GetAutoRestart());
  EXPECT_NE(Saved(*movie).find("Looping = 0"), std::string::npos);
  movie->SetEventHandler(ui::eWidgetEvent::ClipEnded, m_Events.Handler());
  graphics->m_Calls.clear();
  movie->Render(false);
  EXPECT_EQ(graphics->m_Calls.size(), 1u);  // the frame
  // Each round advances the clip's time, waits for a decoded frame and lets the widget look at the
  // stream. The stream is fetched anew each time because the widget drops it in Tick at the end.
  // Without the bound of 200 a clip that never ended would hang the test.
  for (int i = 0; i < 200 && movie->GetStream(); ++i) {
    TheoraStream::UpdateManager(1.0f / 15.0f);
    if (TheoraStream* s = movie->GetStream(); s && !s->IsFinished()) s->WaitForFrame(1, 100);
    movie->Tick(1.0f / 15.0f);
  }
  EXPECT_EQ(movie->GetStream(), nullptr);
  // Further ticks after the end must not report it again.
  for (int i = 0; i < 5; ++i) movie->Tick(1.0f / 15.0f);
  EXPECT_EQ(m_Events.lines, (std::vector<std::string>{"movie:clip_ended"}));
  graphics->m_Calls.clear();
  // A movie without a stream still counts as rendered; it just has no picture of its own to draw.
  EXPECT_TRUE(movie->Render(false));
  EXPECT_TRUE(graphics->m_Calls.empty());
  // Nothing to save without a stream.
  const std::string saved = Saved(*movie);
  EXPECT_EQ(saved.find("Clip"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("Looping"), std::string::npos) << saved;
}

TEST_F(SmallWidgetsTest, MovieOfNoVideoHasNoStreamAndSavesNothing) {
  // No file of that name exists. Loading the widget still succeeds, and it stays usable without a
  // stream, as does its clone.
  auto* movie = LoadAs<ui::UIMovieWidget>("{ Name = 'movie', Type = 'movie', Size = { 0.2, 0.2 }, Clip = 'nothing' }");
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->GetStream(), nullptr);
  graphics->m_Calls.clear();
  movie->Render(false);
  EXPECT_TRUE(graphics->m_Calls.empty());
  EXPECT_EQ(Saved(*movie).find("Clip"), std::string::npos);
  std::unique_ptr<ui::UIWidget> clone(movie->CreateNew());
  EXPECT_EQ(dynamic_cast<ui::UIMovieWidget*>(clone.get())->GetStream(), nullptr);
}

// --- polyline ---

TEST_F(SmallWidgetsTest, PolylineDrawsOnlyAxisAlignedSegmentsOfAnOpenLine) {
  Solid("seg.png", 4, 4);
  struct Case {
    const char* points;
    size_t draws;
  };
  // Neighbouring points make a segment if they share x or y. In the third case the first pair is
  // equal, and the remaining two pairs give one vertical and one horizontal draw.
  const Case cases[] = {
      {"{ 0, 0 }, { 0.1, 0 }, { 0.2, 0.1 }", 1},                    // the diagonal is left out
      {"{ 0, 0 }, { 0.1, 0 }, { 0.1, 0.1 }, { 0, 0.1 }", 3},        // not closed back to the start
      {"{ 0.1, 0.1 }, { 0.1, 0.1 }, { 0.1, 0 }, { 0, 0 }", 2},      // equal points draw nothing
      {"{ 0, 0 }", 0},
  };
  for (const Case& c : cases) {
    auto* line = LoadAs<ui::UIPolyLine>(std::string("{ Name = 'line', Type = 'polyline', Pos = { 0.2, 0.3 }, "
                                                  "SegmentImage = 'seg.png', LineWidth = { 0.01, 0.02 }, Points = { ") +
                                      c.points + " } }");
    ASSERT_NE(line, nullptr);
    graphics->m_Calls.clear();
    line->Render(false);
    EXPECT_EQ(graphics->m_Calls.size(), c.draws) << c.points;
  }
  // The first segment of the first case: (0.2, 0.3) to (0.3, 0.3), 0.02 thick.
  auto* line = LoadAs<ui::UIPolyLine>(
      "{ Name = 'line', Type = 'polyline', Pos = { 0.2, 0.3 }, SegmentImage = 'seg.png', LineWidth = { 0.01, 0.02 },"
      " SegmentColor = { 1, 0, 0, 1 }, Points = { { 0, 0 }, { 0.1, 0 } } }");
  graphics->m_Calls.clear();
  line->Render(false);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  const Vertex2D& topLeft = graphics->m_Calls[0].m_Vertices2D[1];  // c0
  const Vertex2D& bottomRight = graphics->m_Calls[0].m_Vertices2D[4];  // c2
  // On a screen of 1000 by 500 the corners are (194.5, 144.5) and (304.5, 154.5). The segment also
  // reaches half the line width past both end points, so segments that meet at a right angle fill
  // their corner. The 0.5 is the half-pixel shift of the vertices.
  EXPECT_NEAR(topLeft.x, (0.2f - 0.005f) * 1000 - 0.5f, 1e-3f);
  EXPECT_NEAR(topLeft.y, (0.3f - 0.01f) * 500 - 0.5f, 1e-3f);
  EXPECT_NEAR(bottomRight.x, (0.3f + 0.005f) * 1000 - 0.5f, 1e-3f);
  EXPECT_NEAR(bottomRight.y, (0.3f + 0.01f) * 500 - 0.5f, 1e-3f);
  EXPECT_EQ(topLeft.colour, 0xFFFF0000u);
  const std::string saved = Saved(*line);
  for (const char* key : {"LineWidth", "SegmentImage = \"seg.png\"", "SegmentColor"})
    EXPECT_NE(saved.find(key), std::string::npos) << key << "\n" << saved;
  // The points are read from the data but not written back, so a saved line has to be given them
  // again.
  EXPECT_EQ(saved.find("Points"), std::string::npos) << saved;
}

// --- multi-line text ---

TEST_F(SmallWidgetsTest, MultiLineShowsTheTableTextAndLaysItOutAgainAfterALanguageChange) {
  m_Dir.Write("one.bin", langtest::Table({{u"KEY_STORY", u"one two three four five six seven eight"}}));
  m_Dir.Write("two.bin", langtest::Table({{u"KEY_STORY", u"eins zwei"}}));
  ASSERT_TRUE(lang::StrMan::Instance().LoadFile("one.bin", true));
  auto* box = LoadAs<ui::UIMultiLine>(
      "{ Name = 'story', Type = 'multiline', Size = { 0.1, 0.5 }, Text = 'KEY_STORY' }");
  ASSERT_NE(box, nullptr);
  // The widget keeps the key beside the text it shows. That is what lets RefreshText look up the
  // new language later.
  EXPECT_EQ(box->GetSourceTextW(), u"KEY_STORY");
  EXPECT_EQ(box->GetDisplayedText(), u"one two three four five six seven eight");
  EXPECT_GT(box->GetLineCount(), 2);  // wrapped in the narrow box
  graphics->m_Calls.clear();
  EXPECT_TRUE(box->Render(false));
  EXPECT_FALSE(graphics->m_Calls.empty());
  ASSERT_TRUE(lang::StrMan::Instance().LoadFile("two.bin", true));
  // Loading a table does not touch the widget; the text changes when it is asked to refresh. Both
  // words fit on one line, so the old line breaks must be gone too.
  box->RefreshText();
  EXPECT_EQ(box->GetDisplayedText(), u"eins zwei");
  EXPECT_EQ(box->GetLineCount(), 1);
  // Text that is no key is shown as it stands; a clone and a saved copy lay out the same.
  box->SetText("plain words");
  EXPECT_EQ(box->GetDisplayedText(), u"plain words");
  std::unique_ptr<ui::UIWidget> clone(box->CreateNew());
  EXPECT_EQ(dynamic_cast<ui::UIMultiLine*>(clone.get())->GetDisplayedText(), u"plain words");
  // The loaded copy has to find the same text, so what is saved must be enough to lay it out
  // again.
  auto* again = LoadAs<ui::UIMultiLine>("{\n" + Saved(*box) + "}");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetDisplayedText(), u"plain words");
}

TEST_F(SmallWidgetsTest, MultiLineCutsLongTextsWithALogLine) {
  auto* box = LoadAs<ui::UIMultiLine>("{ Name = 'story', Type = 'multiline', Size = { 0.9, 0.9 } }");
  ASSERT_NE(box, nullptr);
  box->SetTextW(std::u16string(3000, u'x'));
  EXPECT_EQ(box->GetDisplayedText().size(), 1024u);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "cut to 1024"), 1);
  std::u16string lines;
  // 300 characters, well under the limit of 1024, so it is the number of lines that gets cut here.
  for (int i = 0; i < 150; ++i) lines += u"a\n";
  box->SetTextW(lines);
  EXPECT_EQ(box->GetLineCount(), 100);
  // The text searched for is not part of the earlier message, as "cut to 1024" does not contain
  // "cut to 100", so each limit is counted by itself.
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "cut to 100"), 1);
  graphics->m_Calls.clear();
  EXPECT_TRUE(box->Render(false));
}

// --- flex effect ---

TEST_F(SmallWidgetsTest, FlexEffectAnswersWithItsHooks) {
  auto* fx = LoadAs<ui::UIFlexEffect>("{ Name = 'fx', Type = 'flexeffect', Size = { 0.1, 0.1 } }");
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(fx->Tick(0.1f));
  EXPECT_TRUE(fx->Render(false));
  float ticked = 0.0f;
  bool forced = false;
  // Once set, a hook's answer becomes the widget's own; without one both calls answer true. The
  // hooks refer to locals of this test, so they must not be called after it returns.
  fx->m_TickHook = [&](float dt) { ticked += dt; return false; };
  fx->m_RenderHook = [&](bool force) { forced = force; return false; };
  EXPECT_FALSE(fx->Tick(0.25f));
  EXPECT_FLOAT_EQ(ticked, 0.25f);
  EXPECT_FALSE(fx->Render(true));
  EXPECT_TRUE(forced);
  fx->SetVisible(false);
  forced = false;
  EXPECT_FALSE(fx->Render(false));  // hidden: the hook is not asked
  EXPECT_FALSE(forced);
}

}  // namespace
