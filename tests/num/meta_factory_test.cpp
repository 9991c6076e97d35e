/*
 * Registers small creator functions by name and checks what the factories with zero, one and two
 * creation arguments build from them. Creators return heap objects that the caller must delete,
 * which the tests do through KindOf or by hand. Names match whatever their case, and a name
 * already taken keeps its first creator unless overwriting is asked for.
 */
#include "engine/num/meta_factory.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct Shape {
  // Virtual because shapes are deleted through a Shape pointer, which needs it to destroy a Circle
  // or Square correctly.
  virtual ~Shape() = default;
  virtual std::string Kind() const = 0;
  int32_t m_A = 0;
  float m_B = 0.0f;
};
struct Circle : Shape {
  std::string Kind() const override { return "circle"; }
};
struct Square : Shape {
  std::string Kind() const override { return "square"; }
};

Shape* MakeCircle() { return new Circle(); }
Shape* MakeSquare() { return new Square(); }

// Takes ownership of the shape. The kind is read before the delete because the object is gone
// afterwards; a null shape gives "null", and deleting null does nothing.
std::string KindOf(Shape* shape) {
  const std::string kind = shape ? shape->Kind() : "null";
  delete shape;
  return kind;
}

TEST(MetaFactory, CreatesRegisteredKindsByNameIgnoringCase) {
  num::MetaFactory0<Shape> factory;
  factory.Register("Circle", &MakeCircle, false);
  factory.Register("square", &MakeSquare, false);
  factory.Register("box", &MakeSquare, false);  // a second name for one creator
  // A name registered with a null creator must yield null from Create, the same result as the
  // unregistered "triangle".
  factory.Register("hole", nullptr, false);

  const struct {
    const char* name;
    const char* kind;
  } cases[] = {
      {"circle", "circle"}, {"CIRCLE", "circle"}, {"Square", "square"},
      {"BOX", "square"},    {"hole", "null"},     {"triangle", "null"},
      {"", "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOf(factory.Create(c.name)), c.kind) << c.name;
}

TEST(MetaFactory, RegisteringAgainNeedsOverwrite) {
  num::MetaFactory0<Shape> factory;
  factory.Register("shape", &MakeCircle, false);
  // Differs from the entry above only in case, so without overwrite it changes nothing and the
  // next Create still makes a circle.
  factory.Register("SHAPE", &MakeSquare, false);
  EXPECT_EQ(KindOf(factory.Create("shape")), "circle");
  factory.Register("Shape", &MakeSquare, true);
  EXPECT_EQ(KindOf(factory.Create("shape")), "square");

  // One entry throughout, under the name it was first registered with.
  std::vector<const num::MetaFactory0<Shape>::MetaData*> kinds;
  factory.List(kinds);
  ASSERT_EQ(kinds.size(), 1u);
  EXPECT_EQ(kinds[0]->m_Name, "shape");
  EXPECT_EQ(kinds[0]->m_Create, &MakeSquare);
}

TEST(MetaFactory, ListAppendsEveryKind) {
  num::MetaFactory0<Shape> factory;
  factory.Register("circle", &MakeCircle, false);
  factory.Register("square", &MakeSquare, false);
  factory.Register("box", &MakeSquare, false);
  std::vector<const num::MetaFactory0<Shape>::MetaData*> kinds(1, nullptr);
  factory.List(kinds);
  ASSERT_EQ(kinds.size(), 4u);
  EXPECT_EQ(kinds[0], nullptr);  // appended, not replaced
  std::set<std::string> names;
  // Starts at 1 to step over the null placeholder. Collecting the names in a set keeps the check
  // independent of the order in which List walks.
  for (size_t i = 1; i < kinds.size(); ++i) names.insert(kinds[i]->m_Name);
  EXPECT_EQ(names, (std::set<std::string>{"box", "circle", "square"}));
}

Shape* MakeWithInt(int32_t a) {
  auto* s = new Circle();
  s->m_A = a;
  return s;
}
Shape* MakeWithIntFloat(int32_t a, float b) {
  auto* s = new Square();
  s->m_A = a;
  s->m_B = b;
  return s;
}

TEST(MetaFactory, PassesCreationArguments) {
  num::MetaFactory1<Shape, int32_t> one;
  one.Register("c", &MakeWithInt, false);
  Shape* s1 = one.Create("C", -7);
  ASSERT_NE(s1, nullptr);
  EXPECT_EQ(s1->m_A, -7);
  delete s1;
  // "d" was never registered, so nothing is created and there is nothing to delete.
  EXPECT_EQ(one.Create("d", 1), nullptr);

  num::MetaFactory2<Shape, int32_t, float> two;
  two.Register("s", &MakeWithIntFloat, false);
  Shape* s2 = two.Create("s", 3, 2.5f);
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(s2->Kind(), "square");
  EXPECT_EQ(s2->m_A, 3);
  EXPECT_EQ(s2->m_B, 2.5f);
  delete s2;
}

}  // namespace
