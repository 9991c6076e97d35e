/*
 * Sends the game's reports and customer-service calls, and turns the replies into events. Save
 * reports go through SendStats with a stamp as the request's tag, and their handlers raise the
 * matching event list with that stamp. Customer-service calls build a JSON body, sign it and go
 * through SendCsToolRequest. Reply handlers that have a transfer pass it to OnReceiveResult before
 * they raise events. Replies are matched to records by the id in the sent request, because the
 * save may have changed while the request was under way.
 */
#include "demos/bms/social/server.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "demos/bms/base/game_constants.h"
#include "demos/bms/base/utils.h"
#include "demos/bms/gamedata/iap_data.h"
#include "engine/util/base64.h"
#include "engine/util/logger.h"
#include "engine/util/sha1.h"
#include "engine/web/player_message.h"

namespace {

// The endpoint's text from the constants, or its built-in default before the
// constants exist.
std::string Endpoint(KL3GameConstant KL3GameConstants::*constant, const char* fallback) {
  // The default also stands in when the constants exist but the entry has no text.
  const KL3GameConstants* constants = KL3Utils::GetGameConstants();
  const char* text = constants ? (constants->*constant).GetString() : nullptr;
  return text ? text : fallback;
}

// The player's own friend record of the current profile, or null.
FriendData* MyFriendData() {
  const KL3Save* save = KL3Save::GetCurrent();
  return save ? save->GetMyFriendData() : nullptr;
}

// The members of a request body in the order given, laid out as the tool
// reads them: no white space but the one blank after each comma.
class BodyWriter {
 public:
  // Text quotes and escapes its value, while Raw writes it as given and so must receive valid
  // JSON, such as a formatted number. Text("user_id", "7") followed by Raw("price", "4.990") ends
  // as {"user_id":"7", "price":4.990}.
  BodyWriter& Text(const char* key, const std::string& value) { return Raw(key, KL3Server::JsonString(value)); }
  BodyWriter& Raw(const char* key, const std::string& value) {
    m_Text += m_Text.empty() ? "{" : ", ";
    m_Text += KL3Server::JsonString(key);
    m_Text += ':';
    m_Text += value;
    return *this;
  }
  // The closing brace is added to a copy, so the writer itself stays open for further members.
  std::string Done() const { return m_Text.empty() ? "{}" : m_Text + "}"; }

 private:
  std::string m_Text;
};

std::string DecodeCsToolKey() {
  const char* text = std::getenv(KL3Server::kCsToolKeySetting);
  const size_t length = text ? std::strlen(text) : 0;
  size_t decodedLength = 0;
  // The length is checked before decoding. Base64 turns 4 characters into 3 bytes, so 40
  // characters give 30 bytes; a text with padding decodes to fewer and is refused below.
  const std::unique_ptr<uint8_t[]> decoded =
      length == KL3Server::kCsToolKeyTextLength ? util::Base64Decode(text, length, &decodedLength) : nullptr;
  if (!decoded || decodedLength != KL3Server::kCsToolKeyLength) {
    // The value itself never reaches the log.
    KL3_LOG(MSG_ERROR, "The customer-service key setting ", KL3Server::kCsToolKeySetting,
            " is missing or malformed; no customer-service call is sent");
    return {};
  }
  // Built with an explicit length because a binary key may contain zero bytes, which would cut a C
  // string short.
  return std::string(reinterpret_cast<const char*>(decoded.get()), decodedLength);
}

}  // namespace

KL3Server::KL3Server(web::SocialConnection& connection) : web::SocialServer(connection) {}

KL3Server::~KL3Server() {
  // Replies still on their way must not reach lists that are about to go.
  m_Connection.CancelAllRequests();
}

void KL3Server::OnRMSReceived() {
  web::SocialServer::OnRMSReceived();
  ServerSaveData.Invoke(true);
}

// The error is reported only when there is a code, but listeners hear false in both cases.
void KL3Server::OnRMSMissing() {
  if (m_RMSErrorCode != 0) OnError(m_RMSErrorCode, nullptr);
  ServerSaveData.Invoke(false);
}

const std::string& KL3Server::GetCsToolKey() {
  // Decoded once per process. An empty result is kept too, so a setting supplied after the first
  // call has no effect until a restart, and the error is logged once.
  static const std::string s_Key = DecodeCsToolKey();
  return s_Key;
}

