#include "app/program_main.h"
#include "app/program_services.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/convert.h"
#include "core/display_names.h"
#include "core/environment.h"
#include "core/hub_commands.h"
#include "core/hub_window.h"
#include "core/legacy_import.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/previous_version_import.h"
#include "core/schedule_file.h"
#include "core/startup.h"
#include "core/text_file.h"
#include "core/text_utils.h"
#include "editors/ui/wiring.h"
#include "generation/day_editor.h"
#include "generation/ui/frmWholeCalendar.h"
#include "generation/ui/wiring.h"
#include "mainwindow/file_commands.h"
#include "mainwindow/splash.h"
#include "mainwindow/ui/frmCredit.h"
#include "mainwindow/ui/frmMain.h"
#include "mainwindow/ui/pictures.h"
#include "mainwindow/ui/wiring.h"
#include "output/ui/printer_fonts.h"
#include "output/ui/wiring.h"
#include "platform/services.h"
#include "platform/ui/qt_services.h"
#include "platform/ui/window_utils.h"
#include "platform/unattended_message_box.h"
#include "wizard/ui/frmMain.h"

namespace kesta {

namespace {

const char* const kOneInstance = "You may run only one instance of Kesta for Windows rev 4.0 at a time.";

}  // namespace

void WireAllWindows(WorkingState& s)
{
    InstallProgramServices(&TheProgramServices());
    WireMainwindowWindows(s);
    WireGenerationWindows(s);
    WireEditorsWindows(s);
    WireOutputWindows(s);
    WireStartupCommands(s);
}

void WireStartupCommands(WorkingState& s)
{
    SetHubCloseHandler([&s] {
        if (!MainFormUnload(s)) return false;
        ExitProgram(s);
        return true;
    });
}

bool OpenScheduleFromCommandLine(WorkingState& s, const std::string& path)
{
    Hub().ShowStatus("Opening a kesta schedule . . .");
    Hub().DisableMainWindow();
    SetBusyPointer(true);
    DoEvents();

    // Hidden files are searched for with the normal ones here: on Linux a
    // leading dot is only a naming habit.
    bool loaded = false;
    if (FileExists(path)) {
        WriteLog(s, "Program started with command switch");
        WriteLog(s, "Opening kesta schedule " + ProperCase(path));
        // A refused or unreadable file changes nothing: no file title, no
        // rewrite of the working file, gDirty as it was, no calendar view.
        loaded = LoadSchedule(s, path);
        if (loaded) {
            s.gFileTitle = FileTitleOf(path);
            SetScheduleFolder(FolderFromPath(path));
            SaveSchedule(s, "");
            BuildAgentDisplayNames(s);
            FillDayEditorCombos(s);
            s.gDirty = DirtyState::Clean;
            frmWholeCalendar::Open(s);
        }
    }
    if (!loaded) Hub().EnableMainWindow();
    return loaded;
}

namespace {

std::string KeptName(const std::string& path)
{
    const LocalDateTime t = Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    const std::filesystem::path p(path);
    const std::string base = (p.parent_path() / p.stem()).string() + ".unreadable-" + stamp;
    std::string name = base + p.extension().string();
    for (int n = 2; std::filesystem::exists(name); ++n) name = base + "-" + std::to_string(n) + p.extension().string();
    return name;
}

}  // namespace

std::string KeepAsideUnreadableWorkingFile(WorkingState& s)
{
    const std::string& path = s.gIniFile;
    if (!FileExists(path)) return {};
    // Only a file the reader can make nothing of goes: one it cannot open, or
    // one without any of its sections. Anything it can read is read, a stray
    // control character in a value or a malformed entry included.
    if (const auto text = ReadTextFile(path); text && ReaderCanUseWorkingFile(*text)) return {};

    const std::string kept = KeptName(path);
    std::error_code error;
    std::filesystem::rename(path, kept, error);
    if (error) {
        WriteLog(s, "Could not keep the unreadable working file " + path + " aside: " + error.message());
        MsgBox(WrapMessage("The working file " + path +
                           " cannot be read as a Kesta working file, and it could not be moved aside.  Kesta starts "
                           "with an empty configuration; please move the file yourself before you change anything."),
               MSG_OK_ONLY | MSG_CRITICAL);
        return {};
    }
    WriteLog(s, "The working file " + path + " could not be read; kept as " + kept);
    MsgBox(WrapMessage("The working file " + path + " cannot be read as a Kesta working file.  It has been kept as " +
                       kept + ", and Kesta starts with an empty configuration."),
           MSG_OK_ONLY | MSG_CRITICAL);
    return kept;
}

void ExitProgram(WorkingState& s)
{
    CloseLog(s);
    QCoreApplication::exit(0);
}

int Main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program ends only through its own exits, never because its last
    // visible window closed: windows hide the hub while they take its place.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(ProgramIcon());
    // Both programs hold every window: the name the program was started
    // under (a link's own name included) makes it the wizard or the main
    // program, with that program's title, lock and hub window.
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

