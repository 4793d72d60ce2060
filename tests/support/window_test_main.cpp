// Window tests: a QApplication on the offscreen platform, and a temporary data
// folder so that no test ever touches the user's files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

#include "platform/scripted_services.h"
#include "tests/support/temp_dir.h"

namespace {

// How long the person at the screen takes over a question, unless a test asks
// for longer (ScriptedMessageBox::waitMs). Timers of a few tens of
// milliseconds and every queued event run within it.
constexpr int DEFAULT_ANSWER_WAIT_MS = 120;

// A person reading a question: the program's events go on meanwhile, as under
// a real message box, which runs an event loop of its own.
void ReadTheQuestion(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    kesta::test::TempHome home;
    // Printing to the PDF printer writes into the documents folder.
    kesta::test::ScopedEnv documents("XDG_DOCUMENTS_DIR", home.File("Documents"));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Every scripted message box of every window test answers only after the
    // program's events have run for a while.
    kesta::SetAnswerWait(&ReadTheQuestion, DEFAULT_ANSWER_WAIT_MS);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
