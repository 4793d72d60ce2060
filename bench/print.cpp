// Printing a busy month's reports to the PDF printer: 31 days, six shifts of
// four agents every weekday; 60 agents for the full calendar and the
// tearsheet, 300 for the office grid.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_home.h"
#include "bench/bench_office.h"
#include "core/calendar.h"
#include "output/full_calendar.h"
#include "output/office_grid.h"
#include "output/printer.h"
#include "output/tearsheet.h"
#include "platform/ui/pdf_print_device.h"
#include "platform/ui/qt_print_device.h"

namespace {

kesta::WorkingState BusyMonth(int agents)
{
    kesta::WorkingState s;
    kesta::InitCalendarTables(s);
    s.gCurrentMonth = 3;
    s.gCurrentYear = 2027;
    kesta::ComputeMonthLayout(s);
    s.gAgentCount = agents;
    s.ResetAgentTables();
    for (int a = 1; a <= agents; ++a) {
        char name[32];
        std::snprintf(name, sizeof name, "Lastname%03d", a);
        s.gAgentLastName.Set(std::string(name), a);
        s.gAgentFirstName.Set(std::string("Firstname"), a);
        s.gAgentDisplayName.Set(std::string(name), a);
    }
    for (int wd = 0; wd <= 6; ++wd) {
        s.gShiftCount.Set(6, wd);
        for (int sh = 1; sh <= 6; ++sh) {
            s.gShiftText.Set(std::to_string(sh + 6) + "am-" + std::to_string(sh + 7) + "am", wd, sh);
            s.gShiftStaff.Set(3, wd, sh);
        }
    }
    int next = 0;
    for (int d = 1; d <= 31; ++d)
        for (int sh = 1; sh <= 6; ++sh)
            for (int k = 0; k <= 3; ++k) s.gSchedule.Set(s.gAgentDisplayName(next++ % agents + 1), d, sh, k);
    s.gScheduleExists = 1;
    s.gCalendarTitle = "March 2027 Kesta Schedule";
    s.gCalendarNotes = "Swap shifts only with the office manager's consent";
    s.gCalendarFont = "Times New Roman";
    s.gCalendarCopies = "1";
    kesta::bench::ReportSettings(s);
    return s;
}

// Prints one report of the busy month with `agents` agents per iteration.
void PrintToPdf(benchmark::State& state, int agents, void (*report)(kesta::WorkingState&, kesta::Printer&))
{
    const kesta::bench::OwnDataFolder folder;  // the data folder and the PDFs, removed afterwards
    kesta::PrintDevices devices;
    kesta::PrintDevicesScope printers(devices, {std::make_shared<kesta::PdfPrintDevice>(folder.path())}, 0);
    kesta::WorkingState s = BusyMonth(agents);
    kesta::Printer p(devices);
    for (auto _ : state) report(s, p);
}

void BM_FullCalendarToPdf(benchmark::State& state)
{
    PrintToPdf(state, 60, kesta::PrintFullCalendar);
}
BENCHMARK(BM_FullCalendarToPdf)->Unit(benchmark::kMillisecond);

void BM_OfficeGrid300AgentsToPdf(benchmark::State& state)
{
    PrintToPdf(state, 300, kesta::PrintOfficeGrid);
}
BENCHMARK(BM_OfficeGrid300AgentsToPdf)->Unit(benchmark::kMillisecond);

// 60 blocks of about 12 duties each: four pages, each a document.
void BM_TearsheetToPdf(benchmark::State& state)
{
    PrintToPdf(state, 60, kesta::PrintTearsheet);
}
BENCHMARK(BM_TearsheetToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const kesta::bench::OwnDataFolder home;  // nothing of the user's own data folder is touched
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
