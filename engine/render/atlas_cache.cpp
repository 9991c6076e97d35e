/*
 * Keeps named, use-counted entries and lays them out on shared render targets. Add and Find only
 * count uses and set m_Dirty; the work waits for Rebuild, which sizes the entries from the current
 * screen, drops all pages, packs the entries again from the largest down and has RenderAll call
 * each placed entry's callback. Entries and page trees point at each other without owning, so
 * whichever side goes first must have the other's pointers cleared or dropped along with it.
 * BindEntry then selects the page an entry landed on.
 */
#include "engine/render/atlas_cache.h"

#include <algorithm>
#include <new>

#include "engine/num/hash.h"
#include "engine/render/graphics.h"
#include "engine/render/image_cache.h"
#include "engine/util/logger.h"

namespace {

constexpr int32_t kTriangleList = 3;

// Find, Add and Release must build the key the same way, or an entry could be stored but not
// found.
uint32_t NameHash(const std::string& name) { return num::HashString(name, true); }

// Visits a node before its children and the left side before the right; a null node ends the
// branch.
template <typename Visit>
void PreOrder(AtlasCache::TreeNode* node, const Visit& visit) {
  if (!node) return;
  visit(node);
  PreOrder(node->left.get(), visit);
  PreOrder(node->right.get(), visit);
}

}  // namespace

AtlasCache::AtlasPage::~AtlasPage() { ReleaseTarget(); }

// Without a device or a target the root stays 0 x 0, so Insert turns away any entry with a
// positive size. The root takes the target's real size, not the requested one.
void AtlasCache::AtlasPage::Renew() {
  if (target) return;
  Graphics* g = Graphics::Instance();
  if (!g) return;
  target = g->CreateImageCache(kPageSize, kPageSize, 32, "atlas_cache", "AtlasCache::AtlasPage::Renew", __LINE__);
  if (!target) return;
  root.width = static_cast<int32_t>(target->m_Width);
  root.height = static_cast<int32_t>(target->m_Height);
}

void AtlasCache::AtlasPage::ReleaseTarget() {
  // Without the device its pool, and the target with it, are gone already.
  if (target) {
    if (Graphics* g = Graphics::Instance()) g->ReleaseImageCache(target);
  }
  target = nullptr;
}

AtlasCache& AtlasCache::Instance() {
  static AtlasCache s_Cache;
  return s_Cache;
}

AtlasCache::~AtlasCache() = default;

AtlasCache::AtlasEntry* AtlasCache::Find(const std::string& name, uint8_t mode) {
  const auto found = m_Entries.find(NameHash(name));
  if (found == m_Entries.end()) return nullptr;
  AtlasEntry* entry = found->second.get();
  // The mode is not part of the key: all users of a name share one entry, and the last mode asked
  // for wins.
  if (entry->mode != mode) {
    entry->mode = mode;
    m_Dirty = true;
  }
  ++entry->useCount;
  return entry;
}

AtlasCache::AtlasEntry* AtlasCache::Add(AtlasEntry* entry) {
  if (!entry || entry->name.empty()) return nullptr;
  const uint32_t hash = NameHash(entry->name);
  if (m_Entries.count(hash) != 0) return entry;
  ++entry->useCount;
  m_Entries.emplace(hash, std::unique_ptr<AtlasEntry>(entry));
  m_Dirty = true;
  return entry;
}

void AtlasCache::Release(const std::string& name, bool redo) {
  const auto found = m_Entries.find(NameHash(name));
  if (found == m_Entries.end()) return;
  AtlasEntry* entry = found->second.get();
  // The old count is compared, so the entry goes when its last use is given back. Its place on the
  // page is not repacked until a Rebuild, which redo asks for.
  if (entry->useCount-- == 1) {
    // The page's tree must not keep drawing an entry that is gone.
    if (entry->page) {
      PreOrder(&entry->page->root, [entry](TreeNode* node) {
        if (node->entry == entry) node->entry = nullptr;
      });
    }
    m_Entries.erase(found);
  }
  if (redo) m_Dirty = true;
}

