// The Generate command as the main window runs it: the largest month (31
// days, six shifts of four agents every weekday) for 60 agents, the engine,
// then the calendar view opened and drawn, per engine.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <random>
#include <string>

#include "bench/bench_home.h"
#include "bench/bench_office.h"
#include "core/calendar.h"
#include "core/display_names.h"
#include "generation/generate_command.h"
#include "generation/ui/frmWholeCalendar.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/scripted_services.h"

namespace {

class SeededRandom : public kesta::IRandom {
public:
    double Next() override { return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0); }
    void Seed(unsigned long long seed) override { engine_.seed(seed); }

private:
    std::mt19937_64 engine_{11};
};

void LargestMonth(kesta::WorkingState& s)
{
    kesta::bench::WorkingMonth(s, 12, 2026);
    kesta::bench::SixtyAgents(s);
    kesta::BuildAgentDisplayNames(s);
    for (int w = 0; w < 7; ++w) {
        s.gShiftCount.Set(6, w);
        for (int sh = 1; sh <= 6; ++sh) s.gShiftStaff.Set(3, w, sh);
    }
}

void BM_GenerateAndDrawTheMonth(benchmark::State& state)
{
    kesta::ScriptedPlatform platform;
    SeededRandom random;
    kesta::PlatformServices services = kesta::Services();
    services.random = &random;
    kesta::ServicesScope scope(services);

    kesta::WorkingState s;
    LargestMonth(s);
    kesta::frmMain hub(s);
    hub.ShowHubWindow();
    const int engine = static_cast<int>(state.range(0));
    for (auto _ : state) {
        s.gScheduleExists = 0;
        hub.ChooseEngine(engine);
        kesta::frmWholeCalendar* view = nullptr;
        kesta::cmdGenerate_Click(s, [&] { view = kesta::frmWholeCalendar::Open(s); });
        benchmark::DoNotOptimize(view->grab());
        state.PauseTiming();
        view->cmdOK_Click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(kesta::EngineLogLine(engine));
}
BENCHMARK(BM_GenerateAndDrawTheMonth)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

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
