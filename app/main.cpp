// Kesta40 and Kesta40Setup: one source; the running program's name chooses
// the path at start.
#include <QApplication>

#include "core/calendar.h"
#include "core/startup.h"
#include "core/working_state.h"
#include "mainwindow/ui/frmCredit.h"
#include "mainwindow/ui/frmMain.h"
#include "mainwindow/ui/pictures.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_utils.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program ends only through its own exits, never because its last
    // visible window closed (the hub hides while other windows take its place).
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(kesta::ProgramIcon());
    kesta::QtPlatform platform(kesta::APP_TITLE);
    kesta::InstallMessageWidthFunction();

    kesta::WorkingState& s = kesta::CurrentState();
    kesta::frmCredit* splash = kesta::ShowSplash(s);
    kesta::InitGlobals(s);
    s.gExeName = kesta::ExecutableNameFromArgv0(argc > 0 ? argv[0] : "");
    s.gCommandLine = kesta::CommandLineFromArgs(argc, argv);
    kesta::InitCalendarTables(s);
    kesta::frmMain hub(s);
    kesta::CheckMonthRollover(s);
    kesta::ComputeMonthLayout(s);

    kesta::WaitForSplash(splash);
    hub.ShowHubWindow();
    return app.exec();
}