// Recurses into left children and loops over right ones. A node has either no children or both,
// and only a childless node can hold an entry. A leaf that is too large is cut in two and the loop
// goes on with the left part, so after at most two cuts that part matches the entry exactly.
AtlasCache::TreeNode* AtlasCache::Insert(TreeNode* node, AtlasEntry* entry) {
  while (node) {
    if (node->left && node->right) {
      if (TreeNode* placed = Insert(node->left.get(), entry)) return placed;
      node = node->right.get();
      continue;
    }
    if (node->entry) return nullptr;
    if (node->width < entry->pixelWidth || node->height < entry->pixelHeight) return nullptr;
    if (node->width == entry->pixelWidth && node->height == entry->pixelHeight) {
      node->entry = entry;
      entry->x = node->x;
      entry->y = node->y;
      return node;
    }
    // The cut follows the larger leftover, which keeps the remaining piece big. For 100 x 50 in a
    // 2048 x 2048 leaf the leftovers are 1948 and 1998, so the first cut leaves a 2048 x 50 strip
    // above a 2048 x 1998 rest; the second cuts the strip into 100 x 50 and 1948 x 50.
    const int32_t dw = node->width - entry->pixelWidth, dh = node->height - entry->pixelHeight;
    node->left = std::make_unique<TreeNode>();
    node->right = std::make_unique<TreeNode>();
    TreeNode& l = *node->left;
    TreeNode& r = *node->right;
    l.x = node->x;
    l.y = node->y;
    if (dh < dw) {
      l.width = entry->pixelWidth;
      l.height = node->height;
      // The fields are given in declaration order: children, width, height, x, y, entry.
      r = TreeNode{nullptr, nullptr, node->width - entry->pixelWidth, node->height, node->x + entry->pixelWidth,
                   node->y, nullptr};
    } else {
      l.width = node->width;
      l.height = entry->pixelHeight;
      r = TreeNode{nullptr, nullptr, node->width, node->height - entry->pixelHeight, node->x,
                   node->y + entry->pixelHeight, nullptr};
    }
    node = node->left.get();
  }
  return nullptr;
}

// Expects pixelWidth and pixelHeight to be set already, margin included, so the largest content
// side is 2045 pixels. Pages are tried in order of creation, and a new one is made only when none
// has room.
AtlasCache::AtlasEntry* AtlasCache::SetupEntry(AtlasEntry* entry) {
  if (entry->pixelWidth > kPageSize || entry->pixelHeight > kPageSize) {
    KL3_LOG(MSG_ERROR, "Atlas cache entry is too big: ", entry->name);
    return nullptr;
  }
  for (const std::unique_ptr<AtlasPage>& page : m_Pages) {
    if (Insert(&page->root, entry)) {
      entry->page = page.get();
      return entry;
    }
  }
  AtlasPage* page = new (std::nothrow) AtlasPage();
  if (!page) {
    KL3_LOG(MSG_ERROR, "Faled to create oages for atlas cache entry: ", entry->name);
    return nullptr;
  }
  // A page without a render target has size 0 and holds nothing.
  Insert(&page->root, entry);
  entry->page = page;
  m_Pages.emplace_back(page);
  return entry;
}

void AtlasCache::Rebuild() {
  if (!m_Dirty) return;
  const GraphicsScreen& screen = Graphics::Screen();
  const float w = static_cast<float>(screen.m_Width), h = static_cast<float>(screen.m_Height);
  std::vector<AtlasEntry*> entries;
  entries.reserve(m_Entries.size());
  for (auto& [hash, entry] : m_Entries) {
    // Cleared before DeletePages frees what it points at; an entry that SetupEntry then refuses
    // keeps null, and BindEntry skips it.
    entry->page = nullptr;
    // Bounds are fractions of the screen: 0.25 to 0.5 across a width of 1920 gives 480 pixels,
    // plus the margin 483.
    entry->pixelWidth = static_cast<int32_t>((entry->boundsMax.x - entry->boundsMin.x) * w) + kMargin;
    entry->pixelHeight = static_cast<int32_t>(h * (entry->boundsMax.y - entry->boundsMin.y)) + kMargin;
    entry->x = entry->y = 0;
    entries.push_back(entry.get());
  }
  DeletePages();
  // Large entries go first because small ones can still fill the gaps they leave. The areas are
  // compared in 64 bits so that the product can't overflow.
  std::stable_sort(entries.begin(), entries.end(), [](const AtlasEntry* a, const AtlasEntry* b) {
    return int64_t{a->pixelWidth} * a->pixelHeight > int64_t{b->pixelWidth} * b->pixelHeight;
  });
  for (AtlasEntry* entry : entries) SetupEntry(entry);
  RenderAll();
  m_Dirty = false;
}

