#include "engine/platform/system/heap_reuse.h"

#include <malloc.h>

#include <mutex>

namespace platform {

bool KeepFreedHeapForReuse() {
  static std::once_flag once;
  static bool taken = false;
  std::call_once(once, [] {
    // Both are set: setting either turns off the library's own sliding
    // thresholds, which would otherwise leave the mapping limit at 128 KiB.
    taken = mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapOwnMappingFrom)) == 1 &&
            mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapKeptFree)) == 1;
  });
  return taken;
}

}  // namespace platform
