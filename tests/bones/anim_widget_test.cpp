// The animation widgets on the recording device: the vector-animation widget's
// picks per pointer state, its clip end, failed names and placement, and the
// biped widget's anchor, fitted scale and re-layout; both kinds' keys through
// save and load, and their clones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/bones/biped_animation_set.h"
#include "engine/bones/ui_anim_widgets.h"
#include "engine/bones/ui_biped_widget.h"
#include "engine/bones/ui_vanim_widget.h"
#include "engine/bones/vanim_cache.h"
#include "engine/bones/vanim_data.h"
#include "tests/bones/biped_support.h"
#include "tests/bones/vanim_support.h"
#include "tests/ui/panel_test_support.h"

namespace {

using math::Vec2;
using ui::UIBipedWidget;
using ui::UIVAnimWidget;
using vanimtest::kQuadIndices;
using vanimtest::Object;
using vanimtest::QuadFrame;

constexpr float kFrame = 1.0f / 30.0f;

// Installs the animation widgets' makers over the panel fixture and packs four animations that the
// tests name in their keys. The screen is 1000 by 500 px here, so a UI position of (0.2, 0.2) is
// pixel (200, 100).
class AnimWidgetTest : public paneltest::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    bones::VAnimScreen::SetSmallScreenFactors(1.0f, 1.0f);
    bones::InstallAnimationWidgets();
    Solid("t.png", 10, 20);
    // Animations of three frames (0.1 s) each; "wd" has six. Names of this
    // suite only, since the cache keeps what it decoded.
    bones::VAnimFile pack;
    // The frames are all the same 20 px quad, so the tests tell animations apart by name and clock
    // and not by what is drawn.
    for (const auto& [name, frames] : {std::pair{"wa", 3}, {"wb", 3}, {"wc", 3}, {"wd", 6}}) {
      std::vector<std::string> list;
      for (int i = 0; i < frames; ++i) list.push_back(QuadFrame("t.png", 0, 0, 0, 20, 20));
      ASSERT_TRUE(pack.AddLua(m_Dir.Write(std::string(name) + ".va1",
                                          "VA1Objects = {\n" + Object("q", kQuadIndices, 6, 4, list) + "}\n")));
    }
    // The sources reach the cache through a pack on disk; once that is loaded, a widget finds them
    // by their bare names.
    ASSERT_TRUE(pack.Save(m_Dir / "widgets.p2k"));
    ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak(m_Dir / "widgets.p2k", false));
  }
  void TearDown() override {
    // Clears the makers of the two kinds built here before the panel fixture is torn down, so that
    // none is left behind for other tests.
    Manager().SetWidgetMaker(ui::eWidgetKind::VAnim, nullptr);
    Manager().SetWidgetMaker(ui::eWidgetKind::Biped, nullptr);
    PanelTest::TearDown();
  }

  // The widget the factory made, as the class its kind should have.
  template <typename Kind>
  static std::unique_ptr<Kind> As(std::unique_ptr<ui::UIWidget> w) {
    // Ownership moves only when the cast succeeds. On a mismatch w still owns the widget and
    // deletes it, and the caller gets null, which the tests stop on.
    auto* typed = dynamic_cast<Kind*>(w.get());
    EXPECT_NE(typed, nullptr) << "the factory makes the kind's class";
    if (typed) w.release();
    return std::unique_ptr<Kind>(typed);
  }
  std::unique_ptr<UIVAnimWidget> VAnim(const std::string& keys) {
    // The box is the same for every vector-animation widget: from (0.2, 0.2) to (0.6, 0.4), centre
    // (0.4, 0.3). Later positions are worked out from it. Empty keys leave a trailing comma, which
    // a Lua table allows.
    return As<UIVAnimWidget>(FromTable("{ Type = 'vanim', Name = 'v', Pos = { 0.2, 0.2 }, Size = { 0.4, 0.2 }, " +
                                       keys + " }"));
  }
  std::unique_ptr<UIBipedWidget> Biped(const std::string& keys) {
    // No box is given here, so a test that checks placement has to pass Pos and Size in its keys.
    return As<UIBipedWidget>(FromTable("{ Type = 'Biped', Name = 'b', " + keys + " }"));
  }
  // The widget a saved table loads into.
  template <typename Kind>
  std::unique_ptr<Kind> Reloaded(const std::string& saved) {
    return As<Kind>(FromTable("{\n" + saved + "}"));
  }
  // A biped animation of this test's own name.
  std::string LoadBiped(const std::string& bones) {
    // The set is shared by the process and takes its names from file names, so the running test's
    // name keeps the animations of different tests apart. A second call in one test would meet a
    // name already present and be skipped.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    EXPECT_TRUE(bones::BipedAnimationSet::Instance().AddAnimationLua(m_Dir.Write(name + ".sbp", bipedtest::Source(bones))));
    return name;
  }
};

