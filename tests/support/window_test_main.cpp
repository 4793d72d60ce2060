// Window tests: a QApplication on the offscreen platform, and a temporary data
// folder so that no test ever touches the user's files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

#include "platform/scripted_services.h"
#include "tests/support/temp_dir.h"

namespace {

// How long the person at the screen takes over a question, unless a test asks
// for longer (ScriptedMessageBox::waitMs). Timers of a few tens of
// milliseconds and every queued event run within it.
constexpr int DEFAULT_ANSWER_WAIT_MS = 50;

// A person reading a question: the program's events go on meanwhile, as under
// a real message box, which runs an event loop of its own.
void ReadTheQuestion(int ms)
{
    QElapsedTimer clock;
    clock.start();
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // A test that ended the application leaves Qt's quit flag set for the rest
    // of the process (when the tests run in one), and every event loop then
    // returns at once: the rest of the time passes letting events through.
    QTimer wake;
    wake.setSingleShot(true);
    for (qint64 left = ms - clock.elapsed(); left > 0; left = ms - clock.elapsed()) {
        wake.start(static_cast<int>(left));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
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
