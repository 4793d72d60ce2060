/*
 * Tests the daily shift editor: the text shown for a shift, the entries read back from the stored
 * tables, the rule choosing which box gets focus, the checks and the storing done by OK for one
 * weekday, and a visit of the overview ending in keep or discard. RunWeekdayOk questions and
 * checks a WeekdayEntries, stops at the first problem with a box to focus, and otherwise stores
 * the weekday and writes the working file. BeginDailyShiftsVisit comes before the weekday edits,
 * so that DiscardDailyShifts can put memory and the file back and KeepDailyShifts can log the
 * save. A last test carries a full week through the working file and a saved schedule file.
 */
#include "editors/shift_editor.h"

#include <gtest/gtest.h>

#include "core/calendar.h"
#include "core/schedule_file.h"
#include "core/text_utils.h"
#include "platform/scripted_services.h"
#include "tests/editors/shift_fixture.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

// Weekdays count from 0 for Sunday, so 1 is Monday.
constexpr int MONDAY = 1;

class ShiftEditorTest : public ::testing::Test {
protected:
    // The version fields come from the build's constants before anything is saved, and January
    // 2027 is the month.
    ShiftEditorTest()
    {
        InitCalendarTables(s);
        s.gVersionMajor = VERSION_MAJOR;
        s.gVersionMinor = VERSION_MINOR;
        s.gVersionRevision = VERSION_REVISION;
        s.gCurrentMonth = 1;
        s.gCurrentYear = 2027;
        ComputeMonthLayout(s);
        s.gIniFile = home.File("Kesta40.ini");
        s.gLogFile = home.File("Kesta40.log");
    }
    // Log() gives the log's text lines, and Written gives the shift entries the working file holds
    // under one weekday's name.
    std::vector<std::string> Log() const { return test::LogTexts(s.gLogFile); }
    std::vector<std::string> Written(int weekday) const
    {
        return test::FileShifts(s.gIniFile, s.gWeekdayName(weekday));
    }

    ScriptedPlatform platform;
    test::TempHome home;
    WorkingState s;
};

// Builds one weekday's boxes: count is the number of texts, and each staff value is the chosen
// list row, defaulting to 0, which is stored as one agent.
WeekdayEntries Entries(std::vector<std::string> texts, std::vector<int> staff = {})
{
    WeekdayEntries e;
    e.count = static_cast<int>(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        e.text[i] = texts[i];
        e.staff[i] = i < staff.size() ? staff[i] : 0;
    }
    return e;
}

TEST_F(ShiftEditorTest, ShiftLineNamesTheAgentsOnlyWhenMoreThanOne)
{
    // SetWeekday takes agent counts, so only the first shift, with one agent, has no "(xN)"
    // suffix.
    test::SetWeekday(s, MONDAY, {{"9am-11:30am", 1}, {"9am-1pm", 2}, {"9am-1pm", 3}, {"9am-1pm", 4}});
    EXPECT_EQ(ShiftLine(s, MONDAY, 1), "9am-11:30am");
    EXPECT_EQ(ShiftLine(s, MONDAY, 2), "9am-1pm (x2)");
    EXPECT_EQ(ShiftLine(s, MONDAY, 3), "9am-1pm (x3)");
    EXPECT_EQ(ShiftLine(s, MONDAY, 4), "9am-1pm (x4)");
}

TEST_F(ShiftEditorTest, StoredEntriesShowTheShiftsUpToTheCountOnly)
{
    test::SetWeekday(s, MONDAY, {{"8am-noon", 2}, {"noon-4pm", 1}, {"4pm-8pm", 4}});
    // Three shifts are stored and the count lowered to 2, so box 2 comes back empty with
    // NO_STAFF_CHOSEN; staff returns as agents minus one, so 2 agents read back as 1.
    s.gShiftCount.Set(2, MONDAY);
    const WeekdayEntries e = StoredWeekdayEntries(s, MONDAY);
    EXPECT_EQ(e.count, 2);
    EXPECT_EQ(e.text[0], "8am-noon");
    EXPECT_EQ(e.staff[0], 1);
    EXPECT_EQ(e.staff[1], 0);
    EXPECT_EQ(e.text[2], "");
    EXPECT_EQ(e.staff[2], NO_STAFF_CHOSEN);
}

