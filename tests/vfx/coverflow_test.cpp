// The scrolling image strip and the cover flow on the recording device: the
// front card's shift with and without partial movement, the shapes and sides
// of the cards, hit tests and the drawing order; the cover flow's fractions
// and targets, taps on the front and on another cover, the change callback
// on each front change, the sample widget, and its keys and clone.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/vfx/ui_coverflow.h"
#include "engine/vfx/vfx_scroll_data.h"
#include "tests/cutscene/lua_text.h"
#include "engine/script/write_lua.h"
#include "engine/util/memory_file.h"
#include "tests/ui/sprite_test_support.h"

namespace {

using math::Vec2;
using Side = vfx::VFXScrollEntry::eSide;

// Sixty of these make one second, the length of the settling loops below; at 5 units a second a
// corner can cross the whole 0 to 1 screen in that time.
constexpr float kFrame = 1.0f / 60.0f;

void ExpectVec(const Vec2& got, const Vec2& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
}

// The table text Save writes for the widget.
std::string Saved(ui::UIWidget& widget) {
  // The writer is opened on memory so that GetFile yields a MemoryFile, which the cast below
  // relies on. The text is copied out by length, before the writer goes out of scope.
  script::WriteLua w;
  w.OpenMemory();
  widget.Save(w);
  auto* file = static_cast<util::MemoryFile*>(w.GetFile());
  return std::string(reinterpret_cast<const char*>(file->Data()), file->Size());
}

class CoverflowTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    for (const char* name : {"c0.png", "c1.png", "c2.png", "c3.png", "c4.png"}) Solid(name, 8, 8);
    ui::RegisterCoverflowWidget();
  }
  void TearDown() override {
    // The widgets go first, while the base fixture is still set up; the maker is then unregistered
    // so that it does not outlast the test.
    m_Widgets.clear();
    ui::UIManager::Instance().SetWidgetMaker(ui::eWidgetKind::Coverflow, nullptr);
    SpriteTest::TearDown();
  }
  static void Fill(vfx::VFXScrollData& strip, int n) {
    // A front card of 0.2 by 0.2 centred at 0.5 spans 0.4 to 0.6, and each further card takes up
    // one step of 0.1. The coordinates expected in the tests follow from these two values.
    strip.m_CardSize = Vec2(0.2f, 0.2f);
    strip.m_Step = 0.1f;
    for (int i = 0; i < n; ++i) strip.AddImage("c" + std::to_string(i) + ".png");
  }
  // Lets the corners reach their places.
  static void Settle(vfx::VFXScrollData& strip) {
    for (int i = 0; i < 60; ++i) strip.Tick(kFrame);
  }
  ui::UIWidget* Make(const std::string& table) {
    testutil::LuaText lua("W = " + table);
    EXPECT_TRUE(lua.Ran());
    // The fixture keeps ownership, so the returned pointer is borrowed and holds until TearDown.
    m_Widgets.emplace_back(ui::UIManager::Instance().CreateWidgetFromTable(nullptr, lua.Global("W")));
    return m_Widgets.back().get();
  }
  // A cover flow over the whole screen with five covers, cover 0 in front.
  ui::UICoverflow* FiveCovers(const std::string& keys = "") {
    auto* flow = dynamic_cast<ui::UICoverflow*>(
        Make("{ Type = 'coverflow', Name = 'flow', Pos = {0, 0}, Size = {1, 1}, StepSize = 0.1, " + keys + " }"));
    // The function returns a value, so a fatal ASSERT cannot be used here; callers have to check
    // for null themselves.
    EXPECT_NE(flow, nullptr);
    if (!flow) return nullptr;
    Fill(flow->GetStrip(), 5);
    // The fraction runs against the index: position = (1 - x) * (count - 1). With five covers 1.0
    // gives cover 0, 0.5 gives cover 2 and 0.25 gives cover 3. It has to be set before the sync
    // that reads it.
    flow->SetRowFraction(Vec2(1.0f, 0.0f));
    flow->SyncScrollData(true);
    for (int i = 0; i < 60; ++i) flow->Tick(kFrame);
    return flow;
  }
  // Press, one frame, release. Separate points for press and release let a test go past the
  // distance at which a tap no longer counts.
  static void Tap(ui::UICoverflow& flow, const Vec2& at, const Vec2& releaseAt) {
    flow.OnMousePress(at, false);
    flow.Tick(kFrame);
    flow.OnMouseRelease(releaseAt, false);
  }
  // Serves as both tap and change callback. The out pointer is the value registered with it and
  // must be the address of a std::vector<int>, since the cast is unchecked.
  static void Record(ui::UICoverflow*, int32_t index, void* out) {
    static_cast<std::vector<int>*>(out)->push_back(index);
  }

  std::vector<std::unique_ptr<ui::UIWidget>> m_Widgets;
};