TEST_F(AnimWidgetTest, VAnimKeysSurviveSaveAndLoad) {
  auto w = VAnim("VAnimMouseOff = 'wa|wb', VAnimMouseClick = 'wd', Looping = false, VideoScale = 2, "
                 "RenderType = 'RenderAtPos', Tip = 'tip_v'");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetType(), ui::eWidgetKind::VAnim);
  // The lists are indexed by visual state: 0 normal, 1 pointed at, 2 pressed. A bar separates
  // names on load just as a comma does, but the save below writes commas only.
  EXPECT_EQ(w->m_StateAnims[0].m_Entries.size(), 2u);
  EXPECT_TRUE(w->m_StateAnims[1].m_Entries.empty());
  EXPECT_FALSE(w->m_Looping);
  EXPECT_FLOAT_EQ(w->m_VideoScale, 2.0f);
  EXPECT_EQ(w->m_RenderType, UIVAnimWidget::kRenderAtPos);
  const std::string saved = Saved(*w);
  EXPECT_NE(saved.find("VAnimMouseOff = \"wa, wb\""), std::string::npos) << saved;
  EXPECT_EQ(saved.find("VAnimMouseOver"), std::string::npos) << "an empty list is not written";
  // The keys are written in a fixed order, and the comparison of whole saved texts below depends
  // on that.
  EXPECT_LT(saved.find("RenderType"), saved.find("Looping"));
  EXPECT_LT(saved.find("Looping"), saved.find("VideoScale"));
  auto again = Reloaded<UIVAnimWidget>(saved);
  ASSERT_NE(again, nullptr);
  // Saving the reloaded widget must give the same text, which catches a key that is written but
  // not read back.
  EXPECT_EQ(Saved(*again), saved);
  EXPECT_EQ(again->m_Tip, "tip_v");

  // Defaults write only the render type.
  auto plain = VAnim("");
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->m_Looping);
  EXPECT_FLOAT_EQ(plain->m_VideoScale, 1.0f);
  const std::string text = Saved(*plain);
  EXPECT_NE(text.find("RenderType = \"RenderAtCenter\""), std::string::npos) << text;
  // The last key is the common start of the three list names, so one search covers all the states.
  for (const char* key : {"Looping", "VideoScale", "VAnimMouse"}) EXPECT_EQ(text.find(key), std::string::npos) << key;

  // Only the exact spelling 'RenderAtPos' gives type 0. Another case, an unknown word or a missing
  // key falls to 1, the centre.
  const struct {
    const char* key;
    int32_t type;
  } names[] = {{"RenderType = 'RenderAtPos'", 0}, {"RenderType = 'renderatpos'", 1},
               {"RenderType = 'RenderAtCenter'", 1}, {"RenderType = 'anything'", 1}, {"", 1}};
  for (const auto& n : names) {
    auto v = VAnim(n.key);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_RenderType, n.type) << n.key;
  }
}

