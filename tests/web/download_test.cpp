// Downloads and header probes against the scripted server: progress, resume,
// file times, and every way an answer can fall short.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/file_io.h"
#include "tests/util/temp_dir.h"
#include "tests/web/web_fixture.h"

namespace {

using testweb::Pattern;
using testweb::WebTest;
using web::eWebResult;

// Runs real transfers of the client against a local scripted server whose query parameters shape
// the answer, such as its size, chunks, delays, cuts or status. The listeners store results,
// progress and tags in heard, and they run while the test pumps the client. A test therefore
// starts its transfers, pumps until the expected number has ended, and then compares what was
// heard with Pattern, the content the server sends.
constexpr long kServedFileTime = 1500000000;

TEST_F(WebTest, DownloadKeepsTheBytesTheFileTimeAndReportsProgressBelowOne) {
  const size_t size = 300000;
  // No output file is passed, so the bytes are collected in memory and handed over with the
  // result. Chunks with delays spread the answer out, so progress can be reported before it is
  // complete.
  ASSERT_TRUE(client->DownloadFile(server.Url("/file?size=300000&chunk=16384&delay=2"), DownloadListener(),
                                   ProgressListener(), nullptr, 0, 5));
  ASSERT_TRUE(PumpDownloads(1));
  const auto& d = heard.downloads[0];
  EXPECT_EQ(d.code, eWebResult::Ok);
  EXPECT_EQ(d.tag, 5);
  EXPECT_EQ(d.fileTime, kServedFileTime);
  EXPECT_TRUE(d.bytes == Pattern(0, size));
  ASSERT_FALSE(heard.progress.empty());
  EXPECT_TRUE(std::is_sorted(heard.progress.begin(), heard.progress.end()));
  // The block that completes the file is not reported. How far the last report
  // got depends on how many blocks one pump took in, so only its range is fixed.
  EXPECT_LT(heard.progress.back(), 1.0f);
  EXPECT_GT(heard.progress.back(), 0.0f);
  EXPECT_EQ(client->PendingDownloadCount(), 0u);
}

TEST_F(WebTest, ResumedDownloadAppendsAndCountsTheBytesAlreadyHeld) {
  const size_t size = 300000;
  const size_t held = 100000;
  const std::string path = server.CaFile() + ".part";
  {
    std::ofstream out(path, std::ios::binary);
    out << Pattern(0, held);
  }
  // Opened for appending, so that what arrives lands after the held bytes. The client takes
  // ownership of the file; the test later reads the result through the path.
  auto file = std::make_unique<util::FileIO>();
  ASSERT_TRUE(file->Open(path, util::eFileFlags::Append | util::eFileFlags::Binary));
  ASSERT_TRUE(client->DownloadFile(server.Url("/file?size=300000&chunk=16384&delay=2"), DownloadListener(),
                                   ProgressListener(), std::move(file), static_cast<int32_t>(held), 0));
  ASSERT_TRUE(PumpDownloads(1));
  EXPECT_EQ(heard.downloads[0].code, eWebResult::Ok);
  EXPECT_TRUE(testutil::TempDir::Read(path) == Pattern(0, size));
  // (received + held) / (remaining + held): the bar starts at the held share.
  std::vector<float> moving;
  for (float f : heard.progress) {
    if (f != 0.0f) moving.push_back(f);
  }
  // A loaded machine takes in several blocks a pump, so the reports are
  // checked for their range and order, not their count or last value.
  ASSERT_FALSE(moving.empty());
  EXPECT_TRUE(std::is_sorted(moving.begin(), moving.end()));
  // With 100000 held and 200000 to come, the share starts at 1/3; a further 16384 bytes would make
  // it 116384 / 300000, about 0.39. Reports of zero were left out above because they stand for a
  // total not yet known.
  EXPECT_GE(moving.front(), static_cast<float>(held) / size);
  EXPECT_LT(moving.back(), 1.0f);
}

TEST_F(WebTest, ServerIgnoringTheRangeStartsTheFileOver) {
  const std::string path = server.CaFile() + ".part";
  {
    std::ofstream out(path, std::ios::binary);
    out << "stale bytes that must go";
  }
  auto file = std::make_unique<util::FileIO>();
  ASSERT_TRUE(file->Open(path, util::eFileFlags::Append | util::eFileFlags::Binary));
  // 24 is the length of the stale text, the offset a resume would ask for. The server sends the
  // file from its start instead, so the old bytes must go, or the result would have 5024 bytes.
  ASSERT_TRUE(client->DownloadFile(server.Url("/file?size=5000&range=0"), DownloadListener(), ProgressListener(),
                                   std::move(file), 24, 0));
  ASSERT_TRUE(PumpDownloads(1));
  EXPECT_EQ(heard.downloads[0].code, eWebResult::Ok);
  EXPECT_TRUE(testutil::TempDir::Read(path) == Pattern(0, 5000));
}

TEST_F(WebTest, UnknownTotalReportsZero) {
  ASSERT_TRUE(client->DownloadFile(server.Url("/file?size=200000&nolength=1&chunk=16384&delay=2&lm=0"),
                                   DownloadListener(), ProgressListener(), nullptr, 0, 0));
  ASSERT_TRUE(PumpDownloads(1));
  EXPECT_EQ(heard.downloads[0].code, eWebResult::Ok);
  // Without a file time in the answer the result is -1, not zero.
  EXPECT_EQ(heard.downloads[0].fileTime, -1);
  EXPECT_TRUE(heard.downloads[0].bytes == Pattern(0, 200000));
  ASSERT_FALSE(heard.progress.empty());
  // With no length given there is nothing to divide by, so reports still come but remain at zero.
  EXPECT_TRUE(std::all_of(heard.progress.begin(), heard.progress.end(), [](float f) { return f == 0.0f; }));
}

TEST_F(WebTest, ShortFailingAndRedirectedAnswersGiveTheirCodes) {
  const std::string httpsFile = server.Url("/file?size=3000");
  const std::string httpFile = "http://127.0.0.1:" + std::to_string(server.Port()) + "/file?size=3000";
  // The target address has its own "?" and "=". Encoded as the value of one parameter, it reaches
  // the redirect page in one piece.
  auto escaped = [](const std::string& url) {
    web::WebRequest r;
    r.AddParam("to", url, true);
    return r.GetParamList();
  };
  struct Case {
    std::string url;
    int32_t code;
    size_t kept;  // bytes in the output
  };
  // The first three break off after 1000 bytes in different ways. Error statuses keep nothing of
  // their page. A redirect is followed to https but not to plain http, which is also refused when
  // asked for directly.
  const std::vector<Case> cases = {
      {server.Url("/file?size=100000&cut=1000"), eWebResult::FailureTransmission, 1000},
      {server.Url("/file?size=100000&reset=1000"), eWebResult::FailureTransmission, 1000},
      {server.Url("/file?size=100000&stall=1000"), eWebResult::FailureTransmission, 1000},
      {server.Url("/file?size=100&status=404"), eWebResult::FailureGeneric, 0},
      {server.Url("/file?size=100&status=500"), eWebResult::FailureGeneric, 0},
      {server.Url("/redirect?" + escaped(httpsFile)), eWebResult::Ok, 3000},
      {server.Url("/redirect?" + escaped(httpFile)), eWebResult::FailureTransmission, 0},
      {httpFile, eWebResult::FailureTransmission, 0},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // All cases run at the same time and may end in any order, so the tag carries the index by
    // which a result finds its case again.
    ASSERT_TRUE(client->DownloadFile(cases[i].url, DownloadListener(), {}, nullptr, 0, static_cast<int32_t>(i)));
  }
  ASSERT_TRUE(PumpDownloads(cases.size()));
  for (const auto& d : heard.downloads) {
    const Case& c = cases[static_cast<size_t>(d.tag)];
    EXPECT_EQ(d.code, c.code) << c.url;
    // What arrived before a cut may be anywhere up to the cut; an error page never.
    if (c.code == eWebResult::FailureTransmission) {
      EXPECT_LE(d.bytes.size(), c.kept) << c.url;
    } else {
      EXPECT_EQ(d.bytes.size(), c.kept) << c.url;
    }
    // Whatever was kept must be the beginning of the real file, so text from an error or redirect
    // page would be noticed even where the length is allowed to vary.
    EXPECT_TRUE(d.bytes == Pattern(0, d.bytes.size())) << c.url;
  }
}

TEST_F(WebTest, HeaderProbeGivesTheFileTimeAlone) {
  struct Case {
    std::string url;
    int32_t code;
    long fileTime;
  };
  const std::vector<Case> cases = {
      {server.Url("/file?size=4000"), eWebResult::Ok, kServedFileTime},
      {server.Url("/file?size=4000&lm=0"), eWebResult::Ok, -1},
      {server.Url("/file?size=4000&status=404"), eWebResult::FailureGeneric, -1},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    ASSERT_TRUE(client->ProbeHeaders(cases[i].url, DownloadListener(), nullptr, static_cast<int32_t>(i)));
  }
  ASSERT_TRUE(PumpDownloads(cases.size()));
  for (const auto& d : heard.downloads) {
    const Case& c = cases[static_cast<size_t>(d.tag)];
    EXPECT_EQ(d.code, c.code) << c.url;
    EXPECT_EQ(d.fileTime, c.fileTime) << c.url;
    // The headers, never a body.
    EXPECT_EQ(d.bytes.rfind("HTTP/1.1 ", 0), 0u) << c.url;
    // The first 64 bytes of the content would show up here if the server's body had been taken in
    // along with the headers.
    EXPECT_EQ(d.bytes.find(Pattern(0, 64)), std::string::npos) << c.url;
  }
  web::SocialConnection::PendingDownload unstarted;
  // A transfer that never started gives zero, which differs from the -1 of an answer without a
  // file time.
  EXPECT_EQ(web::SocialConnection::GetFileTime(&unstarted), 0);
}

TEST_F(WebTest, RemovedAndCancelledTransfersNeverCallTheirListeners) {
  const std::string slow = server.Url("/file?size=100000&chunk=1000&delay=20");
  ASSERT_TRUE(client->DownloadFile(slow, DownloadListener(), ProgressListener(), nullptr, 0, 1));
  // The extra parameter makes the addresses differ, because FindDownload tells transfers apart by
  // address.
  ASSERT_TRUE(client->DownloadFile(slow + "&x=2", DownloadListener(), {}, nullptr, 0, 2));
  ASSERT_TRUE(client->DownloadFile(slow + "&x=3", DownloadListener(), {}, nullptr, 0, 3));
  ASSERT_TRUE(client->SendRequest(web::WebRequest(slow), ReplyListener(), 4, false));
  // Waits until the first download has reported progress, so that the removal and the cancelling
  // below hit a transfer already under way.
  ASSERT_TRUE(Pump([&] { return !heard.progress.empty(); }));

  web::SocialConnection::PendingDownload* second = client->FindDownload(slow + "&x=2");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->m_Tag, 2);
  // The whole address has to match; the common beginning is not enough.
  EXPECT_EQ(client->FindDownload(server.Url("/file")), nullptr);
  client->RemoveDownload(second);
  EXPECT_EQ(client->FindDownload(slow + "&x=2"), nullptr);
  // Two of three downloads are left. The plain request is counted separately.
  EXPECT_EQ(client->PendingDownloadCount(), 2u);

