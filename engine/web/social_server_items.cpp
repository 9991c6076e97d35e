// The social client's items, wishlist, auction house and limited offers. The
// local item counts change at once; the server hears of a change made without
// a session after the next login.
#include <memory>
#include <string>
#include <utility>

#include "engine/util/json_node.h"
#include "engine/util/logger.h"
#include "engine/web/social_server.h"

namespace web {

// Unlike the other calls here, this one does not stop without a login: the request is built first
// because both endings need it, sent at once or queued. The count is a signed change, not a new
// total: with 5 held, -3 leaves 2. An item not yet held starts at the change itself.
void SocialServer::ChangeItems(const std::string& item, int32_t count, const std::string& comment) {
  WebRequest request = MakeRequest(kItemScript, "change", true);
  request.AddParam("Item", item, true);
  request.AddIntParam("Count", count);
  request.AddParam("cmnt", comment, true);

  if (Item* held = m_Items.Find(item)) {
    held->m_Count += count;
  } else {
    // m_ItemId is not set on this path; OnReceiveItems fills it in when the server's list names
    // the item.
    auto added = std::make_unique<Item>();
    added->m_Name = item;
    added->m_Count = count;
    // Add gets a bare pointer, and the unique_ptr lets go only once Add has accepted it. If Add
    // refuses, the new item is deleted here instead of leaking.
    if (m_Items.Add(item, added.get())) added.release();
  }

  if (CheckLoggedIn(REQUEST_CHANGE_ITEMS)) {
    SendRouted(request, "change", kItemScript);
  } else {
    // The request is moved away, so nothing after this may use it.
    QueueUnsentWithComment(std::move(request), comment);
  }
}

void SocialServer::GetItems() {
  if (!CheckLoggedIn(REQUEST_LIST_ITEMS)) return;
  SendRouted(MakeRequest(kItemScript, "list", true), "list", kItemScript);
}

namespace {

// One of the item script's actions that carries a single text.
WebRequest WithText(WebRequest request, const char* name, const std::string& value) {
  // The request is taken by value and handed back, so a caller can build, fill and send it in one
  // expression. The value is escaped, the name is not.
  request.AddParam(name, value, true);
  return request;
}

}  // namespace

void SocialServer::AddToWishlist(const std::string& itemName) {
  // The wishlist calls pass REQUEST_NONE to the login check, where the limited offers and auctions
  // below pass their own request kind.
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  SendRouted(WithText(MakeRequest(kItemScript, "addwishlist", true), "itemname", itemName), "addwishlist",
             kItemScript);
}

void SocialServer::RemoveFromWishlist(const std::string& itemName) {
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  SendRouted(WithText(MakeRequest(kItemScript, "removewishlist", true), "itemname", itemName), "removewishlist",
             kItemScript);
}

void SocialServer::GetLimitedCount(const std::string& offerName) {
  if (!CheckLoggedIn(REQUEST_LIMITED_COUNT)) return;
  SendRouted(WithText(MakeRequest(kItemScript, "lim_count", true), "offername", offerName), "lim_count",
             kItemScript);
}

void SocialServer::BuyLimited(const std::string& offerName) {
  if (!CheckLoggedIn(REQUEST_LIMITED_BUY)) return;
  SendRouted(WithText(MakeRequest(kItemScript, "lim_buy", true), "offername", offerName), "lim_buy", kItemScript);
}

void SocialServer::CreateAuction(const std::string& itemId, int32_t startBid, int32_t buyoutPrice, int32_t time,
                                 int32_t ver, const std::string& currency) {
  if (!CheckLoggedIn(REQUEST_CREATE_AUCTION)) return;
  WebRequest request = MakeRequest(kItemScript, "create_auction", true);
  request.AddParam("itemid", itemId, true);
  request.AddIntParam("startbid", startBid);
  request.AddIntParam("buyoutprice", buyoutPrice);
  request.AddIntParam("time", time);
  request.AddIntParam("ver", ver);
  request.AddParam("ccy", currency, true);
  SendRouted(request, "create_auction", kItemScript);
}

// With a null filter only from, count and ver are sent. With a filter the sort direction goes out
// each time, while an empty sort key, name list or user is left out altogether.
void SocialServer::ListAuctions(const std::string& from, int32_t count, const AuctionFilter* filter, int32_t ver) {
  if (!CheckLoggedIn(REQUEST_LIST_AUCTIONS)) return;
  WebRequest request = MakeRequest(kItemScript, "list_auction", true);
  request.AddParam("from", from, true);
  request.AddIntParam("count", count);
  request.AddIntParam("ver", ver);
  if (filter != nullptr) {
    if (!filter->m_SortBy.empty()) request.AddParam("sortby", filter->m_SortBy, true);
    request.AddParam("asc", filter->m_Ascending ? "1" : "0", false);
    if (!filter->m_ItemNames.empty()) {
      std::string items;
      // The names are joined first and escaped as one value, so the commas are escaped too:
      // "sword" and "bow" go out as items=sword%2Cbow.
      for (const std::string& name : filter->m_ItemNames) {
        if (!items.empty()) items += ',';
        items += name;
      }
      request.AddParam("items", items, true);
    }
    if (!filter->m_User.empty()) request.AddParam("user", filter->m_User, true);
  }
  SendRouted(request, "list_auction", kItemScript);
}

void SocialServer::MakeBid(int32_t auctionId, int32_t bid) {
  if (!CheckLoggedIn(REQUEST_MAKE_BID)) return;
  WebRequest request = MakeRequest(kItemScript, "make_bid", true);
  request.AddIntParam("auctionid", auctionId);
  request.AddIntParam("bid", bid);
  SendRouted(request, "make_bid", kItemScript);
}

void SocialServer::Buyout(int32_t auctionId) {
  if (!CheckLoggedIn(REQUEST_BUYOUT)) return;
  WebRequest request = MakeRequest(kItemScript, "buyout", true);
  request.AddIntParam("auctionid", auctionId);
  SendRouted(request, "buyout", kItemScript);
}

std::string SocialServer::GetItemDisplayName(const std::string& itemName) const { return itemName; }

// Merges the server's list into the local items and removes nothing: an item the reply leaves out
// stays as it was. OnReceiveResult runs on success and failure alike, so the request is reported
// either way.
void SocialServer::OnReceiveItems(int32_t code, PendingRequest* transfer) {
  if (code == eWebResult::Ok && transfer->m_Result != nullptr) {
    transfer->m_Result->ForEachChild([&](const SocialJSON& element) {
      const std::string name = element.GetString("ItemType", "");
      const uint64_t id = static_cast<uint64_t>(element.GetInt64("ItemID", 0));
      const int32_t listed = element.GetInt("ItemCount", 0);
      if (Item* held = m_Items.Find(name)) {
        held->m_ItemId = id;
        // The count is only ever raised here. With 5 held, a listed 3 leaves 5 and a listed 8
        // makes it 8, so a local gain the server has not counted yet is not lost.
        if (listed > held->m_Count) held->m_Count = listed;
      } else if (id != 0) {
        auto added = std::make_unique<Item>();
        added->m_ItemId = id;
        added->m_Name = name;
        added->m_Count = listed;
        if (m_Items.Add(name, added.get())) added.release();
      }
    });
  }
  OnReceiveResult(code, transfer, REQUEST_LIST_ITEMS);
}

void SocialServer::OnReceiveAuctions(int32_t code, PendingRequest* transfer) {
  if (code != eWebResult::Ok || transfer->m_Result == nullptr) {
    KL3_LOG(MSG_ERROR, m_Connection.Scrub(transfer->m_Reply, transfer));
  } else {
    // Cleared only once the reply has proved usable, so a failed listing leaves the previous
    // auctions in place.
    m_Auctions.clear();
    transfer->m_Result->ForEachChild([&](const SocialJSON& e) {
      Auction a;
      a.m_ItemId = e.GetString("ItemID", "");
      a.m_AuctionId = e.GetInt("AuctionID", 0);
      a.m_UserId = e.GetInt("UserID", 0);
      a.m_UserName = e.GetString("UserName", "");
      a.m_TimeLeft = e.GetInt("TimeLeft", 0);
      a.m_CurrentBid = e.GetInt("CurrentBid", 0);
      a.m_BuyoutPrice = e.GetInt("Buyout", 0);
      a.m_StartPrice = e.GetInt("StartPrice", 0);
      a.m_CurrentBidderId = e.GetInt("CurrentBidder", 0);
      a.m_CurrentBidderName = e.GetString("CurrentBidderName", "");
      a.m_OrderValue = e.GetString("OrderValue", "");
      a.m_Currency = e.GetString("Currency", "");
      // The total is taken from the first entry alone. The test works because the list is still
      // empty at that point, so it has to stay ahead of the push_back.
      if (m_Auctions.empty()) m_AuctionTotalCount = e.GetInt("TotalCount", 0);
      m_Auctions.push_back(std::move(a));
    });
  }
  OnReceiveResult(code, transfer, REQUEST_LIST_AUCTIONS);
}

// The code plays no part in storing the count; a result that is a JSON object is enough.
// OnReceiveResult still gets the code.
void SocialServer::OnReceiveLimitedCount(int32_t code, PendingRequest* transfer) {
  const SocialJSON* result = transfer->m_Result.get();
  // Only the low byte of m_Type is compared, so flag bits set above it do not hide an object.
  if (result != nullptr && (result->GetNode()->m_Type & 0xFF) == util::eJsonType::Object) {
    // A later reply for the same offer overwrites its count, and a reply without "Count" stores 0.
    m_LimitedCounts[result->GetString("OfferName", "")] = result->GetInt("Count", 0);
  }
  OnReceiveResult(code, transfer, REQUEST_LIMITED_COUNT);
}

}  // namespace web
