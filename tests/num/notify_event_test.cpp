/*
 * Checks that an event calls its listeners in ascending id order and holds back changes made while
 * a notification is running. Script is the listener: it logs each call and then runs whatever
 * action a test has stored for that id, which lets a handler add, remove or notify from inside the
 * walk. Changes made there show up only once the outermost notification has ended. The last test
 * covers the ordered set template directly, with its ownership and its early stop.
 */
#include "engine/num/notify_event.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <vector>

#include "engine/num/named_t_set.h"

namespace {

using Event = num::NotifyEvent<uint32_t>;

// Records each call and runs the action scripted for the calling id.
struct Script {
  Event event;
  std::vector<int32_t> calls;
  std::vector<uint32_t> payloads;
  std::map<int32_t, std::function<void()>> actions;

  static void OnEvent(uint32_t* payload, int32_t id, void* user) {
    auto* self = static_cast<Script*>(user);
    self->calls.push_back(id);
    self->payloads.push_back(*payload);
    const auto it = self->actions.find(id);
    // Runs inside the event's walk. An action must not erase itself from the map, as that would
    // destroy the function being executed; tests clear the actions only after Notify returns.
    if (it != self->actions.end()) it->second();
  }
  // Logs the negated id, so a call through the replacement handler can be told from one through
  // OnEvent: id 3 appears as -3.
  static void Other(uint32_t*, int32_t id, void* user) { static_cast<Script*>(user)->calls.push_back(-id); }

