// Video scenes: keyframe sequences, objects, their visuals, and the video file
// read, converted to the render size and written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/vid_keyframe.h"
#include "engine/cutscene/vid_obj.h"
#include "engine/cutscene/video.h"
#include "engine/cutscene/video_vis.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/script/write_lua.h"
#include "engine/ui/ui_sprite.h"
#include "engine/bones/biped_animation_set.h"
#include "engine/bones/vanim_data.h"
#include "engine/render/image_cache.h"
#include "tests/bones/biped_support.h"
#include "tests/cutscene/lua_text.h"
#include "tests/render/recording_image_cache.h"
#include "tests/ui/sprite_test_support.h"
#include "tests/util/log_capture.h"

namespace {

using cutscene::kVideoFrameTime;
using cutscene::VidKeyframe;
using cutscene::VidKeyframeSequence;
using cutscene::VidObjBase;
using cutscene::Video;
using cutscene::VideoVisBase;

// Comes from new, and the tests never delete it after AddKeyframe. Fields not set here keep the
// keyframe's defaults.
VidKeyframe* Key(int32_t frame, float x, float y) {
  auto* k = new VidKeyframe;
  k->m_Frame = frame;
  k->m_Pos = math::Vec2(x, y);
  return k;
}

// Runs a video file's text through LoadState.
bool LoadText(Video& video, const std::string& text) {
  // The script state is destroyed on every path before returning, so the video has to hold its own
  // copies of whatever it read. LoadState is reached only when the text ran, which DoString
  // reports with 0.
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
  const bool ran = state != nullptr && state->DoString(text.c_str()) == 0;
  const bool loaded = ran && video.LoadState(state);
  if (state != nullptr) LuaPlus::LuaState::Destroy(state);
  return loaded;
}

// Gives the exact text a save would produce, so that two videos can be compared as strings.
std::string Saved(Video& video) {
  script::WriteLua writer;
  writer.OpenMemory();
  video.SaveState(writer);
  return testutil::WrittenText(writer);
}

class VideoSceneTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // The expected numbers below rest on this size, such as the side margins of a 1024 wide video
    // and the 2048 x 1024 render target.
    Graphics::SetScreenSize(1366, 768);
  }
};

// Keyframes ---------------------------------------------------------------------------

TEST(VidKeyframeSequence, OneKeyframeHoldsAtEveryTime) {
  // Without an owning video there is no mirror flag to read, so positions come back as the keys
  // have them.
  VidKeyframeSequence seq(nullptr);
  VidKeyframe* k = Key(12, 0.25f, 0.75f);
  k->m_Scale = math::Vec2(2.0f, 3.0f);
  k->m_Rotation = 45.0f;
  k->m_Color = math::Vec4(1.0f, 0.0f, 0.0f, 0.5f);
  seq.AddKeyframe(k);
  // At 30 frames a second the key on frame 12 lies at 0.4 s, so the times fall before, on and
  // after it.
  for (const float s : {0.0f, 0.4f, 1.0f, 30.0f}) {
    EXPECT_NEAR(seq.SamplePosition(s).x, 0.25f, 1e-4f) << s;
    EXPECT_NEAR(seq.SamplePosition(s).y, 0.75f, 1e-4f) << s;
    EXPECT_NEAR(seq.SampleScale(s).y, 3.0f, 1e-4f) << s;
    EXPECT_NEAR(seq.SampleRotation(s), 45.0f, 1e-3f) << s;
    // Compares alpha and red only. Alpha 0.5 * 255 = 127.5 is cut to 0x7F, not rounded up to 0x80.
    EXPECT_EQ(seq.SampleColour(s) & 0xFFFF0000u, 0x7FFF0000u & 0xFFFF0000u) << s;
  }
  // Starts true so that the first check proves KeyframeAt writes the flag. On the key's own frame
  // 12 the flag is false, past it at frame 20 it is true, and the key is returned both times.
  bool inRange = true;
  EXPECT_EQ(seq.KeyframeAt(12, &inRange), k);
  EXPECT_FALSE(inRange);
  EXPECT_EQ(seq.KeyframeAt(20, &inRange), k);
  EXPECT_TRUE(inRange);
}

