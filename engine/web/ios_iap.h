#pragma once
// The product store: the products the player owns and the store's product
// records, kept as one save chunk ("spai"). No payment provider exists on
// this system, so purchases go to one of two stand-ins: the release one
// declines every purchase on the next tick; the test store (tests and
// developer builds) completes it at once, records the product as owned and
// takes its product records from a local file.

#include <cstdint>
#include <string>
#include <vector>

namespace util {
class AbstractFile;
class MemoryReader;
}  // namespace util

namespace ios {

struct ProductInfo {
  std::u16string m_LocalizedTitle;
  std::u16string m_LocalizedDesc;
  std::u16string m_LocalizedPrice;
  std::string m_ProductID;
  std::string m_CurrencyCode;
  float m_LocalizedPriceValue = 0.0f;
};

struct ePurchaseStatus {
  enum Val : int32_t { Completed = 0, Restored = 1, Failed = 2 };
};

// (user value, status, product id, transaction id, receipt)
using PurchaseCompletion = void (*)(void* user, int32_t status, const std::string& productID,
                                    const std::string& transactionID, const std::string& receipt);
// (user value, the records found); the list lives for the call only.
using ProductsAnswer = void (*)(void* user, const std::vector<const ProductInfo*>& products);

class IAP {
 public:
  static constexpr uint8_t kChunkMarker = 10;
  static constexpr uint32_t kChunkTag = 0x69617073u;  // the bytes "spai"
  static constexpr uint32_t kChunkVersion = 1;

  static IAP& Instance();

  IAP() = default;
  virtual ~IAP() = default;
  IAP(const IAP&) = delete;
  IAP& operator=(const IAP&) = delete;

  // Switches to the test store and reads its product records ("Products":
  // entries of the record's fields) as data. False when the file does not
  // read; the test store is on either way.
  virtual bool UseTestStore(const std::string& productFile);
  // Back to the release stand-in; forgets the test store's records.
  virtual void UseReleaseStore();
  bool IsTestStore() const { return m_TestStore; }

  virtual void Purchase(const std::string& productID, PurchaseCompletion completion, void* user);
  virtual void RequestProducts(const std::vector<std::string>& productIDs, ProductsAnswer answer, void* user);
  // Answers the release stand-in's declined purchases.
  virtual void Tick();

  const ProductInfo* FindProductInfo(const std::string& productID) const;
  virtual bool IsOwned(const std::string& productID) const;
  virtual void AddOwned(const std::string& productID);
  virtual void ClearOwned() { m_Owned.clear(); }
  void ClearProductInfo() { m_ProductInfo.clear(); }
  void AddProductInfo(const ProductInfo& info) { m_ProductInfo.push_back(info); }

  const std::vector<std::string>& GetOwned() const { return m_Owned; }
  const std::vector<ProductInfo>& GetProductInfo() const { return m_ProductInfo; }

  virtual bool SaveCustom(util::AbstractFile* file);
  virtual bool LoadCustom(util::MemoryReader& reader);

 private:
  struct Declined {
    std::string m_ProductID;
    PurchaseCompletion m_Completion;
    void* m_User;
  };

  std::vector<std::string> m_Owned;
  std::vector<ProductInfo> m_ProductInfo;
  bool m_TestStore = false;
  std::vector<ProductInfo> m_TestProducts;
  std::vector<Declined> m_Declined;
  uint32_t m_TransactionCounter = 0;
};

}  // namespace ios
