#pragma once
// What the save store reads of the server object when it takes over the
// server's copy of the save; the server object implements it, so the save
// store needs no server header.

#include <cstdint>

class KL3ServerCopy {
 public:
  // The unpacked copy last received, or null and 0.
  virtual const uint8_t* GetRMSData(uint32_t* size) const = 0;
  // How long before the server's time now the copy was saved, in seconds.
  virtual int32_t GetRemoteSaveAge() const = 0;

 protected:
  ~KL3ServerCopy() = default;
};
