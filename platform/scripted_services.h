// Scripted platform services for tests: queued answers, recorded requests.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/program_launcher.h"
#include "platform/services.h"

namespace kesta {

struct RecordedMessage {
    std::string text;
    int style = 0;
    std::string title;
};

// What the person at the screen does between seeing a question and answering
// it, for the given time in milliseconds. Nothing by default; the window
// tests install a nested event loop, so timers and queued events run while a
// question is open, as they do under a real message box.
using AnswerWait = std::function<void(int ms)>;

// Installs the wait of every scripted message box and its default time, for
// the rest of the process (the window tests' main).
void SetAnswerWait(AnswerWait wait, int defaultMs);

// Records every message; answers from the queue, or with the default button
// when the queue is empty. The answer is taken when the question opens and
// given after the wait. A question that opens while another is still waiting
// is answered at once: a fault that stacks questions shows as extra questions
// in asked, never as waits nested without end.
class ScriptedMessageBox : public IMessageBox {
public:
    int Show(const std::string& text, int style, const std::string& title) override;
    void QueueAnswer(int answer) { answers.push_back(answer); }

    std::vector<RecordedMessage> asked;
    std::deque<int> answers;
    // This box's wait in milliseconds; unset, the installed default.
    std::optional<int> waitMs;

private:
    bool waiting_ = false;
};

class ScriptedInputBox : public IInputBox {
public:
    std::string Ask(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    void QueueAnswer(const std::string& answer) { answers.push_back(answer); }

    std::vector<std::string> prompts;
    std::deque<std::string> answers;
};

class ScriptedFileDialog : public IFileDialog {
public:
    std::optional<std::string> Open(const FileDialogRequest& request) override;
    std::optional<std::string> Save(const FileDialogRequest& request) override;
    // An empty optional in the queue is a cancelled dialog.
    void QueuePath(std::optional<std::string> path) { paths.push_back(std::move(path)); }

    std::vector<FileDialogRequest> requests;
    std::deque<std::optional<std::string>> paths;
};

class ScriptedBusyPointer : public IBusyPointer {
public:
    void SetBusy(bool busy) override { busy_ = busy; }
    bool IsBusy() const override { return busy_; }

private:
    bool busy_ = false;
};

// Counts the pumps and sleeps; never really sleeps.
class ScriptedEventPump : public IEventPump {
public:
    void ProcessEvents() override { ++pumps; }
    void SleepMs(int ms) override
    {
        ++sleeps;
        sleptMs += ms;
    }
    int pumps = 0;
    int sleeps = 0;
    long sleptMs = 0;
};

class FixedClock : public IClock {
public:
    FixedClock() = default;
    explicit FixedClock(LocalDateTime t) : now(t) {}
    LocalDateTime Now() const override { return now; }
    LocalDateTime now{2026, 12, 14, 14, 5, 9};

    // The pacing clock stands still unless a test moves it, by hand or by
    // msPerReading at every reading (a loop that reads it once a step then
    // sees that much time pass per step).
    long long MonotonicMs() const override
    {
        const long long t = monotonicMs;
        monotonicMs += msPerReading;
        return t;
    }
    mutable long long monotonicMs = 0;
    int msPerReading = 0;
};

// Plays a sequence of numbers, then repeats the last (0 when empty).
class ScriptedRandom : public IRandom {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::vector<double> seq) : sequence(std::move(seq)) {}
    double Next() override;
    void Seed(unsigned long long) override {}
    std::vector<double> sequence;
    std::size_t position = 0;
};

// Records every start; answers from the queue, or with a start when it is
// empty. Find answers from the map of known programs.
class ScriptedLauncher : public IProgramLauncher {
public:
    struct Request {
        std::string path;
        std::vector<std::string> args;
    };
    LaunchResult Start(const std::string& absolutePath, const std::vector<std::string>& args) override;
    std::string Find(const std::string& name) override;
    void QueueResult(LaunchResult r) { results.push_back(std::move(r)); }

    std::vector<Request> started;
    std::deque<LaunchResult> results;
    std::vector<std::pair<std::string, std::string>> known;  // name, absolute path
};

// A full scripted set, installed for the lifetime of the object.
class ScriptedPlatform {
public:
    ScriptedPlatform();
    ScriptedMessageBox messages;
    ScriptedInputBox inputs;
    ScriptedFileDialog files;
    ScriptedBusyPointer busy;
    ScriptedEventPump pump;
    FixedClock clock;
    ScriptedRandom random;
    ScriptedLauncher launcher;

private:
    PlatformServices Make();
    ServicesScope scope_;
};

}  // namespace kesta
