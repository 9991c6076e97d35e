// The stream widget on the recording device, with clips encoded by the test.
#include "engine/ui/ui_streamwidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "engine/render/null/null_theora.h"
#include "engine/render/theora_stream.h"
#include "tests/ui/widget_test_support.h"
#include "tools/videowrite/video_writer.h"

namespace {

// Clips are encoded at 15 pictures a second, so one Frame() call moves the clock by one picture;
// the default 0.2 s clip has three.
constexpr float kFrame = 1.0f / 15.0f;

class StreamWidgetTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    TheoraStream::ClearStreamInfos();
  }
  void TearDown() override {
    // Widgets go before the manager is shut down, because they may still hold streams taken from
    // it.
    m_Widgets.clear();
    TheoraStream::ShutdownManager();
    TheoraStream::ClearStreamInfos();
    WidgetTest::TearDown();
  }
  // A short clip of w x h under video/; encoded once per size and length.
  void Put(const std::string& name, int32_t w = 64, int32_t h = 36, float seconds = 0.2f) {
    static std::map<std::string, std::vector<uint8_t>> clips;
    const std::string key = std::to_string(w) + "x" + std::to_string(h) + "@" + std::to_string(seconds);
    std::vector<uint8_t>& bytes = clips[key];
    // The lookup above inserts an empty vector for a new key, so empty means not encoded yet.
    if (bytes.empty()) bytes = videowrite::EncodeClip(videowrite::StripeClip(w, h, seconds, 15, false));
    std::filesystem::create_directories("video");
    ASSERT_TRUE(videowrite::WriteFile("video/" + name + ".ogv", bytes));
    // A name can be written again with another size or length, so infos kept from an earlier file
    // must not survive the write.
    TheoraStream::ClearStreamInfos();
  }
  // The returned pointer is borrowed; m_Widgets owns the widget until TearDown. Handlers are set
  // before the first tick, so the first start is logged too. All widgets are named "stream" and
  // share m_Log, so their lines cannot be told apart.
  ui::UIStreamWidget* Make(const std::vector<std::string>& names, math::Vec2 size = math::Vec2(0.4f, 0.4f)) {
    auto* w = new ui::UIStreamWidget(nullptr, "stream");
    m_Widgets.emplace_back(w);
    w->Init("stream", math::Vec2(0.1f, 0.1f), size);
    for (const std::string& n : names) w->AddStream(n, nullptr);
    w->SetEventHandler(ui::eWidgetEvent::ClipStarted, m_Log.Handler());
    w->SetEventHandler(ui::eWidgetEvent::ClipEnded, m_Log.Handler());
    return w;
  }
  // One game frame: the player's clock, then the widget.
  static void Frame(ui::UIStreamWidget* w, float dt = kFrame) {
    TheoraStream::UpdateManager(dt);
    // Before the first Tick there is no stream and nothing to wait for; that Tick opens the clip.
    // A finished stream is not waited on either, so the Tick can move on to the next entry.
    if (TheoraStream* s = w->GetStream(); s && !s->IsFinished()) s->WaitForFrame(1, 100);
    w->Tick(dt);
  }
  // Frames until so many clips have started; the entry each started with.
  std::vector<int32_t> Starts(ui::UIStreamWidget* w, size_t count) {
    std::vector<int32_t> started;
    // Scanning begins at the log's first line, so starts logged before this call count as well.
    size_t seen = 0;
    // The cap ends the loop for a widget that stops starting clips; the result is then shorter
    // than count and the caller's check fails.
    for (int i = 0; i < 400 && started.size() < count; ++i) {
      Frame(w);
      for (; seen < m_Log.lines.size(); ++seen) {
        // The entry is read after the Tick has returned, not while the event fires.
        if (m_Log.lines[seen] == "stream:clip_started") started.push_back(w->GetCurrent());
      }
    }
    return started;
  }

  std::vector<std::unique_ptr<ui::UIStreamWidget>> m_Widgets;
};

TEST_F(StreamWidgetTest, EntriesPlayInOrderWithOneStartAndEndEach) {
  for (const char* n : {"a", "b", "c"}) Put(n);
  ui::UIStreamWidget* w = Make({"a", "b", "c"});
  EXPECT_EQ(Starts(w, 4), (std::vector<int32_t>{0, 1, 2, 0}));
  // Four starts with three ends between them: the loop stops in the frame of the fourth start,
  // before that clip can end.
  ASSERT_EQ(m_Log.lines.size(), 7u);
  for (size_t i = 0; i < 7; ++i)
    EXPECT_EQ(m_Log.lines[i], i % 2 == 0 ? "stream:clip_started" : "stream:clip_ended") << i;
}

