// Day numbers by the zone's standard time, calendar fields of a day, week starts and day texts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "engine/util/time_and_date.h"
#include "log_capture.h"

namespace {

using namespace std::chrono;
using util::TimeAndDate;

// Checks day numbers counted from 1 January 1970, with std::chrono's calendar supplying most
// expected values independently of the tested code. DayOf and StampOf build days and seconds
// without regard to any time zone, and Zone then selects the zone in which a stamp is converted.
// The month, week and text tests start from day numbers and set no zone. TZ belongs to the whole
// process, so ZoneTest saves it before each of its tests and restores it afterwards.
int32_t DayOf(year_month_day d) { return static_cast<int32_t>(sys_days(d).time_since_epoch().count()); }

// The hour and minute are universal time, whatever TZ says: 1 January 1970, 1:02 gives 3720.
int64_t StampOf(year_month_day d, int hour, int minute) {
  return duration_cast<seconds>((sys_days(d) + hours(hour) + minutes(minute)).time_since_epoch()).count();
}

// Runs a test under a given time zone and puts the old one back.
class ZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is copied because a later setenv may invalidate what getenv returned. An empty
    // optional means TZ was not set, which differs from set to an empty text.
    if (const char* tz = std::getenv("TZ")) saved = tz;
  }
  void TearDown() override {
    if (saved) setenv("TZ", saved->c_str(), 1);
    else unsetenv("TZ");
    // The C library may keep using the old zone until tzset reads the changed variable.
    tzset();
  }
  static void Zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  std::optional<std::string> saved;
};

TEST_F(ZoneTest, LocalDayFollowsTheStandardOffset) {
  // The rule is spelled out, so no zone database is needed: five hours behind universal time, with
  // summer time from the second Sunday in March to the first in November. On 1 July, 4:30
  // universal less five hours is 23:30 on 30 June.
  constexpr const char* kEastern = "EST5EDT,M3.2.0,M11.1.0";
  struct Case {
    const char* zone;
    // The eight added seconds make 2^31, the first count beyond a signed 32-bit value, and the
    // sixteen make 2^32, the first beyond an unsigned one.
    int64_t stamp;
    int32_t day;
  };
  const Case cases[] = {
      {"UTC0", StampOf(2024y / 3 / 1, 23, 59), DayOf(2024y / 3 / 1)},
      // Nine hours ahead: 15:30 universal is already the next local day.
      {"JST-9", StampOf(2024y / 3 / 1, 15, 30), DayOf(2024y / 3 / 2)},
      {"JST-9", StampOf(2024y / 3 / 1, 14, 59), DayOf(2024y / 3 / 1)},
      // 00:30 summer time is 23:30 standard time: still the day before.
      {kEastern, StampOf(2024y / 7 / 1, 4, 30), DayOf(2024y / 6 / 30)},
      {kEastern, StampOf(2024y / 7 / 1, 5, 30), DayOf(2024y / 7 / 1)},
      {kEastern, StampOf(2024y / 1 / 15, 4, 59), DayOf(2024y / 1 / 14)},
      // Past the 32-bit second count.
      {"UTC0", StampOf(2038y / 1 / 19, 3, 14) + 8, DayOf(2038y / 1 / 19)},
      {"UTC0", StampOf(2106y / 2 / 7, 6, 28) + 16, DayOf(2106y / 2 / 7)},
      {kEastern, StampOf(2100y / 1 / 1, 4, 0), DayOf(2099y / 12 / 31)},
  };
  for (const Case& c : cases) {
    Zone(c.zone);
    EXPECT_EQ(TimeAndDate::LocalDayFromTimeStamp(c.stamp), c.day) << c.zone << " " << c.stamp;
  }
}

