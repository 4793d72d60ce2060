/*
 * Fills and reads back the fonts and printer setup dialog. LoadPrinterFonts copies the current
 * printer's usable font names into gPrinterFonts, and PrepareFontLists reads only that table to
 * build the dialog's list and to repair the three report font settings, so the table must be
 * loaded first. ShownPrintSetup turns the stored setting strings into control contents;
 * StorePrintSetup writes them back, blanks control characters, puts in defaults and saves the
 * working file. ListPrinters and ChoosePrinter map the printers collection to the printer list and
 * back by device name.
 */
#include "output/print_setup.h"

#include <algorithm>

#include "core/convert.h"
#include "core/log.h"
#include "core/schedule_file.h"
#include "core/text_utils.h"

namespace kesta {

namespace {

// An empty name or a single blank counts as no font, both when the table is loaded and when the
// lists are built.
bool BlankName(const std::string& name)
{
    return name.empty() || name == " ";
}

// "Nimbus Roman [urw]" -> "Nimbus Roman"; any other name as it is.
std::string WithoutFoundry(const std::string& name)
{
    // The last " [" is taken, so "A [b] [c]" becomes "A [b]"; a bracket at the very start is left
    // alone, so " [x]" never turns into an empty family.
    const auto bracket = name.rfind(" [");
    if (bracket == std::string::npos || bracket == 0 || name.back() != ']') return name;
    return name.substr(0, bracket);
}

}  // namespace

void LoadPrinterFonts(WorkingState& s, const Printer& p)
{
    const int count = p.FontCount();
    s.gPrinterFonts = MakeTable<std::string>(count);
    // k only advances for kept names, so they are packed from element 0 without gaps: printer
    // fonts "A", " ", "B" put "A" at 0 and "B" at 1.
    int k = 0;
    for (int i = 0; i < count; ++i) {
        const std::string name = p.Fonts(i);
        if (!BlankName(name)) s.gPrinterFonts.Set(name, k++);
    }
}

FontLists PrepareFontLists(WorkingState& s, int printerFontCount)
{
    FontLists lists;
    std::string* settings[3] = {&s.gCalendarFont, &s.gGridFont, &s.gTearsheetFont};
    bool found[3] = {false, false, false};
    // Bounded by both the caller's count and the table's own size, so a table loaded for a printer
    // with fewer fonts is not read past its end.
    const int last = std::min(printerFontCount, s.gPrinterFonts.Upper() + 1);
    for (int i = 0; i < last; ++i) {
        const std::string& name = s.gPrinterFonts(i);
        if (BlankName(name)) continue;
        lists.names.push_back(name);
        // Plain string equality: "arial" does not match "Arial".
        for (int f = 0; f < 3; ++f)
            if (*settings[f] == name) found[f] = true;
    }
    for (int f = 0; f < 3; ++f) {
        if (found[f]) continue;
        const std::string family = WithoutFoundry(*settings[f]);
        // Only a setting that actually lost a foundry suffix and whose family is listed takes the
        // family; any other missing setting falls back to element 0.
        const bool listed =
            family != *settings[f] && std::find(lists.names.begin(), lists.names.end(), family) != lists.names.end();
        *settings[f] = listed ? family : s.gPrinterFonts(0);
    }
    return lists;
}

std::vector<std::string> TearsheetSizeEntries()
{
    std::vector<std::string> entries;
    for (int size = 4; size <= 24; ++size) entries.push_back(std::to_string(size));
    return entries;
}

std::string TearsheetSizeShown(const std::string& stored)
{
    const double v = LeadingNumber(stored);
    // A size of 3 or less, or one whose text is not among "4" to "24" (such as "30"), shows the
    // default entry instead.
    if (v > 3) {
        const std::string text = NumberText(v);
        const auto entries = TearsheetSizeEntries();
        if (std::find(entries.begin(), entries.end(), text) != entries.end()) return text;
    }
    return DEFAULT_TEARSHEET_SIZE;
}

bool FlagShownTicked(const std::string& stored)
{
    return LeadingNumber(stored) == 1;
}

PrintSetupValues ShownPrintSetup(const WorkingState& s)
{
    PrintSetupValues v;
    v.calendarTitle = s.gCalendarTitle;
    v.calendarNotes = s.gCalendarNotes;
    v.calendarFont = s.gCalendarFont;
    v.calendarCopies = s.gCalendarCopies;
    v.calendarUseFirst = FlagShownTicked(s.gCalendarUseFirstName);
    v.calendarHideTime = FlagShownTicked(s.gCalendarHideTimeText);
    v.gridTitle = s.gGridTitle;
    v.gridNotes = s.gGridNotes;
    v.gridFont = s.gGridFont;
    v.gridCopies = s.gGridCopies;
    v.tearsheetFont = s.gTearsheetFont;
    v.tearsheetSize = TearsheetSizeShown(s.gTearsheetFontsize);
    v.emailSubject = s.gEmailSubject;
    v.emailBody = s.gEmailBody;
    v.outlookSubject = s.gOutlookSubject;
    v.outlookBody = s.gOutlookBody;
    return v;
}

void StorePrintSetup(WorkingState& s, const PrintSetupValues& v)
{
    WriteLog(s, "Closing font and printer setup");
    s.gCalendarTitle = v.calendarTitle;
    s.gCalendarNotes = v.calendarNotes;
    s.gCalendarFont = v.calendarFont;
    s.gCalendarCopies = v.calendarCopies;
    // Stored as "1" or "0" so FlagShownTicked reads them back the same way.
    s.gCalendarUseFirstName = v.calendarUseFirst ? "1" : "0";
    s.gCalendarHideTimeText = v.calendarHideTime ? "1" : "0";
    s.gGridTitle = v.gridTitle;
    s.gGridNotes = v.gridNotes;
    s.gGridFont = v.gridFont;
    s.gGridCopies = v.gridCopies;
    s.gTearsheetFont = v.tearsheetFont;
    // An unselected size is stored as "0" so the size check below replaces it with the default.
    s.gTearsheetFontsize = v.tearsheetSize.empty() ? "0" : v.tearsheetSize;
    s.gEmailSubject = v.emailSubject;
    s.gEmailBody = v.emailBody;
    s.gOutlookSubject = v.outlookSubject;
    s.gOutlookBody = v.outlookBody;

    // A title or body pasted with a tab, a form feed or an escape would carry
    // it into the reports, the mails and the working file.
    for (std::string* text : {&s.gCalendarTitle, &s.gCalendarNotes, &s.gCalendarCopies, &s.gGridTitle, &s.gGridNotes,
                              &s.gGridCopies, &s.gEmailSubject, &s.gEmailBody, &s.gOutlookSubject, &s.gOutlookBody})
        *text = BlankControlCharacters(*text);
    // This also catches a size whose text does not start with a number, since its leading number
    // is 0.
    if (LeadingNumber(s.gTearsheetFontsize) == 0) s.gTearsheetFontsize = DEFAULT_TEARSHEET_SIZE;
    for (std::string* font : {&s.gCalendarFont, &s.gGridFont, &s.gTearsheetFont})
        if (font->empty()) *font = DEFAULT_REPORT_FONT;
    for (std::string* copies : {&s.gCalendarCopies, &s.gGridCopies})
        if (copies->empty()) *copies = "1";
    // Saved only after every default is in, so the working file never holds an empty font or
    // copies setting.
    SaveSchedule(s, "");
}

PrinterChoices ListPrinters(const PrintDevices& printers)
{
    PrinterChoices c;
    const auto current = printers.Current();
    // Without a current printer no entry can match, and selected stays -1.
    const std::string currentName = current ? current->DeviceName() : std::string();
    int i = 0;
    int standIn = -1;
    for (const auto& member : printers.Members()) {
        c.names.push_back(member->DeviceName());
        c.shown.push_back(member->ListedName());
        // A later member with the same name overwrites the index, so the last of equal names is
        // selected.
        if (current && c.names.back() == currentName) c.selected = i;
        if (c.names.back() == UNREACHABLE_PRINTER_NAME) standIn = i;
        ++i;
    }
    // The current printer itself is not changed here; only the entry shown as selected moves to
    // the one explaining the unreachable server.
    if (standIn >= 0 && current && current->ServerQueue()) {
        c.selected = standIn;
        c.standsIn = true;
    }
    return c;
}

void ChoosePrinter(PrintDevices& printers, const std::string& name)
{
    if (name.empty()) return;
    int last = -1;
    int i = 0;
    for (const auto& member : printers.Members()) {
        // Keeps scanning after a match, so the last of equal names wins, as in ListPrinters.
        if (member->DeviceName() == name) last = i;
        ++i;
    }
    if (last >= 0) printers.MakeCurrent(last);
}

}  // namespace kesta
