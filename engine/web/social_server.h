#pragma once
// The client of the game's social web services. Each request names its action
// in "AID" and, once logged in, carries the session in "SID"; the reply comes
// back to the handler routed by (action, module script), and listeners hear
// the outcome through one notify event per request kind. The tick logs in on
// its own, polls for messages and re-sends what was asked for without a
// session. Every operation is virtual so a derived client replaces what it
// needs.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/num/named_set.h"
#include "engine/num/notify_event.h"
#include "engine/web/social_connection.h"
#include "engine/web/social_json.h"
#include "engine/web/social_protocol.h"
#include "engine/web/web_request.h"

namespace web {

class PlayerMessage;

class SocialServer {
 public:
  using PendingRequest = SocialConnection::PendingRequest;
  using ReplyHandler = SocialConnection::RequestListener;

  // The numbers are the interface: listeners elsewhere subscribe by number.
  enum RequestKind : int32_t {
    REQUEST_NONE = 0,
    REQUEST_ASSOCIATE_SOCIAL = 1,
    REQUEST_CREATE_AUCTION = 2,
    REQUEST_BUYOUT = 3,
    REQUEST_MAKE_BID = 4,
    REQUEST_LIST_AUCTIONS = 5,
    REQUEST_LIST_ITEMS = 6,
    REQUEST_LIST_FRIENDS = 7,
    REQUEST_GET_MESSAGES = 8,
    REQUEST_LINKED_ACCOUNTS = 9,
    REQUEST_FRIEND_REQUEST = 10,
    REQUEST_GET_XP_INFO = 11,
    REQUEST_SEND_MESSAGE = 12,
    REQUEST_RANDOM_USERS = 13,
    REQUEST_CHANGE_ITEMS = 14,
    REQUEST_SET_NAME = 15,
    REQUEST_CONFIRM_FRIEND = 16,
    REQUEST_REJECT_FRIEND = 17,
    REQUEST_DELETE_FRIEND = 18,
    REQUEST_CREATE_PLAYER_REQUEST = 19,
    REQUEST_LIST_PUBLIC_REQUESTS = 20,
    REQUEST_REPLY_REQUEST = 21,
    REQUEST_ACCEPT_REQUEST = 22,
    REQUEST_LIMITED_COUNT = 23,
    REQUEST_LIMITED_BUY = 24,
    REQUEST_REGISTER = 25,
    REQUEST_UNREGISTER = 26,
    REQUEST_EMAIL_LOGIN = 27,
    REQUEST_CHANGE_PASSWORD = 28,
    REQUEST_RESET_PASSWORD = 29,
    REQUEST_INVITE = 30,
    REQUEST_LOGIN = 31,
    REQUEST_CANCEL_REQUEST = 32,
    REQUEST_CS_EVENTS = 33,
    REQUEST_KIND_COUNT = 34,
  };

  // One player: a friend or a random other player.
  struct Friend {
    virtual ~Friend() = default;
    uint64_t m_UserId = 0;
    uint64_t m_FriendCode = 0;
    bool m_HasRequests = false;
    int32_t m_Rating = 0;
    std::string m_Name;
  };
  using FriendList = std::vector<std::unique_ptr<Friend>>;

  // One item kind the player owns.
  struct Item {
    virtual ~Item() = default;
    uint64_t m_ItemId = 0;
    std::string m_Name;
    int32_t m_Count = 0;
  };

  struct Auction {
    virtual ~Auction() = default;
    std::string m_ItemId;
    int32_t m_AuctionId = 0;
    int64_t m_UserId = 0;
    std::string m_UserName;
    int32_t m_TimeLeft = 0;
    int32_t m_CurrentBid = 0;
    int32_t m_BuyoutPrice = 0;
    int32_t m_StartPrice = 0;
    int32_t m_CurrentBidderId = 0;
    std::string m_CurrentBidderName;
    std::string m_OrderValue;
    std::string m_Currency;
  };

  struct AuctionFilter {
    std::string m_SortBy;  // a member name of the listing
    std::string m_User;
    bool m_Ascending = false;
    std::vector<std::string> m_ItemNames;
  };