TEST(VidKeyframeSequence, StraightAndSplinePathsAndTheirMirror) {
  // Three keys split the span into three parts, so a third of it reaches the middle key. At 0.9
  // the sample is 0.7 into the last part: the open spline rests at x = 1 there, while the closed
  // one is on its way from 1 back to 0. A straight line would give 0.3, which the tolerance of
  // 0.05 around 0.24 keeps out. Mirroring turns x into 1 - x, so 0.25 becomes 0.75.
  struct Case {
    const char* what;
    int32_t mode;
    bool mirrored;
    std::vector<math::Vec2> points;  // at frames 0, 10, 20 ... (0 and 30 for two)
    float t;                         // share of the span
    float x, tolerance;
  } cases[] = {
      {"straight half way", 0, false, {{0, 0}, {1, 0}}, 0.5f, 0.5f, 0.01f},
      {"straight mirrored", 0, true, {{0, 0}, {1, 0}}, 0.25f, 0.75f, 0.01f},
      {"open spline stays at its end", 1, false, {{0, 0}, {0.5f, 0}, {1, 0}}, 0.9f, 1.0f, 0.05f},
      {"closed spline heads back", 2, false, {{0, 0}, {0.5f, 0}, {1, 0}}, 0.9f, 0.24f, 0.05f},
      {"spline through its middle key", 1, false, {{0, 0}, {0.5f, 0}, {1, 0}}, 1.0f / 3.0f, 0.5f, 0.001f},
      {"spline mirrored", 1, true, {{0, 0}, {0.5f, 0}, {1, 0}}, 0.9f, 0.0f, 0.05f},
  };
  for (const Case& c : cases) {
    Video video;
    // Set before sampling, since the sequence has no mirror flag of its own and takes it from its
    // video.
    video.m_Mirrored = c.mirrored;
    VidKeyframeSequence seq(&video);
    seq.SetPathMode(c.mode);
    const int32_t step = c.points.size() == 2 ? 30 : 10;
    for (size_t i = 0; i < c.points.size(); ++i)
      seq.AddKeyframe(Key(static_cast<int32_t>(i) * step, c.points[i].x, c.points[i].y));
    // Times are given as shares of the sequence's own span, so the cases hold without knowing how
    // many frames it counts.
    const float seconds = c.t * seq.GetSpan();
    EXPECT_NEAR(seq.SamplePosition(seconds).x, c.x, c.tolerance) << c.what;
  }
}

TEST(VidKeyframeSequence, KeyframesOnOneFrameSampleTheirStart) {
  VidKeyframeSequence seq(nullptr);
  // Both keys share a frame, so the distance between them in time is zero and a plain division by
  // it would give an infinite or undefined position. The key added first wins.
  seq.AddKeyframe(Key(5, 0.2f, 0.2f));
  seq.AddKeyframe(Key(5, 0.8f, 0.8f));
  const math::Vec2 p = seq.SamplePosition(1.0f);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_NEAR(p.x, 0.2f, 0.01f);
}

TEST(VidKeyframeSequence, LoadReadsKeysWithDefaultsAndReportsOnce) {
  testutil::LuaText lua(
      "Obj = { Timeline = { { Frame = 0, Scale = 2, Pos = { 0.1, 0.2 }, Easing1 = 'quad[out]' },"
      " { Frame = 30, Scale = { 3, 4 }, IsVisible = 0, TriggerEvent = 'boom' } } }");
  ASSERT_TRUE(lua.Ran());
  VidKeyframeSequence seq(nullptr);
  seq.Load(lua.Global("Obj"));
  ASSERT_EQ(seq.GetKeyframes().size(), 2u);
  const VidKeyframe& a = *seq.GetKeyframes()[0];
  // A single number for Scale fills both axes; the second key gives them separately as 3 and 4.
  EXPECT_FLOAT_EQ(a.m_Scale.x, 2.0f);
  EXPECT_FLOAT_EQ(a.m_Scale.y, 2.0f);
  // The first key does not mention IsVisible, so this is the default.
  EXPECT_TRUE(a.m_IsVisible);
  EXPECT_NE(a.m_Easings[0].m_Easing, 0);
  EXPECT_FALSE(seq.GetKeyframes()[1]->m_IsVisible);
  EXPECT_EQ(seq.GetKeyframes()[1]->m_TriggerEvent, "boom");
  // Twice inside the first keyframe: reported once after the load.
  EXPECT_EQ(seq.Update(0.0f, 0.1f, nullptr, nullptr), seq.GetKeyframes()[0]);
  // Update takes the time before and after a step. This step stays inside the first key, which has
  // already been reported, so there is nothing new; the next one, from 0.2 to 1.05, crosses frame
  // 30 at 1.0 s and reports the second key.
  EXPECT_EQ(seq.Update(0.1f, 0.2f, nullptr, nullptr), nullptr);
  bool inRange = false;
  EXPECT_EQ(seq.Update(0.2f, 1.05f, nullptr, &inRange), seq.GetKeyframes()[1]);
  EXPECT_TRUE(inRange);

  // Saved and read back, the keys are the same.
  script::WriteLua writer;
  writer.OpenMemory();
  // Save writes only the timeline, so the caller opens and closes the table around it. Load is
  // given that same outer table.
  writer.BeginTable("Obj");
  seq.Save(writer);
  writer.EndTable(false);
  testutil::LuaText back(testutil::WrittenText(writer));
  ASSERT_TRUE(back.Ran()) << testutil::WrittenText(writer);
  VidKeyframeSequence again(nullptr);
  again.Load(back.Global("Obj"));
  ASSERT_EQ(again.GetKeyframes().size(), 2u);
  // The easing was read from a name, so equal numbers show that the saved form leads back to the
  // same one.
  EXPECT_EQ(again.GetKeyframes()[0]->m_Easings[0].m_Easing, a.m_Easings[0].m_Easing);
  EXPECT_FLOAT_EQ(again.GetKeyframes()[1]->m_Scale.y, 4.0f);
  EXPECT_EQ(again.GetKeyframes()[1]->m_TriggerEvent, "boom");
}

