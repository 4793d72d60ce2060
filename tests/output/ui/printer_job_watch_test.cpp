// A printer's job is followed from the window's event loop: printing gives the
// window back at once, and the job's outcome is told when the printer system
// knows it.
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "output/printer.h"
#include "platform/recording_print_device.h"
#include "platform/ui/qt_services.h"

namespace kesta {
namespace {

// The printers collection of these tests, one recording device at a time.
PrintDevices& Printers()
{
    static PrintDevices devices;
    return devices;
}

struct WatchedPrinter {
    std::shared_ptr<RecordingPrintDevice> device = std::make_shared<RecordingPrintDevice>();
    std::unique_ptr<Printer> p = std::make_unique<Printer>(Printers());
    std::vector<std::string> log;
    std::vector<std::vector<PrintFailure>> reports;

    WatchedPrinter()
    {
        device->makesJobs = true;
        p->SetLog([this](const std::string& line) { log.push_back(line); });
        p->SetFailureReport([this](const std::vector<PrintFailure>& f) { reports.push_back(f); });
        p->SetJobWatch(40, 20);
    }

    void PrintOnePage(const std::string& document)
    {
        p->SetDocumentName(document);
        p->Print("page");
        p->EndDoc();
    }
};

TEST(PrinterJobWatch, PrintingReturnsAtOnceAndTheOutcomeIsToldWhenKnown)
{
    QtPlatform platform("Kesta for Windows rev 4.0");
    WatchedPrinter w;
    PrintDevicesScope scope{Printers(), {w.device}, 0};
    const JobStatus going{JobProgress::Going, {}};
    w.device->jobAnswers = {{1, {going, going, going, {JobProgress::Failed, "the job was aborted (Paper jam)"}}}};

    w.PrintOnePage("Office grid");
    EXPECT_EQ(w.log, (std::vector<std::string>{"Office grid sent to Recorder (job 1)"}));
    EXPECT_TRUE(w.reports.empty()) << "nothing is told before the printer system knows it";

    QTRY_COMPARE_WITH_TIMEOUT(w.log.size(), std::size_t{2}, 20000);
    EXPECT_EQ(w.log[1], "Office grid could not be printed to Recorder (job 1): the job was aborted (Paper jam)");
    ASSERT_EQ(w.reports.size(), 1u);
    EXPECT_EQ(w.reports[0],
              (std::vector<PrintFailure>{{"Office grid", "Recorder", "the job was aborted (Paper jam)"}}));
    EXPECT_EQ(w.device->jobQuestions[1], 4);
}

TEST(PrinterJobWatch, APrinterThatGoesWhileItsJobIsFollowedIsAskedNothingMore)
{
    QtPlatform platform("Kesta for Windows rev 4.0");
    WatchedPrinter gone, other;
    PrintDevicesScope scope{Printers(), {gone.device}, 0};
    gone.device->jobAnswers = {{1, {{JobProgress::Going, {}}}}};
    gone.PrintOnePage("Full calendar");
    gone.p.reset();

    // The other printer's watch was set going later with the same pause, so
    // by the time it has settled the first one's question is due too.
    PrintDevicesScope otherScope{Printers(), {other.device}, 0};
    other.device->jobAnswers = {{1, {{JobProgress::Going, {}}, {JobProgress::Printed, {}}}}};
    other.PrintOnePage("Tearsheet");
    QTRY_COMPARE_WITH_TIMEOUT(other.log.size(), std::size_t{2}, 20000);
    EXPECT_EQ(other.log[1], "Tearsheet printed to Recorder (job 1)");
    EXPECT_EQ(gone.device->jobQuestions[1], 1) << "asked at the hand-off only";
    EXPECT_EQ(gone.log, (std::vector<std::string>{"Full calendar sent to Recorder (job 1)"}));
}

// The program ends while jobs are on their way: each is logged as still
// waiting, with its printer and job, and nothing more is asked about them.
TEST(PrinterJobWatch, JobsStillOnTheirWayAtTheEndAreLoggedAsWaiting)
{
    QtPlatform platform("Kesta for Windows rev 4.0");
    WatchedPrinter w;
    PrintDevicesScope scope{Printers(), {w.device}, 0};
    w.device->jobAnswers = {{1, {{JobProgress::Going, {}}}}, {2, {{JobProgress::Going, {}}}}};
    w.PrintOnePage("Full calendar");
    w.PrintOnePage("Office grid");

    w.p->StopWatchingJobs();
    EXPECT_EQ(w.log, (std::vector<std::string>{"Full calendar sent to Recorder (job 1)",
                                               "Office grid sent to Recorder (job 2)",
                                               "Full calendar is still waiting on Recorder (job 1)",
                                               "Office grid is still waiting on Recorder (job 2)"}));
    const auto asked = w.device->jobQuestions;

    // Another printer's watch, set going later with the same pause, has
    // settled by the time a question the first one had planned was due.
    WatchedPrinter other;
    PrintDevicesScope otherScope{Printers(), {other.device}, 0};
    other.device->jobAnswers = {{1, {{JobProgress::Going, {}}, {JobProgress::Printed, {}}}}};
    other.PrintOnePage("Tearsheet");
    QTRY_COMPARE_WITH_TIMEOUT(other.log.size(), std::size_t{2}, 20000);
    EXPECT_EQ(w.device->jobQuestions, asked);
    EXPECT_TRUE(w.reports.empty());
}

}  // namespace
}  // namespace kesta