TEST_F(AnimWidgetTest, PointerStatesPickFromTheirListsOrKeepTheAnimation) {
  // Each step: the visual state, whether the animation starts again and
  // which animations it may be then.
  struct Step {
    int32_t state;
    bool restarts;
    std::set<std::string> names;
  };
  // No case ticks more than five times 0.01 s, which is half of a 0.1 s clip, so a clip end cannot
  // cause a restart here.
  const struct {
    const char* keys;
    std::vector<Step> steps;
  } cases[] = {
      // Only the normal state has a list: pointing at it and pressing keep it.
      {"VAnimMouseOff = 'wa, wb'",
       {{0, true, {"wa", "wb"}}, {1, false, {}}, {2, false, {}}, {1, false, {}}, {0, false, {}}}},
      {"VAnimMouseOff = 'wa', VAnimMouseOver = 'wc', VAnimMouseClick = 'wd'",
       {{0, true, {"wa"}}, {1, true, {"wc"}}, {2, true, {"wd"}},
        // The release (pressed back to over) goes on with the pressed one.
        {1, false, {}}, {0, true, {"wa"}}}},
      // A state listing what plays now keeps it.
      {"VAnimMouseOff = 'wa', VAnimMouseOver = 'wa, wc'", {{0, true, {"wa"}}, {1, false, {}}, {0, false, {}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    auto w = VAnim(c.keys);
    ASSERT_NE(w, nullptr);
    // The name is carried from step to step because a list of two may start with either; a step
    // that keeps the animation is checked against what was really picked.
    std::string playing;
    for (const Step& s : c.steps) {
      const float before = w->m_Instance.GetTime();
      // Sets the state directly, without pointer events; the change of animation is only seen
      // after the tick that follows.
      w->SetStateRaw(s.state);
      ASSERT_TRUE(w->Tick(0.01f));
      if (s.restarts) {
        // A restart puts the clock at zero before the tick's own 0.01 s is added. An animation
        // that goes on shows the earlier time plus 0.01 instead.
        EXPECT_NEAR(w->m_Instance.GetTime(), 0.01f, 1e-6f) << "state " << s.state;
        EXPECT_EQ(s.names.count(w->m_Instance.GetName()), 1u) << w->m_Instance.GetName();
        playing = w->m_Instance.GetName();
      } else {
        EXPECT_NEAR(w->m_Instance.GetTime(), before + 0.01f, 1e-6f) << "state " << s.state;
        EXPECT_EQ(w->m_Instance.GetName(), playing);
      }
    }
  }
}

TEST_F(AnimWidgetTest, ReleasingTheButtonDoesNotRestartTheAnimation) {
  auto w = VAnim("VAnimMouseOff = 'wa', VAnimMouseOver = 'wc', VAnimMouseClick = 'wd'");
  ASSERT_NE(w, nullptr);
  // This point lies in the box of 0.2 to 0.6 by 0.2 to 0.4, while the move below comes from (0.9,
  // 0.9) outside it. Here the states come from pointer events and not from SetStateRaw.
  const Vec2 inside(0.3f, 0.3f);
  w->OnMouseMove(Vec2(0.9f, 0.9f), inside);
  w->Tick(0.01f);
  EXPECT_EQ(w->m_Instance.GetName(), "wc");
  w->OnMousePress(inside, false);
  // Held down, it shows the pressed state since that state has a list.
  w->OnMouseDown(inside, 0);
  ASSERT_EQ(w->m_VisualState, 2);
  w->Tick(0.01f);
  EXPECT_EQ(w->m_Instance.GetName(), "wd");
  w->OnMouseRelease(inside, false);
  // The visual state does go back to pointed at, and that state has a list of its own; only the
  // animation is held.
  EXPECT_EQ(w->m_VisualState, 1);
  w->Tick(0.01f);
  EXPECT_EQ(w->m_Instance.GetName(), "wd");
  // Two ticks of 0.01 s have run since 'wd' started. A restart at the release would leave 0.01.
  EXPECT_NEAR(w->m_Instance.GetTime(), 0.02f, 1e-6f);
}

TEST_F(AnimWidgetTest, RandomPicksCoverTheStatesListOnly) {
  // A fixed seed makes the picks repeat from run to run. With even picks, 60 draws miss one of
  // three names with a chance of about 3 x (2/3)^60, or 1e-10.
  std::srand(7);
  auto w = VAnim("VAnimMouseOff = 'wa, wb, wc'");
  ASSERT_NE(w, nullptr);
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    // The flag forces a new pick at the next tick though the state has not changed, and a tick of
    // zero length picks without moving the clock.
    w->m_RestartPending = true;
    w->Tick(0.0f);
    seen.insert(w->m_Instance.GetName());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"wa", "wb", "wc"}));
  // An empty list of the current state falls back on the normal one; no
  // lists at all clear the animation.
  w->SetStateRaw(1);
  w->m_RestartPending = true;
  w->Tick(0.0f);
  // State 1 has no list, so the name has to be one of those seen from the normal list.
  EXPECT_EQ(seen.count(w->m_Instance.GetName()), 1u);
  auto none = VAnim("");
  ASSERT_NE(none, nullptr);
  // A widget without an animation still ticks and returns true; false is for one that is hidden or
  // under an inactive parent.
  EXPECT_TRUE(none->Tick(0.1f));
  EXPECT_EQ(none->m_Instance.GetAnimation(), nullptr);
  EXPECT_FALSE(none->HasImage(0));
  EXPECT_TRUE(w->HasImage(0));
  // HasImage answers for the state's own list: false for state 1, even though the tick above fell
  // back on the normal list.
  EXPECT_FALSE(w->HasImage(1));
}

