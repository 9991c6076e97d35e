// Changes made during the list's own walks wait for the walk's end; ownership decides deletion.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/math/vector.h"
#include "engine/util/owning_ptr_list.h"

namespace {

// Records what an OwningPtrList does to its items, so tests can compare the order of calls and
// deletions with plain id lists. Items write to a shared journal from the methods the list calls
// and from their destructor. An item's onUpdate hook lets a test change a list while that list is
// walking, which is where changes are queued and later applied. The journal has to outlive the
// items, since deleting one writes to it.
struct Journal {
  std::vector<int> updated, rendered, debugRendered, deleted, finishedCalls;
  std::vector<float> screenExtents;
  int hitTests = 0;
};

// Offers the methods the list template calls on its elements, with plain flags that a test sets to
// steer the answers.
struct Item {
  Item(Journal* j, int id) : journal(j), id(id) {}
  // A last-freed-first pool makes address reuse certain where a test depends on it.
  // Never destroyed, so the blocks it keeps stay reachable until the process ends.
  static std::vector<void*>& Pool() {
    static auto* s_Pool = new std::vector<void*>();
    return *s_Pool;
  }
  // A pooled block is handed out without looking at size, which works because the blocks kept here
  // were allocated for Item itself. A larger derived type would need a pool of its own.
  static void* operator new(size_t size) {
    if (Pool().empty()) return ::operator new(size);
    void* p = Pool().back();
    Pool().pop_back();
    return p;
  }
  // The block goes to the back of the pool, where the next new takes it, so the most recently
  // freed address is the first to be used again.
  static void operator delete(void* p) { Pool().push_back(p); }
  ~Item() { journal->deleted.push_back(id); }

  void Update(float) {
    journal->updated.push_back(id);
    // Most items have no hook, and calling an empty std::function would throw.
    if (onUpdate) onUpdate();
  }
  bool IsOnScreen(const math::Vec2&, float, float extent) {
    // Recorded before the answer is given, so items that are off screen leave a trace too.
    journal->screenExtents.push_back(extent);
    return onScreen;
  }
  void Render(const math::Vec2&, float) { journal->rendered.push_back(id); }
  void RenderDebug(const math::Vec2&, float) { journal->debugRendered.push_back(id); }
  bool HitTest(const math::Vec2&) {
    ++journal->hitTests;
    return hit;
  }
  bool IsFinished() const { return finished; }

  Journal* journal;
  int id;
  bool onScreen = true, hit = false, finished = false;
  std::function<void()> onUpdate;
};

using List = util::OwningPtrList<Item>;

// The journal is a member while the lists are locals of the test bodies, so items deleted by a
// list's destructor still find it alive.
class OwningPtrListTest : public ::testing::Test {
 protected:
  Item* Make(int id) { return new Item(&journal, id); }
  // Fills a list with items 0..n-1 and returns them.
  std::vector<Item*> Fill(List& list, int n) {
    std::vector<Item*> items;
    // Add returns the pointer it was given, which lets the tests keep hold of items by index.
    for (int i = 0; i < n; ++i) items.push_back(list.Add(Make(i)));
    return items;
  }
  std::vector<int> Ids(const List& list) {
    std::vector<int> ids;
    for (size_t i = 0; i < list.GetCount(); ++i) ids.push_back(list.GetItem(i)->id);
    return ids;
  }

  Journal journal;
  const math::Vec2 origin{0.0f, 0.0f};
};

TEST_F(OwningPtrListTest, AddDuringUpdateJoinsBehindAfterTheWalk) {
  List list;
  auto items = Fill(list, 3);
  items[1]->onUpdate = [&] {
    // Add hands the item back at once even though it is only queued; the count stays at 3 until
    // the walk is over.
    EXPECT_EQ(list.Add(Make(7))->id, 7);
    EXPECT_EQ(list.GetCount(), 3u);
  };
  list.Update(0.1f);
  EXPECT_EQ(journal.updated, (std::vector<int>{2, 1, 0}));  // backwards, newcomer not visited
  EXPECT_EQ(Ids(list), (std::vector<int>{0, 1, 2, 7}));
  EXPECT_FALSE(list.IsIterating());
}

TEST_F(OwningPtrListTest, RemoveDuringUpdateWaitsForTheEnd) {
  List list;
  auto items = Fill(list, 3);
  items[2]->onUpdate = [&] {
    // The walk runs from item 2 down to 0, so item 0 is still to come. It gets its update even
    // though its removal is already queued.
    EXPECT_TRUE(list.Remove(items[0], true));  // not yet reached by the walk
    EXPECT_TRUE(list.Remove(items[0], true));  // twice: still found
    EXPECT_TRUE(journal.deleted.empty());
  };
  list.Update(0.1f);
  EXPECT_EQ(journal.updated, (std::vector<int>{2, 1, 0}));
  // Two queued removals of one item must lead to a single deletion.
  EXPECT_EQ(journal.deleted, (std::vector<int>{0}));
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 2}));
}

