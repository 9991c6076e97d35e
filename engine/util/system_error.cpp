/*
 * Turns an error number into a name and a class from a table and hands them to one registered
 * callback, or keeps the error pending until Update raises it again. Both ways run through
 * TriggerError, which also logs, and share a single Manager. Its fields are plain and unlocked, so
 * the calls belong on one thread.
 */
#include "engine/util/system_error.h"

#include "engine/util/logger.h"

namespace {

struct ErrorKind {
  const char* name;
  int32_t errorClass;
};

// The kind is the index into this table, so the order of the rows matters. Kinds 0 to 17 are
// listed; kNoError, 19, lies outside.
constexpr ErrorKind kErrorKinds[] = {
    {"DISC_NO_DISC", 2},
    {"DISC_WRONG_DISC", 2},
    {"DISC_RETRY_ERROR", 2},
    {"DISC_FATAL_ERROR", 3},
    {"WIIMOTE_ERROR", 0},
    {"WIIMOTE_BATTERY_LOW", 0},
    {"WIIMOTE_CONNECTION_LOST", 0},
    {"WIIMOTE_SIMPLE_PAIRING", 0},
    {"WIISAVE_INSUFFICIENT_SPACE", 1},
    {"WIISAVE_INSUFFICIENT_INODE", 1},
    {"WIISAVE_DATA_CORRUPT", 1},
    {"WIISAVE_BANNER_CORRUPT", 1},
    {"WIISAVE_MEMORY_CORRUPT", 4},
    {"WIISAVE_ERROR_UNKNOWN", 3},
    {"WIISAVE_UPDATE", 0},
    {"WIISAVE_NO_ACCESS", 0},
    {"WIISAVE_INVALID_ACCESS", 0},
    {"ONLINE_NO_SERVER", 0},
};
constexpr int32_t kKindCount = static_cast<int32_t>(sizeof(kErrorKinds) / sizeof(kErrorKinds[0]));

struct Manager {
  SystemErrorManager::Callback callback = nullptr;
  void* user = nullptr;
  bool busy = false;
  int32_t pending = SystemErrorManager::kNoError;
};

Manager& Instance() {
  static Manager manager;
  return manager;
}

}  // namespace

const char* SystemErrorManager::ErrorName(int32_t kind) {
  return kind >= 0 && kind < kKindCount ? kErrorKinds[kind].name : "unknown";
}

int32_t SystemErrorManager::ErrorClass(int32_t kind) {
  return kind >= 0 && kind < kKindCount ? kErrorKinds[kind].errorClass : 0;
}

// An error already pending reaches a new callback at the next Update, not here.
void SystemErrorManager::SetCallback(Callback callback, void* user) {
  Manager& m = Instance();
  m.callback = callback;
  m.user = user;
}

bool SystemErrorManager::TriggerError(int32_t kind) {
  Manager& m = Instance();
  // An error raised from inside the callback does not recurse.
  if (m.busy) return true;
  // While this is set, a nested call returns true without logging or keeping its kind.
  m.busy = true;
  const char* name = ErrorName(kind);
  KL3_LOG(MSG_FATAL, "Error encountered : (", kind, ") ", name);
  bool result = true;
  if (m.callback) {
    result = m.callback(kind, name, ErrorClass(kind), m.user);
  } else {
    // There is one slot: a newer error replaces the one still waiting.
    m.pending = kind;
  }
  m.busy = false;
  return result;
}

void SystemErrorManager::Update() {
  Manager& m = Instance();
  if (m.pending == kNoError) return;
  // Taken off before it is raised again: a callback handles it once, and
  // without one TriggerError leaves it pending for the next frame.
  const int32_t kind = m.pending;
  m.pending = kNoError;
  TriggerError(kind);
}
