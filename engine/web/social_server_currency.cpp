// The social client's currency, purchase count, experience and ratings. Adding
// currency is the one signed request: a fresh request id and its HMAC-SHA1
// under the key shared with the server.
#include <string>
#include <utility>

#include "engine/util/base64.h"
#include "engine/util/sha1.h"
#include "engine/web/social_server.h"

namespace web {

namespace {

constexpr char kRequestIdAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr size_t kRequestIdLength = 16;

}  // namespace

void SocialServer::SetCurrency(int32_t hard, int32_t soft) {
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  WebRequest request = MakeRequest(kAccountScript, "set_currency", true);
  request.AddIntParam("hard", hard);
  request.AddIntParam("soft", soft);
  SendRouted(request, "set_currency", kAccountScript);
}

void SocialServer::AddCurrency(int32_t hard, int32_t soft, const std::string& comment) {
  WebRequest request = MakeRequest(kAccountScript, "add_currency", true);
  request.AddIntParam("hard", hard);
  request.AddIntParam("soft", soft);
  request.AddParam("cmnt", comment, true);
  const std::string id = MakeRequestId();
  request.AddParam("id", id, true);

  const std::string& key = GetRequestSignatureKey();
  uint8_t digest[util::Sha1::kDigestSize];
  util::HmacSha1(id.data(), id.size(), key.data(), key.size(), digest);
  size_t length = 0;
  const std::unique_ptr<char[]> signature = util::Base64Encode(digest, sizeof digest, &length);
  const std::string keyText(signature.get(), length);
  request.AddParam("key", keyText, true);
  m_Connection.AddSecret(keyText);

  if (IsLoggedIn()) {
    SendRouted(request, "add_currency", kAccountScript);
  } else {
    QueueUnsentWithComment(std::move(request), comment);
  }
}

void SocialServer::GetCurrency() {
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  SendRouted(MakeRequest(kAccountScript, "get_currency", true), "get_currency", kAccountScript);
}

void SocialServer::SendIapCount(int32_t count) {
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  WebRequest request = MakeRequest(kAccountScript, "iap", true);
  request.AddIntParam("c", count);
  SendRouted(request, "iap", kAccountScript);
}

void SocialServer::SetXpInfo(int32_t level, int32_t xp, bool force) {
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  WebRequest request = MakeRequest(kAccountScript, "setxpinfo", true);
  request.AddIntParam("level", level);
  request.AddIntParam("xp", xp);
  request.AddParam("force", force ? "1" : "0", false);
  SendRouted(request, "setxpinfo", kAccountScript);
}

void SocialServer::GetXpInfo() {
  if (!CheckLoggedIn(REQUEST_GET_XP_INFO)) return;
  SendRouted(MakeRequest(kAccountScript, "getxpinfo", true), "getxpinfo", kAccountScript);
}

void SocialServer::AddRating(int32_t value) {
  WebRequest request = MakeRequest(kAccountScript, "add_rating", true);
  request.AddIntParam("c", value);
  if (IsLoggedIn()) {
    SendRouted(request, "add_rating", kAccountScript);
  } else {
    QueueUnsent(request);
  }
}

std::string SocialServer::MakeRequestId() {
  std::string id(kRequestIdLength, '0');
  for (char& c : id) c = kRequestIdAlphabet[m_RequestIdRandom() % (sizeof kRequestIdAlphabet - 1)];
  return id;
}

void SocialServer::SetRequestSignatureKey(const std::string& key) {
  m_SignatureKey = key;
  m_Connection.AddSecret(key);
}

const std::string& SocialServer::GetRequestSignatureKey() const { return m_SignatureKey; }

void SocialServer::OnAddCurrencyResult(int32_t code, PendingRequest* transfer) {
  OnReceiveResult(code, transfer, REQUEST_NONE);
  // Only a failure that cost the session is worth another try; the request
  // goes again as it was sent, so the server can tell a repeat by its id.
  if (code != eWebResult::Ok && !IsLoggedIn()) QueueUnsent(transfer->m_Request);
}

}  // namespace web
