#pragma once
// Intrusive reference counting with weak pointers. Counts are plain integers:
// shared objects live on the main thread only.

#include <cstdint>
#include <utility>

namespace util {

// Shared by an object and its weak pointers; outlives the object while weak
// pointers hold it, and its alive flag tells them the object is gone.
struct WeakBlock {
  int32_t m_Alive;
  int32_t m_Count;
};

class RefCounted {
 public:
  RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;
  virtual ~RefCounted();

  // Created on first use with the object's own hold; null only when out of memory.
  WeakBlock* GetWeakBlock();
  int32_t GetRefCount() const { return m_RefCount; }

  void AddRef() { ++m_RefCount; }
  // Deletes the object when the last strong reference goes.
  void ReleaseRef() {
    if (--m_RefCount == 0) {
      // Weak pointers see it gone before its destructors run, so none of
      // them can lock it back to life during the teardown.
      if (m_WeakBlock) m_WeakBlock->m_Alive = 0;
      delete this;
    }
  }

  // Lets go of one hold on a block, freeing it with the last.
  static void DropBlock(WeakBlock* block);

 private:
  WeakBlock* m_WeakBlock = nullptr;
  int32_t m_RefCount = 0;
};

template <typename T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* object) : m_Object(object) {  // NOLINT: taking a raw object is the point
    if (m_Object) m_Object->AddRef();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.m_Object) {}
  template <typename U>
  RefPtr(const RefPtr<U>& other) : RefPtr(other.Get()) {}
  RefPtr(RefPtr&& other) noexcept : m_Object(std::exchange(other.m_Object, nullptr)) {}
  ~RefPtr() { Release(); }

  RefPtr& operator=(const RefPtr& other) {
    if (other.m_Object != m_Object) {
      T* old = m_Object;
      m_Object = other.m_Object;
      if (m_Object) m_Object->AddRef();
      if (old) old->ReleaseRef();
    }
    return *this;
  }
  RefPtr& operator=(RefPtr&& other) noexcept {
    if (this != &other) {
      T* old = std::exchange(m_Object, std::exchange(other.m_Object, nullptr));
      if (old) old->ReleaseRef();
    }
    return *this;
  }

  // The pointer is cleared before the count falls, so a destructor that runs
  // from here never sees a pointer to itself.
  void Release() {
    if (T* old = std::exchange(m_Object, nullptr)) old->ReleaseRef();
  }

  T* Get() const { return m_Object; }
  T* operator->() const { return m_Object; }
  T& operator*() const { return *m_Object; }
  explicit operator bool() const { return m_Object != nullptr; }

 private:
  T* m_Object = nullptr;
};

template <typename T>
class WeakPtr {
 public:
  WeakPtr() = default;
  explicit WeakPtr(T* object) { Set(object); }
  WeakPtr(const WeakPtr& other) { *this = other; }
  ~WeakPtr() { Set(nullptr); }

  void Set(T* object) {
    WeakBlock* block = object ? object->GetWeakBlock() : nullptr;
    if (block) ++block->m_Count;
    if (m_Block) RefCounted::DropBlock(m_Block);
    m_Block = block;
    m_Object = block ? object : nullptr;
  }

  // Takes the source's block, and its object only while that is alive. No
  // strong reference is taken on the way: an object nobody holds yet must not
  // be deleted by a copy of a weak pointer to it.
  WeakPtr& operator=(const WeakPtr& other) {
    if (other.m_Block) ++other.m_Block->m_Count;
    if (m_Block) RefCounted::DropBlock(m_Block);
    m_Block = other.m_Block;
    m_Object = m_Block && m_Block->m_Alive ? other.m_Object : nullptr;
    return *this;
  }

  RefPtr<T> Lock() const {
    if (!m_Block || !m_Block->m_Alive) return RefPtr<T>();
    return RefPtr<T>(m_Object);
  }

 private:
  WeakBlock* m_Block = nullptr;
  T* m_Object = nullptr;
};

}  // namespace util
