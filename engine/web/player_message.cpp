// The player-message registry and what each kind of message says and does.
#include "engine/web/player_message.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/lang/strman.h"
#include "engine/util/string_utils.h"
#include "engine/util/utf8.h"
#include "engine/web/send_message_ui.h"
#include "engine/web/web_ui_popup.h"

namespace web {

namespace {

// make_unique<T> returns a pointer to T, while a Creator has to return one to PlayerMessage; this
// wrapper converts it and gives every class a function of the same type.
template <typename T>
std::unique_ptr<PlayerMessage> Make() {
  return std::make_unique<T>();
}

// What the player is told when an answer through the server comes back.
struct AnswerTexts {
  int32_t kind;
  const char* success;
  const char* failure;
};

// One row for each kind given to AnswerThroughServer. FinishAnswer uses the row without a null
// test, so a new kind needs its row here as well as its handler there.
constexpr AnswerTexts kAnswers[] = {
    {SocialServer::REQUEST_CONFIRM_FRIEND, "accept_success_txt", "accept_error_txt"},
    {SocialServer::REQUEST_REJECT_FRIEND, "decline_success_txt", "decline_error_txt"},
    {SocialServer::REQUEST_REPLY_REQUEST, "request_reply_success_txt", "request_reply_error_txt"},
};

const AnswerTexts* FindAnswer(int32_t kind) {
  for (const AnswerTexts& a : kAnswers) {
    if (a.kind == kind) return &a;
  }
  return nullptr;
}

// A signed decimal after optional white space; 0 without a digit, clamped to 32 bits.
int32_t ReadRequestId(const std::string& text) {
  // strtoll stops at the first character that is no digit and saturates on overflow, so "12abc"
  // gives 12 and "3000000000" is clamped to 2147483647.
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

PlayerMessage::Registry& PlayerMessage::GetRegistry() {
  // Built on first use, so Register can be called during static initialisation without depending
  // on the order in which source files are initialised.
  static Registry registry = [] {
    Registry r;
    r["_DEFAULT_"] = &Make<PlayerMessage>;
    r["FRIENDSHIP_REQUEST"] = &Make<FriendRequestMessage>;
    r["FRIENDSHIP_ACCEPTED"] = &Make<FriendshipAcceptedMessage>;
    r["FRIENDSHIP_REJECTED"] = &Make<FriendshipRejectedMessage>;
    r["AUCTION_BUYOUT"] = &Make<AuctionBuyoutMessage>;
    r["AUCTION_CLOSED"] = &Make<AuctionClosedMessage>;
    r["AUCTION_CLOSED_SELLER"] = &Make<AuctionClosedSoldSellerMessage>;
    r["AUCTION_CLOSED_BUYER"] = &Make<AuctionClosedSoldBuyerMessage>;
    r["AUCTION_CLOSED_USER_RESET"] = &Make<AuctionClosedUserResetMessage>;
    r["WISHLIST_ITEM_AUCTIONED"] = &Make<WishlistItemAuctionedMessage>;
    r["AUCTION_OUTBID"] = &Make<AuctionOutbidMessage>;
    r["PLAYER_REQUEST"] = &Make<PlayerRequestMessage>;
    r["REQUEST_REPLIED"] = &Make<PlayerAcceptHelpMessage>;
    r["INVITE_ERROR"] = &Make<InviteErrorMessage>;
    return r;
  }();
  return registry;
}

// A type that is already registered is replaced, "_DEFAULT_" included.
void PlayerMessage::Register(const std::string& type, Creator creator) { GetRegistry()[type] = creator; }

bool PlayerMessage::IsRegisteredType(const std::string& type) {
  const Registry& registry = GetRegistry();
  return registry.find(type) != registry.end();
}

std::unique_ptr<PlayerMessage> PlayerMessage::CreateByType(const std::string& type) {
  const Registry& registry = GetRegistry();
  auto it = registry.find(type);
  // Only a missing name falls back to the default kind. A creator that is null or returns null
  // leads straight to the plain message, so the result is never null.
  if (it == registry.end()) it = registry.find(kDefaultType);
  if (it != registry.end() && it->second != nullptr) {
    if (std::unique_ptr<PlayerMessage> made = it->second()) return made;
  }
  return Create();
}

std::unique_ptr<PlayerMessage> PlayerMessage::Create() { return std::make_unique<PlayerMessage>(); }

// Nothing is awaited here: the callback hears success as soon as the screen has been asked for.
void PlayerMessage::Accept(ResultCallback callback, int32_t user) {
  SendMessageUI::ShowForRecipient(m_SenderName);
  if (callback) callback(user, this, true);
}

void PlayerMessage::Decline(ResultCallback callback, int32_t user) {
  if (callback) callback(user, this, true);
}

void PlayerMessage::MarkRead() {
  // Set before the hook, so OnRead sees the message as read. The hook runs on each call, also for
  // a message read before.
  m_Read = true;
  OnRead();
}

std::string PlayerMessage::GetBody() { return m_Text; }

bool PlayerMessage::SplitPayload(size_t needed, std::vector<std::string>& parts) const {
  parts.clear();
  util::Tokenize(parts, m_Payload, "/", false, "");
  // The parts are filled even when there are too few; extra ones are accepted and left to the
  // caller to ignore.
  return parts.size() >= needed;
}

std::string PlayerMessage::Fill(const std::string& key, const std::vector<std::string>& values) {
  return util::WideToUtf8(lang::StrMan::Instance().FormatParams(key, values));
}

std::string PlayerMessage::ItemText(const std::string& itemName) {
  const SocialServer* server = SocialServer::GetInstance();
  // Without a server the item name itself serves as the text key.
  const std::string display = server ? server->GetItemDisplayName(itemName) : itemName;
  return util::WideToUtf8(lang::StrMan::Instance().GetString(display, u"unknown item"));
}

void PlayerMessage::AnswerThroughServer(int32_t kind) {
  SocialServer* server = SocialServer::GetInstance();
  if (server != nullptr && server->IsLoggedIn()) {
    // The handler knows its kind: one listener id serves every event.
    SocialListener::Handler handler = &OnAnswerResult<SocialServer::REQUEST_REPLY_REQUEST>;
    if (kind == SocialServer::REQUEST_CONFIRM_FRIEND) handler = &OnAnswerResult<SocialServer::REQUEST_CONFIRM_FRIEND>;
    if (kind == SocialServer::REQUEST_REJECT_FRIEND) handler = &OnAnswerResult<SocialServer::REQUEST_REJECT_FRIEND>;
    // Listening starts before the request is sent, so a result that arrives during the send is not
    // missed.
    m_Listener.Listen(*server, kind, handler, this);
    SendAnswer(kind, *server);
    return;
  }
  ShowPrompt("not_connected_txt");
  // This runs inside Accept or Decline, so the caller's callback can be called before either
  // returns. It comes last because the callback may delete the message.
  ReportAnswer(kind, false);
}

void PlayerMessage::ReportAnswer(int32_t kind, bool success) {
  // Only a rejected friendship reports to the decline callback; a confirmed one and a replied
  // request both go to the accept callback.
  const bool decline = kind == SocialServer::REQUEST_REJECT_FRIEND;
  const ResultCallback callback = decline ? m_DeclineResult : m_AcceptResult;
  if (callback) callback(decline ? m_DeclineUser : m_AcceptUser, this, success);
}

// Sends nothing. A class that uses AnswerThroughServer has to override it, or no request goes out
// for the listener to hear about.
void PlayerMessage::SendAnswer(int32_t, SocialServer&) {}

// The listener passes back the pointer given to Listen, and the template argument supplies the
// kind.
template <int32_t Kind>
void PlayerMessage::OnAnswerResult(SocialServer::ServerNotification* note, int32_t, void* self) {
  static_cast<PlayerMessage*>(self)->FinishAnswer(Kind, *note);
}

void PlayerMessage::FinishAnswer(int32_t kind, const SocialServer::ServerNotification& note) {
  const AnswerTexts* texts = FindAnswer(kind);
  const SocialServer* server = SocialServer::GetInstance();
  // Asked again because the session may have ended since the request went out. A failure then
  // shows the connection text instead of the kind's own; a success shows its text either way.
  const bool online = server != nullptr && server->IsLoggedIn();
  ShowPrompt(note.success ? texts->success : online ? texts->failure : "not_connected_txt");
  // Stopped before the report, so IsWaitingFor is already false in the callback and a new answer
  // can be started from there.
  m_Listener.Stop(kind);
  // Last: the callback may delete the message.
  ReportAnswer(kind, note.success != 0);
}

// --- the kinds ---

void FriendRequestMessage::Accept(ResultCallback callback, int32_t user) {
  // Kept before the request starts, because without a session the result is reported during the
  // next call. Accept and Decline use separate fields, so neither overwrites the other's callback.
  m_AcceptResult = callback;
  m_AcceptUser = user;
  AnswerThroughServer(SocialServer::REQUEST_CONFIRM_FRIEND);
}

void FriendRequestMessage::Decline(ResultCallback callback, int32_t user) {
  m_DeclineResult = callback;
  m_DeclineUser = user;
  AnswerThroughServer(SocialServer::REQUEST_REJECT_FRIEND);
}

void FriendRequestMessage::SendAnswer(int32_t kind, SocialServer& server) {
  // The server calls take the sender's id as decimal text.
  const std::string to = std::to_string(m_SenderId);
  if (kind == SocialServer::REQUEST_CONFIRM_FRIEND) {
    server.ConfirmFriend(to);
  } else {
    server.RejectFriend(to);
  }
}

std::string FriendRequestMessage::GetBody() { return Fill("FRIEND_REQUEST_MESSAGE_BODY", {m_SenderName}); }
std::string FriendshipAcceptedMessage::GetBody() { return Fill("FRIENDSHIP_ACCEPTED_MESSAGE_BODY", {m_SenderName}); }
std::string FriendshipRejectedMessage::GetBody() { return Fill("FRIENDSHIP_REJECTED_MESSAGE_BODY", {m_SenderName}); }

std::string AuctionBuyoutMessage::GetBody() {
  std::vector<std::string> parts;
  if (!SplitPayload(2, parts)) return std::string();
  // The first part goes in as it stands and the second is looked up as an item name. With fewer
  // than two parts the body is empty.
  return Fill("BUYOUT_MESSAGE_BODY", {parts[0], ItemText(parts[1])});
}

// The other auction and wishlist notices inherit this, so marking any of them read requests the
// currency; without a server nothing happens.
void AuctionBuyoutMessage::OnRead() {
  if (SocialServer* server = SocialServer::GetInstance()) server->GetCurrency();
}

// The whole payload is the item name here, so it is not split.
std::string AuctionClosedMessage::GetBody() { return Fill("AUCTION_CLOSED_MESSAGE_BODY", {ItemText(m_Payload)}); }

std::string AuctionClosedSoldSellerMessage::GetBody() {
  std::vector<std::string> parts;
  if (!SplitPayload(3, parts)) return std::string();
  // The item comes first in this payload, unlike the buyout notice, where it is second.
  return Fill("AUCTION_CLOSED_SELLER_MESSAGE_BODY", {ItemText(parts[0]), parts[1], parts[2]});
}

std::string AuctionClosedSoldBuyerMessage::GetBody() {
  std::vector<std::string> parts;
  if (!SplitPayload(2, parts)) return std::string();
  return Fill("AUCTION_CLOSED_BUYER_MESSAGE_BODY", {ItemText(parts[0]), parts[1]});
}

std::string AuctionClosedUserResetMessage::GetBody() {
  return Fill("AUCTION_CLOSED_USER_RESET_MESSAGE_BODY", {ItemText(m_Payload)});
}

std::string WishlistItemAuctionedMessage::GetBody() {
  std::vector<std::string> parts;
  if (!SplitPayload(3, parts)) return std::string();
  // The item sits in the middle: only parts[1] is translated, and the outer two are filled in
  // unchanged.
  return Fill("WISHLIST_AUCTION_NOTIFY_MESSAGE_BODY", {parts[0], ItemText(parts[1]), parts[2]});
}

std::string AuctionOutbidMessage::GetBody() {
  std::vector<std::string> parts;
  if (!SplitPayload(3, parts)) return std::string();
  return Fill("AUCTION_OUTBID_NOTIFY_MESSAGE_BODY", {parts[0], ItemText(parts[1]), parts[2]});
}

void PlayerRequestMessage::Accept(ResultCallback callback, int32_t user) {
  m_AcceptResult = callback;
  m_AcceptUser = user;
  AnswerThroughServer(SocialServer::REQUEST_REPLY_REQUEST);
}

// The id is 0 until GetBody has read the payload, so the body has to be asked for before the
// request is accepted.
void PlayerRequestMessage::SendAnswer(int32_t, SocialServer& server) { server.ReplyToRequest(m_RequestId); }

std::string PlayerRequestMessage::GetBody() {
  std::vector<std::string> parts;
  if (!SplitPayload(2, parts)) return std::string();
  // A payload of "Need wood/42" gives the text "Need wood" and the id 42. One with too few parts
  // returns above and leaves the earlier text and id in place.
  m_RequestText = parts[0];
  m_RequestId = ReadRequestId(parts[1]);
  return m_RequestText;
}

std::string InviteErrorMessage::GetBody() {
  std::vector<std::string> parts;
  if (!SplitPayload(2, parts)) return std::string();
  // The payload names its own text key in the first part, and the second part fills that text's
  // parameter.
  return Fill(parts[0], {parts[1]});
}

}  // namespace web