std::string KL3Server::JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // Plain char may be signed. Without the cast, the bytes of a UTF-8 sequence (0x80 and up)
    // could be negative, pass the test below 0x20 and be escaped as control characters; as
    // unsigned values they are copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string KL3Server::SignBody(const std::string& body, const std::string& key) {
  // The digest has 20 bytes and each gives two hex digits, hence 40 characters.
  uint8_t digest[util::Sha1::kDigestSize];
  util::HmacSha1(body.data(), body.size(), key.data(), key.size(), digest);
  return KL3Utils::ToHex(digest, sizeof digest);
}

bool KL3Server::SendCsToolRequest(const char* endpoint, const std::string& body,
                                  void (KL3Server::*handler)(int32_t, PendingRequest*)) {
  const std::string& key = GetCsToolKey();
  if (key.empty()) return false;
  // The signature covers the exact bytes of the body, so the same string must be posted unaltered;
  // even one different blank would no longer match it.
  const std::string signature = SignBody(body, key);
  // The key and the signature are registered as secrets before the request exists. The signature
  // needs this as well, since it becomes the end of the URL.
  m_Connection.AddSecret(key);
  m_Connection.AddSecret(signature);
  web::WebRequest request(web::WebRequest::BaseUrlTag{}, endpoint + signature);
  request.SetMethod(web::eWebMethod::Post);
  // A nameless parameter posts its value alone: the body is exactly the JSON.
  request.AddParam("", body, false);
  return m_Connection.SendRequest(request, ReplyHandler(this, handler), 0, true);
}

void KL3Server::CsToolLogUser() {
  FriendData* me = MyFriendData();
  if (!me) return;
  const KL3Save* save = KL3Save::GetCurrent();
  const std::string userId = std::to_string(me->GetUserId());
  const std::string playTime = std::to_string(save ? save->SessionCounter : 0);
  // The log line and the request differ only in the session, which stays out of the log.
  const auto body = [&](const std::string& session) {
    return BodyWriter()
        .Text("user_id", userId)
        .Text("session_key", session)
        .Text("platform", "pc")
        .Text("os", "pc")
        .Text("country_iso", "en")
        .Text("session_play_time", playTime)
        .Done();
  };
  KL3_LOG(MSG_COMMENT, "KL3Server::CsToolLogUser ", body(""));
  const std::string endpoint = Endpoint(&KL3GameConstants::CSTOOL_USER_LOG_URL,
                                        KL3GameConstants::kProductionSupportUserLog);
  SendCsToolRequest(endpoint.c_str(), body(m_SessionID), &KL3Server::OnCsToolLogUser);
}

void KL3Server::CsToolLogIap(KL3IapInfo* offer, const std::string& transactionId) {
  FriendData* me = MyFriendData();
  if (!me || !offer) return;
  char price[64];
  // Three decimals whatever the currency: 4.99 is sent as 4.990, and as a bare JSON number because
  // it goes through Raw.
  std::snprintf(price, sizeof price, "%.3f", static_cast<double>(offer->m_LocalizedPriceValue));
  const std::string body = BodyWriter()
                               .Text("user_id", std::to_string(me->GetUserId()))
                               .Text("service_user_id", me->GetServiceUserId())
                               .Text("platform", "pc")
                               .Raw("price", price)
                               .Text("currency_iso", offer->m_CurrencyCode)
                               .Text("os", "pc")
                               .Text("country_iso", "en")
                               .Text("buy_no", transactionId)
                               .Text("buy_name", offer->m_ProductID)
                               .Done();
  const std::string endpoint = Endpoint(&KL3GameConstants::CSTOOL_IAP_LOG_URL,
                                        KL3GameConstants::kProductionSupportSalesLog);
  KL3_LOG(MSG_COMMENT, body);
  SendCsToolRequest(endpoint.c_str(), body, &KL3Server::OnCsToolLogIap);
}

void KL3Server::CsToolConsumeActionsAll() {
  FriendData* me = MyFriendData();
  if (!me) return;
  const std::string body = BodyWriter().Text("user_id", std::to_string(me->GetUserId())).Done();
  const std::string endpoint = Endpoint(&KL3GameConstants::CSTOOL_ACTIONS_URL,
                                        KL3GameConstants::kProductionSupportActions);
  SendCsToolRequest(endpoint.c_str(), body, &KL3Server::OnCsToolConsumeActionsAll);
}

