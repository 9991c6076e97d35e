#pragma once
// When this engine was built, for the log's session banner.

namespace util {

const char* BuildDate();  // "Mmm dd yyyy", the day padded with a blank
const char* BuildTime();  // "hh:mm:ss"

}  // namespace util
