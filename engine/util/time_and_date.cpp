#include "engine/util/time_and_date.h"

#include <ctime>
#include <limits>

#include "engine/util/logger.h"

namespace util {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Universal calendar fields a little after the day's midnight, so that a
// rounding of the day's start cannot land on the day before.
std::tm UniversalFieldsOfDay(int32_t day) {
  const time_t t = static_cast<time_t>(static_cast<int64_t>(day) * kSecondsPerDay + 10);
  std::tm fields{};
  if (!gmtime_r(&t, &fields)) fields = std::tm{};
  return fields;
}

}  // namespace

int32_t TimeAndDate::LocalDayFromTimeStamp(int64_t timeStamp) {
  const time_t t = static_cast<time_t>(timeStamp);
  std::tm local{};
  std::tm universal{};
  if (!localtime_r(&t, &local) || !gmtime_r(&t, &universal)) {
    KL3_LOG(MSG_WARNING, "Invalid timestamp in TimeAndDate::LocalDayFromTimeStamp");
    return 0;
  }
  const int64_t a = static_cast<int64_t>(mktime(&local));
  // The universal fields read back as local standard time: a - b is the
  // zone's standard offset from universal time.
  universal.tm_isdst = 0;
  const int64_t b = static_cast<int64_t>(mktime(&universal));
  const int64_t day = (timeStamp + a - b) / kSecondsPerDay;
  if (day < std::numeric_limits<int32_t>::min() || day > std::numeric_limits<int32_t>::max()) {
    KL3_LOG(MSG_WARNING, "Invalid timestamp in TimeAndDate::LocalDayFromTimeStamp");
    return 0;
  }
  return static_cast<int32_t>(day);
}

int32_t TimeAndDate::LocalDayToday() { return LocalDayFromTimeStamp(static_cast<int64_t>(std::time(nullptr))); }

int32_t TimeAndDate::WeekStart(int32_t day, bool sundayFirst) {
  const int32_t weekday = UniversalFieldsOfDay(day).tm_wday;  // 0 = Sunday
  if (sundayFirst) return day - weekday;
  return day - (weekday == 0 ? 6 : weekday - 1);
}

int32_t TimeAndDate::MonthOfDay(int32_t day) { return UniversalFieldsOfDay(day).tm_mon; }

int32_t TimeAndDate::DayOfMonth(int32_t day) { return UniversalFieldsOfDay(day).tm_mday; }

std::string TimeAndDate::FormatDay(int32_t day, bool monthFirst, std::string_view separator) {
  const std::tm fields = UniversalFieldsOfDay(day);
  const int32_t first = monthFirst ? fields.tm_mon + 1 : fields.tm_mday;
  const int32_t second = monthFirst ? fields.tm_mday : fields.tm_mon + 1;
  std::string text;
  text += std::to_string(first);
  text += separator;
  text += std::to_string(second);
  text += separator;
  text += std::to_string(static_cast<int64_t>(fields.tm_year) + 1900);
  return text;
}

}  // namespace util
