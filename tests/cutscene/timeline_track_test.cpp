// Keyed tracks: frames, sampling, key edits, files and native-size scaling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cutscene/timeline_track.h"
#include "engine/math/ease.h"
#include "engine/render/graphics.h"
#include "tests/cutscene/lua_text.h"

namespace {

using cutscene::KeyEasing;
using cutscene::TimelineFloatKey;
using cutscene::TimelineStringKey;
using cutscene::TimelineVec2Key;

// The frames come back latest key first, whatever order the keys were set in, so the expected
// lists below run downwards. Called with -1 for both leading arguments, GetKeyFrames leaves out no
// key in these tests.
std::vector<int32_t> Frames(cutscene::TimelineAbstractBase& t) {
  std::vector<int32_t> out;
  t.GetKeyFrames(-1, -1, out);
  return out;
}

TEST(TimelineTrack, ANewTrackReportsItsFramesAndASortWithoutKeysResetsThem) {
  TimelineFloatKey track;
  EXPECT_EQ(track.GetFirstFrame(), 100000);
  EXPECT_EQ(track.GetLastFrame(), 0);
  track.SortKeys();
  EXPECT_EQ(track.GetFirstFrame(), 10000);
  EXPECT_EQ(track.GetLastFrame(), 0);
}

TEST(TimelineTrack, AFloatTrackSamplesItsBakedKeys) {
  TimelineFloatKey track;
  // The later key goes in first, so the track has to order its keys itself. Between them the value
  // runs straight: frame 15 of 30 gives 0 + 1 * 15 / 30 = 0.5, and frame 45 holds the last key's
  // 1.0.
  track.SetKey(30, 1.0f);
  track.SetKey(0, 0.0f);
  const struct {
    int32_t frame;
    float value;
  } cases[] = {{0, 0.0f}, {15, 0.5f}, {30, 1.0f}, {45, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_NEAR(track.GetValue(c.frame), c.value, 0.01f);
  }
  EXPECT_EQ(track.GetFirstFrame(), 0);
  EXPECT_EQ(track.GetLastFrame(), 30);
  EXPECT_EQ(Frames(track), (std::vector<int32_t>{30, 0}));  // sorted, last key first
}

TEST(TimelineTrack, OneKeyOrKeysOnOneFrameReadTheKeyEverywhere) {
  TimelineFloatKey single;
  single.SetKey(0, 0.75f);
  // With one key there is no second one to blend towards, so frames 1 and 100, both past it, must
  // still read 0.75.
  for (int32_t f : {0, 1, 100}) EXPECT_FLOAT_EQ(single.GetValue(f), 0.75f) << f;

  // Frame 0 twice can only come about through a move refused elsewhere; a
  // key moved to frame 0 of a one-key track reads its own value, no NaN.
  TimelineFloatKey moved;
  moved.SetKey(10, 2.0f);
  ASSERT_TRUE(moved.MoveKey(10, 0));
  EXPECT_FLOAT_EQ(moved.GetValue(5), 2.0f);
}

TEST(TimelineTrack, EasedKeysShapeTheSegment) {
  TimelineFloatKey linear, eased;
  for (TimelineFloatKey* t : {&linear, &eased}) {
    t->SetKey(0, 0.0f);
    t->SetKey(30, 1.0f);
  }
  // The easing sits on the key at frame 0 and bends the stretch that follows it, up to frame 30.
  // Quad-in squares the progress, so half-way reads about 0.25 against the linear 0.5, well clear
  // of the 0.1 margin.
  ASSERT_TRUE(eased.SetKeyEasing(0, KeyEasing{static_cast<int32_t>(math::EaseType::Quad | math::EaseMode::In), 0, 0}));
  EXPECT_LT(eased.GetValue(15), linear.GetValue(15) - 0.1f);
}

TEST(TimelineTrack, KeyEditsKeepEasingAndRefuseTakenFrames) {
  TimelineFloatKey track;
  track.SetKey(0, 1.0f);
  track.SetKey(5, 2.0f);
  const KeyEasing easing{static_cast<int32_t>(math::EaseType::Back | math::EaseMode::Out), 1.5f, 0.0f};
  ASSERT_TRUE(track.SetKeyEasing(5, easing));
  track.SetKey(5, 3.0f);  // replaces the value only
  KeyEasing read;
  ASSERT_TRUE(track.GetKeyEasing(5, read));
  EXPECT_EQ(read.m_Easing, easing.m_Easing);
  EXPECT_FLOAT_EQ(read.m_EasingParam1, 1.5f);
  EXPECT_EQ(track.GetKeyCount(), 2);
  EXPECT_FALSE(track.GetKeyEasing(7, read));

  // A move is refused when the target frame already holds a key, and that includes the key's own
  // frame, which is why moving 5 to 5 also gives false.
  EXPECT_FALSE(track.MoveKey(5, 0));
  EXPECT_FALSE(track.MoveKey(5, 5));
  EXPECT_TRUE(track.MoveKey(9, 12));  // no key at 9: nothing moves, still true
  EXPECT_EQ(Frames(track), (std::vector<int32_t>{5, 0}));

  track.ShiftKeys(-5);  // 5 -> 0 is taken, 0 -> 0 stays
  EXPECT_EQ(Frames(track), (std::vector<int32_t>{5, 0}));
  // With nothing in the way both keys move by the full amount, 5 to 8 and 0 to 3. The shift before
  // it shows that a blocked key keeps its frame while others are handled on their own.
  track.ShiftKeys(3);
  EXPECT_EQ(Frames(track), (std::vector<int32_t>{8, 3}));
}

TEST(TimelineTrack, RemovingKeys) {
  const struct {
    const char* what;
    int32_t position;
    std::vector<int32_t> left;
  } cases[] = {
      {"first", 0, {20, 10}}, {"middle", 1, {20, 0}}, {"last", 2, {10, 0}}, {"outside", 7, {10, 0}}, {"negative", -1, {10, 0}}};
  // Positions count up from the earliest key, the reverse of the order Frames lists: position 0
  // removes frame 0. A position out of range, 7 or -1, takes away the last key, frame 20, and is
  // not ignored.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TimelineFloatKey track;
    for (int32_t f : {0, 10, 20}) track.SetKey(f, 1.0f);
    track.RemoveKeyAt(c.position);
    EXPECT_EQ(Frames(track), c.left);
  }
  TimelineFloatKey track;
  for (int32_t f : {0, 10, 20}) track.SetKey(f, 1.0f);
  track.RemoveKeyAtFrame(10);
  track.RemoveKeyAtFrame(11);
  EXPECT_EQ(Frames(track), (std::vector<int32_t>{20, 0}));
}

// Unlike a float track, nothing is blended. Frame 15 lies between "b" at 10 and "c" at 20 and
// reads "c"; past the last key its value holds, but before the first key the result is empty, not
// "b".
TEST(TimelineTrack, AStringTrackTakesTheNextKeysValue) {
  TimelineStringKey track;
  EXPECT_EQ(track.GetValue(5), "");
  track.SetKey(20, "c");
  track.SetKey(10, "b");
  const struct {
    int32_t frame;
    const char* value;
  } cases[] = {{5, ""}, {10, "b"}, {15, "c"}, {20, "c"}, {99, "c"}};
  for (const auto& c : cases) EXPECT_EQ(track.GetValue(c.frame), c.value) << c.frame;
}

std::string SavedText(cutscene::TimelineAbstractBase& track) {
  script::WriteLua writer;
  writer.OpenMemory();
  // The track saves into the table opened here, and the name T is what the read-back test looks up
  // as a global. The table must be closed before the text is taken, or the text would not run as
  // Lua.
  writer.BeginTable("T");
  track.Save(writer);
  writer.EndTable(false);
  return testutil::WrittenText(writer);
}

TEST(TimelineTrackFile, EasingIsWrittenOnlyWhenSetAndReadsBackWithoutCase) {
  TimelineFloatKey track;
  track.SetName("Alpha");
  track.SetKey(0, 0.0f);
  EXPECT_EQ(SavedText(track).find("Easing"), std::string::npos);

  testutil::LuaText lua(
      "T = { Name = 'Alpha', Values = { { Frame = 4, Value = 2.5, Easing = 'QUAD[OUT]', EasingParam1 = 0.5 } } }");
  ASSERT_TRUE(lua.Ran());
  TimelineFloatKey read;
  read.Load(lua.Global("T"));
  EXPECT_EQ(read.GetName(), "Alpha");
  KeyEasing easing;
  ASSERT_TRUE(read.GetKeyEasing(4, easing));
  EXPECT_EQ(static_cast<uint32_t>(easing.m_Easing), math::EaseType::Quad | math::EaseMode::Out);
  EXPECT_FLOAT_EQ(easing.m_EasingParam1, 0.5f);
  EXPECT_FLOAT_EQ(read.GetValue(4), 2.5f);
}

TEST(TimelineTrackFile, SavedKeysReadBackEqual) {
  TimelineFloatKey track;
  track.SetName("Scale");
  track.SetKey(0, 0.25f);
  track.SetKeyWithEasing(12, 4.0f, KeyEasing{static_cast<int32_t>(math::EaseType::Sine | math::EaseMode::InOut), 1, 2});
  testutil::LuaText lua(SavedText(track));
  ASSERT_TRUE(lua.Ran());
  TimelineFloatKey read;
  read.Load(lua.Global("T"));
  // The comparison below goes by index, so both tracks need the same key order first.
  read.SortKeys();
  ASSERT_EQ(read.GetKeyCount(), 2);
  for (size_t i = 0; i < 2; ++i) {
    const auto& a = track.GetKeys()[i];
    const auto& b = read.GetKeys()[i];
    EXPECT_EQ(a.m_Frame, b.m_Frame);
    EXPECT_FLOAT_EQ(a.m_Value, b.m_Value);
    EXPECT_EQ(a.m_Easing.m_Easing, b.m_Easing.m_Easing);
    EXPECT_FLOAT_EQ(a.m_Easing.m_EasingParam2, b.m_Easing.m_EasingParam2);
  }
}

TEST(TimelineTrackFile, DamagedKeysLoadTheDefaults) {
  const struct {
    const char* text;
    int32_t count;
    int32_t frame;
    float value;
  } cases[] = {
      {"T = { Name = 'x', Values = { { Frame = 'ten', Value = {} } } }", 1, 0, 0.0f},
      {"T = { Name = 'x', Values = { 7, { Frame = 3, Value = 1.5 } } }", 1, 3, 1.5f},
      {"T = { Name = 'x', Values = { [1] = { Frame = 2, Value = 1 }, [3] = { Frame = 6, Value = 2 }, n = 0 } }", 2, 6, 2.0f},
      {"T = { Name = 'x', Values = 'none' }", 0, 0, 0.0f},
      {"T = { Name = 5 }", 0, 0, 0.0f},
  };
  // A wrongly typed Frame or Value becomes 0 but the key still counts. An entry that is no table
  // is skipped, and a gap in the list does not end it: the entry at index 3 loads though 2 is
  // absent. Values that is missing or no table leaves the track empty.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    testutil::LuaText lua(c.text);
    ASSERT_TRUE(lua.Ran());
    TimelineFloatKey track;
    track.Load(lua.Global("T"));
    EXPECT_EQ(track.GetKeyCount(), c.count);
    if (c.count > 0) {
      EXPECT_FLOAT_EQ(track.GetValue(c.frame), c.value);
    }
  }
}

TEST(TimelineTrackFile, TwoFloatKeysAreScaledFromTheNativeSize) {
  const GraphicsScreen saved = Graphics::Screen();
  // Screen and native size are both set before the load. A stored 1 becomes 800 / 1366 = 0.5857
  // across and 600 / 768 = 0.78125 down.
  Graphics::SetScreenSize(1366, 768);
  cutscene::g_NativeSize = {800.0f, 600.0f};
  testutil::LuaText lua("T = { Name = 'Pos', Values = { { Frame = 0, Value = { 1, 1 } } } }");
  ASSERT_TRUE(lua.Ran());
  TimelineVec2Key track;
  track.Load(lua.Global("T"));
  const math::Vec2 v = track.GetValue(0);
  EXPECT_NEAR(v.x, 800.0f / 1366.0f, 1e-4f);
  EXPECT_NEAR(v.y, 600.0f / 768.0f, 1e-4f);
  Graphics::Screen() = saved;
}

}  // namespace