TEST_F(CoverflowTest, TheFrontCardShiftsWithPartialMovementAndWholeCardsAreTargetedWithout) {
  vfx::VFXScrollData strip;
  Fill(strip, 5);
  strip.m_PartialMovement = true;
  struct Case {
    float position;
    int front;
    float shift;  // in steps
  };
  // The front changes somewhere between 0.6 and 0.7 of a step, not at one half. At 2.6 card 2 is
  // still in front, shifted to 0.46..0.66; at 2.7 card 3 has taken over, shifted back to
  // 0.37..0.57.
  for (const Case& c : {Case{2.6f, 2, 0.6f}, Case{2.7f, 3, -0.3f}, Case{2.0f, 2, 0.0f}}) {
    // The position is set on the entries directly, which leaves the strip's own m_CurrentPosition
    // at 0; the current index therefore follows the entries.
    for (vfx::VFXScrollEntry* e : strip.m_Entries) e->SetPosition(c.position);
    EXPECT_EQ(strip.GetCurrentIndex(), c.front) << c.position;
    const vfx::VFXScrollEntry& front = *strip.m_Entries[static_cast<size_t>(c.front)];
    ExpectVec(front.m_TargetCorners[0], Vec2(0.4f + 0.1f * c.shift, 0.4f), "front top-left");
    ExpectVec(front.m_TargetCorners[2], Vec2(0.6f + 0.1f * c.shift, 0.6f), "front bottom-right");
  }
  strip.m_PartialMovement = false;
  strip.SetPosition(1.2f, false);
  // Going to 1.2 without the immediate flag aims at the next whole card, 2, where rounding to the
  // nearest would give 1. Only the target changes until the strip is ticked.
  EXPECT_FLOAT_EQ(strip.m_TargetPosition, 2.0f);
  EXPECT_FLOAT_EQ(strip.m_CurrentPosition, 0.0f);
  strip.SetPosition(1.2f, true);
  EXPECT_FLOAT_EQ(strip.m_TargetPosition, 1.2f);
  for (vfx::VFXScrollEntry* e : strip.m_Entries) e->SetPosition(1.7f);
  EXPECT_EQ(strip.GetCurrentIndex(), 1) << "without partial movement the position is truncated";
}

