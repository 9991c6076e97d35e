#pragma once
// Small pieces of rendered content sharing a few 2048 x 2048 render targets:
// each entry is a named rectangle with a callback that draws it; the layout
// packs every entry, largest first, into pages with a guillotine tree, draws
// them all into place, and users then bind an entry's page when they draw it.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/vector.h"

class ImageCache;

class AtlasCache {
 public:
  static constexpr int32_t kPageSize = 2048;
  // Pixels added to each side's content size so neighbours never bleed together.
  static constexpr int32_t kMargin = 3;

  struct AtlasEntry;
  struct AtlasPage;
  using RenderFunction = void (*)(AtlasEntry* entry, void* userData);
  // Receives the outlines of the debug view (corner, corner, ARGB, filled).
  using BoxSink = void (*)(const math::Vec2& a, const math::Vec2& b, uint32_t colour, bool filled);

  struct TreeNode {
    std::unique_ptr<TreeNode> left;
    std::unique_ptr<TreeNode> right;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    AtlasEntry* entry = nullptr;
  };

  // Made and filled by its user; the layout writes page, size and place.
  struct AtlasEntry {
    RenderFunction render = nullptr;
    void* userData = nullptr;
    void* owner = nullptr;
    uint8_t mode = 0;
    std::string name;
    AtlasPage* page = nullptr;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    int32_t x = 0;
    int32_t y = 0;
    math::Vec2 texMin;
    math::Vec2 texMax;
    math::Vec2 boundsMin;  // screen fractions
    math::Vec2 boundsMax;
    int32_t useCount = 0;
  };

  struct AtlasPage {
    AtlasPage() { Renew(); }
    ~AtlasPage();
    AtlasPage(const AtlasPage&) = delete;
    AtlasPage& operator=(const AtlasPage&) = delete;
    // A render target from the pool when the page has none; the tree takes its size.
    void Renew();
    void ReleaseTarget();

    TreeNode root;
    ImageCache* target = nullptr;
  };

  static AtlasCache& Instance();
  ~AtlasCache();
  AtlasCache(const AtlasCache&) = delete;
  AtlasCache& operator=(const AtlasCache&) = delete;

  // Counts a use; a changed mode is kept and lays the atlas out again.
  AtlasEntry* Find(const std::string& name, uint8_t mode);
  // The cache owns a stored entry. A taken name returns the given entry unstored and uncounted.
  AtlasEntry* Add(AtlasEntry* entry);
  void Release(const std::string& name, bool redo);
  // The next Rebuild lays every entry out and draws it again.
  void Invalidate() { m_Dirty = true; }
  void Rebuild();
  void RenderAll();
  void ReleasePages();
  void ClearAll();
  void BindEntry(const AtlasEntry* entry, uint32_t stage);
  AtlasEntry* SetupEntry(AtlasEntry* entry);
  void DebugDraw(BoxSink box);

  // Places the entry in the first free leaf that holds it, splitting the
  // leaf along its longer leftover; null when the tree has no room.
  static TreeNode* Insert(TreeNode* node, AtlasEntry* entry);

  const std::vector<std::unique_ptr<AtlasPage>>& GetPages() const { return m_Pages; }
  size_t GetEntryCount() const { return m_Entries.size(); }
  bool IsDirty() const { return m_Dirty; }

 private:
  AtlasCache() = default;
  void DeletePages();

  std::vector<std::unique_ptr<AtlasPage>> m_Pages;
  // By the case-insensitive name hash.
  std::unordered_map<uint32_t, std::unique_ptr<AtlasEntry>> m_Entries;
  bool m_Dirty = false;
};
