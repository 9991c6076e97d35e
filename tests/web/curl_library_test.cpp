// The network library is opened by the first call that needs it, not by the
// loader at start-up, and the loader for such libraries says why one fails.
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/system/shared_library.h"
#include "engine/web/curl_library.h"

namespace {

// The libraries this program asks the loader for at start-up.
std::vector<std::string> NeededAtStart() {
  std::vector<std::string> names;
  const char* strings = nullptr;
  for (const ElfW(Dyn)* d = _DYNAMIC; d->d_tag != DT_NULL; ++d)
    if (d->d_tag == DT_STRTAB) strings = reinterpret_cast<const char*>(d->d_un.d_ptr);
  if (!strings) return names;
  for (const ElfW(Dyn)* d = _DYNAMIC; d->d_tag != DT_NULL; ++d)
    if (d->d_tag == DT_NEEDED) names.emplace_back(strings + d->d_un.d_val);
  return names;
}

TEST(CurlLibraryTest, TheEngineNeedsNoNetworkLibraryAtStartAndOpensItOnFirstUse) {
  const std::vector<std::string> needed = NeededAtStart();
  ASSERT_FALSE(needed.empty());
  bool hasC = false;
  for (const std::string& name : needed) {
    EXPECT_EQ(name.find("libcurl"), std::string::npos) << name;
    hasC = hasC || name.rfind("libc.so", 0) == 0;
  }
  EXPECT_TRUE(hasC) << "the list read is not the loader's";

  const web::CurlLibrary& curl = web::Curl();
  ASSERT_TRUE(curl.loaded);
  EXPECT_TRUE(platform::SharedLibrary::IsLoaded("libcurl.so.4"));
  char* escaped = curl.easy_escape(nullptr, "a b&c", 5);
  ASSERT_NE(escaped, nullptr);
  EXPECT_STREQ(escaped, "a%20b%26c");
  curl.free(escaped);
  // The same table serves every later call.
  EXPECT_EQ(&web::Curl(), &curl);
}

TEST(CurlLibraryTest, AMissingLibraryIsReportedAndBindsNothing) {
  const platform::SharedLibrary missing("libkl3-no-such-library.so.9");
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_NE(missing.Error().find("libkl3-no-such-library.so.9"), std::string::npos) << missing.Error();
  size_t (*length)(const char*) = nullptr;
  EXPECT_FALSE(missing.Bind("strlen", &length));
  EXPECT_EQ(length, nullptr);
  EXPECT_FALSE(platform::SharedLibrary::IsLoaded("libkl3-no-such-library.so.9"));

  const platform::SharedLibrary c("libc.so.6");
  ASSERT_TRUE(c.IsOpen()) << c.Error();
  ASSERT_TRUE(c.Bind("strlen", &length));
  EXPECT_EQ(length("four"), 4u);
  EXPECT_FALSE(c.Bind("kl3_no_such_function", &length));
}

}  // namespace
