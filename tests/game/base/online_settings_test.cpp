// The online settings: addresses, the extra CA file and the web client's
// limits from the configuration, the environment winning over it, and the
// offline default when nothing names an address.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "demos/bms/base/online_settings.h"
#include "tests/util/log_capture.h"

namespace {

// Sets the variables for the test and takes them away again.
class Environment {
 public:
  // Only names recorded by Set are unset, and a value a variable held before the test is not put
  // back.
  ~Environment() {
    for (const auto& [name, value] : m_Set) ::unsetenv(name.c_str());
  }
  // The last argument 1 makes setenv replace a value that is already there, and the map keeps one
  // entry per name however often it is set.
  void Set(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
    m_Set[name] = value;
  }

 private:
  std::map<std::string, std::string> m_Set;
};

// Hands the map to Read as a field lookup. A field the map lacks answers an empty string, so Read
// cannot tell a missing field from an empty one.
KL3OnlineSettings ReadFrom(const std::map<std::string, std::string>& config) {
  return KL3OnlineSettings::Read([&](const char* field) {
    const auto found = config.find(field);
    return found == config.end() ? std::string() : found->second;
  });
}

TEST(KL3OnlineSettings, NothingSetIsOfflineWithTheDefaultLimits) {
  // Nothing here clears the environment, so a KL3_ variable exported by the shell that runs the
  // tests would reach Read as well.
  const KL3OnlineSettings s = ReadFrom({});
  EXPECT_FALSE(s.IsOnline());
  EXPECT_TRUE(s.m_ExtraCaFile.empty());
  const web::SocialConnection::Limits defaults;
  EXPECT_EQ(s.m_Limits.m_RequestSeconds, defaults.m_RequestSeconds);
  EXPECT_EQ(s.m_Limits.m_MaxReplyBytes, defaults.m_MaxReplyBytes);
  // The two comparisons above hold whatever the defaults are, so these literals pin the values
  // themselves: 30 seconds and 4 x 1048576 = 4194304 bytes.
  EXPECT_EQ(defaults.m_RequestSeconds, 30);
  EXPECT_EQ(defaults.m_MaxReplyBytes, 4u << 20);
}

TEST(KL3OnlineSettings, TheEnvironmentWinsOverTheFileAndOnlyHttpsIsTaken) {
  testutil::LogCapture log;
  Environment env;
  env.Set("KL3_CONTENT_URL", "https://content.example.test/packs");
  env.Set("KL3_EXTRA_CA_FILE", "/home/me/my-ca.pem");
  env.Set("KL3_WEB_REQUEST_SECONDS", "12");
  // A value that does not parse leaves the limit at its default, and the error names the setting,
  // WebMaxReplyBytes, not the environment variable it came from.
  env.Set("KL3_WEB_MAX_REPLY_BYTES", "lots");
  const KL3OnlineSettings s = ReadFrom({{"ContentServiceUrl", "https://file.example.test/"},
                                        {"SocialServiceUrl", "http://plain.example.test/"},
                                        {"DownloadListUrl", "https://list.example.test/dl/"},
                                        {"WebRequestSeconds", "99"},
                                        {"WebDownloadLowSpeedBytes", "2048"}});
  EXPECT_TRUE(s.IsOnline());
  // A slash is added, so the paths join on.
  EXPECT_EQ(s.m_ContentUrl, "https://content.example.test/packs/");
  // A plain http address is dropped to empty and logged once; it is neither kept nor turned into
  // https.
  EXPECT_EQ(s.m_SocialUrl, "");
  EXPECT_EQ(log.Count(util::MSG_ERROR, "The setting SocialServiceUrl is not an https address"), 1);
  // This address already ends in a slash, so none is added.
  EXPECT_EQ(s.m_DownloadListUrl, "https://list.example.test/dl/");
  EXPECT_EQ(s.m_ExtraCaFile, "/home/me/my-ca.pem");
  EXPECT_EQ(s.m_Limits.m_RequestSeconds, 12);
  // No variable is set for this field, so the configuration's 2048 comes through, while the 12
  // above displaced the configuration's 99.
  EXPECT_EQ(s.m_Limits.m_DownloadLowSpeedBytes, 2048);
  EXPECT_EQ(s.m_Limits.m_MaxReplyBytes, web::SocialConnection::Limits().m_MaxReplyBytes);
  EXPECT_EQ(log.Count(util::MSG_ERROR, "The setting WebMaxReplyBytes is not a number"), 1);

  web::SocialConnection client;
  // Reading alone changes no client; ApplyTo carries the CA file and the limits over.
  s.ApplyTo(client);
  EXPECT_EQ(client.GetExtraCaFile(), "/home/me/my-ca.pem");
  EXPECT_EQ(client.GetLimits().m_RequestSeconds, 12);
}

}  // namespace
