// The widget tree: adding, removing and renaming children, lookups, tags,
// cloning and copying, geometry carried through the tree, visibility, the
// tick and the mover queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_mover.h"
#include "engine/ui/ui_progress.h"
#include "engine/ui/ui_widget.h"
#include "tests/ui/widget_test_support.h"

namespace {

using math::Vec2;
using ui::UIWidget;

// Checks the widget tree by direct calls, without window or pointer events. Make builds the trees:
// the fixture owns the roots, a parent owns the children it accepts, and positions passed for a
// child are relative to its parent. Time passes only through the Tick calls a test makes, so fades
// and movers advance by known steps. Small subclasses inside the tests count calls to virtual
// methods, and StepMover logs each update. The manager is a singleton shared by all the tests, so
// listeners added to it are removed again.
class WidgetTreeTest : public widgettest::WidgetTest {};

// Keeps the order of the list, so comparing the result checks the order of a search as well as
// what it found.
std::vector<std::string> Names(const std::vector<UIWidget*>& list) {
  std::vector<std::string> names;
  for (const UIWidget* w : list) names.push_back(w->GetName());
  return names;
}

TEST_F(WidgetTreeTest, NewWidgetStartsWithItsDefaults) {
  UIWidget w(nullptr, "Button_1");
  EXPECT_EQ(w.GetName(), "Button_1");
  EXPECT_EQ(w.GetType(), 0);
  EXPECT_STREQ(w.GetTypeName(), "widget");
  EXPECT_TRUE(w.IsActive());
  EXPECT_TRUE(w.IsVisible());
  EXPECT_EQ(w.m_Color, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(w.m_StateFadeTime, -1.0f);
  EXPECT_LT(w.m_FadeTimer.m_Remaining, 0.0f);
  EXPECT_EQ(w.m_Manager, &Manager());
  EXPECT_STREQ(UIWidget::GetTypeNameOf(22), "scrolllist");
  // A number without a type name of its own falls back to the name of type 0.
  EXPECT_STREQ(UIWidget::GetTypeNameOf(99), "widget");
}

TEST_F(WidgetTreeTest, AddRemoveAndRenameKeepOneChildPerName) {
  UIWidget* root = Make(nullptr, "root", Vec2(0, 0), Vec2(1, 1));
  UIWidget* a = Make(root, "a", Vec2(0, 0), Vec2(0.1f, 0.1f));
  UIWidget* b = Make(root, "b", Vec2(0, 0), Vec2(0.1f, 0.1f));
  EXPECT_EQ(a->GetParent(), root);

  // A name taken (case ignored) is refused and the child stays the caller's.
  auto twin = std::make_unique<UIWidget>(nullptr, "A");
  EXPECT_FALSE(root->AddChild(twin.get()));
  EXPECT_EQ(twin->GetParent(), nullptr);
  // Lives on the stack, which is fine only because AddChild refuses it; an accepted child would
  // belong to root and be freed by it.
  UIWidget unnamed(nullptr, "");
  EXPECT_FALSE(root->AddChild(&unnamed));
  EXPECT_FALSE(root->AddChild(nullptr));
  EXPECT_EQ(root->Count(), 2u);

  // Renaming to a sibling's name is refused; to a free one moves it to the end.
  EXPECT_FALSE(a->SetName("B"));
  EXPECT_EQ(a->GetName(), "a");
  EXPECT_TRUE(a->SetName("c"));
  EXPECT_EQ(root->FindChild("c"), a);
  // The children were a, b; after the rename they are b, c, so a now has index 1.
  EXPECT_EQ(root->GetChild(1), a);

  // Removing a widget that is not listed here (even one named like a child) changes nothing.
  UIWidget stranger(nullptr, "b");
  // The match is by pointer, not name: stranger is called b like a real child, yet nothing is
  // removed.
  EXPECT_FALSE(root->RemoveChild(&stranger, true, true));
  EXPECT_EQ(root->FindChild("b"), b);
  // With false as the second argument the child is detached but not freed, so the test deletes b
  // itself. The later call for a passes true and leaves the freeing to the tree.
  EXPECT_TRUE(root->RemoveChild(b, false, true));
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_EQ(root->Count(), 1u);
  delete b;
  EXPECT_TRUE(root->RemoveChild(a, true, false));
  EXPECT_EQ(root->Count(), 0u);
}

TEST_F(WidgetTreeTest, FindChildIsDepthFirstWithoutCaseAndTypedFindsCheckTheKind) {
  UIWidget* root = Make(nullptr, "Panel", Vec2(0, 0), Vec2(1, 1));
  UIWidget* left = Make(root, "left", Vec2(0, 0), Vec2(0.5f, 1));
  UIWidget* deep = Make(left, "Target", Vec2(0, 0), Vec2(0.1f, 0.1f));
  UIWidget* right = Make(root, "right", Vec2(0.5f, 0), Vec2(0.5f, 1));
  Make(right, "target", Vec2(0.5f, 0), Vec2(0.1f, 0.1f));
  auto* bar = new ui::UIProgress(right, "bar");
  ASSERT_TRUE(right->AddChild(bar));
  UIWidget* check = Make(right, "check", Vec2(0.5f, 0), Vec2(0.1f, 0.1f));
  // The object is still a plain UIWidget; the typed finds go by m_Kind, so FindCheckBox returns it
  // and FindSlider does not.
  check->m_Kind = ui::eWidgetKind::CheckBox;

  // The search begins with the widget it is called on, so root can find itself.
  EXPECT_EQ(root->FindChild("PANEL"), root);
  EXPECT_EQ(root->FindChild("TARGET"), deep);  // the first in depth-first order
  EXPECT_EQ(root->FindChildF("%s_%d", "nothing", 3), nullptr);
  EXPECT_EQ(root->FindChildF("ri%s", "ght"), right);
  EXPECT_EQ(root->FindProgress("bar"), bar);
  EXPECT_EQ(root->FindSlider("check"), nullptr);
  EXPECT_EQ(root->FindCheckBox("check"), check);
  EXPECT_EQ(root->FindProgress("check"), nullptr);
  EXPECT_EQ(root->GetRoot(), root);
  EXPECT_EQ(deep->GetRoot(), root);

  // Starts with root in the list to show that collecting direct children does not keep earlier
  // entries.
  std::vector<UIWidget*> list{root};
  root->CollectChildren(list, false);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"left", "right"}));
  list.clear();
  root->CollectChildren(list, true);
  // Each parent comes before its own children, and siblings keep the order they were added in.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"left", "Target", "right", "target", "bar", "check"}));
}

