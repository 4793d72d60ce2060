// Sending mail over SMTP with libcurl.
//
// One SmtpConnection serves a whole run: libcurl keeps the connection open
// between messages, so a run of sixty messages logs in once. A message that
// fails is reported with libcurl's error number and text, together with how
// far the conversation got and the server's own words when it refused; the
// next message goes on, reconnecting when it must.
//
// A transfer runs on a thread of its own; the caller's thread keeps the
// windows painting meanwhile (see Send).
//
// smtp:// URLs must upgrade to TLS with STARTTLS unless the server is on this
// machine (loopback); smtps:// starts with TLS. Certificates are verified.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kesta {

struct SmtpSettings {
    std::string url;        // smtp://host[:port] or smtps://host[:port]
    std::string user;       // empty: no login
    std::string password;   // empty: ~/.netrc may give one (never logged)
    std::string netrcFile;  // empty: $HOME/.netrc
    long connectTimeoutSeconds = 15;
    long transferTimeoutSeconds = 60;
};

// Error numbers of our own, kept apart from libcurl's (which are below 1000).
inline constexpr int SMTP_ERROR_INVALID_ADDRESS = 1001;
inline constexpr int SMTP_ERROR_NOT_SIGNED_ON = 1002;
inline constexpr int SMTP_ERROR_BUSY = 1003;  // a message asked for while another is on its way

// How far the SMTP conversation of a transfer got: the command last sent, or
// the greeting awaited or read before any command.
enum class SmtpStage {
    Connect,    // nothing heard from the server yet
    Greeting,   // its greeting read, no command sent
    Hello,      // EHLO or HELO
    StartTls,   // STARTTLS
    Login,      // AUTH and its exchange
    Sender,     // MAIL FROM
    Recipient,  // RCPT TO
    Data,       // DATA
    Message,    // the message itself, up to the reply after its end
};

struct SmtpResult {
    int error = 0;            // 0: the server took the message; else libcurl's CURLcode or ours
    std::string description;  // empty when error is 0; ends with the server's words when it refused
    long responseCode = 0;    // the server's last reply code, when there was one
    SmtpStage stage = SmtpStage::Connect;
    bool answered = false;  // the server replied to the last command (or greeted, before any)
    bool ok() const { return error == 0; }
};

// True when the server turned down this one message: it answered the sender,
// a recipient, DATA or the end of the message with anything but acceptance.
// The next message may well go.
bool IsMessageRefusal(const SmtpResult& result);
// True for failures of the server or the connection as a whole (it cannot be
// found or reached, times out, drops the connection, refuses the greeting or
// the login, fails TLS), after which the next message would fail the same
// way; false for a failure of one message or recipient.
bool IsServerFailure(const SmtpResult& result);
// True for the server failures where it was not heard from: its name not
// found, the connection refused or dropped, or no answer before the timeout.
bool ServerDidNotAnswer(const SmtpResult& result);
// True for the server failures where it answered and refused the session: its
// greeting, the reply to EHLO or HELO, to STARTTLS or to the login.
bool ServerRefusedSession(const SmtpResult& result);

// True for localhost, 127.0.0.0/8 and ::1.
bool IsLoopbackHost(std::string_view host);

// The host of an smtp:// or smtps:// URL; empty when the URL is not one.
std::string SmtpUrlHost(const std::string& url);

// The password ~/.netrc (or the given file) holds for a host and login: the
// "machine" entry of the host whose login matches (any login when none is
// asked for), else the "default" entry; "" when there is none.
std::string NetrcPassword(const std::string& netrcFile, const std::string& host, const std::string& login);

class SmtpConnection {
public:
    explicit SmtpConnection(SmtpSettings settings);
    ~SmtpConnection();
    SmtpConnection(const SmtpConnection&) = delete;
    SmtpConnection& operator=(const SmtpConnection&) = delete;

    // Sends a message built by BuildMailMessage to one recipient. Both
    // addresses are checked again here: a transport never lets a line break
    // into the envelope. The transfer runs off the calling thread, which lets
    // window messages through (DoEvents) once a frame until it is done; a
    // Send reached from those messages is refused with SMTP_ERROR_BUSY.
    SmtpResult Send(const std::string& envelopeFrom, const std::string& recipient, const std::string& message);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kesta
