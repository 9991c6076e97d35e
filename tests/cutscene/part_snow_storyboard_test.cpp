// The sample snow over a two-second scene of one walking hero: a video
// storyboard step plays the scene while the snow entry from the caches plays
// on top of it, drawn after the scene in every frame, on the recording device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/cutscene/vfx_snow_layer.h"
#include "engine/cutscene/video.h"
#include "engine/cutscene/video_storyboard.h"
#include "engine/render/image.h"
#include "engine/render/null/null_graphics.h"
#include "engine/res/res_man.h"
#include "engine/ui/sprite_set.h"
#include "engine/ui/ui_manager.h"
#include "tests/cutscene/clock_video.h"
#include "tests/render/image_file_support.h"

namespace {

// Plays one storyboard step whose video is a small Lua scene, ticks a snow entry from the cache
// set beside it, and checks the draw calls that the null graphics device records. The fixture
// makes a temporary folder current and fills it with the scene, the sample snow file and generated
// images, so the relative names in the data resolve there. Each frame ticks both, clears the
// recorded calls, then renders the scene before the snow. The number of calls after the scene's
// render is therefore the border between hero and flakes.
constexpr float kDt = 0.1f;

// One hero sprite walking for two seconds.
constexpr const char* kGateScene = R"(VideoSettings = { Looping = 0, CanSkip = 1, DisableMask = 1, NativeWidth = 1024,
  NativeHeight = 768, TotalMin = { 0, 0 }, TotalMax = { 1, 1 }, AbsoluteRes = 0, ConvertTopLeft = 0 }
VideoObjects = {
  { Type = "sprite", Name = "hero_left", ID = 0, Pos = { 0.2, 0.55 }, Size = { 0.125, 0.333 }, Vis = "sprite",
    VisImage = "hero_idle", Timeline = { { Frame = 0, Pos = { 0.2, 0.55 }, IsVisible = 1 },
                                         { Frame = 59, Pos = { 0.6, 0.55 }, IsVisible = 1 } } },
}
)";

class PartSnowStoryboardTest : public rendertest::ImageFileTest {
 protected:
  void SetUp() override {
    m_Previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
    m_Graphics = static_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    ASSERT_NE(m_Graphics, nullptr);
    Graphics::SetScreenSize(1366, 768);
    // Images load at once, because the test reads the flakes' image pointers straight after
    // fetching the entry and compares textures from the first frame on.
    ui::SetImageLoadingDeferred(false);
    // Another suite's test may have put a stand-in video kind in its place.
    cutscene::VFXEntry::GetFactory().Register("video", &cutscene::Video::Create, true);
    std::filesystem::create_directories("cutscenes");
    std::filesystem::create_directories("effects");
    std::filesystem::copy_file(std::string(KL3_SOURCE_DIR) + "/demos/bms/data/cutscenes/snowfall.lua",
                               "cutscenes/snowfall.lua");
    // The temporary stream closes at the end of this statement, so the scene is complete on disk
    // before a storyboard loads it.
    std::ofstream("cutscenes/gate_scene.lua") << kGateScene;
    WriteImage("hero.png", gpu::eImageFileFormat::Png, std::vector<uint32_t>(16 * 16, 0xFF806040u), 16, 16, false);
    WriteImage("effects/flake.png", gpu::eImageFileFormat::Png, std::vector<uint32_t>(8 * 8, 0xFFFFFFFFu), 8, 8,
               true);
    ASSERT_NE(ui::SpriteSet::Instance().CreateSprite("hero_idle", "hero.png", 1, 0, false, false, 0, 0, false, -1,
                                                     false, false, 1, 1, false),
              nullptr);
    ASSERT_TRUE(cliptest::OpenStoryPanel());
    auto* step = new cutscene::StoryboardData;
    step->m_Name = "gate";
    step->m_Video = "gate_scene";
    // Without a fade in, only the fade out adds to the scene's two seconds in the frame count
    // below.
    step->m_FadeIn = 0.0f;
    ASSERT_TRUE(m_Steps.Add("gate", step));
  }
  // The board goes before the panels and caches, and the graphics device last, after the sprites
  // and resources that were made while it was up. The old working folder comes back at the end, so
  // that the temporary one is no longer in use when it is removed.
  void TearDown() override {
    m_Board.reset();
    ui::UIManager::Instance().RemoveAllPanels();
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    ui::SpriteSet::Instance().Clear();
    res::ResMan::Instance().DeleteAll();
    Graphics::Shutdown();
    std::filesystem::current_path(m_Previous);
  }

