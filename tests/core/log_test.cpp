#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/text_utils.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_dir.h"

namespace kesta {
namespace {

std::string Crlf(const std::string& lf)
{
    std::string out;
    for (char c : lf) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::vector<std::string> SplitCrlf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const auto brk = text.find("\r\n", from);
        if (brk == std::string::npos) {
            lines.push_back(text.substr(from));  // an unterminated last line
            break;
        }
        lines.push_back(text.substr(from, brk - from));
        from = brk + 2;
    }
    return lines;
}

struct LogFixture : ::testing::Test {
    test::TempDir dir;
    ScriptedPlatform platform;  // the clock stands at 14:05:09 on 12/14/2026
    WorkingState s;
    LogFixture() { s.gLogFile = dir.File("Kesta40.log"); }
    std::string Log() const { return test::ReadAll(s.gLogFile); }
};

TEST_F(LogFixture, LineFormat)
{
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"Generating a schedule.", "[14:05:09]     Generating a schedule\r\n"},
        {"Generating a schedule", "[14:05:09]     Generating a schedule\r\n"},
        {"Wait..", "[14:05:09]     Wait.\r\n"},
        {".", "[14:05:09]     \r\n"},
        {"", "[14:05:09]     \r\n"},
        // A typed name or a path is written on its line, whatever it holds.
        {"Editing Ann\fe Smith\r\n[00:00:00]     forged",
         "[14:05:09]     Editing Ann e Smith [00:00:00]     forged\r\n"},
        {"Opening kesta schedule /tmp/\x1b]0;x\a.kst.", "[14:05:09]     Opening kesta schedule /tmp/ ]0;x .kst\r\n"},
    };
    std::string expected;
    for (const auto& c : cases) {
        WriteLog(s, c.text);
        expected += c.line;
    }
    EXPECT_EQ(Log(), expected);
}

TEST_F(LogFixture, NumbersAndEarlyMorning)
{
    platform.clock.now = {2027, 1, 2, 7, 3, 4};
    WriteLog(s, 42);
    WriteLog(s, 2.5);
    EXPECT_EQ(Log(), "[07:03:04]     42\r\n[07:03:04]     2.5\r\n");
}

TEST_F(LogFixture, StartBlockAndClosingLine)
{
    s.gWindowsName = "Linux";
    s.gWindowsCsd = "Debian GNU/Linux 12 (bookworm)";
    s.gWindowsMajor = "6";
    s.gWindowsMinor = "1";
    s.gWindowsBuild = "0";
    s.gWindowsDrive = "/";
    s.gWindowsDir = "/usr";
    s.gSystemDir = "/usr/lib";
    s.gDesktopDir = "/home/ann/desktop";
    s.gStartMenuDir = "/home/ann/.local/share/applications";
    s.gMachineName = "office-pc";
    s.gIpAddress = "192.168.1.20";
    s.gAccountName = "ann";
    s.gIsAdmin = true;
    s.gDiskTotalMB = 476940;
    s.gDiskFreeMB = 120345;
    s.gPhysicalMemory = 15890;
    s.gMapiProfile = "Office";
    s.gOutlookInstalled = true;
    s.gVersionMajor = 4;
    s.gVersionMinor = 0;
    s.gVersionRevision = 10;
    s.gAppPath = "/opt/kesta40";
    s.gRegistryBaseKey = REGISTRY_BASE_KEY;
    s.gCommandLine = "/home/ann/may 2004.kst";
    OpenLog(s);
    const std::string golden = Crlf(test::ReadAll(KESTA_FIXTURES "/log/start_block.golden"));
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Log(), golden);

    CloseLog(s);
    const auto lines = SplitCrlf(Log());
    EXPECT_EQ(lines.back(), "[14:05:09]     Closing Kesta40.log on 12/14/2026");
}

TEST_F(LogFixture, StartBlockWithEmptyValues)
{
    OpenLog(s);
    const auto lines = SplitCrlf(Log());
    ASSERT_EQ(lines.size(), 26u);
    const std::string p = "[14:05:09]     ";
    EXPECT_EQ(lines[6], p + "Windows version is  ");  // the blank stays without a service pack
    EXPECT_EQ(lines[14], p + "IP address is not found");
    EXPECT_EQ(lines[16], p + "Account does not have administrative rights");
    EXPECT_EQ(lines[20], p + "Default MAPI profile is not found");
    EXPECT_EQ(lines[21], p + "Outlook is not installed");
    EXPECT_EQ(lines[25], p + "Software startup switch not present");
}

TEST_F(LogFixture, NothingBeforeThePathIsSetAndFailuresAreSilent)
{
    WorkingState none;
    WriteLog(none, "lost");  // no log file yet: nothing happens

    WorkingState nowhere;
    nowhere.gLogFile = dir.File("missing/Kesta40.log");
    WriteLog(nowhere, "lost");

    WorkingState blocked;
    blocked.gLogFile = dir.path();  // a folder cannot be opened for writing, not even by root
    WriteLog(blocked, "lost");
    EXPECT_EQ(Log(), "");

    WriteLog(s, "kept");  // a missing file is created by the next line
    EXPECT_EQ(Log(), "[14:05:09]     kept\r\n");
}

