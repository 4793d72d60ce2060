// The e-mail export of 60 agents to the local test server (aiosmtpd), one
// connection for the run. It should deliver all 60 messages in well under 2 s.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_home.h"
#include "bench/bench_office.h"
#include "core/calendar.h"
#include "core/hub_window.h"
#include "output/mail_export.h"
#include "output/mail_services.h"
#include "platform/scripted_services.h"
#include "tests/output/mail_fixture.h"
#include "tests/output/mail_test_server.h"

namespace {

using namespace kesta;

constexpr int AGENTS = 60;

// Nothing of the user's own data folder is touched.
const kesta::bench::OwnDataFolder kDataFolder;

void SendSixtyMessages(benchmark::State& state)
{
    test::MailTestServer server;
    if (!server.running()) {
        state.SkipWithError("the test mail server did not start");
        return;
    }
    test::MailFixture mail(server.url());
    WorkingState& s = mail.state;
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
    ScriptedPlatform platform;
    for (auto _ : state) {
        RunEmailPhase(s);
        EndMailRun();
    }
    if (!s.gExportResults.empty()) state.SkipWithError("a message was not delivered");
}
BENCHMARK(SendSixtyMessages)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
