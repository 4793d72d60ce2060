// The meeting requests of a full month to the local test server (aiosmtpd):
// 31 days of six shifts of four agents, 744 invitations over one connection.
// It should deliver them all in well under 5 s.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_home.h"
#include "bench/bench_office.h"
#include "core/calendar.h"
#include "output/mail_services.h"
#include "output/meeting_requests.h"
#include "platform/scripted_services.h"
#include "tests/output/mail_fixture.h"
#include "tests/output/mail_test_server.h"

namespace {

using namespace kesta;

constexpr int AGENTS = 24;
constexpr int SHIFTS = 6;
constexpr int STAFF = 4;

// Nothing of the user's own data folder is touched.
const kesta::bench::OwnDataFolder kDataFolder;

void SendAMonthOfRequests(benchmark::State& state)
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
    const char* texts[SHIFTS] = {"6am-8am", "8am-10am", "10am-noon", "noon-2pm", "2pm-4pm", "4pm-6:30pm"};
    for (int wd = 0; wd < 7; ++wd) {
        s.gShiftCount.Set(SHIFTS, wd);
        for (int shift = 1; shift <= SHIFTS; ++shift) {
            s.gShiftText.Set(std::string(texts[shift - 1]), wd, shift);
            s.gShiftStaff.Set(STAFF - 1, wd, shift);
        }
    }
    for (int day = 1; day <= 31; ++day)
        for (int shift = 1; shift <= SHIFTS; ++shift)
            for (int slot = 0; slot < STAFF; ++slot)
                s.gSchedule.Set("Agent" + std::to_string((day + shift * STAFF + slot) % AGENTS + 1), day, shift, slot);
    s.gOutlookSubject = "January 2027 Kesta Schedule";
    s.gOutlookBody = "Your shift.";
    ScriptedPlatform platform;
    for (auto _ : state) {
        RunOutlookPhase(s, mail.session);
        mail.session.EndRun();
    }
    if (!s.gExportResults.empty()) state.SkipWithError("an invitation was not delivered");
    state.counters["invitations"] = 31.0 * SHIFTS * STAFF;
}
BENCHMARK(SendAMonthOfRequests)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
