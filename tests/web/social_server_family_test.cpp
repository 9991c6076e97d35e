// The social client's friends, items, auctions, offers, currency and server
// save copies against the fake social service: what each request carries,
// what the replies leave in the kept lists, and what is kept for later
// without a session.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/util/base64.h"
#include "engine/util/sha1.h"
#include "tests/web/social_server_fixture.h"

namespace {

using testweb::ParamList;
using testweb::Seen;
using web::SocialServer;

// Counts the save-copy hooks.
class RmsServer : public testweb::ProbeServer {
 public:
  using ProbeServer::ProbeServer;
  // The inherited hook runs first, so the client's own handling of the copy still takes place and
  // the count is added on top of it.
  void OnRMSReceived() override {
    ProbeServer::OnRMSReceived();
    ++received;
  }
  void OnRMSMissing() override { ++missing; }
  int received = 0;
  int missing = 0;
};

// Runs the tests against a client that counts the save-copy hooks. social and rms point at the
// same object: tests call the client through social and read the counters through rms.
class SocialFamilyTest : public testweb::SocialServerTest {
 protected:
  // A fatal failure inside the base SetUp only leaves that function, so it has to be checked here
  // before UseClient touches members that may not exist. UseClient then destroys the plain client
  // and puts an RmsServer in its place, with the same address and listeners. The key set last is
  // the one the signature test computes with.
  void SetUp() override {
    SocialServerTest::SetUp();
    if (HasFatalFailure()) return;
    rms = UseClient<RmsServer>();
    rms->SetRequestSignatureKey("testkey");
  }
  // Logs in against the plain service, then asks the given mode.
  void LogInThenUse(const std::string& mode) {
    LogIn();
    social->SetBaseUrl(Base(mode));
  }
  // Null when the set holds no such item, so a test asserts on the pointer before reading through
  // it unless an earlier count already covers it.
  const SocialServer::Item* ItemNamed(const std::string& name) const { return social->GetItemSet().Find(name); }
  // An absent parameter comes out as "-", the marker Seen::Param returns, and not as an empty
  // string.
  std::string Decoded(const Seen& s, const std::string& name) const { return testweb::PercentDecode(s.Param(name)); }

