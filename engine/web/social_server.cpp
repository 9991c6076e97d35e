/*
 * Carries requests out, routes their replies back and keeps a session open. The constructor fills
 * a table from action and script to handler; SendRouted looks the handler up there and hands it to
 * the connection with the request. A failure passes through OnError first, which may end the
 * session, and most handlers then end in OnReceiveResult, which notifies the listeners of their
 * kind. Tick drives the automatic part: without a session it only tries to log in, and with one it
 * polls and empties the queue of unsent requests.
 */
#include "engine/web/social_server.h"

#include <cctype>
#include <functional>
#include <string_view>

#include "engine/util/logger.h"
#include "engine/web/player_message.h"

namespace web {

SocialServer* SocialServer::s_Instance = nullptr;

namespace {

constexpr float kLoginRetrySeconds = 15.0f;
constexpr float kMaxPollInterval = 60.0f;
constexpr float kPollStep = 5.0f;
constexpr float kResendGapSeconds = 1.0f;

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts are needed because tolower is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// A code without a name adds nothing, so the log line simply ends earlier.
std::string CodeSuffix(int32_t code) {
  const char* name = SocialConnection::GetResultName(code);
  return name ? std::string(" Res: ") + name : std::string();
}

}  // namespace

std::string SocialServer::MaskSecrets(const std::string& body) { return SocialConnection::MaskSecretMembers(body); }

SocialServer::SocialServer(SocialConnection& connection)
    : m_Connection(connection), m_RequestIdRandom(std::random_device{}()) {
  s_Instance = this;
  m_Friends.reserve(100);
  m_RandomUsers.reserve(100);
  // The connection holds a single result listener, so a client made later on the same connection
  // takes it over. The destructor therefore clears it only while it still points to this object.
  m_Connection.m_ResultListener = ReplyHandler(this, &SocialServer::OnError);

  // The script is part of the key because action names repeat: "list" stands under the account,
  // friend and item scripts with a different handler each. The handlers are pointers to virtual
  // members, so a call through them reaches the override of a derived client.
  const struct {
    const char* action;
    const char* module;
    void (SocialServer::*handler)(int32_t, PendingRequest*);
  } kRoutes[] = {
      {"login", kLoginScript, &SocialServer::OnLoginResponse},
      {"email_login", kLoginScript, &SocialServer::OnEmailLoginResponse},
      {"email_loginh", kLoginScript, &SocialServer::OnLoginHashedResponse},
      {"logout", kLoginScript, &SocialServer::OnGenericResult},
      {"register", kLoginScript, &SocialServer::OnRegisterResponse},
      {"unreg", kLoginScript, &SocialServer::OnUnregisterResponse},
      {"change_pwd", kLoginScript, &SocialServer::OnChangePasswordResponse},
      {"reset_pwd", kLoginScript, &SocialServer::OnResetPasswordResponse},
      {"set_name", kAccountScript, &SocialServer::OnNameSet},
      {"set_avatar", kAccountScript, &SocialServer::OnGenericResult},
      {"resetuser", kAccountScript, &SocialServer::OnGenericResult},
      {"rewrite_social", kAccountScript, &SocialServer::OnGenericResult},
      {"list", kAccountScript, &SocialServer::OnReceiveLinkedAccounts},
      {"associate_social", kAccountScript, &SocialServer::OnAssociateSocialResponse},
      {"get_csevents", kAccountScript, &SocialServer::OnReceiveCsEvents},
      {"set_currency", kAccountScript, &SocialServer::OnGenericResult},
      {"get_currency", kAccountScript, &SocialServer::OnCurrencyResult},
      {"iap", kAccountScript, &SocialServer::OnGenericResult},
      {"setxpinfo", kAccountScript, &SocialServer::OnGenericResult},
      {"getxpinfo", kAccountScript, &SocialServer::OnReceiveXpInfo},
      {"add_rating", kAccountScript, &SocialServer::OnGenericResult},
      {"add_currency", kAccountScript, &SocialServer::OnAddCurrencyResult},
      {"set_rms", kAccountScript, &SocialServer::OnGenericResult},
      {"get_rms", kAccountScript, &SocialServer::OnReceiveRMS},
      {"set_log", kAccountScript, &SocialServer::OnGenericResult},
      {"logchunk", kAccountScript, &SocialServer::OnGenericResult},
      {"request", kFriendScript, &SocialServer::OnFriendRequestSent},
      {"confirm", kFriendScript, &SocialServer::OnFriendConfirmed},
      {"reject", kFriendScript, &SocialServer::OnFriendRejected},
      {"delete", kFriendScript, &SocialServer::OnFriendDeleted},
      {"import", kFriendScript, &SocialServer::OnGenericResult},
      {"invite", kFriendScript, &SocialServer::OnInviteResponse},
      {"list", kFriendScript, &SocialServer::OnReceiveFriends},
      {"getrnd", kFriendScript, &SocialServer::OnReceiveRandomUsers},
      {"send", kMessageScript, &SocialServer::OnMessageSent},
      {"get", kMessageScript, &SocialServer::OnReceiveMsgs},
      {"setread", kMessageScript, &SocialServer::OnGenericResult},
      {"archive", kMessageScript, &SocialServer::OnGenericResult},
      {"trigger", kEventScript, &SocialServer::OnGenericResult},
      {"trigger_val", kEventScript, &SocialServer::OnGenericResult},
      {"create", kPlayerRequestScript, &SocialServer::OnPlayerRequestCreated},
      {"listpub", kPlayerRequestScript, &SocialServer::OnGetPublicRequestsResult},
      {"reply", kPlayerRequestScript, &SocialServer::OnRequestReplied},
      {"accept", kPlayerRequestScript, &SocialServer::OnRequestAccepted},
      {"cancel", kPlayerRequestScript, &SocialServer::OnRequestCancelled},
      {"change", kItemScript, &SocialServer::OnItemsChanged},
      {"list", kItemScript, &SocialServer::OnReceiveItems},
      {"lim_count", kItemScript, &SocialServer::OnReceiveLimitedCount},
      {"list_auction", kItemScript, &SocialServer::OnReceiveAuctions},
      {"addwishlist", kItemScript, &SocialServer::OnGenericResult},
      {"removewishlist", kItemScript, &SocialServer::OnGenericResult},
      {"lim_buy", kItemScript, &SocialServer::OnLimitedBuyResult},
      {"create_auction", kItemScript, &SocialServer::OnAuctionCreated},
      {"make_bid", kItemScript, &SocialServer::OnBidResult},
      {"buyout", kItemScript, &SocialServer::OnBuyoutResult},
      {"getrank", kUserStatsScript, &SocialServer::OnRankResult},
      {"set", kServerStatusScript, &SocialServer::OnServerStatusResult},
  };
  for (const auto& r : kRoutes) AddRoute(r.action, r.module, ReplyHandler(this, r.handler));
}

SocialServer::~SocialServer() {
  // The messages leave the notify events while this is still the live client.
  m_Inbox.clear();
  m_Archived.clear();
  // Transfers still running must not call back into a client that is gone.
  if (m_Connection.m_ResultListener.GetObject() == this) m_Connection.m_ResultListener = ReplyHandler();
  m_Connection.DropListenersOf(this);
  SocialProtocolManager::Instance().ForgetCompletionOf(this);
  // An older client may go after a newer one was made; the pointer then belongs to the newer one
  // and must stay.
  if (s_Instance == this) s_Instance = nullptr;
}

void SocialServer::AddRoute(const std::string& action, const std::string& module, ReplyHandler handler) {
  m_Routes[RouteKey(action, module)] = handler;
}

SocialServer::ReplyHandler SocialServer::FindRoute(const std::string& action, const std::string& module) {
  return m_Routes[RouteKey(action, module)];
}

WebRequest SocialServer::MakeRequest(const std::string& module, const std::string& action, bool withSession) const {
  WebRequest request(BuildUrl(module));
  if (withSession) request.AddParam("SID", m_SessionID, true);
  request.AddParam("AID", action, true);
  return request;
}

// A request the connection does not take ends in this log line: it is neither queued here nor
// reported to the listeners of its kind.
void SocialServer::Send(const WebRequest& request, const ReplyHandler& handler) {
  if (!m_Connection.SendRequest(request, handler, 0, true)) {
    KL3_LOG(MSG_ERROR, "Unable to send a request to ", SocialConnection::LoggableUrl(request.GetUrl("")));
  }
}

void SocialServer::SendRouted(const WebRequest& request, const std::string& action, const std::string& module) {
  Send(request, FindRoute(action, module));
}

// Dropping the session makes the next Tick take the login path. A forced close is not lifted here,
// nor by SetOfflineMode.
void SocialServer::Enable() {
  m_Enabled = true;
  m_SessionID.clear();
}

void SocialServer::SetBaseUrl(const std::string& url) {
  // Requests carry the session in their query, so they go over verified TLS only.
  if (url.size() < 8 || !EqualsNoCase(std::string_view(url).substr(0, 8), "https://")) {
    KL3_LOG(MSG_ERROR, "Refusing a base URL that is not https: ", SocialConnection::LoggableUrl(url));
    return;
  }
  m_BaseUrl = url;
}

void SocialServer::SetOfflineMode(bool on) {
  m_OfflineMode = on;
  if (on) {
    m_SessionID.clear();
  } else {
    // Lets the next Tick log in at once instead of waiting out the rest of the retry time, unless
    // an earlier login is still pending.
    m_LoginTimer = 0.0f;
  }
}

void SocialServer::Tick(float dt) {
  if (!m_Enabled) return;
  // Comes before the offline and forced-close checks, so the connection is still updated in those
  // states. A session opened or lost during the update already decides which path this tick takes.
  m_Connection.Update();
  if (m_SessionForceClosed || m_OfflineMode) return;
  // Each automatic step waits for its own last request only, so one slow
  // request holds back neither the others nor the clock.
  if (!IsLoggedIn()) {
    // The timer stands still while the login is pending, so the 15 seconds count from its end: a
    // login that fails after 20 seconds is repeated about 35 seconds after it was sent.
    if (m_Connection.IsRequestPending(m_LoginSerial)) return;
    m_LoginTimer -= dt;
    if (m_LoginTimer <= 0.0f) {
      m_LoginTimer = kLoginRetrySeconds;
      m_LoginSerial = SentBy([this] { DefaultLogin(); });
    }
    return;
  }

  m_PollTimer -= dt;
  // The timer keeps running below zero while the last poll is pending, so a poll that is overdue
  // goes out in the first tick after that one ends.
  if (m_PollTimer <= 0.0f && !m_Connection.IsRequestPending(m_PollSerial)) {
    m_PollSerial = SentBy([this] { GetMessages(); });
    m_PollTimer = m_PollInterval;
    // The timer has already taken the old interval, so the longer one counts from the next poll
    // on. An interval of 20 gives 25, then 30, until it rests at 60.
    m_PollInterval = m_PollInterval < kMaxPollInterval ? m_PollInterval + kPollStep : kMaxPollInterval;
  }

  if (m_UnsentRequests.empty()) return;
  m_ResendTimer -= dt;
  // One request at a time, at least a second apart and only after the one before has ended, so a
  // full queue of 200 takes more than three minutes to empty.
  if (m_ResendTimer <= 0.0f && !m_Connection.IsRequestPending(m_ResendSerial)) {
    m_ResendSerial = SentBy([this] { ResendOldest(); });
    m_ResendTimer = kResendGapSeconds;
  }
}

// Sees only what is sent while the step runs. A login that first waits for its protocols sends
// later and gives 0 here, so the login timer alone spaces those attempts.
uint64_t SocialServer::SentBy(const std::function<void()>& step) {
  const uint64_t before = m_Connection.GetLastRequestSerial();
  step();
  const uint64_t after = m_Connection.GetLastRequestSerial();
  return after != before ? after : 0;
}

// The queue must not be empty; Tick checks that before it calls.
void SocialServer::ResendOldest() {
  WebRequest request = std::move(m_UnsentRequests.front());
  // Leaves the queue before it is sent, so a handler that queues the request again adds it at the
  // back and makes no second copy.
  m_UnsentRequests.pop_front();
  // The session is added now because the request may have been queued before this one was opened.
  request.AddParam("SID", m_SessionID, true);
  const WebRequest::Param* aid = request.FindParam("AID");
  // The route is rebuilt from the request itself: its "AID" and the script left after the base
  // URL. If the base URL has changed since the request was queued, the script comes out empty and
  // no handler is found.
  SendRouted(request, aid ? aid->second : std::string(), StripBaseUrl(request.GetPath()));
}

void SocialServer::QueueUnsentWithComment(WebRequest request, const std::string& comment) {
  // A comment "gift" is sent later as "gift (UNSENT)". The request was taken by value, so the
  // caller's own copy keeps its comment.
  request.AddParam("cmnt", comment + " (UNSENT)", true);
  QueueUnsent(request);
}

void SocialServer::QueueUnsent(const WebRequest& request) {
  // Tested before the new request is added: at 200 the front one goes and the push brings the
  // count back to 200, never above it.
  if (m_UnsentRequests.size() >= kMaxUnsentRequests) {
    const WebRequest::Param* aid = m_UnsentRequests.front().FindParam("AID");
    KL3_LOG(MSG_WARNING, "Unsent request queue is full; dropping the oldest (", aid ? aid->second : std::string(),
            ")");
    m_UnsentRequests.pop_front();
  }
  m_UnsentRequests.push_back(request);
}

// Callers must stop when this returns false, as the failure has then been reported. With
// REQUEST_NONE the refusal is silent, because NotifyResult ignores that kind.
bool SocialServer::CheckLoggedIn(int32_t kind) {
  if (IsLoggedIn()) return true;
  NotifyResult(kind, 0, "Offline");
  return false;
}

void SocialServer::NotifyResult(int32_t kind, int32_t success, const std::string& text) {
  // The kind is an index into m_Notifications, so only 1 to 33 pass; REQUEST_NONE marks replies
  // whose outcome nobody is told.
  if (kind <= REQUEST_NONE || kind >= REQUEST_KIND_COUNT) return;
  // Lives on the stack, so a listener must copy what it wants to keep beyond the call.
  ServerNotification note{success, text};
  m_Notifications[static_cast<size_t>(kind)].Notify(&note);
}

// The failure goes to the listeners of REQUEST_ASSOCIATE_SOCIAL whoever calls, so only the linking
// of accounts can use this check as it stands.
bool SocialServer::CheckInputNotEmpty(size_t count) {
  if (count > 0) return true;
  NotifyResult(REQUEST_ASSOCIATE_SOCIAL, 0, "Zero input");
  return false;
}

std::string SocialServer::LoggableRequestUrl(const PendingRequest* transfer) const {
  return m_Connection.Scrub(SocialConnection::LoggableUrl(transfer->m_Request.GetUrl(m_Connection.GetDefaultBaseUrl())),
                            transfer);
}

void SocialServer::OnError(int32_t code, PendingRequest* transfer) {
  // Without a transfer there is only the code to log, and m_LastError keeps its earlier text.
  if (transfer == nullptr) {
    KL3_LOG(MSG_ERROR, "Server error:", CodeSuffix(code));
  } else if (transfer->m_TooLarge) {
    // The HTTP client has said so in its one line; there is no reply to show.
    m_LastError.clear();
  } else {
    KL3_LOG(MSG_ERROR, "Server error: ", m_Connection.Scrub(transfer->m_Reply, transfer), "  Source request: ",
            LoggableRequestUrl(transfer), CodeSuffix(code));
    // This is the reply as received, while the log line above has the scrubbed one; text from
    // GetLastError must go through MaskSecrets before it is logged.
    m_LastError = transfer->m_Reply;
  }
  // Only these codes cost the session; after any other failure it stays open. As this runs before
  // the request's own handler, that handler can tell from IsLoggedIn whether the session was lost.
  switch (code) {
    case eWebResult::FailureTransmission:
    case eWebResult::FailureInvalidSession:
      m_SessionID.clear();
      break;
    case eWebResult::FailureSessionForceClosed:
      m_SessionID.clear();
      // Set before the hook, so an override already sees the closed state. From here on Tick makes
      // no automatic login, poll or resend.
      m_SessionForceClosed = true;
      OnSessionForceClosed();
      break;
    default:
      break;
  }
}

// The reply ends here: neither OnReplyReceived nor a notify event follows.
void SocialServer::OnServerStatusResult(int32_t, PendingRequest*) {}

// Each handler stays a virtual method of its own, so a derived client can replace one without
// touching the rest. Those with REQUEST_NONE still log a failure but notify nobody.
#define KL3_FORWARDING_HANDLER(Name, Kind) \
  void SocialServer::Name(int32_t code, PendingRequest* transfer) { OnReceiveResult(code, transfer, Kind); }

KL3_FORWARDING_HANDLER(OnMessageSent, REQUEST_SEND_MESSAGE)
KL3_FORWARDING_HANDLER(OnAuctionCreated, REQUEST_CREATE_AUCTION)
KL3_FORWARDING_HANDLER(OnBuyoutResult, REQUEST_BUYOUT)
KL3_FORWARDING_HANDLER(OnBidResult, REQUEST_MAKE_BID)
KL3_FORWARDING_HANDLER(OnFriendRequestSent, REQUEST_FRIEND_REQUEST)
KL3_FORWARDING_HANDLER(OnReceiveXpInfo, REQUEST_GET_XP_INFO)
KL3_FORWARDING_HANDLER(OnItemsChanged, REQUEST_CHANGE_ITEMS)
KL3_FORWARDING_HANDLER(OnNameSet, REQUEST_SET_NAME)
KL3_FORWARDING_HANDLER(OnFriendConfirmed, REQUEST_CONFIRM_FRIEND)
KL3_FORWARDING_HANDLER(OnFriendRejected, REQUEST_REJECT_FRIEND)
KL3_FORWARDING_HANDLER(OnFriendDeleted, REQUEST_DELETE_FRIEND)
KL3_FORWARDING_HANDLER(OnPlayerRequestCreated, REQUEST_CREATE_PLAYER_REQUEST)
KL3_FORWARDING_HANDLER(OnRequestReplied, REQUEST_REPLY_REQUEST)
KL3_FORWARDING_HANDLER(OnRequestAccepted, REQUEST_ACCEPT_REQUEST)
KL3_FORWARDING_HANDLER(OnLimitedBuyResult, REQUEST_LIMITED_BUY)
KL3_FORWARDING_HANDLER(OnRegisterResponse, REQUEST_REGISTER)
KL3_FORWARDING_HANDLER(OnUnregisterResponse, REQUEST_UNREGISTER)
KL3_FORWARDING_HANDLER(OnChangePasswordResponse, REQUEST_CHANGE_PASSWORD)
KL3_FORWARDING_HANDLER(OnResetPasswordResponse, REQUEST_RESET_PASSWORD)
KL3_FORWARDING_HANDLER(OnInviteResponse, REQUEST_INVITE)
KL3_FORWARDING_HANDLER(OnRequestCancelled, REQUEST_CANCEL_REQUEST)
KL3_FORWARDING_HANDLER(OnGenericResult, REQUEST_NONE)
KL3_FORWARDING_HANDLER(OnCurrencyResult, REQUEST_NONE)
KL3_FORWARDING_HANDLER(OnRankResult, REQUEST_NONE)

#undef KL3_FORWARDING_HANDLER

void SocialServer::OnReceiveResult(int32_t code, PendingRequest* transfer, int32_t kind) {
  // Comes before the notification, so listeners find whatever an override of this hook has taken
  // from the reply.
  OnReplyReceived(transfer);
  if (code != eWebResult::Ok) {
    // With a failing code the transfer must not be null, as its status and reply are read here.
    KL3_LOG(MSG_ERROR, "Server error (", static_cast<int32_t>(transfer->m_HttpStatus), "): ",
            m_Connection.Scrub(transfer->m_Reply, transfer), " Source request: ", LoggableRequestUrl(transfer), CodeSuffix(code));
  }
  // The text is the server's error title, and is empty when the reply has none or was not parsed.
  NotifyResult(kind, code == eWebResult::Ok ? 1 : 0, GetErrorTitle(transfer));
}

void SocialServer::OnReplyReceived(PendingRequest*) {}
void SocialServer::OnLoggedIn(const SocialJSON&) {}
void SocialServer::OnLoginFailed(int32_t, PendingRequest*) {}
void SocialServer::OnMultipleAccounts(PendingRequest*) {}
void SocialServer::OnAccountOfAnotherUser(PendingRequest*) {}
void SocialServer::OnCsEvent(const std::string&, const std::string&) {}
void SocialServer::OnSessionForceClosed() {}

// Nothing is put between the two, so the base URL must end in a slash: one ending in "/api" would
// give "/apisocial_login.php".
std::string SocialServer::BuildUrl(const std::string& module) const { return m_BaseUrl + module; }

std::string SocialServer::StripBaseUrl(const std::string& url) const {
  // compare copes with an address shorter than the base and reports it as different. An empty base
  // matches everything and returns the address whole.
  if (url.compare(0, m_BaseUrl.size(), m_BaseUrl) != 0) return std::string();
  return url.substr(m_BaseUrl.size());
}

std::string SocialServer::GetErrorTitle(const PendingRequest* transfer) const {
  if (transfer == nullptr || transfer->m_Document == nullptr) return std::string();
  // The title sits one level down: {"Error":{"title":"Forbidden"}} gives "Forbidden", and a reply
  // without "Error" gives an empty string.
  std::unique_ptr<SocialJSON> error = transfer->m_Document->GetObject("Error");
  return error ? error->GetString("title", "") : std::string();
}

}  // namespace web