// ---- the save's synchronisation ----

namespace {

// The integer parameter the request was sent with; the fallback when it has none.
int64_t SentParam(const web::SocialConnection::PendingRequest* transfer, const char* name, int64_t fallback) {
  // Reads back what was sent, so a handler can tell what the reply is about without holding a
  // pointer. "42" gives 42, while "42x" and an empty text give the fallback. The empty text needs
  // its own test, because strtoll then stops at the terminator just as it does after a full
  // number.
  const web::WebRequest::Param* param = transfer ? transfer->m_Request.FindParam(name) : nullptr;
  if (!param) return fallback;
  char* end = nullptr;
  const long long value = std::strtoll(param->second.c_str(), &end, 10);
  return end && *end == '\0' && !param->second.empty() ? value : fallback;
}

// The record a report was about, looked up again: the one reported may be gone by now.
template <typename T>
T* FindReported(const std::vector<std::unique_ptr<T>>& records, int64_t id, int32_t T::*field) {
  // Returns the first match, or null if the current save has no such record; the reply handlers
  // then raise no event.
  for (const auto& record : records) {
    if (record && record.get()->*field == id) return record.get();
  }
  return nullptr;
}

// Clamped before the cast, so a number from the server outside the known states cannot become an
// invalid enum value. Anything above ThreeStars counts as ThreeStars, anything below NeverPlayed
// as NeverPlayed.
eLevelState::Val ClampLevelState(int32_t state) {
  return static_cast<eLevelState::Val>(std::clamp<int32_t>(state, eLevelState::NeverPlayed, eLevelState::ThreeStars));
}

}  // namespace

bool KL3Server::IsReadyForSaveSync() const {
  // Both calls are qualified on purpose. This class's own IsEnabled and IsLoggedIn answer false,
  // so unqualified calls would hold back every report.
  return web::SocialServer::IsEnabled() && web::SocialServer::IsLoggedIn();
}

void KL3Server::SendStats(const web::WebRequest& request, int32_t tag,
                          void (KL3Server::*handler)(int32_t, PendingRequest*)) {
  // A request that could not be sent is only logged. The caller gets no result, so it must not
  // take the return from a Send method as proof that a report is on its way.
  if (!m_Connection.SendRequest(request, ReplyHandler(this, handler), tag, true)) {
    KL3_LOG(MSG_ERROR, "Unable to send a request to ", web::SocialConnection::LoggableUrl(request.GetUrl("")));
  }
}

void KL3Server::RequestUserReset() {
  if (!IsReadyForSaveSync()) return;
  SendStats(MakeRequest(kAccountScript, "resetuser", true), 0, &KL3Server::OnUserResetReply);
}

void KL3Server::SendPlayerProgress(int32_t lastVisited, int32_t progress, int32_t stamp) {
  if (!IsReadyForSaveSync()) return;
  web::WebRequest request = MakeRequest(kUserStatsScript, "setprogress", true);
  request.AddIntParam("last", lastVisited);
  request.AddIntParam("progress", progress);
  // The stamp travels as the request's tag and comes back in m_Tag, which lets the listener tell
  // which state of the save was reported.
  SendStats(request, stamp, &KL3Server::OnProgressReply);
}

// The record is read during the call and not kept. The reply finds it again through the "level"
// parameter, so that name must match the one in OnLevelReply.
void KL3Server::SendLevelProgress(LevelData* level, int32_t stamp) {
  if (!level || !IsReadyForSaveSync()) return;
  web::WebRequest request = MakeRequest(kUserStatsScript, "setlevel", true);
  request.AddIntParam("level", level->LevelID);
  request.AddIntParam("score", level->Highscore);
  request.AddIntParam("state", level->State);
  SendStats(request, stamp, &KL3Server::OnLevelReply);
}

void KL3Server::SendGateProgress(GateData* gate, int32_t stamp) {
  if (!gate || !IsReadyForSaveSync()) return;
  web::WebRequest request = MakeRequest(kUserStatsScript, "setgate", true);
  request.AddIntParam("gate", gate->GateID);
  request.AddIntParam("key", gate->m_HasKey ? 1 : 0);
  SendStats(request, stamp, &KL3Server::OnGateReply);
}

