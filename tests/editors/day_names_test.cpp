/*
 * Checks SuggestedDayName, which proposes a name for a day from its month, its day number and the
 * weekday of the month's first day, in holiday or noted-day mode, and PromptDayName, which asks
 * through the input box and stores the answer for gSelectedDay. The suggestions are checked
 * against std::chrono dates, and every weekday rule is checked for every year from 2000 to 2099.
 * The prompt tests install OfferingInputBox through a ServicesScope to record what each prompt
 * offered and to feed it queued answers, then read the log file to see what was written.
 */
#include "editors/day_names.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/text_utils.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

namespace chr = std::chrono;

constexpr int HOLIDAYS = HOLIDAY_MODE_HOLIDAYS;
constexpr int NOTED = HOLIDAY_MODE_NOTED_DAYS;

// Returns the weekday of day 1 by c_encoding, 0 for Sunday to 6 for Saturday, and that is the
// numbering SuggestedDayName takes as its last argument; February 2027 gives 1, a Monday.
int FirstWeekday(int year, int month)
{
    return static_cast<int>(
        chr::weekday(chr::sys_days(chr::year(year) / chr::month(static_cast<unsigned>(month)) / 1)).c_encoding());
}

TEST(DayNameSuggestions, TableOfBothModes)
{
    const struct {
        int mode, year, month, day;
        const char* name;
    } cases[] = {
        // Fixed dates.
        {HOLIDAYS, 2027, 1, 1, "New Year's Day"},
        {NOTED, 2027, 1, 1, "New Year's Day"},
        {HOLIDAYS, 2027, 2, 14, "Valentine's Day"},
        {HOLIDAYS, 2027, 3, 17, "St. Patrick's Day"},
        {NOTED, 2027, 6, 14, "Flag Day"},
        {HOLIDAYS, 2027, 7, 4, "Independence Day"},
        {NOTED, 2027, 10, 31, "Halloween"},
        {HOLIDAYS, 2027, 11, 1, "Office Holiday"},
        {NOTED, 2027, 11, 1, "All Saints' Day"},
        {HOLIDAYS, 2027, 11, 11, "Veteran's Day"},
        {HOLIDAYS, 2027, 12, 24, "Christmas Eve"},
        {HOLIDAYS, 2027, 12, 25, "Christmas Day"},
        {NOTED, 2027, 12, 25, "Christmas"},
        {NOTED, 2027, 12, 31, "New Year's Eve"},
        // No rule: the mode's default.
        {HOLIDAYS, 2027, 8, 9, "Office Holiday"},
        {NOTED, 2027, 8, 9, ""},
        // n-th weekdays. February 2027 starts on a Monday.
        {HOLIDAYS, 2027, 2, 1, "Office Holiday"},
        {HOLIDAYS, 2027, 2, 8, "Office Holiday"},
        {HOLIDAYS, 2027, 2, 15, "President's Day"},
        {NOTED, 2027, 2, 22, "Washington's Birthday"},
        {HOLIDAYS, 2027, 1, 18, "Martin Luther King, Jr. Day"},
        {NOTED, 2027, 5, 9, "Mother's Day"},
        {HOLIDAYS, 2027, 6, 20, "Father's Day"},
        {NOTED, 2027, 9, 6, "Labor Day"},
        {HOLIDAYS, 2027, 11, 25, "Thanksgiving Day"},
        {NOTED, 2027, 11, 25, "Thanksgiving Day"},
        // The last Monday of May: May 2027 starts on a Saturday, May 2029 on a Tuesday.
        {HOLIDAYS, 2027, 5, 31, "Memorial Day"},
        {HOLIDAYS, 2027, 5, 24, "Office Holiday"},
        {NOTED, 2027, 5, 31, "Memorial Day"},
        {HOLIDAYS, 2029, 5, 28, "Memorial Day"},
        {NOTED, 2029, 5, 28, "Memorial Day"},
    };
    // On a failure the message names the mode and the date of the case.
    for (const auto& c : cases)
        EXPECT_EQ(SuggestedDayName(c.mode, c.month, c.day, FirstWeekday(c.year, c.month)), c.name)
            << c.mode << " " << c.year << "-" << c.month << "-" << c.day;
}

