// The Qt implementations of the platform services, used by the two programs.
#pragma once

#include <QString>

#include <string>

#include "platform/program_launcher.h"
#include "platform/services.h"

class QWidget;

namespace kesta {

class QtMessageBox : public IMessageBox {
public:
    int Show(const std::string& text, int style, const std::string& title) override;
};

class QtInputBox : public IInputBox {
public:
    std::string Ask(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
};

class QtFileDialog : public IFileDialog {
public:
    std::optional<std::string> Open(const FileDialogRequest& request) override;
    std::optional<std::string> Save(const FileDialogRequest& request) override;
};

// Qt's override cursor is a stack; this keeps it to one entry at most.
class QtBusyPointer : public IBusyPointer {
public:
    void SetBusy(bool busy) override;
    bool IsBusy() const override { return busy_; }

private:
    bool busy_ = false;
};

class QtEventPump : public IEventPump {
public:
    void ProcessEvents() override;
    void SleepMs(int ms) override;
    void CallLater(int ms, std::function<void()> call) override;
};

// Starts programs with StartDetachedProgram (platform/program_launcher.h): the
// program and its arguments go to the system as they are, with no shell
// between, and the program gets every signal at its default.
class QtProgramLauncher : public IProgramLauncher {
public:
    LaunchResult Start(const std::string& absolutePath, const std::vector<std::string>& args) override;
    std::string Find(const std::string& name) override;
};

// Installs the Qt services (and the given title) for the program's lifetime.
class QtPlatform {
public:
    explicit QtPlatform(const std::string& appTitle);

private:
    QtMessageBox messages_;
    QtInputBox inputs_;
    QtFileDialog files_;
    QtBusyPointer busy_;
    QtEventPump pump_;
    QtProgramLauncher launcher_;
    ServicesScope scope_;
};

inline QString ToQ(const std::string& s)
{
    return QString::fromStdString(s);
}
inline std::string FromQ(const QString& s)
{
    return s.toStdString();
}

// A message text as shown on screen: CR LF and CR become line breaks.
QString MessageTextForDisplay(const std::string& text);

// The top-level window messages are shown over (the active window, if any).
QWidget* MessageParent();

}  // namespace kesta
