// Sending mail over SMTP with libcurl.
//
// One SmtpConnection serves a whole run: libcurl keeps the connection open
// between messages, so a run of sixty messages logs in once. A message that
// fails (a recipient the server refuses, a dropped connection) is reported
// with libcurl's error number and text, and the next message goes on,
// reconnecting when it must.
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

struct SmtpResult {
    int error = 0;            // 0: the server took the message; else libcurl's CURLcode or ours
    std::string description;  // empty when error is 0
    long responseCode = 0;    // the server's last reply code, when there was one
    bool ok() const { return error == 0; }
};

// True for failures of the server or the connection as a whole (it cannot be
// found or reached, times out, fails TLS or refuses the login), after which
// the next message would fail the same way; false for a failure of one
// message or recipient.
bool IsServerFailure(int error);
// True for the server failures where it was never heard from: its name not
// found, the connection refused, or no answer before the timeout.
bool ServerDidNotAnswer(int error);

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