// What a child process that writes one log line comes to: its exit code, or
// "blocked" when it has not ended well after any sound write would have.
std::string WriteInChild(const WorkingState& s, mode_t mask)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::umask(mask);
        WriteLog(s, "line");
        ::_exit(0);
    }
    int status = 0;
    for (int waited = 0; waited < 300; ++waited) {  // 30 s
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? "ended" : "crashed";
        ::usleep(100 * 1000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return "blocked";
}

// A new log is the user's like any new file: 0666 less the umask. A FIFO in
// its place (nobody reading it) is left alone instead of stalling every line.
TEST_F(LogFixture, ANewLogFollowsTheUmaskAndAFifoIsLeftAlone)
{
    for (const auto& [mask, mode] : {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}, {002, 0664}}) {
        ::unlink(s.gLogFile.c_str());
        ASSERT_EQ(WriteInChild(s, mask), "ended");
        struct stat st {};
        ASSERT_EQ(::stat(s.gLogFile.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode) << std::oct << mask;
        EXPECT_EQ(Log(), "[14:05:09]     line\r\n");
    }
    ::unlink(s.gLogFile.c_str());
    ASSERT_EQ(::mkfifo(s.gLogFile.c_str(), 0600), 0);
    EXPECT_EQ(WriteInChild(s, 022), "ended");
}

// A log at the file-size limit (ulimit -f) takes no line that would pass it,
// so it never ends in half a line and never raises the limit's signal, which
// would end the program; the start block tells the person once that the log
// is no longer written. Run in a child process under the limit, the signal
// at its default action.
TEST_F(LogFixture, ALogAtTheFileSizeLimitKeepsWholeLinesAndItsStartSaysSo)
{
    constexpr rlim_t LIMIT = 4096;
    const std::string told = WrapMessage(LogAtTheLimitMessage(s.gLogFile));
    struct Case {
        const char* what;
        std::size_t before;  // bytes in the log before the start
        bool limited;
        bool tellsOnce;
    } cases[] = {
        {"log past the limit", LIMIT + 904, true, true},
        {"log that reaches the limit during the start block", LIMIT - 300, true, true},
        {"no limit", 1000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = std::string(c.before - 2, 'x') + "\r\n";
        test::WriteAll(s.gLogFile, before);
        const std::string asked = dir.File("asked");
        ::unlink(asked.c_str());
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::signal(SIGXFSZ, SIG_DFL);
            struct rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            const rlimit saved = limit;
            if (c.limited) limit.rlim_cur = LIMIT;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            OpenLog(s);
            WriteLog(s, "Generating a schedule");
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::string texts;
            for (const RecordedMessage& m : platform.messages.asked)
                texts += std::to_string(m.style) + " " + m.text + "\n";
            test::WriteAll(asked, texts);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        const std::string log = Log();
        EXPECT_EQ(log.substr(0, before.size()), before);
        EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
        const auto lines = SplitCrlf(log.substr(before.size()));
        for (const std::string& line : lines) EXPECT_EQ(line.rfind("[14:05:09]     ", 0), 0u) << line;
        if (c.limited) {
            EXPECT_TRUE(log.size() == before.size() || log.size() <= LIMIT) << log.size();
            EXPECT_LT(lines.size(), 27u);
            EXPECT_EQ(lines.empty(), c.before > LIMIT);
        } else {
            EXPECT_EQ(lines.size(), 27u);
        }
        EXPECT_EQ(test::ReadAll(asked), c.tellsOnce ? "48 " + told + "\n" : "");
    }
}

// Both programs append to the same log; no line may be torn or lost.
TEST(LogConcurrency, TwoProcessesLeaveWholeLines)
{
    test::TempDir dir;
    WorkingState s;
    s.gLogFile = dir.File("Kesta40.log");
    constexpr int LINES = 1000;
    const std::string filler(60, '#');
    std::vector<pid_t> children;
    for (const char* who : {"first", "second"}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0; i < LINES; ++i) WriteLog(s, std::string(who) + " " + std::to_string(i) + " " + filler);
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string text = test::ReadAll(s.gLogFile);
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    const auto lines = SplitCrlf(text);
    ASSERT_EQ(lines.size(), 2u * LINES);
    std::map<std::string, int> next;
    for (const auto& line : lines) {
        // "[hh:mm:ss]" + five blanks + who + number + the filler, nothing torn.
        ASSERT_EQ(line.size() > 15 ? line.substr(0, 1) + line.substr(3, 1) + line.substr(6, 1) + line.substr(9, 6) : "",
                  "[::]     ")
            << line;
        std::istringstream fields(line.substr(15));
        std::string who, rest;
        int number = -1;
        fields >> who >> number >> rest;
        ASSERT_TRUE(fields.eof() && (who == "first" || who == "second") && rest == filler) << line;
        // Each program's lines stand in the order it wrote them.
        EXPECT_EQ(number, next[who]++) << line;
    }
    EXPECT_EQ(next["first"], LINES);
    EXPECT_EQ(next["second"], LINES);
}

}  // namespace
}  // namespace kesta