  struct ServerNotification {
    int32_t success = 0;
    std::string text;
  };
  using NotificationEvent = num::NotifyEvent<ServerNotification>;

  // Module scripts, appended to the base URL as they stand.
  static constexpr const char* kLoginScript = "social_login.php";
  static constexpr const char* kAccountScript = "social_account_imp.php";
  static constexpr const char* kFriendScript = "social_friend_imp.php";
  static constexpr const char* kMessageScript = "social_msg_imp.php";
  static constexpr const char* kEventScript = "social_event_imp.php";
  static constexpr const char* kPlayerRequestScript = "social_player_requests_imp.php";
  static constexpr const char* kItemScript = "social_item_imp.php";
  static constexpr const char* kServerStatusScript = "server_status_imp.php";
  static constexpr const char* kUserStatsScript = "social_user_stats_imp.php";

  // Requests kept for want of a session; past this the oldest is dropped.
  static constexpr size_t kMaxUnsentRequests = 200;

  // A server copy of the save: the unpacked size in this many decimal digits,
  // then the Base64 of the zlib stream.
  static constexpr size_t kRmsSizeDigits = 15;
  // A declared unpacked size is believed only up to these bounds, so a damaged
  // or hostile copy cannot make the client allocate without limit.
  static constexpr uint64_t kMaxRmsSize = 64u << 20;
  static constexpr uint64_t kMaxRmsRatio = 1000;

  // The program passes the shared HTTP client; tests pass one of their own.
  explicit SocialServer(SocialConnection& connection = SocialConnection::Instance());
  virtual ~SocialServer();
  SocialServer(const SocialServer&) = delete;
  SocialServer& operator=(const SocialServer&) = delete;

  // The client made last, or null once it is gone.
  static SocialServer* GetInstance() { return s_Instance; }

  virtual void Enable();
  // Only an https address is taken; anything else keeps the previous one.
  virtual void SetBaseUrl(const std::string& url);
  virtual void SetOfflineMode(bool on);
  // dt in seconds.
  virtual void Tick(float dt);

  using ProtocolList = std::vector<SocialLoginProtocol*>;

  // Account and login. The logins go without a session; register, unreg,
  // change_pwd and reset_pwd need one. Credentials travel as the service
  // expects them, in the query of an https request, and never reach the log.
  // Each protocol of the list that is logged in adds its account id and its
  // display name; the server is the one to check them.
  virtual void Login(const ProtocolList& protocols, bool create);
  virtual void FacebookLogin(const std::string& accountId, const std::string& displayName, bool create);
  virtual void EmailLogin(const std::string& email, const std::string& pwd);
  virtual void EmailLoginHashed(const std::string& email, const std::string& pwd);
  virtual void Logout();
  virtual void Register(const std::string& email, const std::string& pwd);
  virtual void Unregister();
  virtual void ChangePassword(const std::string& oldPwd, const std::string& newPwd);
  virtual void ResetPassword(const std::string& email);
  virtual void SetName(const std::string& name);
  virtual void SetAvatar(const std::string& avatar);
  virtual void ResetUser();
  virtual void ListLinkedAccounts();
  virtual void AssociateSocial(const ProtocolList& protocols);
  virtual void RewriteSocial(SocialLoginProtocol* protocol);
  virtual void GetCsEvents();
  // Its reply has no handler and is dropped.
  virtual void HeartBeat();
  virtual void LoginWithProtocol(SocialLoginProtocol* protocol, bool create);
  virtual void LoginByProtocolName(const std::string& name);
  virtual void LoginWithAllProtocols();
  virtual void AssociateProtocol(SocialLoginProtocol* protocol);
  // A saved e-mail login when one is held, else every ready protocol signs in
  // and then the login goes with those logged in (none at all when no
  // protocol is ready).
  virtual void DefaultLogin();
  virtual uint64_t GetLoginUserId() const;