TEST(DayNameSuggestions, EveryWeekdayRuleNamesTheDayTheCalendarGivesFrom2000To2099)
{
    using chr::Monday;
    using chr::Sunday;
    using chr::Thursday;
    struct Rule {
        unsigned month;
        chr::weekday day;
        unsigned nth;  // 0: the last of the month
        const char* name;
    };
    const Rule rules[] = {
        {1, Monday, 3, "Martin Luther King, Jr. Day"},
        {2, Monday, 3, "President's Day"},
        {5, Sunday, 2, "Mother's Day"},
        {5, Monday, 0, "Memorial Day"},
        {6, Sunday, 3, "Father's Day"},
        {9, Monday, 1, "Labor Day"},
        {11, Thursday, 4, "Thanksgiving Day"},
    };
    for (int year = 2000; year <= 2099; ++year)
        for (const Rule& r : rules) {
            const chr::year_month ym = chr::year(year) / chr::month(r.month);
            // weekday[last] gives the last such weekday of the month and weekday[n] the n-th one,
            // so expected is the day number the calendar itself assigns, such as 31 for Memorial
            // Day 2027.
            const chr::year_month_day date = r.nth == 0 ? chr::year_month_day(chr::sys_days(ym / r.day[chr::last]))
                                                        : chr::year_month_day(chr::sys_days(ym / r.day[r.nth]));
            const int expected = static_cast<int>(static_cast<unsigned>(date.day()));
            // Dividing by last gives the month's final day, which is its length of 28 to 31 days.
            const int days = static_cast<int>(static_cast<unsigned>((ym / chr::last).day()));
            // Every day of the month is tried in both modes, so a rule has to name exactly its one
            // day; in May 2027 that is day 31 and not the earlier Monday, day 24.
            for (int mode : {HOLIDAYS, NOTED})
                for (int d = 1; d <= days; ++d) {
                    const bool named = SuggestedDayName(mode, static_cast<int>(r.month), d,
                                                        FirstWeekday(year, static_cast<int>(r.month))) == r.name;
                    EXPECT_EQ(named, d == expected) << r.name << " " << year << " day " << d << " mode " << mode;
                }
        }
}

// Records what the box offered.
class OfferingInputBox : public IInputBox {
public:
    // Records the prompt, the title and the offered default, then hands back the next queued
    // answer; once the queue is empty it returns an empty string, which PromptDayName treats as
    // Cancel.
    std::string Ask(const std::string& prompt, const std::string& title, const std::string& defaultText) override
    {
        asked.push_back({prompt, title, defaultText});
        if (answers.empty()) return {};
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
    struct Asked {
        std::string prompt, title, offered;
    };
    // One entry per call, in order, so asked[1] is the second prompt.
    std::vector<Asked> asked;
    std::deque<std::string> answers;
};

class PromptDayNameTest : public ::testing::Test {
protected:
    // December 2027 is the month, so prompts read December dates, and the log sits in the
    // temporary home so Log() sees only this fixture's lines.
    PromptDayNameTest()
    {
        InitCalendarTables(s);
        s.gCurrentMonth = 12;
        s.gCurrentYear = 2027;
        ComputeMonthLayout(s);
        s.gLogFile = home.File("Kesta40.log");
    }

    std::string Log() const { return test::ReadAll(s.gLogFile); }

    // Copies the current services and points their inputBox at the recording box.
    PlatformServices WithBox()
    {
        PlatformServices services = Services();
        services.inputBox = &box;
        return services;
    }