TEST_F(ShiftEditorTest, TheCountRuleFocusesTheLastEmptyBoxShown)
{
    const WeekdayEntries e = Entries({"9am-1pm", "", "1pm-5pm", "", "", "x"});
    // Gives the last empty box among the first n, or -1 if none: for n = 3 that is box 1, and for
    // n = 6 box 5 holds "x", so box 4 is the answer.
    EXPECT_EQ(LastEmptyShiftBox(e, 0), -1);
    EXPECT_EQ(LastEmptyShiftBox(e, 1), -1);
    EXPECT_EQ(LastEmptyShiftBox(e, 3), 1);
    EXPECT_EQ(LastEmptyShiftBox(e, 5), 4);
    EXPECT_EQ(LastEmptyShiftBox(e, 6), 4);
}

// ---- OK's flows ----

struct Message {
    std::string text;
    int style;
};

struct OkCase {
    const char* name;
    WeekdayEntries entries;
    // Answers queued for the message boxes, consumed in the order they are asked.
    std::vector<int> answers;
    std::vector<Message> messages;
    bool stored;
    // -1 when no box is to get focus.
    int focusBox;
    bool selectAll;
    std::vector<std::string> log;
    std::vector<std::string> fileAfter;  // Monday's entries in the working file (when stored)
};

// The zero-shift question defaults to No through button 2, while the time-format question keeps
// Yes as its default.
const int QUESTION_NO_DEFAULT = MSG_YES_NO | MSG_QUESTION | MSG_DEFAULT_BUTTON2;
const int EXCLAMATION_OK = MSG_OK_ONLY | MSG_EXCLAMATION;
const int EXCLAMATION_YES_DEFAULT = MSG_YES_NO | MSG_EXCLAMATION;

// Two paragraphs, each wrapped on its own, joined by a blank line (CRLF CRLF).
std::string TimeFormat(const std::string& ordinal)
{
    return WrapMessage("The time for the " + ordinal +
                       " shift could not be interpreted.  If you use non-standard notation for shift times, you may "
                       "be unable to export the schedule to Microsoft Outlook or Calendar Creator.") +
           "\r\n\r\n" +
           WrapMessage("An acceptable format would be '9am-11:30am'.  Do you want to change the shift time?");
}

std::vector<OkCase> OkCases()
{
    // Only the zero-shift question comes before the saving line, so answering No logs nothing,
    // while every other flow logs "Saving shifts and times" before its checks, refused ones
    // included.
    const std::string zero =
        WrapMessage("If you proceed, no agents will receive shifts on Monday.  Are you sure you want to continue?");
    const std::string saving = "Saving shifts and times for Monday";
    const std::string all = "All times could be interpreted for Monday";
    const std::string notAll = "Not all times could be interpreted for Monday";
    // Order of checks, by the cases: a bar, line break or control character in any box is refused
    // first with the text selected, even after an empty box; next the first empty box is named and
    // focused; a blank-only text counts as unreadable; then an unreadable time asks, with Yes
    // focusing and selecting it, and No storing as typed and logging "Not all times".
    return {
        {"ZeroShiftsAnsweredNoStays",
         Entries({}),
         {ANSWER_NO},
         {{zero, QUESTION_NO_DEFAULT}},
         false,
         -1,
         false,
         {},
         {}},
        {"ZeroShiftsAnsweredYesStoresNone",
         Entries({}),
         {ANSWER_YES},
         {{zero, QUESTION_NO_DEFAULT}},
         true,
         -1,
         false,
         {saving, all},
         {}},
        {"AnEmptySecondShiftIsNamedBeforeAnUnreadableFourth",
         Entries({"9am-1pm", "", "1pm-5pm", "whenever"}),
         {},
         {{WrapMessage("Please fill in the time for the second shift."), EXCLAMATION_OK}},
         false,
         1,
         false,
         {saving},
         {}},
        {"NoToTheTimeFormatQuestionStoresAsTyped",
         Entries({"mornings", "1pm-5pm", ""}, {1, 0, 3}),
         {ANSWER_NO},
         {{TimeFormat("first"), EXCLAMATION_YES_DEFAULT}},
         true,
         -1,
         false,
         {saving, notAll},
         {"mornings|2", "1pm-5pm|1", "|4"}},
        {"YesToTheTimeFormatQuestionSelectsTheText",
         Entries({"9am-1pm", "9-5"}),
         {ANSWER_YES},
         {{TimeFormat("second"), EXCLAMATION_YES_DEFAULT}},
         false,
         1,
         true,
         {saving},
         {}},
        {"ATextOfBlanksIsNotEmpty",
         Entries({"   "}),
         {ANSWER_NO},
         {{TimeFormat("first"), EXCLAMATION_YES_DEFAULT}},
         true,
         -1,
         false,
         {saving, notAll},
         {"   |1"}},
        {"FourShiftsReducedToTwoWriteTwo",
         Entries({"7am-3pm", "3pm-11pm"}, {1, 0}),
         {},
         {},
         true,
         -1,
         false,
         {saving, all},
         {"7am-3pm|2", "3pm-11pm|1"}},
        {"AVerticalBarIsRefused",
         Entries({"9am-1pm", "1pm-5pm|x"}),
         {},
         {{WrapMessage("The time for the second shift may not contain the character \"|\" or a line break.  Please "
                       "change the shift time."),
           EXCLAMATION_OK}},
         false,
         1,
         true,
         {saving},
         {}},
        {"APastedControlCharacterIsRefusedLikeTheBar",
         Entries({"9am-1pm", "1pm-5pm", "5pm-9pm\f"}),
         {},
         {{WrapMessage("The time for the third shift may not contain the character \"|\" or a line break.  Please "
                       "change the shift time."),
           EXCLAMATION_OK}},
         false,
         2,
         true,
         {saving},
         {}},
        {"ALineBreakIsRefusedEvenAfterAnEmptyShift",
         Entries({"", "9am-1pm", "1pm\r\n-5pm"}),
         {},
         {{WrapMessage("The time for the third shift may not contain the character \"|\" or a line break.  Please "
                       "change the shift time."),
           EXCLAMATION_OK}},
         false,
         2,
         true,
         {saving},
         {}},
    };
}

