// The working state: every shared variable of a running program, in one struct.
//
// Each program's main() makes one and hands it on; tests make fresh ones.
// Functions that compute take the state by reference. Variables keep the names
// the rest of the program knows them by; the loosely typed values of the old
// design are typed here:
//   - flags and counts are int; only a value equal to 1 is a set flag;
//   - texts taken over from files unchanged are std::string (empty = unset);
//   - tables are bounds-checked (core/table.h): reads outside give empty,
//     writes outside are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/table.h"

namespace kesta {

// The slot placeholder the day editor writes for a slot left unfilled on purpose.
inline constexpr const char* LEAVE_EMPTY = "Leave empty";

// The wizard's weekday-page handshake through gSelectedDay.
inline constexpr int DAY_PAGE_DONE = 999;
inline constexpr int DAY_PAGE_BACK = -999;
inline constexpr int DAY_PAGE_ABORT = -777;

// The month grid editor's modes (gHolidayFormMode).
inline constexpr int HOLIDAY_MODE_HOLIDAYS = 0;
inline constexpr int HOLIDAY_MODE_VACATIONS = 1;
inline constexpr int HOLIDAY_MODE_NOTED_DAYS = 2;

// Table bounds.
inline constexpr int MAX_DAY = 31;          // days of a month, 1..31
inline constexpr int MAX_SHIFT = 6;         // shifts of a weekday, 1..6
inline constexpr int MAX_SLOT = 3;          // slots of a shift, 0..3
inline constexpr int SCHEDULE_DAY_HI = 38;  // spare bounds of the grid
inline constexpr int SCHEDULE_SLOT_HI = 4;
inline constexpr int HOLIDAY_FLAG_HI = 37;

// Program identity.
inline constexpr int VERSION_MAJOR = 4;
inline constexpr int VERSION_MINOR = 0;
inline constexpr int VERSION_REVISION = 10;
inline constexpr const char* APP_TITLE = "Kesta for Windows rev 4.0";
inline constexpr const char* SETUP_TITLE = "Kesta for Windows rev 4.0 Setup";
inline constexpr const char* REGISTRY_BASE_KEY = "Software\\Morvane Software\\Kesta for Windows rev 4.0";
inline constexpr const char* NOT_SAVED_TITLE = " [not saved]";

// The unsaved-changes state: nothing to save (start, after New), saved (0), changed (1).
enum class DirtyState { None, Clean, Dirty };

// Engine index, also the position in the main window's engine list.
enum EngineIndex {
    ENGINE_SMART_RANDOM = 0,
    ENGINE_SHUFFLED = 1,
    ENGINE_SERIAL_HORIZONTAL = 2,
    ENGINE_SERIAL_MIXED = 3
};

struct WorkingState {
    WorkingState();

    // ---- AgentTable (1..gAgentCount; element 0 unused) ----
    int gAgentCount = 0;
    Table1<std::string> gAgentLastName;
    Table1<std::string> gAgentFirstName;
    Table1<std::string> gAgentEmail;
    Table1<std::string> gAgentDisplayName;
    Table1<std::string> gAgentFirstDisplayName;
    Table1<int> gNameWork;

    // ---- ShiftTable (weekday 0..6, shift 1..6) ----
    Table1<int> gShiftCount;         // 0..6
    Table2<std::string> gShiftText;  // 0..6, 0..6
    Table2<int> gShiftStaff;         // agents on the shift minus one, 0..3

    // ---- ShiftSnapshot (taken by the daily shifts overview) ----
    Table1<int> gSavedShiftCount;
    Table2<std::string> gSavedShiftText;
    Table2<int> gSavedShiftStaff;

    // ---- CalendarTables ----
    Table1<std::string> gWeekdayName;  // 0..6
    Table1<std::string> gMonthName;    // 0..12
    Table1<int> gMonthStartDay;        // 0..12
    Table1<int> gDaysInMonth;          // 0..12
    int gCurrentMonth = 0;             // working month 1..12 (0 = not set yet)
    int gCurrentYear = 0;
    int gFirstWeekday = 0;
    int gSixWeekMonth = 0;
    std::string gSavedMonth;  // as stored in the working file; empty = unset
    std::string gSavedYear;

    // ---- ScheduleGrid (day 0..38, shift 0..6, slot 0..4) ----
    Table3<std::string> gSchedule;
    int gScheduleExists = 0;

    // ---- DayMarks ----
    Table1<int> gHolidayFlag;           // 0..37
    Table1<std::string> gHolidayName;   // 0..31
    Table1<int> gNotedDayFlag;          // 0..31
    Table1<std::string> gNotedDayText;  // 0..31
    Table2<int> gVacation;              // day 0..31, agent 0..gAgentCount
    Table3<int> gRestriction;           // weekday 0..6, shift 0..6, agent 0..gAgentCount
    int gHasVacations = 0;
    int gHasRestrictions = 0;
    int gHasHolidays = 0;
    int gHasNotedDays = 0;

    // ---- Handshake between the hub and the constraint editors ----
    int gHolidayFormMode = 0;
    int gVacationAgent = 0;
    int gRestrictionAgent = 0;
    int gSelectedDay = 0;

