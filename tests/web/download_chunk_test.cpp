// The queue's save chunk "nwod": its bytes, the round trip, status words, and
// chunks that are refused or damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/util/memory_reader.h"
#include "tests/web/download_queue_fixture.h"

namespace {

using testweb::ManualQueue;
using testweb::QueueTest;
using web::DownloadData;
using web::eDownloadStatus;

// The length goes to the string explicitly because the chunk holds zero bytes in its version and
// length fields; built as a C string it would end at the first of them.
std::string Saved(web::DownloadBase& q) {
  util::MemoryFile file;
  file.Open("save", util::eFileFlags::Write);
  EXPECT_TRUE(q.SaveCustom(file));
  return std::string(reinterpret_cast<const char*>(file.Data()), file.Size());
}

// Four bytes, lowest first, as the chunk stores its numbers: 300 is 0x12C and gives 2C 01 00 00.
// The cast to char keeps just the low eight bits of the shifted value.
std::string U32(uint32_t v) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(v >> (8 * i));
  return out;
}

// Thirteen bytes of framing go before the payload: the newline marker, four of tag, four of
// version and four of length. The length is that of the payload passed in, so a caller that cuts
// the result afterwards gets a header promising more than follows.
std::string Chunk(const std::string& payload, uint32_t version = 1, const char* tag = "nwod") {
  return std::string(1, '\n') + tag + U32(version) + U32(static_cast<uint32_t>(payload.size())) + payload;
}

// Holds the bytes and the reader over them together. r points into data, so data must not be
// changed while r is in use, and it is declared first so that it outlives r.
struct Reader {
  explicit Reader(const std::string& bytes, uint32_t position = 0) : data(bytes) {
    // The memory belongs to the string, so the reader must not count it as its own.
    r.m_OwnsData = false;
    r.m_Data = reinterpret_cast<uint8_t*>(data.data());
    r.m_Size = static_cast<uint32_t>(data.size());
    r.m_Position = position;
  }
  std::string data;
  util::MemoryReader r;
};

class ChunkTest : public QueueTest {
 protected:
  // Two entries as a queue would hold them after some work.
  void Fill(web::DownloadBase& q) {
    // The two entries differ in progress, hidden flag, extract flag, file time and status, so a
    // field that is lost or taken from the wrong entry on loading shows up in ExpectSame. A
    // quarter is exact in binary and prints as 0.250000, which the framing test compares as text.
    DownloadData* a = q.AddEntry("https://127.0.0.1/files/a.arc", "a.arc");
    a->m_Progress = 0.25f;
    a->m_FileTime = -1;
    a->m_ExtractOnRestart = false;
    a->m_Status = eDownloadStatus::Error;
    DownloadData* b = q.AddEntry("https://127.0.0.1/files/b.bin.crc", "packs/b.bin.crc");
    b->m_IsHidden = true;
    b->m_ExtractWhenDone = true;
    b->m_FileTime = 1500000000;
    b->m_Status = eDownloadStatus::Done;
    b->m_Progress = 1.0f;
  }
  static void ExpectSame(const web::DownloadBase& x, const web::DownloadBase& y) {
    // A failed ASSERT leaves this helper but not the test that called it; it is here so that the
    // loop never indexes past the end of y.
    ASSERT_EQ(x.GetEntries().size(), y.GetEntries().size());
    for (size_t i = 0; i < x.GetEntries().size(); ++i) {
      const DownloadData& a = *x.GetEntries()[i];
      const DownloadData& b = *y.GetEntries()[i];
      EXPECT_EQ(a.m_URL, b.m_URL);
      EXPECT_EQ(a.m_Filename, b.m_Filename);
      // The saved text carries neither of these two paths, so they agree only if loading works
      // them out again from the file name and the queue's folder.
      EXPECT_EQ(a.m_LocalPath, b.m_LocalPath);
      EXPECT_EQ(a.m_TempPath, b.m_TempPath);
      EXPECT_FLOAT_EQ(a.m_Progress, b.m_Progress);
      EXPECT_EQ(a.m_IsHidden, b.m_IsHidden);
      EXPECT_EQ(a.m_ExtractWhenDone, b.m_ExtractWhenDone);
      EXPECT_EQ(a.m_ExtractOnRestart, b.m_ExtractOnRestart);
      EXPECT_EQ(a.m_FileTime, b.m_FileTime);
      EXPECT_EQ(a.m_Status, b.m_Status);
    }
  }
};

TEST_F(ChunkTest, SavedQueueHasItsFramingAndLoadsBackEqual) {
  Fill(*queue);
  const std::string bytes = Saved(*queue);
  ASSERT_GE(bytes.size(), 13u);
  EXPECT_EQ(bytes[0], '\n');
  EXPECT_EQ(bytes.substr(1, 4), "nwod");
  EXPECT_EQ(bytes.substr(5, 4), U32(1));
  // The length field counts the payload alone, hence the 13 bytes of framing taken off the total.
  EXPECT_EQ(bytes.substr(9, 4), U32(static_cast<uint32_t>(bytes.size() - 13)));
  const std::string text = bytes.substr(13);
  // A search from the back limited to position 0 can only match at the start, so this tests a
  // prefix: the first entry's fields, their order and their number format are all fixed by it.
  EXPECT_EQ(text.rfind("DownloadData =\n{\n\t{\n\t\tURL = \"https://127.0.0.1/files/a.arc\",\n"
                       "\t\tFilename = \"a.arc\",\n\t\tProgress = 0.250000,\n\t\tIsHidden = 0,\n"
                       "\t\tExtractWhenDone = 0,\n\t\tExtractOnRestart = 0,\n\t\tFileTime = -1,\n"
                       "\t\tStatus = \"error\",\n\t},\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("Status = \"done\""), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "}\n");

  ManualQueue next(m_Dir.Path());
  next.SetDownloadList(&list);
  Reader in(bytes);
  ASSERT_TRUE(next.LoadCustom(in.r));
  // The cursor has to stop right behind the payload, where whatever is saved next would begin.
  EXPECT_EQ(in.r.m_Position, bytes.size());
  ExpectSame(*queue, next);
  // Saving the loaded queue again must give identical bytes, which also covers the order of the
  // entries and the number formats.
  EXPECT_EQ(Saved(next), bytes);
}

