/*
 * Checks how an Image takes and gives back its use of a shared surface, and how dynamic images
 * join and leave one process-wide list. The fixture registers a fake texture for the extension
 * "fake", so Load runs through the resource manager without a device and the tests can read use
 * counts and binds from the fake. The dynamic image test needs no files; a small subclass stands
 * in for a backend and counts texture creation.
 */
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include "engine/render/dynamic_image.h"
#include "engine/res/res_man.h"
#include "tests/res/fake_texture.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

using testres::FakeTexture;

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override { res::ResMan::Instance().AddResourceConstructor(testres::MakeFakeTexture, "fake"); }
  // The manager is one instance for the whole process, so surfaces left here would still be there
  // in the next test.
  void TearDown() override { res::ResMan::Instance().DeleteAll(); }
  // The file is a single byte, and the fake takes its side length from it: 16 gives a width of 16.
  std::string File(const std::string& name, char side) { return m_Dir.Write(name, std::string(1, side)); }
  FakeTexture* Resource(const std::string& path) {
    return static_cast<FakeTexture*>(res::ResMan::Instance().Get(path));
  }
  testutil::TempDir m_Dir;
};

TEST_F(ImageTest, LoadMovesTheUseFromOneSurfaceToTheNext) {
  const std::string a = File("a.fake", 16), b = File("b.fake", 32);
  {
    Image image;
    EXPECT_EQ(image.m_Width, 256u);
    EXPECT_EQ(image.GetSurfaceDepth(), 0u);
    ASSERT_TRUE(image.Load(a));
    // Looking a resource up through Get adds no use: the count read next is still the image's own
    // 1.
    FakeTexture* first = Resource(a);
    EXPECT_EQ(first->m_RefCount, 1);
    EXPECT_EQ(image.m_Width, 16u);
    EXPECT_EQ(image.GetSurfaceDepth(), 32u) << "the fake sets no depth";
    Image second;
    ASSERT_TRUE(second.Load(a));
    EXPECT_EQ(first->m_RefCount, 2);

    ASSERT_TRUE(image.Load(b));
    EXPECT_EQ(first->m_RefCount, 1);
    EXPECT_EQ(Resource(b)->m_RefCount, 1);
    EXPECT_EQ(image.m_Width, 32u);
    EXPECT_EQ(image.GetSurface(), Resource(b));
    image.SetAsTexture(0);
    EXPECT_EQ(Resource(b)->m_Binds, 1);
  }
  // Both images ended with the block above. The surfaces stay with the manager, unused, so they
  // can still be looked up.
  EXPECT_EQ(Resource(a)->m_RefCount, 0);
  EXPECT_EQ(Resource(b)->m_RefCount, 0);
}

TEST_F(ImageTest, AMissingFileLeavesNoSurface) {
  const std::string a = File("a.fake", 16);
  Image image;
  // A good load comes first, so the failing one has a use to give back.
  ASSERT_TRUE(image.Load(a));
  testutil::LogCapture quiet;
  EXPECT_FALSE(image.Load(m_Dir / "missing.fake"));
  EXPECT_EQ(image.GetSurface(), nullptr);
  EXPECT_EQ(Resource(a)->m_RefCount, 0);
  // Binding an image without a surface still reports success.
  EXPECT_TRUE(image.SetAsTexture(0));
  EXPECT_EQ(image.m_Name, m_Dir / "missing.fake");
}

class CountingDynamicImage : public DynamicImage {
 public:
  using DynamicImage::DynamicImage;
  bool SetAsTexture(uint32_t) override { return true; }
  bool Update(const uint32_t*) override { return true; }
  bool CreateTexture() override {
    ++m_Creates;
    return true;
  }
  int m_Creates = 0;
};

TEST(DynamicImage, ListsItselfAndLoadsAsDynamic) {
  // The list is shared by the process, so positions and sizes are compared with what it held
  // before.
  const size_t before = DynamicImage::List().size();
  auto* a = new CountingDynamicImage(640, 480, 16);
  auto* b = new CountingDynamicImage(64, 32, 24);
  auto* c = new CountingDynamicImage(8, 8, 8);
  EXPECT_EQ(a->m_Width, 640u);
  EXPECT_EQ(b->m_BitsPerPixel, 24u);
  EXPECT_EQ(a->GetTypeTag(), 0x64796E78u);
  EXPECT_FALSE(a->Tick());
  EXPECT_FALSE(a->Load("ignored"));
  EXPECT_EQ(a->m_Name, "dynamic");
  // Construction cannot add to this count, since a base constructor does not reach an override in
  // the derived class.
  EXPECT_EQ(a->m_Creates, 1);
  // Deleting the middle one shows that the rest close up in order: a stays at before, c moves to
  // before + 1.
  delete b;
  const std::vector<DynamicImage*>& list = DynamicImage::List();
  ASSERT_EQ(list.size(), before + 2);
  EXPECT_EQ(list[before], a);
  EXPECT_EQ(list[before + 1], c);
  delete a;
  delete c;
  EXPECT_EQ(DynamicImage::List().size(), before);
}

}  // namespace
