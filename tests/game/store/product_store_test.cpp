// The product store: owned ids kept once in lower case, product answers,
// the "spai" chunk byte for byte with its text escaping, damaged chunks, the
// release stand-in that declines a frame later and the test store's records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"
#include "engine/web/ios_iap.h"
#include "tests/script/script_fixture.h"

namespace {

// Hands back a copy, because the memory file and its bytes are gone when this returns.
std::vector<uint8_t> Save(ios::IAP& store) {
  util::MemoryFile file;
  file.Open("spai", 0);
  EXPECT_TRUE(store.SaveCustom(&file));
  return std::vector<uint8_t>(file.Data(), file.Data() + file.Size());
}

// A reader over a copy of the bytes; the test keeps the copy alive.
struct Reader {
  // The reader borrows m_Bytes: m_OwnsData is false so that it does not free memory the vector
  // owns, and m_Data points into this very object, so use a Reader where it was built instead of
  // copying it.
  explicit Reader(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {
    m_Reader.m_OwnsData = false;
    m_Reader.m_Data = m_Bytes.data();
    m_Reader.m_Size = static_cast<uint32_t>(m_Bytes.size());
  }
  std::vector<uint8_t> m_Bytes;
  util::MemoryReader m_Reader;
};

// The text starts at 13, after one leading byte, the 4-byte tag, a 4-byte version and a 4-byte
// text length. The chunk must hold at least these 13 bytes.
std::string TextOf(const std::vector<uint8_t>& chunk) { return std::string(chunk.begin() + 13, chunk.end()); }

struct Completion {
  int32_t m_Status = -1;
  std::string m_Transaction;
  int m_Calls = 0;
  // A static function with a user pointer, which is cast back to the Completion; that object must
  // still exist when a delayed answer arrives.
  static void On(void* user, int32_t status, const std::string&, const std::string& transaction, const std::string&) {
    auto* self = static_cast<Completion*>(user);
    self->m_Status = status;
    self->m_Transaction = transaction;
    ++self->m_Calls;
  }
};

class ProductStoreTest : public kl3test::ScriptFileTest {};

TEST_F(ProductStoreTest, AnIdBoughtTwiceInCapitalsIsOwnedOnceInLowerCase) {
  ios::IAP store;
  // The file does not exist, yet purchases complete from here on: the switch to the test store
  // does not depend on its records.
  store.UseTestStore("missing.lua");
  Completion done;
  store.Purchase("BMS.Wild.Pack", &Completion::On, &done);
  store.Purchase("BMS.Wild.Pack", &Completion::On, &done);
  EXPECT_EQ(store.GetOwned(), std::vector<std::string>{"bms.wild.pack"});
  EXPECT_EQ(done.m_Calls, 2);
  EXPECT_EQ(done.m_Status, ios::ePurchaseStatus::Completed);
  EXPECT_FALSE(done.m_Transaction.empty());
  EXPECT_TRUE(store.IsOwned("BMS.WILD.PACK"));
  EXPECT_FALSE(store.IsOwned(""));
  EXPECT_FALSE(store.IsOwned("bms.wild"));
}

TEST_F(ProductStoreTest, TheReleaseStandInDeclinesOnTheNextTickAndOwnsNothing) {
  ios::IAP store;
  Completion done;
  store.Purchase("bms.turns.5", &Completion::On, &done);
  EXPECT_EQ(done.m_Calls, 0) << "answered a frame later, as a store would";
  store.Tick();
  EXPECT_EQ(done.m_Calls, 1);
  EXPECT_EQ(done.m_Status, ios::ePurchaseStatus::Failed);
  // The answered purchase is no longer pending, so a second Tick does not report it again.
  store.Tick();
  EXPECT_EQ(done.m_Calls, 1);
  EXPECT_TRUE(store.GetOwned().empty());
}

TEST_F(ProductStoreTest, ProductAnswersFollowTheRequestAndSkipUnknownIds) {
  ios::IAP store;
  WriteFile("store.lua", R"(Products = {
    { ProductID = "a", LocalizedTitle = "Alpha", LocalizedPrice = "$1.00", CurrencyCode = "USD", LocalizedPriceValue = 1 },
    { ProductID = "b", LocalizedTitle = "Beta", LocalizedPrice = "2,00 EUR", CurrencyCode = "EUR", LocalizedPriceValue = 2 },
    { LocalizedTitle = "no id" },
  })");
  ASSERT_TRUE(store.UseTestStore("store.lua"));
  std::vector<std::string> answered;
  int calls = 0;
  // The callback captures nothing and gets its state through the user pointer, so both targets are
  // bundled here.
  struct Ctx {
    std::vector<std::string>* ids;
    int* calls;
  } ctx{&answered, &calls};
  const auto answer = [](void* user, const std::vector<const ios::ProductInfo*>& products) {
    auto* c = static_cast<Ctx*>(user);
    ++*c->calls;
    c->ids->clear();
    for (const ios::ProductInfo* p : products) c->ids->push_back(p->m_ProductID);
  };
  store.RequestProducts({"x", "y"}, answer, &ctx);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(answered.empty());
  // "A" is not answered although "a" is on record; owned ids, in contrast, are matched without
  // regard to case.
  store.RequestProducts({"b", "nope", "a", "A"}, answer, &ctx);
  EXPECT_EQ(answered, (std::vector<std::string>{"b", "a"})) << "exact ids, in the request's order";
  ASSERT_NE(store.FindProductInfo("b"), nullptr);
  EXPECT_EQ(store.FindProductInfo("b")->m_LocalizedPrice, u"2,00 EUR");
  EXPECT_EQ(store.GetProductInfo().size(), 2u);
}

TEST_F(ProductStoreTest, TheChunkRoundTripsByteForByteWithItsTextsEscaped) {
  ios::IAP store;
  store.AddOwned("Bms.Gatekey");
  store.AddOwned("bms.turns.5");
  ios::ProductInfo info;
  // Line break, backslash and quote are characters the saved text replaces with marks, as checked
  // below.
  info.m_LocalizedTitle = u"Line\nbreak \\ and \"quote\"";
  info.m_LocalizedDesc = u"Two\r\nlines";
  info.m_LocalizedPrice = u"1,99 \u20AC";
  info.m_ProductID = "bms.gatekey";
  info.m_CurrencyCode = "EUR";
  info.m_LocalizedPriceValue = 1.99f;
  store.AddProductInfo(info);

  const std::vector<uint8_t> chunk = Save(store);
  ASSERT_GT(chunk.size(), 13u);
  EXPECT_EQ(chunk[0], 10);
  EXPECT_EQ(std::string(chunk.begin() + 1, chunk.begin() + 5), "spai");
  const uint8_t version[4] = {1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(chunk.data() + 5, version, 4), 0);
  uint32_t length = 0;
  std::memcpy(&length, chunk.data() + 9, 4);
  EXPECT_EQ(length, chunk.size() - 13);
  const std::string text = TextOf(chunk);
  EXPECT_NE(text.find("Line<LB>break <BL> and <QUOTE>quote<QUOTE>"), std::string::npos) << text;
  EXPECT_LT(text.find("IAPData"), text.find("IAPProductInfo"));

  ios::IAP loaded;
  Reader in(chunk);
  ASSERT_TRUE(loaded.LoadCustom(in.m_Reader));
  // The reader ends right behind the chunk, where the next one in a stream would start.
  EXPECT_EQ(in.m_Reader.m_Position, chunk.size());
  EXPECT_EQ(loaded.GetOwned(), (std::vector<std::string>{"bms.gatekey", "bms.turns.5"}));
  ASSERT_EQ(loaded.GetProductInfo().size(), 1u);
  const ios::ProductInfo& back = loaded.GetProductInfo()[0];
  // A bare LF went in and CR LF comes back, so the first trip changes this title. From then on it
  // is stable, which is why the byte comparison below starts from the loaded store.
  EXPECT_EQ(back.m_LocalizedTitle, u"Line\r\nbreak \\ and \"quote\"");
  EXPECT_EQ(back.m_LocalizedDesc, u"Two\r\nlines");
  EXPECT_EQ(back.m_LocalizedPrice, info.m_LocalizedPrice);
  EXPECT_EQ(back.m_CurrencyCode, "EUR");
  EXPECT_FLOAT_EQ(back.m_LocalizedPriceValue, 1.99f);
  // What came back saves to the same bytes (the title already holds CR LF).
  ios::IAP again;
  Reader in2(Save(loaded));
  ASSERT_TRUE(again.LoadCustom(in2.m_Reader));
  EXPECT_EQ(Save(again), Save(loaded));
}

TEST_F(ProductStoreTest, DamagedChunksAreRefusedOrReadAsEmpty) {
  ios::IAP full;
  full.AddOwned("kept");
  std::vector<uint8_t> chunk = Save(full);

  // Another version or tag: refused where it stands.
  for (const size_t at : {size_t{5}, size_t{1}}) {
    std::vector<uint8_t> bad = chunk;
    // Offset 5 is the low byte of the version, changed from 1 to 2; offset 1 is the first letter
    // of the tag, 's' changed to 'x'.
    bad[at] = at == 5 ? 2 : 'x';
    ios::IAP store;
    store.AddOwned("mine");
    // Two bytes in front make the chunk start at 2, so the test can tell a reader put back to its
    // start from one set to 0.
    std::vector<uint8_t> framed = {7, 7};
    framed.insert(framed.end(), bad.begin(), bad.end());
    Reader in(framed);
    in.m_Reader.m_Position = 2;
    EXPECT_FALSE(store.LoadCustom(in.m_Reader)) << at;
    EXPECT_EQ(in.m_Reader.m_Position, 2u) << at;
    EXPECT_EQ(store.GetOwned(), std::vector<std::string>{"mine"});
  }

  // Cut short inside its text: read as empty, so the owned ids go and the records stay.
  {
    ios::IAP store;
    store.AddOwned("mine");
    store.AddProductInfo(ios::ProductInfo{});
    // Three bytes are missing while the header still gives the full length, so the text runs past
    // the data. The load reports success and leaves the reader at the end.
    Reader in(std::vector<uint8_t>(chunk.begin(), chunk.end() - 3));
    EXPECT_TRUE(store.LoadCustom(in.m_Reader));
    EXPECT_EQ(in.m_Reader.m_Position, in.m_Reader.m_Size);
    EXPECT_TRUE(store.GetOwned().empty());
    EXPECT_EQ(store.GetProductInfo().size(), 1u);
  }

  // Text that is no Lua: logged, refused, and the stream is past the chunk.
  {
    // The 13 header bytes are real and the length is set to that of the new text, so the Lua
    // itself is the one fault.
    std::vector<uint8_t> broken(chunk.begin(), chunk.begin() + 13);
    const std::string text = "IAPData = {{{";
    const uint32_t n = static_cast<uint32_t>(text.size());
    std::memcpy(broken.data() + 9, &n, 4);
    broken.insert(broken.end(), text.begin(), text.end());
    ios::IAP store;
    store.AddOwned("mine");
    Reader in(broken);
    EXPECT_FALSE(store.LoadCustom(in.m_Reader));
    EXPECT_EQ(in.m_Reader.m_Position, broken.size());
    EXPECT_EQ(Logged(util::MSG_ERROR, "\t Error loading iap chunk "), 1);
    // Unlike the shortened chunk, a text that fails to load leaves the owned ids as they were.
    EXPECT_EQ(store.GetOwned(), std::vector<std::string>{"mine"});
  }

  // An empty store saves two empty tables, and loading that empties the owned ids.
  {
    ios::IAP empty;
    const std::vector<uint8_t> bytes = Save(empty);
    ios::IAP store;
    store.AddOwned("mine");
    Reader in(bytes);
    EXPECT_TRUE(store.LoadCustom(in.m_Reader));
    EXPECT_TRUE(store.GetOwned().empty());
  }
}

// Code smuggled into the chunk finds none of the engine's functions.
TEST_F(ProductStoreTest, TheChunkTextRunsWithoutTheEnginesFunctions) {
  const std::string text = "os.remove('victim.txt') IAPData = { { ProductID = 'x' } }";
  // The same header as a saved chunk: leading byte 10, tag, version 1. The text length follows as
  // the raw bytes of n.
  std::vector<uint8_t> chunk = {10, 's', 'p', 'a', 'i', 1, 0, 0, 0};
  const uint32_t n = static_cast<uint32_t>(text.size());
  chunk.insert(chunk.end(), reinterpret_cast<const uint8_t*>(&n), reinterpret_cast<const uint8_t*>(&n) + 4);
  chunk.insert(chunk.end(), text.begin(), text.end());
  WriteFile("victim.txt", "still here");
  ios::IAP store;
  Reader in(chunk);
  // The call to os fails before IAPData is assigned, so the load is refused although the table
  // after it is valid.
  EXPECT_FALSE(store.LoadCustom(in.m_Reader));
  EXPECT_EQ(ReadFile("victim.txt"), "still here");
}

}  // namespace
