#pragma once
// Content written for a case-blind file system names files in any case; on a
// case-sensitive disk the same names are found by matching each path
// component without regard to ASCII case.

#include <string>

namespace platform {

// True and the path as it exists on disk when every component matches an
// existing entry, case ignored ('/' and '\\' both separate); an entry named
// exactly so is preferred. The first time a given path needs this, a warning
// is logged. Folder listings are kept until the folder changes, so a name
// that is not there costs no scan.
bool FindPathIgnoringCase(const std::string& path, std::string& onDisk);

}  // namespace platform