  // Not owned: social holds the object, so this pointer dangles once social is reset or given
  // another client.
  RmsServer* rms = nullptr;
};

// Runs the calls one after another within one session and compares each request with its row,
// names and order included. A parameter that is added, dropped or moved fails the row even when
// the values are right.
TEST_F(SocialFamilyTest, EachActionCarriesItsParametersInOrder) {
  LogIn();
  // Copied up front, so a call that changed the session midway would show up as a mismatch in the
  // following rows.
  const std::string session = social->SessionId();
  // The rows below capture both filters by reference, so they must be declared before the table
  // and outlive the loop.
  SocialServer::AuctionFilter filter;
  filter.m_SortBy = "CurrentBid";
  filter.m_User = "Di";
  filter.m_Ascending = true;
  filter.m_ItemNames = {"gold", "ruby", "big gem"};
  SocialServer::AuctionFilter bare;  // empty sort-by, no items, no user

  struct Case {
    const char* what;
    std::function<void()> call;
    const char* aid;
    const char* script;
    ParamList params;
  };
  // Values are written decoded, since ExpectGet decodes what was sent. Several are chosen to break
  // easily: 18446744073709551615 is the largest 64-bit unsigned number and would show a signed or
  // narrowed conversion, "0077" must keep its leading zeros, and an unescaped & in "come & play"
  // would cut the value short and add a stray name to the list.
  const std::vector<Case> cases = {
      {"request by id", [&] { social->SendFriendRequest(18446744073709551615ull); }, "request",
       "social_friend_imp.php", {{"To", "18446744073709551615"}}},
      {"request by code", [&] { social->SendFriendRequestByCode("00AB-12"); }, "request", "social_friend_imp.php",
       {{"To", "00AB-12"}}},
      {"confirm", [&] { social->ConfirmFriend("0077"); }, "confirm", "social_friend_imp.php", {{"To", "0077"}}},
      {"reject", [&] { social->RejectFriend("x y"); }, "reject", "social_friend_imp.php", {{"To", "x y"}}},
      {"delete", [&] { social->DeleteFriend(42); }, "delete", "social_friend_imp.php", {{"To", "42"}}},
      {"list friends", [&] { social->GetFriends(); }, "list", "social_friend_imp.php", {}},
      {"random", [&] { social->GetRandomUsers(-3); }, "getrnd", "social_friend_imp.php", {{"count", "-3"}}},
      {"invite", [&] { social->Invite("mail", "a@b", "come & play"); }, "invite", "social_friend_imp.php",
       {{"type", "mail"}, {"id", "a@b"}, {"msg", "come & play"}}},
      {"change", [&] { social->ChangeItems("gold", -2, "spent"); }, "change", "social_item_imp.php",
       {{"Item", "gold"}, {"Count", "-2"}, {"cmnt", "spent"}}},
      {"list items", [&] { social->GetItems(); }, "list", "social_item_imp.php", {}},
      {"wish", [&] { social->AddToWishlist("ruby"); }, "addwishlist", "social_item_imp.php", {{"itemname", "ruby"}}},
      {"unwish", [&] { social->RemoveFromWishlist("ruby"); }, "removewishlist", "social_item_imp.php",
       {{"itemname", "ruby"}}},
      {"lim count", [&] { social->GetLimitedCount("spring"); }, "lim_count", "social_item_imp.php",
       {{"offername", "spring"}}},
      {"lim buy", [&] { social->BuyLimited("spring"); }, "lim_buy", "social_item_imp.php", {{"offername", "spring"}}},
      {"auction", [&] { social->CreateAuction("it-1", 5, 50, 3600, 2, "gold"); }, "create_auction",
       "social_item_imp.php",
       {{"itemid", "it-1"}, {"startbid", "5"}, {"buyoutprice", "50"}, {"time", "3600"}, {"ver", "2"}, {"ccy", "gold"}}},
      {"list no filter", [&] { social->ListAuctions("10", 20, nullptr, 3); }, "list_auction", "social_item_imp.php",
       {{"from", "10"}, {"count", "20"}, {"ver", "3"}}},
      {"list filter", [&] { social->ListAuctions("0", 5, &filter, 1); }, "list_auction", "social_item_imp.php",
       {{"from", "0"}, {"count", "5"}, {"ver", "1"}, {"sortby", "CurrentBid"}, {"asc", "1"},
        {"items", "gold,ruby,big gem"}, {"user", "Di"}}},
      {"list bare filter", [&] { social->ListAuctions("0", 5, &bare, 1); }, "list_auction", "social_item_imp.php",
       {{"from", "0"}, {"count", "5"}, {"ver", "1"}, {"asc", "0"}}},
      {"bid", [&] { social->MakeBid(21, 12); }, "make_bid", "social_item_imp.php", {{"auctionid", "21"}, {"bid", "12"}}},
      {"buyout", [&] { social->Buyout(21); }, "buyout", "social_item_imp.php", {{"auctionid", "21"}}},
      {"set currency", [&] { social->SetCurrency(3, -4); }, "set_currency", "social_account_imp.php",
       {{"hard", "3"}, {"soft", "-4"}}},
      {"get currency", [&] { social->GetCurrency(); }, "get_currency", "social_account_imp.php", {}},
      {"iap", [&] { social->SendIapCount(6); }, "iap", "social_account_imp.php", {{"c", "6"}}},
      {"set xp", [&] { social->SetXpInfo(12, 3400, true); }, "setxpinfo", "social_account_imp.php",
       {{"level", "12"}, {"xp", "3400"}, {"force", "1"}}},
      {"get xp", [&] { social->GetXpInfo(); }, "getxpinfo", "social_account_imp.php", {}},
      {"rating", [&] { social->AddRating(5); }, "add_rating", "social_account_imp.php", {{"c", "5"}}},
      {"get rms", [&] { social->GetRMS(); }, "get_rms", "social_account_imp.php", {{"u", "42"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The service's log grows over the whole test, so a row is judged by the difference: exactly
    // one new request, which makes Last() the one this call sent.
    const size_t before = SeenRequests().size();
    c.call();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(SeenRequests().size(), before + 1);
    testweb::ExpectGet(Last(), "ok", c.script, c.aid, &session, c.params);
  }
}

// Fetches two friend lists in a row to show that the second merges into the first, then shows that
// the random users work the other way: a successful reply replaces the whole list and a failed one
// leaves it alone.
TEST_F(SocialFamilyTest, FriendListsUpdateKnownPlayersAndRandomUsersAreReplacedOnlyBySuccess) {
  LogIn();
  Run("friends_a", [&] { social->GetFriends(); });
  ASSERT_EQ(social->GetFriendList().size(), 2u);  // the bare number is skipped
  Run("friends_b", [&] { social->GetFriends(); });
  ASSERT_EQ(social->GetFriendList().size(), 2u);
  const SocialServer::Friend* ann = social->FindFriend(7);
  ASSERT_NE(ann, nullptr);
  // The lookup hands out the very object the list holds, so the values checked next are those of
  // the kept entry and not of a copy.
  EXPECT_EQ(ann, social->GetFriendList()[0].get());
  EXPECT_EQ(ann->m_FriendCode, 71u);
  EXPECT_EQ(ann->m_Rating, 4);
  EXPECT_FALSE(ann->m_HasRequests);
  EXPECT_EQ(ann->m_Name, "Ann");  // the second list had no UserInfo
  EXPECT_EQ(social->FindFriend(8)->m_Name, "Bo");
  EXPECT_EQ(social->FindFriend(9), nullptr);
  EXPECT_TRUE(social->HasFriends());
  EXPECT_EQ(notes.Count(SocialServer::REQUEST_LIST_FRIENDS), 2);

  Run("rnd_two", [&] { social->GetRandomUsers(2); });
  ASSERT_EQ(social->GetRandomUsers().size(), 2u);
  const SocialServer::Friend& cy = *social->GetRandomUsers()[0];
  EXPECT_EQ(cy.m_UserId, 11u);
  EXPECT_EQ(cy.m_FriendCode, 110u);
  EXPECT_EQ(cy.m_Name, "Cy");
  EXPECT_FALSE(cy.m_HasRequests);  // random users keep the defaults
  EXPECT_EQ(cy.m_Rating, 0);
  EXPECT_EQ(social->GetRandomUsers()[1]->m_UserId, 12u);

  Run("status500", [&] { social->GetRandomUsers(2); });
  EXPECT_EQ(social->GetRandomUsers().size(), 2u);
  // Calling back() on an empty vector is undefined, so the test stops here if no notification
  // arrived.
  ASSERT_FALSE(notes.heard.empty());
  EXPECT_EQ(notes.heard.back().kind, SocialServer::REQUEST_RANDOM_USERS);
  EXPECT_EQ(notes.heard.back().success, 0);
  // A successful reply with no users clears the list, unlike the failure just before, which left
  // both users in place.
  Run("rnd_empty", [&] { social->GetRandomUsers(2); });
  EXPECT_TRUE(social->GetRandomUsers().empty());
}

// The local removal and the request are independent. Deleting the unknown player 99 still sends a
// request and leaves both friends, while deleting player 7 offline sends nothing and still
// shortens the list.
TEST_F(SocialFamilyTest, DeleteFriendRemovesTheLocalFriendAndSendsOnlyWithASession) {
  LogIn();
  Run("friends_a", [&] { social->GetFriends(); });
  ASSERT_EQ(social->GetFriendList().size(), 2u);
  Run("ok", [&] { social->DeleteFriend(99); });
  EXPECT_EQ(Last().Param("AID"), "delete");
  EXPECT_EQ(Last().Param("To"), "99");
  EXPECT_EQ(social->GetFriendList().size(), 2u);

  social->SetOfflineMode(true);
  // Drops the notifications of the online part, so that the entry at index 0 below can only come
  // from the offline delete.
  notes.heard.clear();
  const size_t before = SeenRequests().size();
  social->DeleteFriend(7);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SeenRequests().size(), before);
  ASSERT_EQ(social->GetFriendList().size(), 1u);
  EXPECT_EQ(social->GetFriendList()[0]->m_UserId, 8u);
  ASSERT_EQ(notes.heard.size(), 1u);
  EXPECT_EQ(notes.heard[0].kind, SocialServer::REQUEST_DELETE_FRIEND);
  EXPECT_EQ(notes.heard[0].text, "Offline");
}

// Follows two offline changes from the local count, through the queue, to their delivery after a
// login.
TEST_F(SocialFamilyTest, ItemCountsChangeLocallyAndOfflineChangesWaitForTheNextSession) {
  social->SetOfflineMode(true);
  social->ChangeItems("gold", 3, "found");
  // Finds the item despite the different case, so the count becomes 3 - 1 = 2 in a single entry.
  // The entry keeps its first spelling, while the queued request keeps "GOLD" as given here, which
  // is what the service sees later.
  social->ChangeItems("GOLD", -1, "spent");
  ASSERT_EQ(social->GetItemSet().Count(), 1u);
  const SocialServer::Item* gold = ItemNamed("gold");
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->m_Name, "gold");
  EXPECT_EQ(gold->m_Count, 2);
  // The id stays 0 for an item known only from local changes; the next test shows a server list
  // filling it in.
  EXPECT_EQ(gold->m_ItemId, 0u);
  EXPECT_EQ(notes.Count(SocialServer::REQUEST_CHANGE_ITEMS), 2);
  EXPECT_EQ(notes.heard.back().text, "Offline");
  ASSERT_EQ(social->GetUnsentRequests().size(), 2u);
  const web::WebRequest::Param* comment = social->GetUnsentRequests()[1].FindParam("cmnt");
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(testweb::PercentDecode(comment->second), "spent (UNSENT)");
  EXPECT_EQ(SeenCount("change"), 0);

  // After the login the kept changes go out, with the new session.
  LogIn();
  // Each wait counts afresh and returns after the tick that brought a new request. Needing two
  // waits therefore shows that the kept changes leave in separate ticks; had both gone out in one,
  // the second wait would return -1. Each wait allows 5 ticks of 1.1 seconds, 5.5 in all.
  ASSERT_NE(TicksUntil("change", 1.1f, 5), -1);
  ASSERT_NE(TicksUntil("change", 1.1f, 5), -1);
  // The change was queued without a session, so the id must be filled in when it is sent. The
  // second change being last also shows that the queue keeps its order.
  EXPECT_EQ(Last().Param("SID"), social->SessionId());
  EXPECT_EQ(Decoded(Last(), "cmnt"), "spent (UNSENT)");
  EXPECT_EQ(Decoded(Last(), "Item"), "GOLD");
  EXPECT_TRUE(social->GetUnsentRequests().empty());
}

// Merging takes the larger count: gold has 7 here against 5 listed and stays at 7, silver has 1
// against 9 and becomes 9. Both gain their server ids, ruby is new, and stone is left out, which
// gives the three items counted.
TEST_F(SocialFamilyTest, AnItemListKeepsHigherLocalCountsAndAddsOnlyItemsWithAnId) {
  LogIn();
  social->ChangeItems("gold", 7, "");
  social->ChangeItems("silver", 1, "");
  // Lets the replies to both changes arrive before the list is asked for, so that the last
  // notification belongs to the list.
  ASSERT_TRUE(Settle());
  Run("items", [&] { social->GetItems(); });
  ASSERT_EQ(social->GetItemSet().Count(), 3u);
  EXPECT_EQ(ItemNamed("gold")->m_Count, 7);  // listed 5
  EXPECT_EQ(ItemNamed("gold")->m_ItemId, 501u);
  EXPECT_EQ(ItemNamed("silver")->m_Count, 9);
  EXPECT_EQ(ItemNamed("silver")->m_ItemId, 502u);
  EXPECT_EQ(ItemNamed("stone"), nullptr);
  ASSERT_NE(ItemNamed("ruby"), nullptr);
  EXPECT_EQ(ItemNamed("ruby")->m_Count, 1);
  EXPECT_EQ(notes.heard.back().kind, SocialServer::REQUEST_LIST_ITEMS);
  EXPECT_EQ(notes.heard.back().success, 1);
  EXPECT_EQ(social->GetItemDisplayName("ruby"), "ruby");
}

// Asks three times: a good listing, a failure and an empty success. The failure keeps the
// auctions, the empty success clears them, and each of the three notifies once.
TEST_F(SocialFamilyTest, AuctionListingsReplaceTheListAndAnEmptyOneKeepsTheTotal) {
  LogIn();
  Run("auctions", [&] { social->ListAuctions("0", 10, nullptr, 1); });
  ASSERT_EQ(social->GetAuctions().size(), 2u);
  const SocialServer::Auction& a = social->GetAuctions()[0];
  EXPECT_EQ(a.m_ItemId, "it-1");
  EXPECT_EQ(a.m_AuctionId, 21);
  EXPECT_EQ(a.m_UserId, -5);
  EXPECT_EQ(a.m_UserName, "Di");
  EXPECT_EQ(a.m_TimeLeft, 60);
  EXPECT_EQ(a.m_CurrentBid, 10);
  EXPECT_EQ(a.m_BuyoutPrice, 50);
  EXPECT_EQ(a.m_StartPrice, 5);
  EXPECT_EQ(a.m_CurrentBidderId, 9);
  EXPECT_EQ(a.m_CurrentBidderName, "Ed");
  EXPECT_EQ(a.m_OrderValue, "ov");
  EXPECT_EQ(a.m_Currency, "gold");
  EXPECT_EQ(social->GetAuctions()[1].m_BuyoutPrice, 0);
  EXPECT_EQ(social->GetAuctionTotalCount(), 17);  // the first element's only

  Run("status500", [&] { social->ListAuctions("0", 10, nullptr, 1); });
  EXPECT_EQ(social->GetAuctions().size(), 2u);
  Run("auctions_empty", [&] { social->ListAuctions("0", 10, nullptr, 1); });
  EXPECT_TRUE(social->GetAuctions().empty());
  // The total is read from the first element of a listing. An empty listing has none, so the 17 of
  // the earlier reply remains.
  EXPECT_EQ(social->GetAuctionTotalCount(), 17);
  EXPECT_EQ(notes.Count(SocialServer::REQUEST_LIST_AUCTIONS), 3);

  Run("limited", [&] { social->GetLimitedCount("spring"); });
  ASSERT_EQ(social->GetLimitedCounts().count("spring"), 1u);
  EXPECT_EQ(social->GetLimitedCounts().at("spring"), 4);
}

// Separates the calls that are dropped without a session from those that are queued. The dropped
// ones come first and must leave the queue empty, so the two entries counted at the end belong to
// AddRating and AddCurrency alone.
TEST_F(SocialFamilyTest, WithoutASessionOnlyTheKeptActionsQueueAndTheOthersSendNothing) {
  social->SetOfflineMode(true);
  social->GetFriends();
  social->GetItems();
  social->GetCurrency();
  social->SetXpInfo(1, 2, false);
  social->SetCurrency(1, 1);
  social->GetRMS();
  const uint8_t packed[] = {1, 2, 3};
  social->SetRMS(packed, sizeof packed, 3, 7, false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SeenCount("get_currency"), 0);
  EXPECT_EQ(SeenCount("setxpinfo"), 0);
  EXPECT_EQ(SeenCount("set_rms"), 0);
  // Kind 0 notifies nobody; the listed kinds hear "Offline" once each.
  ASSERT_EQ(notes.heard.size(), 2u);
  EXPECT_EQ(notes.heard[0].kind, SocialServer::REQUEST_LIST_FRIENDS);
  EXPECT_EQ(notes.heard[1].kind, SocialServer::REQUEST_LIST_ITEMS);
  EXPECT_TRUE(social->GetUnsentRequests().empty());

  social->AddRating(4);
  social->AddCurrency(1, 2, "bonus");
  ASSERT_EQ(social->GetUnsentRequests().size(), 2u);
  // Still the two from before: queuing a rating or a currency change notifies nobody.
  EXPECT_EQ(notes.heard.size(), 2u);
}

// The signature the server checks: Base64 of the HMAC-SHA1 of the id.
std::string Signature(const std::string& id, const std::string& key) {
  // The signature covers the id's characters as sent. Base64Encode returns a buffer with a
  // separate length, and the string is built from both so that it does not depend on a terminator.
  uint8_t digest[util::Sha1::kDigestSize];
  util::HmacSha1(id.data(), id.size(), key.data(), key.size(), digest);
  size_t length = 0;
  const auto text = util::Base64Encode(digest, sizeof digest, &length);
  return std::string(text.get(), length);
}

// Checks fresh signatures on three online calls, then follows one offline call through the queue,
// and finally searches the log for the key, the signatures and a session id.
TEST_F(SocialFamilyTest, EveryAddCurrencyIsSignedAfreshAndAResentOneKeepsItsIdKeyAndComment) {
  LogIn();
  std::set<std::string> ids;
  for (int i = 0; i < 3; ++i) {
    Run("ok", [&] { social->AddCurrency(5, 10, "prize"); });
    const Seen s = Last();
    ASSERT_EQ(s.Param("AID"), "add_currency");
    const std::string id = s.Param("id");
    ASSERT_EQ(id.size(), 16u);
    for (char c : id) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << id;
    // Duplicates collapse in the set, so a size of 3 after the loop means that no id was used
    // twice.
    ids.insert(id);
    // Base64 may contain + and /, which must travel percent-encoded. A bare + would be decoded to
    // a space here and the comparison with the signature would fail.
    const std::string key = Decoded(s, "key");
    // A SHA-1 digest has 20 bytes, and Base64 turns each started group of 3 into 4 characters: 7
    // groups give 28.
    EXPECT_EQ(key.size(), 28u);
    EXPECT_EQ(key, Signature(id, "testkey"));
    EXPECT_EQ(s.Names(), (std::vector<std::string>{"SID", "AID", "hard", "soft", "cmnt", "id", "key"}));
  }
  EXPECT_EQ(ids.size(), 3u);

  social->SetOfflineMode(true);
  social->AddCurrency(1, 0, "later");
  ASSERT_EQ(social->GetUnsentRequests().size(), 1u);
  // A copy, because the resend takes the entry out of the queue and a reference would be left
  // dangling when it is compared below.
  const web::WebRequest kept = social->GetUnsentRequests()[0];
  EXPECT_EQ(testweb::PercentDecode(kept.FindParam("cmnt")->second), "later (UNSENT)");
  LogIn();
  ASSERT_NE(TicksUntil("add_currency", 1.1f, 5), -1);
  const Seen resent = Last();
  // Both sides are still percent-encoded, so this compares the stored text itself. Id and key must
  // match exactly, while the session id must have been replaced by the new one.
  EXPECT_EQ(resent.Param("id"), kept.FindParam("id")->second);
  EXPECT_EQ(resent.Param("key"), kept.FindParam("key")->second);
  EXPECT_EQ(Decoded(resent, "cmnt"), "later (UNSENT)");
  EXPECT_EQ(resent.Param("SID"), social->SessionId());
  EXPECT_NE(resent.Param("SID"), kept.FindParam("SID")->second);
  // An error page that quotes the signed request.
  Run("quote", [&] { social->AddCurrency(2, 0, "quoted"); });
  const Seen quoted = Last();
  ASSERT_EQ(quoted.Param("AID"), "add_currency");
  ExpectLogHoldsNone({"testkey", kept.FindParam("key")->second, Decoded(resent, "key"), Decoded(quoted, "key"),
                      quoted.Param("SID")});
}

// Sends one currency change per failure mode. Where the session survives, nothing is queued; where
// it is lost, the same signed request goes back into the queue.
TEST_F(SocialFamilyTest, AFailedAddCurrencyIsKeptAgainOnlyWhenItCostTheSession) {
  struct Case {
    const char* mode;
    bool requeued;
  };
  // A force-closed session stops the logins, so it comes last.
  const Case cases[] = {{"logic", false}, {"status500", false}, {"garbage", false},
                        {"invalid", true}, {"cut", true},       {"closed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    social->SetBaseUrl(Base("ok"));
    // LogIn asserts that a new login request was seen, so it may run only after a mode that cost
    // the session.
    if (!social->IsLoggedIn()) LogIn();
    // Entries requeued by earlier modes may still be waiting, so the queue is compared with its
    // size just before the call. Run pumps without ticking, which keeps the resend timer from
    // changing that size meanwhile.
    const size_t before = social->GetUnsentRequests().size();
    Run(c.mode, [&] { social->AddCurrency(2, 3, "gift"); });
    const Seen sent = Last();
    ASSERT_EQ(sent.Param("AID"), "add_currency");
    if (!c.requeued) {
      EXPECT_TRUE(social->IsLoggedIn());
      EXPECT_EQ(social->GetUnsentRequests().size(), before);
      continue;
    }
    EXPECT_FALSE(social->IsLoggedIn());
    ASSERT_EQ(social->GetUnsentRequests().size(), before + 1);
    const web::WebRequest& kept = social->GetUnsentRequests().back();
    // No "(UNSENT)" here: the mark goes on changes queued without a session, and this one did
    // reach the service once.
    EXPECT_EQ(testweb::PercentDecode(kept.FindParam("cmnt")->second), "gift");
    EXPECT_EQ(kept.FindParam("id")->second, sent.Param("id"));
    EXPECT_EQ(kept.FindParam("key")->second, sent.Param("key"));
  }
}

// compressBound gives the worst-case size for the buffer, compress then writes the real length
// back, and the rest is cut off. EXPECT is used because ASSERT cannot stand in a function that
// returns a value.
std::string Pack(const std::vector<uint8_t>& image) {
  uLongf length = compressBound(static_cast<uLong>(image.size()));
  std::vector<uint8_t> out(length);
  EXPECT_EQ(compress(out.data(), &length, image.data(), static_cast<uLong>(image.size())), Z_OK);
  return std::string(out.begin(), out.begin() + static_cast<long>(length));
}

// Fetches a good copy first and checks its bytes, then goes through the bad replies. Each must
// call the missing hook once, log one line, and either keep or release the earlier copy.
TEST_F(SocialFamilyTest, AFetchedSaveCopyIsUnpackedOnlyWhenItsSizeAndTextAreSound) {
  LogIn();
  Run("rms_ok", [&] { social->GetRMS(); });
  EXPECT_EQ(rms->received, 1);
  EXPECT_EQ(rms->missing, 0);
  EXPECT_TRUE(social->IsRMSReceived());
  uint32_t size = 0;
  const uint8_t* data = social->GetRMSData(&size);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(size, 100u);
  // The expected pattern wraps at a byte: index 36 gives 252, and index 37 gives 259 - 256 = 3.
  for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(data[i], static_cast<uint8_t>((i * 7) % 256)) << i;

  struct Case {
    const char* mode;
    const char* line;
    bool releases;  // the earlier copy goes: the text decoded, the unpack failed
  };
  const Case cases[] = {
      {"rms_short", "Corrupted RMS on server", false},
      {"rms_badlength", "Corrupted RMS on server", false},
      {"rms_badchar", "Corrupted RMS on server", false},
      {"rms_huge", "Corrupted RMS on server", false},
      {"rms_ratio", "Corrupted RMS on server", false},
      {"rms_empty", "Empty RMS on server", false},
      {"status500", "No RMS data on server", false},
      {"cut", "No RMS data on server", false},
      {"rms_small", "Corrupted RMS on server", true},
      {"rms_damaged", "Corrupted RMS on server", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    social->SetBaseUrl(Base("ok"));
    if (!social->IsLoggedIn()) LogIn();
    // Every case starts from a freshly fetched good copy. Otherwise a case after one that released
    // the copy could not show whether its own reply keeps or drops it.
    Run("rms_ok", [&] { social->GetRMS(); });
    ASSERT_NE(social->GetRMSData(nullptr), nullptr);
    // The fetch above raised the received count and may have logged, so counters and log are
    // cleared to leave just the traces of the bad reply.
    rms->received = rms->missing = 0;
    log.Clear();
    Run(c.mode, [&] { social->GetRMS(); });
    EXPECT_EQ(rms->missing, 1);
    EXPECT_EQ(rms->received, 0);
    EXPECT_EQ(log.Count(util::MSG_ERROR, c.line), 1);
    // This call also writes size, which the next line reads: 100 while the copy is kept, 0 once it
    // is gone. The order of the two checks matters.
    EXPECT_EQ(social->GetRMSData(&size) == nullptr, c.releases);
    EXPECT_EQ(size, c.releases ? 0u : 100u);
  }
  // Save-copy fetches have no kind of their own, so their outcome is told through the hooks and
  // never as a notification of kind none.
  EXPECT_EQ(notes.Count(SocialServer::REQUEST_NONE), 0);

  // The player's reset lets the copy go, with or without a session.
  social->SetOfflineMode(true);
  social->ResetUser();
  EXPECT_EQ(social->GetRMSData(&size), nullptr);
  EXPECT_EQ(size, 0u);
}

// Uploads an empty image and one of 300 equal bytes, and compares the whole data field with the
// text built here.
TEST_F(SocialFamilyTest, AnUploadedSaveCopyIsItsSizeInFifteenDigitsThenTheBase64OfItsStream) {
  // Even an empty image packs to a few bytes of header and checksum, so the size prefix is still
  // followed by Base64 text.
  const std::string empty = Pack({});
  const std::string big = Pack(std::vector<uint8_t>(300, 9));
  struct Case {
    const std::string* packed;
    uint32_t size;
    const char* digits;
  };
  const Case cases[] = {{&empty, 0, "000000000000000"}, {&big, 300, "000000000000300"}};
  LogIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Run("ok", [&] {
      // Two sizes are passed: the length of the packed stream and the size of the image before
      // packing. The digits in front carry the second, so 300 bytes give 000000000000300 however
      // small the stream is.
      social->SetRMS(reinterpret_cast<const uint8_t*>(c.packed->data()), c.packed->size(), c.size, 1234, false);
    });
    const Seen s = Last();
    // The upload travels in the form body; Param looks there after the query, so the checks below
    // read it like a GET.
    EXPECT_EQ(s.method, "POST");
    EXPECT_EQ(s.Param("AID"), "set_rms");
    EXPECT_EQ(s.Param("timestamp"), "1234");
    EXPECT_EQ(s.Param("force"), "0");
    size_t length = 0;
    const auto b64 = util::Base64Encode(c.packed->data(), c.packed->size(), &length);
    EXPECT_EQ(Decoded(s, "data"), c.digits + std::string(b64.get(), length));
  }
}

}  // namespace
