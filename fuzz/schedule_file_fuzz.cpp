// Fuzz target: opening a schedule file or the working file made of arbitrary
// bytes, and the previous version's field reader. Whatever the file holds,
// the state must stay within the bounds the rest of the program relies on,
// hold no control character in a text, and save to a file that the reader
// (and start-up's check of the working file) takes whole again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/previous_version_import.h"
#include "core/schedule_file.h"
#include "core/text_utils.h"
#include "core/title_keys.h"
#include "core/utf8.h"
#include "core/working_state.h"

using namespace kesta;

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

void CheckBounds(const WorkingState& s)
{
    Check(s.gAgentCount >= 0);
    Check(s.gAgentLastName.Upper() == s.gAgentCount && s.gAgentEmail.Upper() == s.gAgentCount);
    Check(s.gVacation.Upper(1) == s.gAgentCount && s.gRestriction.Upper(2) == s.gAgentCount);
    for (int d = 0; d <= 6; ++d) {
        Check(s.gShiftCount(d) >= 0 && s.gShiftCount(d) <= MAX_SHIFT);
        for (int sh = 0; sh <= MAX_SHIFT; ++sh) Check(s.gShiftStaff(d, sh) >= 0 && s.gShiftStaff(d, sh) <= MAX_SLOT);
    }
    Check(s.gSchedulingEngine >= 0 && s.gSchedulingEngine <= 3);
    for (int b : s.gPrintBoxes) Check(b >= 0 && b <= 2);
    Check(CodePointCount(s.gPrinterFormat) == 6);
    for (int d = 32; d <= SCHEDULE_DAY_HI; ++d)
        for (int sh = 0; sh <= MAX_SHIFT; ++sh)
            for (int k = 0; k <= SCHEDULE_SLOT_HI; ++k) Check(s.gSchedule(d, sh, k).empty());
    Check(s.gHasHolidays == 0 || s.gHasHolidays == 1);
}

void CheckTexts(const WorkingState& s)
{
    for (int i = 0; i <= s.gAgentCount; ++i)
        Check(!HoldsControlCharacter(s.gAgentLastName(i)) && !HoldsControlCharacter(s.gAgentFirstName(i)) &&
              !HoldsControlCharacter(s.gAgentEmail(i)));
    for (int d = 0; d <= 6; ++d)
        for (int sh = 0; sh <= MAX_SHIFT; ++sh) Check(!HoldsControlCharacter(s.gShiftText(d, sh)));
    for (int d = 0; d <= HOLIDAY_FLAG_HI; ++d)
        Check(!HoldsControlCharacter(s.gHolidayName(d)) && !HoldsControlCharacter(s.gNotedDayText(d)));
    for (const auto& t : kTitleKeys) Check(!HoldsControlCharacter(s.*(t.value)));
    for (int d = 0; d <= SCHEDULE_DAY_HI; ++d)
        for (int sh = 0; sh <= MAX_SHIFT; ++sh)
            for (int k = 0; k <= SCHEDULE_SLOT_HI; ++k) Check(!HoldsControlCharacter(s.gSchedule(d, sh, k)));
}

// What the writer makes of the state: lines ended by CR LF and no other
// control character, a file start-up keeps, and one the reader reads again.
void CheckSavedText(WorkingState& s, bool named)
{
    const std::string text = ScheduleFileText(s, named);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (IsControlCharacter(text[i])) Check(text.compare(text[i] == '\r' ? i : i - 1, 2, "\r\n") == 0);
    Check(ReaderCanUseWorkingFile(text));
    WorkingState again;
    again.gExeName = "_SETUP";
    Check(LoadScheduleText(again, text, "", named));
    Check(again.gAgentCount == s.gAgentCount);
    for (int d = 0; d <= 6; ++d) Check(again.gShiftCount(d) == s.gShiftCount(d));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (!IsValidUtf8(text)) text = Cp1252ToUtf8(text);

    if (mode == 2) {
        SequentialFieldReader in(text);
        for (int i = 0; i < 10000; ++i)
            if (!in.Text()) break;
        return 0;
    }

    WorkingState s;
    s.gExeName = "_SETUP";  // the wizard writes no defaults back: no file is touched
    s.gVersionMajor = VERSION_MAJOR;
    s.gVersionMinor = VERSION_MINOR;
    s.gVersionRevision = VERSION_REVISION;
    const bool named = mode == 0;
    const bool loaded = LoadScheduleText(s, text, "", named);
    if (loaded) {
        CheckBounds(s);
        CheckTexts(s);
        CheckSavedText(s, named);
        if (named) Check(s.gScheduleExists == 1 && s.gCurrentMonth >= 1 && s.gCurrentMonth <= 12);
    } else {
        Check(named && s.gAgentCount == 0 && !s.gAgentLastName.Sized());
    }
    return 0;
}