TEST_F(AnimWidgetTest, AFailedNameIsLoggedOnceAndNotTriedAgain) {
  auto w = VAnim("VAnimMouseOff = 'wa', VAnimMouseOver = 'nothing_here'");
  ASSERT_NE(w, nullptr);
  // The normal animation has to play first, so that the failure below has something to clear.
  w->Tick(0.01f);
  ASSERT_EQ(w->m_Instance.GetName(), "wa");
  w->SetStateRaw(1);
  w->Tick(0.01f);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Cannot load animation nothing_here"), 1);
  EXPECT_EQ(w->m_Instance.GetAnimation(), nullptr) << "the failure clears the animation";
  // The name is remembered in the widget, and this is what keeps the second pick further down from
  // loading and logging again.
  EXPECT_EQ(w->m_FailedNames, std::vector<std::string>{"nothing_here"});

  w->SetStateRaw(0);
  w->Tick(0.01f);
  // Back in the normal state 'wa' starts afresh, since the failure had cleared it. Its clock
  // stands at 0.01 s.
  ASSERT_EQ(w->m_Instance.GetName(), "wa");
  // Picked again: nothing changes and nothing is logged.
  w->SetStateRaw(1);
  w->Tick(0.01f);
  w->RefreshImages(false);
  EXPECT_EQ(w->m_Instance.GetName(), "wa");
  // The second visit to the failed state leaves 'wa' running, so the clock reads 0.01 + 0.01. The
  // first visit cleared the animation; later ones do not.
  EXPECT_NEAR(w->m_Instance.GetTime(), 0.02f, 1e-6f);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "Cannot load animation"), 1);
}

TEST_F(AnimWidgetTest, TheClipEndFiresOnceAndLoopingPicksAgain) {
  for (const bool looping : {true, false}) {
    SCOPED_TRACE(looping);
    auto w = VAnim(std::string("VAnimMouseOff = 'wa', Looping = ") + (looping ? "true" : "false"));
    ASSERT_NE(w, nullptr);
    // The log belongs to the fixture and still holds the first round's events, so it is emptied
    // for each round.
    m_Log.lines.clear();
    w->SetEventHandler(ui::eWidgetEvent::ClipEnded, m_Log.Handler());
    w->Tick(0.05f);
    EXPECT_TRUE(m_Log.lines.empty());
    // The clock would reach 0.05 + 0.06 = 0.11 s, past the clip's 0.1 s, so this tick reports the
    // end.
    w->Tick(0.06f);
    EXPECT_EQ(m_Log.lines, std::vector<std::string>{"v:clip_ended"});
    EXPECT_EQ(w->m_RestartPending, looping);
    w->Tick(0.01f);
    // Looping restarts at the tick after the end, not within the tick that reached it, so the
    // clock shows 0.01. Without looping it stays at the clip's end, 0.1.
    EXPECT_NEAR(w->m_Instance.GetTime(), looping ? 0.01f : 0.1f, 1e-6f);
    // From 0.01 s this goes to 0.21, twice the clip's length, yet a looping widget reports one
    // more end and not two. The one that stopped reports nothing more.
    w->Tick(0.2f);
    EXPECT_EQ(m_Log.lines.size(), looping ? 2u : 1u);
  }

  // Hidden, or under an inactive parent, time stands still.
  auto w = VAnim("VAnimMouseOff = 'wa'");
  ASSERT_NE(w, nullptr);
  w->Tick(0.01f);
  w->SetVisible(false);
  EXPECT_FALSE(w->Tick(0.03f));
  w->SetVisible(true);
  auto parent = VAnim("");
  ASSERT_NE(parent, nullptr);
  w->m_Parent = parent.get();
  parent->SetActive(false);
  EXPECT_FALSE(w->Tick(0.03f));
  // The parent is declared after w and is destroyed first, so the raw pointer is dropped before it
  // can dangle.
  w->m_Parent = nullptr;
  // Only the first tick counted: both ticks of 0.03 s returned false and left the clock alone.
  EXPECT_NEAR(w->m_Instance.GetTime(), 0.01f, 1e-6f);
}

