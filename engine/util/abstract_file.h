#pragma once
// One interface over files on disk and growable memory buffers.

#include <cstdint>
#include <string>

namespace util {

// Open flags, stored in the file object.
struct eFileFlags {
  enum Val : int32_t {
    Read = 0x001,
    Write = 0x002,
    Binary = 0x004,
    Text = 0x008,
    Memory = 0x010,
    Archive = 0x020,
    Flag40 = 0x040,
    Flag80 = 0x080,
    Append = 0x100,
    Update = 0x400,
  };
};

class AbstractFile {
 public:
  virtual ~AbstractFile() = default;
  virtual bool Open(const std::string& name, int32_t flags) {
    m_Name = name;
    m_Flags = flags;
    return true;
  }
  virtual void Close() = 0;
  virtual uint32_t Size() = 0;
  virtual uint32_t Tell() = 0;
  virtual bool Write(const void* bytes, uint32_t count) = 0;
  virtual bool WriteString(const std::string& text) = 0;
  // A null pointer counts as "".
  virtual bool WriteCString(const char* text) { return WriteString(text ? std::string(text) : std::string()); }
  virtual bool Read(void* buffer, uint32_t count) = 0;
  virtual bool Flush() { return true; }
  virtual bool SetPos(uint32_t position) = 0;

  const std::string& GetName() const { return m_Name; }
  int32_t GetFlags() const { return m_Flags; }

 protected:
  std::string m_Name;
  int32_t m_Flags = 0;
};

}  // namespace util
