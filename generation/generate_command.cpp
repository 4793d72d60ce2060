#include "generation/generate_command.h"

#include "core/hub_run.h"
#include "core/hub_window.h"
#include "core/log.h"
#include "core/text_utils.h"
#include "generation/capacity.h"
#include "generation/engine_observer.h"
#include "generation/serial.h"
#include "generation/shuffled.h"
#include "generation/smart_random.h"
#include "platform/services.h"

namespace kesta {

namespace {

// SmartRandom's progress goes to the hub's status panel and agent list. The
// bar follows every cell; window messages go through at most once a frame,
// and the list's row moves only right before they do: pumping after each of
// several hundred cells spent the run repainting the hub, and moving the
// row costs the list a relayout every time, while the screen shows the same.
class HubObserver final : public IEngineObserver {
public:
    explicit HubObserver(WorkingState& s) : s_(s) {}

    void Progress(int cellsDone, int cellsTotal) override
    {
        Hub().SetProgress(cellsTotal > 0 ? static_cast<double>(cellsDone) / cellsTotal : 0.0);
    }
    void Status(const std::string& text) override { Hub().ShowProgress(text); }
    void SelectAgent(int listIndex) override
    {
        row_ = listIndex;
        rowPending_ = true;
    }
    void LetMessagesThrough() override { pacer_.Step(); }
    // The hub is shown, greyed, for the whole run already.
    void ShowMainWindow() override {}

    // The run's last row and the full bar reach the screen. The engine has
    // put the list's remembered row back to the first; showing its last pick
    // must not undo that.
    void Finish()
    {
        const int remembered = s_.gAgentListIndex;
        pacer_.Finish();
        s_.gAgentListIndex = remembered;
    }

private:
    void ShowRow()
    {
        if (!rowPending_) return;
        rowPending_ = false;
        Hub().SelectAgentRow(row_);
    }

    WorkingState& s_;
    int row_ = -1;
    bool rowPending_ = false;
    FramePacer pacer_{[this] { ShowRow(); }};
};

bool Ask(const char* question)
{
    return MsgBox(WrapMessage(question), MSG_YES_NO + MSG_EXCLAMATION + MSG_DEFAULT_BUTTON2) == ANSWER_YES;
}

}  // namespace

const char* EngineLogLine(int engine)
{
    switch (engine) {
        case ENGINE_SMART_RANDOM:
            return "Using SmartRandom engine for schedule generation";
        case ENGINE_SHUFFLED:
            return "Using Shuffled engine for schedule generation";
        case ENGINE_SERIAL_HORIZONTAL:
            return "Using Serial (horizontal) engine for schedule generation";
        case ENGINE_SERIAL_MIXED:
            return "Using Serial (mixed) engine for schedule generation";
        default:
            return "";
    }
}

bool cmdGenerate_Click(WorkingState& s, const std::function<void()>& openCalendar)
{
    if (s.gScheduleExists == 1 && !Ask(ERASE_QUESTION)) return false;

    s.gCalendarAgentIndex = 0;
    // Without any shift the ratio keeps its last value (0 before the first run).
    if (const auto ratio = AgentsPerMaxDaySlots(s)) s.gAgentsPerMaxDaySlots = *ratio;
    const CapacityWarning warning = CapacityWarningFor(s.gAgentsPerMaxDaySlots);
    if (warning == CapacityWarning::TwiceInADay && !Ask(TWICE_IN_A_DAY_QUESTION)) return false;
    if (warning == CapacityWarning::AdjacentDays && !Ask(ADJACENT_DAYS_QUESTION)) return false;

    WriteLog(s, "Generating a schedule");
    if (warning == CapacityWarning::TwiceInADay)
        WriteLog(s, "Some agents may be scheduled twice in a day due to configuration");
    if (warning == CapacityWarning::AdjacentDays)
        WriteLog(s, "Some agents may be scheduled on adjacent days due to configuration");
    s.gDirty = DirtyState::Dirty;
    SetDefaultMonthTitles(s);
    SetBusyPointer(true);

    const int choice = Hub().EngineChoice();
    s.gSchedulingEngine = choice < 0 ? ENGINE_SMART_RANDOM : choice;
    if (const char* line = EngineLogLine(s.gSchedulingEngine); *line) WriteLog(s, line);

    HubRun run(GENERATING_STATUS);

    IRandom& random = *Services().random;
    switch (s.gSchedulingEngine) {
        case ENGINE_SMART_RANDOM: {
            Hub().ShowProgress(GENERATING_STATUS);
            Hub().SetProgress(0);
            DoEvents();
            s.gSchedule.Reset();
            HubObserver observer(s);
            GenerateSmartRandom(s, random, observer);
            observer.Finish();
            break;
        }
        case ENGINE_SHUFFLED: {
            s.gSchedule.Reset();
            int counter = 0;
            GenerateShuffled(s, counter, random);
            break;
        }
        case ENGINE_SERIAL_HORIZONTAL: {
            s.gSchedule.Reset();
            int base = RandomBaseAgent(s, random);
            GenerateSerialHorizontal(s, base);
            break;
        }
        case ENGINE_SERIAL_MIXED: {
            s.gSchedule.Reset();
            int base = RandomBaseAgent(s, random);
            GenerateSerialMixed(s, base);
            break;
        }
        default:
            break;
    }

    // The calendar view takes the greyed hub's place and gives it back.
    run.HandOver();
    if (openCalendar) openCalendar();
    if (s.gSchedulingEngine == ENGINE_SMART_RANDOM) Hub().HideProgress();
    return true;
}

bool GenerateWithEngine(WorkingState& s, int engine, const std::function<void()>& openCalendar)
{
    Hub().ChooseEngine(engine);
    return cmdGenerate_Click(s, openCalendar);
}

}  // namespace kesta
