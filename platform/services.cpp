/*
 * Supplies the quiet default services and routes every convenience call through the
 * PlatformServices set in force. Services() holds one process-wide set, built on first use from
 * defaults made once. ServicesScope swaps in a completed set and restores the saved one when it
 * ends, so nested scopes must end in reverse order of creation. Complete fills each null pointer
 * with a default, which is why the calls here dereference the pointers without checking.
 * FramePacer and Pause read time and pump events only through the current clock and event pump, so
 * scripted services run them without real waits.
 */
#include "platform/services.h"

#include <chrono>
#include <ctime>
#include <random>
#include <thread>
#include <utility>

#include "platform/program_launcher.h"

namespace kesta {

int DefaultMessageAnswer(int style)
{
    // The button a user who just pressed Enter would get.
    const int buttons = MessageButtons(style);
    // The default-button bits 0, 256 and 512 become 0, 1 and 2. For example, MSG_YES_NO_CANCEL |
    // MSG_DEFAULT_BUTTON2 = 259 gives buttons 3 and def 1, so the answer is ANSWER_NO.
    const int def = MessageDefaultButton(style) / 256;  // 0, 1, 2
    switch (buttons) {
        case MSG_OK_CANCEL:
            return def == 0 ? ANSWER_OK : ANSWER_CANCEL;
        case MSG_ABORT_RETRY_IGNORE:
            return def == 0 ? ANSWER_ABORT : def == 1 ? ANSWER_RETRY : ANSWER_IGNORE;
        case MSG_YES_NO_CANCEL:
            return def == 0 ? ANSWER_YES : def == 1 ? ANSWER_NO : ANSWER_CANCEL;
        case MSG_YES_NO:
            return def == 0 ? ANSWER_YES : ANSWER_NO;
        case MSG_RETRY_CANCEL:
            return def == 0 ? ANSWER_RETRY : ANSWER_CANCEL;
        default:
            // MSG_OK_ONLY, and any unlisted button number, answers OK whatever the default bits
            // say.
            return ANSWER_OK;
    }
}

namespace {

class QuietMessageBox : public IMessageBox {
public:
    int Show(const std::string&, int style, const std::string&) override { return DefaultMessageAnswer(style); }
};

class QuietInputBox : public IInputBox {
public:
    std::string Ask(const std::string&, const std::string&, const std::string&) override { return {}; }
};

class QuietFileDialog : public IFileDialog {
public:
    std::optional<std::string> Open(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> Save(const FileDialogRequest&) override { return std::nullopt; }
};

class PlainBusyPointer : public IBusyPointer {
public:
    void SetBusy(bool busy) override { busy_ = busy; }
    bool IsBusy() const override { return busy_; }

private:
    bool busy_ = false;
};

class SleepingPump : public IEventPump {
public:
    void ProcessEvents() override {}
    void SleepMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

class SystemClock : public IClock {
public:
    LocalDateTime Now() const override
    {
        const std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    }
};

class ClockSeededRandom : public IRandom {
public:
    ClockSeededRandom()
        : engine_(static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count()))
    {
    }
    // The 64-bit output shifted right by 11 keeps 53 bits, which a double holds exactly. The
    // largest value, 2^53 - 1, therefore maps just under 1.
    double Next() override
    {
        // 53 random bits over 2^53: strictly below 1.
        return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
    }
    void Seed(unsigned long long seed) override { engine_.seed(seed); }

private:
    std::mt19937_64 engine_;
};

class NoLauncher : public IProgramLauncher {
public:
    LaunchResult Start(const std::string& path, const std::vector<std::string>&) override
    {
        return {false, path + ": programs cannot be started here"};
    }
    std::string Find(const std::string&) override { return {}; }
};

PlatformServices MakeDefaults()
{
    // Function-local statics live for the whole process, so the pointers handed out stay valid
    // after any scope ends.
    static QuietMessageBox msg;
    static QuietInputBox input;
    static QuietFileDialog files;
    static PlainBusyPointer busy;
    static SleepingPump pump;
    static SystemClock clock;
    static ClockSeededRandom random;
    static NoLauncher launcher;
    PlatformServices s;
    s.messageBox = &msg;
    s.inputBox = &input;
    s.fileDialog = &files;
    s.busyPointer = &busy;
    s.eventPump = &pump;
    s.clock = &clock;
    s.random = &random;
    s.launcher = &launcher;
    return s;
}

// Fills every service left out of a set with the quiet default.
PlatformServices Complete(PlatformServices s)
{
    static const PlatformServices defaults = MakeDefaults();
    if (!s.messageBox) s.messageBox = defaults.messageBox;
    if (!s.inputBox) s.inputBox = defaults.inputBox;
    if (!s.fileDialog) s.fileDialog = defaults.fileDialog;
    if (!s.busyPointer) s.busyPointer = defaults.busyPointer;
    if (!s.eventPump) s.eventPump = defaults.eventPump;
    if (!s.clock) s.clock = defaults.clock;
    if (!s.random) s.random = defaults.random;
    if (!s.launcher) s.launcher = defaults.launcher;
    return s;
}

}  // namespace

PlatformServices& Services()
{
    static PlatformServices current = Complete({});
    return current;
}

// saved_ copies the set in force before it is replaced. The destructor writes it back, undoing
// this scope even when it held defaults.
ServicesScope::ServicesScope(const PlatformServices& services) : saved_(Services())
{
    Services() = Complete(services);
}

ServicesScope::~ServicesScope()
{
    Services() = saved_;
}

long long IClock::MonotonicMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

FramePacer::FramePacer(std::function<void()> catchUp)
    : catchUp_(std::move(catchUp)), last_(Services().clock->MonotonicMs())
{
}

bool FramePacer::Step()
{
    const long long now = Services().clock->MonotonicMs();
    // The gap is measured from the last pass, and a false return leaves last_ alone. With last_ at
    // 0, a reading of 10 returns false, and a later reading of 16 or more pumps and moves last_.
    if (now - last_ < FRAME_MS) return false;
    last_ = now;
    Pump();
    return true;
}

void FramePacer::Finish()
{
    // Resetting last_ makes a Step right after Finish wait a full frame again.
    last_ = Services().clock->MonotonicMs();
    Pump();
}

void FramePacer::Pump()
{
    // catchUp runs before events are let through, so what it updates is painted in the same pass.
    if (catchUp_) catchUp_();
    DoEvents();
}

int MsgBox(const std::string& text, int style, const std::string& title)
{
    // An empty title is replaced by the set's appTitle before the box sees it.
    return Services().messageBox->Show(text, style, title.empty() ? Services().appTitle : title);
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText)
{
    return Services().inputBox->Ask(prompt, title.empty() ? Services().appTitle : title, defaultText);
}

void SetBusyPointer(bool busy)
{
    Services().busyPointer->SetBusy(busy);
}

void IEventPump::CallLater(int ms, std::function<void()> call)
{
    // This default blocks: it sleeps, pumps, then runs call before returning. An empty call only
    // sleeps and pumps.
    SleepMs(ms);
    ProcessEvents();
    if (call) call();
}

void DoEvents()
{
    Services().eventPump->ProcessEvents();
}

LocalDateTime Now()
{
    return Services().clock->Now();
}

double Rnd()
{
    return Services().random->Next();
}

void Pause(double seconds)
{
    // Negative values, zero and NaN all fail the test and return at once.
    if (!(seconds > 0)) return;
    // A day at most: a wild value must not overflow the step count.
    const double capped = seconds > 86400.0 ? 86400.0 : seconds;
    // For example, 0.25 s gives 2.5, truncated to 2 steps of 100 ms. The tiny addend lets a
    // product landing a hair under a whole number keep that step.
    const long steps = static_cast<long>(capped * 10.0 + 1e-9);
    for (long i = 0; i < steps; ++i) {
        Services().eventPump->SleepMs(100);
        Services().eventPump->ProcessEvents();
    }
}

}  // namespace kesta
