// Event lists: key order, how long a connection lasts, lists that go first, and
// listeners that connect or disconnect while an event is being delivered.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/delegate_list.h"

namespace {

using Connection = util::RefPtr<KL3DelegateConnection>;
using IntList = KL3DelegateList1<int>;

// Listeners sit in one array so that their addresses, and so the key order,
// follow their index. Each can run an action when called.
struct Listener {
  // Logs before running the action, so a listener's own entry stands ahead of anything its action
  // sets off.
  void OnEvent(int value) {
    m_Log->push_back(std::to_string(m_Id) + ":" + std::to_string(value));
    if (m_Action) m_Action();
  }
  // The new connection is obtained before the old reference is dropped. On the same list, Connect
  // hands back the entry that already exists, so connecting again does not add a second call.
  void Connect(IntList& list) { m_Connection = list.Connect(Delegate()); }
  // Built from the object's address and the method, so two delegates of one listener compare equal
  // and lead to the same list entry.
  util::Delegate1<int> Delegate() { return util::Delegate1<int>(this, &Listener::OnEvent); }

  int m_Id = 0;
  std::vector<std::string>* m_Log = nullptr;
  // Owning reference: releasing the last one takes the listener off the list.
  Connection m_Connection;
  std::function<void()> m_Action;
};

class KL3DelegateListTest : public ::testing::Test {
 public:
  void SetUp() override {
    for (int i = 0; i < kCount; ++i) {
      m_Listeners[i].m_Id = i;
      m_Listeners[i].m_Log = &m_Log;
    }
  }
  // Clears the log first, so the result holds one event's calls. An action that fires a nested
  // event has to call m_List.Invoke itself, as Fire would wipe the log in the middle of the walk.
  std::vector<std::string> Fire(int value) {
    m_Log.clear();
    m_List.Invoke(value);
    return m_Log;
  }

