#pragma once
// Test folders "kl3_<pid>_<test>" (tests/util/temp_dir.h) are removed when the
// test ends; a test that dies instead (a sanitizer report, an abort, ctest's
// timeout) runs no destructor. Every test program therefore removes, when it
// starts, the folders of processes that are gone, and a sanitizer report
// removes the dying process's own. Every folder or file a test makes under
// the temporary folder is named through TestTempPath so that both find it.

#include <filesystem>
#include <string>

namespace testsupport {

// "<temporary folder>/kl3_<pid>_<name>".
std::filesystem::path TestTempPath(const std::string& name);

// Removes the temporary folder's "kl3_<pid>_..." folders whose process no longer runs.
void SweepDeadTestFolders();

}  // namespace testsupport
