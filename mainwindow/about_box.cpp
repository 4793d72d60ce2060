/*
 * Supplies the about box's texts, its key rule and its scrolling step as plain functions with no
 * window code of their own.
 */
#include "mainwindow/about_box.h"

namespace kesta {

std::string AboutVersionText(const WorkingState& s)
{
    return "rev " + std::to_string(s.gVersionMajor) + "." + std::to_string(s.gVersionMinor) + "." +
           std::to_string(s.gVersionRevision);
}

std::string CreditsRollText()
{
    static const char* const lines[] = {
        "Kesta for Windows rev 4.0",
        "is the creation of",
        "Morvane Software",
        "",
        "Scheduling engines",
        "SmartRandom",
        "Shuffled",
        "Serial (horizontal)",
        "Serial (mixed)",
        "",
        "Linux edition",
        "C++20 and Qt 6",
        "",
        "With thanks to every office",
        "that lived by its schedules",
    };
    std::string text;
    for (const char* line : lines) {
        text += line;
        // Every line, the last too, ends in CR LF.
        text += "\r\n";
    }
    return text;
}

AboutKey AboutKeyAction(std::string_view typed)
{
    if (typed.empty()) return AboutKey::Ignore;
    if (typed == "e" || typed == "E") return AboutKey::Roll;
    return AboutKey::Close;
}

int NextRollTop(int top)
{
    --top;
    // Counting down from 150, -150 is the last top returned; the step after it gives -151, which
    // goes back to 150.
    return top < ROLL_END_TOP ? ROLL_START_TOP : top;
}

}  // namespace kesta
