/*
 * Returns the date and time at which this source was compiled.
 */
#include "engine/util/build_info.h"

namespace util {

const char* BuildDate() { return __DATE__; }
const char* BuildTime() { return __TIME__; }

}  // namespace util