void KL3Server::RequestUserProgress(const FriendData& whom) {
  // An id of 0 is refused here, which lets OnUserProgressReply treat 0 as "no player asked for".
  if (whom.GetUserId() == 0 || !IsReadyForSaveSync()) return;
  web::WebRequest request = MakeRequest(kUserStatsScript, "getprogress", true);
  request.AddUInt64Param("user", static_cast<uint64_t>(whom.GetUserId()));
  SendStats(request, 0, &KL3Server::OnUserProgressReply);
}

// The other save handlers drop a null transfer. This one still announces the outcome, so whoever
// waits for the reset gets an answer.
void KL3Server::OnUserResetReply(int32_t code, PendingRequest* transfer) {
  if (transfer) OnReceiveResult(code, transfer, REQUEST_NONE);
  UserResetDone.Invoke(code == web::eWebResult::Ok);
}

void KL3Server::OnProgressReply(int32_t code, PendingRequest* transfer) {
  if (!transfer) return;
  OnReceiveResult(code, transfer, REQUEST_NONE);
  ProgressSent.Invoke(code == web::eWebResult::Ok, transfer->m_Tag);
}

void KL3Server::OnLevelReply(int32_t code, PendingRequest* transfer) {
  if (!transfer) return;
  OnReceiveResult(code, transfer, REQUEST_NONE);
  KL3Save* save = KL3Save::GetCurrent();
  if (!save) return;
  // The event is raised for failed reports too, with false. It is left out only if there is no
  // save or the level is no longer in it.
  const int64_t id = SentParam(transfer, "level", KL3Save::kNoLevel);
  if (LevelData* level = FindReported(save->Levels, id, &LevelData::LevelID)) {
    LevelSent.Invoke(code == web::eWebResult::Ok, level, transfer->m_Tag);
  }
}

void KL3Server::OnGateReply(int32_t code, PendingRequest* transfer) {
  if (!transfer) return;
  OnReceiveResult(code, transfer, REQUEST_NONE);
  KL3Save* save = KL3Save::GetCurrent();
  if (!save) return;
  const int64_t id = SentParam(transfer, "gate", KL3Save::kNoLevel);
  if (GateData* gate = FindReported(save->Gates, id, &GateData::GateID)) {
    GateSent.Invoke(code == web::eWebResult::Ok, gate, transfer->m_Tag);
  }
}

void KL3Server::OnUserProgressReply(int32_t code, PendingRequest* transfer) {
  if (!transfer) return;
  OnReceiveResult(code, transfer, REQUEST_NONE);
  if (code != web::eWebResult::Ok || !transfer->m_Result) return;
  const web::SocialJSON& result = *transfer->m_Result;
  // The reply must be about the player asked for, and that player must be one the save knows.
  const int64_t asked = SentParam(transfer, "user", 0);
  // The ids are compared as text, so the reply's "UserID" must be the plain decimal form: "42"
  // matches 42, "042" does not.
  if (asked == 0 || result.GetString("UserID", "") != std::to_string(asked)) {
    KL3_LOG(MSG_WARNING, "A progress reply about another player than the one asked for is ignored");
    return;
  }
  KL3Save* save = KL3Save::GetCurrent();
  if (!save) return;
  // The player's own record is tried first, then the friends. A player the save does not know ends
  // the handling before any event.
  FriendData* whose = save->GetMyFriendData();
  if (!whose || whose->GetUserId() != asked) whose = save->FindFriendByUserId(asked);
  if (!whose) return;
  // Progress is announced first, then levels, gates and the picture. A missing number is passed on
  // as kNoLevel, so listeners have to expect it.
  FriendProgress.Invoke(true, whose, result.GetInt("LastVisited", KL3Save::kNoLevel),
                        result.GetInt("Progress", KL3Save::kNoLevel));
  if (const std::unique_ptr<web::SocialJSON> levels = result.GetObject("Levels")) {
    levels->ForEachChild([&](const web::SocialJSON& level) {
      const int32_t id = level.GetInt("LevelID", KL3Save::kNoLevel);
      if (id == KL3Save::kNoLevel) return;
      // A negative or missing score is passed on as 0 and a missing state as 0 before clamping, so
      // listeners get no negative score.
      FriendLevelData.Invoke(true, whose, id, std::max(0, level.GetInt("Highscore", 0)),
                             ClampLevelState(level.GetInt("State", 0)));
    });
  }
  if (const std::unique_ptr<web::SocialJSON> gates = result.GetObject("Gates")) {
    gates->ForEachChild([&](const web::SocialJSON& gate) {
      const int32_t id = gate.GetInt("GateID", KL3Save::kNoLevel);
      // A gate counts as locked unless the reply says "Locked" is 0, so an absent member does not
      // open it.
      if (id != KL3Save::kNoLevel) FriendGateData.Invoke(true, whose, id, gate.GetInt("Locked", 1) != 0);
    });
  }
  const std::string avatar = result.GetString("Avatar", "");
  if (!avatar.empty()) AvatarReceived.Invoke(true, whose->GetUserName(), avatar);
}