class WeekdayOkTest : public ShiftEditorTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(WeekdayOkTest, AsksChecksAndStores)
{
    const OkCase& c = GetParam();
    // Monday starts with four shifts and Tuesday with one, and untouched is a full copy to compare
    // against when nothing is stored.
    const std::vector<test::ShiftSpec> before = {{"8am-noon", 1}, {"noon-4pm", 2}, {"4pm-8pm", 3}, {"8pm-11pm", 4}};
    test::SetWeekday(s, MONDAY, before);
    test::SetWeekday(s, 2, {{"9am-5pm", 1}});
    const WorkingState untouched = s;
    for (int a : c.answers) platform.messages.QueueAnswer(a);

    const WeekdayOkResult r = RunWeekdayOk(s, MONDAY, c.entries);

    ASSERT_EQ(platform.messages.asked.size(), c.messages.size());
    for (std::size_t i = 0; i < c.messages.size(); ++i) {
        EXPECT_EQ(platform.messages.asked[i].text, c.messages[i].text);
        EXPECT_EQ(platform.messages.asked[i].style, c.messages[i].style);
    }
    EXPECT_EQ(r.stored, c.stored);
    EXPECT_EQ(r.focusBox, c.focusBox);
    EXPECT_EQ(r.selectAll, c.selectAll);
    EXPECT_EQ(Log(), c.log);
    // Dirty only where something was logged, so the zero-shift No leaves gDirty at None.
    EXPECT_EQ(s.gDirty, c.log.empty() ? DirtyState::None : DirtyState::Dirty);
    if (!c.stored) {
        EXPECT_TRUE(s.gShiftCount == untouched.gShiftCount && s.gShiftText == untouched.gShiftText &&
                    s.gShiftStaff == untouched.gShiftStaff);
        // A refused OK writes no working file at all.
        EXPECT_FALSE(test::ReadAll(s.gIniFile).size());
        return;
    }
    EXPECT_EQ(s.gShiftCount(MONDAY), c.entries.count);
    EXPECT_EQ(Written(MONDAY), c.fileAfter);
    // The save writes Tuesday's stored shift as well as Monday's.
    EXPECT_EQ(Written(2), std::vector<std::string>{"9am-5pm|1"});
    // Shifts above the new count keep what they held, in memory only.
    for (int sh = c.entries.count + 1; sh <= 4; ++sh) {
        EXPECT_EQ(s.gShiftText(MONDAY, sh), before[static_cast<std::size_t>(sh - 1)].first);
        // Staff is stored as agents minus one, so a spec of 3 reads back as 2.
        EXPECT_EQ(s.gShiftStaff(MONDAY, sh), before[static_cast<std::size_t>(sh - 1)].second - 1);
    }
}