TEST_F(OwningPtrListTest, RemoveOfAnItemAddedInTheSameWalkFails) {
  List list;
  auto items = Fill(list, 1);
  Item* late = Make(5);
  items[0]->onUpdate = [&] {
    list.Add(late);
    // Remove searches the items already in the list, not the queued additions. It reports failure
    // and the addition still takes effect, so a caller cannot cancel an Add within the same walk.
    EXPECT_FALSE(list.Remove(late, true));
  };
  list.Update(0.0f);
  EXPECT_EQ(Ids(list), (std::vector<int>{0, 5}));
  EXPECT_TRUE(journal.deleted.empty());
}

TEST_F(OwningPtrListTest, AddingBackAnItemWhoseRemovalIsQueuedKeepsIt) {
  List list;
  auto items = Fill(list, 2);
  items[1]->onUpdate = [&] {
    list.Remove(items[0], true);
    // The Add cancels the queued removal instead of queuing a second entry: item 0 keeps its place
    // and appears once.
    list.Add(items[0]);
  };
  list.Update(0.0f);
  EXPECT_EQ(Ids(list), (std::vector<int>{0, 1}));
  EXPECT_TRUE(journal.deleted.empty());
}

TEST_F(OwningPtrListTest, ImmediateRemoveAndClearByOwnership) {
  for (bool owns : {true, false}) {
    SCOPED_TRACE(owns ? "owning" : "not owning");
    // Starts each round with empty records; the items point to the same journal object throughout.
    journal = Journal{};
    std::vector<Item*> made;
    {
      List list(owns);
      auto items = Fill(list, 3);
      // The non-owning round has to delete these itself, so the pointers are kept beyond the life
      // of the list.
      made = items;
      list.Add(items[0]);  // held twice: the later entry goes first
      EXPECT_FALSE(list.Remove(nullptr, true));
      // With false the item is taken out but not deleted, even by an owning list. That matters
      // here because its first entry is still in use.
      EXPECT_TRUE(list.Remove(items[0], false));
      EXPECT_EQ(Ids(list), (std::vector<int>{0, 1, 2}));
      EXPECT_TRUE(list.Remove(items[1], true));
      EXPECT_FALSE(list.Remove(items[1], true));
      EXPECT_EQ(Ids(list), (std::vector<int>{0, 2}));
      // Passing true deletes the item only if the list owns its items; otherwise it just leaves
      // the list.
      EXPECT_EQ(journal.deleted, owns ? std::vector<int>{1} : std::vector<int>{});
      list.Clear();
      EXPECT_EQ(list.GetCount(), 0u);
      // Clear deletes from front to back: 1 was already gone, then come 0 and 2.
      EXPECT_EQ(journal.deleted, owns ? (std::vector<int>{1, 0, 2}) : std::vector<int>{});
      list.Add(Make(9));
      if (!owns) made.push_back(list.GetItem(0));
    }
    // The destructor clears as well.
    EXPECT_EQ(journal.deleted, owns ? (std::vector<int>{1, 0, 2, 9}) : std::vector<int>{});
    if (!owns) {
      for (Item* it : made) delete it;
    }
  }
}

TEST_F(OwningPtrListTest, RenderTestsEachItemOnScreenInOrder) {
  List list;
  auto items = Fill(list, 3);
  items[1]->onScreen = false;
  list.Render(origin, 1.0f);
  list.RenderDebug(origin, 1.0f);
  EXPECT_EQ(journal.rendered, (std::vector<int>{0, 2}));
  // There is one on-screen check per item, the hidden one included. RenderDebug adds no entries,
  // which shows that it draws without checking, and so item 1 appears in its list.
  EXPECT_EQ(journal.screenExtents, (std::vector<float>{1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(journal.debugRendered, (std::vector<int>{0, 1, 2}));
}

TEST_F(OwningPtrListTest, PickSearchesInEitherDirection) {
  List list;
  auto items = Fill(list, 3);
  // With a hit at both ends and none in the middle, the result tells which end the search started
  // from.
  items[0]->hit = items[2]->hit = true;
  EXPECT_EQ(list.Pick(origin, 1), items[0]);
  EXPECT_EQ(list.Pick(origin, -1), items[2]);
  items[0]->hit = items[2]->hit = false;
  EXPECT_EQ(list.Pick(origin, 1), nullptr);
}

TEST_F(OwningPtrListTest, DisabledListSkipsPickAndDebugRender) {
  // The second argument switches the list off for picking and debug drawing; no item is even asked
  // for a hit test.
  List list(true, false);
  auto items = Fill(list, 2);
  items[0]->hit = true;
  EXPECT_EQ(list.Pick(origin, 1), nullptr);
  list.RenderDebug(origin, 1.0f);
  EXPECT_EQ(journal.hitTests, 0);
  EXPECT_TRUE(journal.debugRendered.empty());
  list.Render(origin, 1.0f);  // plain rendering is unaffected
  EXPECT_EQ(journal.rendered.size(), 2u);
}

TEST_F(OwningPtrListTest, RemoveFinishedDeletesEvenWhenNotOwning) {
  // RemoveFinished takes a plain function pointer, so its callback cannot capture anything and
  // reaches the journal through a static.
  static Journal* s_Journal;
  s_Journal = &journal;
  auto record = [](Item* item, int32_t user) { s_Journal->finishedCalls.push_back(item->id * 100 + user); };
  for (bool withCallback : {true, false}) {
    journal = Journal{};
    List list(false);
    auto items = Fill(list, 4);
    items[0]->finished = items[2]->finished = true;
    // The plus sign turns the lambda into a function pointer, giving both branches of the
    // condition a common type.
    list.RemoveFinished(withCallback ? +record : nullptr, 7);
    // Each entry is id * 100 + 7, visited from the back: item 2 gives 207 and item 0 gives 7. The
    // callback reads the id, so it has to run before the deletion.
    EXPECT_EQ(journal.finishedCalls, withCallback ? (std::vector<int>{207, 7}) : std::vector<int>{});
    EXPECT_EQ(journal.deleted, (std::vector<int>{2, 0}));
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 3}));
    // The unfinished items remain the test's to delete, because this list does not own them.
    delete items[1];
    delete items[3];
  }
}