TEST_F(WidgetTreeTest, TagsMatchByNameAndOptionallyByValue) {
  UIWidget* root = Make(nullptr, "root", Vec2(0, 0), Vec2(1, 1));
  UIWidget* a = Make(root, "a", Vec2(0, 0), Vec2(0.1f, 0.1f));
  UIWidget* b = Make(root, "b", Vec2(0, 0), Vec2(0.1f, 0.1f));
  UIWidget* c = Make(b, "c", Vec2(0, 0), Vec2(0.1f, 0.1f));
  // The root carries a matching tag too, but no case below expects it: the search covers what is
  // under the widget, not the widget itself.
  EXPECT_TRUE(root->AddTag("group", "x"));
  EXPECT_TRUE(a->AddTag("Group", "X"));
  // A tag name is held once per widget, case ignored. The refused value is not stored either,
  // since a search for "Y" finds b alone.
  EXPECT_FALSE(a->AddTag("GROUP", "y"));
  EXPECT_TRUE(b->AddTag("group", "y"));
  EXPECT_TRUE(c->AddTag("group", ""));
  const struct {
    const char* value;
    bool recursive;
    std::vector<std::string> found;
  } cases[] = {
      {"", false, {"a", "b"}},
      {"", true, {"a", "b", "c"}},
      {"x", true, {"a"}},
      {"Y", true, {"b"}},
      {"z", true, {}},
  };
  for (const auto& k : cases) {
    std::vector<UIWidget*> list;
    // An empty value matches any tag of that name, so it finds c, whose own value is empty; "x"
    // does not match c.
    root->FindChildrenByTag(list, "group", k.value, k.recursive);
    EXPECT_EQ(Names(list), k.found) << k.value << " " << k.recursive;
  }
}

