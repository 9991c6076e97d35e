/*
 * Keeps the owned products and the store's product records, and moves both to and from a save
 * chunk. Purchases either complete at once in the test store or wait in a queue that Tick answers
 * with a failure. Test products are held apart until RequestProducts copies them into the shared
 * records, which FindProductInfo searches and SaveCustom writes. SaveCustom and LoadCustom must
 * agree on the header layout, the table names and the escaping.
 */
#include "engine/web/ios_iap.h"

#include "engine/lang/strman.h"
#include "engine/script/read_lua.h"
#include "engine/script/write_lua.h"
#include "engine/util/byte_order.h"
#include "engine/util/hash.h"
#include "engine/util/logger.h"
#include "engine/util/memory_file.h"
#include "engine/util/memory_reader.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"

namespace ios {

namespace {

std::u16string WideField(script::ReadLua& lua, const char* key) {
  std::string text;
  lua.GetString(key, text, "");
  return util::Utf8ToWide(text);
}

// One record of the current table; the saved form escapes its texts.
ProductInfo ReadRecord(script::ReadLua& lua, bool escaped) {
  ProductInfo info;
  info.m_LocalizedTitle = WideField(lua, "LocalizedTitle");
  info.m_LocalizedDesc = WideField(lua, "LocalizedDesc");
  info.m_LocalizedPrice = WideField(lua, "LocalizedPrice");
  lua.GetString("ProductID", info.m_ProductID, "");
  lua.GetString("CurrencyCode", info.m_CurrencyCode, "");
  lua.GetFloat("LocalizedPriceValue", info.m_LocalizedPriceValue, 0.0f);
  // Undoes the escaping SaveCustom applies to these five texts; a test store file is taken as
  // written.
  if (escaped) {
    info.m_LocalizedTitle = lang::UnescapeText(info.m_LocalizedTitle);
    info.m_LocalizedDesc = lang::UnescapeText(info.m_LocalizedDesc);
    info.m_LocalizedPrice = lang::UnescapeText(info.m_LocalizedPrice);
    info.m_ProductID = lang::UnescapeText(info.m_ProductID);
    info.m_CurrencyCode = lang::UnescapeText(info.m_CurrencyCode);
  }
  return info;
}

// Every table entry of the global array, in order.
template <typename Fn>
void ForEachEntry(script::ReadLua& lua, const char* table, Fn&& fn) {
  // Indices start at 0 here. Each successful enter is paired with one leave, so the callback must
  // return with the reader at the same table depth it was given.
  if (!lua.EnterTable(table)) return;
  const int count = lua.GetCount();
  for (int i = 0; i < count; ++i) {
    if (!lua.EnterTableIndex(i)) continue;
    fn();
    lua.LeaveTable();
  }
  lua.LeaveTable();
}

}  // namespace

IAP& IAP::Instance() {
  static IAP store;
  return store;
}

bool IAP::UseTestStore(const std::string& productFile) {
  // Set before the file is opened, so a failed read leaves the test store on with no products of
  // its own.
  m_TestStore = true;
  m_TestProducts.clear();
  script::ReadLua lua;
  if (!lua.Open(productFile, script::ReadLua::eOpenFlags::KeepCase)) {
    KL3_LOG(MSG_ERROR, "The test store's products did not read: ", productFile);
    return false;
  }
  ForEachEntry(lua, "Products", [&] {
    ProductInfo info = ReadRecord(lua, false);
    // Records are looked up by id alone, so one without an id could not be asked for.
    if (!info.m_ProductID.empty()) m_TestProducts.push_back(std::move(info));
  });
  return true;
}

// Records that RequestProducts has already copied into m_ProductInfo stay, and so do declined
// purchases still waiting for Tick.
void IAP::UseReleaseStore() {
  m_TestStore = false;
  m_TestProducts.clear();
}

void IAP::Purchase(const std::string& productID, PurchaseCompletion completion, void* user) {
  if (!m_TestStore) {
    // Nothing can be bought here: the purchase is declined, a frame later as a store would.
    m_Declined.push_back({productID, completion, user});
    return;
  }
  // Recorded before the completion runs, so the callback already sees the product as owned.
  AddOwned(productID);
  if (!completion) return;
  // The counter is raised first, so the first transaction is "test-00000001". A purchase without a
  // completion uses no number.
  const std::string transaction = util::Format("test-%08u", ++m_TransactionCounter);
  completion(user, ePurchaseStatus::Completed, productID, transaction, std::string());
}

void IAP::Tick() {
  if (m_Declined.empty()) return;
  std::vector<Declined> due;
  // The queue is emptied before any callback runs. A callback that purchases again adds to the
  // fresh queue and is answered on the next tick, without disturbing this loop.
  due.swap(m_Declined);
  for (const Declined& d : due) {
    if (d.m_Completion) d.m_Completion(d.m_User, ePurchaseStatus::Failed, d.m_ProductID, std::string(), std::string());
  }
}

void IAP::RequestProducts(const std::vector<std::string>& productIDs, ProductsAnswer answer, void* user) {
  // The test store answers as a provider would: its records become the store's.
  for (const ProductInfo& product : m_TestProducts) {
    // A record already held under the same id wins over the test store's. All additions come
    // before the lookups below, because growing m_ProductInfo would invalidate the collected
    // pointers.
    if (!FindProductInfo(product.m_ProductID)) m_ProductInfo.push_back(product);
  }
  if (!answer) return;
  std::vector<const ProductInfo*> found;
  for (const std::string& id : productIDs) {
    // Unknown ids are left out, so the answer can be shorter than the request and must be matched
    // by product id, not by position.
    if (const ProductInfo* info = FindProductInfo(id)) found.push_back(info);
  }
  answer(user, found);
}

// Ids are compared exactly, letter case included. The pointer leads into m_ProductInfo and holds
// only until that list changes.
const ProductInfo* IAP::FindProductInfo(const std::string& productID) const {
  for (const ProductInfo& info : m_ProductInfo) {
    if (info.m_ProductID == productID) return &info;
  }
  return nullptr;
}

bool IAP::IsOwned(const std::string& productID) const {
  if (productID.empty()) return false;
  const uint32_t hash = util::HashString(productID, true);
  for (const std::string& owned : m_Owned) {
    // Ownership is decided by equal hashes, so both sides must be hashed with the same second
    // argument.
    if (util::HashString(owned, true) == hash) return true;
  }
  return false;
}

// Ids are stored in lower case: "Gold.Pack" becomes "gold.pack". An empty or already owned id
// changes nothing.
void IAP::AddOwned(const std::string& productID) {
  if (productID.empty() || IsOwned(productID)) return;
  m_Owned.push_back(util::ToLower(productID));
}

bool IAP::SaveCustom(util::AbstractFile* file) {
  if (!file) return false;
  script::WriteLua writer;
  writer.OpenMemory();
  // The tables go to memory first because the header in front of them needs their size.
  auto* text = dynamic_cast<util::MemoryFile*>(writer.GetFile());
  if (!text) return false;
  writer.BeginTable("IAPData");
  for (const std::string& id : m_Owned) {
    writer.BeginTable(nullptr);
    writer.WriteString("ProductID", id);
    writer.EndTable(true);
  }
  writer.EndTable(false);
  writer.BeginTable("IAPProductInfo");
  for (const ProductInfo& info : m_ProductInfo) {
    writer.BeginTable(nullptr);
    writer.WriteStringW("LocalizedTitle", lang::EscapeText(info.m_LocalizedTitle));
    writer.WriteStringW("LocalizedDesc", lang::EscapeText(info.m_LocalizedDesc));
    writer.WriteStringW("LocalizedPrice", lang::EscapeText(info.m_LocalizedPrice));
    writer.WriteString("ProductID", lang::EscapeText(info.m_ProductID));
    writer.WriteString("CurrencyCode", lang::EscapeText(info.m_CurrencyCode));
    writer.WriteFloat("LocalizedPriceValue", info.m_LocalizedPriceValue);
    writer.EndTable(true);
  }
  writer.EndTable(false);
  // Thirteen bytes: marker at 0, tag at 1, version at 5 and payload length at 9. The numbers are
  // little-endian, so the tag 0x69617073 lands as 73 70 61 69, which reads "spai".
  uint8_t header[13] = {kChunkMarker};
  util::StoreU32LE(header + 1, kChunkTag);
  util::StoreU32LE(header + 5, kChunkVersion);
  util::StoreU32LE(header + 9, text->Size());
  file->Write(header, sizeof(header));
  if (text->Size() > 0) file->Write(text->Data(), text->Size());
  // Closed only after the copy, since the text belongs to the writer's file.
  writer.Close();
  return true;
}

bool IAP::LoadCustom(util::MemoryReader& reader) {
  // Remembered from before the marker byte, so that a chunk of another kind can be handed back
  // unread.
  const uint32_t start = reader.m_Position;
  reader.Skip(1);
  util::MemoryFile payload;
  payload.Open("spai", 0);
  const uint32_t left = reader.m_Position < reader.m_Size ? reader.m_Size - reader.m_Position : 0;
  // Twelve bytes are the header without its marker. A shorter rest counts as an empty chunk: the
  // reader moves to the end, the owned list is cleared and the result is true.
  if (left < 12) {
    reader.m_Position = reader.m_Size;
  } else {
    const uint8_t* header = reader.m_Data + reader.m_Position;
    if (util::LoadU32LE(header) != kChunkTag || util::LoadU32LE(header + 4) != kChunkVersion) {
      reader.m_Position = start;
      return false;
    }
    const uint32_t length = util::LoadU32LE(header + 8);
    reader.m_Position += 12;
    // Compared by subtraction because position plus length could wrap in 32 bits. A length beyond
    // the data leaves the payload empty, with 100 claimed and 40 left for instance.
    if (reader.m_Size - reader.m_Position < length) {
      reader.m_Position = reader.m_Size;
    } else {
      payload.Write(reader.m_Data + reader.m_Position, length);
      reader.m_Position += length;
    }
  }

  // Read as data in a bare state: the save lives where anyone may change it.
  script::ReadLua lua;
  if (payload.Size() > 0 && !lua.OpenMemory(&payload, 0)) {
    KL3_LOG(MSG_ERROR, "\t Error loading iap chunk ");
    return false;
  }
  // Reached only when the payload was empty or parsed, so a failed load keeps the owned products.
  // Product records are not cleared: the loaded ones go behind those already held.
  m_Owned.clear();
  if (payload.Size() == 0) return true;
  ForEachEntry(lua, "IAPData", [&] {
    std::string id;
    lua.GetString("ProductID", id, "");
    m_Owned.push_back(std::move(id));
  });
  ForEachEntry(lua, "IAPProductInfo", [&] { m_ProductInfo.push_back(ReadRecord(lua, true)); });
  return true;
}

}  // namespace ios