TEST_F(AnimWidgetTest, BothRenderTypesPutTheOriginOnTheAnchor) {
  // The quad's corner at (0, 0) px is the animation's origin; its opposite
  // corner is 20 px away, mirrored left, times the video scale.
  const struct {
    const char* type;
    float scale;
    Vec2 offset;
    Vec2 anchor;  // UI units
  } cases[] = {
      {"RenderAtPos", 1.0f, {0.0f, 0.0f}, {0.2f, 0.2f}},
      {"RenderAtCenter", 1.0f, {0.0f, 0.0f}, {0.4f, 0.3f}},
      {"RenderAtCenter", 2.0f, {0.0f, 0.0f}, {0.4f, 0.3f}},
      {"RenderAtPos", 2.0f, {0.1f, 0.05f}, {0.1f, 0.15f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " x" + std::to_string(c.scale));
    auto w = VAnim(std::string("VAnimMouseOff = 'wa', RenderType = '") + c.type +
                   "', VideoScale = " + std::to_string(c.scale));
    ASSERT_NE(w, nullptr);
    // The animation is picked in a tick, so without this one there would be nothing to draw. Zero
    // length keeps it on its first frame.
    w->Tick(0.0f);
    graphics->m_Calls.clear();
    w->RenderAt(c.offset, 1.0f, false);
    ASSERT_EQ(graphics->m_Calls.size(), 1u);
    const std::vector<Vertex2D>& v = graphics->m_Calls[0].m_Vertices2D;
    ASSERT_EQ(v.size(), 4u);
    // The offset is taken off the anchor. In the last case Pos (0.2, 0.2) less (0.1, 0.05) gives
    // (0.1, 0.15), which is pixel (100, 75).
    EXPECT_NEAR(v[0].x, c.anchor.x * 1000.0f, 0.01f);
    EXPECT_NEAR(v[0].y, c.anchor.y * 500.0f, 0.01f);
    // The far corner is expected 19.9 px out per unit of scale, to the left and down. In the last
    // case, at scale 2, that is x 100 - 39.8 = 60.2 and y 75 + 39.8 = 114.8.
    EXPECT_NEAR(v[3].x, c.anchor.x * 1000.0f - 19.9f * c.scale, 0.01f);
    EXPECT_NEAR(v[3].y, c.anchor.y * 500.0f + 19.9f * c.scale, 0.01f);
  }

  // Children go over the animation once more.
  auto w = VAnim("VAnimMouseOff = 'wa', Children = { { Name = 'c', Size = { 0.1, 0.1 }, MouseOff = 't.png' } }");
  ASSERT_NE(w, nullptr);
  w->Tick(0.0f);
  graphics->m_Calls.clear();
  w->Render(false);
  // The calls come as child, animation, child. Without a RenderType the animation sits on the
  // box's centre, x 0.4 or 400 px.
  ASSERT_EQ(graphics->m_Calls.size(), 3u);
  ASSERT_EQ(graphics->m_Calls[1].m_Vertices2D.size(), 4u);
  EXPECT_NEAR(graphics->m_Calls[1].m_Vertices2D[0].x, 400.0f, 0.01f) << "the animation between the child's drawings";
  ASSERT_FALSE(graphics->m_Calls[0].m_Vertices2D.empty());
  ASSERT_EQ(graphics->m_Calls[2].m_Vertices2D.size(), graphics->m_Calls[0].m_Vertices2D.size());
  EXPECT_FLOAT_EQ(graphics->m_Calls[2].m_Vertices2D[0].x, graphics->m_Calls[0].m_Vertices2D[0].x);
  // The child starts well left of 400 px, so the outer two calls cannot be mistaken for the
  // animation.
  EXPECT_LT(graphics->m_Calls[0].m_Vertices2D[0].x, 350.0f);
}

TEST_F(AnimWidgetTest, ClonesCopyTheSettingsAndMediaChangesKeepTheClock) {
  // Looping is given as the number 0, which has to read as false although Lua itself counts 0 as
  // true.
  auto w = VAnim("VAnimMouseOff = 'wa', VAnimMouseOver = 'nothing_here', Looping = 0, VideoScale = 3, "
                 "RenderType = 'RenderAtPos'");
  ASSERT_NE(w, nullptr);
  // The visit to state 1 records the failed name, so that the clone has one to copy. After it 'wa'
  // runs for 0.01 + 0.02 = 0.03 s, the time checked after the refresh below.
  w->SetStateRaw(1);
  w->Tick(0.01f);
  w->SetStateRaw(0);
  w->Tick(0.01f);
  w->Tick(0.02f);
  std::unique_ptr<ui::UIWidget> made(w->CreateNew());
  auto* copy = dynamic_cast<UIVAnimWidget*>(made.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetType(), ui::eWidgetKind::VAnim);
  // A clone gets a name of its own instead of sharing the original's.
  EXPECT_NE(copy->GetName(), "v");
  EXPECT_EQ(copy->m_StateAnims[0].Join(), "wa");
  EXPECT_EQ(copy->m_StateAnims[1].Join(), "nothing_here");
  // With the failures copied, the clone does not try the missing animation again.
  EXPECT_EQ(copy->m_FailedNames, w->m_FailedNames);
  EXPECT_FALSE(copy->m_Looping);
  EXPECT_FLOAT_EQ(copy->m_VideoScale, 3.0f);
  EXPECT_EQ(copy->m_RenderType, UIVAnimWidget::kRenderAtPos);
  // Only settings are copied, not the running animation; the clone picks its own when it ticks.
  EXPECT_EQ(copy->m_Instance.GetAnimation(), nullptr);
  // An inactive parent would hold the clock still, so the clone is run without one.
  copy->m_Parent = nullptr;
  copy->Tick(0.01f);
  EXPECT_EQ(copy->m_Instance.GetName(), "wa") << "its own animation on its first shown tick";

  w->RefreshMedia();
  EXPECT_EQ(w->m_Instance.GetName(), "wa");
  EXPECT_NEAR(w->m_Instance.GetTime(), 0.03f, 1e-6f);
  w->SetVisible(false);
  // While hidden, a refresh drops the animation instead of keeping its clock, so the next shown
  // tick starts from a new pick.
  w->RefreshMedia();
  EXPECT_EQ(w->m_Instance.GetAnimation(), nullptr);
  w->SetVisible(true);
  w->Tick(0.01f);
  EXPECT_EQ(w->m_Instance.GetName(), "wa") << "shown again, it picks anew";
}

TEST_F(AnimWidgetTest, BipedKeysSurviveSaveAndLoadAndClones) {
  const std::string name = LoadBiped(bipedtest::Bone("a", 10, "t.png", 0, bipedtest::Walk(4, 0, 0, 1)));
  auto w = Biped("Pos = { 0.1, 0.1 }, Size = { 0.2, 0.2 }, Biped = '" + name +
                 "', BipedOffset = { 0.01, -0.02 }, BipedScale = 1.5, CenterBiped = 1");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetType(), ui::eWidgetKind::Biped);
  // The character is filled when the keys are read; no tick or drawing has happened yet.
  ASSERT_NE(w->m_Biped.GetAnimation(), nullptr);
  ASSERT_EQ(w->m_Biped.GetBones().size(), 1u);
  EXPECT_NE(w->m_Biped.GetBones()[0]->m_Sprite.GetImage(), nullptr) << "the bone pictures are loaded";
  EXPECT_FLOAT_EQ(w->m_BipedOffset.y, -0.02f);
  EXPECT_FLOAT_EQ(w->m_BipedScale, 1.5f);
  EXPECT_TRUE(w->m_CenterBiped);
  const std::string saved = Saved(*w);
  auto again = Reloaded<UIBipedWidget>(saved);
  ASSERT_NE(again, nullptr);
  // The same check as for the vector animation: a second save must match the first to the letter.
  EXPECT_EQ(Saved(*again), saved);
  EXPECT_EQ(again->m_Biped.GetAnimationName(), name);

  std::unique_ptr<ui::UIWidget> made(w->CreateNew());
  auto* copy = dynamic_cast<UIBipedWidget*>(made.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_Biped.GetAnimationName(), name);
  // The clone has its pictures at once, before any tick or drawing of its own.
  EXPECT_NE(copy->m_Biped.GetBones()[0]->m_Sprite.GetImage(), nullptr);
  EXPECT_FLOAT_EQ(copy->m_BipedOffset.x, 0.01f);
  EXPECT_FLOAT_EQ(copy->m_BipedScale, 1.5f);
  EXPECT_TRUE(copy->m_CenterBiped);

  // Without a name, or with one the set lacks, the character is empty.
  auto empty = Biped("Biped = ''");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->m_Biped.GetAnimation(), nullptr);
  // An empty name is still written, unlike the vector animation's lists, which are left out when
  // empty.
  EXPECT_NE(Saved(*empty).find("Biped = \"\""), std::string::npos);
  std::unique_ptr<ui::UIWidget> emptyCopy(empty->CreateNew());
  EXPECT_EQ(dynamic_cast<UIBipedWidget*>(emptyCopy.get())->m_Biped.GetAnimation(), nullptr);
}

