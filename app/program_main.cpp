#include "app/program_main.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "app/kesta_program.h"
#include "core/calendar.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/startup.h"
#include "core/text_utils.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/splash.h"
#include "mainwindow/ui/frmCredit.h"
#include "mainwindow/ui/frmMain.h"
#include "mainwindow/ui/pictures.h"
#include "output/printer.h"
#include "output/ui/printer_fonts.h"
#include "platform/services.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_utils.h"
#include "platform/unattended_message_box.h"
#include "wizard/ui/frmMain.h"

namespace kesta {

namespace {

const char* const kOneInstance = "You may run only one instance of Kesta for Windows rev 4.0 at a time.";

}  // namespace

int Main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program ends only through its own exits, never because its last
    // visible window closed: windows hide the hub while they take its place.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(ProgramIcon());
    // Both programs hold every window: the name the program was started
    // under (a link's own name included) makes it the wizard or the main
    // program, with that program's title and hub window.
    const std::string exeName = ExecutableNameFromArgv0(argc > 0 ? argv[0] : "");
    const bool setupProgram = IsWizardName(exeName);
    QtPlatform platform(setupProgram ? SETUP_TITLE : APP_TITLE);
    UnattendedMessageBox unattendedMessages;
    std::optional<ServicesScope> unattended;
    if (Unattended()) {
        PlatformServices services = Services();
        services.messageBox = &unattendedMessages;
        unattended.emplace(services);
    }
    InstallMessageWidthFunction();

    // The working state, handed to everything that reads or changes it.
    WorkingState s;
    s.gExeName = exeName;
    s.gCommandLine = CommandLineFromArgs(argc, argv);

    // 1. Failing statements never stop the program.
    s.gDebugMode = false;

    // 2. One program at a time on the data folder, the main program or the
    // wizard: each rewrites the whole working file from what it holds, so a
    // second one would undo the first one's changes.
    InstanceLock instance(DataFolder());
    if (instance.OtherInstanceRunning()) {
        MsgBox(WrapMessage(kOneInstance), MSG_OK_ONLY + MSG_CRITICAL);
        return 1;
    }

    // 3. Seed the random source from the clock.
    Services().random->Seed(
        static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count()));

    // 4. The splash window plays while the rest loads behind it. A start
    // without a person at the screen has no one to show it to (nor a Shift
    // key to press on it): its pictures are not even drawn.
    frmCredit* splash = Unattended() ? nullptr : ShowSplash(s, SPLASH_TICK_MS);

    // 5.-6. First values, calendar tables.
    InitGlobals(s);
    InitCalendarTables(s);

    // The hub exists, hidden, before the working file is read: the wizard
    // window in the setup program, the main window in the main program.
    std::optional<frmMain> mainHub;
    std::optional<wizard::frmMain> wizardHub;
    if (setupProgram)
        wizardHub.emplace(s);
    else
        mainHub.emplace(s);
    // The program: its printers and printer, its print server, its mail
    // session and its commands, which the windows of every folder reach one
    // another through, for as long as it runs.
    KestaProgram program(s);

    // 7.-13. The working state read: older data taken over, the machine
    // probed, the log opened, the working file, the display names, the working
    // month and its layout.
    ReadWorkingStateAtStart(s);
    // 14. The fonts the printer can use.
    LoadPrinterFonts(s);
    // 15. Wait for the splash window to close itself.
    if (splash) WaitForSplash(splash);

    // 16. The wizard path: the hub window; the command line is not looked at.
    // 17. The main path: the hub window, then a schedule named on the command line.
    if (wizardHub)
        wizardHub->ShowHubWindow();
    else
        mainHub->ShowHubWindow();
    if (const std::string schedule = ScheduleToOpenAtStart(s); !schedule.empty())
        OpenScheduleFromCommandLine(s, schedule);
    // A script driving an unattended run learns here that start-up is over.
    if (Unattended()) {
        std::fprintf(stderr, "START-UP COMPLETE\n");
        std::fflush(stderr);
    }

    return app.exec();
}

}  // namespace kesta
