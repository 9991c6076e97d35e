// The download queue's chunk inside a whole save image, and the queue asking
// the store to save when its list changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/download_save_link.h"
#include "engine/web/download_base.h"
#include "engine/web/download_file_data.h"
#include "tests/app/rms_support.h"
#include "tests/util/temp_dir.h"

namespace {

// A store that carries a download queue after its own custom bytes, as the
// game's store does when it has a download manager.
class QueueStore : public rmstest::TestStore {
 public:
  bool SaveCustom(util::AbstractFile& file) override { return TestStore::SaveCustom(file) && m_Link->Save(file); }
  bool LoadCustom(util::MemoryReader& reader) override { return TestStore::LoadCustom(reader) && m_Link->Load(reader); }
  void Save() override { ++m_Saves; }

  DownloadSaveLink* m_Link = nullptr;
  int m_Saves = 0;
};

// A queue in a folder, its store and the link between them.
struct Saved {
  Saved(const std::string& folder, const web::DownloadFileData& list) : queue(folder), link(queue) {
    queue.SetDownloadList(&list);
    store.m_Link = &link;
    store.m_NewFormat = true;
    store.m_Custom = "OWN";
  }
  web::DownloadBase queue;
  DownloadSaveLink link;
  QueueStore store;
};

TEST(DownloadSaveLink, QueueTravelsInTheSaveImageAndAsksForSaves) {
  testutil::TempDir dir;
  rmstest::TestHost host;
  web::DownloadFileData list;
  Saved w(dir.Path(), list);
  web::DownloadBase& written = w.queue;
  QueueStore& writer = w.store;
  writer.Reset();
  web::DownloadData* e = written.AddEntry("https://127.0.0.1/files/a.arc", "a.arc");
  e->m_Status = web::eDownloadStatus::Downloading;
  e->m_FileTime = 1500000000;
  const std::vector<uint8_t> image = rmstest::ImageOf(writer);

  Saved r(dir.Path(), list);
  web::DownloadBase& read = r.queue;
  QueueStore& reader = r.store;
  ASSERT_TRUE(rmstest::LoadImage(reader, image));
  EXPECT_EQ(reader.m_LoadedCustom, "OWN");
  ASSERT_EQ(read.GetEntries().size(), 1u);
  EXPECT_EQ(read.GetEntries()[0]->m_URL, "https://127.0.0.1/files/a.arc");
  EXPECT_EQ(read.GetEntries()[0]->m_FileTime, 1500000000);
  EXPECT_EQ(read.GetStatus("a.arc"), web::eDownloadStatus::Retry);

  // A removed entry changes the list: the store that is current saves.
  host.m_Store = &reader;
  read.RemoveDownload("a.arc");
  EXPECT_EQ(reader.m_Saves, 1);
  host.m_Store = nullptr;
  read.RemoveDownload("a.arc");
  EXPECT_EQ(reader.m_Saves, 1);
}

}  // namespace