TEST(VidKeyframeSequence, RemoveAndCopyRebuild) {
  VidKeyframeSequence seq(nullptr);
  VidKeyframe* first = Key(0, 0, 0);
  // The later frame is added first, so the order checked below cannot come from the order of
  // adding.
  seq.AddKeyframe(Key(30, 1, 0));
  seq.AddKeyframe(first);
  EXPECT_EQ(seq.GetKeyframes().front(), first);  // sorted by frame
  // FindAfter is strict: the key on frame 0 itself does not count. FindAtOrBefore does accept a
  // key on the frame asked for.
  EXPECT_EQ(seq.FindAfter(0)->m_Frame, 30);
  EXPECT_EQ(seq.FindAtOrBefore(29), first);
  // Never added to the sequence, so removal must answer false and leave the two keys alone.
  VidKeyframe stranger;
  EXPECT_FALSE(seq.RemoveKeyframe(&stranger));
  VidKeyframeSequence copy(nullptr);
  // Copied before the removal below. The copy still holds two keys afterwards, so it has keyframes
  // of its own and not the pointers of the original.
  copy.CopyFrom(seq);
  EXPECT_TRUE(seq.RemoveKeyframe(first));
  EXPECT_EQ(seq.GetKeyframes().size(), 1u);
  ASSERT_EQ(copy.GetKeyframes().size(), 2u);
  // Frame 15 of 30, half way from x = 0 to x = 1: the copy has a working path as well as the keys.
  EXPECT_NEAR(copy.SamplePosition(0.5f).x, 0.5f, 0.01f);
}

// Objects ---------------------------------------------------------------------------

TEST_F(VideoSceneTest, ObjectTypesIgnoreCaseAndKeepTheirSpelling) {
  Video video;
  struct Case {
    const char* type;
    const char* visual;  // null: no object
  } cases[] = {{"sprite", "sprite"}, {"SPRITE", "sprite"}, {"PartSys", "p2d"}, {"vanim", "vanim"},
               {"Ogv", "ogv"},       {"biped", "biped"},   {"alpha_biped", "alpha_biped"},
               {"softbody", "softbody"}, {"camera", nullptr}, {"", nullptr}};
  testutil::LogCapture log;
  for (const Case& c : cases) {
    // An object made this way is not in the video's list, so the test has to delete it itself.
    std::unique_ptr<VidObjBase> o(VidObjBase::CreateFromName(c.type, &video));
    if (c.visual == nullptr) {
      EXPECT_EQ(o, nullptr) << c.type;
      continue;
    }
    ASSERT_NE(o, nullptr) << c.type;
    // The type keeps the spelling it was asked with although the lookup ignores case. The visual's
    // name is the factory's own, and for "PartSys" it is "p2d".
    EXPECT_EQ(o->m_Type, c.type);
    ASSERT_NE(o->m_Visual, nullptr) << c.type;
    EXPECT_EQ(o->m_Visual->m_Name, c.visual);
  }
  EXPECT_EQ(log.Count(util::MSG_ERROR, "unable to create physics object camera"), 1);
  std::vector<std::string> kinds;
  VidObjBase::ListKinds(kinds);
  // The comparison includes the order, so a kind added to the list has to be added here in its
  // place.
  EXPECT_EQ(kinds, (std::vector<std::string>{"biped", "sprite", "partsys", "alpha_biped", "softbody", "vanim", "ogv"}));
}

TEST_F(VideoSceneTest, ObjectsLoadTheirEntriesAndTakeFreeIDs) {
  struct Case {
    const char* objects;
    std::vector<int32_t> ids;
  } cases[] = {
      {"{ Type = 'sprite' }, { Type = 'sprite' }, { Type = 'sprite' }", {0, 1, 2}},
      {"{ Type = 'sprite', ID = 1 }, { Type = 'sprite' }, { Type = 'sprite' }", {0, 1, 2}},
  };
  for (const Case& c : cases) {
    Video video;
    ASSERT_TRUE(LoadText(video, std::string("VideoObjects = { ") + c.objects + " }"));
    // Rebuild sorts by ID, so both cases read 0, 1, 2 here. Which object took which ID shows only
    // in the unsorted video further down.
    video.Rebuild(false, false, false);
    std::vector<int32_t> ids;
    for (const VidObjBase* o : video.m_Objects) ids.push_back(o->m_ID);
    EXPECT_EQ(ids, c.ids) << c.objects;
  }
  Video video;
  ASSERT_TRUE(LoadText(video, "VideoObjects = { { Type = 'sprite', ID = 1 }, { Type = 'sprite' }, { Type = 'sprite' } }"));
  // In file order: the one with ID 1, then the two that took 0 and 2.
  EXPECT_EQ(video.m_Objects[1]->m_ID, 0);
  EXPECT_EQ(video.m_Objects[2]->m_ID, 2);
  // Type "sprite" without Vis: the factory's sprite is replaced by nothing.
  EXPECT_EQ(video.m_Objects[0]->m_Visual, nullptr);
}

TEST_F(VideoSceneTest, HitTestCountsTheBoxEdge) {
  Video video;
  ASSERT_TRUE(LoadText(video, "VideoSettings = { AbsoluteRes = 1 }\n"
                              "VideoObjects = { { Type = 'sprite', Pos = { 0.5, 0.5 }, Size = { 0.2, 0.4 } } }"));
  const VidObjBase& o = *video.m_Objects[0];
  // Pos is the centre, so the box reaches from 0.4 to 0.6 across and from 0.3 to 0.7 down. The
  // second and third points lie on its edge and corner and count as hits; 0.61 and 0.29 are just
  // outside.
  struct Case {
    float x, y;
    bool hit;
  } cases[] = {{0.5f, 0.5f, true}, {0.4f, 0.5f, true}, {0.6f, 0.7f, true}, {0.61f, 0.5f, false}, {0.5f, 0.29f, false}};
  for (const Case& c : cases) EXPECT_EQ(o.HitTest(math::Vec2(c.x, c.y)), c.hit) << c.x << "," << c.y;
}

