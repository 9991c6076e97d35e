#pragma once
// Splitting of file paths, under the file system's names; the functions are
// the ground helpers of engine/util/path.h.

#include "engine/util/path.h"

namespace vfs {

using util::GetBaseName;
using util::GetDirectory;
using util::GetExtension;
using util::GetFileName;
using util::GetLastDirAndName;
using util::StripExtension;

}  // namespace vfs
