// The sample track file as the build packs it: every value kind loads into a
// timeline and plays its eased keys.

#include <gtest/gtest.h>

#include <string>

#include "engine/cutscene/cutscene_timeline.h"
#include "engine/render/graphics.h"
#include "engine/script/lua_state.h"
#include "engine/script/script_helper.h"
#include "engine/vfs/vfs.h"
#include "tests/game/content/content_archive.h"

namespace {

// Runs a packed Lua track file through a cutscene timeline and checks what it plays back. The
// content archive is mounted first, because the script is read through the file system, and the
// timeline gets its four named tracks before Load fills them from the global Timeline table.
// Queries then sample frames on and between keys, and the Lua state and mounts are released last.
TEST(SampleCutsceneTracks, LoadAndPlayFromThePackedArchive) {
  vfs::VFS& v = vfs::VFS::Instance();
  v.UnmountAll();
  ASSERT_NE(v.AddArchive(gametest::ContentArchive()), nullptr);
  Graphics::SetScreenSize(800, 600);
  cutscene::g_NativeSize = {800.0f, 600.0f};
  LuaPlus::LuaState* state = script::ScriptHelper::CreateState(false);
  ASSERT_NE(state, nullptr);
  ASSERT_TRUE(script::ScriptHelper::DoFile(state, "cutscenes/test_tracks.lua"));
  {
    // The inner block destroys the timeline before the Lua state it was loaded from.
    cutscene::CutsceneTimeline t;
    t.AddTimeline("Alpha", new cutscene::TimelineFloatKey, 0xFFFFFFFFu);
    t.AddTimeline("Position", new cutscene::TimelineVec2Key, 0xFFFFFFFFu);
    t.AddTimeline("Color", new cutscene::TimelineVec4Key, 0xFFFFFFFFu);
    t.AddTimeline("Image", new cutscene::TimelineStringKey, 0xFFFFFFFFu);
    t.Load(script::ScriptHelper::GetGlobalTable(state, "Timeline"));
    EXPECT_EQ(t.GetFirstFrame(), 0);
    EXPECT_EQ(t.GetLastFrame(), 90);
    for (const char* name : {"Alpha", "Position", "Color"}) {
      cutscene::KeyEasing easing;
      EXPECT_TRUE(t.GetKeyEasing(name, 0, easing)) << name;
      EXPECT_GT(easing.m_Easing, 0) << name;
    }
    float alpha = 0.0f;
    // False means that no key sits on frame 30, yet alpha is still written: it started at 0 and
    // must come back near 1.
    EXPECT_FALSE(t.GetFloat("Alpha", 30, alpha));  // between keys
    EXPECT_NEAR(alpha, 1.0f, 0.01f);
    math::Vec2 pos;
    EXPECT_TRUE(t.GetVec2("Position", 90, pos));
    EXPECT_NEAR(pos.x, 0.9f, 1e-4f);
    math::Vec4 colour;
    EXPECT_TRUE(t.GetVec4("Color", 0, colour));
    EXPECT_NEAR(colour.y, 0.4f, 1e-4f);
    std::string image;
    // Text cannot be blended, so between keys the query returns false but still hands out a whole
    // name.
    EXPECT_FALSE(t.GetString("Image", 30, image));
    EXPECT_EQ(image, "ui_img/moon");
  }
  LuaPlus::LuaState::Destroy(state);
  v.UnmountAll();
}

}  // namespace