  // Friends and other players.
  virtual void SendFriendRequest(uint64_t userId);
  virtual void SendFriendRequestByCode(const std::string& code);
  virtual void ConfirmFriend(const std::string& to);
  virtual void RejectFriend(const std::string& to);
  // The local friend goes at once, with or without a session.
  virtual void DeleteFriend(uint64_t userId);
  virtual void ImportFriends(const std::string& acctype, const std::string& accid);
  virtual void GetFriends();
  virtual void GetRandomUsers(int32_t count);
  virtual void Invite(const std::string& type, const std::string& id, const std::string& msg);
  virtual Friend* FindFriend(uint64_t userId) const;
  virtual bool HasFriends() const;
  // A derived client may read more of the reply element into its own record.
  virtual std::unique_ptr<Friend> CreateFriend(const SocialJSON& element);

  // Items, wishlists, auctions and limited offers. Item changes apply locally
  // at once and are kept for later when there is no session.
  virtual void ChangeItems(const std::string& item, int32_t count, const std::string& comment);
  virtual void GetItems();
  virtual void AddToWishlist(const std::string& itemName);
  virtual void RemoveFromWishlist(const std::string& itemName);
  virtual void GetLimitedCount(const std::string& offerName);
  virtual void BuyLimited(const std::string& offerName);
  virtual void CreateAuction(const std::string& itemId, int32_t startBid, int32_t buyoutPrice, int32_t time,
                             int32_t ver, const std::string& currency);
  // Without a filter only the range and the version are sent.
  virtual void ListAuctions(const std::string& from, int32_t count, const AuctionFilter* filter, int32_t ver);
  virtual void MakeBid(int32_t auctionId, int32_t bid);
  virtual void Buyout(int32_t auctionId);
  virtual std::string GetItemDisplayName(const std::string& itemName) const;

  // Currency, experience and ratings. Adding currency is signed with the
  // configured key over a fresh request id and kept for later when there is
  // no session; the server decides what the player holds.
  virtual void SetCurrency(int32_t hard, int32_t soft);
  virtual void AddCurrency(int32_t hard, int32_t soft, const std::string& comment);
  virtual void GetCurrency();
  virtual void SendIapCount(int32_t count);
  virtual void SetXpInfo(int32_t level, int32_t xp, bool force);
  virtual void GetXpInfo();
  virtual std::string MakeRequestId();
  // A setting shared with the server; it is never logged.
  virtual void SetRequestSignatureKey(const std::string& key);
  virtual const std::string& GetRequestSignatureKey() const;

  // Server copies of the save. SetRMS takes the zlib-packed image and its
  // unpacked size; a fetch ends in exactly one of the two hooks.
  virtual void SetRMS(const uint8_t* data, size_t length, uint32_t size, int32_t timestamp, bool force);
  virtual void GetRMS();
  // The unpacked image of the last fetch that succeeded, or null and 0.
  virtual const uint8_t* GetRMSData(uint32_t* size) const;
  virtual void OnRMSReceived();
  virtual void OnRMSMissing();

  // Messages.
  virtual void SendMessage(const std::string& to, const std::string& msg, const std::string& payload,
                           int32_t expiresIn);
  virtual void GetMessages();
  // A text equal to a registered message type is refused, heard as a
  // "Forbidden" failure of sending.
  virtual bool CheckMessageTypeAllowed(const std::string& msg);

  // Kept for later when there is no session.
  virtual void AddRating(int32_t value);

  virtual bool CheckLoggedIn(int32_t kind);
  virtual void NotifyResult(int32_t kind, int32_t success, const std::string& text);
  virtual bool CheckInputNotEmpty(size_t count);

  // The HTTP client's result listener: hears every failed request that has a
  // handler, and every transmission failure, before the request's handler.
  virtual void OnError(int32_t code, PendingRequest* transfer);