void KL3Server::UpdateSessionTimer() {
  // A remaining time of exactly 0 does not poll yet; it has to fall below.
  if (m_SessionID.empty() || !(m_SupportActionTimer.m_Remaining < 0.0f)) return;
  const float delay = KL3Utils::GetConstant(&KL3GameConstants::CS_ACTION_DELAY);
  // The countdown restarts before the poll goes out. A failed poll therefore waits the full delay
  // as well and is not repeated at once.
  m_SupportActionTimer.m_Duration = delay;
  m_SupportActionTimer.m_Remaining = delay;
  CsToolConsumeActionsAll();
}

void KL3Server::ArchiveAllMessages() {
  // Archiving moves a message out of the inbox, so walk a copy of it.
  std::vector<web::PlayerMessage*> held;
  held.reserve(m_Inbox.size());
  for (const std::unique_ptr<web::PlayerMessage>& message : m_Inbox) held.push_back(message.get());
  for (web::PlayerMessage* message : held) {
    if (message != nullptr) ArchiveMessage(message);
  }
}

void KL3Server::PublishPermissionRequestCB(bool granted) {
  KL3_LOG(MSG_COMMENT, "FB publish_actions request ", granted ? 1 : 0);
  if (KL3Save* save = KL3Save::GetCurrent()) save->SetCanPublishFacebook(granted);
}

void KL3Server::OnCsToolLogUser(int32_t code, PendingRequest* transfer) {
  // The raw reply goes through Scrub before it is logged, with the transfer passed along.
  KL3_LOG(MSG_COMMENT, "KL3Server::OnCsToolLogUser ", transfer ? m_Connection.Scrub(transfer->m_Reply, transfer) : std::string());
  if (transfer) OnReceiveResult(code, transfer, REQUEST_NONE);
  // Success here means that the transfer has a document; the result code is not looked at.
  if (transfer && transfer->m_Document) {
    KL3_LOG(MSG_COMMENT, "OnCsToolLogUser success");
  } else {
    KL3_LOG(MSG_COMMENT, "OnCsToolLogUser failure");
  }
}

void KL3Server::OnCsToolLogIap(int32_t code, PendingRequest* transfer) {
  // The tool answers the JSON string itself, quotes and all.
  static constexpr const char kLogged[] = "\"Sales logged.\"";
  KL3_LOG(MSG_COMMENT, "CsToolLogIap successful ", transfer ? m_Connection.Scrub(transfer->m_Reply, transfer) : std::string());
  if (transfer) OnReceiveResult(code, transfer, REQUEST_NONE);
  // The comparison is with the raw reply text, so a different blank or missing quotes counts as
  // failure.
  if (transfer && transfer->m_Reply == kLogged) {
    KL3_LOG(MSG_COMMENT, "CsToolLogIap successful");
  } else {
    KL3_LOG(MSG_COMMENT, "CsToolLogIap failure");
  }
}

void KL3Server::OnCsToolConsumeActionsAll(int32_t code, PendingRequest* transfer) {
  if (transfer) OnReceiveResult(code, transfer, REQUEST_NONE);
  if (!transfer || !transfer->m_Document) {
    KL3_LOG(MSG_COMMENT, "OnCsToolConsumeActionsAll failure");
    return;
  }
  KL3_LOG(MSG_COMMENT, "OnCsToolConsumeActionsAll success");
  const std::unique_ptr<web::SocialJSON> data = transfer->m_Document->GetObject("data");
  if (!data) return;
  // One event goes out per child of "data", in the order ForEachChild visits them. A missing
  // member arrives as an empty string and does not suppress the event, so listeners must cope with
  // an empty key.
  data->ForEachChild([&](const web::SocialJSON& action) {
    // Each element also carries a numeric "id", which the client has no use for.
    SupportAction.Invoke(action.GetString("action_key", ""), action.GetString("action_data", ""));
  });
}
