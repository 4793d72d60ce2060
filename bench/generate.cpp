// The Generate command as the user waits for it, per engine: the largest
// month (31 days, six shifts of four agents every weekday).
//  - BM_GenerateAndDrawTheMonth: the command and the calendar view drawn,
//    with the scripted services (the event pump only counts): the work itself.
//  - BM_KeyPressToCalendarShown: a key press on the main window's Generate
//    button until the calendar view has painted, with the real Qt services
//    (offscreen), for 60 and 300 agents: the wait as a user has it, window
//    messages and repaints of the hub included.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <random>
#include <string>

#include "app/kesta_program.h"
#include "bench/bench_home.h"
#include "bench/bench_office.h"
#include "core/calendar.h"
#include "core/display_names.h"
#include "generation/generate_command.h"
#include "generation/ui/frmWholeCalendar.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/scripted_services.h"
#include "platform/ui/qt_services.h"

namespace {

class SeededRandom : public kesta::IRandom {
public:
    double Next() override { return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0); }
    void Seed(unsigned long long seed) override { engine_.seed(seed); }

private:
    std::mt19937_64 engine_{11};
};

// "First<n> Agent<n>", each away on day n % 31 + 1.
void Agents(kesta::WorkingState& s, int count)
{
    s.gAgentCount = count;
    s.ResetAgentTables();
    s.ResetVacations();
    s.ResetRestrictions();
    for (int a = 1; a <= count; ++a) {
        s.gAgentLastName.Set("Agent" + std::to_string(a), a);
        s.gAgentFirstName.Set("First" + std::to_string(a), a);
        s.gVacation.Set(1, a % 31 + 1, a);
    }
}

void LargestMonth(kesta::WorkingState& s, int agents)
{
    kesta::bench::WorkingMonth(s, 12, 2026);
    Agents(s, agents);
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
    LargestMonth(s, 60);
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

// Notes the first paint of the calendar view.
class CalendarPainted : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->objectName() == QLatin1String("frmWholeCalendar"))
            painted = true;
        return false;
    }
};

kesta::frmWholeCalendar* ShownCalendar()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<kesta::frmWholeCalendar*>(w); view && view->isVisible()) return view;
    return nullptr;
}

void BM_KeyPressToCalendarShown(benchmark::State& state)
{
    kesta::QtPlatform platform("Kesta for Windows rev 4.0");
    SeededRandom random;
    kesta::PlatformServices services = kesta::Services();
    services.random = &random;
    kesta::ServicesScope scope(services);

    kesta::WorkingState s;
    const int engine = static_cast<int>(state.range(0));
    const int agents = static_cast<int>(state.range(1));
    LargestMonth(s, agents);
    kesta::frmMain hub(s);
    kesta::KestaProgram program(s);
    hub.ShowHubWindow();
    QApplication::processEvents();
    auto* cmdGenerate = hub.findChild<QPushButton*>("cmdGenerate");
    CalendarPainted painted;
    qApp->installEventFilter(&painted);
    for (auto _ : state) {
        s.gScheduleExists = 0;
        hub.ChooseEngine(engine);
        cmdGenerate->setFocus();
        painted.painted = false;
        QTest::keyClick(cmdGenerate, Qt::Key_Space);
        for (int i = 0; i < 1000 && !painted.painted; ++i) QApplication::processEvents();
        state.PauseTiming();
        if (!painted.painted) state.SkipWithError("the calendar view was not painted");
        if (kesta::frmWholeCalendar* view = ShownCalendar()) view->cmdOK_Click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    qApp->removeEventFilter(&painted);
    state.SetLabel(std::string(kesta::EngineLogLine(engine)) + ", " + std::to_string(agents) + " agents");
}
BENCHMARK(BM_KeyPressToCalendarShown)
    ->ArgsProduct({{0, 1, 2, 3}, {60, 300}})
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.2);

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