  static constexpr int kCount = 5;
  std::vector<std::string> m_Log;
  Listener m_Listeners[kCount];
  IntList m_List;  // declared last, so it goes before the listeners' connections
};

TEST_F(KL3DelegateListTest, CallsInKeyOrderNotConnectionOrder) {
  EXPECT_TRUE(Fire(1).empty());
  // Listener 2 is left out on purpose and must be missing from the result.
  for (int i : {3, 0, 4, 1}) m_Listeners[i].Connect(m_List);
  EXPECT_EQ(Fire(7), (std::vector<std::string>{"0:7", "1:7", "3:7", "4:7"}));
}

TEST_F(KL3DelegateListTest, AConnectionLastsWhileAnyHolderKeepsIt) {
  Listener& a = m_Listeners[0];
  a.Connect(m_List);
  Connection second = m_List.Connect(a.Delegate());
  // Connecting an equal delegate returns the same object, which is why the event below arrives
  // once and not twice.
  EXPECT_EQ(second.Get(), a.m_Connection.Get());
  EXPECT_EQ(Fire(1), (std::vector<std::string>{"0:1"}));

  // Watches the object without keeping it alive. The list holds no owning reference either, so the
  // second Release below both ends the calls and destroys the connection.
  util::WeakPtr<KL3DelegateConnection> watch(second.Get());
  a.m_Connection.Release();
  EXPECT_EQ(Fire(2), (std::vector<std::string>{"0:2"}));
  second.Release();
  EXPECT_TRUE(Fire(3).empty());
  EXPECT_FALSE(watch.Lock());

  // Replacing the held connection with a new one keeps exactly one entry.
  a.Connect(m_List);
  a.Connect(m_List);
  EXPECT_EQ(Fire(4), (std::vector<std::string>{"0:4"}));
}

TEST_F(KL3DelegateListTest, AListDestroyedFirstLeavesItsConnectionsDetached) {
  auto list = std::make_unique<KL3DelegateList2<int, const std::string&>>();
  struct Pair {
    void On(int i, const std::string& s) { m_Seen += std::to_string(i) + s; }
    std::string m_Seen;
  } x, y;
  Connection cx = list->Connect(util::Delegate2<int, const std::string&>(&x, &Pair::On));
  Connection cy = list->Connect(util::Delegate2<int, const std::string&>(&y, &Pair::On));
  list->Invoke(5, "a");
  util::WeakPtr<KL3DelegateConnection> watch(cx.Get());
  // The list goes while cx and cy are still held. Their later Release must work without a list to
  // leave.
  list.reset();
  EXPECT_TRUE(watch.Lock());  // still held by its listener
  cx.Release();
  cy.Release();
  EXPECT_FALSE(watch.Lock());
  EXPECT_EQ(x.m_Seen, "5a");
  EXPECT_EQ(y.m_Seen, "5a");
}

TEST_F(KL3DelegateListTest, ChangesDuringAWalk) {
  using Log = std::vector<std::string>;
  struct Case {
    const char* name;
    std::vector<int> connected;
    std::function<void(KL3DelegateListTest&)> action;  // run by listener 1 on the first event
    // The whole log expected from the event in which the action runs, and from the one after it.
    Log first, second;
  };
  const Case cases[] = {
      {"disconnects a later one", {0, 1, 2, 3, 4},
       [](KL3DelegateListTest& t) { t.m_Listeners[3].m_Connection.Release(); },
       {"0:1", "1:1", "2:1", "4:1"}, {"0:2", "1:2", "2:2", "4:2"}},
      {"disconnects itself", {0, 1, 2, 3, 4},
       [](KL3DelegateListTest& t) { t.m_Listeners[1].m_Connection.Release(); },
       {"0:1", "1:1", "2:1", "3:1", "4:1"}, {"0:2", "2:2", "3:2", "4:2"}},
      {"disconnects itself as the last one", {0, 1},
       [](KL3DelegateListTest& t) { t.m_Listeners[1].m_Connection.Release(); },
       {"0:1", "1:1"}, {"0:2"}},
      {"connects one before and one after", {1, 2, 3},
       [](KL3DelegateListTest& t) {
         // Listener 0 sorts before the one now running, so it waits for the next event; listener 4
         // sorts after it and is still reached in this walk.
         t.m_Listeners[0].Connect(t.m_List);
         t.m_Listeners[4].Connect(t.m_List);
       },
       {"1:1", "2:1", "3:1", "4:1"}, {"0:2", "1:2", "2:2", "3:2", "4:2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Connections from the previous case would otherwise stay in the list.
    for (Listener& l : m_Listeners) l.m_Connection.Release();
    for (int i : c.connected) m_Listeners[i].Connect(m_List);
    // Limits the change to the first event, so the second one shows the list as the change left
    // it.
    bool once = true;
    m_Listeners[1].m_Action = [&] {
      if (once) c.action(*this);
      once = false;
    };
    EXPECT_EQ(Fire(1), c.first);
    EXPECT_EQ(Fire(2), c.second);
  }
}

TEST_F(KL3DelegateListTest, ANestedInvokeRunsTheWholeListAndEndsTheOuterWalk) {
  for (int i = 0; i < 4; ++i) m_Listeners[i].Connect(m_List);
  bool nested = false;
  m_Listeners[1].m_Action = [&] {
    // The nested event calls listener 1 again; without this guard it would recurse without end.
    if (nested) return;
    nested = true;
    m_List.Invoke(9);
  };
  // The outer walk reaches 0 and 1, then the nested one calls all four with 9. Neither 2:1 nor 3:1
  // follows: listeners behind the nesting one miss the outer value.
  EXPECT_EQ(Fire(1), (std::vector<std::string>{"0:1", "1:1", "0:9", "1:9", "2:9", "3:9"}));
}

TEST(KL3DelegateList, PassesArgumentsOfEveryArityToEachListener) {
  struct Sink {
    void On0() { m_Text += "()"; }
    void On1(std::string s) { m_Text += s; }
    void On3(bool b, const std::map<std::string, std::string>& m, float f) {
      m_Text += std::to_string(b) + m.at("k") + std::to_string(static_cast<int>(f));
    }
    void On5(bool b, int* p, int i, int j, double d) {
      m_Text += std::to_string(b) + std::to_string(*p + i + j) + std::to_string(static_cast<int>(d));
    }
    std::string m_Text;
  } sinks[2];
  KL3DelegateList0 l0;
  KL3DelegateList1<std::string> l1;
  KL3DelegateList3<bool, const std::map<std::string, std::string>&, float> l3;
  KL3DelegateList5<bool, int*, int, int, double> l5;
  // A connection that nobody holds ends at once, so the returned references have to outlive the
  // Invoke calls.
  std::vector<Connection> held;
  for (Sink& s : sinks) {
    held.push_back(l0.Connect(util::Delegate0<>(&s, &Sink::On0)));
    held.push_back(l1.Connect(util::Delegate1<std::string>(&s, &Sink::On1)));
    held.push_back(l3.Connect(util::Delegate3<bool, const std::map<std::string, std::string>&, float>(&s, &Sink::On3)));
    held.push_back(l5.Connect(util::Delegate5<bool, int*, int, int, double>(&s, &Sink::On5)));
  }
  int base = 100;
  l0.Invoke();
  l1.Invoke("a string long enough to live on the heap|");  // by value: each listener gets the whole text
  l3.Invoke(true, {{"k", "v"}}, 7.9f);
  l5.Invoke(false, &base, 20, 3, 4.5);
  // The tail is 1, v and 7 from On3, with 7.9 cut to 7, then 0, 123 and 4 from On5, where 123 is
  // 100 + 20 + 3 and 4.5 is cut to 4.
  for (const Sink& s : sinks) EXPECT_EQ(s.m_Text, "()a string long enough to live on the heap|1v701234");
}

}  // namespace