TEST_F(StreamWidgetTest, AFailingEntryIsDroppedAndTheNextStartsInTheSameTick) {
  Put("good");
  ui::UIStreamWidget* w = Make({"missing", "good", "MISSING"});
  w->Tick(kFrame);
  ASSERT_NE(w->GetStream(), nullptr);
  // One entry left means "MISSING" is gone too, although "good" is already playing. With the entry
  // before it removed, "good" has moved from index 1 to 0.
  ASSERT_EQ(w->GetEntries().size(), 1u);
  EXPECT_EQ(w->GetEntries()[0].m_Name, "good");
  EXPECT_EQ(w->GetCurrent(), 0);
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"stream:clip_started"}));
  // With nothing left to play the widget stays empty and quiet.
  ui::UIStreamWidget* none = Make({"missing"});
  none->Tick(kFrame);
  EXPECT_EQ(none->GetStream(), nullptr);
  EXPECT_TRUE(none->GetEntries().empty());
  EXPECT_EQ(none->GetCurrent(), -1);
}

TEST_F(StreamWidgetTest, RandomCyclesHoldEveryEntryOnceAndNeverOpenWithTheLastClip) {
  for (const char* n : {"a", "b", "c"}) Put(n);
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    std::srand(seed);
    // Starts() reads the log from its beginning, so lines from the previous seed's widget would be
    // counted as this one's.
    m_Log.lines.clear();
    ui::UIStreamWidget* w = Make({"a", "b", "c"});
    w->m_Random = true;
    const std::vector<int32_t> played = Starts(w, 9);
    ASSERT_EQ(played.size(), 9u);
    for (size_t cycle = 0; cycle < 3; ++cycle) {
      // Cycle 1 covers starts 3 to 5. A set drops duplicates, so it equals {0, 1, 2} only if each
      // entry played once.
      const std::set<int32_t> seen(played.begin() + 3 * cycle, played.begin() + 3 * cycle + 3);
      EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2}));
      if (cycle > 0) {
        // Compares start 3 with start 2, and start 6 with start 5.
        EXPECT_NE(played[3 * cycle], played[3 * cycle - 1]);
      }
    }
  }
}

TEST_F(StreamWidgetTest, SelectingAnotherEntryEndsTheClipAndStartsIt) {
  // One second is 15 pictures, far more than the three frames run here, so the logged end can only
  // come from the selection.
  Put("a", 64, 36, 1.0f);
  Put("b", 64, 36, 1.0f);
  ui::UIStreamWidget* w = Make({"a", "b"});
  Frame(w);
  ASSERT_EQ(w->GetCurrent(), 0);
  w->SelectStream(0);  // already playing: nothing
  Frame(w);
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"stream:clip_started"}));
  w->SelectStream(1);
  Frame(w);  // the old clip ends and the chosen one starts in the same tick
  EXPECT_EQ(w->GetCurrent(), 1);
  EXPECT_NE(w->GetStream(), nullptr);
  EXPECT_EQ(m_Log.lines,
            (std::vector<std::string>{"stream:clip_started", "stream:clip_ended", "stream:clip_started"}));
}

TEST_F(StreamWidgetTest, ASingleEntryLoopsWithoutASecondStart) {
  Put("solo");
  ui::UIStreamWidget* w = Make({"solo"});
  Frame(w);
  const TheoraStream* s = w->GetStream();
  ASSERT_NE(s, nullptr);
  for (int i = 0; i < 40; ++i) Frame(w);  // four times the clip's length
  // The clock has run 40 / 15, about 2.7 s, against a 0.2 s clip; the same pointer shows that
  // looping keeps the stream instead of opening another.
  EXPECT_EQ(w->GetStream(), s);
  EXPECT_EQ(std::count(m_Log.lines.begin(), m_Log.lines.end(), "stream:clip_started"), 1);
}

