// Strong and weak references: who deletes the object, and what weak pointers see afterwards.
#include <gtest/gtest.h>

#include "engine/util/ref_counted.h"

namespace {

using util::RefPtr;
using util::WeakPtr;

struct Tracked : util::RefCounted {
  explicit Tracked(int* deaths) : m_Deaths(deaths) {}
  ~Tracked() override { ++*m_Deaths; }
  int* m_Deaths;
};

TEST(RefCounted, TheLastStrongReferenceDeletesTheObject) {
  int deaths = 0;
  RefPtr<Tracked> a(new Tracked(&deaths));
  EXPECT_EQ(a->GetRefCount(), 1);
  {
    RefPtr<Tracked> b = a;
    RefPtr<Tracked> c;
    c = b;
    c = c;  // same object: no change
    EXPECT_EQ(a->GetRefCount(), 3);
    RefPtr<Tracked> moved(std::move(c));
    EXPECT_FALSE(c);
    EXPECT_EQ(a->GetRefCount(), 3);
  }
  EXPECT_EQ(a->GetRefCount(), 1);
  EXPECT_EQ(deaths, 0);

  // Assigning another object releases the old one.
  RefPtr<Tracked> other(new Tracked(&deaths));
  a = other;
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(other->GetRefCount(), 2);
  a.Release();
  EXPECT_FALSE(a);
  EXPECT_EQ(deaths, 1);
  other = RefPtr<Tracked>();
  EXPECT_EQ(deaths, 2);
}

TEST(RefCounted, WeakPointersOutliveTheObjectAndThenLockToNull) {
  int deaths = 0;
  RefPtr<Tracked> strong(new Tracked(&deaths));
  WeakPtr<Tracked> weak(strong.Get());
  WeakPtr<Tracked> copy;
  copy = weak;
  const util::WeakBlock* block = strong->GetWeakBlock();
  EXPECT_EQ(block->m_Count, 3);  // the object's own hold and two weak pointers
  {
    RefPtr<Tracked> locked = copy.Lock();
    EXPECT_EQ(locked.Get(), strong.Get());
    EXPECT_EQ(strong->GetRefCount(), 2);
  }
  strong.Release();
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(weak.Lock());
  EXPECT_FALSE(copy.Lock());
  // Copying from a weak pointer whose object is gone gives one that locks to null too.
  WeakPtr<Tracked> late;
  late = weak;
  EXPECT_FALSE(late.Lock());
  weak.Set(nullptr);
  EXPECT_FALSE(weak.Lock());
}

TEST(RefCounted, CopyingAWeakPointerDoesNotDeleteAnUnheldObject) {
  int deaths = 0;
  Tracked* object = new Tracked(&deaths);
  WeakPtr<Tracked> weak(object);
  WeakPtr<Tracked> copy(weak);
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(object->GetRefCount(), 0);
  RefPtr<Tracked> owner = copy.Lock();
  EXPECT_EQ(owner.Get(), object);
  owner.Release();
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(copy.Lock());
}

}  // namespace
