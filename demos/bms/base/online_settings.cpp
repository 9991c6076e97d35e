/*
 * Builds the online settings in one pass: the text of a field is looked up first, then checked as
 * an address or a number, and a value that fails its check is logged and leaves the field unset or
 * at its default. Read fills a fresh object, and ApplyTo later hands its limits and CA file to the
 * shared web client.
 */
#include "demos/bms/base/online_settings.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "engine/util/logger.h"

namespace {

// names[0] is the config field and names[1] the environment variable. A variable that is set but
// empty counts as unset, so it cannot blank out a configured value.
std::string Setting(const std::function<std::string(const char*)>& config, const char* const names[2]) {
  if (const char* text = std::getenv(names[1]); text != nullptr && *text != '\0') return text;
  return config(names[0]);
}

// An address is taken only over https; anything else is left unset.
std::string Address(const std::function<std::string(const char*)>& config, const char* const names[2]) {
  std::string url = Setting(config, names);
  if (url.empty()) return url;
  // Searching backwards from position 0 can match only at the very start, so this is a
  // case-sensitive prefix test.
  if (url.rfind("https://", 0) != 0) {
    KL3_LOG(MSG_ERROR, "The setting ", names[0], " is not an https address; it is not used");
    return {};
  }
  // An accepted address ends in a slash, so one ending in "/api" is stored ending in "/api/".
  if (url.back() != '/') url.push_back('/');
  return url;
}

// A whole positive number within the bound, else the default kept.
template <typename T>
void Number(const std::function<std::string(const char*)>& config, const char* field, const char* variable,
            T& value, T most) {
  const char* const names[2] = {field, variable};
  const std::string text = Setting(config, names);
  if (text.empty()) return;
  T read = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  // The end check refuses trailing text: "30s" parses as 30 but stops before the "s". A number too
  // large for T sets the error instead of wrapping.
  if (error != std::errc() || end != text.data() + text.size() || read <= 0 || read > most) {
    KL3_LOG(MSG_ERROR, "The setting ", field, " is not a number from 1 to ", most, "; its default stays");
    return;
  }
  value = read;
}

}  // namespace

KL3OnlineSettings KL3OnlineSettings::Read(const std::function<std::string(const char*)>& config) {
  KL3OnlineSettings s;
  s.m_SocialUrl = Address(config, kSocialUrl);
  s.m_ContentUrl = Address(config, kContentUrl);
  s.m_DownloadListUrl = Address(config, kDownloadListUrl);
  s.m_ExtraCaFile = Setting(config, kExtraCaFile);
  web::SocialConnection::Limits& l = s.m_Limits;
  // T is deduced from both the field and the bound, so the suffix of each bound must match its
  // field's type or the call does not compile.
  Number(config, "WebConnectSeconds", "KL3_WEB_CONNECT_SECONDS", l.m_ConnectSeconds, 3600L);
  Number(config, "WebRequestSeconds", "KL3_WEB_REQUEST_SECONDS", l.m_RequestSeconds, 3600L);
  Number(config, "WebRequestLowSpeedBytes", "KL3_WEB_REQUEST_LOW_SPEED_BYTES", l.m_RequestLowSpeedBytes, 1L << 30);
  Number(config, "WebRequestLowSpeedSeconds", "KL3_WEB_REQUEST_LOW_SPEED_SECONDS", l.m_RequestLowSpeedSeconds,
         3600L);
  Number(config, "WebDownloadSeconds", "KL3_WEB_DOWNLOAD_SECONDS", l.m_DownloadSeconds, 86400L);
  Number(config, "WebDownloadLowSpeedBytes", "KL3_WEB_DOWNLOAD_LOW_SPEED_BYTES", l.m_DownloadLowSpeedBytes,
         1L << 30);
  Number(config, "WebDownloadLowSpeedSeconds", "KL3_WEB_DOWNLOAD_LOW_SPEED_SECONDS", l.m_DownloadLowSpeedSeconds,
         3600L);
  Number(config, "WebMaxReplyBytes", "KL3_WEB_MAX_REPLY_BYTES", l.m_MaxReplyBytes, 1u << 30);
  return s;
}

void KL3OnlineSettings::ApplyTo(web::SocialConnection& client) const {
  client.SetLimits(m_Limits);
  client.SetExtraCaFile(m_ExtraCaFile);
}
