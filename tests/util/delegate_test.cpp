// Bound methods: calls, binding state, and the key order that separates every method pointer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/util/delegate.h"

namespace {

// Delegates pair an object with a method pointer, and these tests check both calling through them
// and ordering them by key. Recorder logs what each call delivered, negated for the virtual
// method, so the vector shows which method ran. The Counter hierarchy supplies two method pointers
// that a comparison of code addresses alone would take as equal.
struct Recorder {
  void Add(int v) { m_Seen.push_back(v); }
  void Twice(int v) { m_Seen.push_back(2 * v); }
  virtual void Virtual(int v) { m_Seen.push_back(-v); }
  virtual ~Recorder() = default;
  std::vector<int> m_Seen;
};

// One method reached through either of two copies of a base: both method
// pointers carry the same code address and differ only in the second word,
// the this-adjustment.
struct Counter {
  void Ping() { ++m_Count; }
  int m_Count = 0;
};
struct Left : Counter {};
struct Right : Counter {};
struct Both : Left, Right {};

TEST(Delegate, CallsTheBoundMethodAndReportsWhetherItIsBound) {
  Recorder r;
  util::Delegate1<int> plain(&r, &Recorder::Add);
  util::Delegate1<int> virt(&r, &Recorder::Virtual);
  plain(3);
  virt(4);
  EXPECT_EQ(r.m_Seen, (std::vector<int>{3, -4}));

  util::Delegate1<int> empty;
  EXPECT_FALSE(empty.IsBound());
  empty(5);  // calling an empty delegate does nothing
  EXPECT_TRUE(plain.IsBound());
  // Being bound depends on the method, not the object: a null object still counts as bound, so
  // this delegate is only asked and not called.
  EXPECT_TRUE(util::Delegate1<int>(static_cast<Recorder*>(nullptr), &Recorder::Add).IsBound());
}

TEST(Delegate, KeysOrderByObjectThenByEveryByteOfTheMethod) {
  util::DelegateKeyLess less;
  Recorder rs[2];
  const util::Delegate1<int> a0(&rs[0], &Recorder::Add), t0(&rs[0], &Recorder::Twice), a1(&rs[1], &Recorder::Add);
  EXPECT_TRUE(less(a0, a1));
  EXPECT_TRUE(less(t0, a1));
  EXPECT_FALSE(less(a1, a0));
  // Which of the two methods sorts first is not fixed, so the test only requires that exactly one
  // direction holds.
  EXPECT_NE(less(a0, t0), less(t0, a0));
  EXPECT_FALSE(less(a0, util::Delegate1<int>(&rs[0], &Recorder::Add)));
  EXPECT_FALSE(less(util::Delegate1<int>(&rs[0], &Recorder::Add), a0));

  Both both;
  void (Left::*viaLeft)() = &Counter::Ping;
  void (Right::*viaRight)() = &Counter::Ping;
  // Converting to a method pointer of Both records the offset of the base it came through, and
  // that offset is what tells the two delegates apart.
  const util::Delegate0<> left(&both, static_cast<void (Both::*)()>(viaLeft));
  const util::Delegate0<> right(&both, static_cast<void (Both::*)()>(viaRight));
  EXPECT_EQ(std::memcmp(left.GetMethodBytes(), right.GetMethodBytes(), sizeof(void*)), 0);
  EXPECT_NE(less(left, right), less(right, left));
  // One call through the left path and two through the right must give counts of 1 and 2, so the
  // adjustment also reaches the proper base copy.
  left();
  right();
  right();
  EXPECT_EQ(static_cast<Left&>(both).m_Count, 1);
  EXPECT_EQ(static_cast<Right&>(both).m_Count, 2);
}

TEST(Delegate, PassesEachArgumentOfAFiveArgumentCall) {
  struct Five {
    void On(bool b, const std::string& s, int i, float f, std::string v) {
      // The pieces are 1 for true, x, 7, then 1.5 * 2 = 3, and end, so swapped or lost arguments
      // change the text.
      m_Text = std::to_string(b) + s + std::to_string(i) + std::to_string(static_cast<int>(f * 2)) + v;
    }
    std::string m_Text;
  } five;
  const util::Delegate5<bool, const std::string&, int, float, std::string> d(&five, &Five::On);
  d(true, "x", 7, 1.5f, "end");
  EXPECT_EQ(five.m_Text, "1x73end");
}

}  // namespace
