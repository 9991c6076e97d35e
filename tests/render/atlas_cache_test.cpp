// The atlas: the guillotine packer's placements and splits, the layout from
// content bounds (largest first, refusals over a page, new pages), counting
// and release, and every entry drawn into its page on the GL device.

#include "engine/render/atlas_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/null/null_graphics.h"
#include "tests/render/recording_image_cache.h"
#include "tests/render/folder_device_test.h"
#include "tests/util/log_capture.h"

namespace {

using Entry = AtlasCache::AtlasEntry;
using Node = AtlasCache::TreeNode;
using math::Vec2;

// Checks the atlas in three stages. Packer cases insert entries straight into a bare tree and
// compare the resulting rectangles. Layout and counting tests run on the null device, where a
// recording pool stands in for page targets and a callback notes the name of an entry when it is
// drawn. The last test renders on a real device and reads the page back. The atlas is a single
// shared instance, so both fixtures empty it before and after a test, while the graphics device
// still exists.
struct Rect {
  int32_t x, y, width, height;
  bool operator==(const Rect&) const = default;
};

// A missing child becomes a rectangle of -1s, so the table can expect "no child" with the same
// comparison as a real one.
Rect Of(const Node* n) { return n ? Rect{n->x, n->y, n->width, n->height} : Rect{-1, -1, -1, -1}; }

Entry Sized(int32_t w, int32_t h) {
  Entry e;
  e.pixelWidth = w;
  e.pixelHeight = h;
  return e;
}

// The larger leftover decides the cut. 1000 x 2000 leaves 1048 across and 48 down, so the page is
// cut into two columns; 1000 x 1000 leaves 1048 both ways, and a tie cuts it into rows. The left
// child is the part that holds the entry, and the right child is the rest of the page.
TEST(AtlasPacker, PlacementsAndSplitsOfAnEmptyPage) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> sizes;
    // Only x and y are compared; the zero width and height are fillers.
    std::vector<Rect> placed;  // x, y of each entry; -1 when refused
    Rect left, right;          // the root's children afterwards
  };
  const Case cases[] = {
      {"a full-width strip splits across", {{2048, 100}, {100, 100}}, {{0, 0, 0, 0}, {0, 100, 0, 0}},
       {0, 0, 2048, 100}, {0, 100, 2048, 1948}},
      {"a tall entry splits down", {{1000, 2000}}, {{0, 0, 0, 0}}, {0, 0, 1000, 2048}, {1000, 0, 1048, 2048}},
      {"equal leftovers split across", {{1000, 1000}, {1048, 1000}}, {{0, 0, 0, 0}, {1000, 0, 0, 0}},
       {0, 0, 2048, 1000}, {0, 1000, 2048, 1048}},
      {"an exact fit takes the root", {{2048, 2048}, {1, 1}}, {{0, 0, 0, 0}, {-1, -1, 0, 0}}, {-1, -1, -1, -1},
       {-1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    Node root;
    root.width = root.height = 2048;
    std::vector<Entry> entries;
    // The list is filled completely before the first insert, because nodes keep pointers to the
    // entries and a growing vector would move them.
    for (const auto& [w, h] : c.sizes) entries.push_back(Sized(w, h));
    for (size_t i = 0; i < entries.size(); ++i) {
      const Node* placed = AtlasCache::Insert(&root, &entries[i]);
      if (c.placed[i].x < 0) {
        EXPECT_EQ(placed, nullptr) << c.what << " entry " << i;
        continue;
      }
      ASSERT_NE(placed, nullptr) << c.what << " entry " << i;
      EXPECT_EQ(placed->entry, &entries[i]);
      EXPECT_EQ(entries[i].x, c.placed[i].x) << c.what << " entry " << i;
      EXPECT_EQ(entries[i].y, c.placed[i].y) << c.what << " entry " << i;
    }
    // Checked after the last insert: later entries may divide the children further, but the root's
    // own split has to stay as the first entry made it.
    EXPECT_EQ(Of(root.left.get()), c.left) << c.what;
    EXPECT_EQ(Of(root.right.get()), c.right) << c.what;
  }
}

// Runs the atlas on the null device at 1366 x 768, the screen size from which the expected pixel
// sizes are worked out.
class AtlasCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = static_cast<NullGraphics*>(Graphics::CreateInstance("null"));
    ASSERT_NE(graphics, nullptr);
    // The recording pool has to be in place before a page is laid out, since the tests cast page
    // targets to RecordingCache.
    graphics->SetImageCachePool(std::make_unique<rendertest::RecordingPool>());
    Graphics::SetScreenSize(1366, 768);
    Atlas().ClearAll();
    drawn.clear();
  }
  void TearDown() override {
    // Pages hold targets from the graphics pool, so they are given back before the device shuts
    // down.
    Atlas().ClearAll();
    Graphics::Shutdown();
  }
  static AtlasCache& Atlas() { return AtlasCache::Instance(); }
  // The render callback is a plain function pointer that knows no fixture, which is why the list
  // it fills is static and SetUp has to empty it.
  static void Record(Entry* entry, void*) { drawn.push_back(entry->name); }

  // An entry of the given screen extent that records its drawing.
  static Entry* Make(const std::string& name, float w, float h) {
    // Allocated with new because the atlas owns an entry once Add has accepted it, and deletes it
    // on the last Release or in ClearAll.
    auto* e = new Entry();
    e->name = name;
    // The bounds start away from zero, so a size taken from boundsMax alone would be wrong: a
    // width of 0.5 spans 0.1 to 0.6.
    e->boundsMin = Vec2(0.1f, 0.1f);
    e->boundsMax = Vec2(0.1f + w, 0.1f + h);
    e->render = &Record;
    return e;
  }

  NullGraphics* graphics = nullptr;
  static std::vector<std::string> drawn;
};
std::vector<std::string> AtlasCacheTest::drawn;