TEST_F(ZoneTest, TodayIsTheDayOfTheCurrentTime) {
  Zone("JST-9");
  const int32_t before = TimeAndDate::LocalDayFromTimeStamp(std::time(nullptr));
  const int32_t today = TimeAndDate::LocalDayToday();
  EXPECT_GE(today, before);
  EXPECT_LE(today, before + 1);  // midnight may pass in between
  // If both calls failed and gave 0, the two checks above would still pass; this one would not.
  EXPECT_GT(today, DayOf(2024y / 1 / 1));
}

TEST(TimeAndDate, RejectedStampGivesZeroWithAWarning) {
  testutil::LogCapture log;
  // The year of this stamp does not fit the int in struct tm. The result 0 is also the valid day 1
  // January 1970, so only the warning tells the two apart.
  EXPECT_EQ(TimeAndDate::LocalDayFromTimeStamp(std::numeric_limits<int64_t>::max()), 0);
  EXPECT_EQ(log.Count(util::MSG_WARNING, "Invalid timestamp in TimeAndDate::LocalDayFromTimeStamp"), 1);
}

TEST(TimeAndDate, MonthAndDayOfMonthMatchTheCalendar) {
  // Before 1970, around 2038 and far beyond.
  for (int32_t start : {-800, 0, 24000, 60000}) {
    // 1500 days are more than four years, and each of the four spans includes a 29 February. The
    // first span also crosses from negative day numbers to positive ones.
    for (int32_t day = start; day < start + 1500; ++day) {
      const year_month_day ymd{sys_days{days{day}}};
      // Months count from 0 but days of the month from 1, so day 0 gives 0 and 1.
      ASSERT_EQ(TimeAndDate::MonthOfDay(day), static_cast<int32_t>(static_cast<unsigned>(ymd.month())) - 1) << day;
      ASSERT_EQ(TimeAndDate::DayOfMonth(day), static_cast<int32_t>(static_cast<unsigned>(ymd.day()))) << day;
    }
  }
}

TEST(TimeAndDate, WeekStartsOnSundayOrMonday) {
  // Three full weeks bring up each weekday three times, whichever one the range starts on.
  for (int32_t day = DayOf(2038y / 1 / 1); day < DayOf(2038y / 1 / 1) + 21; ++day) {
    const int32_t sunday = TimeAndDate::WeekStart(day, true);
    const int32_t monday = TimeAndDate::WeekStart(day, false);
    EXPECT_EQ(weekday{sys_days{days{sunday}}}, Sunday) << day;
    EXPECT_EQ(weekday{sys_days{days{monday}}}, Monday) << day;
    // Together with the weekday check, this range leaves just one possible answer: the last Sunday
    // on or before the day.
    EXPECT_TRUE(sunday <= day && day - sunday < 7) << day;
    EXPECT_TRUE(monday <= day && day - monday < 7) << day;
  }
  // A Sunday ends a Monday week: its start is six days back.
  const int32_t sunday = DayOf(2024y / 3 / 10);
  EXPECT_EQ(TimeAndDate::WeekStart(sunday, false), DayOf(2024y / 3 / 4));
  EXPECT_EQ(TimeAndDate::WeekStart(sunday, true), sunday);
}

TEST(TimeAndDate, FormatDayOrdersFieldsWithoutLeadingZeros) {
  struct Case {
    int32_t day;
    // Swaps only the first two fields, the year staying last: 5 March 2024 is 3.5.2024 when true
    // and 5.3.2024 when false.
    bool monthFirst;
    const char* separator;
    const char* text;
  };
  const Case cases[] = {
      {0, true, "/", "1/1/1970"},
      {DayOf(2024y / 3 / 5), false, ".", "5.3.2024"},
      {DayOf(2024y / 3 / 5), true, ".", "3.5.2024"},
      {DayOf(2040y / 12 / 31), true, " - ", "12 - 31 - 2040"},
      {DayOf(2040y / 12 / 31), false, "", "31122040"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeAndDate::FormatDay(c.day, c.monthFirst, c.separator), c.text);
}

}  // namespace
