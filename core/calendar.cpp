#include "core/calendar.h"

#include <array>

namespace kesta {

namespace {

constexpr std::array<const char*, 7> WEEKDAY_NAMES = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> MONTH_NAMES = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
constexpr std::array<int, 12> MONTH_START_DAY = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::array<int, 12> DAYS_IN_MONTH = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

long long FloorDiv(long long a, long long b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
long long FloorMod(long long a, long long b)
{
    return a - FloorDiv(a, b) * b;
}

}  // namespace

void InitCalendarTables(WorkingState& s)
{
    for (int d = 0; d < 7; ++d) s.gWeekdayName.Set(WEEKDAY_NAMES[d], d);
    for (int m = 1; m <= 12; ++m) {
        s.gMonthName.Set(MONTH_NAMES[m - 1], m);
        s.gMonthStartDay.Set(MONTH_START_DAY[m - 1], m);
        s.gDaysInMonth.Set(DAYS_IN_MONTH[m - 1], m);
    }
}

bool IsLeapYear(long long year)
{
    return FloorMod(year, 4) == 0 && (FloorMod(year, 100) != 0 || FloorMod(year, 400) == 0);
}

int GregorianWeekday(long long year, int month, int day)
{
    // Days since 1 March of year 0 (proleptic Gregorian), counting from March
    // so that the leap day falls at the end of the counted year.
    const long long y = month <= 2 ? year - 1 : year;
    const long long era = FloorDiv(y, 400);
    const long long yoe = y - era * 400;                          // 0..399
    const int mp = (month + 9) % 12;                              // March = 0
    const long long doy = (153 * mp + 2) / 5 + day - 1;           // 0..365
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // 0..146096
    const long long days = era * 146097 + doe;                    // 1 March 0000 = 0
    // 1 March 0000 was a Wednesday.
    return static_cast<int>(FloorMod(days + 3, 7));
}

void ComputeMonthLayout(WorkingState& s)
{
    // The Gregorian calendar, for every year: the simple four-year rule of old
    // gives February 2100 a 29th day and shifts every weekday after it.
    const long long y = s.gCurrentYear;
    const int m = s.gCurrentMonth;
    s.gDaysInMonth.Set(IsLeapYear(y) ? 29 : 28, 2);
    if (m < 1 || m > 12) {
        // No working month (yet): nothing to lay out.
        s.gFirstWeekday = 0;
        s.gSixWeekMonth = 0;
        return;
    }
    s.gFirstWeekday = GregorianWeekday(y, m, 1);
    // Day d sits in cell gFirstWeekday + d - 1; cells 35 and 36 are the sixth row.
    s.gSixWeekMonth = s.gFirstWeekday + s.gDaysInMonth(m) > 35 ? 1 : 0;
}

}  // namespace kesta