    // ---- TitleSettings (texts exactly as stored) ----
    std::string gCalendarTitle;
    std::string gCalendarNotes;
    std::string gCalendarFont;
    std::string gCalendarCopies;
    std::string gCalendarUseFirstName;
    std::string gCalendarHideTimeText;
    std::string gGridTitle;
    std::string gGridNotes;
    std::string gGridFont;
    std::string gGridCopies;
    std::string gTearsheetFont;
    std::string gTearsheetFontsize;
    std::string gEmailSubject;
    std::string gEmailBody;
    std::string gOutlookSubject;
    std::string gOutlookBody;

    // ---- Settings ----
    // The six report and export boxes of the hub (full calendar, office grid,
    // tearsheet, e-mail, Outlook calendar, Calendar Creator): 0 clear, 1 ticked,
    // 2 greyed. The hub keeps them here; the writer rebuilds gPrinterFormat from them.
    std::array<int, 6> gPrintBoxes{1, 1, 1, 0, 0, 0};
    std::string gPrinterFormat;
    int gSchedulingEngine = ENGINE_SMART_RANDOM;

    // ---- Printing and export state ----
    Table1<std::string> gPrinterFonts;
    // The start left gPrinterFonts to be filled when first needed.
    bool gPrinterFontsPending = false;
    std::string gExportResults;
    // The folder the Calendar Creator file was last saved in during this run
    // (the export's save dialog starts there); empty before the first save.
    std::string gExportFolder;

    // ---- EnvironmentInfo ----
    std::string gMachineName;
    std::string gAccountName;
    std::string gWindowsDir;
    std::string gSystemDir;
    std::string gWindowsDrive;
    std::string gDesktopDir;
    std::string gStartMenuDir;
    std::string gIpAddress;
    std::int64_t gDiskTotalMB = 0;
    std::int64_t gDiskFreeMB = 0;
    std::int64_t gPhysicalMemory = 0;
    bool gIsAdmin = false;
    std::string gWindowsName;
    std::string gWindowsMajor;
    std::string gWindowsMinor;
    std::string gWindowsBuild;
    std::string gWindowsCsd;
    std::string gMapiProfile;
    bool gOutlookInstalled = false;

    // ---- Program identity, files and paths ----
    int gVersionMajor = 0;
    int gVersionMinor = 0;
    int gVersionRevision = 0;
    std::string gAppPath;   // the program folder (help files, the programs)
    std::string gDataPath;  // the data folder (working file, log, registry store, locks)
    std::string gIniFile;
    std::string gLogFile;
    std::string gRegistryBaseKey;
    std::string gCommandLine;  // the text after the program's name
    std::string gExeName;      // the running program's name, upper case, no extension
    Table2<std::string> gRegValueList;
    Table1<std::string> gRegSubkeyList;

    // ---- Engine state ----
    double gAgentsPerMaxDaySlots = 0;
    int gLastBaseAgent = 0;
    int gCalendarAgentIndex = 0;
    int gCalendarDay = 0;
    Table1<double> gAgentScratch;
    Table1<double> gSmartFairShare;
    Table1<double> gSmartWeekendRatio;
    Table1<double> gSmartWeekdayRatio;

    // ---- Agent editor and selection state ----
    int gEditAgentIndex = 0;
    int gAgentEditMode = 0;
    int gAgentListIndex = 0;
    int gFocusPending = 0;
    Table1<int> gEditSavedVacation;
    Table2<int> gEditSavedRestriction;

    // ---- The working file ----
    // The last save of the working file failed, and why: the changes since
    // are only in memory. The person was told at the first failure; a save
    // that works clears it, and closing the program asks while it is set.
    bool gWorkingFileSaveFailed = false;
    std::string gWorkingFileSaveError;
    // The bytes of a working file the reader had to repair (damaged by a
    // crash or a power cut), as they were read: a copy of them is kept beside
    // the file before the program first writes over it. Empty: nothing to keep.
    std::string gDamagedWorkingFile;

    // ---- Main window state ----
    std::string gFileTitle;
    // The folder of the last schedule file opened or saved during this run
    // (the schedule dialogs start there); empty before the first.
    std::string gScheduleFolder;
    int gSaveCompleted = 0;
    int gDateScrollValue = 0;

    // ---- Flags ----
    DirtyState gDirty = DirtyState::None;
    bool gDebugMode = false;
    int gShiftTimeWarnings = 0;
    int gSplashTicks = 0;

    // ---- Scratch ----
    double gScratch = 0;

    // ---- Sizing helpers that keep the invariants of the tables ----
    // Vacation table sized afresh to days 0..31 by agents 0..gAgentCount.
    void ResetVacations();
    // Restriction table sized afresh to 0..6 by 0..6 by agents 0..gAgentCount.
    void ResetRestrictions();
    // Every per-agent name table sized afresh to 0..gAgentCount.
    void ResetAgentTables();
    // Holiday and noted-day flags and texts cleared.
    void ClearDayMarks();
    // Working month's length from gDaysInMonth (0 when no month is set).
    int DaysInWorkingMonth() const { return gDaysInMonth(gCurrentMonth); }
    // Weekday (0 = Sunday) of day d of the working month.
    int WeekdayOfDay(int day) const { return ((day + 6 + gFirstWeekday) % 7 + 7) % 7; }
};

}  // namespace kesta
