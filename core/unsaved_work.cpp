/*
 * Decides at close whether changes the working file could not take may be dropped, and offers a
 * Save As into a schedule file. MayEndWithUnsavedWork retries the working-file save, then asks the
 * question UnsavedWorkQuestion builds, and on Yes hands over to the caller's saveAs, for which
 * SaveWorkAsScheduleFile fits.
 */
#include "core/unsaved_work.h"

#include "core/log.h"
#include "core/paths.h"
#include "core/schedule_file.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "platform/services.h"

namespace kesta {

std::string UnsavedWorkQuestion(const WorkingState& s)
{
    return "Your changes could not be saved in the working file " + s.gIniFile + ": " + s.gWorkingFileSaveError +
           ".  If the program closes now, they are lost.  Do you want to save them in another file first?";
}

bool MayEndWithUnsavedWork(WorkingState& s, const std::function<bool()>& saveAs)
{
    // The empty path retries the working file itself; if that works, nothing is asked.
    if (!s.gWorkingFileSaveFailed || SaveSchedule(s, "")) return true;
    switch (MsgBox(WrapMessage(UnsavedWorkQuestion(s)), MSG_YES_NO_CANCEL | MSG_EXCLAMATION)) {
        case ANSWER_YES:
            // A cancelled or failed save leaves the changes only in memory:
            // the program stays.
            return saveAs && saveAs();
        case ANSWER_NO:
            WriteLog(s, "Closed without saving the changes the working file could not take");
            return true;
        // Cancel and any other answer, such as a box closed without a choice, keep the program
        // open.
        default:
            return false;
    }
}

bool SaveWorkAsScheduleFile(WorkingState& s)
{
    FileDialogRequest r;
    r.title = "Save kesta schedule as...";
    r.filter = "Kesta schedules (*.kst);;All files (*)";
    r.folder = HomeFolder();
    r.fileName = "Kesta40.kst";
    r.defaultSuffix = "kst";
    // Without a file dialog service no path comes back and nothing is written.
    const auto path = Services().fileDialog ? Services().fileDialog->Save(r) : std::nullopt;
    if (!path || path->empty()) return false;
    std::string why;
    // On failure why holds the reason, which the critical box then shows with the path.
    if (SaveSchedule(s, *path, why)) return true;
    MsgBox(WrapMessage(ScheduleNotSavedMessage(*path, why)), MSG_OK_ONLY | MSG_CRITICAL);
    return false;
}

}  // namespace kesta