TEST_F(WidgetTreeTest, CloneNamesCountFromZeroAndCloneTreeKeepsChildNames) {
  // The counter is static and earlier tests may have moved it. From zero, the two direct calls
  // take 0 and 1, so the cloned root becomes Clone_2.
  UIWidget::s_CloneCounter = 0;
  EXPECT_EQ(UIWidget::MakeCloneName(), "Clone_0");
  EXPECT_EQ(UIWidget::MakeCloneName(), "Clone_1");

  UIWidget* root = Make(nullptr, "dialog", Vec2(0.1f, 0.2f), Vec2(0.5f, 0.5f));
  UIWidget* ok = Make(root, "ok", Vec2(0.05f, 0.05f), Vec2(0.1f, 0.05f));
  Make(root, "cancel", Vec2(0.2f, 0.05f), Vec2(0.1f, 0.05f));
  ok->SetImage(0, Solid("ok.png", 8, 8));
  ok->m_HandlerNames[ui::eWidgetEvent::LmbRelease] = "Mark('ok')";
  ok->m_Selected = true;  // not copied
  // The caller owns the cloned root, and its cloned children go with it.
  std::unique_ptr<UIWidget> copy(root->CloneTree());
  EXPECT_EQ(copy->GetName(), "Clone_2");
  ASSERT_EQ(copy->Count(), 2u);
  UIWidget* okCopy = copy->GetChild(0);
  EXPECT_EQ(okCopy->GetName(), "ok");
  EXPECT_EQ(copy->GetChild(1)->GetName(), "cancel");
  EXPECT_EQ(okCopy->GetParent(), copy.get());
  EXPECT_EQ(okCopy->m_HandlerNames[ui::eWidgetEvent::LmbRelease], "Mark('ok')");
  EXPECT_EQ(okCopy->m_StateImages[0].GetName(), "ok.png");
  EXPECT_NE(okCopy->m_StateImages[0].GetImage(), nullptr);
  EXPECT_FALSE(okCopy->m_Selected);
  EXPECT_FLOAT_EQ(okCopy->GetPosition().x, ok->GetPosition().x);
}

TEST_F(WidgetTreeTest, CreateNewCopiesTheSettingsButNotIdentityTagsOrCache) {
  // The negative width sets m_MirrorX on the source, which the copy must show as well.
  UIWidget* src = Make(nullptr, "src", Vec2(0.1f, 0.2f), Vec2(-0.3f, 0.4f));
  src->m_Kind = ui::eWidgetKind::Slider;
  src->m_Tip = "tip_a";
  src->m_Next = "other";
  src->m_BlockAll = true;
  src->m_SnapH = 2;
  src->m_StateFadeTime = 0.5f;
  src->m_FontAnimNames[1] = "bounce";
  src->SetCached(true);
  src->AddTag("t", "");
  src->SetImage(1, Solid("over.png", 4, 4));
  // Slot 0 has no image, so slot 1 is the first image found and its flag is the one spread over
  // the copy's slots.
  src->m_StateImages[1].m_Additive = true;
  src->SetText("Label");
  std::unique_ptr<UIWidget> copy(src->CreateNew());
  EXPECT_EQ(copy->GetType(), ui::eWidgetKind::Slider);
  // Tests for the prefix only, because the number depends on how many clones were named before.
  EXPECT_EQ(copy->GetName().rfind("Clone_", 0), 0u);
  EXPECT_EQ(copy->m_Tip, "tip_a");
  EXPECT_EQ(copy->m_Next, "other");
  EXPECT_TRUE(copy->m_BlockAll);
  EXPECT_TRUE(copy->m_MirrorX);
  EXPECT_EQ(copy->m_SnapH, 2);
  EXPECT_TRUE(copy->m_HasFontAnims);
  EXPECT_EQ(copy->GetText(), "Label");
  // The additive flag of the first image there goes to every slot.
  EXPECT_TRUE(copy->m_StateImages[0].m_Additive);
  EXPECT_TRUE(copy->m_StateImages[1].m_Additive);
  EXPECT_EQ(copy->m_StateImages[1].GetName(), "over.png");
  EXPECT_FLOAT_EQ(copy->m_StateFadeTime, -1.0f);
  EXPECT_FALSE(copy->m_Cached);
  EXPECT_EQ(copy->FindTag("t"), nullptr);
}