TEST_F(ChunkTest, StatusWordsReadWithoutRegardToCaseAndDownloadingComesBackAsRetry) {
  struct Case {
    const char* word;
    int32_t status;
  };
  // A download saved while running loads as Retry, in whatever case the word is written. The last
  // word, "finished", is not the name of a status and falls back to Wait.
  const std::vector<Case> cases = {
      {"downloading", eDownloadStatus::Retry}, {"DOWNLOADING", eDownloadStatus::Retry},
      {"DownLoading", eDownloadStatus::Retry}, {"Done", eDownloadStatus::Done},
      {"default", eDownloadStatus::Default},   {"ERROR", eDownloadStatus::Error},
      {"deleted", eDownloadStatus::Deleted},   {"retry", eDownloadStatus::Retry},
      {"wait", eDownloadStatus::Wait},         {"finished", eDownloadStatus::Wait},
  };
  for (const Case& c : cases) {
    // A new queue for each word, since the entries share one name and a status left by the
    // previous case could hide a failed load.
    ManualQueue q(m_Dir.Path());
    q.SetDownloadList(&list);
    Reader in(Chunk(std::string("DownloadData = { { URL = 'https://h/a.bin', Filename = 'a.bin', Status = '") +
                    c.word + "' } }"));
    ASSERT_TRUE(q.LoadCustom(in.r)) << c.word;
    EXPECT_EQ(q.GetStatus("a.bin"), c.status) << c.word;
  }
}

TEST_F(ChunkTest, RefusedOrDamagedChunksLeaveTheQueueAsItWas) {
  Fill(*queue);
  const size_t held = queue->GetEntries().size();
  const std::string good = "DownloadData = { { URL = 'https://h/z.bin', Filename = 'z.bin' } }";
  struct Case {
    const char* what;
    std::string bytes;
    bool cursorBack;  // back before the marker, else at the end
  };
  // A wrong version or tag puts the cursor back before the marker, leaving the chunk unread. The
  // other three pass the header check and use up the input. The short one keeps 30 bytes, 13 of
  // framing and 17 of payload, while its length field still states the full size. The precompiled
  // one is the valid text in compiled form and is refused all the same.
  const std::vector<Case> cases = {
      {"version 2", Chunk(good, 2), true},
      {"other tag", Chunk(good, 1, "spai"), true},
      {"payload cut short", Chunk(good).substr(0, 30), false},
      {"not Lua", Chunk("DownloadData = { {"), false},
      {"precompiled", Chunk(kl3test::Compile(good)), false},
  };
  // Eleven bytes ahead of the chunk make "back before the marker" position 11, so a reader that
  // merely rewound to 0 would be caught.
  const std::string prefix = "prior bytes";
  for (const Case& c : cases) {
    Reader in(prefix + c.bytes, static_cast<uint32_t>(prefix.size()));
    EXPECT_FALSE(queue->LoadCustom(in.r)) << c.what;
    EXPECT_EQ(in.r.m_Position, c.cursorBack ? prefix.size() : in.data.size()) << c.what;
    EXPECT_EQ(queue->GetEntries().size(), held) << c.what;
    EXPECT_EQ(queue->FindEntry("z.bin"), nullptr) << c.what;
  }
  EXPECT_EQ(queue->GetStatus("a.arc"), eDownloadStatus::Error);
}

TEST_F(ChunkTest, ShortChunkReadsAsEmptyAndUnsafeSavedNamesAreDropped) {
  // A marker and tag with nothing after them count as an empty queue, not as an error: the load
  // succeeds and the cursor stands behind the five bytes.
  Reader tiny(std::string("\nnwod"));
  EXPECT_TRUE(queue->LoadCustom(tiny.r));
  EXPECT_EQ(tiny.r.m_Position, 5u);
  EXPECT_TRUE(queue->GetEntries().empty());

  // Bad entries are skipped one by one and do not fail the load: of the four, two have names that
  // lead out of the folder and one is no table, so just ok.bin is left.
  Reader hostile(Chunk("DownloadData = {\n"
                       "  { URL = 'https://h/a', Filename = '../../evil', Status = 'wait' },\n"
                       "  { URL = 'https://h/b', Filename = '/etc/passwd' },\n"
                       "  'not a table',\n"
                       "  { URL = 'https://h/ok.bin', Filename = 'ok.bin', Status = 'downloading' },\n"
                       "}"));
  ASSERT_TRUE(queue->LoadCustom(hostile.r));
  ASSERT_EQ(queue->GetEntries().size(), 1u);
  EXPECT_EQ(queue->GetEntries()[0]->m_Filename, "ok.bin");
  EXPECT_EQ(log.Count(util::MSG_BADDATA, "refusing the unsafe file name ../../evil"), 1);
}

}  // namespace
