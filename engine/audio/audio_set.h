#pragma once
// The sound bank the device plays named effects from. Until the bank files are
// read it is empty: every name is unknown, so effects play by file path only.

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

class AudioSet {
 public:
  virtual ~AudioSet() = default;
  virtual bool Load(const std::string& /*file*/, bool /*preloadAll*/) { return true; }
  // The channel that plays the named effect, 0 when it was refused, -1 when
  // the bank has no such name.
  virtual int64_t PlayEffect(const std::string& /*name*/, int32_t /*level*/) { return -1; }
  // Sample ids of one set's entries that may be freed while idle.
  virtual std::vector<uint32_t> SetSampleIds(const std::string& /*setName*/, bool /*includeForced*/) { return {}; }
};

}  // namespace audio
