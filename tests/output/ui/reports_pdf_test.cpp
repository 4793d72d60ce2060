// The reports printed to the PDF printer from the windows' Print buttons and
// read back: words by pdftotext, grey by the rendered page.
//
// With KESTA_PDF_DIR set, the PDFs are left in that folder to be looked at.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPushButton>
#include <QtTest/QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/program_main.h"
#include "app/program_printers.h"
#include "core/calendar.h"
#include "core/display_names.h"
#include "editors/constraints_list.h"
#include "editors/ui/frmBoth.h"
#include "editors/ui/frmViewDay.h"
#include "generation/engine_observer.h"
#include "generation/smart_random.h"
#include "mainwindow/ui/frmMain.h"
#include "output/constraints_page.h"
#include "output/printer.h"
#include "platform/ui/pdf_print_device.h"
#include "platform/ui/qt_print_device.h"
#include "tests/generation/month_fixture.h"
#include "tests/output/ui/paper_pdf_device.h"
#include "tests/support/hub_fixture.h"
#include "tests/support/pdf_text.h"

namespace kesta {
namespace {

using test::PdfWord;
using test::PdfWords;
using test::Shell;

// The page's text lines as pdftotext lays them out, blank lines left out.
std::vector<std::string> LayoutLines(const std::string& pdf)
{
    // Runs pdftotext with layout kept, writing to standard output ("-"), then splits the text at
    // each newline; a final piece with no newline after it still counts as a line.
    std::vector<std::string> lines;
    const std::string text = Shell("pdftotext -layout '" + pdf + "' -");
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Lines holding only spaces or form feeds are dropped, so the page breaks pdftotext writes
        // as "\f" add no lines and callers can index lines by their order on the page.
        if (line.find_first_not_of(" \f") != std::string::npos) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Indexed a - 1 for agents 1 to 12, the agent numbers the fixture uses.
const char* LAST_NAMES[] = {"Abernathy", "Bergstrom", "Castellanos", "Dubois",    "Eriksen",   "Fitzgerald",
                            "Gallagher", "Hernandez", "Ivanova",     "Jankowski", "Kowalczyk", "Lindqvist"};

// Every test here prints into a PDF device, the only printer in the collection, for March 2027.
class ReportsPdfTest : public test::HubFixture {
protected:
    ReportsPdfTest()
    {
        // Month and year are set before ComputeMonthLayout, which reads them.
        s.gCurrentMonth = 3;
        s.gCurrentYear = 2027;
        ComputeMonthLayout(s);
        s.gCalendarFont = "Times New Roman";
    }
    // ThePrinter() is shared beyond this fixture; clearing its log leaves no callback behind for
    // the next test.
    ~ReportsPdfTest() override { ThePrinter().SetLog(nullptr); }

    // Twelve agents, three shifts of two on weekdays and one on Saturdays, a
    // holiday and a noted day, a SmartRandom month and one slot left empty.
    void GeneratedMonth()
    {
        // The agent count is set before ResetAgentTables, and the names are then filled for agents
        // 1 to 12.
        s.gAgentCount = 12;
        s.ResetAgentTables();
        for (int a = 1; a <= 12; ++a) {
            s.gAgentLastName.Set(std::string(LAST_NAMES[a - 1]), a);
            s.gAgentFirstName.Set(std::string("Alex"), a);
        }
        s.ResetVacations();
        s.ResetRestrictions();
        // Display names are built only after the last and first names are set; Duties and the
        // checks below find agents in the schedule by these names.
        BuildAgentDisplayNames(s);
        const char* times[] = {"", "8am-12pm", "12pm-4:30pm", "4:30pm-9pm"};
        // Weekday indexes 1 to 5 get three shifts each. A staff value of 1 means two slots, since
        // the loops over a shift's slots run k from 0 to gShiftStaff inclusive.
        for (int w = 1; w <= 5; ++w) {
            s.gShiftCount.Set(3, w);
            for (int sh = 1; sh <= 3; ++sh) {
                s.gShiftText.Set(std::string(times[sh]), w, sh);
                s.gShiftStaff.Set(1, w, sh);
            }
        }
        // Index 6 gets the one Saturday shift, again with two slots.
        s.gShiftCount.Set(1, 6);
        s.gShiftText.Set(std::string("9am-1pm"), 6, 1);
        s.gShiftStaff.Set(1, 6, 1);
        s.gHolidayFlag.Set(1, 17);
        s.gHolidayName.Set(std::string("Saint Patrick"), 17);
        s.gNotedDayFlag.Set(1, 24);
        s.gNotedDayText.Set(std::string("Inventory"), 24);
        // A fixed seed gives the same generated month on every run, so the PDFs can be checked
        // against it.
        testing::SeededRandom random(7);
        SilentObserver observer;
        GenerateSmartRandom(s, random, observer);
        // Set after generation so it overrides whatever the generator put in day 2, shift 1, slot
        // 1; the test checks that this slot prints blank.
        s.gSchedule.Set(std::string(LEAVE_EMPTY), 2, 1, 1);
        s.gScheduleExists = 1;
        s.gCalendarTitle = s.gGridTitle = "March 2027 Kesta Schedule";
        s.gCalendarNotes = s.gGridNotes = "Swap shifts only with the office manager's consent";
        s.gGridFont = "Arial";
        s.gTearsheetFont = "Times New Roman";
        s.gTearsheetFontsize = "8";
        s.gCalendarCopies = s.gGridCopies = "1";
    }

    // The agent and day of every duty: the office grid's grey cells.
    std::set<std::pair<int, int>> Duties() const
    {
        std::set<std::pair<int, int>> duties;
        // Holidays are skipped, so a name left in a holiday's slots makes no grey cell. Each slot
        // is matched against every agent's display name, and the set keeps one entry per agent and
        // day even when the agent holds two shifts that day.
        for (int d = 1; d <= s.DaysInWorkingMonth(); ++d) {
            if (s.gHolidayFlag(d) == 1) continue;
            const int wd = s.WeekdayOfDay(d);
            for (int sh = 1; sh <= s.gShiftCount(wd); ++sh)
                for (int k = 0; k <= s.gShiftStaff(wd, sh); ++k)
                    for (int a = 1; a <= s.gAgentCount; ++a)
                        if (s.gSchedule(d, sh, k) == s.gAgentDisplayName(a)) duties.insert({a, d});
        }
        return duties;
    }

    // The one PDF whose name holds `report`.
    std::string Pdf(const std::string& report) const
    {
        // The folder may not exist yet if nothing was printed. Every file whose name contains
        // `report` is collected.
        std::vector<std::string> found;
        if (std::filesystem::exists(folder))
            for (const auto& e : std::filesystem::directory_iterator(folder))
                if (e.path().filename().string().find(report) != std::string::npos) found.push_back(e.path().string());
        // Exactly one match is required. With none, an empty path is returned so the caller's read
        // fails; with several, the last one found is returned after the failed expectation.
        EXPECT_EQ(found.size(), 1u) << report;
        return found.empty() ? std::string() : found.back();
    }

    static std::string Folder(const test::TempHome& home)
    {
        // With KESTA_PDF_DIR set, the PDFs go to that folder and outlive the test; otherwise they
        // go to a folder inside the fixture's temporary home.
        const char* keep = std::getenv("KESTA_PDF_DIR");
        return keep ? keep : home.File("pdf");
    }

    // Members are built in the order they are declared: folder first, then the device writing into
    // it, then the scope that makes that device the collection's only printer, at index 0.
    std::string folder = Folder(home);
    std::shared_ptr<PdfPrintDevice> pdf = std::make_shared<PdfPrintDevice>(folder);
    PrintDevicesScope printers{Printers(), {pdf}, 0};
};

TEST_F(ReportsPdfTest, AGeneratedMonthPrintsItsThreeReports)
{
    GeneratedMonth();
    // Only the first three print boxes are on, so the one Print click yields the three PDFs read
    // back below.
    s.gPrintBoxes = {1, 1, 1, 0, 0, 0};
    frmMain hub(s);
    SetUpProgramCommands(s);
    hub.ShowHubWindow();
    ASSERT_TRUE(hub.cmdPrint->isEnabled());
    // The orientation is noted before printing to check that printing the reports leaves it as it
    // was.
    const int orientation = ThePrinter().Orientation();
    QTest::mouseClick(hub.cmdPrint, Qt::LeftButton);
    EXPECT_EQ(ThePrinter().Orientation(), orientation);
    // Printing must not change the schedule: the slot left empty still holds LEAVE_EMPTY.
    EXPECT_EQ(s.gSchedule(2, 1, 1), LEAVE_EMPTY);

    // Full calendar: every agent is named and every word stays in its cell.
    {
        const std::vector<PdfWord> words = PdfWords(Pdf("Full calendar"));
        ASSERT_FALSE(words.empty());
        for (int a = 1; a <= 12; ++a) {
            int found = 0;
            for (const PdfWord& w : words) found += w.text == s.gAgentDisplayName(a);
            EXPECT_GT(found, 0) << s.gAgentDisplayName(a);
        }
        // The empty slot's marker must never reach the page as a word.
        for (const PdfWord& w : words) EXPECT_NE(w.text, "Leave") << "a slot left empty prints blank";
        const PaperArea area = pdf->Area(ORIENTATION_LANDSCAPE);
        // kx and ky scale layout units to the device's points through the landscape printable
        // area. colW and rowH give seven columns and five rows starting at left and top.
        const double kx = area.width / 10.61, ky = area.height / 8.159722;
        const double colW = 10.11 / 7 * kx, rowH = 6.75 / 5 * ky;
        const double left = area.left + 0.25 * kx, top = area.top + 1.05 * ky;
        for (const PdfWord& w : words) {
            // Words above or below the five grid rows (the title, the day headings and the notes)
            // are not checked.
            if (w.yMin < top || w.yMax > top + 5 * rowH) continue;  // title, heads and notes
            // Integer truncation gives the column or row each end of a word falls in. For example,
            // with colW 100, a word running from 10 to 105 points past left gives c0 0 and c1 1,
            // so it crosses a line and fails.
            const int c0 = static_cast<int>((w.xMin - left) / colW), c1 = static_cast<int>((w.xMax - left) / colW);
            const int r0 = static_cast<int>((w.yMin - top) / rowH), r1 = static_cast<int>((w.yMax - top) / rowH);
            EXPECT_EQ(c0, c1) << w.text << " crosses a column line at x " << w.xMin;
            EXPECT_EQ(r0, r1) << w.text << " crosses a row line at y " << w.yMin;
        }
    }

    // Office grid: the rendered page is grey in exactly the duty cells.
    {
        const std::string file = Pdf("Office grid");
        const std::string png = home.File("grid");
        // pdftoppm with -singlefile adds ".png" to the given name, which is why the image is
        // loaded from png + ".png".
        Shell("pdftoppm -r 100 -singlefile -png '" + file + "' '" + png + "'");
        const QImage page(QString::fromStdString(png + ".png"));
        ASSERT_FALSE(page.isNull());
        const PaperArea area = pdf->Area(ORIENTATION_LANDSCAPE);
        // dpi turns points into pixels at pdftoppm's 100 pixels per inch, taking 72 points to the
        // inch.
        const double kx = area.width / 10.58681, ky = area.height / 8.159722, dpi = 100.0 / 72;
        double widest = 0;
        // The widest full name in Arial 11, turned into layout units, sets the width of the name
        // column.
        for (int a = 1; a <= 12; ++a)
            widest = std::max(widest, pdf->TextWidth(PrintFont{"Arial", 11, false, false},
                                                     s.gAgentFirstName(a) + " " + s.gAgentLastName(a)) /
                                          kx);
        // e is where day 1's column starts, c is the width of each of the 31 day columns, and h is
        // the height of each of the 12 agent rows.
        const double e = widest + 0.45, c = (10.35 - e) / 31, h = 6.8 / 12;
        const auto duties = Duties();
        // More than 100 duties means the grey check covers many cells, not a near-empty grid.
        ASSERT_GT(duties.size(), 100u);
        for (int a = 1; a <= 12; ++a)
            for (int d = 1; d <= 31; ++d) {
                // The centre of day d's column is e + (d - 0.5) * c; for day 1 that is e + c / 2.
                // It is scaled to points, then to pixels, and rounded.
                const int x = static_cast<int>(std::lround((area.left + (e + (d - 0.5) * c) * kx) * dpi));
                const int y = static_cast<int>(std::lround((area.top + (1 + (a - 0.5) * h) * ky) * dpi));
                const QColor pixel = page.pixelColor(x, y);
                // Duty cells must have a red channel within 8 of 128; every other cell must be
                // near white, above 240.
                if (duties.count({a, d}))
                    EXPECT_NEAR(pixel.red(), 128, 8) << "agent " << a << " day " << d;
                else
                    EXPECT_GT(pixel.red(), 240) << "agent " << a << " day " << d;
            }
    }

    // Tearsheet: every agent's block, one dated line per duty.
    {
        const std::vector<std::string> lines = LayoutLines(Pdf("Tearsheet"));
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        for (int a = 1; a <= 12; ++a) EXPECT_NE(all.find(s.gAgentLastName(a) + ", Alex"), std::string::npos) << a;
        std::size_t dated = 0;
        // Each "March " marks one dated duty line. `at` steps one past each match so the next
        // search moves on.
        for (std::size_t at = 0; (at = all.find("March ", at)) != std::string::npos; ++at) ++dated;
        std::size_t held = 0;
        // Unlike Duties, holidays are not skipped here: each filled slot on any day counts as one
        // duty line.
        for (int d = 1; d <= 31; ++d) {
            const int wd = s.WeekdayOfDay(d);
            for (int sh = 1; sh <= s.gShiftCount(wd); ++sh)
                for (int k = 0; k <= s.gShiftStaff(wd, sh); ++k)
                    for (int a = 1; a <= 12; ++a) held += s.gSchedule(d, sh, k) == s.gAgentDisplayName(a);
        }
        EXPECT_EQ(dated, held);
    }
}

TEST_F(ReportsPdfTest, TheFileMenusOneReportCommandsPrintThatReportAlone)
{
    GeneratedMonth();
    // Only the first print box is on, so the menu's single-report commands must not be acting on
    // the boxes.
    s.gPrintBoxes = {1, 0, 0, 1, 0, 0};
    frmMain hub(s);
    SetUpProgramCommands(s);
    hub.ShowHubWindow();
    // Each menu action is found by its object name and must be enabled before it is triggered.
    for (const char* item : {"mnuFPGrid", "mnuFPTearsheet"}) {
        auto* action = hub.findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    std::size_t files = 0;
    // Every file in the folder is counted, so an extra full calendar would fail the count.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 2u) << "no full calendar";
    EXPECT_FALSE(Pdf("Office grid").empty());
    EXPECT_FALSE(Pdf("Tearsheet").empty());
    // Running the commands leaves the print boxes exactly as they were before.
    EXPECT_EQ(s.gPrintBoxes, (std::array<int, 6>{1, 0, 0, 1, 0, 0})) << "the boxes as they were";
}

TEST_F(ReportsPdfTest, TheDailyShiftsPagePrintsFromTheOverview)
{
    test::RecordingHub hub;
    // Weekday index 1 gets two shifts, and its second shift has a staff value of 1, which prints
    // as "(x2)". Index 5's one shift has a staff value of 3, which prints as "(x4)".
    s.gShiftCount.Set(2, 1);
    s.gShiftText.Set(std::string("8am-noon"), 1, 1);
    s.gShiftText.Set(std::string("noon-4pm"), 1, 2);
    s.gShiftStaff.Set(1, 1, 2);
    s.gShiftCount.Set(1, 3);
    s.gShiftText.Set(std::string("9:30am-12:30pm"), 3, 1);
    s.gShiftCount.Set(1, 5);
    s.gShiftText.Set(std::string("9am-5pm"), 5, 1);
    s.gShiftStaff.Set(3, 5, 1);
    SetUpProgramCommands(s);
    frmViewDay* w = frmViewDay::Open(s);
    ThePrinter().SetOrientation(ORIENTATION_LANDSCAPE);
    auto* print = w->findChild<QPushButton*>("cmdPrint");
    ASSERT_TRUE(print->isEnabled());
    QTest::mouseClick(print, Qt::LeftButton);
    // Both buttons are enabled again after printing, so the window stays usable.
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(w->findChild<QPushButton*>("cmdOK")->isEnabled());
    EXPECT_EQ(ThePrinter().Orientation(), ORIENTATION_LANDSCAPE);

    const std::vector<std::string> lines = LayoutLines(Pdf("Daily shifts and times"));
    ASSERT_GE(lines.size(), 5u);
    // Returns the index of the first line holding `text`. With no such line it records a failure
    // and returns -1, which fails the comparison that uses it.
    const auto row = [&](const std::string& text) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        ADD_FAILURE() << "no line holds " << text;
        return -1;
    };
    // The title above, the first row's headings side by side in order, each
    // weekday's shifts below its heading, then the second row.
    EXPECT_EQ(row("March 2027 Kesta Time"), 0);
    const int headings = row("Sunday Shifts");
    const std::string& first = lines[static_cast<std::size_t>(headings)];
    EXPECT_LT(first.find("Sunday Shifts"), first.find("Monday Shifts"));
    EXPECT_LT(first.find("Monday Shifts"), first.find("Tuesday Shifts"));
    EXPECT_LT(first.find("Tuesday Shifts"), first.find("Wednesday Shifts"));
    EXPECT_EQ(row("8am-noon"), headings + 1);
    EXPECT_EQ(row("noon-4pm (x2)"), headings + 2);
    // A weekday's first shift sits one line under its heading, whichever column the heading is in.
    EXPECT_EQ(row("9:30am-12:30pm"), headings + 1);
    const int second = row("Thursday Shifts");
    // The second row of headings must come below the first row's deepest shift line.
    EXPECT_GT(second, headings + 2);
    EXPECT_EQ(row("Friday Shifts"), second);
    EXPECT_EQ(row("9am-5pm (x4)"), second + 1);

    // The frame: a dark line at its left edge, beside the headings.
    const std::string png = home.File("daily");
    Shell("pdftoppm -r 100 -singlefile -png '" + Pdf("Daily shifts and times") + "' '" + png + "'");
    const QImage page(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(page.isNull());
    const PaperArea area = pdf->Area(ORIENTATION_PORTRAIT);
    // These are portrait scales, the width and height swapped from the landscape reports.
    const double kx = area.width / 8.159722, ky = area.height / 10.58681, dpi = 100.0 / 72;
    const int frameX = static_cast<int>(std::lround((area.left + 0.8 * kx) * dpi));
    const int midY = static_cast<int>(std::lround((area.top + 1.3 * ky) * dpi));
    int darkest = 255;
    // Three pixels across the expected line are sampled so a one-pixel rounding shift still finds
    // it.
    for (int x = frameX - 1; x <= frameX + 1; ++x) darkest = std::min(darkest, page.pixelColor(x, midY).red());
    EXPECT_LT(darkest, 128);
    QTest::mouseClick(w->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
}

TEST_F(ReportsPdfTest, TheConstraintsPagePrintsTheListsAsShown)
{
    test::RecordingHub hub;
    test::AddAgents(s, 2);
    BuildAgentDisplayNames(s);
    s.ResetVacations();
    s.ResetRestrictions();
    // Vacation days 3, 4, 5 and 9 for agent 1 are expected as "March 3-5" and "March 9": the run
    // of days is merged and the lone day stands apart.
    for (int d : {3, 4, 5, 9}) s.gVacation.Set(1, d, 1);
    s.gHolidayFlag.Set(1, 17);
    s.gHolidayName.Set(std::string("St. Patrick's Day"), 17);
    SetUpProgramCommands(s);
    frmBoth* w = frmBoth::Open(s);
    auto* print = w->findChild<QPushButton*>("cmdPrint");
    ASSERT_TRUE(print->isEnabled());
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(w->findChild<QWidget*>("lstDays0")->isEnabled());

    const std::vector<std::string> lines = LayoutLines(Pdf("All constraints"));
    std::vector<std::string> trimmed;
    for (const std::string& line : lines) {
        // Leading and trailing spaces are cut so the text can be compared; the raw lines are kept
        // for the indent checks.
        const std::size_t a = line.find_first_not_of(' '), b = line.find_last_not_of(' ');
        trimmed.push_back(line.substr(a, b - a + 1));
    }
    EXPECT_EQ(trimmed, (std::vector<std::string>{"March 2027", "Vacation Days", "Pat Agent101", "March 3-5", "March 9",
                                                 "Holidays", "St. Patrick's Day, March 17"}));
    // Items keep their indent.
    const auto indent = [&](std::size_t i) { return lines[i].find_first_not_of(' '); };
    EXPECT_GT(indent(3), indent(2));
    EXPECT_EQ(indent(2), indent(1));
    QTest::mouseClick(w->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
}

// Holiday names and noted-day texts of 300 to 400 characters on the
// constraints page, on Letter and on A4: every word is printed, inside the
// page; the frame's right line stands right of every word and inside the
// page, and the title is centred over the frame.
TEST_F(ReportsPdfTest, TheConstraintsPageKeepsLongTextsOnThePage)
{
    // Numbered phrases are appended until the text reaches `length`, then it is cut to exactly
    // that length. Trailing spaces are stripped so the last word is never empty, which leaves at
    // most `length` characters.
    const auto text = [](const std::string& start, std::size_t length) {
        std::string t = start;
        for (int k = 1; t.size() < length; ++k) t += " and the " + std::to_string(k) + "th point of the day";
        t.resize(length);
        while (t.back() == ' ') t.pop_back();
        return t;
    };
    s.gHolidayFlag.Set(1, 17);
    s.gHolidayName.Set(text("Saint Patrick's Day", 400), 17);
    s.gHolidayFlag.Set(1, 29);
    s.gHolidayName.Set(text("Easter Monday", 330), 29);
    s.gNotedDayFlag.Set(1, 24);
    s.gNotedDayText.Set(text("Inventory", 300), 24);
    s.gNotedDayFlag.Set(1, 3);
    s.gNotedDayText.Set(std::string("Audit"), 3);
    // The lists are built once and used both to print and to list the words expected on the page.
    const ConstraintLists lists = BuildConstraintLists(s);

    for (const QPageSize::PageSizeId paper : {QPageSize::Letter, QPageSize::A4}) {
        const std::string name = paper == QPageSize::A4 ? "A4" : "Letter";
        SCOPED_TRACE(name);
        // Each paper size prints into its own folder, so exactly one file is expected in each.
        const std::string pdfs = folder + "/constraints " + name;
        auto device = std::make_shared<test::PaperPdfDevice>(pdfs, paper);
        // A local device collection and printer are used, leaving the fixture's PDF printer
        // untouched.
        PrintDevices devices;
        PrintDevicesScope scope{devices, {device}, 0};
        Printer p{devices};
        PrintConstraintsPage(s, p, lists, [](bool) {});
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(pdfs)) files.push_back(e.path().string());
        ASSERT_EQ(files.size(), 1u);

        // Every word of the page, inside its printable area.
        const PaperArea area = device->Area(ORIENTATION_PORTRAIT);
        const double slack = 0.5;
        // A multiset keeps repeated words: a word printed once but wanted twice still fails. The
        // title and heading words are seeded because they are not in the lists.
        std::multiset<std::string> printed, wanted{"March", "2027", "Holidays", "Noted", "Days"};
        double rightmost = 0;
        const std::vector<PdfWord> words = PdfWords(files[0]);
        for (const PdfWord& w : words) {
            SCOPED_TRACE(w.text);
            EXPECT_GE(w.xMin, area.left - slack);
            EXPECT_LE(w.xMax, area.left + area.width + slack);
            EXPECT_LE(w.yMax, area.top + area.height + slack);
            printed.insert(w.text);
            rightmost = std::max(rightmost, w.xMax);
        }
        // Each item is split at single spaces. end > at skips the empty piece between two spaces,
        // and at = end + 1 steps past the space or past the end.
        for (const auto& list : lists)
            for (const std::string& item : list)
                for (std::size_t at = 0; at < item.size();) {
                    const std::size_t end = std::min(item.find(' ', at), item.size());
                    if (end > at) wanted.insert(item.substr(at, end - at));
                    at = end + 1;
                }
        EXPECT_EQ(printed, wanted);

        // The frame's right line: the rightmost upright line longer than 30
        // points on the rendered page (four pixels a point).
        const std::string png = home.File("constraints " + name);
        Shell("pdftoppm -r 288 -gray -singlefile -png '" + files[0] + "' '" + png + "'");
        const QImage page(QString::fromStdString(png + ".png"));
        ASSERT_FALSE(page.isNull());
        int frame = -1;
        // Columns are scanned from the right, and the scan stops at the first one whose longest
        // run of dark pixels (grey below 160) is longer than 120 pixels, that is, 30 points.
        for (int x = page.width() - 1; x >= 0 && frame < 0; --x) {
            int run = 0, longest = 0;
            for (int y = 0; y < page.height(); ++y) {
                // Any light pixel resets the run, so only an unbroken vertical stroke counts.
                run = qGray(page.pixel(x, y)) < 160 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            if (longest > 4 * 30) frame = x;
        }
        ASSERT_GE(frame, 0) << "no frame drawn";
        const double frameRight = frame / 4.0;
        EXPECT_GT(frameRight, rightmost) << "a word past the frame";
        EXPECT_LE(frameRight, area.left + area.width) << "the frame off the page";
        // The title: the words above the frame's top at 1.0.
        double titleLeft = area.left + area.width, titleRight = 0;
        std::string title;
        for (const PdfWord& w : words)
            if (w.yMax < area.top + 1.0 * area.height / 10.58681) {
                title += (title.empty() ? "" : " ") + w.text;
                titleLeft = std::min(titleLeft, w.xMin);
                titleRight = std::max(titleRight, w.xMax);
            }
        EXPECT_EQ(title, "March 2027");
        const double frameLeft = area.left + 0.8 * area.width / 8.159722;
        // The title's centre must lie within 2 points of the centre between the frame's left line,
        // at 0.8 layout units, and the right line found on the page.
        EXPECT_NEAR((titleLeft + titleRight) / 2, (frameLeft + frameRight) / 2, 2) << "the title not over the frame";
    }
}

}  // namespace
}  // namespace kesta
