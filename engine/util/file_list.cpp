#include "engine/util/file_list.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "engine/util/path.h"

namespace util {

FileList::FileList() { m_Records.reserve(64); }

FileList::~FileList() { Clear(); }

void FileList::Clear() { m_Records.clear(); }

std::string FileList::FormatDate(int64_t writeTimeNs) {
  // Floor division, so a time before 1970 still falls in its own second.
  int64_t seconds = writeTimeNs / 1000000000;
  if (writeTimeNs % 1000000000 < 0) --seconds;
  const time_t t = static_cast<time_t>(seconds);
  std::tm f{};
  if (!gmtime_r(&t, &f)) f = std::tm{};
  char text[64];
  std::snprintf(text, sizeof(text), "%2i:%2i:%4i-%2i%2i", f.tm_mday, f.tm_mon + 1, f.tm_year + 1900, f.tm_hour,
                f.tm_min);
  return text;
}

void FileList::Find(const std::string& pattern) {
  std::string diskPattern = pattern;
  for (char& c : diskPattern) {
    if (c == '\\') c = '/';
  }
  const size_t sep = diskPattern.rfind('/');
  // A record's path keeps the pattern's directory part, except a lone leading separator.
  const std::string prefix = (sep == std::string::npos || sep == 0) ? std::string() : pattern.substr(0, sep + 1);
  const std::string dir =
      sep == std::string::npos ? std::string(".") : (sep == 0 ? std::string("/") : diskPattern.substr(0, sep));
  const std::string namePattern = sep == std::string::npos ? diskPattern : diskPattern.substr(sep + 1);

  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (fnmatch(namePattern.c_str(), name.c_str(), FNM_NOESCAPE | FNM_CASEFOLD) != 0) continue;
    // A link that leads nowhere is still listed, as the link itself.
    const std::string full = dir + "/" + name;
    struct stat st;
    if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) continue;
    auto r = std::make_unique<Record>();
    r->m_Path = prefix + name;
    const bool isDir = S_ISDIR(st.st_mode);
    if (isDir) r->m_Attributes |= eFileAttributes::Directory;
    if (name[0] == '.' && name != "." && name != "..") r->m_Attributes |= eFileAttributes::Hidden;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) r->m_Attributes |= eFileAttributes::ReadOnly;
    r->m_Size = isDir ? 0 : static_cast<uint64_t>(st.st_size);
    r->m_WriteTime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    r->m_Date = FormatDate(r->m_WriteTime);
    m_Records.push_back(std::move(r));
  }
  closedir(d);
}

const FileList::Record* FileList::GetRecord(int32_t i) const {
  return i >= 0 && i < GetCount() ? m_Records[static_cast<size_t>(i)].get() : nullptr;
}

std::string FileList::GetPath(int32_t i) const {
  const Record* r = GetRecord(i);
  return r ? r->m_Path : std::string();
}

std::string FileList::GetBaseName(int32_t i) const {
  const Record* r = GetRecord(i);
  return r ? util::GetBaseName(r->m_Path) : std::string();
}

std::string FileList::GetExtension(int32_t i) const {
  const Record* r = GetRecord(i);
  if (!r) return std::string();
  const size_t dot = r->m_Path.rfind('.');
  return dot == std::string::npos ? r->m_Path : r->m_Path.substr(dot + 1);
}

uint64_t FileList::GetSize(int32_t i) const {
  const Record* r = GetRecord(i);
  return r ? r->m_Size : 0;
}

}  // namespace util
