// UI cutscenes over a panel written to the test's folder, on the recording
// device with recording render targets and the null audio output: binding
// elements to widgets, the frame clock and its sounds, saving and loading
// back, drawing through the atlas cache, and playing inside a panel widget.
#include "engine/cutscene/ui_cutscene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/ui_panel_widget.h"
#include "engine/cutscene/vfx_entry_cache_set.h"
#include "engine/render/atlas_cache.h"
#include "tests/audio/audio_fixture.h"
#include "tests/cutscene/lua_text.h"
#include "tests/render/recording_image_cache.h"
#include "tests/ui/panel_test_support.h"
#include "tests/util/log_capture.h"

namespace {

using cutscene::UICutscene;
using cutscene::UICutsceneElement;
using math::Vec2;

// Plays through the null output and writes down every name asked for.
class CountingAudio : public testutil::TestAudio {
 public:
  // The name is noted before the call is passed on, so a request counts whatever the base device
  // returns.
  uint32_t PlaySampleByName(const std::string& name, float volume, float delay) override {
    played.push_back(name);
    return TestAudio::PlaySampleByName(name, volume, delay);
  }
  // Holds requests in order with repeats kept, so comparing it with a one-name list also proves
  // that a sound was asked for just once.
  std::vector<std::string> played;
};

// Widget positions are top left corners, while element positions are centres. The button at (0.4,
// 0.7) sized (0.2, 0.1) therefore has its centre at (0.5, 0.75), the point that later tests expect
// for the Play element.
const char* const kPanel = R"(
Panel = {
  Name = "anim", Pos = { 0, 0 }, Size = { 1, 1 },
  Children = {
    { Name = "button", Pos = { 0.4, 0.7 }, Size = { 0.2, 0.1 }, MouseOff = "ui_img/a.png" },
    { Name = "text", Pos = { 0.3, 0.1 }, Size = { 0.4, 0.08 }, MouseOff = "ui_img/a.png" },
    { Name = "image", Pos = { 0.45, 0.35 }, Size = { 0.1, 0.2 }, MouseOff = "ui_img/a.png" },
  },
}
)";

// Three bound elements and one naming a widget the panel lacks; keys for 1366 by 768.
std::string Scene(const std::string& settings = "UIFile = 'ui/anim.ui', NativeWidth = 1366, NativeHeight = 768") {
  // Title and Badge end at frame 30 and Ghost at 40, so Ghost alone sets the scene's length. Play
  // has only a Sound track, which makes it the element that must take position and size from its
  // widget. The settings text goes unchanged between the Lua braces, so it must be valid table
  // fields.
  return "UICutscene = { Settings = { " + settings + " }, Elements = {\n"
         "{ Name = 'Title', Widget = 'text', Timeline = {\n"
         "  { Name = 'Pos', Type = 1, Values = { { Frame = 0, Value = { 0.5, 0.0 } }, { Frame = 30, Value = { 0.5, 0.3 } } } },\n"
         "  { Name = 'Rotation', Type = 0, Values = { { Frame = 0, Value = 90 }, { Frame = 30, Value = 0 } } } } },\n"
         "{ Name = 'Badge', Widget = 'image', Additive = 1, Timeline = {\n"
         "  { Name = 'Size', Type = 1, Values = { { Frame = 0, Value = { 0.02, 0.04 } }, { Frame = 30, Value = { 0.1, 0.2 } } } },\n"
         "  { Name = 'Color', Type = 3, Values = { { Frame = 0, Value = { 1, 0, 0, 0.5 } }, { Frame = 30, Value = { 1, 1, 1, 1 } } } } } },\n"
         "{ Name = 'Play', Widget = 'button', Timeline = {\n"
         "  { Name = 'Sound', Type = 6, Values = { { Frame = 12, Value = 'whoosh.wav' } } } } },\n"
         "{ Name = 'Ghost', Widget = 'missing', Timeline = {\n"
         "  { Name = 'Pos', Type = 1, Values = { { Frame = 0, Value = { 0.1, 0.1 } }, { Frame = 40, Value = { 0.9, 0.9 } } } },\n"
         "  { Name = 'Sound', Type = 6, Values = { { Frame = 20, Value = 'ghost.wav' } } } } },\n"
         "} }\n";
}