  // A login reply that opens no session, or has no "Result", is heard as a
  // failure of its kind.
  virtual void OnLoginResponse(int32_t code, PendingRequest* transfer);
  // A failed saved login, unless the transfer itself failed, clears it.
  virtual void OnLoginHashedResponse(int32_t code, PendingRequest* transfer);
  // Starts the player's online state afresh.
  virtual void OnEmailLoginResponse(int32_t code, PendingRequest* transfer);
  virtual void OnReceiveLinkedAccounts(int32_t code, PendingRequest* transfer);
  virtual void OnAssociateSocialResponse(int32_t code, PendingRequest* transfer);
  virtual void OnReceiveCsEvents(int32_t code, PendingRequest* transfer);
  // A long mailbox or friend list is merged over several frames, a slice of
  // kSliceBudget each; its kind is notified once all of it is in.
  static constexpr std::chrono::microseconds kSliceBudget{3000};
  virtual void OnReceiveMsgs(int32_t code, PendingRequest* transfer);
  virtual void OnServerStatusResult(int32_t code, PendingRequest* transfer);
  // Known friends are updated in place, new ones appended; none is removed.
  virtual void OnReceiveFriends(int32_t code, PendingRequest* transfer);
  // Replaces the random users, unless the reply failed.
  virtual void OnReceiveRandomUsers(int32_t code, PendingRequest* transfer);
  // A local count above the server's is kept.
  virtual void OnReceiveItems(int32_t code, PendingRequest* transfer);
  virtual void OnReceiveAuctions(int32_t code, PendingRequest* transfer);
  virtual void OnReceiveLimitedCount(int32_t code, PendingRequest* transfer);
  // A failure that cost the session keeps the request, as sent, for later.
  virtual void OnAddCurrencyResult(int32_t code, PendingRequest* transfer);
  virtual void OnReceiveRMS(int32_t code, PendingRequest* transfer);

  // Handlers that only report the outcome of their kind.
  virtual void OnMessageSent(int32_t code, PendingRequest* transfer);
  virtual void OnAuctionCreated(int32_t code, PendingRequest* transfer);
  virtual void OnBuyoutResult(int32_t code, PendingRequest* transfer);
  virtual void OnBidResult(int32_t code, PendingRequest* transfer);
  virtual void OnFriendRequestSent(int32_t code, PendingRequest* transfer);
  virtual void OnReceiveXpInfo(int32_t code, PendingRequest* transfer);
  virtual void OnItemsChanged(int32_t code, PendingRequest* transfer);
  virtual void OnNameSet(int32_t code, PendingRequest* transfer);
  virtual void OnFriendConfirmed(int32_t code, PendingRequest* transfer);
  virtual void OnFriendRejected(int32_t code, PendingRequest* transfer);
  virtual void OnFriendDeleted(int32_t code, PendingRequest* transfer);
  virtual void OnPlayerRequestCreated(int32_t code, PendingRequest* transfer);
  virtual void OnRequestReplied(int32_t code, PendingRequest* transfer);
  virtual void OnRequestAccepted(int32_t code, PendingRequest* transfer);
  virtual void OnLimitedBuyResult(int32_t code, PendingRequest* transfer);
  virtual void OnRegisterResponse(int32_t code, PendingRequest* transfer);
  virtual void OnUnregisterResponse(int32_t code, PendingRequest* transfer);
  virtual void OnChangePasswordResponse(int32_t code, PendingRequest* transfer);
  virtual void OnResetPasswordResponse(int32_t code, PendingRequest* transfer);
  virtual void OnInviteResponse(int32_t code, PendingRequest* transfer);
  virtual void OnRequestCancelled(int32_t code, PendingRequest* transfer);

  // The common end of every reply handler.
  virtual void OnReceiveResult(int32_t code, PendingRequest* transfer, int32_t kind);
  virtual void OnGenericResult(int32_t code, PendingRequest* transfer);
  virtual void OnCurrencyResult(int32_t code, PendingRequest* transfer);
  virtual void OnRankResult(int32_t code, PendingRequest* transfer);

  // Hooks, empty here.
  virtual void OnReplyReceived(PendingRequest* transfer);
  virtual void OnLoggedIn(const SocialJSON& result);
  virtual void OnLoginFailed(int32_t code, PendingRequest* transfer);
  virtual void OnMultipleAccounts(PendingRequest* transfer);
  virtual void OnAccountOfAnotherUser(PendingRequest* transfer);
  virtual void OnCsEvent(const std::string& action, const std::string& data);
  virtual void OnSessionForceClosed();