    WorkingState& s = CurrentState();
    s.gExeName = exeName;
    s.gCommandLine = CommandLineFromArgs(argc, argv);

    // 1. Failing statements never stop the program.
    s.gDebugMode = false;

    // 2. One running copy of each program.
    InstanceLock instance(DataFolder(), setupProgram ? "Kesta40Setup" : "Kesta40");
    if (instance.OtherInstanceRunning()) {
        MsgBox(WrapMessage(kOneInstance), MSG_OK_ONLY + MSG_CRITICAL);
        return 1;
    }

    // 3. Seed the random source from the clock.
    Services().random->Seed(
        static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count()));

    // 4. The splash window plays while the rest loads behind it.
    frmCredit* splash = ShowSplash(s, Unattended() ? 1 : SPLASH_TICK_MS);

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
    WireAllWindows(s);
    // A command or service left unwired would make a control silently do
    // nothing: the program does not start like that.
    if (const std::vector<std::string> missing = MissingWiring(); !missing.empty()) {
        std::string names;
        for (const std::string& name : missing) names += " " + name;
        std::fprintf(stderr, "Kesta40: not wired at start-up:%s\n", names.c_str());
        std::abort();
    }

    // The previous version's data files are taken over once, when there is no
    // working file yet and they are found in the data folder's "Kesta" folder.
    std::vector<std::string> importLog;
    if (!FileExists(s.gIniFile)) ImportPreviousVersionData(s, PreviousVersionFolder(), &importLog);

    // 7. An older configuration kept in the settings store; a missing working file.
    CheckConfiguration(s);
    // 8. The machine, the account, the rights test.
    CollectSystemInfo(s);
    // 9. The log's start block.
    OpenLog(s);
    for (const std::string& line : importLog) WriteLog(s, line);
    // 10. The working file; one that is no working file is kept aside first.
    const bool keptAside = !KeepAsideUnreadableWorkingFile(s).empty();
    LoadSchedule(s, "");
    // 11. Display names.
    BuildAgentDisplayNames(s);
    // 12. The working month.
    CheckMonthRollover(s);
    // 13. Its layout.
    ComputeMonthLayout(s);
    // The fresh configuration is the working file from now on.
    if (keptAside) SaveSchedule(s, "");
    // 14. The fonts the printer can use.
    LoadPrinterFonts(s);
    // 15. Wait for the splash window to close itself.
    WaitForSplash(splash);

    // 16. The wizard path: the hub window; the command line is not looked at.
    // 17. The main path: the hub window, then a schedule named on the command line.
    if (wizardHub)
        wizardHub->ShowHubWindow();
    else
        mainHub->ShowHubWindow();
    if (!setupProgram && !s.gCommandLine.empty() && FileExists(s.gCommandLine))
        OpenScheduleFromCommandLine(s, s.gCommandLine);
    // A script driving an unattended run learns here that start-up is over.
    if (Unattended()) {
        std::fprintf(stderr, "START-UP COMPLETE\n");
        std::fflush(stderr);
    }

    return app.exec();
}

}  // namespace kesta