  NullGraphics* m_Graphics = nullptr;
  num::NamedSet<cutscene::StoryboardData*> m_Steps;
  std::unique_ptr<cutscene::VideoStoryboard> m_Board;
  std::filesystem::path m_Previous;
};

TEST_F(PartSnowStoryboardTest, TheSnowFallsOverTheGateSceneForTheWholeStep) {
  m_Board = std::make_unique<cutscene::VideoStoryboard>(&m_Steps);
  ASSERT_TRUE(m_Board->Start("gate"));
  ASSERT_NE(m_Board->GetVideo(), nullptr);
  cutscene::VFXEntry* snow = cutscene::VFXEntryCacheSet::Instance().Get("SnowVFX", "snowfall");
  ASSERT_NE(snow, nullptr);
  ASSERT_EQ(snow->GetEntryType(), "SnowVFX");
  // The cast is unchecked and relies on the entry type asserted just above.
  auto* layer = static_cast<cutscene::VFXSnowLayer*>(snow);
  ASSERT_EQ(layer->GetSnow()->m_Parts.size(), 2u);
  Image* near = layer->GetSnow()->m_Parts[0]->m_Sprite.GetImage();
  Image* far = layer->GetSnow()->m_Parts[1]->m_Sprite.GetImage();
  ASSERT_NE(near, nullptr);
  ASSERT_NE(far, nullptr);

  int frames = 0;
  // The cap of 60 frames, six seconds at 0.1 s each, ends the loop if the step never finishes.
  while (m_Board->GetIndex() == 0 && !m_Board->IsDone() && frames < 60) {
    m_Board->Tick(kDt);
    snow->Tick(kDt, false);
    m_Graphics->m_Calls.clear();
    m_Board->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    const size_t scene = m_Graphics->m_Calls.size();
    snow->Render(math::Vec2(0.0f, 0.0f), 1.0f);
    ++frames;
    // The tick that ends the step still counts as a frame, but its picture is not checked, since a
    // finished board need not draw the hero.
    if (m_Board->IsDone()) break;
    SCOPED_TRACE(frames);
    // The hero first, then only flakes above it.
    ASSERT_GE(scene, 1u);
    EXPECT_NE(m_Graphics->m_Calls[0].m_Textures[0], near);
    EXPECT_NE(m_Graphics->m_Calls[0].m_Textures[0], far);
    ASSERT_GT(m_Graphics->m_Calls.size(), scene);
    uint32_t flakes = 0;
    for (size_t i = scene; i < m_Graphics->m_Calls.size(); ++i) {
      const NullDrawCall& call = m_Graphics->m_Calls[i];
      EXPECT_TRUE(call.m_Textures[0] == near || call.m_Textures[0] == far);
      // A flake is two triangles, so six vertices: a call with 240 vertices adds 40 flakes.
      flakes += call.m_VertexCount / 6;
    }
    EXPECT_GT(flakes, 40u);  // the layers start spread over the screen
  }
  // The two-second scene and its half-second fade out.
  EXPECT_GE(frames, 20);
  // Two and a half seconds at 0.1 s a frame make 25 frames; the bounds leave five on either side
  // for rounding and for the frames that start and end the step.
  EXPECT_LE(frames, 30);
}

}  // namespace
