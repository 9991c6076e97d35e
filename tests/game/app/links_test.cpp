// The localised web links: each sample link key opens its address through
// the desktop's opener (a fake one on PATH here, which writes down its
// arguments), and a text that is no web address, or none, opens nothing and
// is logged.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "demos/bms/base/utils.h"
#include "engine/lang/strman.h"
#include "tests/game/app/link_opener_support.h"
#include "tests/util/log_capture.h"
#include "tests/util/temp_dir.h"

namespace {

// Opens links through the static KL3Utils calls and reads back what a fake desktop opener was
// given. KL3Utils gets its window handler from the installed host; LinkHost answers the handler of
// the FakeOpener, whose script is the only xdg-open on PATH. Each start of the script leaves one
// record file, and since it runs as a process of its own, the tests poll for records instead of
// reading them straight after the call.
class LinkHost : public KL3UtilsHost {
 public:
  explicit LinkHost(WindowHandler& handler) : m_Handler(handler) {}
  WindowHandler* GetStandInWindowHandler() override { return &m_Handler; }
  WindowHandler& m_Handler;
};

class LinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KL3Utils::SetHost(&m_Host);
    lang::StrMan::Instance().Reset();
    ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(std::string(KL3_BINARY_DIR) +
                                                    "/demos/bms/generated/localization/english.bin"));
  }
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so KL3Utils is not left with a host that is
    // gone.
    KL3Utils::SetHost(nullptr);
    lang::StrMan::Instance().Reset();
  }
  void SetText(const std::string& key, const std::u16string& text) {
    lang::StrMan::Instance().Add(key, new lang::StrEntry{text, key});
  }
  std::vector<std::string> Records() const { return m_Opener.Records(); }
  std::vector<std::string> WaitForRecords(size_t count) const { return m_Opener.WaitForRecords(count); }

  // The order of these three matters: the opener keeps a reference to the directory and the host
  // one to the opener's handler, so each must be built after, and destroyed before, the one it
  // refers to.
  testutil::TempDir m_Dir;
  kl3test::FakeOpener m_Opener{m_Dir};
  LinkHost m_Host{m_Opener.m_Handler};
};

TEST_F(LinksTest, EachSampleLinkOpensItsAddressAsTheOpenersOnlyArgument) {
  struct Case {
    void (*open)();
    const char* address;
  };
  const Case cases[] = {
      {&KL3Utils::OpenTermsLink, "https://example.org/brindlemoor/terms"},
      {&KL3Utils::OpenPrivacyLink, "https://example.org/brindlemoor/privacy"},
      {&KL3Utils::OpenVideoLink, "https://example.org/brindlemoor/trailer"},
      {&KL3Utils::OpenVendrelPcLink, "https://example.org/vendrel/pc-games"},
      {[] { KL3Utils::OpenLocalizedLink("RATING_URL"); }, "https://example.org/brindlemoor/rate"},
  };
  size_t opened = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    c.open();
    // Records pile up over the loop, so the third link waits for three. They come in directory
    // order, not start order, hence the count below. A second argument would be joined on with '|'
    // and spoil the match.
    const std::vector<std::string> records = WaitForRecords(++opened);
    ASSERT_EQ(records.size(), opened);
    EXPECT_EQ(std::count(records.begin(), records.end(), c.address), 1);
  }
}

TEST_F(LinksTest, ATextThatIsNoWebAddressOrNoneOpensNothingAndIsLogged) {
  SetText("FILE_LINK", u"file:///etc/passwd");
  // Starts like a web address but goes on with a quote and spaces, so the right beginning is not
  // enough.
  SetText("COMMAND_LINK", u"https://example.org/a\"; rm -rf ~");
  SetText("PROGRAM_LINK", u"/usr/bin/xterm");
  SetText("EMPTY_LINK", u"");
  testutil::LogCapture log;
  for (const char* key : {"FILE_LINK", "COMMAND_LINK", "PROGRAM_LINK", "MISSING_LINK"}) {
    SCOPED_TRACE(key);
    KL3Utils::OpenLocalizedLink(key);
    EXPECT_EQ(log.Count(util::MSG_WARNING, "Refusing to open a link that is not a web address"), 1);
    // Each key must log its own warning; without this the second key would count 2.
    log.Clear();
  }
  // An empty text has a message of its own, while a missing key above gets the refusal.
  KL3Utils::OpenLocalizedLink("EMPTY_LINK");
  EXPECT_EQ(log.Count(util::MSG_WARNING, "The link EMPTY_LINK has no address"), 1);

  // Nothing was started: a good link afterwards is the only record.
  KL3Utils::OpenTermsLink();
  EXPECT_EQ(WaitForRecords(1), (std::vector<std::string>{"https://example.org/brindlemoor/terms"}));
  // The wait above ends at the first record, so a late start from the refused links gets time to
  // show up here.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Records().size(), 1u);
}

TEST_F(LinksTest, WithoutAWindowHandlerNothingOpens) {
  KL3Utils::SetHost(nullptr);
  KL3Utils::OpenTermsLink();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(Records().empty());
}

}  // namespace
