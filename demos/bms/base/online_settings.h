#pragma once
// Where the game's online parts go and how long they wait: the social
// client's, the content manager's and the download list's addresses, an extra
// CA file for a user's own server, and the web client's limits. Each is a
// field of the Config table of "config.ini" or, winning over it, an
// environment variable. With no address set, as in the release, the game
// creates none of the online parts and stays offline.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/web/social_connection.h"

struct KL3OnlineSettings {
  // (config field, environment variable)
  static constexpr const char* kSocialUrl[2] = {"SocialServiceUrl", "KL3_SOCIAL_URL"};
  static constexpr const char* kContentUrl[2] = {"ContentServiceUrl", "KL3_CONTENT_URL"};
  static constexpr const char* kDownloadListUrl[2] = {"DownloadListUrl", "KL3_DOWNLOAD_LIST_URL"};
  static constexpr const char* kExtraCaFile[2] = {"ExtraCaFile", "KL3_EXTRA_CA_FILE"};

  std::string m_SocialUrl;
  std::string m_ContentUrl;
  std::string m_DownloadListUrl;
  std::string m_ExtraCaFile;
  web::SocialConnection::Limits m_Limits;

  // config: the configuration's text of a field, empty when it has none.
  static KL3OnlineSettings Read(const std::function<std::string(const char*)>& config);
  bool IsOnline() const { return !m_SocialUrl.empty() || !m_ContentUrl.empty(); }
  // The CA file and the limits, onto the client the online parts share.
  void ApplyTo(web::SocialConnection& client) const;
};
