#pragma once
// A C-library stream on disk behind the file interface.

#include <cstdio>

#include "engine/util/abstract_file.h"

namespace util {

class FileIO : public AbstractFile {
 public:
  FileIO() = default;
  ~FileIO() override;
  FileIO(const FileIO&) = delete;
  FileIO& operator=(const FileIO&) = delete;

  bool Open(const std::string& name, int32_t flags) override;
  void Close() override;
  uint32_t Size() override;
  uint32_t Tell() override;
  bool Write(const void* bytes, uint32_t count) override;
  bool WriteString(const std::string& text) override;
  bool WriteCString(const char* text) override;
  bool Read(void* buffer, uint32_t count) override;
  bool Flush() override;
  bool SetPos(uint32_t position) override;

  bool IsOpen() const { return m_IsOpen; }
  // The C mode a set of open flags gives ("r+", "ab", ...).
  static std::string ModeFor(int32_t flags);

 private:
  bool m_IsOpen = false;
  std::FILE* m_Stream = nullptr;
};

}  // namespace util