class UICutsceneTest : public paneltest::PanelTest {
 protected:
  // The base set-up comes first because the graphics device it provides is used straight after.
  // The image and the panel file must exist before a test calls Load, since loading the scene
  // opens ui/anim.ui.
  void SetUp() override {
    PanelTest::SetUp();
    graphics->SetImageCachePool(std::make_unique<rendertest::RecordingPool>());
    Graphics::SetScreenSize(1366, 768);
    Atlas().ClearAll();
    // The panel widget test needs this: its intro and exit animations are created through the
    // entry factory, not by Load.
    cutscene::VFXEntry::GetFactory().Register("uianim", &UICutscene::Create, true);
    Solid("ui_img/a.png", 8, 8);
    File("ui/anim.ui", kPanel);
    sound::Mixer::Instance().UseOutput("null");
    m_Audio.Init("", false);
  }
  void TearDown() override {
    // The scene goes first, while the atlas, the audio device and the panels it refers to still
    // exist. The base class is torn down last for the same reason.
    m_Scene.reset();
    cutscene::VFXEntryCacheSet::Instance().Shutdown();
    Atlas().ClearAll();
    m_Audio.FreeDevice();
    // Loading a scene writes its native size to this global, so it is put back to keep later tests
    // from scaling their keys by 1366 by 768.
    cutscene::g_NativeSize = cutscene::NativeSize();
    PanelTest::TearDown();
  }
  static AtlasCache& Atlas() { return AtlasCache::Instance(); }

  // Each call replaces the scene. The new one is built before the old one is destroyed, so a test
  // that needs the old one gone first resets m_Scene itself. The scene is returned and kept even
  // when loading fails; m_Loaded tells the two cases apart.
  UICutscene* Load(const std::string& text) {
    m_Scene = std::make_unique<UICutscene>();
    m_Scene->SetAudioDevice(&m_Audio);
    testutil::LuaText lua(text);
    EXPECT_TRUE(lua.Ran());
    m_Loaded = lua.Ran() && m_Scene->LoadState(lua.State());
    return m_Scene.get();
  }
  // Names match without regard to case, so "title" and "BADGE" find Title and Badge. The element
  // still belongs to the scene.
  UICutsceneElement* Element(const char* name) const { return m_Scene->FindElement(name); }

  // The element quads one Render draws: centre, first uv, colour of each.
  std::vector<std::string> Quads(float seconds) {
    m_Scene->SetTime(seconds);
    // The device keeps recording across a whole test, so only calls added after this point belong
    // to the Render below.
    const size_t before = graphics->m_Calls.size();
    m_Scene->Render(Vec2(0.0f, 0.0f), 1.0f);
    std::vector<std::string> out;
    for (size_t i = before; i < graphics->m_Calls.size(); ++i) {
      const std::vector<Vertex2D>& v = graphics->m_Calls[i].m_Vertices2D;
      // An element is drawn as two triangles, six vertices, of which 0 and 2 are opposite corners.
      if (v.size() != 6) {
        out.push_back("not a quad");
        continue;
      }
      char line[160];
      // Both corners are rounded to a tenth of a pixel and the texture position to four decimals,
      // so lists from two runs can be compared as plain text without a tolerance.
      std::snprintf(line, sizeof(line), "%.1f,%.1f %.1f,%.1f %.4f,%.4f %08x", v[0].x, v[0].y, v[2].x, v[2].y, v[0].u,
                    v[0].v, v[0].colour);
      out.push_back(line);
    }
    return out;
  }

  std::unique_ptr<UICutscene> m_Scene;
  bool m_Loaded = false;
  // Declared after the scene and so destroyed before it, though the scene was handed its address.
  // That works because TearDown has already dropped the scene by then.
  CountingAudio m_Audio;
};

