// Shared set-up of the mail tests: a mail profile file in a temporary config
// folder, a log in a temporary data folder, and a mail session of the test's
// own.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/mail_profile.h"
#include "core/working_state.h"
#include "output/mail_services.h"
#include "tests/support/temp_dir.h"

namespace kesta::test {

class MailFixture {
public:
    // A profile "Office" with this SMTP URL and From address is the default.
    explicit MailFixture(const std::string& smtpUrl, const std::string& from = "manager@example.com",
                         const std::string& extraLines = {})
    {
        ::mkdir((config_.path() + "/kesta40").c_str(), 0700);
        WriteAll(MailProfileFile(), "[Profiles]\r\nDefaultProfile=Office\r\n\r\n[Office]\r\nSMTP URL=" + smtpUrl +
                                        "\r\nFrom=" + from + "\r\n" + extraLines);
        state.gMapiProfile = GetDefaultMapiProfile();
        state.gLogFile = home_.File("Kesta40.log");
    }

    std::string Log() const { return ReadAll(state.gLogFile); }
    const std::string& configFolder() const { return config_.path(); }
    const std::string& dataFolder() const { return home_.path(); }
    // $HOME for the test: ~/.netrc and "~/" in paths point here.
    const std::string& userHome() const { return userHome_.path(); }

    WorkingState state;
    // The session the test sends through; SetTimeouts for a test that holds a
    // reply past the timeout.
    MailSession session;

private:
    TempDir config_;
    ScopedEnv xdg_{"XDG_CONFIG_HOME", config_.path()};
    TempDir home_;
    ScopedEnv password_{SMTP_PASSWORD_VARIABLE, ""};
    TempDir userHome_;
    ScopedEnv homeEnv_{"HOME", userHome_.path()};
};

// What a person is told when the test server refuses a login.
inline const std::string LOGIN_REFUSED = "the server refused the login: 535 5.7.8 Authentication credentials invalid";

// The lines of an export report, without the line break before each.
inline std::vector<std::string> ReportLines(const std::string& report)
{
    std::vector<std::string> lines;
    for (auto at = report.find("\r\n"); at != std::string::npos;) {
        const auto next = report.find("\r\n", at + 2);
        lines.push_back(report.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2));
        at = next;
    }
    return lines;
}

// An export report of these lines, each after a line break.
inline std::string JoinReportLines(const std::vector<std::string>& lines)
{
    std::string report;
    for (const auto& line : lines) report += "\r\n" + line;
    return report;
}

// The words a mail phase logs its outcomes with.
struct PhaseLogWords {
    std::string reportHead;  // of a failed message's report line
    std::string logHead;     // of its log line
    std::string stopped;     // the log line that ends the phase, with its line break
};

// Checks a mail phase's log against its report lines (the first saying that
// nothing could be sent when the phase ended): the line that ends the phase
// once, after the log of the first message tried and before the log of the
// first agent not tried; and one log line for each failed message and each
// that may have arrived.
inline void ExpectPhaseLog(const std::string& log, const std::vector<std::string>& lines, const PhaseLogWords& words,
                           const std::string& firstTried, const std::string& firstNotTried)
{
    auto count = [&log](const std::string& what) {
        std::size_t n = 0;
        for (auto at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    };
    const bool ended = !lines.empty() && lines.front().rfind("No ", 0) == 0;
    EXPECT_EQ(count(words.stopped), ended ? 1u : 0u) << log;
    if (ended) {
        EXPECT_LT(log.find(firstTried), log.find(words.stopped)) << log;
        EXPECT_LT(log.find(words.stopped), log.find(words.logHead + firstNotTried)) << log;
    }
    std::size_t failed = 0, unknown = 0;
    for (const auto& line : lines) {
        failed += line.rfind(words.reportHead, 0) == 0;
        unknown += line.find(" may have arrived  (") != std::string::npos;
    }
    EXPECT_EQ(count(words.logHead), failed) << log;
    EXPECT_EQ(count(" may have arrived, error "), unknown) << log;
}

// Checks an export report line by line. An expected line ending in two
// blanks stands for itself and the transport's own reason in parentheses,
// whatever its words, as long as it is not one of "not sent".
inline void ExpectReportLines(const std::string& report, const std::vector<std::string>& expected)
{
    const auto lines = ReportLines(report);
    EXPECT_EQ(lines.size(), expected.size()) << report;
    for (std::size_t i = 0; i < std::min(lines.size(), expected.size()); ++i) {
        if (expected[i].size() > 2 && expected[i].compare(expected[i].size() - 2, 2, "  ") == 0) {
            EXPECT_EQ(lines[i].rfind(expected[i] + "(", 0), 0u) << lines[i];
            EXPECT_EQ(lines[i].back(), ')') << lines[i];
            EXPECT_EQ(lines[i].find("not sent"), std::string::npos) << lines[i];
        } else {
            EXPECT_EQ(lines[i], expected[i]);
        }
    }
}

}  // namespace kesta::test