TEST_F(AtlasCacheTest, TheLayoutPlacesLargestFirstAndDrawsEveryEntry) {
  Entry* small = Atlas().Add(Make("small", 0.1f, 0.1f));
  Entry* wide = Atlas().Add(Make("Wide", 0.5f, 0.25f));
  Entry* huge = Atlas().Add(Make("huge", 1.5f, 0.5f));  // 2052 pixels across: no page holds it
  ASSERT_NE(small, nullptr);
  ASSERT_NE(wide, nullptr);
  EXPECT_TRUE(Atlas().IsDirty());
  testutil::LogCapture log;
  Atlas().Rebuild();
  EXPECT_FALSE(Atlas().IsDirty());
  EXPECT_EQ(log.Count(util::MSG_ERROR, "Atlas cache entry is too big: huge"), 1);
  EXPECT_EQ(huge->page, nullptr);
  // The fraction of a pixel is dropped and a margin of 3 added: 0.5 x 1366 + 3 = 686, 0.25 x 768 +
  // 3 = 195, and 136.6 becomes 136 + 3 = 139 for the small entry.
  EXPECT_EQ(wide->pixelWidth, 686) << "0.5 of 1366 pixels and the margin";
  EXPECT_EQ(wide->pixelHeight, 195);
  EXPECT_EQ(small->pixelWidth, 139);
  ASSERT_EQ(Atlas().GetPages().size(), 1u);
  EXPECT_EQ(wide->page, Atlas().GetPages()[0].get());
  EXPECT_EQ(small->page, wide->page);
  EXPECT_EQ(wide->x, 0);
  EXPECT_EQ(wide->y, 0);
  // The wide entry leaves 1362 across and 1853 down, so the page is cut into rows. The small one
  // then fits in the remainder of the 195 pixel high top row, starting at x = 686.
  EXPECT_EQ(small->x, 686) << "beside the larger one";
  EXPECT_EQ(small->y, 0);
  // Drawing follows the placement order, not the order of adding, and the refused entry is not
  // drawn.
  EXPECT_EQ(drawn, (std::vector<std::string>{"Wide", "small"}));
  auto* page = static_cast<rendertest::RecordingCache*>(wide->page->target);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->m_Width, 2048u);
  // One clear to 0 for the whole page, not one per entry, which would wipe out what was drawn
  // before.
  EXPECT_EQ(page->clears, (std::vector<uint32_t>{0u}));
  EXPECT_NE(page->m_Label.find("atlas_cache"), std::string::npos);
  Atlas().BindEntry(small, 1);
  EXPECT_EQ(page->boundAt, (std::vector<uint32_t>{1}));

  drawn.clear();
  Atlas().Rebuild();
  EXPECT_TRUE(drawn.empty()) << "nothing changed, nothing laid out";
}

