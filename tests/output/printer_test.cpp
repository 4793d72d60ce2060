// The printer object over a recording device.
#include "output/printer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/text_utils.h"
#include "platform/recording_print_device.h"
#include "platform/scripted_services.h"

namespace kesta {
namespace {

// The printers the tests' printer objects draw on.
PrintDevices& TestPrinters()
{
    // One collection serves every test in this file; each fixture or test fills it through a
    // PrintDevicesScope before any Printer reads it.
    static PrintDevices printers;
    return printers;
}

// Members are built in declaration order, so the recording device exists and the scope has made it
// current (index 0) before p is built over TestPrinters().
struct PrinterFixture : ::testing::Test {
    std::shared_ptr<RecordingPrintDevice> device = std::make_shared<RecordingPrintDevice>();
    PrintDevicesScope scope{TestPrinters(), {device}, 0};
    Printer p{TestPrinters()};
    // Receives every line the printer logs, through the callback the constructor sets.
    std::vector<std::string> log;

    PrinterFixture()
    {
        p.SetLog([this](const std::string& line) { log.push_back(line); });
    }

    // The full calendar's page: one unit is one inch (72 points) on the recorder.
    void CalendarPage()
    {
        // Landscape with an inch scale of 10.61 by 8.159722 units, the landscape printable area
        // (see the next tests), so one unit maps to 72 points on the recorder.
        SetPrinterOrientation(p, ORIENTATION_LANDSCAPE);
        p.SetScaleMode(SCALE_INCHES);
        p.SetScaleWidth(10.61);
        p.SetScaleHeight(8.159722);
    }
};

TEST_F(PrinterFixture, PageUnitsBecomePointsOverThePrintableArea)
{
    // The text below goes at (1, 1) units, which is (72, 72) points.
    CalendarPage();
    p.SetFontName("Arial");
    p.SetFontSize(12);
    p.SetCurrentX(1);
    p.SetCurrentY(1);
    p.Print("Hello");
    // Twice the scale: one unit is half an inch.
    p.SetScaleWidth(21.22);
    p.SetScaleHeight(2 * 8.159722);
    // With a 21.22 unit width the unit is half an inch (36 points), so (2, 2) to (4, 2) lands at
    // 72 to 144 points across and 72 down.
    p.Line(2, 2, 4, 2);
    p.EndDoc();

    ASSERT_EQ(device->documents.size(), 1u);
    const auto& doc = device->documents[0];
    EXPECT_EQ(doc.orientation, ORIENTATION_LANDSCAPE);
    // Only the text and the line are recorded; font and scale settings add no operations.
    ASSERT_EQ(doc.ops.size(), 2u);
    EXPECT_EQ(doc.ops[0].kind, RecordedOp::Text);
    EXPECT_NEAR(doc.ops[0].x1, 72, 1e-9);
    EXPECT_NEAR(doc.ops[0].y1, 72, 1e-9);
    EXPECT_EQ(doc.ops[0].font.name, "Arial");
    EXPECT_EQ(doc.ops[0].font.size, 12);
    EXPECT_NEAR(doc.ops[1].x1, 72, 1e-9);
    EXPECT_NEAR(doc.ops[1].x2, 144, 1e-9);
    EXPECT_NEAR(doc.ops[1].y1, 72, 1e-9);
}

TEST_F(PrinterFixture, WithoutAScaleTheUnitIsTheInchOfThePrintableArea)
{
    SetPrinterOrientation(p, ORIENTATION_PORTRAIT);
    // Portrait and landscape areas are not a plain swap: the portrait height is 10.58681 while the
    // landscape width is 10.61.
    EXPECT_NEAR(p.ScaleWidth(), 8.159722, 1e-9);
    EXPECT_NEAR(p.ScaleHeight(), 10.58681, 1e-9);
    SetPrinterOrientation(p, ORIENTATION_LANDSCAPE);
    EXPECT_NEAR(p.ScaleWidth(), 10.61, 1e-9);
    p.SetScaleWidth(5);
    // After the scale mode is set, the width reads the landscape area again, not the 5 set just
    // before it.
    p.SetScaleMode(SCALE_INCHES);
    EXPECT_NEAR(p.ScaleWidth(), 10.61, 1e-9);
}

TEST_F(PrinterFixture, RefusedSettingsKeepTheOldValue)
{
    struct Case {
        double orientation;
        int expected;
    };
    // Orientation 2 is kept, 1.2 and 1.6 round to 1 and 2, and 0, 3 and -2 are refused, leaving
    // the default 1; each case builds a fresh Printer q so no case inherits the last one's value.
    for (const Case& c : std::vector<Case>{{2, 2}, {1.2, 1}, {0, 1}, {3, 1}, {-2, 1}, {1.6, 2}}) {
        Printer q{TestPrinters()};
        SetPrinterOrientation(q, c.orientation);
        EXPECT_EQ(q.Orientation(), c.expected) << c.orientation;
    }
    p.SetFontSize(11);
    // Zero and negative sizes are refused, so 11 stays.
    p.SetFontSize(0);
    p.SetFontSize(-3);
    EXPECT_EQ(p.FontSize(), 11);
    p.SetScaleWidth(4);
    // A zero width and a negative height are refused; the height therefore still reads the
    // portrait area, 10.58681.
    p.SetScaleWidth(0);
    p.SetScaleHeight(-1);
    EXPECT_EQ(p.ScaleWidth(), 4);
    EXPECT_NEAR(p.ScaleHeight(), 10.58681, 1e-9);
    p.SetFillStyle(FILL_SOLID);
    // 7 is not a fill style the printer takes, so FILL_SOLID stays.
    p.SetFillStyle(7);
    EXPECT_EQ(p.FillStyle(), FILL_SOLID);
}

TEST_F(PrinterFixture, TextExtentsCoverEveryLine)
{
    CalendarPage();
    // Widths divide by 72 because CalendarPage makes one unit one inch.
    p.SetFontSize(12);  // fixed measure: 6 points a character, lines 14.4 points
    const double ch = 6.0 / 72, line = 14.4 / 72;
    struct Case {
        std::string text;
        double width, height;
    };
    const std::vector<Case> cases{
        {"", 0, line},
        {"abcd", 4 * ch, line},
        {"ab\nabcdef", 6 * ch, 2 * line},
        {"M\nM\n\n\n", ch, 4 * line},  // a trailing line feed starts no line
        {"ab\r\ncd", 2 * ch, 2 * line},
        {"\u00e9t\u00e9", 3 * ch, line},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(p.TextWidth(c.text), c.width, 1e-9) << c.text;
        EXPECT_NEAR(p.TextHeight(c.text), c.height, 1e-9) << c.text;
    }
}

// A device whose width of a text tells every part of the font apart, and
// that counts what it is asked.
class FontTellingDevice : public RecordingPrintDevice {
public:
    using RecordingPrintDevice::RecordingPrintDevice;
    // Every factor differs, so a wrong cached width shows: Arial 10 bold "ab" is 2 × 10 × 1 × 3 =
    // 60 points, Times New Roman 10 "ab" is 2 × 10 × 2 = 40.
    double TextWidth(const PrintFont& font, std::string_view line) const override
    {
        ++questions;
        return static_cast<double>(line.size()) * font.size * (font.name == "Arial" ? 1 : 2) * (font.bold ? 3 : 1) *
               (font.italic ? 5 : 1);
    }
    // Mutable because TextWidth is const; it counts each measurement the printer asks for.
    mutable int questions = 0;
};

// The printer keeps what its device measured, one entry for each font, size,
// style and text: a text asked again in a font it was measured in asks the
// device nothing, whichever fonts came between, and each font gets its own
// width; another device is asked afresh.
TEST(PrinterMeasures, EachFontSizeStyleAndTextIsAskedOnce)
{
    const auto first = std::make_shared<FontTellingDevice>("First");
    const auto second = std::make_shared<FontTellingDevice>("Second");
    PrintDevicesScope scope(TestPrinters(), {first, second}, 0);
    Printer p{TestPrinters()};
    // 72 points per inch converts the device's points to page units.
    constexpr double perUnit = 72;  // no scale set: the page unit is the inch
    struct Case {
        std::string name;
        double size;
        bool bold, italic;
        std::string text;
        double points;  // the device's width
        int questions;  // of the current device, after this one
    };
    // The count rises only for a combination not met before: rows two and eight to ten repeat
    // earlier ones and ask nothing; the last row's "ab\nab" is measured line by line, so its two
    // "ab" lines reuse the Times New Roman 10 entry and give 40 points.
    const std::vector<Case> cases{
        {"Arial", 10, false, false, "ab", 20, 1},
        {"Arial", 10, false, false, "ab", 20, 1},
        {"Arial", 10, false, false, "abc", 30, 2},
        {"Arial", 12, false, false, "ab", 24, 3},
        {"Arial", 10, true, false, "ab", 60, 4},
        {"Arial", 10, false, true, "ab", 100, 5},
        {"Times New Roman", 10, false, false, "ab", 40, 6},
        {"Arial", 10, false, false, "ab", 20, 6},
        {"Arial", 12, false, false, "ab", 24, 6},
        {"Arial", 10, false, true, "ab", 100, 6},
        {"Times New Roman", 10, false, false, "ab\nab", 40, 6},
    };
    for (const Case& c : cases) {
        p.SetFontName(c.name);
        p.SetFontSize(c.size);
        p.SetFontBold(c.bold);
        p.SetFontItalic(c.italic);
        EXPECT_NEAR(p.TextWidth(c.text), c.points / perUnit, 1e-9) << c.name << " " << c.size << " " << c.text;
        EXPECT_EQ(first->questions, c.questions) << c.name << " " << c.size << " " << c.text;
    }
    // The font is still Times New Roman 10 from the last case; the new current device is asked
    // afresh (40 points) while the first keeps its count of 6.
    TestPrinters().MakeCurrent(1);
    EXPECT_NEAR(p.TextWidth("ab"), 40 / perUnit, 1e-9);
    EXPECT_EQ(second->questions, 1);
    EXPECT_EQ(first->questions, 6);
}

TEST_F(PrinterFixture, PrintMovesThePosition)
{
    CalendarPage();
    p.SetFontSize(12);
    p.SetCurrentX(1);
    p.SetCurrentY(2);
    // Without a line end the position moves right by the text: three characters of 6 points give
    // 18/72 of a unit past x = 1.
    p.Print("abc", false);
    EXPECT_NEAR(p.CurrentX(), 1 + 18.0 / 72, 1e-9);
    EXPECT_NEAR(p.CurrentY(), 2, 1e-9);
    // With the default line end, X returns to 0 and Y goes down one 14.4-point line.
    p.Print("de");
    EXPECT_EQ(p.CurrentX(), 0);
    EXPECT_NEAR(p.CurrentY(), 2 + 14.4 / 72, 1e-9);
    // A line feed inside the text moves down a line and back to the left, so the text ends after
    // "yz": X is 12/72, Y two lines below 2.
    p.Print("x\nyz", false);
    EXPECT_NEAR(p.CurrentX(), 12.0 / 72, 1e-9);
    EXPECT_NEAR(p.CurrentY(), 2 + 2 * 14.4 / 72, 1e-9);
    p.EndDoc();
    const auto& ops = device->documents.at(0).ops;
    // Four operations: "abc", "de", and "x" and "yz" as separate lines of the last text.
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_NEAR(ops[1].x1, 72 + 18, 1e-9);  // "de" follows "abc"
    EXPECT_EQ(ops[3].text, "yz");
    EXPECT_NEAR(ops[3].x1, 0, 1e-9);  // a line feed goes back to the left edge
}

TEST_F(PrinterFixture, BoxesFillAsTheFillStyleSaysAndLinesGoOnFromTheirEnd)
{
    CalendarPage();
    p.SetFillStyle(FILL_SOLID);
    p.SetFillColor(COLOR_GREY);
    // A solid fill records the box as filled with the fill colour, here grey.
    p.Box(1, 1, 2, 2);
    p.SetFillStyle(FILL_TRANSPARENT);
    p.Box(3, 3, 4, 4);
    // A box leaves the current position at its second corner, (4, 4).
    EXPECT_EQ(p.CurrentX(), 4);
    p.LineTo(5, 6);
    p.EndDoc();
    const auto& ops = device->documents.at(0).ops;
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_TRUE(ops[0].filled);
    EXPECT_EQ(ops[0].fill, COLOR_GREY);
    EXPECT_FALSE(ops[1].filled);
    // LineTo starts from that corner: 4 units is 288 points, and its end at 6 units is 432 points
    // down.
    EXPECT_NEAR(ops[2].x1, 4 * 72, 1e-9);
    EXPECT_NEAR(ops[2].y2, 6 * 72, 1e-9);
}

TEST_F(PrinterFixture, EachEndDocSendsOneDocumentAndAnEmptyOneNothing)
{
    p.SetDocumentName("Full calendar");
    // Nothing was drawn, so EndDoc sends no document and logs nothing.
    p.EndDoc();
    EXPECT_TRUE(device->documents.empty());
    p.Print("one");
    // The orientation of a document is the one in force when it was opened.
    SetPrinterOrientation(p, ORIENTATION_LANDSCAPE);
    p.Print("still one");
    p.EndDoc();
    // A second EndDoc in a row finds nothing drawn and sends nothing, so two documents in all.
    p.EndDoc();
    p.Print("two");
    p.EndDoc();
    ASSERT_EQ(device->documents.size(), 2u);
    EXPECT_EQ(device->documents[0].orientation, ORIENTATION_PORTRAIT);
    EXPECT_EQ(device->documents[0].ops.size(), 2u);
    EXPECT_EQ(device->documents[1].orientation, ORIENTATION_LANDSCAPE);
    // The document name stays set for later documents until changed.
    EXPECT_EQ(device->documents[1].title, "Full calendar");
    EXPECT_EQ(log,
              (std::vector<std::string>{"Full calendar printed to Recorder", "Full calendar printed to Recorder"}));
}

TEST_F(PrinterFixture, AFailedDocumentIsLoggedAndTheNextOneGoesOut)
{
    p.SetDocumentName("Tearsheet");
    p.Print("one");
    // Only the next EndDoc fails; the recorder still keeps that document, so the log is what tells
    // the failure apart.
    device->failNextEnd = "disk full";
    p.EndDoc();
    p.Print("two");
    p.EndDoc();
    EXPECT_EQ(device->documents.size(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"Tearsheet could not be printed to Recorder: disk full",
                                             "Tearsheet printed to Recorder"}));
}

TEST_F(PrinterFixture, AFailedDocumentIsReportedAtOnceOrWhenTheLastHoldEnds)
{
    std::vector<std::vector<PrintFailure>> reports;
    // The report receives the failures as one list each time it is called.
    p.SetFailureReport([&reports](const std::vector<PrintFailure>& f) { reports.push_back(f); });
    // failNextEnd is set after drawing and before EndDoc, so exactly this document fails.
    auto refuse = [this](const std::string& document, const std::string& why) {
        p.SetDocumentName(document);
        p.Print("page");
        device->failNextEnd = why;
        p.EndDoc();
    };
    auto print = [this] {
        p.Print("page");
        p.EndDoc();
    };

    refuse("Daily shifts and times", "disk full");
    // With no hold, one failure is reported at once as a list of one.
    EXPECT_EQ(reports, (std::vector<std::vector<PrintFailure>>{{{"Daily shifts and times", "Recorder", "disk full"}}}));

    reports.clear();
    {
        HeldPrintFailures run(p);
        {
            // The inner hold's end reports nothing; failures gather until the outermost hold ends,
            // then come as one list in the order they happened.
            HeldPrintFailures inner(p);
            refuse("Tearsheet", "out of paper");
        }
        print();
        refuse("Tearsheet", "jammed");
        EXPECT_TRUE(reports.empty()) << "held until the run ends";
    }
    EXPECT_EQ(reports, (std::vector<std::vector<PrintFailure>>{
                           {{"Tearsheet", "Recorder", "out of paper"}, {"Tearsheet", "Recorder", "jammed"}}}));

    reports.clear();
    {
        HeldPrintFailures run(p);
        // A held run whose documents all printed reports nothing when it ends.
        print();
    }
    refuse("Office grid", "lost");
    // With no report set, the failure "gone" is reported nowhere, so reports keeps only "lost".
    p.SetFailureReport(nullptr);
    refuse("Office grid", "gone");
    EXPECT_EQ(reports, (std::vector<std::vector<PrintFailure>>{{{"Office grid", "Recorder", "lost"}}}))
        << "documents that printed report nothing, and a failure is reported once";
}

// A document that became a job: "sent" at the hand-off, then followed with
// the window's messages let through between the questions, and logged by
// what the printer system says: printed only when it says so.
TEST_F(PrinterFixture, AJobIsLoggedAsPrintedOnlyWhenThePrinterSystemSaysSo)
{
    const JobStatus going{JobProgress::Going, {}};
    const JobStatus printed{JobProgress::Printed, {}};
    struct Case {
        const char* what;
        std::vector<JobStatus> answers;
        std::string outcome;  // the log line after "sent"
        std::vector<PrintFailure> told;
        int questions;  // 1 at the hand-off, then one per pause
    };
    // A stopped queue is known at the hand-off, so its case asks once and is reported as a failure
    // at once.
    const std::string stopped = "the printer is stopped (Paused); the job waits until the printer is started again";
    const std::vector<Case> cases = {
        {"prints after a while", {going, going, printed}, "Office grid printed to Recorder (job 1)", {}, 3},
        {"aborted",
         {going, {JobProgress::Failed, "the job was aborted (The printer does not answer)"}},
         "Office grid could not be printed to Recorder (job 1): the job was aborted (The printer does not answer)",
         {{"Office grid", "Recorder", "the job was aborted (The printer does not answer)"}},
         2},
        {"on a stopped queue, told at the hand-off",
         {{JobProgress::Waiting, stopped}},
         "Office grid is waiting on Recorder (job 1): " + stopped,
         {{"Office grid", "Recorder", stopped}},
         1},
        {"still on its way when the watch ends", {going}, "Office grid is still waiting on Recorder (job 1)", {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh ScriptedPlatform per case starts the pause and pump counts at zero.
        ScriptedPlatform platform;
        device->makesJobs = true;
        device->jobQuestions.clear();
        // Answers are keyed by job id; the recorder's first job is job 1.
        device->jobAnswers = {{1, c.answers}};
        log.clear();
        std::vector<std::vector<PrintFailure>> reports;
        p.SetFailureReport([&reports](const std::vector<PrintFailure>& f) { reports.push_back(f); });
        // With 4 and 250, the still-going case asks 5 times: once at hand-off, then after each of
        // 4 pauses of 250 ms, 1000 ms in all.
        p.SetJobWatch(4, 250);

        p.SetDocumentName("Office grid");
        p.Print("page");
        p.EndDoc();

        EXPECT_EQ(log, (std::vector<std::string>{"Office grid sent to Recorder (job 1)", c.outcome}));
        EXPECT_EQ(reports, c.told.empty() ? std::vector<std::vector<PrintFailure>>{}
                                          : std::vector<std::vector<PrintFailure>>{c.told});
        // Aborted asks twice, the hand-off plus one pause, and stops at the failing answer.
        EXPECT_EQ(device->jobQuestions[1], c.questions);
        // The window keeps painting: messages go through after every pause.
        EXPECT_EQ(platform.pump.sleeps, c.questions - 1);
        EXPECT_EQ(platform.pump.pumps, c.questions - 1);
        // Each question after the first follows one sleep and one message pump.
        EXPECT_EQ(platform.pump.sleptMs, 250L * (c.questions - 1));
    }
}

// In a run the jobs are followed together once the run ends, and their
// failures join the run's one report.
TEST_F(PrinterFixture, ARunFollowsItsJobsTogetherAtItsEnd)
{
    ScriptedPlatform platform;
    device->makesJobs = true;
    device->jobAnswers = {{1, {{JobProgress::Going, {}}, {JobProgress::Printed, {}}}},
                          {2, {{JobProgress::Going, {}}, {JobProgress::Failed, "the job was cancelled"}}}};
    std::vector<std::vector<PrintFailure>> reports;
    p.SetFailureReport([&reports](const std::vector<PrintFailure>& f) { reports.push_back(f); });
    {
        HeldPrintFailures held(p);
        p.BeginRun();
        for (const char* name : {"Full calendar", "Tearsheet"}) {
            p.SetDocumentName(name);
            p.Print("page");
            // Within a run EndReport hands each job off and logs "sent" without waiting on it.
            p.EndReport();
        }
        EXPECT_EQ(log, (std::vector<std::string>{"Full calendar sent to Recorder (job 1)",
                                                 "Tearsheet sent to Recorder (job 2)"}));
        EXPECT_EQ(platform.pump.sleeps, 0) << "nothing is waited for before the run ends";
        // EndRun follows both jobs together: one pause serves them both, so one sleep in all.
        p.EndRun();
        // The cancelled job's failure is held until the hold below ends, not reported by EndRun.
        EXPECT_TRUE(reports.empty());
    }
    EXPECT_EQ(log,
              (std::vector<std::string>{"Full calendar sent to Recorder (job 1)", "Tearsheet sent to Recorder (job 2)",
                                        "Full calendar printed to Recorder (job 1)",
                                        "Tearsheet could not be printed to Recorder (job 2): the job was cancelled"}));
    EXPECT_EQ(reports, (std::vector<std::vector<PrintFailure>>{{{"Tearsheet", "Recorder", "the job was cancelled"}}}));
    EXPECT_EQ(platform.pump.sleeps, 1);
}

TEST(PrintFailureMessage, NamesEachDocumentPrinterAndReasonOnce)
{
    ScriptedPlatform platform;
    // The width function is process-wide, so it is saved here and put back at the end for later
    // tests.
    const TextWidthFn width = MessageWidthFunction();
    SetMessageWidthFunction([](std::string_view) { return 0; });  // no wrapping: the whole texts compare
    const std::string advice =
        "Please check the printer, or choose another one under Fonts & printer setup, and print again.";
    const std::string refused = "Destination \"Front desk\" is not accepting jobs.";
    struct Case {
        std::vector<PrintFailure> failures;
        std::string text;  // "" for no message
    };
    // A reason is given a full stop only if it lacks one; equal failures fold into one line with a
    // page count; an empty reason reads "the printer did not take the document"; failures are
    // grouped as not printed, may still print, then may not have printed, each group adding its
    // closing sentences.
    const std::vector<Case> cases{
        {{}, ""},
        {{{"Daily shifts and times", "Front desk", refused}},
         "Daily shifts and times was not printed on the printer Front desk: " + refused + "  " + advice},
        {{{"All constraints", "PDF file", "No space left on device"}},
         "All constraints was not printed on the printer PDF file: No space left on device.  " + advice},
        {{{"Full calendar", "Front desk", refused},
          {"Full calendar", "Front desk", refused},
          {"Tearsheet", "Front desk", refused},
          {"Tearsheet", "Front desk", refused},
          {"Tearsheet", "Front desk", refused},
          {"Tearsheet", "PDF file", ""}},
         "These documents were not printed:\r\n\r\nFull calendar (2 pages) on the printer Front desk: " + refused +
             "\r\nTearsheet (3 pages) on the printer Front desk: " + refused +
             "\r\nTearsheet on the printer PDF file: the printer did not take the document.\r\n\r\n" + advice},
        // The stand-in for a print server that cannot be asked is no queue:
        // its documents were meant for the default printer.
        {{{"Full calendar", UNREACHABLE_PRINTER_NAME, "the print server is down"}},
         "Full calendar was not printed on the default printer: the print server is down.  " + advice},
        {{{"Full calendar", UNREACHABLE_PRINTER_NAME, "down"}, {"Tearsheet", UNREACHABLE_PRINTER_NAME, "down"}},
         "These documents were not printed:\r\n\r\nFull calendar on the default printer: down.\r\nTearsheet on the "
         "default printer: down.\r\n\r\n" +
             advice},
        // A job the print server no longer has may or may not have printed:
        // the person looks before printing it again.
        {{{"Full calendar", "Front desk", "the print server no longer has the job", PrintFate::MayNotHavePrinted}},
         "Full calendar may not have printed on the printer Front desk: the print server no longer has the job.  "
         "Please look at the printer before you print it again."},
        {{{"Tearsheet", "Front desk", "gone", PrintFate::MayNotHavePrinted},
          {"Office grid", "Front desk", "no answer", PrintFate::MayPrint},
          {"Full calendar", "Front desk", refused}},
         "These documents were not printed:\r\n\r\nFull calendar on the printer Front desk: " + refused +
             "\r\n\r\nThese documents may still print:\r\n\r\nOffice grid on the printer Front desk: no "
             "answer.\r\n\r\nThese documents may not have printed:\r\n\r\nTearsheet on the printer Front desk: "
             "gone.\r\n\r\n" +
             advice +
             "\r\nKesta asks the print server about it again at the next print. Please look at the printer before "
             "you print it again."},
    };
    for (const Case& c : cases) {
        platform.messages.asked.clear();
        ReportPrintFailures(c.failures);
        if (c.text.empty()) {
            EXPECT_TRUE(platform.messages.asked.empty());
            continue;
        }
        ASSERT_EQ(platform.messages.asked.size(), 1u) << c.text;
        EXPECT_EQ(platform.messages.asked[0].text, c.text);
        // Every message is an OK-only box with the exclamation icon.
        EXPECT_EQ(platform.messages.asked[0].style, MSG_OK_ONLY + MSG_EXCLAMATION);
    }
    SetMessageWidthFunction(width);
}

TEST(PrinterWithoutDevice, DrawsNothingAndMeasuresNothing)
{
    PrintDevicesScope none(TestPrinters(), {}, 0);
    Printer p{TestPrinters()};
    // Without any device the name is empty, there are no fonts and widths are 0.
    EXPECT_EQ(p.DeviceName(), "");
    EXPECT_EQ(p.FontCount(), 0);
    EXPECT_EQ(p.Fonts(0), "");
    EXPECT_EQ(p.TextWidth("abc"), 0);
    p.SetCurrentY(1);
    p.Print("abc");
    p.Box(0, 0, 1, 1);
    p.EndDoc();
    // Drawing sends nothing, yet positions are still tracked: the box leaves X at its far corner,
    // 1.
    EXPECT_EQ(p.CurrentX(), 1);
}

TEST(PrintersCollection, MakingAMemberCurrent)
{
    auto a = std::make_shared<RecordingPrintDevice>("A", std::vector<std::string>{"Arial", "Courier"});
    auto b = std::make_shared<RecordingPrintDevice>("B");
    PrintDevicesScope scope(TestPrinters(), {a, b}, 0);
    Printer p{TestPrinters()};
    EXPECT_EQ(p.DeviceName(), "A");
    EXPECT_EQ(p.FontCount(), 2);
    EXPECT_EQ(p.Fonts(1), "Courier");
    // Index 5 is beyond the two members, so A stays current.
    TestPrinters().MakeCurrent(5);
    EXPECT_EQ(p.DeviceName(), "A");
    TestPrinters().MakeCurrent(1);
    // The Printer reads the current device at each call, so the switch to B shows without building
    // a new one.
    EXPECT_EQ(p.DeviceName(), "B");
}

}  // namespace
}  // namespace kesta