TEST_F(VideoSceneTest, ApplyingOneTimeTwiceReportsTheKeyframeOnce) {
  Video video;
  ASSERT_TRUE(LoadText(video, "VideoObjects = { { Type = 'sprite', Timeline = { { Frame = 0, IsVisible = 1 },"
                              " { Frame = 10, IsVisible = 0 } } } }"));
  VidObjBase& o = *video.m_Objects[0];
  EXPECT_TRUE(o.ApplyAtTime(0.1f, false, false));
  EXPECT_TRUE(o.m_Visible);
  // The same time again reports nothing, because the keyframe in force has already been reported.
  EXPECT_FALSE(o.ApplyAtTime(0.1f, false, false));
  // Frame 10 lies at about 0.33 s, so 0.5 s is inside the second key, which hides the object.
  EXPECT_TRUE(o.ApplyAtTime(0.5f, false, false));
  EXPECT_FALSE(o.m_Visible);
  o.Start();  // flags the keyframes again
  EXPECT_TRUE(o.ApplyAtTime(0.5f, false, false));
}

TEST_F(VideoSceneTest, KeyframeEventsReachTheCallbackOnlyPastTheFirstFrame) {
  Video video;
  ASSERT_TRUE(LoadText(video, "VideoObjects = { { Type = 'sprite', Timeline = { { Frame = 0, TriggerEvent = 'a' },"
                              " { Frame = 10, TriggerEvent = 'b' } } } }"));
  // Static so that the lambda below can use it without a capture. It would keep its contents if
  // the test ran again in one process, hence the clear.
  static std::vector<std::string> heard;
  heard.clear();
  video.m_EventCallback = [](VidObjBase*, VidKeyframe* k, int32_t) {
    heard.push_back(k->m_TriggerEvent);
    return 0;
  };
  VidObjBase& o = *video.m_Objects[0];
  // The key on frame 0 applies here, but its event is held back until the time has passed the
  // first frame.
  o.ApplyAtTime(0.0f, true, true);
  EXPECT_TRUE(heard.empty());
  // Slightly more than one frame, and below slightly more than ten, so that rounding cannot leave
  // the time just short of the frame.
  o.ApplyAtTime(kVideoFrameTime * 1.01f, true, true);
  o.ApplyAtTime(10.0f * kVideoFrameTime * 1.001f, true, true);
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
}

// Visuals ---------------------------------------------------------------------------

TEST_F(VideoSceneTest, VisualKindsIgnoreCaseAndUnknownOnesAreLogged) {
  Video video;
  VidObjBase o(&video);
  testutil::LogCapture log;
  std::unique_ptr<VideoVisBase> sprite(VideoVisBase::CreateFromName("SPRITE", &o));
  // The name alone would not prove the class, since m_Name repeats the spelling that was asked
  // for.
  ASSERT_NE(dynamic_cast<cutscene::VideoVisSprite*>(sprite.get()), nullptr);
  EXPECT_EQ(sprite->m_Name, "SPRITE");
  EXPECT_EQ(VideoVisBase::CreateFromName("hologram", &o), nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "unable to create visual object hologram"), 1);
}

TEST_F(VideoSceneTest, MouthSpriteFollowsTheLipSyncFrame) {
  Solid("mouth.png", 8, 8);
  Solid("vo1.png", 8, 8);
  Solid("vo2.png", 8, 8);
  Script("mouths.lua", "{ Name = 'mouth', ImageFile = 'mouth.png', SpriteC = 1 }, { Name = 'mouth_vo1', ImageFile = 'vo1.png', SpriteC = 1 },"
                       " { Name = 'mouth_vo2', ImageFile = 'vo2.png', SpriteC = 1 },");
  ASSERT_TRUE(Set().AddSet("mouths.lua", false));
  Video video;
  VidObjBase o(&video);
  cutscene::VideoVisSprite vis(&o);
  vis.SetResource("mouth");
  ASSERT_TRUE(vis.IsLoaded());
  // A frame above 0 adds "_vo" and its number to the resource name; 0 and -1 show the plain mouth.
  // Going from 2 through 0 to 1 shows that the suffix goes on the original name and not on the one
  // currently shown.
  struct Case {
    int32_t frame;
    const char* image;
  } cases[] = {{2, "mouth_vo2"}, {0, "mouth"}, {1, "mouth_vo1"}, {-1, "mouth"}};
  for (const Case& c : cases) {
    vis.ShowMouthFrame(c.frame);
    EXPECT_EQ(vis.GetSprite().GetName(), c.image) << c.frame;
  }
}

