// The decisions of the fonts and printer setup dialog, and the printer's font
// list it is filled from.
#pragma once

#include <string>
#include <vector>

#include "core/working_state.h"
#include "output/printer.h"

namespace kesta {

inline constexpr const char* DEFAULT_REPORT_FONT = "Times New Roman";
inline constexpr const char* DEFAULT_TEARSHEET_SIZE = "12";

// gPrinterFonts afresh: FontCount() + 1 elements, the printer's font names
// from element 0 in the printer's order without empty and one-blank names,
// the rest empty.
void LoadPrinterFonts(WorkingState& s, const Printer& p);

// The three font lists of the dialog. Every list holds the same names (the
// window sorts them); a setting the list lacks (letter case counting) is
// replaced in the state at once by element 0 of gPrinterFonts. A setting that
// names a family with its foundry ("Nimbus Roman [urw]", as the lists once
// offered) takes the family's own entry instead.
struct FontLists {
    std::vector<std::string> names;  // in the printer's order
};
FontLists PrepareFontLists(WorkingState& s, int printerFontCount);

// The tearsheet size entries "4" to "24".
std::vector<std::string> TearsheetSizeEntries();
// The entry shown for a stored size: the size when it is an entry above 3,
// else "12".
std::string TearsheetSizeShown(const std::string& stored);
// A check box shows ticked when the setting's numeric value is 1.
bool FlagShownTicked(const std::string& stored);

// What the dialog's controls hold.
struct PrintSetupValues {
    std::string calendarTitle, calendarNotes, calendarFont, calendarCopies;
    bool calendarUseFirst = false, calendarHideTime = false;
    std::string gridTitle, gridNotes, gridFont, gridCopies;
    std::string tearsheetFont, tearsheetSize;  // the selected entries, "" when none
    std::string emailSubject, emailBody, outlookSubject, outlookBody;
};

// The controls' contents when the dialog becomes active.
PrintSetupValues ShownPrintSetup(const WorkingState& s);

// OK: logs, stores every value (control characters in the typed texts as
// blanks), puts in the defaults for empty fonts and copies and a size of 0,
// and saves the working file.
void StorePrintSetup(WorkingState& s, const PrintSetupValues& v);

// The printer list: every member of the printers collection in order, and
// the entry to select for the current printer (the last of equal names; -1
// when none). `shown` is what each entry reads (the PDF printer's names its
// folder); `names` is what choosing goes by. While the print server cannot
// be asked, a queue of it made current before stays current (its documents
// are told as not printed, with the reason), but the entry selected is the
// one that says why the server cannot be used: the list never shows a queue
// as if all were well. Selecting that entry chooses nothing (`standsIn`).
struct PrinterChoices {
    std::vector<std::string> names;
    std::vector<std::string> shown;
    int selected = -1;
    bool standsIn = false;
};
PrinterChoices ListPrinters(const PrintDevices& printers);
// Makes the member named `name` current (the last of equal names); an empty
// or unknown name changes nothing. Nothing is stored.
void ChoosePrinter(PrintDevices& printers, const std::string& name);

}  // namespace kesta
