// The mail services of both programs: signing on with the default mail
// profile, sending one message, and the one SMTP connection of an export run.
//
// Signing on loads the profile named by gMapiProfile from the mail profile
// file (core/mail_profile.h) and checks it; the session then lasts as long as
// the program. The SMTP connection is opened by the first message of a run and
// closed by EndMailRun, so a run logs in once however many messages it sends.
//
// The password never comes from our files: it is the environment variable
// KESTA40_SMTP_PASSWORD, or else the profile's host in ~/.netrc (libcurl reads
// it). It is never written to the log, a report or a message.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/mail_profile.h"
#include "core/working_state.h"
#include "platform/smtp_message.h"
#include "platform/smtp_transport.h"

namespace kesta {

inline constexpr const char* SMTP_PASSWORD_VARIABLE = "KESTA40_SMTP_PASSWORD";

// A profile that passed the checks, ready to send with.
struct MailAccount {
    MailProfile profile;  // as read from the file
    std::string profileName;
    std::string from;
    std::string addressBook;  // absolute path, or empty
    SmtpSettings smtp;        // password filled from the environment when set there
};

// Checks one profile: an smtp:// or smtps:// URL with a host, a valid From
// address, a user name without control characters. The address book path may
// start with "~/" (the home folder); a relative path is taken from the mail
// profile file's folder. Nothing, with the reason in *problem, when a check fails.
std::optional<MailAccount> CheckMailProfile(const MailProfile& profile, const std::string& profileFile,
                                            std::string* problem = nullptr);

// Signs on unless a session is open: loads and checks the profile gMapiProfile
// names, once more after a failure. During an export the profile comes from
// the export's reading of the mail profile file (BeginMailRun), else from the
// file as it is now. True when a session is open at the end.
bool OpenMapiSession(WorkingState& s);
// The account of the open session; nothing when none is open.
const MailAccount* MapiSessionAccount();
// Forgets the session and closes its connection (the next use signs on again).
void CloseMapiSession();

// Closes the session when the profile it was opened with is no longer in the
// mail profile file as it was read (gMapiProfile names another, or its
// settings changed), so the next message signs on with what the file says.
void ForgetOutdatedMapiSession(const WorkingState& s, const MailProfiles& profiles);

// An export's run of messages: its sign-ons go by this reading of the mail
// profile file until EndMailRun.
void BeginMailRun(MailProfiles profiles);
// Closes the run's SMTP connection and forgets the run's reading of the
// file; the session stays signed on.
void EndMailRun();

// BeginMailRun for the life of a scope, and EndMailRun however it is left.
class MailRun {
public:
    explicit MailRun(MailProfiles profiles) { BeginMailRun(std::move(profiles)); }
    ~MailRun() { EndMailRun(); }
    MailRun(const MailRun&) = delete;
    MailRun& operator=(const MailRun&) = delete;
};

// Sends one message through the session's connection: From is the session's
// address, the message goes to message.to alone. Signs on first when needed.
// Nothing is sent when an address is not valid.
SmtpResult SendMailMessage(WorkingState& s, MailMessage message);

// Sends one plain-text message. A failure adds one line to gExportResults,
// "Failed to send e-mail to <address>  (<description>)", and one to the log
// (ReportSendFailure); the result tells the caller whether to go on trying.
SmtpResult SendMapiMessage(WorkingState& s, const std::string& address, const std::string& subject,
                           const std::string& body);

// The timeouts of the SMTP connections opened from now on; SmtpSettings'
// own when both are 0. For the tests that hold a reply past the timeout
// without waiting a minute for it.
void UseMailTimeouts(long connectSeconds, long transferSeconds);

// What a phase learns of the mail server from the messages it sends: whether
// to try the next one, and why not once the server has failed as a whole.
// One connection that broke after a message's end does not end the phase:
// the next message goes on a new connection, and only when that breaks too,
// or the server fails as a whole (IsServerFailure), is nothing more tried.
class MailServerWatch {
public:
    // Takes in the result of a message tried; true when it ended the phase.
    bool Ends(const SmtpResult& result);
    // The failure that ended the phase; nothing while messages go on.
    const std::optional<SmtpResult>& failure() const { return failure_; }
    // "The mail library is missing" (not there at all), "The mail library
    // cannot be used" (there, but too old or not set up), "The mail profile
    // cannot be used" or "The mail server cannot be used", by what failed.
    std::string Culprit() const;
    // The line a phase's results start with once the phase has ended:
    // "No <what> could be sent: <why>", with "further" before <what> when a
    // message went (or may have) before the failure.
    std::string Heading(const std::string& what) const;

private:
    std::optional<SmtpResult> failure_;
    bool broke_ = false;  // the last message's connection broke after its end
    bool wentAny_ = false;
};

// The result reported for a message that was not tried because the mail
// server had failed as a whole on an earlier one: the failure's error number,
// and its reason told for a message that never went (NotSentAfter), so every
// agent after it learns what happened.
SmtpResult NotTriedAfter(const SmtpResult& serverFailure);

// The report line and the log line of a message to the address that was not
// sent, for the reason the result gives (MessageFailureReason in the report,
// the whole description in the log; "  (error <n>)" when it has none); for a
// message that may have arrived, "E-mail to <address> may have arrived
// (<reason>)" and its log line.
void ReportSendFailure(WorkingState& s, const std::string& address, const SmtpResult& result);

}  // namespace kesta