TEST_F(VideoSceneTest, FailedResourcesLeaveTheVisualEmptyAndTheSizeAlone) {
  Video video;
  testutil::LogCapture log;
  // Every kind is tried with one name that does not exist and three whose form is not accepted.
  for (const char* kind : {"sprite", "biped", "vanim", "softbody", "ogv"}) {
    for (const char* name : {"nothing_here", "../escape", "/abs/path", "back\\slash"}) {
      VidObjBase o(&video);
      // An unusual size, so that a visual writing its own or an empty size after a failed load
      // would show.
      o.m_Size = math::Vec2(0.3f, 0.4f);
      std::unique_ptr<VideoVisBase> vis(VideoVisBase::CreateFromName(kind, &o));
      ASSERT_NE(vis, nullptr);
      vis->SetResource(name);
      EXPECT_FALSE(vis->IsLoaded()) << kind << " " << name;
      EXPECT_FLOAT_EQ(o.m_Size.x, 0.3f) << kind << " " << name;
      EXPECT_FLOAT_EQ(o.m_Size.y, 0.4f) << kind << " " << name;
      // A video goes on ticking and drawing its objects after a failed load, so both calls have to
      // cope with having no resource.
      vis->Tick(0.1f);
      vis->Render(math::Vec2(0, 0), 1.0f);
    }
  }
  // Five kinds, each logging the name once; ticking and rendering afterwards must not add to the
  // count.
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Refused video resource name ../escape"), 5);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Refused video resource name back\\slash"), 5);
}

TEST_F(VideoSceneTest, AMirroredVideoDrawsAFlippedObjectUnmirrored) {
  Solid("face.png", 8, 8);
  Script("face.lua", "{ Name = 'face', ImageFile = 'face.png', SpriteC = 1 },");
  ASSERT_TRUE(Set().AddSet("face.lua", false));
  // The two flags cancel each other: the picture is turned only when exactly one of them is set.
  struct Case {
    bool videoMirrored, flipped, drawnMirrored;
  } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, false}};
  for (const Case& c : cases) {
    Video video;
    video.m_Mirrored = c.videoMirrored;
    VidObjBase o(&video);
    o.m_Flipped = c.flipped;
    o.m_Visible = true;
    o.m_Position = math::Vec2(0.5f, 0.5f);
    cutscene::VideoVisSprite vis(&o);
    vis.SetResource("face");
    // Emptied so that the last call recorded is this sprite's own draw.
    graphics->m_Calls.clear();
    vis.Render(math::Vec2(0, 0), 1.0f);
    ASSERT_FALSE(graphics->m_Calls.empty());
    const auto& v = graphics->m_Calls.back().m_Vertices2D;
    ASSERT_GE(v.size(), 2u);
    // The left-hand corner carries the larger u when the texture is turned.
    const Vertex2D& left = v[0].x < v[1].x ? v[0] : v[1];
    const Vertex2D& right = v[0].x < v[1].x ? v[1] : v[0];
    EXPECT_EQ(left.u > right.u, c.drawnMirrored) << c.videoMirrored << c.flipped;
  }
}

