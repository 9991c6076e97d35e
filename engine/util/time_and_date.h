#pragma once
// Day numbers (whole days since 1 January 1970) and date texts for the
// calendar widget and the screen-capture tool.

#include <cstdint>
#include <string>
#include <string_view>

namespace util {

class TimeAndDate {
 public:
  // The local day of a time stamp in seconds, by the zone's standard time
  // (daylight saving is not applied); 0 with a warning for a stamp the system rejects.
  static int32_t LocalDayFromTimeStamp(int64_t timeStamp);
  static int32_t LocalDayToday();
  // The first day of the day's week, which starts on Sunday or on Monday.
  static int32_t WeekStart(int32_t day, bool sundayFirst);
  // 0..11.
  static int32_t MonthOfDay(int32_t day);
  // 1..31.
  static int32_t DayOfMonth(int32_t day);
  // "day<sep>month<sep>year", or month first; plain numbers without leading zeros.
  static std::string FormatDay(int32_t day, bool monthFirst, std::string_view separator);
};

}  // namespace util
