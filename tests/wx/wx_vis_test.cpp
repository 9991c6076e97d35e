// Block visuals (pooling, animation ends, the progress bar) and board objects.

#include <gtest/gtest.h>

#include "engine/wx/wx_block_vis.h"
#include "engine/wx/wx_vis_base.h"
#include "tests/util/log_capture.h"
#include "tests/wx/wx_fixture.h"

namespace {

using wxtest::WXTest;

// Checks block visuals and board objects, both of which are made by name through static factories.
// Visuals come from a static pool that outlives single blocks and tests, so a deleted block's
// visual may turn up in the next block of that kind. Animation ends are read from the fixture's
// journal, where test blocks note their events under the names given to Put. Board objects are
// tested through two small subclasses, one counting deaths and one noting the order of draws.
TEST_F(WXTest, APooledVisualComesBackAsItselfUnderEitherCase) {
  wx::WXBlockVis* first = wx::WXBlockVis::CreateFromName("Sprite", nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetKind(), wx::eBlockVisKind::Sprite);
  // A value other than the default serves as a mark: finding it again shows that the pool does not
  // reset a visual, so whoever takes one must set what it relies on.
  first->m_Layer = 1;
  // A second pointer is needed for the comparison, because Delete sets the one it is given to
  // null.
  wx::WXBlockVis* kept = first;
  wx::WXBlockVis::Delete(first);
  EXPECT_EQ(first, nullptr);
  wx::WXBlockVis* again = wx::WXBlockVis::CreateFromName("sprite", nullptr);
  EXPECT_EQ(again, kept);
  EXPECT_EQ(again->m_Layer, 1) << "kept as it was pooled";
  wx::WXBlockVis::Delete(again);

  testutil::LogCapture log;
  EXPECT_EQ(wx::WXBlockVis::CreateFromName("hologram", nullptr), nullptr);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "unable to create visual object hologram"), 1);
  // Delete takes its pointer by reference in order to clear it, so a named variable is passed
  // instead of a bare nullptr.
  wx::WXBlockVis* none = nullptr;
  wx::WXBlockVis::Delete(none);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "deleting invalid object!"), 1);
}

TEST_F(WXTest, BlocksReuseTheVisualsOfDeletedBlocks) {
  MakeWell(2, 2);
  // Earlier tests may have left visuals in the shared pool, so the counts are compared with this
  // starting value and not with zero.
  const uint32_t pooled = wx::WXBlockVis::PooledCount("vanim");
  // Deleting the block puts its visual in the pool; making the next block of the same kind takes
  // it out again.
  delete Make("shape", "a");
  EXPECT_EQ(wx::WXBlockVis::PooledCount("vanim"), pooled + 1);
  std::unique_ptr<wxtest::NoteBlock> b(Make("shape", "b"));
  EXPECT_EQ(wx::WXBlockVis::PooledCount("vanim"), pooled);
  // A reused visual still belonged to the old block, so it must be tied to the new one or it would
  // point at freed memory.
  EXPECT_EQ(b->m_Visual->m_Block, b.get());
}

TEST_F(WXTest, AnAnimatedSpriteEndsOncePerWrapAndAPlainImageNever) {
  Solid("sheet.png", 64, 32);
  Script("set.lua", "{ Name = \"walk\", ImageFile = \"sheet.png\", SpriteC = 4, GridU = 4, FrameTime = 8 },");
  ASSERT_TRUE(Set().AddSet("set.lua", true));
  MakeWell(3, 3);
  Put("walker", 0, 0, "anim");
  Put("token_red", 1, 0, "plain");
  well->m_Paused = false;
  // 16 steps of 0.125 s are 2 s, which gives four wraps of the half-second animation. 0.125 is
  // exact in binary, so no rounding shifts a wrap into another step.
  for (int i = 0; i < 16; ++i) {
    well->ResetBlockFrameFlags(0.0f);
    well->TickBlocks(0.125f);  // the half-second animation wraps every 4 steps
  }
  EXPECT_EQ(journal.Count("anim animation end"), 4);
  EXPECT_EQ(journal.Count("plain animation end"), 0);
}

