// A schedule file opened on a desktop without an opener of its own (a plain
// window manager, no GNOME, KDE or Xfce): the generic xdg-open of xdg-utils
// reads the registration the wizard writes and starts Kesta40 on the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/scripted_services.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"
#include "wizard/registration.h"

namespace kesta {
namespace {

using namespace std::chrono_literals;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

const std::string kApp = std::string(KESTA_BINARY_DIR) + "/app/";

// xdg-open waits for the program it starts: both run in a process group of
// their own, which ends with the object.
class OpenerRun {
public:
    // Each variable is set to its value, or removed when the value is empty.
    OpenerRun(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
              const std::string& outputFile)
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);
            for (const auto& [name, value] : env) {
                if (value.empty())
                    ::unsetenv(name.c_str());
                else
                    ::setenv(name.c_str(), value.c_str(), 1);
            }
            const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        if (pid_ > 0) ::setpgid(pid_, pid_);
    }
    ~OpenerRun()
    {
        if (pid_ <= 0) return;
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    OpenerRun(const OpenerRun&) = delete;
    OpenerRun& operator=(const OpenerRun&) = delete;

    // True once xdg-open itself has ended.
    bool Ended()
    {
        if (ended_) return true;
        int status = 0;
        ended_ = ::waitpid(pid_, &status, WNOHANG) == pid_;
        return ended_;
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

// Waits until the file holds the text; gives up at once when xdg-open has
// ended without it (it failed to start anything), else after a minute.
bool WaitWhileOpening(OpenerRun& opener, const std::string& file, const std::string& text)
{
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < end) {
        if (ReadAll(file).find(text) != std::string::npos) return true;
        if (opener.Ended()) return ReadAll(file).find(text) != std::string::npos;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

TEST(XdgOpenEndToEnd, AScheduleFileOpensInKesta40WithoutADesktopEnvironment)
{
    const std::string xdgOpen = test::FindTool("xdg-open");
    if (xdgOpen.empty()) GTEST_SKIP() << "xdg-open (xdg-utils) is not installed";
    // Without mimetype, the generic xdg-mime asks file(1), which knows no
    // shared-mime-info type and calls every schedule file plain text.
    if (test::FindTool("mimetype").empty()) GTEST_SKIP() << "mimetype (libfile-mimeinfo-perl) is not installed";
    const std::string updateMime = test::FindTool("update-mime-database");
    if (updateMime.empty()) GTEST_SKIP() << "update-mime-database (shared-mime-info) is not installed";

    for (const char* folderName : {"programs", "Kesta programs"}) {
        SCOPED_TRACE(folderName);
        TempDir home;
        const std::string data = home.File("data");
        const std::string config = home.File("config");
        const std::string kestaHome = home.File("kesta");
        ::mkdir(kestaHome.c_str(), 0700);

        // Kesta40 in a folder of its own, as an installation keeps it.
        const std::string programFolder = home.File(folderName);
        ASSERT_EQ(::mkdir(programFolder.c_str(), 0755), 0);
        ASSERT_EQ(::symlink((kApp + "Kesta40").c_str(), (programFolder + "/Kesta40").c_str()), 0);

        // The registration the wizard writes when it loads, with the user's
        // mime database refreshed as its helper would.
        {
            ScriptedPlatform platform;
            test::ScopedEnv store("KESTA40_HOME", kestaHome);
            const RegistrationResult r = ScheduleFileAssociation(programFolder, {data, config});
            ASSERT_TRUE(r.mimePackage && r.desktopEntry && r.defaultApplication);
        }
        const auto update = test::RunProgram({updateMime, data + "/mime"});
        ASSERT_EQ(update.exitCode, 0) << update.output;

        // A schedule of the configuration the working file holds.
        const std::string kst = home.File("July 2001.kst");
        WriteAll(kst, ReadAll(std::string(KESTA_FIXTURES) + "/july2001.kst"));
        WriteAll(kestaHome + "/Kesta40.ini", ReadAll(std::string(KESTA_FIXTURES) + "/july2001_working.ini"));

        // No desktop environment: xdg-open takes its generic path. It opens
        // files only for a graphical session, so a display is named; Kesta40
        // runs offscreen and never opens it.
        const std::string output = home.File("xdg-open.out");
        OpenerRun opener({xdgOpen, kst},
                         {{"HOME", home.path()},
                          {"XDG_DATA_HOME", data},
                          {"XDG_CONFIG_HOME", config},
                          {"KESTA40_HOME", kestaHome},
                          {"KESTA40_UNATTENDED", "1"},
                          {"QT_QPA_PLATFORM", "offscreen"},
                          {"DISPLAY", ":65000"},
                          {"XDG_CURRENT_DESKTOP", ""},
                          {"XDG_SESSION_DESKTOP", ""},
                          {"DESKTOP_SESSION", ""},
                          {"KDE_FULL_SESSION", ""},
                          {"KDE_SESSION_VERSION", ""},
                          {"GNOME_DESKTOP_SESSION_ID", ""},
                          {"MATE_DESKTOP_SESSION_ID", ""},
                          {"LXQT_SESSION_CONFIG", ""},
                          {"DESKTOP", ""},
                          {"WAYLAND_DISPLAY", ""},
                          {"DBUS_SESSION_BUS_ADDRESS", ""},
                          {"BROWSER", ""}},
                         output);

        // Kesta40 has run its start-up on the file named on its command line.
        ASSERT_TRUE(WaitWhileOpening(opener, output, "START-UP COMPLETE")) << ReadAll(output);
        const std::string log = ReadAll(kestaHome + "/Kesta40.log");
        EXPECT_NE(log.find("Software startup switch is " + kst + "\r\n"), std::string::npos) << log;
        EXPECT_NE(log.find("Program started with command switch\r\n"), std::string::npos) << log;
        EXPECT_EQ(ReadAll(output).find("Permission denied"), std::string::npos) << ReadAll(output);
        EXPECT_FALSE(opener.Ended()) << "xdg-open waits while Kesta40 runs";
    }
}

}  // namespace
}  // namespace kesta