TEST_F(AtlasCacheTest, EntriesBeyondOnePageOpenAnother) {
  // Each entry takes about 2003 x 1203 pixels here. Two of them need some 2406 rows, more than the
  // 2048 of a page, and only 45 columns are left beside the first.
  Graphics::SetScreenSize(2000, 2000);
  Entry* a = Atlas().Add(Make("a", 1.0f, 0.6f));
  Entry* b = Atlas().Add(Make("b", 1.0f, 0.6f));
  Atlas().Rebuild();
  ASSERT_EQ(Atlas().GetPages().size(), 2u);
  EXPECT_NE(a->page, b->page);
  EXPECT_EQ(graphics->GetImageCachePool()->GetUsed().size(), 2u);
  Atlas().ReleasePages();
  EXPECT_EQ(graphics->GetImageCachePool()->GetUsed().size(), 0u);
  drawn.clear();
  Atlas().RenderAll();
  EXPECT_TRUE(drawn.empty()) << "pages without targets are skipped";
  // The entry still belongs to a page, but that page has lost its target; the call has to cope
  // with that and simply return.
  Atlas().BindEntry(a, 0);
}

TEST_F(AtlasCacheTest, FindCountsUsesAndReleaseDeletesTheLast) {
  Entry* entry = Atlas().Add(Make("Panel", 0.1f, 0.1f));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->useCount, 1);
  Entry* twin = Make("PANEL", 0.2f, 0.2f);
  // Names are compared without regard to case. Add returns the entry it was given, not the stored
  // one, and does not take it over, so the test deletes the twin itself.
  EXPECT_EQ(Atlas().Add(twin), twin) << "a taken name: handed back";
  EXPECT_EQ(twin->useCount, 0) << "not counted";
  EXPECT_EQ(Atlas().GetEntryCount(), 1u);
  delete twin;
  // Lives on the stack, which works only because Add refuses an entry without a name and so never
  // owns it.
  Entry unnamed;
  EXPECT_EQ(Atlas().Add(&unnamed), nullptr);
  EXPECT_EQ(Atlas().Add(nullptr), nullptr);
  // Clears the dirty state left by Add, so that the checks below show the effect of Find alone.
  Atlas().Rebuild();
  EXPECT_EQ(Atlas().Find("panel", 0), entry);
  EXPECT_EQ(entry->useCount, 2);
  EXPECT_FALSE(Atlas().IsDirty());
  EXPECT_EQ(Atlas().Find("panel", 3), entry);
  EXPECT_TRUE(Atlas().IsDirty()) << "a new mode lays the atlas out again";
  EXPECT_EQ(entry->mode, 3);
  EXPECT_EQ(Atlas().Find("missing", 0), nullptr);
  Atlas().Rebuild();
  // Add and two successful Finds make three uses. The first two releases only count down; the
  // third deletes the entry.
  Atlas().Release("panel", false);
  Atlas().Release("panel", false);
  EXPECT_EQ(Atlas().GetEntryCount(), 1u);
  EXPECT_FALSE(Atlas().IsDirty());
  Atlas().Release("panel", false);
  EXPECT_EQ(Atlas().GetEntryCount(), 0u);
  drawn.clear();
  // The page was laid out with the entry on it and has not been rebuilt since, so the deletion
  // itself must have removed the page's pointer to it.
  Atlas().RenderAll();
  EXPECT_TRUE(drawn.empty()) << "the page no longer draws a deleted entry";
  Atlas().Add(Make("other", 0.1f, 0.1f));
  Atlas().Release("other", true);
  EXPECT_TRUE(Atlas().IsDirty());
}