  client->CancelAllDownloads();
  client->CancelAllRequests();
  EXPECT_EQ(client->PendingDownloadCount(), 0u);
  EXPECT_EQ(client->PendingRequestCount(), 0u);
  // The condition is never met, so the pump runs to its limit and gives a late call the chance to
  // appear.
  Pump([] { return false; }, 1);
  EXPECT_TRUE(heard.downloads.empty());
  EXPECT_TRUE(heard.replies.empty());
}

// A listener that tears everything down from inside the pump.
struct Canceller {
  // Changes the client's list of transfers while the client is still working through it, then
  // starts a new one that reports back here. Each completion adds one code, and cancelled
  // transfers add none.
  void OnDone(int32_t code, web::SocialConnection::PendingDownload*) {
    codes.push_back(code);
    client->CancelAllDownloads();
    client->DownloadFile(url, {this, &Canceller::OnDone}, {}, nullptr, 0, 0);
  }
  web::SocialConnection* client = nullptr;
  std::string url;
  std::vector<int32_t> codes;
};

TEST_F(WebTest, ListenerMayCancelAndStartTransfersWhileTheyFinish) {
  Canceller canceller{client.get(), server.Url("/file?size=10"), {}};
  for (int i = 0; i < 4; ++i) {
    // Four are started so that the first completion has others to cancel.
    ASSERT_TRUE(client->DownloadFile(server.Url("/file?size=10"), {&canceller, &Canceller::OnDone}, {}, nullptr, 0, i));
  }
  // Each completion cancels the rest and starts one more, so downloads keep
  // finishing one at a time.
  ASSERT_TRUE(Pump([&] { return canceller.codes.size() >= 3; }));
  EXPECT_TRUE(std::all_of(canceller.codes.begin(), canceller.codes.end(), [](int32_t c) { return c == 0; }));
  // One is left, the transfer started by the last completion. A larger number would mean that the
  // cancelling missed some.
  EXPECT_EQ(client->PendingDownloadCount(), 1u);
}

}  // namespace
