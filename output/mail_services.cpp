/*
 * Keeps one Session for the whole program: the signed-on account, an export run's reading of the
 * mail profile file, and the SMTP connection, with one set of timeout overrides beside it.
 * OpenMapiSession fills the account through SignOn and CheckMailProfile. SendMailMessage and
 * SendMapiMessage sign on first, then SendThroughSession builds the message and opens the
 * connection on first use. BeginMailRun and EndMailRun bracket a run; CloseMapiSession and
 * ForgetOutdatedMapiSession drop the account. MailServerWatch follows the results of a phase's
 * messages, and ReportSendFailure writes a failed message's lines to gExportResults and the log.
 */
#include "output/mail_services.h"

#include <cstdlib>
#include <memory>

#include "core/log.h"
#include "core/paths.h"
#include "core/text_utils.h"

namespace kesta {

namespace {

struct Session {
    // Empty while not signed on; every send checks it first.
    std::optional<MailAccount> account;
    // The mail profile file as the export running now read it: its sign-ons
    // go by this reading, not by the file as it is by then.
    std::optional<MailProfiles> runProfiles;
    // Shared with a send under way, so that closing the session from the
    // window messages let through meanwhile cannot pull the connection from
    // under it.
    std::shared_ptr<SmtpConnection> connection;
};

Session& TheSession()
{
    static Session session;
    return session;
}

// A value of 0 keeps the timeout SmtpSettings already has.
struct MailTimeouts {
    long connectSeconds = 0;
    long transferSeconds = 0;
};

MailTimeouts& TheTimeouts()
{
    static MailTimeouts timeouts;
    return timeouts;
}

std::string FolderOf(const std::string& path)
{
    // "/home/a/mail.ini" gives "/home/a"; a name with no slash gives ".", and a path whose only
    // slash is the first character gives "".
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Checked in this order: empty stays empty (no address book), "~" alone, a "~/" prefix, an
// absolute path, then relative to the profile file's folder. For example "cards.vcf" beside
// "/home/a/mail.ini" becomes JoinPath("/home/a", "cards.vcf").
std::string ExpandAddressBookPath(const std::string& path, const std::string& profileFile)
{
    if (path.empty()) return {};
    if (path == "~") return HomeFolder();
    if (path.rfind("~/", 0) == 0) return JoinPath(HomeFolder(), path.substr(2));
    if (path.front() == '/') return path;
    return JoinPath(FolderOf(profileFile), path);
}

// One try at signing on with the file as it was read.
std::optional<MailAccount> SignOn(const WorkingState& s, const MailProfiles& profiles, std::string* problem)
{
    const auto profile = profiles.Find(s.gMapiProfile);
    // Writes *problem without a null check, so callers must pass a real string.
    if (!profile) {
        *problem = "the mail profile \"" + s.gMapiProfile + "\" is not in " + profiles.file;
        return std::nullopt;
    }
    return CheckMailProfile(*profile, profiles.file, problem);
}

std::string ReportAddress(const std::string& address)
{
    return WithoutLineBreaks(address);
}

}  // namespace

std::optional<MailAccount> CheckMailProfile(const MailProfile& profile, const std::string& profileFile,
                                            std::string* problem)
{
    // Unlike SignOn, problem may be null here; the reason is then dropped.
    auto fail = [problem](std::string why) -> std::optional<MailAccount> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    // The URL is read as libcurl reads it. Without libcurl nothing can be
    // sent anyway: the profile is taken, and each message is told why.
    if (HoldsControlCharacter(profile.smtpUrl) || (MailLibraryLoads() && SmtpUrlHost(profile.smtpUrl).empty()))
        return fail("the profile's SMTP URL is not an smtp:// or smtps:// address with a server name");
    if (!IsValidMailAddress(profile.from)) return fail("the profile's From address is not a valid e-mail address");
    if (HoldsControlCharacter(profile.user)) return fail("the profile's user name holds a control character");
    if (HoldsControlCharacter(profile.addressBook))
        return fail("the profile's address book path holds a control character");
    MailAccount account;
    account.profile = profile;
    account.profileName = profile.name;
    account.from = profile.from;
    account.addressBook = ExpandAddressBookPath(profile.addressBook, profileFile);
    account.smtp.url = profile.smtpUrl;
    account.smtp.user = profile.user;
    // When the variable is unset, the password stays as SmtpSettings leaves it.
    if (const char* password = std::getenv(SMTP_PASSWORD_VARIABLE)) account.smtp.password = password;
    return account;
}

bool OpenMapiSession(WorkingState& s)
{
    Session& session = TheSession();
    // An open session is kept as it is; changes to the profile file only take effect after
    // CloseMapiSession or ForgetOutdatedMapiSession.
    if (session.account) return true;
    WriteLog(s, "Opening MAPI session using default profile");
    // Outside an export the file is read now, once for both tries.
    const MailProfiles profiles = session.runProfiles ? *session.runProfiles : ReadMailProfiles();
    std::string problem;
    auto account = SignOn(s, profiles, &problem);
    // The second try uses the same reading, and problem ends up holding the reason from that try.
    if (!account) account = SignOn(s, profiles, &problem);
    if (!account) {
        WriteLog(s, "Unable to open MAPI session using default profile");
        WriteLog(s, "Mail profile: " + WithoutLineBreaks(problem));
        return false;
    }
    session.account = std::move(account);
    return true;
}

const MailAccount* MapiSessionAccount()
{
    const Session& session = TheSession();
    return session.account ? &*session.account : nullptr;
}

void CloseMapiSession()
{
    Session& session = TheSession();
    // Drops only the session's reference; a send under way keeps its own copy of the connection.
    session.connection.reset();
    session.account.reset();
}

void ForgetOutdatedMapiSession(const WorkingState& s, const MailProfiles& profiles)
{
    const Session& session = TheSession();
    if (!session.account) return;
    const auto profile = profiles.Find(s.gMapiProfile);
    // The whole stored profile is compared, so a change in any setting closes the session.
    if (!profile || !(*profile == session.account->profile)) CloseMapiSession();
}

void BeginMailRun(MailProfiles profiles)
{
    TheSession().runProfiles = std::move(profiles);
}

void EndMailRun()
{
    Session& session = TheSession();
    // The account stays, so the next run signs on only if its profile has changed and
    // ForgetOutdatedMapiSession has dropped it.
    session.connection.reset();
    session.runProfiles.reset();
}

namespace {

// Sends through the open session, signing on no further (the caller did).
SmtpResult SendThroughSession(MailMessage message)
{
    SmtpResult result;
    Session& session = TheSession();
    if (!session.account) {
        result.error = SMTP_ERROR_NOT_SIGNED_ON;
        result.description = "no mail profile to send with";
        return result;
    }
    // The session's From replaces whatever the caller set.
    message.from = session.account->from;
    std::string why;
    const auto text = BuildMailMessage(message, &why);
    if (!text) {
        result.error = SMTP_ERROR_INVALID_ADDRESS;
        result.description = why;
        return result;
    }
    // The first message opens the connection; later ones reuse it until EndMailRun or
    // CloseMapiSession resets it.
    if (!session.connection) {
        SmtpSettings settings = session.account->smtp;
        const MailTimeouts& timeouts = TheTimeouts();
        // Only positive overrides replace the settings' own timeouts.
        if (timeouts.connectSeconds > 0) settings.connectTimeoutSeconds = timeouts.connectSeconds;
        if (timeouts.transferSeconds > 0) settings.transferTimeoutSeconds = timeouts.transferSeconds;
        session.connection = std::make_shared<SmtpConnection>(std::move(settings));
    }
    const std::shared_ptr<SmtpConnection> connection = session.connection;
    return connection->Send(message.from, message.to, *text);
}

}  // namespace

SmtpResult SendMailMessage(WorkingState& s, MailMessage message)
{
    // The sign-on result is ignored here; a failed sign-on comes back from SendThroughSession as
    // SMTP_ERROR_NOT_SIGNED_ON.
    OpenMapiSession(s);
    return SendThroughSession(std::move(message));
}

SmtpResult SendMapiMessage(WorkingState& s, const std::string& address, const std::string& subject,
                           const std::string& body)
{
    OpenMapiSession(s);
    WriteLog(s, "Sending MAPI message to " + ReportAddress(address));
    MailMessage message;
    message.to = address;
    message.subject = subject;
    message.parts.push_back(MailPart{"text/plain; charset=UTF-8", body});
    const SmtpResult result = SendThroughSession(std::move(message));
    if (!result.ok()) ReportSendFailure(s, address, result);
    return result;
}

void UseMailTimeouts(long connectSeconds, long transferSeconds)
{
    TheTimeouts() = {connectSeconds, transferSeconds};
}

// Stays true once a failure is held. A message that broke after its end sets broke_ and lets the
// phase go on; if the next one also breaks after its end, that ends the phase. Any other result
// clears broke_. Example: broke, ok, broke goes on; broke, broke ends the phase.
bool MailServerWatch::Ends(const SmtpResult& result)
{
    if (failure_) return true;
    // A message that may have arrived counts as sent, so Heading says "further".
    if (result.ok() || result.mayHaveArrived) wentAny_ = true;
    const bool brokeAfterEnd = result.mayHaveArrived && result.connectionBroke;
    if ((!result.ok() && IsServerFailure(result)) || (broke_ && brokeAfterEnd)) {
        failure_ = result;
        return true;
    }
    broke_ = brokeAfterEnd;
    return false;
}

std::string MailServerWatch::Culprit() const
{
    if (failure_ && failure_->error == SMTP_ERROR_NO_LIBRARY)
        return failure_->libraryFound ? "The mail library cannot be used" : "The mail library is missing";
    if (failure_ && failure_->error == SMTP_ERROR_NOT_SIGNED_ON) return "The mail profile cannot be used";
    // Also the text given when no failure is held.
    return "The mail server cannot be used";
}

std::string MailServerWatch::Heading(const std::string& what) const
{
    // Empty while no failure is held. Otherwise, for example, "No further e-mail message could be
    // sent: <reason>".
    if (!failure_) return {};
    return std::string("No ") + (wentAny_ ? "further " : "") + what +
           " could be sent: " + WithoutLineBreaks(ServerFailureReason(*failure_));
}

SmtpResult NotTriedAfter(const SmtpResult& serverFailure)
{
    // Only the error and the description are carried over, so mayHaveArrived keeps its default and
    // the message is reported as not sent.
    SmtpResult result;
    result.error = serverFailure.error;
    result.description = NotSentAfter(serverFailure);
    return result;
}

void ReportSendFailure(WorkingState& s, const std::string& address, const SmtpResult& result)
{
    // The log keeps the whole description; the results line what this
    // message alone has to say.
    const std::string description = WithoutLineBreaks(result.description);
    const std::string reason = WithoutLineBreaks(MessageFailureReason(result));
    if (result.mayHaveArrived) {
        s.gExportResults += "\r\nE-mail to " + ReportAddress(address) + " may have arrived  (" + reason + ")";
        WriteLog(s, "MAPI message to " + ReportAddress(address) + " may have arrived, error " +
                        std::to_string(result.error) + " (" + description + ")");
        return;
    }
    s.gExportResults += "\r\nFailed to send e-mail to " + ReportAddress(address);
    // With no reason, the error number stands in the parentheses.
    if (!reason.empty())
        s.gExportResults += "  (" + reason + ")";
    else
        s.gExportResults += "  (error " + std::to_string(result.error) + ")";
    WriteLog(s, "Failed to send MAPI message to " + ReportAddress(address) + " with error " +
                    std::to_string(result.error) + " (" + description + ")");
}

}  // namespace kesta