    ScriptedPlatform platform;
    OfferingInputBox box;
    // Declared after platform, so C++ builds it once platform exists, and before home and s, so it
    // is in place before the constructor body runs.
    ServicesScope offering{WithBox()};
    test::TempHome home;
    WorkingState s;
};

TEST_F(PromptDayNameTest, OffersTheSuggestionUnderTheProgramsTitleAndStoresTheAnswerAsTyped)
{
    s.gHolidayFormMode = HOLIDAY_MODE_HOLIDAYS;
    s.gSelectedDay = 25;
    box.answers = {"  Christmas Day  "};
    EXPECT_TRUE(PromptDayName(s));
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].prompt, "Enter the name of the holiday on December 25.");
    EXPECT_EQ(box.asked[0].offered, "Christmas Day");
    EXPECT_EQ(box.asked[0].title, APP_TITLE);
    // The answer is kept with its blanks, and in holiday mode the same day's noted-day text stays
    // empty.
    EXPECT_EQ(s.gHolidayName(25), "  Christmas Day  ");
    EXPECT_TRUE(s.gNotedDayText(25).empty());

    s.gHolidayFormMode = HOLIDAY_MODE_NOTED_DAYS;
    s.gSelectedDay = 3;
    box.answers = {"   "};  // blanks alone are a note
    EXPECT_TRUE(PromptDayName(s));
    EXPECT_EQ(box.asked[1].prompt, "Enter notes for December 3.");
    EXPECT_EQ(box.asked[1].offered, "");
    EXPECT_EQ(s.gNotedDayText(3), "   ");

    const std::string log = Log();
    // Each log line is the action, the date, one space and the answer as typed, ended by CRLF; the
    // noted-day line therefore shows four spaces after "3".
    EXPECT_NE(log.find("Naming the holiday on December 25   Christmas Day  \r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Naming the noted day on December 3    \r\n"), std::string::npos) << log;
}

TEST_F(PromptDayNameTest, AnEmptyAnswerOrCancelStoresAndLogsNothing)
{
    // An empty answer in either mode makes PromptDayName return false and write neither the tables
    // nor the log.
    for (int mode : {HOLIDAYS, NOTED}) {
        s.gHolidayFormMode = mode;
        s.gSelectedDay = 9;
        box.answers = {""};
        EXPECT_FALSE(PromptDayName(s));
    }
    EXPECT_TRUE(s.gHolidayName(9).empty());
    EXPECT_TRUE(s.gNotedDayText(9).empty());
    EXPECT_TRUE(Log().empty());
}

TEST_F(PromptDayNameTest, AskedAgainTheNewAnswerReplacesTheName)
{
    s.gHolidayFormMode = HOLIDAYS;
    s.gSelectedDay = 31;
    box.answers = {"Year end", "Inventory"};
    EXPECT_TRUE(PromptDayName(s));
    // Both answers are for day 31, and the second call overwrites the first name.
    EXPECT_TRUE(PromptDayName(s));
    EXPECT_EQ(s.gHolidayName(31), "Inventory");
}

TEST_F(PromptDayNameTest, ANameWithASeparatorOrControlCharacterIsRefusedAndAskedAgain)
{
    s.gHolidayFormMode = NOTED;
    s.gSelectedDay = 14;
    // The first four answers hold a bar, a line feed, a vertical tab and an escape, each refused
    // before the plain fifth is taken, so the box is asked five times and a refusal message is
    // shown four times.
    box.answers = {"Audit|prep", "Audit\nprep", "Audit\vprep", "Audit\x1b[0mprep", "Audit prep"};
    EXPECT_TRUE(PromptDayName(s));
    ASSERT_EQ(box.asked.size(), 5u);
    EXPECT_EQ(box.asked[1].offered, "Audit|prep");  // what was typed comes back for mending
    // platform.messages records the refusal boxes, each carrying the wrapped refusal text in
    // OK-only exclamation style.
    ASSERT_EQ(platform.messages.asked.size(), 4u);
    for (const auto& m : platform.messages.asked) {
        EXPECT_EQ(m.text, WrapMessage(DAY_NAME_REFUSED_MESSAGE));
        EXPECT_EQ(m.style, MSG_OK_ONLY | MSG_EXCLAMATION);
    }
    EXPECT_EQ(s.gNotedDayText(14), "Audit prep");

    // Giving up after a refusal leaves the day unnamed.
    s.gSelectedDay = 15;
    // The CRLF answer is refused, then the empty answer ends the loop and PromptDayName returns
    // false.
    box.answers = {"a\r\nb", ""};
    EXPECT_FALSE(PromptDayName(s));
    EXPECT_TRUE(s.gNotedDayText(15).empty());
}

}  // namespace
}  // namespace kesta
