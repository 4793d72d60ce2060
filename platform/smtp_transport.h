// Sending mail over SMTP with libcurl (loaded on first use, see
// platform/curl_library.h).
//
// One SmtpConnection serves a whole run: libcurl keeps the connection open
// between messages, so a run of sixty messages logs in once, and one worker
// thread carries every transfer of the run while the caller's thread keeps
// the windows painting (see Send). A message that fails is reported in our
// own words, with the server's reply when it refused, together with how far
// the conversation got; the next message goes on, reconnecting when it must.
//
// Servers end sessions early: after a number of messages, after an idle
// time, or with a 421 at any point. A message met with a 421, whose reused
// connection failed before the server said a word, or whose connection broke
// before its end went out, is sent once more on a new connection; only when
// that fails too is it a failure. A message the server accepted is never sent
// again, nor one whose end went out without an answer: the server may have
// it. After any failed transfer the next one opens a new connection, since
// what the old one would say next is not known.
//
// smtp:// URLs must upgrade to TLS with STARTTLS unless the server is on this
// machine (loopback); smtps:// starts with TLS. A remote server's certificate
// is verified against the system's authorities and its name; a server on
// this machine is taken at its word (a local relay's certificate is
// commonly self-signed, and the connection never leaves the machine).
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
inline constexpr int SMTP_ERROR_BUSY = 1003;        // a message asked for while another is on its way
inline constexpr int SMTP_ERROR_NO_LIBRARY = 1004;  // libcurl cannot be loaded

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
    int error = 0;  // 0: the server took the message; else libcurl's CURLcode or ours
    // Empty when error is 0; else what went wrong in our words, ending with
    // the server's reply when it refused ("the server refused the login:
    // 535 5.7.8 Authentication credentials invalid").
    std::string description;
    long responseCode = 0;  // the server's last reply code, when there was one
    SmtpStage stage = SmtpStage::Connect;
    bool answered = false;         // the server replied to the last command (or greeted, before any)
    bool connectionBroke = false;  // the connection failed where a reply was due
    bool sentAgain = false;        // the first try met an ended session; this is the second's result
    // The message's end went out and no SMTP answer came (a timeout, a broken
    // connection, a line that is not SMTP): the server may have taken it. It
    // was not sent again.
    bool mayHaveArrived = false;
    // SMTP_ERROR_NO_LIBRARY: the library is there, but lacks a function or
    // could not be set up.
    bool libraryFound = false;
    bool ok() const { return error == 0; }
};

// True when the server turned down this one message: it answered the sender,
// a recipient, DATA or the end of the message with anything but acceptance
// (a 421 ends the session instead). The next message may well go.
bool IsMessageRefusal(const SmtpResult& result);
// True for failures of the server or the connection as a whole (it cannot be
// found or reached, times out, drops the connection again on a new one,
// refuses the greeting or the login, fails TLS, ends the session again on a
// new connection), and for a mail library that cannot be loaded: the next
// message would fail the same way. False for a failure of one message or
// recipient, and for a connection that broke after a message's end (the next
// message goes on a new connection).
bool IsServerFailure(const SmtpResult& result);
// Why such a failure fails every message, told so that it fits a message
// that never went ("the connection to the server broke", "the server did not
// answer in time", what a server that does not speak SMTP said, without what
// became of the message it said it to); the failure's own description for
// the rest.
std::string ServerFailureReason(const SmtpResult& serverFailure);
// What a message not tried after such a failure is reported with: "not
// sent: " and ServerFailureReason; what any message would fail with alike
// (MessageFailureReason) for no library or no profile.
std::string NotSentAfter(const SmtpResult& serverFailure);
// What one message's line in the results says of its failure: its
// description; for a mail library that cannot be loaded only that
// (NO_LIBRARY_REASON), since why (the library's name, the functions it
// lacks) is told once, where the results start (ServerFailureReason).
std::string MessageFailureReason(const SmtpResult& result);
inline constexpr const char* NO_LIBRARY_REASON = "the mail library cannot be used";

// True for localhost, 127.0.0.0/8 and ::1.
bool IsLoopbackHost(std::string_view host);

// The host of an smtp:// or smtps:// URL as libcurl reads it; empty when the
// URL is not one, or when libcurl cannot be loaded (MailLibraryLoads).
std::string SmtpUrlHost(const std::string& url);
// "smtp://host:port" of an SMTP URL (the port when it names one), without
// the login a URL may carry: where a report says the server is. Empty when
// the URL cannot be read or libcurl cannot be loaded.
std::string SmtpUrlServer(const std::string& url);
// True when libcurl is loaded or loads now; false with the reason in *problem.
bool MailLibraryLoads(std::string* problem = nullptr);

// The password ~/.netrc (or the given file) holds for a host and login: the
// "machine" entry of the host whose login matches (any login when none is
// asked for), else the "default" entry; "" when there is none.
std::string NetrcPassword(const std::string& netrcFile, const std::string& host, const std::string& login);

class SmtpConnection {
public:
    explicit SmtpConnection(SmtpSettings settings);
    // Says QUIT and closes the connection on the worker, letting window
    // messages through meanwhile, as a transfer does.
    ~SmtpConnection();
    SmtpConnection(const SmtpConnection&) = delete;
    SmtpConnection& operator=(const SmtpConnection&) = delete;

    // Sends a message built by BuildMailMessage to one recipient. Both
    // addresses are checked again here: a transport never lets a line break
    // into the envelope. The transfer runs on the connection's worker thread
    // while the calling thread lets window messages through (DoEvents) once
    // a frame until it is done; a Send reached from those messages is
    // refused with SMTP_ERROR_BUSY.
    SmtpResult Send(const std::string& envelopeFrom, const std::string& recipient, const std::string& message);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kesta
