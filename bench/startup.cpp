// Start-up to the first shown main window, without the splash window's own
// 7.5 seconds of pictures: the calendar tables, the settings store, the
// environment probes, the log's start block, a working file of 60 agents, the
// month, the printer's fonts, and the main window built and shown.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <string>

#include "bench/bench_home.h"
#include "bench/bench_office.h"
#include "core/calendar.h"
#include "core/display_names.h"
#include "core/environment.h"
#include "core/legacy_import.h"
#include "core/log.h"
#include "core/schedule_file.h"
#include "core/startup.h"
#include "mainwindow/ui/frmMain.h"
#include "output/ui/printer_fonts.h"
#include "platform/scripted_services.h"

namespace {

// The working file start-up reads, in the data folder main() made.
bool MakeWorkingFile()
{
    kesta::WorkingState s;
    kesta::InitGlobals(s);
    kesta::bench::WorkingMonth(s, 1, 2027);
    kesta::bench::SixtyAgents(s);
    for (int d = 0; d < 7; ++d) {
        s.gShiftCount.Set(3, d);
        for (int k = 1; k <= 3; ++k) s.gShiftText.Set(std::string("9am-5pm"), d, k);
    }
    return kesta::SaveSchedule(s, "");
}

void BM_StartupToMainWindow(benchmark::State& state)
{
    static const bool made = MakeWorkingFile();
    if (!made) {
        state.SkipWithError("the working file could not be written");
        return;
    }
    kesta::ScriptedPlatform platform;
    for (auto _ : state) {
        kesta::WorkingState s;
        kesta::InitGlobals(s);
        kesta::InitCalendarTables(s);
        kesta::frmMain hub(s);
        kesta::CheckConfiguration(s);
        kesta::CollectSystemInfo(s);
        kesta::OpenLog(s);
        kesta::LoadSchedule(s, "");
        kesta::BuildAgentDisplayNames(s);
        kesta::CheckMonthRollover(s);
        kesta::ComputeMonthLayout(s);
        kesta::LoadPrinterFonts(s);
        hub.ShowHubWindow();
        QApplication::processEvents();
        benchmark::DoNotOptimize(s.gAgentCount);
    }
}
BENCHMARK(BM_StartupToMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const kesta::bench::OwnDataFolder home;  // nothing of the user's own data folder is touched
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