  virtual std::string BuildUrl(const std::string& module) const;
  virtual std::string StripBaseUrl(const std::string& url) const;
  virtual std::string GetErrorTitle(const PendingRequest* transfer) const;

  bool IsLoggedIn() const { return !m_SessionID.empty(); }
  bool IsEnabled() const { return m_Enabled; }
  bool IsOfflineMode() const { return m_OfflineMode; }
  bool IsSessionForceClosed() const { return m_SessionForceClosed; }
  const std::string& GetBaseUrl() const { return m_BaseUrl; }
  const std::string& GetLastError() const { return m_LastError; }
  const std::deque<WebRequest>& GetUnsentRequests() const { return m_UnsentRequests; }
  float GetPollInterval() const { return m_PollInterval; }
  const FriendList& GetFriendList() const { return m_Friends; }
  const FriendList& GetRandomUsers() const { return m_RandomUsers; }
  const num::NamedSet<Item*>& GetItemSet() const { return m_Items; }
  const std::vector<Auction>& GetAuctions() const { return m_Auctions; }
  int32_t GetAuctionTotalCount() const { return m_AuctionTotalCount; }
  const std::map<std::string, int32_t>& GetLimitedCounts() const { return m_LimitedCounts; }
  int32_t GetRMSErrorCode() const { return m_RMSErrorCode; }
  bool IsRMSReceived() const { return m_RMSReceived; }

  // A reply body fit for the log: the values of members that carry a
  // session, a password or a key are masked.
  static std::string MaskSecrets(const std::string& body);
  // An address fit for the log: its first letter and its domain.
  static std::string MaskEmail(const std::string& email);

  std::array<NotificationEvent, REQUEST_KIND_COUNT> m_Notifications;

 protected:
  using RouteKey = std::pair<std::string, std::string>;

  // The handler of (action, module script); a key not yet present is added
  // without one, and no handler means the reply is dropped unheard.
  ReplyHandler FindRoute(const std::string& action, const std::string& module);
  void AddRoute(const std::string& action, const std::string& module, ReplyHandler handler);
  // The request shape shared by every operation: path under the base URL,
  // "SID" unless the action needs none, then "AID".
  WebRequest MakeRequest(const std::string& module, const std::string& action, bool withSession) const;
  void Send(const WebRequest& request, const ReplyHandler& handler);
  void SendRouted(const WebRequest& request, const std::string& action, const std::string& module);
  void QueueUnsent(const WebRequest& request);
  // Empties what the player's online state holds, for a login that starts it
  // afresh.
  virtual void ClearPlayerState();
  // A request of the login script carrying "email" and "pwd".
  void SendEmailAndPassword(const char* action, const std::string& email, const std::string& pwd, bool withSession);
  // Account id and display name of each protocol of the list that is logged in.
  void AddProtocolParams(WebRequest& request, const ProtocolList& protocols) const;
  // The session of a login reply that succeeded; true when it opened one.
  bool TakeLoginSession(PendingRequest* transfer);
  // The slices of the mailbox and friend-list merges (kSliceBudget).
  void ContinueMessages(int32_t code, PendingRequest* transfer);
  void ContinueFriends(int32_t code, PendingRequest* transfer);
  void TakeLoginSecrets(const PendingRequest* transfer);
  // The notification of a login reply: a reply that succeeded but was not
  // taken is heard as a failure.
  void FinishLogin(int32_t code, PendingRequest* transfer, int32_t kind, bool taken);
  void ResendOldest();
  // The serial of the last request the step sent, or 0 when it sent none.
  uint64_t SentBy(const std::function<void()>& step);
  // Keeps a request for the next session with its "cmnt" marked as not sent.
  void QueueUnsentWithComment(WebRequest request, const std::string& comment);
  void ReleaseRMS();
  // Base URL and path, never the parameters, which carry the session.
  std::string LoggableRequestUrl(const PendingRequest* transfer) const;