TEST_F(CoverflowTest, SideCardsAreHalfSizeSlantedAndLowerIndicesLieToTheRight) {
  vfx::VFXScrollData strip;
  Fill(strip, 5);
  for (vfx::VFXScrollEntry* e : strip.m_Entries) e->SetPosition(2.0f);
  const std::vector<int> sides = {Side::Right, Side::Right, Side::Front, Side::Left, Side::Left};
  for (size_t i = 0; i < sides.size(); ++i) EXPECT_EQ(strip.m_Entries[i]->m_Side, sides[i]) << i;
  // Card 1 (one to the right): inner left edge 0.1 high, outer right edge full height.
  const vfx::VFXScrollEntry& right = *strip.m_Entries[1];
  // Corners run top-left, bottom-left, bottom-right, top-right. Card 1 begins at the front card's
  // right edge, 0.6, and is half a card wide, so it ends at 0.7.
  ExpectVec(right.m_TargetCorners[0], Vec2(0.6f, 0.45f), "right top-left");
  ExpectVec(right.m_TargetCorners[1], Vec2(0.6f, 0.55f), "right bottom-left");
  ExpectVec(right.m_TargetCorners[2], Vec2(0.7f, 0.6f), "right bottom-right");
  ExpectVec(right.m_TargetCorners[3], Vec2(0.7f, 0.4f), "right top-right");
  // Card 3 (one to the left): outer left edge full height, inner edge 0.1 high.
  const vfx::VFXScrollEntry& left = *strip.m_Entries[3];
  ExpectVec(left.m_TargetCorners[0], Vec2(0.3f, 0.4f), "left top-left");
  ExpectVec(left.m_TargetCorners[1], Vec2(0.3f, 0.6f), "left bottom-left");
  ExpectVec(left.m_TargetCorners[2], Vec2(0.4f, 0.55f), "left bottom-right");
  ExpectVec(left.m_TargetCorners[3], Vec2(0.4f, 0.45f), "left top-right");
  // Corners glide at 5 units a second and land on their targets.
  const Vec2 before = left.m_Corners[0];
  // Ticking the single entry moves this card alone: 0.01 s at 5 units a second is 0.05. The
  // reference left sees the move, while before is a copy.
  strip.m_Entries[3]->Tick(0.01f);
  const Vec2 moved = left.m_Corners[0] - before;
  EXPECT_NEAR(std::sqrt(moved.x * moved.x + moved.y * moved.y), 0.05f, 1e-5f);
  // The strip's own position was not touched by the calls on the entries, so it is set to 2 before
  // Settle ticks the strip as a whole.
  strip.SetPosition(2.0f, true);
  Settle(strip);
  ExpectVec(left.m_Corners[2], left.m_TargetCorners[2], "settled");
  // The mirror image hangs 10 pixels below, as tall as each edge.
  Vec2 mirror[4];
  // The order is flipped: B lies under the card's bottom-left corner and A one edge height further
  // down. Left edge: 0.6 + 0.02 = 0.62, then + 0.2 = 0.82. Right edge: 0.55 + 0.02 = 0.57, then +
  // 0.1 = 0.67.
  left.GetReflection(mirror);
  ExpectVec(mirror[1], Vec2(0.3f, 0.62f), "reflection B");
  ExpectVec(mirror[0], Vec2(0.3f, 0.82f), "reflection A");
  ExpectVec(mirror[3], Vec2(0.4f, 0.57f + 0.1f), "reflection D");
}

TEST_F(CoverflowTest, HitTestsPreferTheFrontCardAndTheDrawOrderEndsWithIt) {
  vfx::VFXScrollData empty;
  EXPECT_EQ(empty.GetCurrentIndex(), -1);
  EXPECT_EQ(empty.HitTest(Vec2(0.5f, 0.5f)), -1);

  vfx::VFXScrollData strip;
  Fill(strip, 3);
  strip.SetPosition(1.0f, true);
  Settle(strip);
  EXPECT_EQ(strip.HitTest(Vec2(0.5f, 0.5f)), 1);
  EXPECT_EQ(strip.HitTest(Vec2(0.65f, 0.5f)), 0) << "the right card";
  EXPECT_EQ(strip.HitTest(Vec2(0.35f, 0.5f)), 2) << "the left card";
  EXPECT_EQ(strip.HitTest(Vec2(0.4f, 0.4f)), 1) << "edges count; the front card wins";
  // This point lies below even the mirror image, which ends at 0.82, so the check says nothing
  // about hits on a mirror.
  EXPECT_EQ(strip.HitTest(Vec2(0.5f, 0.9f)), -1);

  graphics->m_Calls.clear();
  strip.Render(Vec2(0.0f, 0.0f), 1.0f);
  // Card and mirror image per card: right card, left card, middle card.
  ASSERT_EQ(graphics->m_Calls.size(), 6u);
  // The side cards come first so that the front card is painted over them. Call 2 * i is the card
  // and call 2 * i + 1 its mirror image.
  const int order[] = {0, 2, 1};
  for (size_t i = 0; i < 3; ++i) {
    auto* card = static_cast<vfx::VFXScrollImageEntry*>(strip.m_Entries[static_cast<size_t>(order[i])]);
    EXPECT_EQ(graphics->m_Calls[2 * i].m_Textures[0], card->m_Image.GetImage()) << i;
    // The counts fit a grid of 4 by 10 vertices: 3 * 9 = 27 cells, two triangles each, 162
    // indices.
    EXPECT_EQ(graphics->m_Calls[2 * i].m_VertexCount, 40u);
    EXPECT_EQ(graphics->m_Calls[2 * i].m_IndexCount, 162u);
  }
  // Mirror rows fade from grey 0.5 to 0.05.
  const NullDrawCall& mirror = graphics->m_Calls[5];
  ASSERT_EQ(mirror.m_Vertices2D.size(), 40u);
  // Grey is rounded to the nearest step: 0.5 * 255 = 127.5 gives 0x80, and 0.05 * 255 = 12.75
  // gives 0x0D.
  EXPECT_EQ(mirror.m_Vertices2D[0].colour, 0xFF808080u);
  EXPECT_EQ(mirror.m_Vertices2D[39].colour, 0xFF0D0D0Du);
  // Moved far off screen, nothing is drawn.
  graphics->m_Calls.clear();
  strip.Render(Vec2(5.0f, 5.0f), 1.0f);
  EXPECT_TRUE(graphics->m_Calls.empty());
}