TEST_F(WXTest, TheOtherKindsEndEveryTickWhileResting) {
  MakeWell(5, 1);
  const char* kinds[] = {"figure", "shape", "bar", "clip"};
  // The bound of 4 follows the kinds array and the board is 5 cells wide; a new kind needs both
  // checked. The state is written directly, without going through SetState.
  for (int32_t i = 0; i < 4; ++i) Put(kinds[i], i, 0, kinds[i])->m_State = wx::eBlockState::Resting;
  for (int i = 0; i < 5; ++i) {
    well->ResetBlockFrameFlags(0.0f);
    well->TickBlocks(wxtest::kDt);
  }
  for (const char* kind : kinds) EXPECT_EQ(journal.Count(std::string(kind) + " animation end"), 5) << kind;
}

TEST_F(WXTest, AProgressBarShowsTheLowerPartFull) {
  Solid("bar_full.png", 32, 64, 0xFF00FF00u);
  Solid("bar_empty.png", 32, 64, 0xFFFF0000u);
  // Both images are registered before the bar is placed; IsLoaded below confirms that its visual
  // found them.
  Script("bars.lua", "{ Name = \"bar_full\", ImageFile = \"bar_full.png\", SpriteC = 1 },\n"
                     "{ Name = \"bar_empty\", ImageFile = \"bar_empty.png\", SpriteC = 1 },");
  ASSERT_TRUE(Set().AddSet("bars.lua", true));
  MakeWell(2, 2);
  wx::WXBlock* bar = Put("bar", 0, 0, "bar");
  auto* vis = dynamic_cast<wx::WXVisProgress*>(bar->m_Visual);
  ASSERT_NE(vis, nullptr);
  ASSERT_TRUE(vis->IsLoaded());
  // Values above 1 are held at 1, so 1.7 reads back as a full bar.
  vis->SetProgress(1.7f);
  EXPECT_FLOAT_EQ(vis->GetProgress(), 1.0f);
  vis->SetProgress(0.25f);
  graphics->m_Calls.clear();
  // A block draws once per frame, so the mark is lowered by hand to let this direct call draw.
  bar->m_DrewBack = false;
  bar->RenderBack(math::Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(graphics->m_Calls.size(), 2u);
  // The empty part is drawn first and the full part second; the checks below depend on that order.
  const auto& empty = graphics->m_Calls[0].m_Vertices2D;
  const auto& full = graphics->m_Calls[1].m_Vertices2D;
  // Returns the lowest and highest value of one vertex field, chosen by a member pointer, so the
  // same code measures texture v and screen y.
  auto span = [](const std::vector<Vertex2D>& v, float Vertex2D::*f) {
    float lo = 1e9f, hi = -1e9f;
    for (const Vertex2D& p : v) lo = std::min(lo, p.*f), hi = std::max(hi, p.*f);
    return std::pair{lo, hi};
  };
  // At 0.25 the split lies at v = 1 - 0.25 = 0.75: the empty image gives its upper three quarters
  // and the full one its lowest quarter.
  EXPECT_NEAR(span(empty, &Vertex2D::v).first, 0.0f, 0.02f);
  EXPECT_NEAR(span(empty, &Vertex2D::v).second, 0.75f, 0.02f);
  EXPECT_NEAR(span(full, &Vertex2D::v).first, 0.75f, 0.02f);
  EXPECT_NEAR(span(full, &Vertex2D::v).second, 1.0f, 0.02f);
  // 64 texels on a 500-pixel-high screen: 48 pixels empty above 16 full.
  EXPECT_NEAR(span(empty, &Vertex2D::y).second - span(empty, &Vertex2D::y).first, 48.0f, 0.6f);
  EXPECT_NEAR(span(full, &Vertex2D::y).second - span(full, &Vertex2D::y).first, 16.0f, 0.6f);
  // The full part has to start where the empty part stops, or a gap or an overlap would show in
  // the bar.
  EXPECT_NEAR(span(full, &Vertex2D::y).first, span(empty, &Vertex2D::y).second, 0.6f);
}

class Dummy : public wx::WXVisBase {
 public:
  using WXVisBase::WXVisBase;
  void PlayWalkAnimation() override {}
  // Only counts and does not call the base version, so the object is not marked as finished. That
  // is why Kill can run it a second time below.
  void Die() override { ++m_Deaths; }
  int m_Deaths = 0;
};

TEST(WXVisBase, FreeIdsOccupiedCellsAndDamage) {
  wx::WXVisList list;
  EXPECT_EQ(wx::WXVisBase::FindFreeID(list), 0);
  // The gap at 2 shows that the lowest unused number is returned, not the highest plus one.
  for (int32_t id : {0, 1, 3}) {
    auto* o = new Dummy(nullptr);
    o->m_ID = id;
    list.Add(o);
  }
  EXPECT_EQ(wx::WXVisBase::FindFreeID(list), 2);

  Dummy d(nullptr);
  d.m_CellsWide = d.m_CellsHigh = 2;
  // A 2 x 2 object at (3, 4) covers columns 3 and 4 and rows 4 and 5, so (4, 5) is its last cell
  // and (5, 4) lies just outside.
  d.SetCell(3, 4);
  EXPECT_TRUE(d.OccupiesCell(4, 5));
  EXPECT_FALSE(d.OccupiesCell(5, 4));
  // Damage counts in whole points: 2.9 takes off 2 and the fraction is dropped.
  d.Damage(2.9f);
  EXPECT_FLOAT_EQ(d.m_Health, 8.0f);
  // More damage than there is health stops at 0 and causes the first death. The further hit below
  // finds no health left and causes none.
  d.Damage(50.0f);
  EXPECT_FLOAT_EQ(d.m_Health, 0.0f);
  d.Damage(1.0f);
  d.Kill();
  EXPECT_EQ(d.m_Deaths, 2) << "Damage ends it once; Kill runs Die again while not finished";
}

TEST(WXVisBase, KindsAreMadeByNameAndUnknownOnesLogged) {
  wx::WXVisBase::RegisterType("DUMMY", [](wx::WXWell* w) -> wx::WXVisBase* { return new Dummy(w); });
  std::unique_ptr<wx::WXVisBase> d(wx::WXVisBase::CreateFromName("dummy", nullptr));
  ASSERT_NE(d, nullptr);
  // The object keeps the spelling it was asked for, while the hash ignores case and so matches the
  // registered name.
  EXPECT_EQ(d->m_TypeName, "dummy");
  EXPECT_EQ(d->m_TypeHash, static_cast<int32_t>(util::HashString("DUMMY", true)));
  testutil::LogCapture log;
  EXPECT_EQ(wx::WXVisBase::CreateFromName("ghost", nullptr), nullptr);
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "unable to create Visual object object ghost"), 1);
}

