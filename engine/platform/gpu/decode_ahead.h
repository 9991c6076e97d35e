#pragma once
// Pictures decoded on a worker thread before their texture is asked for: the
// start-up decodes its first splash picture while the window and the device
// come up. The load of the name claims the picture once and makes the texture
// from its texels; a picture nobody claims is dropped with the rest, its
// worker joined first.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/gpu/image_codec.h"

namespace gpu {

class DecodeAhead {
 public:
  // The one the texture loads look in.
  static DecodeAhead& Shared();

  DecodeAhead();
  // Waits for the workers still decoding.
  ~DecodeAhead();
  DecodeAhead(const DecodeAhead&) = delete;
  DecodeAhead& operator=(const DecodeAhead&) = delete;

  // Decodes a copy of a PNG or JPEG file's bytes on a worker, under the name.
  // False, with nothing started, for another kind of file, a name held
  // already or a worker that cannot start.
  bool Start(const std::string& name, const uint8_t* bytes, uint32_t size);
  // The picture decoded under the name from a file of fileBytes bytes, once
  // its worker is done (this waits for it); null when none was started, its
  // decode failed (nothing is logged: the caller's own load tells why) or the
  // file has changed size since. The name is let go either way.
  std::unique_ptr<DecodedImage> Claim(const std::string& name, uint32_t fileBytes);
  // Waits for every worker and drops the pictures nobody claimed.
  void Clear();
  // Names held, decoded or still decoding.
  size_t Count() const;

 private:
  struct Job;
  mutable std::mutex m_Lock;
  std::vector<std::unique_ptr<Job>> m_Jobs;
};

}  // namespace gpu
