#pragma once
// Test folders "kl3_<pid>_<test>" (tests/util/temp_dir.h) are removed when the
// test ends; a test that dies instead (a sanitizer report, an abort, ctest's
// timeout) runs no destructor. Every test program therefore removes, when it
// starts, the folders of processes that are gone, and a sanitizer report
// removes the dying process's own.

namespace testsupport {

// Removes the temporary folder's "kl3_<pid>_..." folders whose process no longer runs.
void SweepDeadTestFolders();

}  // namespace testsupport
