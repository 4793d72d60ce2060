/*
 * Checks the time-range reader and the ordinal-word helper against tables of inputs. For every
 * case, the reader's two outputs are checked whether it accepts the text or refuses it: accepted
 * text yields zero-padded "hh:mm AM/PM" strings, and refused text leaves both outputs empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/shift_times.h"

namespace kesta {
namespace {

TEST(ShiftTimes, ReadsAndRejects)
{
    // One row per input: whether ParseShiftTimes should accept it, and the exact start and end
    // strings expected afterwards (both empty when it is refused).
    struct Case {
        const char* text;
        bool accepted;
        const char* start;
        const char* end;
    } cases[] = {
        {"9am-11:30am", true, "09:00 AM", "11:30 AM"},
        {"9:00 a.m. - 5:00 p.m.", true, "09:00 AM", "05:00 PM"},
        {"8am-noon", true, "08:00 AM", "12:00 PM"},
        {"noon-5pm", true, "12:00 PM", "05:00 PM"},
        {"12noon-1pm", true, "12:00 PM", "01:00 PM"},
        {"12:00 NOON-1pm", false, "", ""},  // the blank keeps "12:00NOON" from matching
        {"midnight-8am", true, "12:00 AM", "08:00 AM"},
        {"12midnight-1am", true, "12:00 AM", "01:00 AM"},
        {"12am-12:01am", true, "12:00 AM", "12:01 AM"},
        {"11:59am-12pm", true, "11:59 AM", "12:00 PM"},
        {"9am-5pm (late)", true, "09:00 AM", "05:00 PM"},
        {"09:05AM-10PM", true, "09:05 AM", "10:00 PM"},
        {"5pm-midnight", false, "", ""},  // midnight starts the day
        {"11pm-7am", false, "", ""},
        {"9am-9am", false, "", ""},
        {"9-5", false, "", ""},
        {"9 to 5", false, "", ""},
        {"9-11am", false, "", ""},
        {"9am-5", false, "", ""},
        {"9am-12 noon", false, "", ""},  // second time becomes 1212:00
        {"AM shift 9am-1pm", false, "", ""},
        {"", false, "", ""},
        {"13am-2pm", false, "", ""},
        {"0am-2pm", false, "", ""},
        {"9:60am-2pm", false, "", ""},
        {"9:00:30am-2pm", false, "", ""},
        {"9:am-2pm", false, "", ""},
        // The digits of other words join the first time; minutes are read
        // only as two digits, so these are refused rather than read at night.
        {"Shift 2: 9am-5pm", false, "", ""},  // "2:9AM", not 02:09 AM
        {"Shift 12: 9am-5pm", false, "", ""},
        {"Desk 1: 8:30am-4pm", false, "", ""},  // "1:8:30AM"
        {"9:5am-2pm", false, "", ""},
        {"9:005am-2pm", false, "", ""},
    };
    for (const auto& c : cases) {
        // Seeding both outputs with "old" shows that a refusal clears them rather than leaving the
        // caller's earlier values in place.
        std::string start = "old", end = "old";
        // Streaming the input text after each expectation names the failing row, since the loop
        // otherwise reports only the same source line.
        EXPECT_EQ(ParseShiftTimes(c.text, start, end), c.accepted) << c.text;
        EXPECT_EQ(start, c.start) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
    }
}

TEST(ShiftTimes, OrdinalWords)
{
    EXPECT_EQ(OrdinalWord(1), "first");
    // The text overload gives the same word as the number overload for the same value.
    EXPECT_EQ(OrdinalWord("1"), "first");
    EXPECT_EQ(OrdinalWord(6), "sixth");
    EXPECT_EQ(OrdinalWord(9), "ninth");
    EXPECT_EQ(OrdinalWord(11), "first");
    // A fractional count is rounded before the word is chosen, so 2.4 reads as 2.
    EXPECT_EQ(OrdinalWord(2.4), "second");
    EXPECT_EQ(OrdinalWord(2.5), "second");  // rounded half to even
    // Text is read by its leading number, so trailing words such as " shifts" do not stop a match.
    EXPECT_EQ(OrdinalWord("3 shifts"), "third");
    for (const char* none : {"", "abc", "0", "10"}) EXPECT_EQ(OrdinalWord(none), "") << none;
    for (double none : {0.0, 10.0, 20.0, -1.0, -6.0, 1e300}) EXPECT_EQ(OrdinalWord(none), "") << none;
}

}  // namespace
}  // namespace kesta
