/*
 * Scripted platform services for tests. Each one records what it was asked and answers from a
 * queue that the test fills, taking answers from the front and falling back to a default once the
 * queue is empty. ScriptedPlatform gathers them into one PlatformServices, which is handed to
 * scope_ as it is constructed.
 */
#include "platform/scripted_services.h"

namespace kesta {

namespace {

struct AnswerWaitSetting {
    AnswerWait wait;
    int defaultMs = 0;
};

AnswerWaitSetting& InstalledWait()
{
    // The setting is a function-local static, made on first use and shared by every message box.
    static AnswerWaitSetting setting;
    return setting;
}

}  // namespace

void SetAnswerWait(AnswerWait wait, int defaultMs)
{
    InstalledWait() = {std::move(wait), defaultMs};
}

int ScriptedMessageBox::Show(const std::string& text, int style, const std::string& title)
{
    asked.push_back({text, style, title});
    int answer = DefaultMessageAnswer(style);
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    // The setting is copied, so a wait that calls SetAnswerWait does not change the setting in
    // use.
    const AnswerWaitSetting setting = InstalledWait();
    // waiting_ keeps a Show reached during the wait from starting a nested wait, though that Show
    // still records and answers.
    if (setting.wait && !waiting_) {
        waiting_ = true;
        setting.wait(waitMs.value_or(setting.defaultMs));
        waiting_ = false;
    }
    return answer;
}

std::string ScriptedInputBox::Ask(const std::string& prompt, const std::string&, const std::string&)
{
    prompts.push_back(prompt);
    if (answers.empty()) return {};
    std::string a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<std::string> ScriptedFileDialog::Open(const FileDialogRequest& request)
{
    requests.push_back(request);
    if (paths.empty()) return std::nullopt;
    auto p = paths.front();
    paths.pop_front();
    return p;
}

std::optional<std::string> ScriptedFileDialog::Save(const FileDialogRequest& request)
{
    return Open(request);
}

double ScriptedRandom::Next()
{
    if (sequence.empty()) return 0;
    // Past the end of the sequence the last value repeats, and an empty sequence gives 0.
    if (position >= sequence.size()) return sequence.back();
    return sequence[position++];
}

LaunchResult ScriptedLauncher::Start(const std::string& absolutePath, const std::vector<std::string>& args)
{
    started.push_back({absolutePath, args});
    if (results.empty()) return {true, {}};
    LaunchResult r = results.front();
    results.pop_front();
    return r;
}

std::string ScriptedLauncher::Find(const std::string& name)
{
    for (const auto& [n, path] : known)
        if (n == name) return path;
    return {};
}

ScriptedPlatform::ScriptedPlatform() : scope_(Make()) {}

PlatformServices ScriptedPlatform::Make()
{
    PlatformServices s;
    s.messageBox = &messages;
    s.inputBox = &inputs;
    s.fileDialog = &files;
    s.busyPointer = &busy;
    s.eventPump = &pump;
    s.clock = &clock;
    s.random = &random;
    s.launcher = &launcher;
    // Make runs before scope_ exists, so the title comes from the services in force before this
    // object.
    s.appTitle = Services().appTitle;
    return s;
}

}  // namespace kesta