TEST_F(UICutsceneTest, ElementsBindTheirWidgetsAndOneNamingNoWidgetStaysUnbound) {
  Load(Scene());
  ASSERT_TRUE(m_Loaded);
  ASSERT_EQ(m_Scene->GetElements().size(), 4u);
  ASSERT_NE(m_Scene->GetHolder(), nullptr);
  ASSERT_NE(m_Scene->GetHolder()->m_Panel, nullptr);
  EXPECT_FALSE(m_Scene->GetHolder()->m_Panel->IsVisible()) << "a panel loaded for an animation is hidden";
  for (const char* name : {"title", "BADGE", "Play"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(Element(name), nullptr);
    EXPECT_TRUE(Element(name)->IsBound());
  }
  EXPECT_EQ(Element("Play")->GetWidget()->GetName(), "button");
  EXPECT_FALSE(Element("ghost")->IsBound());
  // One atlas entry for each bound widget; Ghost has no widget and takes none.
  EXPECT_EQ(Atlas().GetEntryCount(), 3u);
  EXPECT_EQ(m_Scene->m_FrameCount, 40) << "the longest element's last frame";

  // The unbound element still moves and sounds.
  m_Scene->SetTime(19.0f * 0.033333335f + 0.001f);
  m_Scene->Tick(0.034f, true);
  EXPECT_EQ(Element("ghost")->GetFrame(), 20);
  EXPECT_NEAR(Element("ghost")->m_Pos.x, 0.1f + 0.8f * 0.5f, 0.01f);
  EXPECT_EQ(m_Audio.played, std::vector<std::string>{"ghost.wav"});
}

TEST_F(UICutsceneTest, ALoadFailsWithoutTheRootTableOrWithoutRenderTargets) {
  {
    testutil::LogCapture log;
    // The text is valid Lua, so LoadState does run and it is the missing root table that makes it
    // fail.
    Load("Other = {}");
    EXPECT_FALSE(m_Loaded);
    EXPECT_EQ(log.Count(util::MSG_BADDATA, "No UICutscene table found"), 1);
  }
  {
    testutil::LogCapture log;
    graphics->SetRenderTargetsDisabled(true);
    Load(Scene());
    EXPECT_FALSE(m_Loaded);
    EXPECT_EQ(log.Count(util::MSG_ERROR, "This device doesn't support render-targets. UIAnim disabled"), 1);
    // The refusal comes before any element is built, so a failed load leaves no half-made scene.
    EXPECT_TRUE(m_Scene->GetElements().empty());
    graphics->SetRenderTargetsDisabled(false);
  }
}

TEST_F(UICutsceneTest, KeysWrittenOnAWiderScreenAreScaledToTheRenderSize) {
  Graphics::SetScreenSize(1024, 768);
  Load(Scene());
  ASSERT_TRUE(m_Loaded);
  m_Scene->SetTime(0.0f);
  // The screen is 1024 wide but the keys were written for 1366, so 0.1 becomes 0.1 * 1366 / 1024 =
  // 0.1334. Both heights are 768, which leaves y as it was.
  EXPECT_NEAR(Element("ghost")->m_Pos.x, 0.1f * 1366.0f / 1024.0f, 1e-4f);
  EXPECT_NEAR(Element("ghost")->m_Pos.y, 0.1f, 1e-4f);
  EXPECT_NEAR(Element("badge")->m_Size.x, 0.02f * 1366.0f / 1024.0f, 1e-4f);
  EXPECT_EQ(cutscene::g_NativeSize.m_Width, 1366.0f);
}

TEST_F(UICutsceneTest, UIFileNamesOutsideTheFileSystemAreRefused) {
  // An absolute path, a backslash and a climb through "..". The four backslashes become two in the
  // C++ string and a single one once Lua has read it.
  for (const char* name : {"/etc/anim.ui", "ui\\\\anim.ui", "ui/../../anim.ui"}) {
    SCOPED_TRACE(name);
    testutil::LogCapture log;
    Load(Scene(std::string("UIFile = '") + name + "'"));
    // Only the panel is lost: the scene still loads with its elements, but there is no holder and
    // nothing to bind to.
    EXPECT_TRUE(m_Loaded);
    EXPECT_EQ(m_Scene->GetHolder(), nullptr);
    EXPECT_EQ(log.Count(util::MSG_BADDATA, "Refused UI file name"), 1);
    EXPECT_FALSE(Element("title")->IsBound());
  }
}

TEST_F(UICutsceneTest, TheFrameClockStepsWholeFramesAndSoundsOnlyOnTheFrameItLandsOn) {
  Load(Scene());
  ASSERT_TRUE(m_Loaded);
  // The frame length is a hair over 1/30 s, so one second holds 29.99999 frames, and the clock
  // cuts that down to 29.
  m_Scene->SetTime(1.0f);
  for (UICutsceneElement* e : m_Scene->GetElements()) EXPECT_EQ(e->GetFrame(), 29) << e->m_Name;

  UICutsceneElement* play = Element("play");
  play->SetFrame(0);
  // Exactly one frame's time does not yet step; the clock moves on only when more than that has
  // gathered.
  play->Advance(0.033333335f);
  EXPECT_EQ(play->GetFrame(), 0);
  // Setting the frame also drops the time gathered so far. Had the 0.0333 s above been kept, the
  // next 0.05 s would have made two steps instead of one with 0.0167 s left.
  play->SetFrame(0);
  play->Advance(0.05f);
  EXPECT_EQ(play->GetFrame(), 1);
  EXPECT_NEAR(play->GetFrameTimeLeft(), 0.0167f, 1e-3f);

  m_Audio.played.clear();
  play->SetFrame(11);
  play->Advance(2.0f * 0.033333335f + 0.01f);
  EXPECT_EQ(play->GetFrame(), 13);
  EXPECT_TRUE(m_Audio.played.empty()) << "the step jumped over frame 12";
  play->SetFrame(11);
  play->Advance(0.04f);
  EXPECT_EQ(play->GetFrame(), 12);
  // About 0.0067 s is left from the step to frame 12, and 0.01 s more is still short of a frame.
  // The element stays on 12, and the sound must not be asked for again.
  play->Advance(0.01f);
  EXPECT_EQ(m_Audio.played, std::vector<std::string>{"whoosh.wav"});
}

TEST_F(UICutsceneTest, SavingFillsEmptyPosAndSizeTracksAndTheSavedSceneReplaysTheSameQuads) {
  Load(Scene());
  ASSERT_TRUE(m_Loaded);
  // This tick fills the atlas page before any quads are compared.
  m_Scene->Tick(0.0f, false);
  UICutsceneElement* play = Element("play");
  ASSERT_TRUE(play->GetTimeline().FindTimeline("Pos")->IsEmpty());
  // Bound with an empty Size track, the element keeps the widget's size.
  EXPECT_NEAR(play->m_Size.x, 0.2f, 1e-5f);
  EXPECT_NEAR(play->m_Size.y, 0.1f, 1e-5f);
  // The quads are taken before saving, because SaveState adds keys to the live tracks. The last
  // time lies 0.02 s past one second, since exactly one second would still be frame 29.
  const std::vector<std::string> f0 = Quads(0.0f), f15 = Quads(0.5f), f30 = Quads(1.0f + 0.02f);

  script::WriteLua writer;
  writer.OpenMemory();
  ASSERT_TRUE(m_Scene->SaveState(writer));
  const std::string text = testutil::WrittenText(writer);
  math::Vec2 pos;
  EXPECT_TRUE(play->GetTimeline().GetVec2("Pos", 0, pos)) << "the live track gained a key at frame 0";
  EXPECT_NEAR(pos.x, 0.5f, 1e-5f);
  EXPECT_NEAR(pos.y, 0.75f, 1e-5f);
  EXPECT_NE(text.find("UIFile"), std::string::npos);

  // The old scene is dropped first so that its atlas entries are gone and the reload packs from an
  // empty atlas. The quads hold texture positions, so a different packing would make them unequal.
  m_Scene.reset();
  Load(text);
  ASSERT_TRUE(m_Loaded) << text;
  ASSERT_EQ(m_Scene->GetElements().size(), 4u);
  m_Scene->Tick(0.0f, false);
  EXPECT_EQ(Quads(0.0f), f0);
  EXPECT_EQ(Quads(0.5f), f15);
  EXPECT_EQ(Quads(1.0f + 0.02f), f30);
}

TEST_F(UICutsceneTest, WidgetsAreDrawnIntoAPageOnlyOnRepackAndEachElementIsOneTintedQuad) {
  Load(Scene());
  ASSERT_TRUE(m_Loaded);
  size_t before = graphics->m_Calls.size();
  m_Scene->Tick(0.0f, false);
  EXPECT_EQ(graphics->m_Calls.size() - before, 3u) << "each bound widget drawn once into the page";
  ASSERT_EQ(Atlas().GetPages().size(), 1u);
  const AtlasCache::AtlasPage& page = *Atlas().GetPages()[0];
  ASSERT_NE(page.target, nullptr);
  EXPECT_EQ(page.target->m_Width, 2048u);
  EXPECT_EQ(page.target->m_Height, 2048u);
  before = graphics->m_Calls.size();
  m_Scene->Tick(0.0f, false);
  EXPECT_EQ(graphics->m_Calls.size(), before) << "no repack, no drawing";
  // Refresh makes the next tick draw the widgets again although none of them changed.
  m_Scene->Refresh();
  m_Scene->Tick(0.0f, false);
  EXPECT_EQ(graphics->m_Calls.size() - before, 3u);

  m_Scene->SetTime(0.0f);
  before = graphics->m_Calls.size();
  m_Scene->Render(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(graphics->m_Calls.size() - before, 3u) << "the unbound element draws nothing";
  // Quads come in element order, so Title is the first call and Badge the second.
  const NullDrawCall& title = graphics->m_Calls[before];
  const NullDrawCall& badge = graphics->m_Calls[before + 1];
  const AtlasCache::AtlasEntry* entry = Element("title")->GetEntry();
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(title.m_Vertices2D.size(), 6u);
  EXPECT_FLOAT_EQ(title.m_Vertices2D[0].u, entry->texMin.x);
  EXPECT_FLOAT_EQ(title.m_Vertices2D[0].v, entry->texMin.y);
  EXPECT_FLOAT_EQ(title.m_Vertices2D[2].u, entry->texMax.x);
  // The text widget is 0.4 * 1366 = 546.4 pixels wide, about 0.267 of the 2048 page; two texels of
  // slack allow for rounding.
  EXPECT_NEAR(entry->texMax.x - entry->texMin.x, (0.4f * 1366.0f) / 2048.0f, 2.0f / 2048.0f);
  // Turned a quarter: the quad's first corner is not its widget's top left any more.
  const float cx = 0.5f * 1366.0f, cy = 0.0f;
  // Half the widget is 273.2 by 30.7 pixels. A quarter turn swaps the two, so the corner lies
  // about 30.7 from the centre across and 273.2 down or up.
  const float hw = 0.2f * 1366.0f, hh = 0.04f * 768.0f;
  EXPECT_NEAR(std::fabs(title.m_Vertices2D[0].x - cx), hh, 2.0f);
  EXPECT_NEAR(std::fabs(title.m_Vertices2D[0].y - cy), hw, 2.0f);
  EXPECT_EQ(badge.m_Vertices2D[0].colour & 0x00FFFFFFu, 0x00FF0000u) << "red, from the Color track";
  // The Color key's alpha of 0.5 is 127.5 of 255, and either rounding is accepted.
  EXPECT_NEAR(static_cast<float>(badge.m_Vertices2D[0].colour >> 24), 127.5f, 1.0f);
  EXPECT_EQ(badge.m_RenderStates[7], 3) << "additive blending";
  EXPECT_NE(title.m_RenderStates[7], 3);
}

TEST_F(UICutsceneTest, HitTestsFollowTheTurnedOutlineLastDrawn) {
  Load(Scene());
  ASSERT_TRUE(m_Loaded);
  m_Scene->SetTime(0.0f);
  // Hit tests use the outlines left by the last drawing, so the scene must be drawn before
  // ElementAt or HitTest is asked.
  m_Scene->RenderEditor(Vec2(0.0f, 0.0f), 1.0f);
  // The caption stands turned a quarter about (0.5, 0): tall and narrow.
  EXPECT_EQ(m_Scene->ElementAt(Vec2(0.5f, 0.15f)), Element("title"));
  // Turned, the caption reaches only 30.7 / 1366 = 0.022 to each side of x 0.5, so 0.65 misses it;
  // unturned it would reach to 0.7. Down the screen it now reaches 273.2 / 768 = 0.356, which is
  // why y 0.15 hit above.
  EXPECT_EQ(m_Scene->ElementAt(Vec2(0.65f, 0.01f)), nullptr) << "inside the unturned box only";
  EXPECT_EQ(m_Scene->ElementAt(Vec2(0.5f, 0.75f)), Element("play"));
  EXPECT_TRUE(m_Scene->HitTest(Vec2(0.1f, 0.1f), false)) << "the unbound element has an outline too";
  EXPECT_FALSE(m_Scene->HitTest(Vec2(0.98f, 0.98f), false));
}

TEST_F(UICutsceneTest, AStartAfterItsPanelWasDeletedBindsTheReloadedPanel) {
  Load(Scene());
  ASSERT_TRUE(m_Loaded);
  m_Scene->Stop();  // as the caches do when it is handed back
  Manager().RemoveAllPanels();
  // The holder and the elements still refer to the removed panel and its widgets, so Start has to
  // load the panel again and look up each widget anew before anything is drawn.
  m_Scene->Start();
  ASSERT_NE(m_Scene->GetHolder()->m_Panel, nullptr);
  EXPECT_TRUE(Manager().IsPanel(m_Scene->GetHolder()->m_Panel));
  EXPECT_TRUE(Element("title")->IsBound());
  EXPECT_EQ(Element("title")->GetWidget()->GetRoot(), m_Scene->GetHolder()->m_Panel);
  m_Scene->Tick(0.0f, false);
  EXPECT_EQ(Atlas().GetEntryCount(), 3u);
}

TEST_F(UICutsceneTest, PlayingTwiceHoldsOneEntryPerWidgetAndTheNextSceneDrawsTheLivePanel) {
  Load(Scene());
  ASSERT_TRUE(m_Loaded);
  m_Scene->Start();
  // A second Start without a Stop must not count the widget again, or the single Stop below would
  // leave entries behind in the atlas.
  m_Scene->Start();
  EXPECT_EQ(Element("title")->GetEntry()->useCount, 1);
  m_Scene->Stop();
  EXPECT_EQ(Atlas().GetEntryCount(), 0u) << "no entry outlives the scene that took it";
  // Entries an older scene still holds are handed to the widgets of a panel loaded again.
  UICutscene* older = m_Scene.release();
  older->Start();
  Manager().RemoveAllPanels();
  Load(Scene());
  ASSERT_TRUE(m_Loaded);
  ui::UIWidget* title = Element("title")->GetWidget();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetRoot(), m_Scene->GetHolder()->m_Panel);
  // The entry was taken for a widget that went with the old panel. It is handed to the new widget
  // instead of being added twice, so the count below stays at 3 with two scenes alive.
  EXPECT_EQ(Element("title")->GetEntry()->owner, title);
  m_Scene->Tick(0.0f, false);
  EXPECT_EQ(Atlas().GetEntryCount(), 3u);
  delete older;
}

TEST_F(UICutsceneTest, TheKeysToggleLoopingAndPausingAndRestart) {
  Load(Scene());
  ASSERT_TRUE(m_Loaded);
  // The starting values are read, not assumed, so the test holds whatever the defaults are.
  const bool looping = m_Scene->m_Looping, paused = m_Scene->m_Paused;
  m_Scene->OnKeyDown(76);
  EXPECT_NE(m_Scene->m_Looping, looping);
  m_Scene->OnKeyDown(80);
  EXPECT_NE(m_Scene->m_Paused, paused);
  m_Scene->SetTime(0.5f);
  m_Scene->OnKeyDown(82);
  EXPECT_EQ(m_Scene->m_Time, 0.0f);
  EXPECT_EQ(Element("title")->GetFrame(), 0);
}

TEST_F(UICutsceneTest, ReorderKeepsTheNamedElementsInOrderAndDeletesTheRest) {
  Load(Scene());
  ASSERT_TRUE(m_Loaded);
  // Case is ignored, and a name that fits no element is skipped. Badge and Ghost are not listed
  // and get deleted; Ghost never had an atlas entry, so the count falls only from 3 to 2.
  m_Scene->ReorderElements({"PLAY", "title", "nobody"});
  ASSERT_EQ(m_Scene->GetElements().size(), 2u);
  EXPECT_EQ(m_Scene->GetElements()[0]->m_Name, "Play");
  EXPECT_EQ(m_Scene->GetElements()[1]->m_Name, "Title");
  EXPECT_EQ(Atlas().GetEntryCount(), 2u) << "the deleted element gave its atlas entry back";
}

TEST_F(UICutsceneTest, APanelWidgetPlaysItsShowAndHideAnimationsToTheEnd) {
  // Must come before AddPanel, since the maker registered here is what turns Type 'panel' into a
  // UIPanelWidget; otherwise the cast below gives null.
  ui::RegisterPanelWidget();
  File("cutscenes/slide.lua", Scene());
  File("ui/host.ui",
       "Panel = { Name = 'host', Type = 'panel', Pos = { 0, 0 }, Size = { 1, 1 }, IntroAnim = 'slide', ExitAnim = 'slide',"
       " Children = { { Name = 'text', Pos = { 0.3, 0.1 }, Size = { 0.4, 0.08 } } } }");
  auto* host = dynamic_cast<ui::UIPanelWidget*>(Manager().AddPanel("ui/host.ui"));
  ASSERT_NE(host, nullptr);
  // Starts hidden so that Show has something to change. The Exit round then relies on the Intro
  // round having left the panel visible.
  host->SetVisible(false);
  for (const int32_t mode : {ui::ePanelAnimMode::Intro, ui::ePanelAnimMode::Exit}) {
    SCOPED_TRACE(mode);
    if (mode == ui::ePanelAnimMode::Intro) host->Show();
    else host->Hide();
    ASSERT_TRUE(host->IsPlaying());
    EXPECT_TRUE(host->IsVisible());
    EXPECT_EQ(host->m_Animation->GetEntryType(), "UIAnim");
    EXPECT_EQ(host->m_Animation->m_FrameCount, 40);
    int ticks = 0;
    // The limit of 100 turns an animation that never ends into a failed count instead of a hang.
    while (host->IsPlaying() && ticks < 100) {
      host->Tick(0.04f);
      ++ticks;
    }
    // 40 frames of 1/30 s at 0.04 s a tick: after 32 ticks the clock stands in
    // frame 38.4 (39 rounded up), after 33 in 39.6, which rounds up to the length.
    EXPECT_EQ(ticks, 33);
    // Hide does not take the panel off screen at once: it was still visible while playing above,
    // and disappears only when the exit animation is over.
    EXPECT_EQ(host->IsVisible(), mode == ui::ePanelAnimMode::Intro);
  }
  // The manager is shared by the whole program, so the maker is taken out again for the tests that
  // follow.
  ui::UIManager::Instance().SetWidgetMaker(ui::eWidgetKind::Panel, nullptr);
}

}  // namespace