TEST_F(AtlasCacheTest, ClearAllDropsPagesAndEntries) {
  Atlas().Add(Make("one", 0.1f, 0.1f));
  Atlas().Rebuild();
  ASSERT_EQ(Atlas().GetPages().size(), 1u);
  Atlas().ClearAll();
  EXPECT_TRUE(Atlas().GetPages().empty());
  EXPECT_EQ(Atlas().GetEntryCount(), 0u);
  EXPECT_EQ(graphics->GetImageCachePool()->GetUsed().size(), 0u);
  // The page target goes back to the pool's free list for reuse and is not destroyed.
  EXPECT_EQ(graphics->GetImageCachePool()->GetFree().size(), 1u);
}

// Each entry fills its place in the page, less the margin, with its colour.
void FillPlace(Entry* entry, void* user) {
  const uint32_t colour = *static_cast<uint32_t*>(user);
  Graphics* g = Graphics::Instance();
  g->SetTexture(0, nullptr);
  Vertex2D* v = Graphics::GetVertexBuffer2D();
  // The entry's pixel size includes the margin, so it is taken off again; otherwise the quad would
  // colour the gap that separates neighbours.
  rendertest::Quad(v, float(entry->x), float(entry->y), float(entry->pixelWidth - AtlasCache::kMargin),
                   float(entry->pixelHeight - AtlasCache::kMargin), colour);
  g->DrawVertex2D(v, 6, 3);
}

// Uses a device that really renders, so the page's pixels can be read back.
class AtlasPixelTest : public rendertest::FolderDeviceTest {
 protected:
  void SetUp() override {
    // The base class goes first here and last in TearDown, so the device exists whenever the atlas
    // is emptied.
    FolderDeviceTest::SetUp();
    AtlasCache::Instance().ClearAll();
  }
  void TearDown() override {
    AtlasCache::Instance().ClearAll();
    FolderDeviceTest::TearDown();
  }
};

TEST_F(AtlasPixelTest, EveryEntryIsDrawnIntoItsPlaceOnThePage) {
  AtlasCache& atlas = AtlasCache::Instance();
  // The entries keep pointers to these locals, so they have to outlive the Rebuild that draws
  // them.
  uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u;
  auto* big = new Entry();
  big->name = "big";
  big->boundsMax = Vec2(0.5f, 0.5f);  // 32 x 24 pixels
  big->render = &FillPlace;
  big->userData = &red;
  auto* small = new Entry();
  small->name = "small";
  small->boundsMax = Vec2(0.25f, 0.25f);  // 16 x 12
  small->render = &FillPlace;
  small->userData = &green;
  // The smaller entry is added first on purpose: the big one must still get the corner, so the
  // order comes from size.
  atlas.Add(small);
  atlas.Add(big);
  // Rebuild draws the entries at once, so it has to run inside a scene.
  ASSERT_TRUE(device.graphics->BeginScene());
  atlas.Rebuild();
  device.graphics->EndScene();
  ASSERT_EQ(atlas.GetPages().size(), 1u);
  EXPECT_EQ(big->x, 0);
  // The big entry is 32 + 3 = 35 pixels wide with its margin. The small one's colour therefore
  // covers x 35 to 50 and y 0 to 11.
  EXPECT_EQ(small->x, 35) << "right of the big one and its margin";
  EXPECT_EQ(small->y, 0);
  ImageCache* page = atlas.GetPages()[0]->target;
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->m_Width, 2048u);
  // GetPixels hands over a new array, which the pointer frees. It is read row by row with the page
  // width of 2048 as the pitch.
  std::unique_ptr<uint32_t[]> pixels(page->GetPixels());
  ASSERT_NE(pixels, nullptr);
  struct Probe {
    int32_t x, y;
    // The probes sit on both sides of the edges: (31, 23) is the last pixel of the big entry,
    // while (32, 10) and (10, 24) lie in its margin and keep the cleared value 0.
    uint32_t colour;
  } probes[] = {{0, 0, red},       {31, 23, red},   {32, 10, 0u}, {10, 24, 0u}, {35, 0, green},
                {50, 11, green},   {51, 5, 0u},     {40, 12, 0u}, {500, 500, 0u}};
  for (const Probe& p : probes) EXPECT_EQ(pixels[size_t(p.y) * 2048 + size_t(p.x)], p.colour) << p.x << "," << p.y;
}

}  // namespace
