// Platform services: message and input boxes, file dialogs, the busy pointer,
// the event pump, the clock and the random source.
//
// Logic code asks for these through Services(); the programs install the Qt
// implementations (platform/ui/qt_services.h), tests install the scripted ones
// (platform/scripted_services.h). Nothing here depends on Qt.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kesta {

class IProgramLauncher;  // platform/program_launcher.h

// ---- Message box style numbers: buttons + icon + default button ----
inline constexpr int MSG_OK_ONLY = 0;
inline constexpr int MSG_OK_CANCEL = 1;
inline constexpr int MSG_ABORT_RETRY_IGNORE = 2;
inline constexpr int MSG_YES_NO_CANCEL = 3;
inline constexpr int MSG_YES_NO = 4;
inline constexpr int MSG_RETRY_CANCEL = 5;
inline constexpr int MSG_CRITICAL = 16;
inline constexpr int MSG_QUESTION = 32;
inline constexpr int MSG_EXCLAMATION = 48;
inline constexpr int MSG_INFORMATION = 64;
inline constexpr int MSG_DEFAULT_BUTTON1 = 0;
inline constexpr int MSG_DEFAULT_BUTTON2 = 256;
inline constexpr int MSG_DEFAULT_BUTTON3 = 512;

// ---- Answers ----
inline constexpr int ANSWER_OK = 1;
inline constexpr int ANSWER_CANCEL = 2;
inline constexpr int ANSWER_ABORT = 3;
inline constexpr int ANSWER_RETRY = 4;
inline constexpr int ANSWER_IGNORE = 5;
inline constexpr int ANSWER_YES = 6;
inline constexpr int ANSWER_NO = 7;

inline int MessageButtons(int style)
{
    return style & 0x0F;
}
inline int MessageIcon(int style)
{
    return style & 0xF0;
}
inline int MessageDefaultButton(int style)
{
    return style & 0xF00;
}
// The answer of a user who presses Enter: the style's default button.
int DefaultMessageAnswer(int style);

// A message box. The text is plain text; CR LF (from WrapMessage) and LF are
// line breaks. An empty title means the program's title.
class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual int Show(const std::string& text, int style, const std::string& title) = 0;
};

// An input box: the typed text, or the empty text when cancelled.
class IInputBox {
public:
    virtual ~IInputBox() = default;
    virtual std::string Ask(const std::string& prompt, const std::string& title, const std::string& defaultText) = 0;
};

struct FileDialogRequest {
    std::string title;
    std::string filter;         // e.g. "Kesta schedules (*.kst);;All files (*)"
    std::string folder;         // initial folder
    std::string fileName;       // initial file name
    std::string defaultSuffix;  // added to a typed name without one (save only)
};

// The common file dialog: the chosen path, or nothing when cancelled.
class IFileDialog {
public:
    virtual ~IFileDialog() = default;
    virtual std::optional<std::string> Open(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> Save(const FileDialogRequest& request) = 0;
};

// The screen-wide busy pointer: one idempotent on/off value.
class IBusyPointer {
public:
    virtual ~IBusyPointer() = default;
    virtual void SetBusy(bool busy) = 0;
    virtual bool IsBusy() const = 0;
};

// Lets pending window messages through, and sleeps.
class IEventPump {
public:
    virtual ~IEventPump() = default;
    virtual void ProcessEvents() = 0;
    virtual void SleepMs(int ms) = 0;
    // Runs `call` once, about `ms` milliseconds from now. A pump with an event
    // loop returns at once and runs it from the loop, so the windows stay
    // usable meanwhile; this one sleeps, lets messages through and runs it
    // before it returns.
    virtual void CallLater(int ms, std::function<void()> call);
};

struct LocalDateTime {
    int year = 0, month = 0, day = 0;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
};

// Today's date and the time of day.
class IClock {
public:
    virtual ~IClock() = default;
    virtual LocalDateTime Now() const = 0;
    // Milliseconds on a clock that never goes back, from an arbitrary start:
    // for pacing, never for dates. The system's steady clock by default.
    virtual long long MonotonicMs() const;
};

// Uniform numbers r with 0 <= r < 1.
class IRandom {
public:
    virtual ~IRandom() = default;
    virtual double Next() = 0;
    virtual void Seed(unsigned long long seed) = 0;
};

struct PlatformServices {
    IMessageBox* messageBox = nullptr;
    IInputBox* inputBox = nullptr;
    IFileDialog* fileDialog = nullptr;
    IBusyPointer* busyPointer = nullptr;
    IEventPump* eventPump = nullptr;
    IClock* clock = nullptr;
    IRandom* random = nullptr;
    IProgramLauncher* launcher = nullptr;
    // The program's title, shown by message boxes that set none of their own.
    std::string appTitle = "Kesta for Windows rev 4.0";
};

// The services in force. Until something is installed, a set of quiet
// defaults answers: OK/Yes-less message boxes return ANSWER_OK (or the
// default button), input boxes and dialogs return nothing, the clock is the
// system clock, the random source is a clock-seeded generator, the launcher
// starts nothing.
PlatformServices& Services();

// Installs a set of services for the lifetime of the scope (tests, programs).
class ServicesScope {
public:
    explicit ServicesScope(const PlatformServices& services);
    ~ServicesScope();
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

private:
    PlatformServices saved_;
};

// Convenience calls through the services in force.
int MsgBox(const std::string& text, int style = MSG_OK_ONLY, const std::string& title = {});
std::string InputBox(const std::string& prompt, const std::string& title = {}, const std::string& defaultText = {});
void SetBusyPointer(bool busy);
void DoEvents();
LocalDateTime Now();
double Rnd();

// One frame of a 60 Hz screen: a loop that shows its progress lets window
// messages through no more often than this.
inline constexpr int FRAME_MS = 16;

// Lets window messages through at most once a frame. A loop that changes what
// the windows show after every small step calls Step() after each; pumping
// every time would spend the loop repainting what nobody could see. Finish()
// lets them through once more when the loop ends, so its last step reaches
// the screen. Time comes from the clock service. Work that only the screen
// needs (and that is dear to do after every step) goes into catchUp, which
// runs right before each pass.
class FramePacer {
public:
    explicit FramePacer(std::function<void()> catchUp = {});
    // Lets messages through when a frame has passed since the last time (or
    // since the pacer was made); returns whether it did.
    bool Step();
    void Finish();

private:
    void Pump();
    std::function<void()> catchUp_;
    long long last_;
};

// Waits about the given time in steps of 100 ms, letting window messages
// through after each step (seconds x 10 steps, a fraction of a step dropped).
void Pause(double seconds);

}  // namespace kesta
