/*
 * Moves the working month one step when the date scroll bar changes, asking first when holidays,
 * noted days, vacations or a schedule would be lost. On a step it clears the month's data, saves,
 * recomputes the layout and re-enables the main window.
 */
#include "mainwindow/month_selector.h"

#include "core/calendar.h"
#include "core/hub_window.h"
#include "core/log.h"
#include "core/schedule_file.h"
#include "core/text_utils.h"
#include "platform/services.h"

namespace kesta {

void ClearMonthData(WorkingState& s)
{
    s.ResetVacations();
    s.ClearDayMarks();
    s.gSchedule.Reset();
    s.gHasHolidays = s.gHasNotedDays = s.gHasVacations = 0;
    s.gScheduleExists = 0;
    for (std::string* text : {&s.gCalendarTitle, &s.gGridTitle, &s.gEmailSubject, &s.gEmailBody, &s.gOutlookSubject})
        text->clear();
}

bool MonthScroll(WorkingState& s, int position)
{
    // The position is stored even when the change is refused, so the next difference is measured
    // from it.
    const int difference = position - s.gDateScrollValue;
    s.gDateScrollValue = position;
    if (difference == 0) return false;

    const bool monthData =
        s.gHasHolidays == 1 || s.gHasNotedDays == 1 || s.gHasVacations == 1 || s.gScheduleExists == 1;
    if (monthData &&
        MsgBox(WrapMessage(MONTH_CHANGE_QUESTION), MSG_YES_NO | MSG_EXCLAMATION | MSG_DEFAULT_BUTTON2) != ANSWER_YES)
        return false;

    ClearMonthData(s);
    // A rising scroll value steps back a month: from January 2001 a positive difference gives
    // December 2000.
    if (difference > 0) {
        if (--s.gCurrentMonth < 1) {
            s.gCurrentMonth = 12;
            --s.gCurrentYear;
        }
    } else {
        if (++s.gCurrentMonth > 12) {
            s.gCurrentMonth = 1;
            ++s.gCurrentYear;
        }
    }
    WriteLog(s,
             "Changing the present month to " + s.gMonthName(s.gCurrentMonth) + " " + std::to_string(s.gCurrentYear));
    SaveSchedule(s, "");
    ComputeMonthLayout(s);
    Hub().EnableMainWindow();
    return true;
}

}  // namespace kesta