// Each instance is named after its case so a failure names its flow.
INSTANTIATE_TEST_SUITE_P(Flows, WeekdayOkTest, ::testing::ValuesIn(OkCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShiftEditorTest, AShiftWithNoStaffChosenKeepsItsStoredFigure)
{
    // Three agents are stored as 2; NO_STAFF_CHOSEN in box 0 keeps that 2, while box 1's row 3 is
    // stored as given.
    test::SetWeekday(s, MONDAY, {{"8am-noon", 3}});
    WeekdayEntries e = Entries({"9am-1pm", "1pm-5pm"});
    e.staff[0] = NO_STAFF_CHOSEN;
    e.staff[1] = 3;
    StoreWeekdayShifts(s, MONDAY, e);
    EXPECT_EQ(s.gShiftStaff(MONDAY, 1), 2);
    EXPECT_EQ(s.gShiftStaff(MONDAY, 2), 3);
    EXPECT_EQ(s.gShiftText(MONDAY, 1), "9am-1pm");
}

// ---- A visit of the overview ----

TEST_F(ShiftEditorTest, CancelOfAVisitPutsMemoryAndTheWorkingFileBack)
{
    test::SetWeekday(s, MONDAY, {{"8am-noon", 1}, {"noon-4pm", 2}, {"4pm-8pm", 1}, {"8pm-11pm", 4}});
    // Tuesday holds a third shift above its count from an earlier edit.
    test::SetWeekday(s, 2, {{"9am-5pm", 1}, {"5pm-9pm", 2}, {"9pm-11pm", 3}});
    // Lowering Tuesday's count to 1 leaves shifts 2 and 3 in memory only.
    s.gShiftCount.Set(1, 2);
    SaveSchedule(s, "");
    s.gDirty = DirtyState::Clean;
    const WorkingState before = s;
    const std::string fileBefore = test::ReadAll(s.gIniFile);

    // The visit's starting point is taken here, and each stored RunWeekdayOk after it rewrites the
    // file, as the ASSERT_NE shows.
    BeginDailyShiftsVisit(s);
    ASSERT_TRUE(RunWeekdayOk(s, MONDAY, Entries({"7am-3pm", "3pm-11pm"}, {1, 0})).stored);
    ASSERT_TRUE(RunWeekdayOk(s, 2, Entries({"6am-2pm", "2pm-10pm", "10pm-11pm"}, {3, 3, 3})).stored);
    ASSERT_NE(test::ReadAll(s.gIniFile), fileBefore);
    // Discard restores counts, texts and staff, Tuesday's hidden third shift included, and puts
    // the file back byte for byte, yet gDirty stays Dirty from the stores.
    DiscardDailyShifts(s);

    EXPECT_TRUE(s.gShiftCount == before.gShiftCount);
    EXPECT_TRUE(s.gShiftText == before.gShiftText);
    EXPECT_TRUE(s.gShiftStaff == before.gShiftStaff);
    EXPECT_EQ(s.gShiftText(2, 3), "9pm-11pm");
    EXPECT_EQ(test::ReadAll(s.gIniFile), fileBefore);
    EXPECT_EQ(s.gDirty, DirtyState::Dirty);
    const std::vector<std::string> log = {"Viewing daily shifts and times",
                                          "Saving shifts and times for Monday",
                                          "All times could be interpreted for Monday",
                                          "Saving shifts and times for Tuesday",
                                          "All times could be interpreted for Tuesday",
                                          "Exiting without saving daily shifts and times"};
    EXPECT_EQ(Log(), log);
}

TEST_F(ShiftEditorTest, OkOfAVisitWritesWhatTheEditorWrote)
{
    test::SetWeekday(s, MONDAY, {{"8am-noon", 1}});
    BeginDailyShiftsVisit(s);
    ASSERT_TRUE(RunWeekdayOk(s, MONDAY, Entries({"7am-3pm", "3pm-11pm"}, {1, 0})).stored);
    const std::string written = test::ReadAll(s.gIniFile);
    // Keep leaves the file exactly as the last store wrote it and logs its own closing line.
    KeepDailyShifts(s);
    EXPECT_EQ(test::ReadAll(s.gIniFile), written);
    EXPECT_EQ(Log().back(), "Saving daily shifts and times");
}

TEST_F(ShiftEditorTest, AVisitCancelledAtOnceStillWritesTheWorkingFile)
{
    test::SetWeekday(s, MONDAY, {{"8am-noon", 2}});
    BeginDailyShiftsVisit(s);
    // With no edits, Discard still writes the working file from memory, and gDirty stays None.
    DiscardDailyShifts(s);
    EXPECT_EQ(Written(MONDAY), std::vector<std::string>{"8am-noon|2"});
    EXPECT_EQ(Log(), (std::vector<std::string>{"Viewing daily shifts and times",
                                               "Exiting without saving daily shifts and times"}));
    EXPECT_EQ(s.gDirty, DirtyState::None);
}

// ---- The pattern through the working file and a saved schedule ----

TEST_F(ShiftEditorTest, EveryWeekdaysPatternSurvivesTheWorkingFileAndASavedSchedule)
{
    // Sunday has no shifts, Friday has an empty text, and Saturday mixes non-ASCII text, padding
    // blanks, a comma, a semicolon, an equals sign and brackets, all of which have to come back
    // unchanged.
    const std::vector<std::vector<test::ShiftSpec>> week = {
        {},
        {{"9am-11:30am", 1}, {"11:30am-2pm", 2}},
        {{"7am-3pm", 4}, {"3pm-11pm", 3}, {"11pm-midnight", 1}},
        {{"noon-1pm", 2}},
        {{"6am-8am", 1}, {"8am-10am", 2}, {"10am-noon", 3}, {"noon-2pm", 4}, {"2pm-4pm", 1}, {"4pm-6pm", 2}},
        {{"mornings", 1}, {"", 2}},
        {{"Café 9–5", 3}, {"  late  ", 1}, {"x,y;z=1", 2}, {"[evening]", 1}},
    };
    for (int d = 0; d <= 6; ++d) {
        WeekdayEntries e;
        e.count = static_cast<int>(week[static_cast<std::size_t>(d)].size());
        for (int i = 0; i < e.count; ++i) {
            e.text[static_cast<std::size_t>(i)] = week[static_cast<std::size_t>(d)][static_cast<std::size_t>(i)].first;
            e.staff[static_cast<std::size_t>(i)] =
                week[static_cast<std::size_t>(d)][static_cast<std::size_t>(i)].second - 1;
        }
        // StoreWeekdayShifts stores directly, without RunWeekdayOk's questions, so texts it would
        // ask about go in as they are.
        StoreWeekdayShifts(s, d, e);
    }
    ASSERT_TRUE(SaveSchedule(s, ""));
    s.gScheduleExists = 1;
    const std::string kst = home.File("pattern.kst");
    ASSERT_TRUE(SaveSchedule(s, kst));

    // An empty name loads the working file and kst loads the saved schedule; each must give back
    // every weekday's count, texts and staff.
    for (const std::string& name : {std::string(), kst}) {
        // A fresh state shares only the file paths and the month with s, so whatever it holds
        // comes from the file.
        WorkingState back;
        InitCalendarTables(back);
        back.gIniFile = s.gIniFile;
        back.gLogFile = s.gLogFile;
        back.gCurrentMonth = 1;
        back.gCurrentYear = 2027;
        ASSERT_TRUE(LoadSchedule(back, name)) << name;
        for (int d = 0; d <= 6; ++d) {
            const auto& shifts = week[static_cast<std::size_t>(d)];
            ASSERT_EQ(back.gShiftCount(d), static_cast<int>(shifts.size())) << name << " weekday " << d;
            for (std::size_t i = 0; i < shifts.size(); ++i) {
                const int sh = static_cast<int>(i) + 1;
                EXPECT_EQ(back.gShiftText(d, sh), shifts[i].first) << name << " weekday " << d;
                EXPECT_EQ(back.gShiftStaff(d, sh), shifts[i].second - 1) << name << " weekday " << d;
            }
        }
    }
}

}  // namespace
}  // namespace kesta