  SocialConnection& m_Connection;
  std::string m_SessionID;
  bool m_Enabled = false;
  bool m_OfflineMode = false;
  bool m_SessionForceClosed = false;
  std::string m_BaseUrl;
  std::string m_LastError;
  std::unique_ptr<SocialJSON> m_LoginReply;
  float m_LoginTimer = 0.0f;
  float m_PollTimer = 0.0f;
  float m_PollInterval = 60.0f;
  float m_ResendTimer = 1.0f;
  // The automatic steps' own last requests.
  uint64_t m_LoginSerial = 0;
  uint64_t m_PollSerial = 0;
  uint64_t m_ResendSerial = 0;
  std::map<RouteKey, ReplyHandler> m_Routes;
  std::deque<WebRequest> m_UnsentRequests;
  FriendList m_Friends;
  // The friends by user id, kept with the list, so a long friend list is
  // merged in one pass.
  std::unordered_map<uint64_t, Friend*> m_FriendIndex;
  FriendList m_RandomUsers;
  num::NamedSet<Item*> m_Items;
  std::vector<Auction> m_Auctions;
  int32_t m_AuctionTotalCount = 0;
  std::map<std::string, int32_t> m_LimitedCounts;
  std::string m_SignatureKey;
  std::mt19937 m_RequestIdRandom;
  std::unique_ptr<uint8_t[]> m_RMSData;
  uint32_t m_RMSSize = 0;
  int32_t m_RMSErrorCode = 0;
  bool m_RMSReceived = false;

  // --- The mailbox, server events and public player requests ---
 public:
  // One public request of a player, which other players reply to.
  struct PlayerRequest {
    virtual ~PlayerRequest() = default;
    int32_t m_RequestId = 0;
    std::string m_InfoId;
    int32_t m_SenderId = 0;
    int32_t m_RecipientId = 0;
    std::string m_Text;
    std::string m_Payload;
    int32_t m_CreationTime = 0;
    int32_t m_RepliesNeeded = 0;
    int32_t m_RepliesCount = 0;
    std::string m_Status;
  };
  using MessageList = std::vector<std::unique_ptr<PlayerMessage>>;
  using PlayerRequestMap = std::map<std::string, std::unique_ptr<PlayerRequest>>;

  // The read flag is the message's own (PlayerMessage::MarkRead).
  virtual void SetMessageRead(PlayerMessage* message);
  // Moves the message from the inbox to the archived list.
  virtual void ArchiveMessage(PlayerMessage* message);
  virtual void TriggerEvent(const std::string& eventId);
  virtual void TriggerEventValue(const std::string& eventId, int32_t value);
  virtual void CreatePlayerRequest(const std::string& id, uint64_t to, const std::string& txt,
                                   const std::string& pyld, int32_t cnt);
  virtual void CreatePublicRequest(const std::string& id, const std::string& txt, const std::string& pyld,
                                   int32_t cnt);
  virtual void ListPublicRequests(uint64_t userId);
  virtual void ReplyToRequest(int32_t requestId);
  virtual void AcceptRequest(int32_t requestId);
  virtual void CancelRequest(int32_t requestId);
  // A fetch that failed keeps the requests held before.
  virtual void OnGetPublicRequestsResult(int32_t code, PendingRequest* transfer);
  // Told how many messages a fetch added; empty here.
  virtual void OnMessagesReceived(int32_t count);

  // Newest first.
  const MessageList& GetInbox() const { return m_Inbox; }
  const MessageList& GetArchived() const { return m_Archived; }
  const PlayerRequestMap& GetPublicRequests() const { return m_PublicRequests; }

 protected:
  // One of the answers to a player request, which carry its id alone.
  void SendRequestAction(const char* action, int32_t kind, int32_t requestId);

  MessageList m_Inbox;
  MessageList m_Archived;
  // The mailbox reply being merged; one at a time, so the ids held stay true.
  struct MessageMerge {
    uint64_t m_Serial = 0;
    std::unordered_set<uint64_t> m_Held;
    MessageList m_Fresh;
    int32_t m_Unread = 0;
  };
  std::unique_ptr<MessageMerge> m_MessageMerge;
  PlayerRequestMap m_PublicRequests;
  // --- end of the mailbox ---

 private:
  static SocialServer* s_Instance;
};

}  // namespace web
