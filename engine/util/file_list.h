#pragma once
// A listing of the disk entries that match a wildcard pattern ('*' and '?')
// in one directory, with sizes, write times and attribute bits.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace util {

struct eFileAttributes {
  enum Val : uint32_t {
    Directory = 1,
    Hidden = 2,
    System = 4,
    ReadOnly = 8,
    Archive = 16,
  };
};

class FileList {
 public:
  struct Record {
    std::string m_Path;
    // "dd:mm:yyyy-hhmm", universal time, each number padded with blanks.
    std::string m_Date;
    uint64_t m_Size = 0;
    // Nanoseconds since 1 January 1970.
    int64_t m_WriteTime = 0;
    uint32_t m_Attributes = 0;
  };

  FileList();
  ~FileList();
  FileList(const FileList&) = delete;
  FileList& operator=(const FileList&) = delete;

  // Appends one record per match, in the order the directory gives them, "."
  // and ".." included. Names match without regard to case, as content made
  // for a case-blind file system expects.
  void Find(const std::string& pattern);
  void Clear();

  int32_t GetCount() const { return static_cast<int32_t>(m_Records.size()); }
  // Null outside the list.
  const Record* GetRecord(int32_t i) const;
  // "" or 0 outside the list.
  std::string GetPath(int32_t i) const;
  std::string GetBaseName(int32_t i) const;
  // The text after the path's last '.', or the whole path without one.
  std::string GetExtension(int32_t i) const;
  uint64_t GetSize(int32_t i) const;

  static std::string FormatDate(int64_t writeTimeNs);

 private:
  std::vector<std::unique_ptr<Record>> m_Records;
};

}  // namespace util
