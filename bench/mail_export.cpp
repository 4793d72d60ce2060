// The e-mail export of 60 agents to the local test server (aiosmtpd), one
// connection for the run, against a bare baseline measured in the same run: Python's smtplib sending the very
// same messages on one connection (bench/smtplib_client.py, its own clock
// from connect to QUIT, so the interpreter's start is not counted). Rounds
// alternate between the two; the figures are the minimum and the median of
// each, and their ratios. Kesta's figure covers everything the e-mail phase
// does: building each message, sending it, and closing the connection.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_home.h"
#include "bench/bench_office.h"
#include "bench/interleaved_rounds.h"
#include "core/calendar.h"
#include "output/mail_export.h"
#include "output/mail_services.h"
#include "platform/scripted_services.h"
#include "tests/output/mail_fixture.h"
#include "tests/output/mail_test_server.h"

extern char** environ;

namespace {

using namespace kesta;

constexpr int AGENTS = 60;
constexpr int ROUNDS = 15;

const kesta::bench::OwnDataFolder kDataFolder;

void SixtyAgents(WorkingState& s)
{
    bench::WorkingMonth(s, 1, 2027);
    bench::MailAgents(s, AGENTS);
    for (int wd = 0; wd < 7; ++wd) {
        s.gShiftCount.Set(2, wd);
        s.gShiftText.Set(std::string("8am-noon"), wd, 1);
        s.gShiftText.Set(std::string("noon-5pm"), wd, 2);
    }
    for (int day = 1; day <= 31; ++day)
        for (int shift = 1; shift <= 2; ++shift)
            s.gSchedule.Set("Agent" + std::to_string((day * 2 + shift) % AGENTS + 1), day, shift, 0);
    s.gEmailSubject = "January 2027 Kesta Schedule";
    s.gEmailBody = "You have been assigned the following shifts for the month of January 2027:";
}

// The smtplib client's own figure in seconds; negative when it failed.
double RunSmtplib(int port, const std::string& folder)
{
    const std::string script = std::string(KESTA_SOURCE_DIR) + "/bench/smtplib_client.py";
    std::vector<std::string> args = {"/usr/bin/python3", script, "127.0.0.1", std::to_string(port), folder};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    char buffer[128];
    for (ssize_t n; started && (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    if (!started || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::atof(out.c_str());
}

void SendSixtyMessagesAgainstSmtplib(benchmark::State& state)
{
    test::MailTestServer server;
    if (!server.running()) {
        state.SkipWithError("the test mail server did not start");
        return;
    }
    test::MailFixture mail(server.url());
    WorkingState& s = mail.state;
    SixtyAgents(s);
    ScriptedPlatform platform;

    // One run of the export gives the messages the baseline sends.
    RunEmailPhase(s, mail.session);
    mail.session.EndRun();
    const std::string folder = kDataFolder.path() + "/messages";
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(server.folder()))
        if (entry.path().filename().string().rfind("msg-", 0) == 0)
            std::filesystem::copy_file(entry.path(), folder + "/" + entry.path().filename().string());
    if (!s.gExportResults.empty() || server.Messages().size() != AGENTS) {
        state.SkipWithError("a message was not delivered");
        return;
    }

    std::vector<double> kesta, smtplib;
    for (auto _ : state) {
        for (int round = 0; round < ROUNDS; ++round) {
            const auto start = std::chrono::steady_clock::now();
            RunEmailPhase(s, mail.session);
            mail.session.EndRun();
            kesta.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            const double baseline = RunSmtplib(server.port(), folder);
            if (baseline <= 0) {
                state.SkipWithError("the smtplib client failed");
                return;
            }
            smtplib.push_back(baseline);
        }
    }
    if (!s.gExportResults.empty()) state.SkipWithError("a message was not delivered");
    const bench::Spread k = bench::SpreadOf(kesta), p = bench::SpreadOf(smtplib);
    state.counters["kesta_min_ms"] = k.min * 1e3;
    state.counters["kesta_median_ms"] = k.median * 1e3;
    state.counters["smtplib_min_ms"] = p.min * 1e3;
    state.counters["smtplib_median_ms"] = p.median * 1e3;
    state.counters["ratio_min"] = k.min / p.min;
    state.counters["ratio_median"] = k.median / p.median;
}
BENCHMARK(SendSixtyMessagesAgainstSmtplib)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