// Two overlapping bones, drawn plain and through the render target, half transparent.
TEST_F(VideoSceneTest, AlphaBipedDrawsItsFigureThroughOneQuadOfItsTarget) {
  // These factors are shared by all animations, so they are set to 1 here instead of relying on
  // what an earlier test left.
  bones::VAnimScreen::SetSmallScreenFactors(1.0f, 1.0f);
  Solid("bone.png", 10, 20);
  const std::string bones = bipedtest::Bone("a", 10, "bone.png", 0, bipedtest::Walk(2, 0, 0, 0)) +
                            bipedtest::Bone("b", 10, "bone.png", 1, bipedtest::Walk(2, 4, 0, 0));
  ASSERT_TRUE(bones::BipedAnimationSet::Instance().AddAnimationLua(
      m_Dir.Write("alpha_fig.sbp", bipedtest::Source(bones))));
  // Has to be in place before Renew asks for a target: the cast to RecordingCache below is valid
  // only for targets from this pool.
  graphics->SetImageCachePool(std::make_unique<rendertest::RecordingPool>());
  const uint32_t halfWhite = 0x80FFFFFFu;
  Video video;
  // Both objects get the same place and colour, so the two visuals differ only in how they draw.
  auto place = [&](VidObjBase& o) {
    o.m_Visible = true;
    o.m_Position = math::Vec2(0.5f, 0.5f);
    o.m_Colour = halfWhite;
  };
  VidObjBase plainObject(&video);
  place(plainObject);
  cutscene::VideoVisBiped plain(&plainObject);
  plain.SetResource("alpha_fig");
  graphics->m_Calls.clear();
  plain.Render(math::Vec2(0, 0), 1.0f);
  size_t plainVertices = 0;
  for (const NullDrawCall& call : graphics->m_Calls) {
    plainVertices += call.m_Vertices2D.size();
    for (const Vertex2D& v : call.m_Vertices2D) EXPECT_EQ(v.colour, halfWhite);
  }
  // Two bones at six vertices each, the two triangles of a quad.
  EXPECT_EQ(plainVertices, 12u);  // each bone on its own, so they show through each other

  VidObjBase alphaObject(&video);
  place(alphaObject);
  cutscene::VideoVisAlphaBiped alpha(&alphaObject);
  alpha.SetResource("alpha_fig");
  // Fetches the render target; GetCache is checked straight after it and before any drawing into
  // it.
  alpha.Renew();
  ASSERT_NE(alpha.GetCache(), nullptr);
  auto* cache = static_cast<rendertest::RecordingCache*>(alpha.GetCache());
  EXPECT_EQ(cache->m_Width, 2048u);  // the 1366 x 768 render size in powers of two
  EXPECT_EQ(cache->m_Height, 1024u);
  graphics->m_Calls.clear();
  EXPECT_TRUE(alpha.PreRender());
  // One clear to zero, fully transparent, so that the quad shows nothing of the target around the
  // figure.
  ASSERT_EQ(cache->clears.size(), 1u);
  EXPECT_EQ(cache->clears[0], 0u);
  size_t cachedVertices = 0;
  for (const NullDrawCall& call : graphics->m_Calls) {
    cachedVertices += call.m_Vertices2D.size();
    // The object's half transparency is left out here and applied once by the quad. Applied here
    // as well, it would count twice, and the overlapping bones would show through each other.
    for (const Vertex2D& v : call.m_Vertices2D) EXPECT_EQ(v.colour, 0xFFFFFFFFu);  // opaque in the target
  }
  EXPECT_EQ(cachedVertices, 12u);
  // Taken after PreRender has drawn the figure, and used as the expected place of the quad in each
  // case below.
  const math::Vec2 boxMin = alphaObject.m_BoundsMin;
  const math::Vec2 boxMax = alphaObject.m_BoundsMax;
  ASSERT_LT(boxMin.x, boxMax.x);

  // The origin is subtracted and the scale multiplies. Panning by 0.1 moves the quad 136.6 pixels
  // to the left; zooming by 2 doubles the distance of each edge from the screen's corner.
  struct Case {
    const char* what;
    math::Vec2 origin;
    float scale;
    math::Vec2 min, max;  // where the quad lands, in screen units
  } cases[] = {
      {"as drawn", {0, 0}, 1.0f, boxMin, boxMax},
      {"panned", {0.1f, 0}, 1.0f, boxMin - math::Vec2(0.1f, 0), boxMax - math::Vec2(0.1f, 0)},
      {"zoomed", {0, 0}, 2.0f, boxMin * 2.0f, boxMax * 2.0f},
  };
  const float w = 1366.0f, h = 768.0f;
  for (const Case& c : cases) {
    graphics->m_Calls.clear();
    cache->boundAt.clear();
    alpha.Render(c.origin, c.scale);
    // A single draw with six vertices, where the plain biped needs twelve: the figure is taken
    // from the target and its bones are not drawn again.
    ASSERT_EQ(graphics->m_Calls.size(), 1u) << c.what;
    const auto& quad = graphics->m_Calls[0].m_Vertices2D;
    ASSERT_EQ(quad.size(), 6u) << c.what;
    EXPECT_EQ(cache->boundAt, std::vector<uint32_t>{0}) << c.what;
    // The extremes start beyond any real coordinate, so the first vertex always replaces them.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, u1 = 0.0f;
    for (const Vertex2D& v : quad) {
      EXPECT_EQ(v.colour, halfWhite) << c.what;
      x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
      u1 = std::max(u1, v.u);
    }
    EXPECT_NEAR(x0, c.min.x * w, 0.5f) << c.what;
    EXPECT_NEAR(x1, c.max.x * w, 0.5f) << c.what;
    EXPECT_NEAR(y0, c.min.y * h, 0.5f) << c.what;
    EXPECT_NEAR(y1, c.max.y * h, 0.5f) << c.what;
    // The cached region, whatever the quad's place: the box in target texels.
    EXPECT_NEAR(u1, boxMax.x * w / 2048.0f, 1e-3f) << c.what;
  }

  // Hidden, the target goes back to the pool; without one it draws like the biped.
  alpha.OnVisibleChanged(false);
  EXPECT_EQ(alpha.GetCache(), nullptr);
  EXPECT_TRUE(graphics->GetImageCachePool()->GetUsed().empty());
  graphics->m_Calls.clear();
  alpha.Render(math::Vec2(0, 0), 1.0f);
  size_t fallbackVertices = 0;
  for (const NullDrawCall& call : graphics->m_Calls) fallbackVertices += call.m_Vertices2D.size();
  // Twelve again and not six: the bones are drawn directly, since there is no target to take a
  // quad from.
  EXPECT_EQ(fallbackVertices, 12u);
  graphics->SetRenderTargetsDisabled(true);
  // Becoming visible takes no target while render targets are disabled, so the visual stays on the
  // direct drawing.
  alpha.OnVisibleChanged(true);
  EXPECT_EQ(alpha.GetCache(), nullptr);
}

// The video file ---------------------------------------------------------------------------

