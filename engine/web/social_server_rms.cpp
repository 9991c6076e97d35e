// The social client's server copies of the save: the packed save image goes
// up as Base64 behind its unpacked size in 15 digits, and comes back the same
// way. What comes back is only unpacked into a buffer, never run; its size is
// checked before anything is allocated.
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/util/base64.h"
#include "engine/util/logger.h"
#include "engine/web/social_server.h"

namespace web {

namespace {

void LogCorrupted() { KL3_LOG(MSG_ERROR, "*********************** Corrupted RMS on server ************************"); }

}  // namespace

void SocialServer::SetRMS(const uint8_t* data, size_t length, uint32_t size, int32_t timestamp, bool force) {
  if (!IsLoggedIn()) return;
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  char digits[kRmsSizeDigits + 1];
  std::snprintf(digits, sizeof digits, "%015lu", static_cast<unsigned long>(size));
  size_t encodedLength = 0;
  const std::unique_ptr<char[]> encoded = util::Base64Encode(data, length, &encodedLength);
  std::string copy(digits, kRmsSizeDigits);
  copy.append(encoded.get(), encodedLength);

  WebRequest request = MakeRequest(kAccountScript, "set_rms", true);
  request.SetMethod(eWebMethod::Post);
  request.AddParam("data", copy, true);
  request.AddIntParam("timestamp", timestamp);
  request.AddParam("force", force ? "1" : "0", false);
  SendRouted(request, "set_rms", kAccountScript);
}

void SocialServer::GetRMS() {
  if (!CheckLoggedIn(REQUEST_NONE)) return;
  WebRequest request = MakeRequest(kAccountScript, "get_rms", true);
  request.AddUInt64Param("u", GetLoginUserId());
  SendRouted(request, "get_rms", kAccountScript);
}

const uint8_t* SocialServer::GetRMSData(uint32_t* size) const {
  if (size != nullptr) *size = m_RMSData ? m_RMSSize : 0;
  return m_RMSData.get();
}

void SocialServer::OnRMSReceived() { m_RMSReceived = true; }

void SocialServer::OnRMSMissing() {}

void SocialServer::ReleaseRMS() {
  m_RMSData.reset();
  m_RMSSize = 0;
}

void SocialServer::OnReceiveRMS(int32_t code, PendingRequest* transfer) {
  OnReplyReceived(transfer);
  m_RMSErrorCode = 0;
  if (code != eWebResult::Ok) {
    KL3_LOG(MSG_ERROR, "*********************** No RMS data on server ************************");
    OnRMSMissing();
    return;
  }

  const std::string& body = transfer->m_Reply;
  SocialJSON document;
  if (document.Set(body, false)) {
    if (std::unique_ptr<SocialJSON> error = document.GetObject("Error")) {
      const std::string title = error->GetString("title", "");
      m_RMSErrorCode = SocialConnection::ClassifyErrorTitle(title);
      KL3_LOG(MSG_ERROR, "Error while getting RMS data: ", title, "  ", m_Connection.Scrub(error->GetString("Comment", ""), transfer));
      OnRMSMissing();
      return;
    }
  }

  if (body.empty()) {
    KL3_LOG(MSG_ERROR, "*********************** Empty RMS on server ************************");
    OnRMSMissing();
    return;
  }
  // The size field is read only from a body that also holds some data.
  if (body.size() <= kRmsSizeDigits) {
    LogCorrupted();
    OnRMSMissing();
    return;
  }

  uint64_t declared = 0;
  for (size_t i = 0; i < kRmsSizeDigits && body[i] >= '0' && body[i] <= '9'; ++i) {
    declared = declared * 10 + static_cast<uint64_t>(body[i] - '0');
  }
  size_t end = body.size();
  const double received = transfer->m_BytesReceived;
  if (received > 0.0 && received < static_cast<double>(end)) end = static_cast<size_t>(received);
  const size_t partLength = end > kRmsSizeDigits ? end - kRmsSizeDigits : 0;
  if (partLength % 4 != 0) {
    LogCorrupted();
    OnRMSMissing();
    return;
  }
  size_t packedLength = 0;
  const std::unique_ptr<uint8_t[]> packed = util::Base64Decode(body.data() + kRmsSizeDigits, partLength, &packedLength);
  if (!packed) {
    LogCorrupted();
    OnRMSMissing();
    return;
  }
  // zlib packs no better than about 1000 to 1, so a larger claim is damage.
  if (declared > kMaxRmsSize || declared > kMaxRmsRatio * packedLength) {
    KL3_LOG(MSG_ERROR, "Server save copy declares ", declared, " bytes from ", packedLength, " packed");
    LogCorrupted();
    OnRMSMissing();
    return;
  }

  ReleaseRMS();
  const uint32_t size = static_cast<uint32_t>(declared);
  // A copy that unpacks to less than it declares leaves zeros, never old memory.
  std::unique_ptr<uint8_t[]> data(new uint8_t[size > 0 ? size : 1]());
  uLongf unpacked = size;
  if (uncompress(data.get(), &unpacked, packed.get(), static_cast<uLong>(packedLength)) != Z_OK) {
    LogCorrupted();
    OnRMSMissing();
    return;
  }
  m_RMSData = std::move(data);
  m_RMSSize = size;
  OnRMSReceived();
}

}  // namespace web
