#include "demos/bms/social/server.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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
  BodyWriter& Text(const char* key, const std::string& value) { return Raw(key, KL3Server::JsonString(value)); }
  BodyWriter& Raw(const char* key, const std::string& value) {
    m_Text += m_Text.empty() ? "{" : ", ";
    m_Text += KL3Server::JsonString(key);
    m_Text += ':';
    m_Text += value;
    return *this;
  }
  std::string Done() const { return m_Text.empty() ? "{}" : m_Text + "}"; }

 private:
  std::string m_Text;
};

std::string DecodeCsToolKey() {
  const char* text = std::getenv(KL3Server::kCsToolKeySetting);
  const size_t length = text ? std::strlen(text) : 0;
  size_t decodedLength = 0;
  const std::unique_ptr<uint8_t[]> decoded =
      length == KL3Server::kCsToolKeyTextLength ? util::Base64Decode(text, length, &decodedLength) : nullptr;
  if (!decoded || decodedLength != KL3Server::kCsToolKeyLength) {
    // The value itself never reaches the log.
    KL3_LOG(MSG_ERROR, "The customer-service key setting ", KL3Server::kCsToolKeySetting,
            " is missing or malformed; no customer-service call is sent");
    return {};
  }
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

void KL3Server::OnRMSMissing() {
  if (m_RMSErrorCode != 0) OnError(m_RMSErrorCode, nullptr);
  ServerSaveData.Invoke(false);
}

const std::string& KL3Server::GetCsToolKey() {
  static const std::string s_Key = DecodeCsToolKey();
  return s_Key;
}

std::string KL3Server::JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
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
  uint8_t digest[util::Sha1::kDigestSize];
  util::HmacSha1(body.data(), body.size(), key.data(), key.size(), digest);
  return KL3Utils::ToHex(digest, sizeof digest);
}

bool KL3Server::SendCsToolRequest(const char* endpoint, const std::string& body,
                                  void (KL3Server::*handler)(int32_t, PendingRequest*)) {
  const std::string& key = GetCsToolKey();
  if (key.empty()) return false;
  const std::string signature = SignBody(body, key);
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

void KL3Server::UpdateSessionTimer() {
  if (m_SessionID.empty() || !(m_SupportActionTimer.m_Remaining < 0.0f)) return;
  const float delay = KL3Utils::GetConstant(&KL3GameConstants::CS_ACTION_DELAY);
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
  KL3_LOG(MSG_COMMENT, "KL3Server::OnCsToolLogUser ", transfer ? m_Connection.Scrub(transfer->m_Reply, transfer) : std::string());
  if (transfer) OnReceiveResult(code, transfer, REQUEST_NONE);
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
  data->ForEachChild([&](const web::SocialJSON& action) {
    // Each element also carries a numeric "id", which the client has no use for.
    SupportAction.Invoke(action.GetString("action_key", ""), action.GetString("action_data", ""));
  });
}
