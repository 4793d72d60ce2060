// Shared set-up of the mail tests: a mail profile file in a temporary config
// folder, a log in a temporary data folder, and a fresh mail session.
#pragma once

#include <sys/stat.h>

#include <string>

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
        CloseMapiSession();
    }
    ~MailFixture() { CloseMapiSession(); }

    std::string Log() const { return ReadAll(state.gLogFile); }
    const std::string& configFolder() const { return config_.path(); }
    const std::string& dataFolder() const { return home_.path(); }
    // $HOME for the test: ~/.netrc and "~/" in paths point here.
    const std::string& userHome() const { return userHome_.path(); }

    WorkingState state;

private:
    TempDir config_;
    ScopedEnv xdg_{"XDG_CONFIG_HOME", config_.path()};
    TempDir home_;
    ScopedEnv password_{SMTP_PASSWORD_VARIABLE, ""};
    TempDir userHome_;
    ScopedEnv homeEnv_{"HOME", userHome_.path()};
};

}  // namespace kesta::test