TEST_F(AnimWidgetTest, TheBipedStandsOnTheBottomEdgeAndFollowsTheWidget) {
  // One bone without a picture, from (0, -100) to (40, 0) px: a stored box of
  // 0.04 x 0.2 on the 1000 x 500 screen, which is also its posed box.
  const std::string name =
      LoadBiped(bipedtest::Bone("a", 10, "", 0, {{0, -100, 0, true}, {40, 0, 0, true}}));
  // The character is placed by the middle of its bottom edge. In the first row that is x 0.1 + 0.2
  // / 2 = 0.2 and y 0.2 + 0.4 = 0.6. Centred at scale 2 the figure is 0.4 high, so y is 0.2 + 0.2
  // + 0.2 = 0.6. The fitted scale is the smaller of width / 0.04 and height / 0.2: for a box of
  // 0.2 by 0.1 that is 5 against 0.5, so 0.5.
  const struct {
    const char* keys;
    Vec2 position;
    float scale;
  } cases[] = {
      {"Pos = { 0.1, 0.2 }, Size = { 0.2, 0.4 }", {0.2f, 0.6f}, 1.0f},
      // Centred: half the height plus half the figure's 0.2 below the top.
      {"Pos = { 0.1, 0.2 }, Size = { 0.2, 0.4 }, CenterBiped = 1", {0.2f, 0.5f}, 1.0f},
      {"Pos = { 0.1, 0.2 }, Size = { 0.2, 0.4 }, CenterBiped = 1, BipedScale = 2", {0.2f, 0.6f}, 2.0f},
      // Fitted: the limiting axis decides, so a larger figure gets a smaller scale.
      {"Pos = { 0, 0 }, Size = { 0.08, 0.4 }, BipedScale = 0", {0.04f, 0.4f}, 2.0f},
      {"Pos = { 0, 0 }, Size = { 0.2, 0.1 }, BipedScale = -1", {0.1f, 0.1f}, 0.5f},
      {"Pos = { 0, 0 }, Size = { 0.01, 0.4 }, BipedScale = 0", {0.005f, 0.4f}, 0.25f},
      // Without area: scale 1, and centring leaves the position alone.
      {"Pos = { 0.3, 0.3 }, Size = { 0, 0.2 }, BipedScale = 0", {0.3f, 0.5f}, 1.0f},
      {"Pos = { 0.3, 0.3 }, Size = { 0, 0.2 }, CenterBiped = 1", {0.5f, 0.9f}, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    auto w = Biped(std::string(c.keys) + ", Biped = '" + name + "'");
    ASSERT_NE(w, nullptr);
    // The layout is worked out while drawing, so position and scale are only valid after a render,
    // which also clears the dirty flag.
    w->Render(false);
    EXPECT_FALSE(w->m_LayoutDirty);
    EXPECT_NEAR(w->m_Biped.m_Position.x, c.position.x, 1e-5f);
    EXPECT_NEAR(w->m_Biped.m_Position.y, c.position.y, 1e-5f);
    EXPECT_NEAR(w->m_Biped.m_Scale, c.scale, 1e-5f);
  }

  // Moved, the widget lays the character out again at the next drawing; the
  // render scale applies to that drawing only.
  auto w = Biped("Pos = { 0.1, 0.2 }, Size = { 0.2, 0.4 }, Biped = '" + name + "'");
  ASSERT_NE(w, nullptr);
  w->Render(false);
  w->SetPosition(Vec2(0.5f, 0.1f));
  // SetPosition alone is not what the test relies on: the flag is checked after a tick, and the
  // position after the drawing that follows.
  w->Tick(0.0f);
  EXPECT_TRUE(w->m_LayoutDirty);
  w->RenderAt(Vec2(0.0f, 0.0f), 2.0f, false);
  EXPECT_NEAR(w->m_Biped.m_Position.x, 0.6f, 1e-5f);
  EXPECT_NEAR(w->m_Biped.m_Position.y, 0.5f, 1e-5f);
  // The drawing at render scale 2 must not leave its factor in the character, or it would pile up
  // from one drawing to the next.
  EXPECT_FLOAT_EQ(w->m_Biped.m_Scale, 1.0f);
  w->SetSize(Vec2(0.2f, 0.2f));
  w->Tick(0.0f);
  w->Render(false);
  // The bottom edge moves with the height: 0.1 + 0.2 = 0.3.
  EXPECT_NEAR(w->m_Biped.m_Position.y, 0.3f, 1e-5f);
}

TEST_F(AnimWidgetTest, TheBipedDrawsAtItsOffsetAndAdvancesWithTheWidget) {
  const std::string name = LoadBiped(bipedtest::Bone("a", 10, "t.png", 0, bipedtest::Walk(30, 0, 0, 1)));
  auto w = Biped("Pos = { 0.1, 0.2 }, Size = { 0.2, 0.4 }, Biped = '" + name + "'");
  ASSERT_NE(w, nullptr);
  graphics->m_Calls.clear();
  w->Render(false);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  // The first vertex serves as a reference, so the test needs no knowledge of where the bone's
  // picture begins.
  const float x = graphics->m_Calls[0].m_Vertices2D[0].x;
  w->m_BipedOffset = Vec2(0.05f, 0.0f);
  graphics->m_Calls.clear();
  w->Render(false);
  ASSERT_EQ(graphics->m_Calls.size(), 1u);
  // An offset of 0.05 is 50 px on the 1000 px wide screen, and the drawing moves left by it.
  EXPECT_NEAR(graphics->m_Calls[0].m_Vertices2D[0].x, x - 50.0f, 0.01f) << "the offset is taken off the position";
  w->Tick(0.5f);
  // Half a second at 30 frames a second is frame 15. The clip has 30 frames, so it has not come
  // round yet.
  EXPECT_EQ(w->m_Biped.GetFrame(), 15);
  w->SetVisible(false);
  EXPECT_FALSE(w->Tick(0.5f));
  EXPECT_EQ(w->m_Biped.GetFrame(), 15);
}

}  // namespace