  void Listen(int32_t id) { event.Add(id, &OnEvent, this); }
  std::vector<int32_t> Notify(uint32_t value = 0) {
    // Only the calls are reset; payloads keep growing over successive notifications.
    calls.clear();
    event.Notify(&value);
    return calls;
  }
};

using Ids = std::vector<int32_t>;

TEST(NotifyEvent, CallsListenersInSignedIdOrder) {
  Script s;
  for (int32_t id : {5, -3, INT32_MAX, 2, INT32_MIN}) s.Listen(id);
  // The order is signed: compared as unsigned values, -3 and INT32_MIN would come after 5.
  EXPECT_EQ(s.Notify(42), (Ids{INT32_MIN, -3, 2, 5, INT32_MAX}));
  EXPECT_EQ(s.payloads, (std::vector<uint32_t>(5, 42u)));
}

TEST(NotifyEvent, AddReplacesAndNullHandlerRemoves) {
  Script s;
  s.Listen(1);
  s.Listen(2);
  s.event.Add(1, &Script::Other, &s);
  EXPECT_EQ(s.Notify(), (Ids{-1, 2}));
  s.event.Add(2, nullptr, nullptr);
  EXPECT_EQ(s.Notify(), (Ids{-1}));
  s.event.Remove(1);
  s.event.Remove(99);
  EXPECT_EQ(s.Notify(), Ids{});
}

TEST(NotifyEvent, InsertListenerRefusesAPresentId) {
  Script s;
  s.Listen(3);
  // On the stack because the insert is refused and the data stays with the caller. The accepted
  // one below is allocated and not deleted here.
  Event::NOTIFY_DATA other{&Script::Other, 3, &s};
  EXPECT_FALSE(s.event.InsertListener(3, &other));
  EXPECT_TRUE(s.event.InsertListener(4, new Event::NOTIFY_DATA{&Script::Other, 4, &s}));
  EXPECT_EQ(s.Notify(), (Ids{3, -4}));
}

struct ChangeCase {
  const char* what;
  std::function<void(Script&)> setup;  // listeners 1, 2, 3 exist; may script actions
  // The ids called in the notification that makes the change, then those called in the next one.
  Ids during;
  Ids after;
};

TEST(NotifyEvent, ChangesDuringNotificationWaitUntilItEnds) {
  const ChangeCase cases[] = {
      {"a listener removes itself",
       [](Script& s) { s.actions[2] = [&s] { s.event.Remove(2); }; }, {1, 2, 3}, {1, 3}},
      {"a listener removes a later one",
       [](Script& s) { s.actions[1] = [&s] { s.event.Remove(3); }; }, {1, 2, 3}, {1, 2}},
      {"a null handler removes during the walk",
       [](Script& s) { s.actions[1] = [&s] { s.event.Add(2, nullptr, nullptr); }; }, {1, 2, 3}, {1, 3}},
      {"an added listener waits for the next notification",
       [](Script& s) { s.actions[1] = [&s] { s.Listen(10); }; }, {1, 2, 3}, {1, 2, 3, 10}},
      {"a replaced handler takes effect afterwards",
       [](Script& s) { s.actions[1] = [&s] { s.event.Add(3, &Script::Other, &s); }; }, {1, 2, 3}, {1, 2, -3}},
      {"removed then added again ends up removed",
       [](Script& s) { s.actions[1] = [&s] { s.event.Remove(2); s.Listen(2); }; }, {1, 2, 3}, {1, 3}},
      {"added then removed ends up removed",
       [](Script& s) { s.actions[1] = [&s] { s.Listen(7); s.event.Remove(7); }; }, {1, 2, 3}, {1, 2, 3}},
      {"everyone removes itself",
       [](Script& s) {
         for (int32_t id : {1, 2, 3}) s.actions[id] = [&s, id] { s.event.Remove(id); };
       },
       {1, 2, 3}, {}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Script s;
    for (int32_t id : {1, 2, 3}) s.Listen(id);
    c.setup(s);
    EXPECT_EQ(s.Notify(), c.during);
    // Without this the second notification would repeat the change, for instance adding listener
    // 10 again, instead of only showing its result.
    s.actions.clear();
    EXPECT_EQ(s.Notify(), c.after);
  }
}

TEST(NotifyEvent, NestedNotificationDefersChangesToTheOutermost) {
  Script s;
  for (int32_t id : {1, 2, 3}) s.Listen(id);
  uint32_t inner = 7;
  bool nested = false;
  s.actions[1] = [&s, &inner, &nested] {
    // The inner notification calls listener 1 again; without this check it would start another one
    // and never end.
    if (nested) return;
    nested = true;
    s.event.Remove(3);
    // Goes to the event directly because Script::Notify would clear the calls logged so far.
    s.event.Notify(&inner);
    s.event.Remove(2);
    s.Listen(4);
  };
  // The inner walk calls all three; the outer walk goes on over the unchanged map.
  EXPECT_EQ(s.Notify(1), (Ids{1, 1, 2, 3, 2, 3}));
  EXPECT_EQ(s.payloads, (std::vector<uint32_t>{1, 7, 7, 7, 1, 1}));
  // All the changes have been applied by now: 2 and 3 are gone and 4 is present. Had the inner
  // walk applied the removal of 3 when it ended, the outer walk could not have reached 3.
  EXPECT_EQ(s.Notify(), (Ids{1, 4}));
}

struct Counted {
  explicit Counted(int32_t v, int* live) : m_Value(v), m_Live(live) { ++*m_Live; }
  ~Counted() { --*m_Live; }
  int32_t m_Value;
  int* m_Live;
};

struct Walk {
  std::vector<int32_t> seen;
  uint8_t flag = 0;
  // None of the test values equals this default, so a walk that does not set it runs to the end.
  int32_t stopAt = INT32_MIN;
};

void Visit(Counted* c, void* user) {
  auto* walk = static_cast<Walk*>(user);
  walk->seen.push_back(c->m_Value);
  // Changes the byte that ForEach was given to watch. The value is logged first, so the walk that
  // stops at 20 still lists 20.
  if (c->m_Value == walk->stopAt) walk->flag = 1;
}

TEST(NamedTSet, WalksInKeyOrderAndStopsWhenTheWatchedByteChanges) {
  int live = 0;
  {
    num::NamedTSet<int64_t, Counted*> set(true);
    for (int64_t key : {30, -10, 20}) EXPECT_TRUE(set.Insert(key, new Counted(int32_t(key), &live)));
    Counted spare(0, &live);
    EXPECT_FALSE(set.Insert(20, &spare));

    Walk all;
    set.ForEach(&Visit, &all);
    EXPECT_EQ(all.seen, (Ids{-10, 20, 30}));

    Walk stop;
    stop.stopAt = 20;
    set.ForEach(&Visit, &stop, &stop.flag);
    EXPECT_EQ(stop.seen, (Ids{-10, 20}));

    set.Remove(-10);
    // Four were alive: three in the set and the spare. Remove deletes one and Clear two more,
    // which leaves the spare.
    EXPECT_EQ(live, 3);
    set.Clear();
    EXPECT_EQ(live, 1);
    EXPECT_EQ(set.Count(), 0u);
  }
  EXPECT_EQ(live, 0);

  Counted kept(1, &live);
  {
    num::NamedTSet<int64_t, Counted*> borrowed(false);
    borrowed.Insert(1, &kept);
  }
  // The set was built with false and went out of scope without deleting the borrowed record.
  EXPECT_EQ(live, 1);
}

}  // namespace
