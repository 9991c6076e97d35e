#pragma once
// A list of live objects that its owner updates, draws, picks and retires every frame while
// those objects add members and take members out. The list's own walks queue such changes
// and apply them when the walk ends, so a walk always runs over a stable array.
// The view offset and the picked point are whatever position type the items take
// (a math::Vec2 everywhere so far); the list only passes them on.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace util {

template <typename T>
class OwningPtrList {
 public:
  using FinishedCallback = void (*)(T* item, int32_t userData);

  // A list that does not own its items never deletes them on Clear or Remove; a disabled
  // list skips Pick and RenderDebug.
  explicit OwningPtrList(bool owns = true, bool enabled = true) : m_Owns(owns), m_Enabled(enabled) {
    m_Items.reserve(100);
  }
  ~OwningPtrList() { Clear(); }
  OwningPtrList(const OwningPtrList&) = delete;
  OwningPtrList& operator=(const OwningPtrList&) = delete;

  T* Add(T* item) {
    if (!m_Iterating) {
      m_Items.push_back(item);
      return item;
    }
    // Adding back an item whose removal is queued keeps it where it is; queueing the add
    // would leave an entry behind that points at the deleted object.
    bool cancelled = false;
    for (size_t i = m_PendingRemoves.size(); i-- > 0;) {
      if (m_PendingRemoves[i].m_Item == item) {
        m_PendingRemoves.erase(m_PendingRemoves.begin() + static_cast<ptrdiff_t>(i));
        cancelled = true;
      }
    }
    if (!cancelled) m_PendingAdds.push_back(item);
    return item;
  }

  bool Remove(T* item, bool deleteItem) {
    if (!item) return false;
    const size_t index = FindFromBack(item);
    if (index == kNotFound) return false;
    if (m_Iterating) {
      m_PendingRemoves.push_back({item, deleteItem});
      return true;
    }
    if (m_Owns && deleteItem) delete item;
    m_Items.erase(m_Items.begin() + static_cast<ptrdiff_t>(index));
    return true;
  }

  void Clear() {
    if (m_Owns) {
      for (T* item : m_Items) delete item;
    }
    m_Items.clear();
  }

  void ApplyPending() {
    if (!m_Iterating) return;
    m_Iterating = false;
    for (T* item : m_PendingAdds) m_Items.push_back(item);
    m_PendingAdds.clear();
    for (const PendingRemove& r : m_PendingRemoves) Remove(r.m_Item, r.m_Delete);
    m_PendingRemoves.clear();
  }

  void Update(float frameTime) {
    if (!BeginWalk()) return;
    for (size_t i = m_Items.size(); i-- > 0;) m_Items[i]->Update(frameTime);
    ApplyPending();
  }

  template <typename Offset>
  void Render(const Offset& offset, float scale) {
    if (!BeginWalk()) return;
    for (size_t i = 0; i < m_Items.size(); ++i) {
      T* item = m_Items[i];
      if (item->IsOnScreen(offset, scale, 1.0f)) item->Render(offset, scale);
    }
    ApplyPending();
  }

  template <typename Offset>
  void RenderDebug(const Offset& offset, float scale) {
    if (!m_Enabled || !BeginWalk()) return;
    for (size_t i = 0; i < m_Items.size(); ++i) m_Items[i]->RenderDebug(offset, scale);
    ApplyPending();
  }

  // A negative direction searches from the last item back.
  template <typename Point>
  T* Pick(const Point& point, int32_t direction) const {
    if (!m_Enabled) return nullptr;
    if (direction < 0) {
      for (size_t i = m_Items.size(); i-- > 0;) {
        if (m_Items[i]->HitTest(point)) return m_Items[i];
      }
      return nullptr;
    }
    for (T* item : m_Items) {
      if (item->HitTest(point)) return item;
    }
    return nullptr;
  }

  // Finished items are deleted whatever the owning flag says.
  void RemoveFinished(FinishedCallback callback, int32_t userData) {
    if (!BeginWalk()) return;
    for (size_t i = m_Items.size(); i-- > 0;) {
      T* item = m_Items[i];
      if (!item->IsFinished()) continue;
      if (callback) callback(item, userData);
      DropPendingRemoves(item);
      delete item;
      m_Items.erase(m_Items.begin() + static_cast<ptrdiff_t>(i));
    }
    ApplyPending();
  }

  void MoveFinishedTo(OwningPtrList& target) {
    if (!BeginWalk()) return;
    for (size_t i = m_Items.size(); i-- > 0;) {
      T* item = m_Items[i];
      if (!item->IsFinished()) continue;
      DropPendingRemoves(item);
      target.Add(item);
      m_Items.erase(m_Items.begin() + static_cast<ptrdiff_t>(i));
    }
    ApplyPending();
  }

  size_t GetCount() const { return m_Items.size(); }
  T* GetItem(size_t index) const { return m_Items[index]; }
  bool IsIterating() const { return m_Iterating; }

 private:
  static constexpr size_t kNotFound = static_cast<size_t>(-1);

  struct PendingRemove {
    T* m_Item;
    bool m_Delete;
  };

  // One walk at a time: a walk started from inside another on the same list would apply the
  // queue and erase entries under the outer walk, so it is refused.
  bool BeginWalk() {
    if (m_Iterating) return false;
    m_Iterating = true;
    return true;
  }

  size_t FindFromBack(const T* item) const {
    for (size_t i = m_Items.size(); i-- > 0;) {
      if (m_Items[i] == item) return i;
    }
    return kNotFound;
  }

  // An item that leaves during the walk takes its queued removals with it, so they cannot
  // hit a later object that happens to get the same address.
  void DropPendingRemoves(const T* item) {
    for (size_t i = m_PendingRemoves.size(); i-- > 0;) {
      if (m_PendingRemoves[i].m_Item == item)
        m_PendingRemoves.erase(m_PendingRemoves.begin() + static_cast<ptrdiff_t>(i));
    }
  }

  std::vector<T*> m_Items;
  std::vector<T*> m_PendingAdds;
  std::vector<PendingRemove> m_PendingRemoves;
  const bool m_Owns;
  const bool m_Enabled;
  bool m_Iterating = false;
};

}  // namespace util