TEST_F(StreamWidgetTest, HidingDropsTheStreamAndShowingMakesItAgain) {
  Put("a");
  ui::UIStreamWidget* w = Make({"a"});
  Frame(w);
  ASSERT_NE(w->GetStream(), nullptr);
  w->Hide();
  // Hiding takes effect at once, without a Tick, while showing needs the next frame to open the
  // stream.
  EXPECT_EQ(w->GetStream(), nullptr);
  w->Show();
  Frame(w);
  EXPECT_NE(w->GetStream(), nullptr);
}

TEST_F(StreamWidgetTest, WideClipsArePillarBoxedOrCroppedNeverLetterBoxed) {
  // A 16:9 clip on a 4:3 screen.
  Graphics::SetScreenSize(1024, 768);
  Put("wide", 64, 36);
  struct Case {
    math::Vec2 size;  // the widget's, in UI units
    bool pillar;
    bool crop;
  } cases[] = {
      {{0.8f, 0.4f}, true, false},    // 8:3 on screen: bars left and right
      {{0.4f, 0.4f}, false, true},    // 4:3 on screen: the sides are cut
      {{0.75f, 0.5625f}, false, false},  // 16:9 on screen: stretched as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size.x);
    ui::UIStreamWidget* w = Make({"wide"}, c.size);
    w->Tick(kFrame);
    ASSERT_NE(w->GetStream(), nullptr);
    // The picture ends at this texture coordinate, which need not be 1, so the expected right edge
    // is measured from it.
    const float u = w->GetStream()->m_UScale;
    EXPECT_FLOAT_EQ(w->m_DrawSize.y, c.size.y);  // never bars above and below
    EXPECT_FLOAT_EQ(w->m_DrawOffset.y, 0.0f);
    // For a height of 0.4 this is 0.4 * 0.0625 / 0.046875 = 0.533: narrower than 0.8, which leaves
    // bars of 0.133 on each side, but wider than 0.4, which forces a crop. A height of 0.5625
    // gives exactly 0.75.
    const float m = c.size.y * (64.0f / 1024.0f) / (36.0f / 768.0f);  // the width the picture needs
    if (c.pillar) {
      EXPECT_NEAR(w->m_DrawSize.x, m, 1e-5f);
      EXPECT_NEAR(w->m_DrawOffset.x, (c.size.x - m) / 2.0f, 1e-5f);
    } else {
      EXPECT_FLOAT_EQ(w->m_DrawSize.x, c.size.x);
    }
    // Half of the surplus width is cut from each side, scaled to texture units: (0.533 - 0.4) * (u
    // / 2) / 0.533 = u / 8, so three quarters of the picture stay visible.
    const float cut = c.crop ? (m - c.size.x) * (u / 2.0f) / m : 0.0f;
    EXPECT_NEAR(w->m_TexMin.x, cut, 1e-5f);
    EXPECT_NEAR(w->m_TexMax.x, u - cut, 1e-5f);
  }
}

TEST_F(StreamWidgetTest, ItDrawsOneQuadOfItsPictureWithItsColour) {
  Put("a");
  ui::UIStreamWidget* w = Make({"a"});
  w->SetColor(0x80FF0000u);
  Frame(w);
  ASSERT_TRUE(w->GetStream() && w->GetStream()->HasFrame());
  // Drops calls recorded earlier, so the count below belongs to this Render alone.
  graphics->m_Calls.clear();
  w->Render(false);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  const NullDrawCall& d = graphics->m_Calls.back();
  // Two triangles of three vertices each; the bars get no geometry of their own.
  ASSERT_EQ(d.m_Vertices2D.size(), 6u);
  EXPECT_EQ(d.m_Vertices2D[0].colour, 0x80FF0000u);
  // Pillar-boxed inside the widget's 400 x 200 pixels at (100, 50): the
  // picture is 200 * 64 / 36 pixels wide, centred.
  float left = 1e9f, top = 1e9f, right = -1e9f;
  for (const Vertex2D& v : d.m_Vertices2D) {
    left = std::min(left, v.x);
    right = std::max(right, v.x);
    top = std::min(top, v.y);
  }
  EXPECT_NEAR(right - left, 200.0f * 64.0f / 36.0f, 1.0f);
  // The picture is 355.6 pixels wide, leaving 22.2 on each side, so its left edge is near 122.2.
  EXPECT_NEAR(left, 100.0f + (400.0f - 200.0f * 64.0f / 36.0f) / 2.0f, 1.0f);
  EXPECT_NEAR(top, 50.0f, 1.0f);
}

}  // namespace