TEST_F(CoverflowTest, TheFractionAimsTheRowAndTapsReportOrMoveIt) {
  ui::UICoverflow* flow = FiveCovers();
  ASSERT_NE(flow, nullptr);
  EXPECT_FLOAT_EQ(flow->GetStrip().m_Step, 0.1f);
  EXPECT_EQ(flow->GetStrip().GetCurrentIndex(), 0);
  flow->SetRowFraction(Vec2(0.5f, 0.0f));
  flow->SyncScrollData(false);
  EXPECT_FLOAT_EQ(flow->GetStrip().m_TargetPosition, 2.0f);
  flow->SetRowFraction(Vec2(1.0f, 0.0f));
  // Back to cover 0 before the callbacks are set, so that the lists hold only what the taps below
  // cause.
  flow->SyncScrollData(true);

  std::vector<int> taps, changes;
  flow->SetTapCallback(&Record, &taps);
  flow->SetChangeCallback(&Record, &changes);
  // A tap on the front card reports it and moves nothing.
  Tap(*flow, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
  EXPECT_EQ(taps, std::vector<int>{0});
  EXPECT_FLOAT_EQ(flow->GetStrip().m_TargetPosition, 0.0f);
  // Moved more than 4 pixels between press and release: no tap.
  Tap(*flow, Vec2(0.5f, 0.5f), Vec2(0.506f, 0.5f));
  EXPECT_EQ(taps.size(), 1u);
  // A tap on cover 3 hands over the fraction 1 - 3/4, and the row glides
  // there, reporting each new front card once.
  Tap(*flow, Vec2(0.15f, 0.5f), Vec2(0.15f, 0.5f));
  EXPECT_EQ(taps.size(), 1u);
  EXPECT_NEAR(flow->GetRowFraction().x, 0.25f, 1e-6f);
  for (int i = 0; i < 60; ++i) flow->Tick(kFrame);
  EXPECT_EQ(changes, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(flow->GetStrip().GetCurrentIndex(), 3) << "the tapped cover stays in front";
  // Two to the right of cover 3 lies cover 1: fraction 1 - 1/4.
  Tap(*flow, Vec2(0.75f, 0.5f), Vec2(0.75f, 0.5f));
  EXPECT_NEAR(flow->GetRowFraction().x, 0.75f, 1e-6f);
}

// The step from index to fraction divides by count - 1, which is 0 for a single cover and -1 for
// none; both need their own handling.
TEST_F(CoverflowTest, OneCoverAndNoCoversNeitherDivideByZeroNorMove) {
  auto* flow = dynamic_cast<ui::UICoverflow*>(Make("{ Type = 'coverflow', Name = 'one', Pos = {0, 0}, Size = {1, 1} }"));
  ASSERT_NE(flow, nullptr);
  EXPECT_FALSE(flow->OnMouseRelease(Vec2(0.5f, 0.5f), false)) << "no covers: nothing to tap";
  Fill(flow->GetStrip(), 1);
  std::vector<int> taps;
  flow->SetTapCallback(&Record, &taps);
  for (int i = 0; i < 30; ++i) flow->Tick(kFrame);
  EXPECT_EQ(flow->GetStrip().GetCurrentIndex(), 0);
  Tap(*flow, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
  EXPECT_EQ(taps, std::vector<int>{0});
  EXPECT_FLOAT_EQ(flow->GetStrip().m_TargetPosition, 0.0f);
}

TEST_F(CoverflowTest, TheSampleGivesTheCardSizeAndTheKeysSurviveSaveLoadAndClone) {
  ui::UIWidget root(nullptr, "root");
  root.Init("root", Vec2(0, 0), Vec2(1, 1));
  auto* sample = new ui::UIWidget(&root, "card");
  sample->Init("card", Vec2(0, 0), Vec2(0.3f, 0.25f));
  ASSERT_TRUE(root.AddChild(sample));
  testutil::LuaText lua("W = { Type = 'coverflow', Name = 'flow', Size = {1, 1}, Sample = 'card', StepSize = 0.15, "
                        "HasPartialMovement = false, ReflectionOffset = {0.01, 0.02}, StopAtNearestItem = true }");
  ASSERT_TRUE(lua.Ran());
  auto* flow = dynamic_cast<ui::UICoverflow*>(ui::UIManager::Instance().CreateWidgetFromTable(&root, lua.Global("W")));
  ASSERT_NE(flow, nullptr);
  ASSERT_TRUE(root.AddChild(flow));
  EXPECT_FALSE(flow->GetStrip().m_PartialMovement);
  EXPECT_FLOAT_EQ(flow->GetStrip().m_Step, 0.15f);
  // The sample is looked up by name on the first Tick, not while loading, so the flow has to be in
  // the tree under root by then. That Tick takes over the sample's size, hides it and clears the
  // flag.
  EXPECT_TRUE(flow->m_SamplePending);
  flow->Tick(kFrame);
  EXPECT_FALSE(sample->IsVisible());
  ExpectVec(flow->GetStrip().m_CardSize, Vec2(0.3f, 0.25f), "card size");
  EXPECT_FALSE(flow->m_SamplePending);

  const std::string saved = Saved(*flow);
  // Flags are written as 0 and 1 although the table above used true and false. RenderScrollbar was
  // not set there, so its default is saved as well.
  for (const char* key : {"HasPartialMovement = 0", "ReflectionOffset", "Sample = \"card\"", "StepSize = 0.15",
                          "StopAtNearestItem = 1", "RenderScrollbar = 1"}) {
    EXPECT_NE(saved.find(key), std::string::npos) << key << "\n" << saved;
  }
  // Save writes only the fields, so the text needs a table around it before it can run.
  testutil::LuaText again("W = {\n" + saved + "}");
  ASSERT_TRUE(again.Ran()) << saved;
  std::unique_ptr<ui::UIWidget> loaded(ui::UIManager::Instance().CreateWidgetFromTable(nullptr, again.Global("W")));
  auto* back = dynamic_cast<ui::UICoverflow*>(loaded.get());
  ASSERT_NE(back, nullptr);
  // Lua itself counts 0 as true, so the loader has to treat the saved number as a flag for this to
  // hold.
  EXPECT_FALSE(back->m_PartialMovement);
  EXPECT_FLOAT_EQ(back->m_StepSize, 0.15f);
  ExpectVec(back->m_ReflectionOffset, Vec2(0.01f, 0.02f), "reflection offset");
  EXPECT_EQ(back->m_SampleName, "card");

  Fill(flow->GetStrip(), 2);
  // Fill has just set the step to 0.1; this restores the loaded value, which the clone is compared
  // with.
  flow->GetStrip().m_Step = 0.15f;
  std::vector<int> taps;
  flow->SetTapCallback(&Record, &taps);
  std::unique_ptr<ui::UIWidget> clone(flow->CreateNew());
  auto* copy = dynamic_cast<ui::UICoverflow*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetType(), ui::eWidgetKind::Coverflow);
  EXPECT_FLOAT_EQ(copy->GetStrip().m_Step, 0.15f);
  EXPECT_FALSE(copy->GetStrip().m_PartialMovement);
  EXPECT_EQ(copy->m_SampleName, "card");
  // The clone shares both the function and its value pointer, so a tap on either widget would land
  // in the same vector.
  EXPECT_EQ(copy->m_TapCallback, flow->m_TapCallback);
  EXPECT_EQ(copy->m_TapValue, &taps);
  EXPECT_TRUE(copy->m_StopAtNearestItem);
  EXPECT_EQ(copy->GetStrip().GetCount(), 0) << "the cards are not copied";
}

}  // namespace
