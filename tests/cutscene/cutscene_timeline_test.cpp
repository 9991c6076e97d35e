// Named tracks of one owner: typed reads, files, nearest keys, cloning and key drags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cutscene/cutscene_timeline.h"
#include "engine/math/ease.h"
#include "tests/cutscene/lua_text.h"

namespace {

using cutscene::CutsceneTimeline;
using cutscene::KeyEasing;
using cutscene::TimelineFloatKey;

// Keys come back in the order GetKeyFrames gives, with -1, -1 passed as the range. The
// expectations below list the later frame first, so they check order as well as content.
std::vector<int32_t> Frames(cutscene::TimelineAbstractBase* t) {
  std::vector<int32_t> out;
  t->GetKeyFrames(-1, -1, out);
  return out;
}

// Save writes into a table that is already open, so the table is begun and ended here. The result
// is a Lua assignment to Timeline, which LuaText can run and Global("Timeline") can read back.
std::string SavedText(CutsceneTimeline& timeline) {
  script::WriteLua writer;
  writer.OpenMemory();
  writer.BeginTable("Timeline");
  timeline.Save(writer);
  writer.EndTable(false);
  return testutil::WrittenText(writer);
}

// The function returns void because ASSERT_NE needs it. A failure here leaves AddAll but not the
// calling test, which goes on with fewer tracks. The timeline owns the tracks passed to it.
void AddAll(CutsceneTimeline& t) {
  ASSERT_NE(t.AddTimeline("Alpha", new TimelineFloatKey, 0xFF00FF00u), nullptr);
  ASSERT_NE(t.AddTimeline("Pos", new cutscene::TimelineVec2Key, 0xFFFF0000u), nullptr);
  ASSERT_NE(t.AddTimeline("Colour", new cutscene::TimelineVec4Key, 0xFF0000FFu), nullptr);
  ASSERT_NE(t.AddTimeline("Image", new cutscene::TimelineStringKey, 0xFFFFFFFFu), nullptr);
}

TEST(CutsceneTimeline, TypedReadsAnswerWhetherAKeySitsOnTheFrame) {
  CutsceneTimeline t;
  AddAll(t);
  float out = -1.0f;
  EXPECT_FALSE(t.GetFloat("Alpha", 5, out));  // no keys: out untouched
  EXPECT_FLOAT_EQ(out, -1.0f);
  ASSERT_TRUE(t.SetFloatKey("alpha", 0, 0.0f));
  ASSERT_TRUE(t.SetFloatKey("Alpha", 30, 1.0f));
  EXPECT_FALSE(t.SetFloatKey("Pos", 0, 1.0f));  // wrong type
  EXPECT_FALSE(t.SetFloatKey("Nothing", 0, 1.0f));
  // False means that no key sits on frame 15, yet out is still written: 15 of 30 frames between 0
  // and 1 gives 0.5. A caller can't take false to mean that out is unchanged.
  EXPECT_FALSE(t.GetFloat("Alpha", 15, out));
  EXPECT_NEAR(out, 0.5f, 0.01f);
  EXPECT_TRUE(t.GetFloat("Alpha", 30, out));
  EXPECT_FLOAT_EQ(out, 1.0f);
  ASSERT_TRUE(t.SetStringKey("Image", 10, "b"));
  std::string s;
  EXPECT_TRUE(t.GetString("Image", 10, s));
  EXPECT_EQ(s, "b");
  math::Vec2 v(9.0f, 9.0f);
  // A read through the wrong type fails like a track without keys, so the 9.0 set beforehand must
  // survive.
  EXPECT_FALSE(t.GetVec2("Alpha", 30, v));
  EXPECT_FLOAT_EQ(v.x, 9.0f);

  KeyEasing easing{static_cast<int32_t>(math::EaseType::Cubic), 0, 0};
  EXPECT_TRUE(t.SetKeyEasing("Alpha", 0, easing));
  // Easing belongs to an existing key. Frame 1 lies between the keys at 0 and 30, so there is
  // nothing to set it on.
  EXPECT_FALSE(t.SetKeyEasing("Alpha", 1, easing));
  EXPECT_FALSE(t.SetKeyEasing("Image", 10, easing));  // strings carry no easing
  KeyEasing read;
  EXPECT_TRUE(t.GetKeyEasing("Alpha", 0, read));
  EXPECT_EQ(read.m_Easing, easing.m_Easing);
}

TEST(CutsceneTimeline, ATakenNameIsRefused) {
  CutsceneTimeline t;
  AddAll(t);
  // Names match without regard to case. The caller must not use or delete the refused track
  // afterwards.
  EXPECT_EQ(t.AddTimeline("ALPHA", new TimelineFloatKey, 0), nullptr);  // deleted by the timeline
  EXPECT_EQ(t.GetTrackCount(), 4u);
  cutscene::TimelineAbstractBase* alpha = t.FindTimeline("alpha");
  ASSERT_NE(alpha, nullptr);
  // The first track keeps its own spelling and colour; the refused one changes neither.
  EXPECT_EQ(alpha->GetName(), "Alpha");
  EXPECT_EQ(alpha->m_Colour, 0xFF00FF00u);
  EXPECT_NE(t.FindVec2Track("Pos"), nullptr);
  EXPECT_EQ(t.FindVec2Track("Alpha"), nullptr);
}

TEST(CutsceneTimeline, AnEmptyTimelineSavesAnEmptyTable) {
  CutsceneTimeline t;
  AddAll(t);
  testutil::LuaText lua(SavedText(t));
  ASSERT_TRUE(lua.Ran());
  const LuaPlus::LuaObject table = lua.Global("Timeline");
  ASSERT_TRUE(table.IsTable());
  // Four tracks exist, but a track without keys writes no entry.
  EXPECT_EQ(table.GetCount(), 0);
  t.Load(table);
  // Without keys the first frame reads 10000 and the last 0. First lying after last is how an
  // empty timeline shows itself.
  EXPECT_EQ(t.GetFirstFrame(), 10000);
  EXPECT_EQ(t.GetLastFrame(), 0);
}

TEST(CutsceneTimeline, ASavedTimelineReadsBackEqual) {
  CutsceneTimeline a;
  AddAll(a);
  a.SetFloatKey("Alpha", 3, 0.5f);
  a.SetFloatKey("Alpha", 40, 1.0f);
  a.SetKeyEasing("Alpha", 3, KeyEasing{static_cast<int32_t>(math::EaseType::Quad | math::EaseMode::Out), 0, 0});
  a.SetVec2Key("Pos", 10, math::Vec2(0.25f, 0.75f));
  a.SetVec4Key("Colour", 2, math::Vec4(1, 0.5f, 0.25f, 1));
  a.SetStringKey("Image", 7, "ball");
  const std::string text = SavedText(a);
  testutil::LuaText lua(text);
  ASSERT_TRUE(lua.Ran()) << text;
  CutsceneTimeline b;
  AddAll(b);
  b.Load(lua.Global("Timeline"));
  // Comparing the saved text covers frames, values and easing of all four tracks at once. The
  // second timeline needs the same tracks added beforehand, because loading fills tracks by name.
  EXPECT_EQ(SavedText(b), text);
  // The range spans all tracks: 2 comes from Colour and 40 from Alpha.
  EXPECT_EQ(b.GetFirstFrame(), 2);
  EXPECT_EQ(b.GetLastFrame(), 40);
}

TEST(CutsceneTimeline, DamagedTimelineTablesLoadNothing) {
  // The first text has entries that are no tables, a name that is a number and a name no track
  // has. The second names a real track but gives a table as the frame and a string as the value.
  for (const char* text : {"Timeline = { 5, 'x', { Name = 7 }, { Name = 'Nobody', Values = { { Frame = 1 } } } }",
                           "Timeline = { { Name = 'Alpha', Values = { { Frame = {}, Value = 'x' } } } }"}) {
    SCOPED_TRACE(text);
    testutil::LuaText lua(text);
    ASSERT_TRUE(lua.Ran());
    CutsceneTimeline t;
    AddAll(t);
    t.Load(lua.Global("Timeline"));
    cutscene::TimelineAbstractBase* alpha = t.FindTimeline("Alpha");
    // Either outcome is accepted for the damaged key: it is dropped, or it is read as value 0 on
    // frame 0. More than one key, or any other value, fails.
    EXPECT_LE(alpha->GetKeyCount(), 1);
    float out = -1.0f;
    if (alpha->GetKeyCount() == 1) {
      EXPECT_TRUE(t.GetFloat("Alpha", 0, out));
      EXPECT_FLOAT_EQ(out, 0.0f);
    }
  }
}

TEST(CutsceneTimeline, NearestKeyFrameLooksOneWay) {
  CutsceneTimeline t;
  AddAll(t);
  t.SetFloatKey("Alpha", 5, 0);
  t.SetFloatKey("Alpha", 30, 0);
  t.SetVec2Key("Pos", 12, math::Vec2());
  // A list with no names parsed into it lets every track take part.
  const util::NameList all;
  // The search runs across tracks: from 10 forwards, Pos has 12 and Alpha 30, so 12 wins. With
  // Alpha alone, below, the answer is 30.
  EXPECT_EQ(t.FindNearestKeyFrame(10, 1, all), 12);
  EXPECT_EQ(t.FindNearestKeyFrame(10, -1, all), 5);
  // A key on the starting frame itself does not count, and -1 says there is none further that way.
  EXPECT_EQ(t.FindNearestKeyFrame(5, -1, all), -1);
  EXPECT_EQ(t.FindNearestKeyFrame(30, 1, all), -1);
  util::NameList alphaOnly;
  alphaOnly.Parse("Alpha");
  EXPECT_EQ(t.FindNearestKeyFrame(10, 1, alphaOnly), 30);
}

TEST(CutsceneTimeline, AClonedTrackCarriesSampledValuesWithoutEasing) {
  CutsceneTimeline a, b;
  AddAll(a);
  AddAll(b);
  a.SetFloatKey("Alpha", 0, 0.0f);
  a.SetFloatKey("Alpha", 30, 1.0f);
  a.SetKeyEasing("Alpha", 0, KeyEasing{static_cast<int32_t>(math::EaseType::Quad), 0, 0});
  // This key must be gone after the clone, which replaces the keys of the track and does not merge
  // them.
  b.SetFloatKey("Alpha", 99, 7.0f);
  b.CloneAll(a);
  auto* cloned = static_cast<TimelineFloatKey*>(b.FindTimeline("Alpha"));
  EXPECT_EQ(Frames(cloned), (std::vector<int32_t>{30, 0}));
  // The source key on frame 0 has Quad easing; the copy must carry 0 there instead.
  for (const auto& key : cloned->GetKeys()) EXPECT_EQ(key.m_Easing.m_Easing, 0) << key.m_Frame;
  EXPECT_FLOAT_EQ(cloned->GetValue(30), 1.0f);  // sorts the copy
  b.Update();
  EXPECT_EQ(b.GetLastFrame(), 30);

  // A track of another type under the name is left alone.
  CutsceneTimeline c;
  ASSERT_NE(c.AddTimeline("Alpha", new cutscene::TimelineStringKey, 0), nullptr);
  c.SetStringKey("Alpha", 4, "kept");
  c.CloneAll(a);
  EXPECT_EQ(Frames(c.FindTimeline("Alpha")), (std::vector<int32_t>{4}));
}

// One track with keys at 0 and 10, seen through a view one unit wide that shows 100 frames, so a
// frame is 0.01 wide. The view starts at -20 so that keys dragged below zero stay inside it.
class TimelineDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(m_Timeline.AddTimeline("Alpha", new TimelineFloatKey, 0xFF00FF00u), nullptr);
    m_Timeline.SetFloatKey("Alpha", 0, 0.0f);
    m_Timeline.SetFloatKey("Alpha", 10, 1.0f);
    m_View.m_Origin = math::Vec2(0.0f, 0.0f);
    m_View.m_Width = 1.0f;
    m_View.m_RowsHeight = 0.1f;
    m_View.m_FirstVisibleFrame = -20;
    m_View.m_VisibleFrames = 100;
  }
  // The centre of a key's box, and the point over a frame.
  math::Vec2 KeyCentre(int32_t frame) {
    const cutscene::TimelineKeyBox box = m_Timeline.KeyRect(frame, 1, m_View);
    return math::Vec2((box.m_Min.x + box.m_Max.x) * 0.5f, (box.m_Min.y + box.m_Max.y) * 0.5f);
  }
  // The added 0.5 aims at the middle of a frame, away from the rounding at its edges. Frame 5
  // gives (5 + 20 + 0.5) / 100 = 0.255.
  math::Vec2 Over(int32_t frame) {
    return math::Vec2((frame - m_View.m_FirstVisibleFrame + 0.5f) / m_View.m_VisibleFrames, 0.15f);
  }

  CutsceneTimeline m_Timeline;
  cutscene::TimelineView m_View;
  cutscene::TimelineDrag m_Drag;
};

