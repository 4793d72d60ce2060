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
// names, once more after a failure. True when a session is open at the end.
bool OpenMapiSession(WorkingState& s);
// The account of the open session; nothing when none is open.
const MailAccount* MapiSessionAccount();
// Forgets the session and closes its connection (the next use signs on again).
void CloseMapiSession();

// Closes the session when the profile it was opened with is no longer in the
// mail profile file as it was (gMapiProfile names another, or its settings
// changed), so the next message signs on with what the file says now.
void ForgetOutdatedMapiSession(const WorkingState& s);

// Closes the run's SMTP connection; the session stays signed on.
void EndMailRun();

// Sends one message through the session's connection: From is the session's
// address, the message goes to message.to alone. Signs on first when needed.
// Nothing is sent when an address is not valid.
SmtpResult SendMailMessage(WorkingState& s, MailMessage message);

// Sends one plain-text message. A failure adds one line to gExportResults,
// "Failed to send e-mail to <address>  (<description>)", and one to the log
// (ReportSendFailure); the result tells the caller whether to go on trying.
SmtpResult SendMapiMessage(WorkingState& s, const std::string& address, const std::string& subject,
                           const std::string& body);

// The result reported for a message that was not tried because the mail
// server had failed as a whole on an earlier one: the failure's error number,
// and its reason told for a message that never went (NotSentAfter), so every
// agent after it learns what happened.
SmtpResult NotTriedAfter(const SmtpResult& serverFailure);

// The report line and the log line of a message to the address that was not
// sent, for the reason the result gives ("  (error <n>)" when it has no
// description).
void ReportSendFailure(WorkingState& s, const std::string& address, const SmtpResult& result);

}  // namespace kesta