TEST_F(WidgetTreeTest, MovingAParentCarriesItsNonFloatingChildren) {
  UIWidget* root = Make(nullptr, "root", Vec2(0.25f, 0.25f), Vec2(0.5f, 0.5f));
  UIWidget* child = Make(root, "child", Vec2(0.25f, 0.25f), Vec2(0.1f, 0.1f));
  UIWidget* floater = Make(root, "floater", Vec2(0.1f, 0.1f), Vec2(0.1f, 0.1f));
  floater->m_Floating = true;
  EXPECT_FLOAT_EQ(child->GetPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(child->GetLocalPos().x, 0.25f);
  EXPECT_FLOAT_EQ(child->GetLocalPos().y, 0.25f);
  // The root moves by (0.05, -0.15), taking child from (0.5, 0.5) to (0.55, 0.35) while floater
  // stays at (0.35, 0.35).
  root->SetPosition(Vec2(0.3f, 0.1f));
  EXPECT_FLOAT_EQ(child->GetPosition().x, 0.55f);
  EXPECT_FLOAT_EQ(child->GetPosition().y, 0.35f);
  EXPECT_FLOAT_EQ(floater->GetPosition().x, 0.35f);
  EXPECT_FLOAT_EQ(floater->GetPosition().y, 0.35f);
  // A screen position is turned back into a local one: 0.4 less the root's 0.3 leaves 0.1.
  child->SetScreenPosition(Vec2(0.4f, 0.4f));
  EXPECT_FLOAT_EQ(child->GetLocalPos().x, 0.1f);

  child->m_LayoutPos = Vec2(0.1f, 0.1f);
  root->m_LayoutPos = Vec2(0.2f, 0.2f);
  EXPECT_FLOAT_EQ(child->GetPos(false, false).x, 0.1f);
  // The child's layout offset of 0.1 is added to the root's current 0.3 here, and to the root's
  // layout 0.2 in the next check.
  EXPECT_FLOAT_EQ(child->GetPos(true, false).x, 0.4f);  // the parent's position
  EXPECT_FLOAT_EQ(child->GetPos(true, true).x, 0.3f);   // the parent's layout

  // The bounds start inside out, so the first rectangle sets them; root spans 0.3 to 0.8 across
  // and both children lie within that.
  Vec2 lo(1, 1), hi(0, 0);
  root->GrowBounds(lo, hi);
  EXPECT_FLOAT_EQ(lo.x, 0.3f);
  EXPECT_FLOAT_EQ(hi.x, 0.8f);
}

TEST_F(WidgetTreeTest, NegativeSizesMirror) {
  UIWidget* w = Make(nullptr, "w", Vec2(0, 0), Vec2(-0.2f, 0.1f));
  EXPECT_FLOAT_EQ(w->GetSize().x, 0.2f);
  EXPECT_FLOAT_EQ(w->GetSize().y, 0.1f);
  EXPECT_TRUE(w->m_MirrorX);
  EXPECT_FALSE(w->m_MirrorY);
  // Both mirror flags follow the signs of the latest size, so a positive width clears m_MirrorX
  // again.
  w->SetSize(Vec2(0.2f, -0.3f));
  EXPECT_FALSE(w->m_MirrorX);
  EXPECT_TRUE(w->m_MirrorY);
  EXPECT_FLOAT_EQ(w->GetSize().y, 0.3f);
}

TEST_F(WidgetTreeTest, HidingAParentReleasesDescendantCachesAndTheCapture) {
  // Must be in place before the tick, which is when a cached widget takes its cache from the pool.
  widgettest::CountingPool* pool = UseCountingPool();
  UIWidget* root = Make(nullptr, "root", Vec2(0, 0), Vec2(1, 1));
  UIWidget* mid = Make(root, "mid", Vec2(0, 0), Vec2(0.5f, 0.5f));
  UIWidget* cached = Make(mid, "cached", Vec2(0, 0), Vec2(0.25f, 0.25f));
  cached->SetCached(true);
  root->Tick(0.016f);
  ASSERT_NE(cached->GetRenderCache(), nullptr);
  EXPECT_EQ(pool->GetUsed().size(), 1u);
  Manager().SetCapture(cached);
  ASSERT_EQ(Manager().GetCapturedWidget(), cached);

  int hooks = 0;
  struct Watch : UIWidget {
    using UIWidget::UIWidget;
    void OnChildVisibilityChanged(UIWidget*) override { ++*count; }
    int* count = nullptr;
  };
  // The cached widget is two levels down and is never hidden itself, so the release has to reach
  // through mid.
  root->SetVisible(false);
  EXPECT_EQ(cached->GetRenderCache(), nullptr);
  EXPECT_EQ(pool->GetUsed().size(), 0u);
  EXPECT_EQ(Manager().GetCapturedWidget(), nullptr);

  // Hiding a hidden widget changes nothing and calls no hook.
  Watch parent(nullptr, "parent");
  // Must be set before any child changes visibility, as the hook writes through this pointer.
  parent.count = &hooks;
  auto* kid = new UIWidget(&parent, "kid");
  ASSERT_TRUE(parent.AddChild(kid));
  kid->SetVisible(false);
  kid->SetVisible(false);
  EXPECT_EQ(hooks, 1);
  kid->Show();
  EXPECT_EQ(hooks, 2);
  EXPECT_TRUE(kid->IsShownInTree());
  // Written directly, so no hook runs; kid itself stays visible and is hidden only by its parent.
  parent.m_Visible = false;
  EXPECT_FALSE(kid->IsShownInTree());
}

TEST_F(WidgetTreeTest, AHiddenWidgetsTickStopsAfterItsMovers) {
  struct Counting : UIWidget {
    using UIWidget::UIWidget;
    bool Tick(float dt) override {
      ++ticks;
      return UIWidget::Tick(dt);
    }
    int ticks = 0;
  };
  UIWidget* root = Make(nullptr, "root", Vec2(0, 0), Vec2(1, 1));
  auto* child = new Counting(root, "child");
  ASSERT_TRUE(root->AddChild(child));
  // Setting the field skips the releases SetVisible does, so only the effect on Tick is tested.
  root->m_Visible = false;
  root->m_StateFadeTime = 0.5f;
  root->m_FadeTimer.m_Duration = root->m_FadeTimer.m_Remaining = 0.5f;
  EXPECT_FALSE(root->Tick(0.1f));
  EXPECT_EQ(child->ticks, 0);
  EXPECT_FLOAT_EQ(root->m_FadeTimer.m_Remaining, 0.5f);
  root->m_Visible = true;
  EXPECT_TRUE(root->Tick(0.1f));
  EXPECT_EQ(child->ticks, 1);
  EXPECT_FLOAT_EQ(root->m_FadeTimer.m_Remaining, 0.4f);
}

// A mover that writes its updates down.
struct StepMover : ui::UIMover {
  StepMover(UIWidget* w, float duration, std::vector<std::string>* log, std::string tag)
      : UIMover(w, 0.0f, duration, true), m_Log(log), m_Tag(std::move(tag)) {}
  // Logs whole percents, with 0.5 added to round: 0.1 of 0.15 seconds is 0.667 and is written as
  // 67.
  void Apply(float fraction) override { m_Log->push_back(m_Tag + " " + std::to_string(static_cast<int>(fraction * 100 + 0.5f))); }
  void Finish() override {
    m_Log->push_back(m_Tag + " done");
    UIMover::Finish();
  }
  std::vector<std::string>* m_Log;
  std::string m_Tag;
};

TEST_F(WidgetTreeTest, MoversPlayInOrderAndTheLastOneEndingFiresOnce) {
  UIWidget* w = Make(nullptr, "w", Vec2(0, 0), Vec2(0.1f, 0.1f));
  w->SetEventHandler(ui::eWidgetEvent::MoversDone, m_Log.Handler());
  std::vector<std::string> steps;
  w->AddMover(new StepMover(w, 0.25f, &steps, "a"));
  w->AddMover(new StepMover(w, 0.15f, &steps, "b"));
  EXPECT_TRUE(w->HasActiveMover());
  EXPECT_TRUE(w->m_MoverAttached);
  w->m_Visible = false;  // movers run for hidden widgets too
  // Steps of 0.1 put a at 40 and 80 percent of 0.25 before it ends; b starts only after that. Nine
  // ticks leave room for the seven logged steps and the closing event.
  for (int i = 0; i < 9; ++i) w->Tick(0.1f);
  EXPECT_EQ(steps, (std::vector<std::string>{"a 0", "a 40", "a 80", "a done", "b 0", "b 67", "b done"}));
  EXPECT_FALSE(w->HasMovers());
  // MoversDone has no name in the event table, so the log shows unknown; a single entry proves it
  // fired once.
  EXPECT_EQ(m_Log.lines, (std::vector<std::string>{"w:unknown"}));
  EXPECT_TRUE(Manager().m_HoverRefreshWanted);
}

TEST_F(WidgetTreeTest, StoppedMoversAreCountedAndStillRemoved) {
  UIWidget* w = Make(nullptr, "w", Vec2(0, 0), Vec2(0.1f, 0.1f));
  std::vector<std::string> steps;
  w->AddMover(new StepMover(w, 1.0f, &steps, "a"));
  w->AddMover(new StepMover(w, 1.0f, &steps, "b"));
  // The count includes b, which was still waiting behind a.
  EXPECT_EQ(w->StopMovers(), 2);
  // Eight ticks make 0.8 seconds, less than the duration of either mover, so the queue can only be
  // empty because they were stopped.
  for (int i = 0; i < 8; ++i) w->Tick(0.1f);
  EXPECT_FALSE(w->HasMovers());
  // A stopped mover jumps to its end without its finish.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "a done"), 0);
}

TEST_F(WidgetTreeTest, UserDataIsReleasedOnReplacementAndDestruction) {
  // Static so that the lambda can use it without a capture.
  static int released = 0;
  released = 0;
  const auto release = [](void* p) {
    ++released;
    delete static_cast<int*>(p);
  };
  {
    UIWidget w(nullptr, "w");
    w.SetUserData(new int(1), release);
    // Setting new data releases the old at once; the second release comes when w leaves the block.
    w.SetUserData(new int(2), release);
    EXPECT_EQ(released, 1);
  }
  EXPECT_EQ(released, 2);
}

TEST_F(WidgetTreeTest, DestroyedWidgetsAreForgottenByTheManager) {
  // Built without Make, because the test deletes it and a fixture root would be freed a second
  // time.
  auto* w = new UIWidget(nullptr, "gone");
  Manager().SetActiveWidget(w);
  Manager().PushPressed(w, 3);
  Manager().BeginDrag(w);
  static UIWidget* told = nullptr;
  Manager().m_WidgetNotify[0].Add(7, [](UIWidget* x, int32_t, void*) { told = x; }, nullptr);
  delete w;
  Manager().m_WidgetNotify[0].Remove(7);
  // The widget is gone, so from here w serves only as an address to compare and must not be
  // followed.
  EXPECT_EQ(told, w);
  EXPECT_EQ(Manager().GetActiveWidget(), nullptr);
  EXPECT_EQ(Manager().GetDraggedWidget(), nullptr);
  EXPECT_FALSE(Manager().WasPressed(w, 3));
}

}  // namespace
