// Start-up of Kesta40 against a bare Qt Widgets window (a main window with a
// menu, a 300-row list and a few buttons, bench/startup_baseline), each run as
// a program of its own: unattended and offscreen, from the start of the
// process to its "START-UP COMPLETE" line, over a data folder with a working
// file of 60 agents. The rounds are interleaved (each round runs both, in
// turns of order) and every figure is the minimum and the median over them:
// the wall time, the peak memory (the process's maximum resident set) and the
// shared libraries it has loaded by then.
//
//   cmake --build build/bench --target kesta_bench_startup && build/bench/bench/kesta_bench_startup [rounds]
//
// A second argument names another build's Kesta40 to measure instead (an
// older commit's, for a before and after in the same conditions).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_home.h"
#include "bench/bench_office.h"
#include "bench/interleaved_rounds.h"
#include "core/schedule_file.h"
#include "core/startup.h"
#include "platform/scripted_services.h"

extern char** environ;

namespace {

const char* const kDone = "START-UP COMPLETE\n";

// The working file of 60 agents for the working month a start today
// chooses (the month after today), so that no start resets month data.
bool MakeWorkingFile()
{
    kesta::ScriptedPlatform platform;  // nothing is shown or asked while it is written
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    ::localtime_r(&now, &today);
    const int month = today.tm_mon + 2 > 12 ? 1 : today.tm_mon + 2;
    const int year = today.tm_year + 1900 + (month == 1 ? 1 : 0);
    kesta::WorkingState s;
    kesta::InitGlobals(s);
    kesta::bench::WorkingMonth(s, month, year);
    kesta::bench::SixtyAgents(s);
    for (int d = 0; d < 7; ++d) {
        s.gShiftCount.Set(3, d);
        for (int k = 1; k <= 3; ++k) s.gShiftText.Set(std::string("9am-5pm"), d, k);
    }
    return kesta::SaveSchedule(s, "");
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The shared libraries a running process has mapped.
int SharedLibraries(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> libraries;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (path.find(".so") != std::string::npos) libraries.insert(path);
    }
    return static_cast<int>(libraries.size());
}

struct Run {
    bool ok = false;
    double seconds = 0;
    double peakMiB = 0;
    int libraries = 0;
    std::string messages;  // what else the program wrote to standard error
};

// Starts the program, waits (at most a minute) for its line, looks at it,
// then ends it.
Run RunOnce(const std::vector<std::string>& args)
{
    Run run;
    int pipefd[2];
    if (::pipe2(pipefd, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipefd[1]);
    if (spawned != 0) {
        ::close(pipefd[0]);
        return run;
    }
    std::string err;
    const auto deadline = start + std::chrono::seconds(60);
    while (err.find(kDone) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{pipefd[0], POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::read(pipefd[0], buf, sizeof buf);
        if (n <= 0) break;
        err.append(buf, static_cast<std::size_t>(n));
    }
    const auto done = std::chrono::steady_clock::now();
    run.ok = err.find(kDone) != std::string::npos;
    run.seconds = std::chrono::duration<double>(done - start).count();
    if (run.ok) run.libraries = SharedLibraries(pid);
    ::kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    ::close(pipefd[0]);
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const auto at = err.find(kDone);
    run.messages = at == std::string::npos ? err : err.substr(0, at);
    return run;
}

struct Figures {
    std::vector<double> seconds, peakMiB, libraries;
    void Add(const Run& r)
    {
        seconds.push_back(r.seconds);
        peakMiB.push_back(r.peakMiB);
        libraries.push_back(r.libraries);
    }
};

void PrintRow(const char* name, const Figures& f)
{
    const kesta::bench::Spread t = kesta::bench::SpreadOf(f.seconds), m = kesta::bench::SpreadOf(f.peakMiB),
                               l = kesta::bench::SpreadOf(f.libraries);
    std::printf("%-12s %9.1f ms %9.1f ms %9.1f MiB %9.1f MiB %6.0f\n", name, t.min * 1e3, t.median * 1e3, m.min,
                m.median, l.median);
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("KESTA40_UNATTENDED", "1", 1);
    const kesta::bench::OwnDataFolder home;  // nothing of the user's own data folder is touched
    if (!MakeWorkingFile()) {
        std::fprintf(stderr, "the working file could not be written\n");
        return 1;
    }
    const std::string workingFile = home.File("Kesta40.ini");
    const std::string workingText = ReadWhole(workingFile);
    const std::vector<std::string> kesta{argc > 2 ? argv[2] : KESTA_STARTUP_PROGRAM};
    const std::vector<std::string> bare{KESTA_STARTUP_BASELINE, "--stay"};

    // Every start of Kesta40 finds the same folder: the working file as
    // written, no log yet.
    const auto startKesta = [&] {
        std::ofstream(workingFile, std::ios::binary | std::ios::trunc) << workingText;
        std::error_code ignored;
        std::filesystem::remove(home.File("Kesta40.log"), ignored);
        return RunOnce(kesta);
    };

    // One round unmeasured, so that both start from a warm file cache.
    const Run firstKesta = startKesta();
    const Run firstBare = RunOnce(bare);
    if (!firstKesta.ok || !firstBare.ok) {
        std::fprintf(stderr, "no START-UP COMPLETE from %s:\n%s\n", firstKesta.ok ? "the bare window" : "Kesta40",
                     (firstKesta.ok ? firstBare : firstKesta).messages.c_str());
        return 1;
    }
    if (!firstKesta.messages.empty()) std::printf("Kesta40 said at start:\n%s\n", firstKesta.messages.c_str());

    Figures k, b;
    for (int r = 0; r < rounds; ++r) {
        const bool kestaFirst = r % 2 == 0;
        const Run one = kestaFirst ? startKesta() : RunOnce(bare);
        const Run two = kestaFirst ? RunOnce(bare) : startKesta();
        const Run& kr = kestaFirst ? one : two;
        const Run& br = kestaFirst ? two : one;
        if (!kr.ok || !br.ok) {
            std::fprintf(stderr, "round %d: no START-UP COMPLETE from %s\n", r + 1,
                         kr.ok ? "the bare window" : "Kesta40");
            return 1;
        }
        k.Add(kr);
        b.Add(br);
    }

    std::printf("Start-up to START-UP COMPLETE, %d interleaved rounds (unattended, offscreen, 60 agents)\n", rounds);
    std::printf("%-12s %12s %12s %13s %13s %6s\n", "", "wall min", "wall median", "peak RSS min", "median", "libs");
    PrintRow("bare window", b);
    PrintRow("Kesta40", k);
    const kesta::bench::Spread kt = kesta::bench::SpreadOf(k.seconds), bt = kesta::bench::SpreadOf(b.seconds);
    const kesta::bench::Spread km = kesta::bench::SpreadOf(k.peakMiB), bm = kesta::bench::SpreadOf(b.peakMiB);
    std::printf("Kesta40 / bare window: wall %.2fx (min) %.2fx (median); peak memory %.2fx (min) %.2fx (median)\n",
                kt.min / bt.min, kt.median / bt.median, km.min / bm.min, km.median / bm.median);
    return 0;
}
