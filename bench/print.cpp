// Printing a busy month's full calendar to the PDF printer: 31 days, six
// shifts of four agents every weekday, 60 agents.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/calendar.h"
#include "output/full_calendar.h"
#include "output/printer.h"
#include "platform/ui/qt_print_device.h"

namespace {

kesta::WorkingState BusyMonth()
{
    kesta::WorkingState s;
    kesta::InitCalendarTables(s);
    s.gCurrentMonth = 3;
    s.gCurrentYear = 2027;
    kesta::ComputeMonthLayout(s);
    s.gAgentCount = 60;
    s.ResetAgentTables();
    for (int a = 1; a <= 60; ++a) {
        char name[32];
        std::snprintf(name, sizeof name, "Lastname%02d", a);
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
            for (int k = 0; k <= 3; ++k) s.gSchedule.Set(s.gAgentDisplayName(next++ % 60 + 1), d, sh, k);
    s.gScheduleExists = 1;
    s.gCalendarTitle = "March 2027 Kesta Schedule";
    s.gCalendarNotes = "Swap shifts only with the office manager's consent";
    s.gCalendarFont = "Times New Roman";
    s.gCalendarCopies = "1";
    return s;
}

void BM_FullCalendarToPdf(benchmark::State& state)
{
    char tmpl[] = "/tmp/kesta-bench-print-XXXXXX";
    const std::string folder = ::mkdtemp(tmpl);
    kesta::PrintDevicesScope printers({std::make_shared<kesta::PdfPrintDevice>(folder)}, 0);
    kesta::WorkingState s = BusyMonth();
    kesta::Printer p;
    for (auto _ : state) kesta::PrintFullCalendar(s, p);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FullCalendarToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
