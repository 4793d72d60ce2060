#include "core/legacy_import.h"

#include "core/title_keys.h"

#include <string>
#include <vector>

#include "core/convert.h"
#include "core/log.h"
#include "core/schedule_file.h"
#include "core/startup.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "platform/services.h"

namespace kesta {

namespace {

// The warning about a missing working file, naming the folder it was looked
// for in: the data folder.
std::string IniNotFoundMessage(const std::string& folder)
{
    return "The Kesta for Windows configuration file, Kesta40.ini, could not be found in the data folder " + folder +
           ".  The program will still run, but some configuration data may be lost.";
}

// The keys of the old configuration, in the order they are erased.
const char* const OLD_KEYS[] = {"\\Agents",   "\\Log",    "\\Holidays", "\\Noted Days", "\\Restrictions",
                                "\\Settings", "\\Shifts", "\\Titles",   "\\Vacations"};

std::string BaseKey(const WorkingState& s)
{
    return s.gRegistryBaseKey.empty() ? std::string(REGISTRY_BASE_KEY) : s.gRegistryBaseKey;
}

// A number the old store keeps in a name or a text: its leading number, 0
// when it does not begin with one.
int OldNumber(const std::string& text)
{
    return static_cast<int>(BankersRound(LeadingNumber(text)));
}

// A text value of the old store, as the state keeps text read from a file:
// control characters as blanks.
std::string TextValue(const RegistryStore& store, const std::string& key, const std::string& name)
{
    return BlankControlCharacters(store.ReadString(HKEY_LOCAL_MACHINE, key, name));
}

bool InRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

int MonthLength(int month, int year)
{
    static const int DAYS[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return InRange(month, 1, 12) ? DAYS[month] : 0;
}

// The old store kept a month without its year. The year taken puts that month
// last at or before the month the program is about to work on: without a year
// nothing tells a month planned ahead from one long over, so only the month
// about to be worked on keeps its marks, and any other is cleared as stale.
int YearForMonth(int month)
{
    const LocalDateTime today = Now();
    const int next = today.year * 12 + today.month;  // (year, month + 1) counted from month 0
    return (next - (month - 1)) / 12;
}

// Writes the working file from what was taken over; false when it could not
// be written. The old month's marks are written under that month, so the
// start-up keeps them when it is the month about to be worked on and clears
// them as for any month that is over when it is not; without a month they
// could not be written at all.
bool SaveTakenOver(WorkingState& s)
{
    const int month = OldNumber(s.gSavedMonth);
    if (!InRange(month, 1, 12) || !StrictWholeNumber(s.gSavedMonth)) return SaveSchedule(s, "");
    const int year = YearForMonth(month);
    const int keptMonth = s.gCurrentMonth, keptYear = s.gCurrentYear, keptDays = s.gDaysInMonth(month);
    s.gCurrentMonth = month;
    s.gCurrentYear = year;
    s.gDaysInMonth.Set(MonthLength(month, year), month);
    s.gSavedYear = std::to_string(year);
    const bool saved = SaveSchedule(s, "");
    s.gCurrentMonth = keptMonth;
    s.gCurrentYear = keptYear;
    s.gDaysInMonth.Set(keptDays, month);
    return saved;
}

}  // namespace

void ImportLegacySettings(WorkingState& s, const RegistryStore& store)
{
    const std::string base = BaseKey(s);

    // Agents, in the order of their numbers; a gap reads as an agent with empty names.
    s.gAgentCount = RegListSubkeys(s, store, HKEY_LOCAL_MACHINE, base + "\\Agents");
    s.ResetAgentTables();
    s.ResetRestrictions();
    s.gHasRestrictions = 0;
    for (int i = 1; i <= s.gAgentCount; ++i) {
        const std::string key = base + "\\Agents\\" + std::to_string(i);
        s.gAgentLastName.Set(TextValue(store, key, "Last Name"), i);
        s.gAgentFirstName.Set(TextValue(store, key, "First Name"), i);
        s.gAgentEmail.Set(TextValue(store, key, "Email"), i);
    }

    // Shifts of each weekday. A weekday holds at most six shifts.
    for (int d = 0; d <= 6; ++d) {
        const std::string dayKey = base + "\\Shifts\\" + std::to_string(d);
        int count = RegListSubkeys(s, store, HKEY_LOCAL_MACHINE, dayKey);
        if (count > MAX_SHIFT) count = MAX_SHIFT;
        s.gShiftCount.Set(count, d);
        for (int sh = 1; sh <= count; ++sh) {
            const std::string key = dayKey + "\\" + std::to_string(sh);
            s.gShiftText.Set(TextValue(store, key, "Text"), d, sh);
            // Agents on the shift, stored less one; no figure (or none above 0)
            // means one agent, as the working file's reader takes it.
            const int perShift = OldNumber(store.ReadString(HKEY_LOCAL_MACHINE, key, "Per Shift"));
            s.gShiftStaff.Set(perShift > 0 ? perShift - 1 : 0, d, sh);
        }
    }

    // Restrictions: a subkey per weekday below each agent, a value per shift.
    for (int a = 1; a <= s.gAgentCount; ++a) {
        const std::string agentKey = base + "\\Restrictions\\" + std::to_string(a);
        const int days = RegListSubkeys(s, store, HKEY_LOCAL_MACHINE, agentKey);
        std::vector<std::string> weekdays;
        for (int i = 1; i <= days; ++i) weekdays.push_back(s.gRegSubkeyList(i));
        for (const auto& w : weekdays) {
            const int weekday = OldNumber(w);
            const int shifts = RegListValues(s, store, HKEY_LOCAL_MACHINE, agentKey + "\\" + w);
            for (int i = 1; i <= shifts; ++i) {
                const int shift = OldNumber(s.gRegValueList(1, i));
                if (!InRange(weekday, 0, 6) || !InRange(shift, 0, MAX_SHIFT)) continue;
                s.gRestriction.Set(1, weekday, shift, a);
                s.gHasRestrictions = 1;
            }
        }
    }

    // Report boxes and engine.
    const std::string settings = base + "\\Settings";
    std::string format = store.ReadString(HKEY_LOCAL_MACHINE, settings, "Printer Format");
    if (format.size() != 6) format = "111000";
    int engine = OldNumber(store.ReadString(HKEY_LOCAL_MACHINE, settings, "Scheduling Engine"));
    if (engine < ENGINE_SMART_RANDOM || engine > ENGINE_SERIAL_MIXED) engine = ENGINE_SMART_RANDOM;
    s.gPrinterFormat = format;
    for (std::size_t i = 0; i < s.gPrintBoxes.size(); ++i)
        if (format[i] >= '0' && format[i] <= '2') s.gPrintBoxes[i] = format[i] - '0';
    s.gSchedulingEngine = engine;
}

void ImportLegacyMonthData(WorkingState& s, const RegistryStore& store)
{
    const std::string base = BaseKey(s);
    s.ResetVacations();
    s.gHasNotedDays = s.gHasHolidays = s.gHasVacations = 0;
    s.ClearDayMarks();

    const int holidays = RegListValues(s, store, HKEY_LOCAL_MACHINE, base + "\\Holidays");
    for (int i = 1; i <= holidays; ++i) {
        const int day = OldNumber(s.gRegValueList(1, i));
        if (!InRange(day, 1, MAX_DAY)) continue;
        s.gHolidayFlag.Set(1, day);
        s.gHolidayName.Set(BlankControlCharacters(s.gRegValueList(2, i)), day);
        s.gHasHolidays = 1;
    }

    for (int d = 1; d <= MAX_DAY; ++d) {
        const int n = RegListValues(s, store, HKEY_LOCAL_MACHINE, base + "\\Vacations\\" + std::to_string(d));
        for (int i = 1; i <= n; ++i) {
            const int agent = OldNumber(s.gRegValueList(1, i));
            if (!InRange(agent, 1, s.gAgentCount)) continue;
            s.gVacation.Set(1, d, agent);
            s.gHasVacations = 1;
        }
    }

    const int noted = RegListValues(s, store, HKEY_LOCAL_MACHINE, base + "\\Noted Days");
    for (int i = 1; i <= noted; ++i) {
        const int day = OldNumber(s.gRegValueList(1, i));
        if (!InRange(day, 1, MAX_DAY)) continue;
        s.gNotedDayFlag.Set(1, day);
        s.gNotedDayText.Set(BlankControlCharacters(s.gRegValueList(2, i)), day);
        s.gHasNotedDays = 1;
    }

    for (const auto& t : kTitleKeys) s.*(t.value) = TextValue(store, base + "\\Titles", t.key);
    s.gSavedMonth = store.ReadString(HKEY_LOCAL_MACHINE, base + "\\Settings", "Current Month");

    if (!IsWizardName(s.gExeName))
        for (const auto& d : kTitleDefaults) {
            std::string& v = s.*(d.value);
            if (v.empty() || (d.value == &WorkingState::gTearsheetFontsize && v == "0")) v = d.text;
        }
}

bool LegacyConfigurationPresent(const WorkingState& s, const RegistryStore& store)
{
    // Recognised by its data: the current version keeps only its Settings key
    // here (and the rights test may leave a Test key behind after a crash).
    const std::string base = BaseKey(s);
    if (!store.ReadString(HKEY_LOCAL_MACHINE, base, LEGACY_IMPORT_MARKER).empty()) return false;
    return store.KeyExists(HKEY_LOCAL_MACHINE, base + "\\Agents") ||
           store.KeyExists(HKEY_LOCAL_MACHINE, base + "\\Shifts");
}

void CheckConfiguration(WorkingState& s, const RegistryStore& store)
{
    const std::string base = BaseKey(s);
    if (LegacyConfigurationPresent(s, store)) {
        // The marker goes first: once the working file holds the old data, a
        // second takeover would overwrite whatever the user changed since,
        // whether or not the old keys can be erased below. When even the
        // marker cannot be stored, only a missing working file lets the
        // takeover run.
        const std::string version = std::to_string(s.gVersionMajor) + "." + std::to_string(s.gVersionMinor) + "." +
                                    std::to_string(s.gVersionRevision);
        const bool marked = store.WriteString(HKEY_LOCAL_MACHINE, base, LEGACY_IMPORT_MARKER, version);
        if (marked || !FileExists(s.gIniFile)) {
            WriteLog(s, "Found version of software predating 4.0.7");
            ImportLegacySettings(s, store);
            ImportLegacyMonthData(s, store);
            if (SaveTakenOver(s)) {
                WriteLog(s, "Erasing previous configuration data in registry");
                for (const char* key : OLD_KEYS) store.DeleteTree(HKEY_LOCAL_MACHINE, base + key);
                for (const char* key : OLD_KEYS) store.DeleteKey(HKEY_LOCAL_MACHINE, base + key);
            } else {
                // The old keys are the only copy of the configuration until
                // the working file holds it: keep them, and try again next time.
                store.DeleteValue(HKEY_LOCAL_MACHINE, base, LEGACY_IMPORT_MARKER);
            }
        }
    }

    if (!FileExists(s.gIniFile) && !IsWizardName(s.gExeName)) {
        WriteLog(s, "INI file not found at " + s.gIniFile);
        MsgBox(WrapMessage(IniNotFoundMessage(FolderFromPath(s.gIniFile))), MSG_OK_ONLY | MSG_CRITICAL);
    }
}

void CheckConfiguration(WorkingState& s)
{
    CheckConfiguration(s, DefaultRegistry());
}

}  // namespace kesta
