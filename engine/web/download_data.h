#pragma once
// One entry of the download queue and what a caller asks for when it queues
// a file.

#include <cstdint>
#include <string>

namespace util {
class AbstractFile;
}

namespace web {

struct eDownloadStatus {
  enum Val : int32_t {
    Default = 0,
    Done = 1,
    Downloading = 2,
    Retry = 3,
    Wait = 4,
    Error = 5,
    Deleted = 6,
  };
};

struct DownloadData {
  // The output file of the running transfer; the HTTP client owns it while
  // the transfer runs, so this is only ever compared, never used after.
  util::AbstractFile* m_TransferFile = nullptr;
  int32_t m_Status = eDownloadStatus::Default;
  std::string m_URL;
  // Relative to the download folder.
  std::string m_Filename;
  std::string m_LocalPath;
  // Local path + ".tmp": what a transfer writes into.
  std::string m_TempPath;
  uint32_t m_Checksum = 0;
  uint32_t m_Size = 0;
  // The size the list gave for the file, 0 when none: a transfer stops there.
  uint32_t m_ExpectedSize = 0;
  // The finished file is being hashed off the main thread; the checksum and
  // size above hold the result once m_HashReady is set.
  bool m_Verifying = false;
  bool m_HashReady = false;
  float m_Progress = 0.0f;
  // Seconds since 1970 from the server, -1 when it sent none.
  int32_t m_FileTime = 0;
  bool m_RetryOnChecksumFailure = true;
  bool m_IsHidden = false;
  bool m_ExtractWhenDone = false;
  bool m_ExtractOnRestart = false;
  bool m_ReplacesOnRestart = false;
  // Failed attempts since the entry was last asked for, and the queue time
  // before which it is not started again: retries back off and end.
  int32_t m_FailedAttempts = 0;
  double m_NextAttemptTime = 0.0;
};

struct DownloadRequest {
  std::string m_URL;
  // Empty: the file name of the URL.
  std::string m_Filename;
  // The size the file is listed with; 0 when not known.
  uint32_t m_ExpectedSize = 0;
  bool m_CheckUpdates = false;
  bool m_IsHidden = false;
  bool m_RetryOnChecksumFailure = true;
  bool m_ExtractWhenDone = false;
  bool m_ExtractOnRestart = false;
};

}  // namespace web