// Notes its draws; its box is its cell.
class Marker : public wx::WXVisBase {
 public:
  // The list is borrowed, so it must outlive every render of the object. The number is set by the
  // test so that the draw order can be read back.
  Marker(wx::WXWell* well, std::vector<int32_t>* drawn, int32_t id) : WXVisBase(well), m_Drawn(drawn) { m_ID = id; }
  void PlayWalkAnimation() override {}
  // The base runs first and the box is written after it, so the cell-sized box is the one that
  // stays. Culling needs this box, so the board must be stepped before it is rendered.
  void Tick(float dt) override {
    WXVisBase::Tick(dt);
    m_BoxMin = GetWorldPosition();
    m_BoxMax = m_BoxMin + m_Well->m_CellSize;
  }
  void Render(const math::Vec2& /*camera*/, float /*zoom*/) override { m_Drawn->push_back(m_ID); }
  std::vector<int32_t>* m_Drawn;
};

TEST_F(WXTest, ObjectsDrawByDepthAndOffScreenOnesAreCulled) {
  MakeWell(40, 20);
  std::vector<int32_t> drawn;
  // Objects 0 to 4 stand in rows 5, 1, 9, 2 and 3. Sorted by row that is 1, 3, 4, 0, 2, and object
  // 3 drops out because column 30 is beyond the right edge.
  const std::pair<int32_t, int32_t> cells[] = {{1, 5}, {2, 1}, {3, 9}, {30, 2}, {4, 3}};
  for (int32_t i = 0; i < 5; ++i) {
    auto* m = new Marker(well.get(), &drawn, i);
    m->SetCell(cells[i].first, cells[i].second);
    well->m_Objects.Add(m);
  }
  Step();
  well->Render(math::Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(drawn, (std::vector<int32_t>{1, 4, 0, 2})) << "by row, lowest last; column 30 is off screen";
  EXPECT_EQ(well->FindObjectAt(3, 9)->m_ID, 2);
  EXPECT_EQ(well->FindObjectAt(0, 0), nullptr);
}

}  // namespace
