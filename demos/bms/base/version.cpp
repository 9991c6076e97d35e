/*
 * Answers with string literals, which stay valid for the whole run and need no freeing.
 */
#include "demos/bms/base/version.h"

namespace kl3 {

const char* GameTitle() { return "Brindlemoor Saga"; }
const char* SaveName() { return "brindlemoorsaga"; }
const char* CompanyName() { return "vendrel"; }
const char* LogFileName() { return "brindlemoor_saga.log"; }

}  // namespace kl3
