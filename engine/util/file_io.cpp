#include "engine/util/file_io.h"

#include <cstring>

#include "engine/util/logger.h"

namespace util {

FileIO::~FileIO() { Close(); }

std::string FileIO::ModeFor(int32_t flags) {
  std::string mode;
  if (flags & eFileFlags::Update) mode = "r+";
  else if (flags & eFileFlags::Append) mode = "a";
  else if (flags & eFileFlags::Write) mode = "w";
  else mode = "r";
  if (flags & eFileFlags::Binary) mode += "b";
  return mode;
}

bool FileIO::Open(const std::string& name, int32_t flags) {
  AbstractFile::Open(name, flags);
  m_Stream = std::fopen(name.c_str(), ModeFor(flags).c_str());
  m_IsOpen = m_Stream != nullptr;
  return m_IsOpen;
}

void FileIO::Close() {
  if (m_Stream) {
    if (std::fclose(m_Stream) != 0) KL3_LOG(MSG_ERROR, "Failed to close stream: ", m_Name);
  }
  m_Stream = nullptr;
  m_IsOpen = false;
}

uint32_t FileIO::Size() {
  if (!m_IsOpen) return 0;
  const long pos = std::ftell(m_Stream);
  std::fseek(m_Stream, 0, SEEK_END);
  const long end = std::ftell(m_Stream);
  std::fseek(m_Stream, pos, SEEK_SET);
  return end < 0 ? 0 : static_cast<uint32_t>(end);
}

uint32_t FileIO::Tell() {
  if (!m_IsOpen) return 0;
  const long pos = std::ftell(m_Stream);
  return pos < 0 ? 0 : static_cast<uint32_t>(pos);
}

bool FileIO::Write(const void* bytes, uint32_t count) {
  if (!m_IsOpen) return false;
  // A short write means a full disk or an I/O error: the caller must hear of it.
  return count == 0 || std::fwrite(bytes, 1, count, m_Stream) == count;
}

bool FileIO::WriteString(const std::string& text) {
  if (!m_IsOpen) return false;
  if (m_Flags & eFileFlags::Text) {
    std::fputs(text.c_str(), m_Stream);
    return true;
  }
  return Write(text.c_str(), static_cast<uint32_t>(text.size() + 1));
}

bool FileIO::WriteCString(const char* text) {
  if (!m_IsOpen) return false;
  if (!text) text = "";
  if (m_Flags & eFileFlags::Text) {
    std::fputs(text, m_Stream);
    return true;
  }
  return Write(text, static_cast<uint32_t>(std::strlen(text) + 1));
}

bool FileIO::Read(void* buffer, uint32_t count) {
  if (!m_IsOpen) return false;
  if (count == 0) return true;
  return std::fread(buffer, 1, count, m_Stream) == count;
}

bool FileIO::Flush() {
  if (!m_IsOpen) return true;
  return std::fflush(m_Stream) == 0;
}

bool FileIO::SetPos(uint32_t position) {
  if (!m_IsOpen) return false;
  if (std::fseek(m_Stream, static_cast<long>(position), SEEK_SET) != 0) {
    KL3_LOG(MSG_ERROR, "FileIO::SetPos failed for the file: ", m_Name, " pos: ", position);
    return false;
  }
  return true;
}

}  // namespace util
