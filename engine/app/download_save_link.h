#pragma once
// Keeps a download queue in the save store: the store's own custom data
// carries the queue's chunk, written and read at the same place, and the
// queue asks the store to save whenever its list changed. The application
// makes one beside the download manager it owns.

namespace util {
class AbstractFile;
class MemoryReader;
}  // namespace util

namespace web {
class DownloadBase;
}

class DownloadSaveLink {
 public:
  explicit DownloadSaveLink(web::DownloadBase& queue);
  ~DownloadSaveLink();
  DownloadSaveLink(const DownloadSaveLink&) = delete;
  DownloadSaveLink& operator=(const DownloadSaveLink&) = delete;

  // For the store's SaveCustom and LoadCustom.
  bool Save(util::AbstractFile& file);
  bool Load(util::MemoryReader& reader);

 private:
  void RequestSave();

  web::DownloadBase& m_Queue;
};
