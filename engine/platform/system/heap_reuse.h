#pragma once
// The software rasterizer allocates its binning memory in small blocks every
// frame and frees it all when the frame is drawn. The C library's heap gave
// that memory back to the system at every frame's end and took it again
// (fresh, zeroed pages) in the next, a page fault per 4 KiB: a fifth or more
// of a busy frame's time. Kept instead, the memory is reused frame after
// frame. Called once by the device's creation; idempotent.

#include <cstddef>

namespace platform {

// Freed memory at the heap's top goes back to the system only above this.
inline constexpr size_t kHeapKeptFree = size_t(32) << 20;
// Blocks this large or larger have mappings of their own, returned when freed
// (pictures, textures): rare and big, not a frame's churn.
inline constexpr size_t kHeapOwnMappingFrom = size_t(4) << 20;

// Returns false where the allocator takes no such settings (a sanitizer's).
bool KeepFreedHeapForReuse();

}  // namespace platform
