#include "platform/scripted_services.h"

namespace kesta {

int ScriptedMessageBox::Show(const std::string& text, int style, const std::string& title)
{
    asked.push_back({text, style, title});
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    return DefaultMessageAnswer(style);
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
    if (position >= sequence.size()) return sequence.back();
    return sequence[position++];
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
    s.appTitle = Services().appTitle;
    return s;
}

}  // namespace kesta