void AtlasCache::RenderAll() {
  for (const std::unique_ptr<AtlasPage>& page : m_Pages) {
    // A page that can't start rendering is skipped, and the others are still drawn.
    if (!page->target || !page->target->BeginRender()) continue;
    page->target->Clear(0);
    PreOrder(&page->root, [](TreeNode* node) {
      if (node->entry && node->entry->render) node->entry->render(node->entry, node->entry->userData);
    });
    page->target->EndRender();
  }
}

// Pages, trees and the entries' page pointers stay; only the targets go, so BindEntry does nothing
// for these entries until new pages are made.
void AtlasCache::ReleasePages() {
  for (const std::unique_ptr<AtlasPage>& page : m_Pages) page->ReleaseTarget();
}

// Each page's destructor gives its target back. Entries still pointing at a page would dangle, so
// Rebuild nulls their pointers beforehand and ClearAll deletes the entries right after.
void AtlasCache::DeletePages() { m_Pages.clear(); }

void AtlasCache::ClearAll() {
  ReleasePages();
  // The trees point at the entries: they go first.
  DeletePages();
  // Entries go whatever their use count, so pointers that users got from Find or Add are invalid
  // from here on.
  m_Entries.clear();
}

void AtlasCache::BindEntry(const AtlasEntry* entry, uint32_t stage) {
  if (entry && entry->page && entry->page->target) entry->page->target->SetAsTexture(stage);
}

void AtlasCache::DebugDraw(BoxSink box) {
  Graphics* g = Graphics::Instance();
  if (!g) return;
  // toCell turns page pixels into screen fractions: pixel 1024 of a page lies half a cell, about
  // 0.167, from the cell's corner.
  const float third = 0.33333334f, toCell = third / static_cast<float>(kPageSize);
  for (size_t i = 0; i < m_Pages.size(); ++i) {
    AtlasPage& page = *m_Pages[i];
    if (!page.target) continue;
    // Three cells to a row: page 4 lands in column 1 of row 1.
    const math::Vec2 cell(static_cast<float>(i % 3) * third, static_cast<float>(i / 3) * third);
    page.target->SetAsTexture(0);
    const math::Vec2 corner0(0.0f, 0.0f), corner1(1.0f, 1.0f);
    math::Vec2 uv0, uv1;
    page.target->ScaleUV(&uv0, &corner0);
    page.target->ScaleUV(&uv1, &corner1);
    Vertex2D* vertices = Graphics::GetVertexBuffer2D();
    const uint32_t count = Graphics::BuildQuad(vertices, cell, math::Vec2(third, third), uv0, uv1, 0xFFFFFFFFu);
    g->DrawVertex2D(vertices, count, kTriangleList);
    if (!box) continue;
    box(cell, cell + math::Vec2(third, third), 0xFFFF0000u, false);
    PreOrder(&page.root, [&](TreeNode* node) {
      const math::Vec2 a = cell + math::Vec2(static_cast<float>(node->x), static_cast<float>(node->y)) * toCell;
      // The margin is taken off so that the box of a filled leaf outlines the content alone. Split
      // and empty nodes are outlined too, but not filled.
      const math::Vec2 size(static_cast<float>(node->width - kMargin), static_cast<float>(node->height - kMargin));
      box(a, a + size * toCell, 0xFFFFFFFFu, node->entry != nullptr);
    });
  }
}