TEST_F(TimelineDragTest, ACtrlDragMovesTheWholeTrackWhenItEnds) {
  ASSERT_TRUE(m_Timeline.BeginDrag(KeyCentre(10), m_View, m_Drag));
  EXPECT_EQ(m_Drag.m_StartFrame, 10);
  EXPECT_TRUE(m_Timeline.UpdateDrag(Over(5), m_View, m_Drag, true));
  EXPECT_EQ(Frames(m_Drag.m_Track), (std::vector<int32_t>{10, 0}));  // nothing moves yet
  // The pointer is kept before EndDrag so that the check afterwards does not rely on what the
  // finished drag still holds.
  cutscene::TimelineAbstractBase* track = m_Drag.m_Track;
  EXPECT_TRUE(m_Timeline.EndDrag(Over(5), m_View, m_Drag, true));
  // The drag from 10 to 5 is a shift of -5 for both keys, so the key at 0 lands on -5. Negative
  // frames are allowed.
  EXPECT_EQ(Frames(track), (std::vector<int32_t>{5, -5}));
  EXPECT_FALSE(m_Drag.m_Active);
  EXPECT_FALSE(m_Timeline.EndDrag(Over(5), m_View, m_Drag, true));
}

TEST_F(TimelineDragTest, APlainDragMovesOneKeyAndStopsAtTakenFrames) {
  ASSERT_TRUE(m_Timeline.BeginDrag(KeyCentre(10), m_View, m_Drag));
  cutscene::TimelineAbstractBase* track = m_Drag.m_Track;
  // Without Ctrl the key moves during the update, not just at the end.
  EXPECT_TRUE(m_Timeline.UpdateDrag(Over(20), m_View, m_Drag, false));
  EXPECT_EQ(Frames(track), (std::vector<int32_t>{20, 0}));
  // The update still answers true, since the drag goes on, but the key waits at 20 and does not
  // replace the one at 0.
  EXPECT_TRUE(m_Timeline.UpdateDrag(Over(0), m_View, m_Drag, false));  // taken
  EXPECT_EQ(Frames(track), (std::vector<int32_t>{20, 0}));
  // The end applies its own position too: the key goes from 20 to 3 with no update in between.
  EXPECT_TRUE(m_Timeline.EndDrag(Over(3), m_View, m_Drag, false));
  EXPECT_EQ(Frames(track), (std::vector<int32_t>{3, 0}));
  // A press that hits no key also clears the track left in the drag from before.
  EXPECT_FALSE(m_Timeline.BeginDrag(math::Vec2(0.9f, 0.9f), m_View, m_Drag));
  EXPECT_EQ(m_Drag.m_Track, nullptr);
}

}  // namespace
