#pragma once
// The one re-entrant lock that the virtual file system and every archive take
// around each operation: the music pre-loader reads through them from its own
// thread, and an archive's seek and read must not interleave with another's.

#include <mutex>

namespace vfs {

std::recursive_mutex& FileSystemLock();

}  // namespace vfs