TEST_F(VideoSceneTest, SettingsGiveTheAreasAndTheConversion) {
  // In the second case TotalMin.x 0.2 lies beyond TotalMax.x 0.1, and both areas become the whole
  // screen, the given MaskMin included. Without mask keys the mask equals the total area. MaskMax
  // alone leaves the mask's minimum at the total one, 0.2 and 0.1.
  struct Case {
    const char* settings;
    math::Vec2 totalMin, totalMax, maskMin, maskMax;
  } cases[] = {
      {"NativeWidth = 1366, NativeHeight = 768", {0, 0}, {1, 1}, {0, 0}, {1, 1}},
      {"TotalMin = { 0.2, 0.2 }, TotalMax = { 0.1, 0.9 }, MaskMin = { 0.3, 0.3 }", {0, 0}, {1, 1}, {0, 0}, {1, 1}},
      {"TotalMin = { 0.2, 0.1 }, TotalMax = { 0.8, 0.9 }", {0.2f, 0.1f}, {0.8f, 0.9f}, {0.2f, 0.1f}, {0.8f, 0.9f}},
      {"TotalMin = { 0.2, 0.1 }, TotalMax = { 0.8, 0.9 }, MaskMax = { 0.5, 0.5 }",
       {0.2f, 0.1f}, {0.8f, 0.9f}, {0.2f, 0.1f}, {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    Video video;
    ASSERT_TRUE(LoadText(video, std::string("VideoSettings = { ") + c.settings + " }"));
    EXPECT_NEAR(video.m_TotalMin.x, c.totalMin.x, 1e-5f) << c.settings;
    EXPECT_NEAR(video.m_TotalMin.y, c.totalMin.y, 1e-5f) << c.settings;
    EXPECT_NEAR(video.m_TotalMax.x, c.totalMax.x, 1e-5f) << c.settings;
    EXPECT_NEAR(video.m_TotalMax.y, c.totalMax.y, 1e-5f) << c.settings;
    EXPECT_NEAR(video.m_MaskMin.x, c.maskMin.x, 1e-5f) << c.settings;
    EXPECT_NEAR(video.m_MaskMax.y, c.maskMax.y, 1e-5f) << c.settings;
    EXPECT_EQ(video.m_FrameCount, 300);  // until the first rebuild
  }

  // A 1024 wide video is centred on 1366 pixels with margins of 171, so 0 lands at 171 / 1366 =
  // 0.125 and 1 at 1195 / 1366 = 0.875. ConvertTopLeft drops the left margin, so 1 lands at 1024 /
  // 1366 = 0.75.
  struct Conversion {
    const char* settings;
    float in, out;
  } conversions[] = {
      {"NativeWidth = 1024, NativeHeight = 768", 0.0f, 0.125f},
      {"NativeWidth = 1024, NativeHeight = 768", 1.0f, 0.875f},
      {"NativeWidth = 1024, NativeHeight = 768, ConvertTopLeft = 1", 0.0f, 0.0f},
      {"NativeWidth = 1024, NativeHeight = 768, ConvertTopLeft = 1", 1.0f, 0.75f},
      {"NativeWidth = 1024, NativeHeight = 768, AbsoluteRes = 1", 0.5f, 0.5f},
      {"NativeWidth = 683, NativeHeight = 384, AbsoluteRes = 1", 0.5f, 0.5f},
  };
  for (const Conversion& c : conversions) {
    Video video;
    ASSERT_TRUE(LoadText(video, std::string("VideoSettings = { ") + c.settings + " }"));
    EXPECT_NEAR(video.PosToScreen(math::Vec2(c.in, 0.5f)).x, c.out, 0.002f) << c.settings;
    EXPECT_NEAR(video.PosToScreen(math::Vec2(c.in, 0.5f)).y, 0.5f, 0.002f) << c.settings;
  }
}

TEST_F(VideoSceneTest, RebuildSortsByIDAndCountsFrames) {
  Video video;
  ASSERT_TRUE(LoadText(video, "VideoObjects = {"
                              " { Type = 'sprite', Name = 'three', ID = 3, Timeline = { { Frame = 0 }, { Frame = 47 } } },"
                              " { Type = 'sprite', Name = 'one', ID = 1, Timeline = { { Frame = 10 } } } }"));
  EXPECT_EQ(video.Rebuild(false, false, false), 2);
  // The last key is on frame 47, and frame 0 counts too.
  EXPECT_EQ(video.m_FrameCount, 48);
  EXPECT_EQ(video.m_Objects[0]->m_Name, "one");
  EXPECT_EQ(video.m_Objects[1]->m_Name, "three");
  // The objects trade IDs as well as places, so "three" now has ID 1. Had the IDs stayed with
  // their objects, the next Rebuild would sort the move away.
  video.MoveObjectUp(video.m_Objects[1]);
  EXPECT_EQ(video.m_Objects[0]->m_Name, "three");
  EXPECT_EQ(video.m_Objects[0]->m_ID, 1);
  EXPECT_EQ(video.m_Objects[1]->m_ID, 3);
  video.MoveObjectDown(video.m_Objects[0]);
  EXPECT_EQ(video.m_Objects[0]->m_Name, "one");

  Video empty;
  ASSERT_TRUE(LoadText(empty, "VideoSettings = {}"));
  empty.Rebuild(false, false, false);
  // Without objects the count drops from the initial 300 to 0, and the video is finished before
  // its first tick.
  EXPECT_EQ(empty.m_FrameCount, 0);
  EXPECT_TRUE(empty.IsFinished());
}

TEST_F(VideoSceneTest, SaveWritesTheRenderSizeAndReadsBackEqual) {
  Video video;
  // The file is written for 1024 x 768 but loaded at 1366 x 768, so its positions and sizes are
  // converted while loading.
  ASSERT_TRUE(LoadText(video, "VideoSettings = { NativeWidth = 1024, NativeHeight = 768, ContainAudio = 1,"
                              " Looping = 1, AbsoluteRes = 0 }\n"
                              "VideoObjects = { { Type = 'Sprite', Name = 'hero', ID = 4, Pos = { 0.5, 0.25 },"
                              " Size = { 0.2, 0.2 }, CanClick = 1, UseSpline = 7,"
                              " Timeline = { { Frame = 0, Pos = { 0, 0 } }, { Frame = 20, Pos = { 1, 1 } } } } }"));
  const std::string text = Saved(video);
  // The saved numbers are already converted, so the saved size must be the render size. With 1024
  // here, the next load would convert them a second time.
  EXPECT_NE(text.find("NativeWidth = 1366,"), std::string::npos) << text;
  EXPECT_NE(text.find("NativeHeight = 768,"), std::string::npos) << text;
  EXPECT_EQ(text.find("ContainAudio"), std::string::npos) << text;
  EXPECT_NE(text.find("Looping = 1,"), std::string::npos) << text;
  EXPECT_NE(text.find("UseSpline = 2,"), std::string::npos) << text;  // clamped

  Video back;
  ASSERT_TRUE(LoadText(back, text)) << text;
  EXPECT_EQ(back.m_NativeWidth, 1366);
  EXPECT_TRUE(back.m_Looping);
  ASSERT_EQ(back.m_Objects.size(), 1u);
  const VidObjBase& a = *video.m_Objects[0];
  const VidObjBase& b = *back.m_Objects[0];
  EXPECT_EQ(b.m_Type, "Sprite");
  EXPECT_EQ(b.m_Name, "hero");
  EXPECT_EQ(b.m_ID, 4);
  EXPECT_TRUE(b.m_CanClick);
  // Compared with the first video's converted values, not with the numbers in the text above.
  EXPECT_NEAR(b.m_Position.x, a.m_Position.x, 1e-5f);
  EXPECT_NEAR(b.m_Size.x, a.m_Size.x, 1e-5f);
  ASSERT_EQ(b.m_Keyframes.GetKeyframes().size(), 2u);
  EXPECT_NEAR(b.m_Keyframes.GetKeyframes()[1]->m_Pos.x, a.m_Keyframes.GetKeyframes()[1]->m_Pos.x, 1e-5f);
  // Saving what was read back gives the same text, so repeated loading and saving does not let
  // values drift.
  EXPECT_EQ(Saved(back), Saved(video));
}

TEST_F(VideoSceneTest, DamagedFilesLoadWithoutCrashing) {
  // An entry that is no table, or whose type is missing or unknown, is skipped. Bad values inside
  // a valid sprite cost only those values, and the object still counts.
  struct Case {
    const char* text;
    size_t objects;
  } cases[] = {
      {"VideoObjects = { { Type = 'teleporter' }, { Type = 'sprite' } }", 1},
      {"VideoObjects = { { Name = 'no type' } }", 0},
      {"VideoObjects = 'nothing'", 0},
      {"VideoSettings = 5\nVideoObjects = { 7, { Type = 'sprite' }, 'x' }", 1},
      {"VideoObjects = { { Type = 'sprite', Pos = 'here', Size = {}, Timeline = 3 } }", 1},
      {"VideoObjects = { { Type = 'sprite', Timeline = { 1, { Frame = 'x', Pos = 2, Color = 'red', Scale = 'big' } } } }",
       1},
      {"VideoObjects = { { Type = 'sprite', Vis = 'hologram', VisImage = 3 } }", 1},
      {"", 0},
  };
  for (const Case& c : cases) {
    Video video;
    // Even damaged or empty content loads successfully, provided the text itself runs as Lua.
    ASSERT_TRUE(LoadText(video, c.text)) << c.text;
    EXPECT_EQ(video.m_Objects.size(), c.objects) << c.text;
    // Rebuilding, ticking, drawing and saving follow, since a half-read object may only fail when
    // it is used.
    video.Rebuild(true, true, true);
    video.Tick(0.1f, false);
    video.Render(math::Vec2(0, 0), 1.0f);
    EXPECT_FALSE(Saved(video).empty());
  }
}

TEST_F(VideoSceneTest, CloneCopiesObjectsAndSettings) {
  Video video;
  ASSERT_TRUE(LoadText(video, "VideoSettings = { NativeWidth = 1024, NativeHeight = 768, ConvertTopLeft = 1 }\n"
                              "VideoObjects = { { Type = 'sprite', Name = 'a', ID = 2, Timeline = { { Frame = 5 } } } }"));
  Video copy;
  video.Clone(&copy);
  // Cloning keeps the size the file gave, unlike saving, which writes the render size.
  EXPECT_EQ(copy.m_NativeWidth, 1024);
  EXPECT_TRUE(copy.m_ConvertTopLeft);
  ASSERT_EQ(copy.m_Objects.size(), 1u);
  // The copied objects must point to their new video; a pointer to the old one would dangle once
  // that is gone.
  EXPECT_EQ(copy.m_Objects[0]->m_Video, &copy);
  EXPECT_EQ(copy.m_Objects[0]->m_ID, 2);
  EXPECT_EQ(copy.m_Objects[0]->m_Keyframes.GetKeyframes().size(), 1u);
  // The copy starts unbuilt, whatever the state of its source.
  EXPECT_FALSE(copy.m_Built);
}

}  // namespace
