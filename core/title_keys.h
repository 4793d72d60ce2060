// The report and export texts of the "Titles" section, in the order they are
// written, and the print settings a file may lack with the values they take.
#pragma once

#include <array>
#include <string>

#include "core/working_state.h"

namespace kesta {

// Pairs a key text with a pointer to the WorkingState string it names, so one loop can read or
// write any title through s.*value without a branch per field.
struct TitleKey {
    const char* key;
    std::string WorkingState::*value;
};

// The sixteen entries name each title string of WorkingState once; with fewer initialisers than
// the array size, the last elements would hold a null key and a null member pointer, so the count
// and the list must grow together.
inline const std::array<TitleKey, 16> kTitleKeys = {{
    {"Calendar Title", &WorkingState::gCalendarTitle},
    {"Calendar Notes", &WorkingState::gCalendarNotes},
    {"Calendar Font", &WorkingState::gCalendarFont},
    {"Calendar Copies", &WorkingState::gCalendarCopies},
    {"Calendar Use First Name", &WorkingState::gCalendarUseFirstName},
    {"Calendar Hide Time Text", &WorkingState::gCalendarHideTimeText},
    {"Office Grid Title", &WorkingState::gGridTitle},
    {"Office Grid Notes", &WorkingState::gGridNotes},
    {"Office Grid Font", &WorkingState::gGridFont},
    {"Office Grid Copies", &WorkingState::gGridCopies},
    {"Tearsheet Font", &WorkingState::gTearsheetFont},
    {"Tearsheet Fontsize", &WorkingState::gTearsheetFontsize},
    {"Email Subject", &WorkingState::gEmailSubject},
    {"Email Body", &WorkingState::gEmailBody},
    {"Outlook Subject", &WorkingState::gOutlookSubject},
    {"Outlook Body", &WorkingState::gOutlookBody},
}};

// Repeats a key and member from kTitleKeys and adds the text that member takes when a file lacks
// the key.
struct TitleDefault {
    const char* key;
    std::string WorkingState::*value;
    const char* text;
};

// Titles, notes, subjects and bodies have no entry here; the two calendar flags default to "0",
// which is not a set flag because only 1 counts as set.
inline const std::array<TitleDefault, 8> kTitleDefaults = {{
    {"Calendar Font", &WorkingState::gCalendarFont, "Times New Roman"},
    {"Office Grid Font", &WorkingState::gGridFont, "Times New Roman"},
    {"Tearsheet Font", &WorkingState::gTearsheetFont, "Times New Roman"},
    {"Calendar Copies", &WorkingState::gCalendarCopies, "1"},
    {"Office Grid Copies", &WorkingState::gGridCopies, "1"},
    {"Calendar Use First Name", &WorkingState::gCalendarUseFirstName, "0"},
    {"Calendar Hide Time Text", &WorkingState::gCalendarHideTimeText, "0"},
    {"Tearsheet Fontsize", &WorkingState::gTearsheetFontsize, "12"},
}};

}  // namespace kesta