TEST_F(OwningPtrListTest, RemovalQueuedForAFinishedItemDiesWithIt) {
  static List* s_List;
  static Item* s_Doomed;
  static Item* s_Fresh;
  static Journal* s_Journal;
  List list;
  auto items = Fill(list, 2);
  items[0]->finished = items[1]->finished = true;
  s_List = &list;
  s_Doomed = items[1];
  s_Journal = &journal;
  // Item 1 queues its own removal and is freed; item 0's callback then adds a fresh item,
  // which the pool hands the freed address. The stale removal must not take it out.
  list.RemoveFinished(
      [](Item* item, int32_t) {
        if (item == s_Doomed) s_List->Remove(item, true);
        else s_Fresh = s_List->Add(new Item(s_Journal, 5));
      },
      0);
  // Without the reused address the checks below would pass for the wrong reason, so the test stops
  // here if the pool did not return that block.
  ASSERT_EQ(static_cast<void*>(s_Fresh), static_cast<void*>(s_Doomed));
  EXPECT_EQ(Ids(list), (std::vector<int>{5}));
  EXPECT_EQ(journal.deleted, (std::vector<int>{1, 0}));
}

TEST_F(OwningPtrListTest, MoveFinishedIntoAListInItsOwnWalk) {
  List source, target;
  auto moving = Fill(source, 3);
  moving[0]->finished = moving[1]->finished = true;
  Item* host = target.Add(Make(10));
  host->onUpdate = [&] {
    // The source is idle and gives up its finished items at once, while the target is in its own
    // walk and has to queue them. During the hook they are therefore in neither list's count.
    source.MoveFinishedTo(target);
    EXPECT_EQ(Ids(source), (std::vector<int>{2}));
    EXPECT_EQ(Ids(target), (std::vector<int>{10}));
  };
  target.Update(0.0f);
  // The source is searched from the back, so 1 arrives before 0. Moving deletes nothing, although
  // both lists own their items.
  EXPECT_EQ(Ids(target), (std::vector<int>{10, 1, 0}));
  EXPECT_TRUE(journal.deleted.empty());
}

TEST_F(OwningPtrListTest, NestedWalkIsRefused) {
  List list;
  auto items = Fill(list, 2);
  items[1]->onUpdate = [&] {
    // The inner call returns without visiting items and must not end the outer walk. If it cleared
    // the walking state, the Add below would change the list immediately.
    list.Update(0.0f);
    EXPECT_TRUE(list.IsIterating());
    list.Add(Make(3));
    EXPECT_EQ(list.GetCount(), 2u);
  };
  list.Update(0.0f);
  EXPECT_EQ(journal.updated, (std::vector<int>{1, 0}));
  EXPECT_EQ(Ids(list), (std::vector<int>{0, 1, 3}));
}

TEST_F(OwningPtrListTest, WalksOnAnEmptyListLeaveItIdle) {
  List list;
  // Applying with nothing queued is allowed.
  list.ApplyPending();
  list.Update(0.1f);
  list.Render(origin, 1.0f);
  list.RenderDebug(origin, 1.0f);
  list.RemoveFinished(nullptr, 0);
  List other;
  list.MoveFinishedTo(other);
  EXPECT_FALSE(list.IsIterating());
  // If one of the walks above had left the list marked as walking, this item would stay in the
  // queue and the count would be 0.
  list.Add(Make(1));
  EXPECT_EQ(list.GetCount(), 1u);  // added at once, not queued
}

}  // namespace
