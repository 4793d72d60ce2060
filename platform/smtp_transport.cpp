#include "platform/smtp_transport.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/curl_library.h"
#include "platform/plain_file.h"
#include "platform/services.h"
#include "platform/smtp_message.h"
#include "platform/worker.h"

namespace kesta {

namespace {

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

struct Upload {
    const std::string* data = nullptr;
    std::size_t offset = 0;
};

// True once libcurl has been handed the whole message: from then on it may
// have written the message's end to the server. Before that it cannot have.
// Newer libcurl asks for nothing more once it has the size it was given, so
// the read side can tell no more than this.
bool WholeMessageHandedOver(const Upload& up)
{
    return up.offset >= up.data->size();
}

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto* up = static_cast<Upload*>(user);
    const std::size_t room = size * count;
    const std::size_t left = up->data->size() - up->offset;
    const std::size_t n = std::min(room, left);
    std::memcpy(buffer, up->data->data() + up->offset, n);
    up->offset += n;
    return n;
}

// What the transfer's trace tells of the conversation: the stage it reached,
// whether the server answered there, and the last line it said. Only the
// first word of each command is looked at, so the login exchange (which
// carries the password) is never kept.
struct Conversation {
    SmtpStage stage = SmtpStage::Connect;
    bool answered = false;
    bool heard = false;  // the server said anything at all in this transfer
    std::string lastLine{};
    bool closing = false;  // QUIT sent: what follows tells nothing of the failure
    // The first line the server sent that is no SMTP reply, as kept for a
    // report; nothing while every line was one.
    std::optional<std::string> notSmtp{};
};

// The longest part of a server's reply kept for a report.
constexpr std::size_t MAX_REPLY_TEXT = 200;

// The reply that ends a session: the server closes the connection after it.
constexpr long SESSION_ENDED = 421;

// libcurl writes its commands in capitals.
std::string_view CommandWord(std::string_view line)
{
    return line.substr(0, std::min(line.find_first_of(" \r\n"), line.size()));
}

// An SMTP reply line: three digits, then a blank, a hyphen (more lines
// follow) or the line's end.
bool IsSmtpReplyLine(std::string_view line)
{
    if (line.size() < 3) return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (line[i] < '0' || line[i] > '9') return false;
    return line.size() == 3 || line[3] == ' ' || line[3] == '-' || line[3] == '\r' || line[3] == '\n';
}

// libcurl hands every line the server says to the header callback. A line
// that is no SMTP reply ends the transfer at once: whatever listens there is
// not a mail server, and libcurl would only wait for a reply it never gets
// until the timeout. The trace (TraceConversation) has seen the line first.
std::size_t TakeReplyLine(char* data, std::size_t size, std::size_t count, void* user)
{
    const auto* talk = static_cast<const Conversation*>(user);
    const std::size_t length = size * count;
    if (!talk->closing && !IsSmtpReplyLine(std::string_view(data, length))) return 0;
    return length;
}

int TraceConversation(CURL*, curl_infotype type, char* data, std::size_t size, void* user)
{
    auto* talk = static_cast<Conversation*>(user);
    const std::string_view line(data, size);
    if (talk->closing) return 0;
    if (type == CURLINFO_HEADER_OUT) {
        // The lines of the login exchange stay in its stage, whatever they
        // hold; the sender's address ends it.
        const std::string_view word = CommandWord(line);
        if (word == "QUIT") {
            talk->closing = true;
            return 0;
        }
        if (word == "MAIL") {
            talk->stage = SmtpStage::Sender;
        } else if (talk->stage != SmtpStage::Login) {
            if (word == "EHLO" || word == "HELO") talk->stage = SmtpStage::Hello;
            if (word == "STARTTLS") talk->stage = SmtpStage::StartTls;
            if (word == "AUTH") talk->stage = SmtpStage::Login;
            if (word == "RCPT") talk->stage = SmtpStage::Recipient;
            if (word == "DATA") talk->stage = SmtpStage::Data;
        }
        talk->answered = false;
    } else if (type == CURLINFO_HEADER_IN) {
        // Control characters and bytes beyond ASCII become blanks: the text
        // goes into a report line.
        std::string text;
        for (char c : line.substr(0, MAX_REPLY_TEXT)) {
            const auto u = static_cast<unsigned char>(c);
            text += u < 0x20 || u >= 0x7f ? ' ' : c;
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        talk->heard = true;
        // Not an answer to anything: the command before it is still unanswered.
        if (!IsSmtpReplyLine(line)) {
            if (!talk->notSmtp) talk->notSmtp = text;
            return 0;
        }
        talk->lastLine = text;
        talk->answered = true;
        if (talk->stage == SmtpStage::Connect) talk->stage = SmtpStage::Greeting;
        // "Go ahead" to DATA: the message follows, and the reply that counts
        // is the one after its end.
        if (talk->stage == SmtpStage::Data && text.rfind("354", 0) == 0) {
            talk->stage = SmtpStage::Message;
            talk->answered = false;
        }
    }
    return 0;
}

// True when the connection failed where a reply was due.
bool BrokeUnanswered(CURLcode code, const Conversation& talk)
{
    switch (code) {
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
            return !talk.answered;
        default:
            return false;
    }
}

// What the server refused, by the step it refused.
const char* RefusedWhat(SmtpStage stage)
{
    switch (stage) {
        case SmtpStage::Connect:
        case SmtpStage::Greeting:
            return "the connection";
        case SmtpStage::Hello:
            return "the session";
        case SmtpStage::StartTls:
            return "the secure connection";
        case SmtpStage::Login:
            return "the login";
        case SmtpStage::Sender:
            return "the sender";
        case SmtpStage::Recipient:
            return "the recipient";
        case SmtpStage::Data:
        case SmtpStage::Message:
            break;
    }
    return "the message";
}

// What a failure's description adds when the message's end went out and no
// SMTP answer came: what became of that one message.
constexpr std::string_view NOT_SENT_AGAIN = " after the end of the message; it was not sent again";

// A failure in our words. Where the server refused, its reply follows (its
// code and reason as it sent them); where the connection broke, how far the
// message had got. libcurl's own texts are for its developers, not for the
// person reading the results.
std::string FailureDescription(CURLcode code, const Conversation& talk, long replyCode, bool endSent,
                               const std::string& server, bool* broke)
{
    *broke = BrokeUnanswered(code, talk);
    // It answered, in something other than SMTP: saying it did not answer
    // in time would send the person looking for a network fault.
    if (talk.notSmtp)
        return "the server at " + server + " does not speak SMTP: it answered \"" + *talk.notSmtp + "\"" +
               (endSent ? std::string(NOT_SENT_AGAIN) : std::string());
    const bool refused =
        talk.answered && replyCode >= 400 && replyCode < 600 && talk.lastLine.rfind(std::to_string(replyCode), 0) == 0;
    // A 421 once the server has greeted ends the session; it says nothing
    // of the address or the message it answered.
    if (refused && replyCode == SESSION_ENDED && talk.stage != SmtpStage::Connect && talk.stage != SmtpStage::Greeting)
        return "the server ended the session: " + talk.lastLine;
    if (refused) return std::string("the server refused ") + RefusedWhat(talk.stage) + ": " + talk.lastLine;
    // The message's end went out and no answer came: the server may have
    // taken it, so it is not sent again, and not called failed.
    if (endSent)
        return std::string(code == CURLE_OPERATION_TIMEDOUT ? "the server did not answer in time"
                                                            : "the connection broke") +
               std::string(NOT_SENT_AGAIN);
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return "the mail profile's SMTP URL cannot be used";
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
            return "the server's name could not be found";
        case CURLE_COULDNT_CONNECT:
            return "the server could not be reached";
        case CURLE_OPERATION_TIMEDOUT:
            return "the server did not answer in time";
        case CURLE_USE_SSL_FAILED:
            return "the server offers no secure connection (STARTTLS)";
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
            return "the server's certificate could not be verified";
        case CURLE_SSL_CONNECT_ERROR:
            return "the secure connection to the server failed";
        case CURLE_LOGIN_DENIED:
        case CURLE_AUTH_ERROR:
        case CURLE_REMOTE_ACCESS_DENIED:
            return "the server refused the login";
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
            if (!*broke) break;
            if (!talk.heard && talk.stage == SmtpStage::Connect)
                return "the server closed the connection without a greeting";
            return talk.stage == SmtpStage::Message ? "the connection broke while the message was sent"
                                                    : "the connection broke before the message was sent";
        default:
            break;
    }
    if (talk.answered && !talk.lastLine.empty()) return "the server's reply could not be understood: " + talk.lastLine;
    return "the message could not be sent (error " + std::to_string(static_cast<int>(code)) + ")";
}

}  // namespace

bool IsLoopbackHost(std::string_view host)
{
    const std::string h = Lower(host);
    if (h == "localhost" || h == "::1" || h == "[::1]") return true;
    if (h.rfind("127.", 0) != 0) return false;
    // 127.a.b.c with numbers only
    int dots = 0;
    for (char c : h.substr(4)) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 2;
}

namespace {

// The words of a password file, read the way curl and ftp read them: words
// are parted by blanks and line ends; a word that starts with a double quote
// runs to the closing quote, blanks and line ends included, and inside it a
// backslash takes the next character as it is (\n, \r and \t stand for a
// line feed, a carriage return and a tab). A line whose first character that
// is not blank is "#" is a comment.
class NetrcWords {
public:
    explicit NetrcWords(const std::string& text) : text_(text) {}

    // The next word; nothing at the end of the text. A quote left open makes
    // the whole file unreadable (bad() is then true).
    std::optional<std::string> Next()
    {
        for (;;) {
            if (atLineStart_) {
                atLineStart_ = false;
                const std::size_t first = text_.find_first_not_of(" \t", at_);
                if (first != std::string::npos && text_[first] == '#') {
                    SkipLine();
                    continue;
                }
            }
            while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
            if (at_ >= text_.size()) return std::nullopt;
            if (text_[at_] == '\n') {
                ++at_;
                atLineStart_ = true;
                continue;
            }
            return text_[at_] == '"' ? Quoted() : Plain();
        }
    }

    // Skips the body of a macro definition: the rest of this line, then
    // every line up to and including the first empty one.
    void SkipMacro()
    {
        SkipLine();
        while (at_ < text_.size()) {
            const std::size_t end = std::min(text_.find('\n', at_), text_.size());
            const bool empty = text_.find_first_not_of(" \t\r", at_) >= end;
            at_ = end < text_.size() ? end + 1 : end;
            if (empty) break;
        }
        atLineStart_ = true;
    }

    bool bad() const { return bad_; }

private:
    // Every control character but the line feed parts words as a blank does
    // (CR of CR LF files among them).
    static bool IsBlank(char c) { return c != '\n' && static_cast<unsigned char>(c) <= ' '; }

    void SkipLine()
    {
        const std::size_t end = text_.find('\n', at_);
        at_ = end == std::string::npos ? text_.size() : end + 1;
        atLineStart_ = true;
    }

    std::string Plain()
    {
        const std::size_t start = at_;
        while (at_ < text_.size() && static_cast<unsigned char>(text_[at_]) > ' ') ++at_;
        return text_.substr(start, at_ - start);
    }

    std::optional<std::string> Quoted()
    {
        std::string word;
        for (++at_; at_ < text_.size(); ++at_) {
            char c = text_[at_];
            if (c == '"') {
                ++at_;
                return word;
            }
            if (c == '\\') {
                if (++at_ >= text_.size()) break;
                c = text_[at_];
                if (c == 'n') c = '\n';
                if (c == 'r') c = '\r';
                if (c == 't') c = '\t';
            }
            word += c;
        }
        bad_ = true;
        at_ = text_.size();
        return std::nullopt;
    }

    const std::string& text_;
    std::size_t at_ = 0;
    bool atLineStart_ = true;
    bool bad_ = false;
};

struct NetrcEntry {
    bool isDefault = false;
    std::string machine, login, password;
};

// The entries of a password file in file order; nothing when it cannot be
// read as one (an open quote), as curl refuses such a file whole.
std::optional<std::vector<NetrcEntry>> ParseNetrc(const std::string& text)
{
    NetrcWords words(text);
    std::vector<NetrcEntry> entries;
    auto value = [&words] { return words.Next().value_or(std::string()); };
    while (const auto word = words.Next()) {
        const std::string keyword = Lower(*word);
        if (keyword == "machine") {
            entries.push_back({false, value(), {}, {}});
        } else if (keyword == "default") {
            entries.push_back({true, {}, {}, {}});
        } else if (keyword == "macdef") {
            value();  // its name
            words.SkipMacro();
        } else if (entries.empty()) {
            continue;  // words before the first entry belong to no machine
        } else if (keyword == "login") {
            entries.back().login = value();
        } else if (keyword == "password") {
            entries.back().password = value();
        } else if (keyword == "account") {
            value();
        }
    }
    if (words.bad()) return std::nullopt;
    return entries;
}

}  // namespace

std::string NetrcPassword(const std::string& netrcFile, const std::string& host, const std::string& login)
{
    std::string file = netrcFile;
    if (file.empty()) {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return {};
        file = std::string(home) + "/.netrc";
    }
    const auto text = ReadPlainFile(file);
    if (!text) return {};
    const auto entries = ParseNetrc(*text);
    if (!entries) return {};
    // The entry of the host wins wherever it stands; "default" serves every
    // other host. An entry for another login never gives its password away.
    auto loginMatches = [&login](const NetrcEntry& e) { return login.empty() || e.login.empty() || e.login == login; };
    for (const auto& e : *entries)
        if (!e.isDefault && Lower(e.machine) == Lower(host) && loginMatches(e)) return e.password;
    for (const auto& e : *entries)
        if (e.isDefault && loginMatches(e)) return e.password;
    return {};
}

namespace {

// The parts of an smtp:// or smtps:// URL as libcurl reads it (the scheme in
// lower case; the port empty when the URL names none); nothing when the URL
// is not one or libcurl cannot be loaded.
struct SmtpUrlParts {
    std::string scheme, host, port;
};

std::optional<SmtpUrlParts> ReadSmtpUrl(const std::string& url)
{
    std::string noLibrary;
    const CurlApi* curl = Curl(noLibrary);
    if (!curl) return std::nullopt;
    CURLU* u = curl->url();
    std::optional<SmtpUrlParts> parts;
    if (curl->url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl->url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl->url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            const std::string sc = Lower(scheme);
            if (sc == "smtp" || sc == "smtps") {
                parts = SmtpUrlParts{sc, host, {}};
                if (curl->url_get(u, CURLUPART_PORT, &port, 0) == CURLUE_OK) parts->port = port;
            }
        }
        curl->free(scheme);
        curl->free(host);
        curl->free(port);
    }
    curl->url_cleanup(u);
    return parts;
}

}  // namespace

std::string SmtpUrlHost(const std::string& url)
{
    const auto parts = ReadSmtpUrl(url);
    return parts ? parts->host : std::string();
}

std::string SmtpUrlServer(const std::string& url)
{
    const auto parts = ReadSmtpUrl(url);
    if (!parts) return {};
    return parts->scheme + "://" + parts->host + (parts->port.empty() ? "" : ":" + parts->port);
}

bool MailLibraryLoads(std::string* problem)
{
    std::string noLibrary;
    const bool loads = Curl(noLibrary) != nullptr;
    if (!loads && problem) *problem = noLibrary;
    return loads;
}

struct SmtpConnection::Impl {
    bool sending = false;
    SmtpSettings settings;
    const CurlApi* curl = nullptr;
    std::string noLibrary;      // why libcurl cannot be loaded
    bool libraryFound = false;  // it is there all the same
    CURL* handle = nullptr;
    // What the handle's trace and reply callbacks are pointed at between
    // transfers: libcurl says QUIT through the handle when its connection
    // closes, long after the transfer whose conversation they followed.
    Conversation afterTransfer{.closing = true};
    // The one thread that carries every transfer of a connection. The caller
    // lets window messages through until a job is done (a server that is slow
    // to answer must not freeze the windows for the whole timeout), and the
    // jobs touch the curl handle only while the caller waits, so the handle
    // is never used from two threads at once. libcurl's own timeouts bound
    // every job.
    Worker worker;

    // One try at sending: the conversation's trace, libcurl's outcome, and
    // whether it went over a connection an earlier message had opened.
    struct Attempt {
        CURLcode code = CURLE_OK;
        long replyCode = 0;
        bool reused = false;
        // The message's end may have gone out: libcurl had the whole message,
        // no write of it failed, and the server did not answer.
        bool endSent = false;
        Conversation talk;
    };
    Attempt Transfer(const std::string& host, const std::string& mailFrom, const std::string& rcpt,
                     const std::string& message);
    // Closes the handle's connection without a word and forgets the handle,
    // so the next transfer opens a new connection.
    void DropConnection();
};

SmtpConnection::SmtpConnection(SmtpSettings settings) : impl_(std::make_unique<Impl>())
{
    impl_->settings = std::move(settings);
    impl_->curl = Curl(impl_->noLibrary, &impl_->libraryFound);
}

SmtpConnection::~SmtpConnection()
{
    // libcurl says QUIT as it closes the connection, and waits for the reply:
    // on the worker, like every other word to the server.
    if (impl_->handle) {
        CURL* handle = impl_->handle;
        const CurlApi* curl = impl_->curl;
        impl_->worker.Run<bool>(0, [curl, handle] {
            curl->easy_cleanup(handle);
            return true;
        });
    }
}

bool IsMessageRefusal(const SmtpResult& result)
{
    if (result.ok() || result.error >= 1000 || !result.answered || result.responseCode == SESSION_ENDED) return false;
    switch (result.stage) {
        case SmtpStage::Sender:
        case SmtpStage::Recipient:
        case SmtpStage::Data:
        case SmtpStage::Message:
            return true;
        default:
            return false;
    }
}

bool IsServerFailure(const SmtpResult& result)
{
    if (result.ok() || IsMessageRefusal(result)) return false;
    // One connection that broke after a message's end tells nothing of the
    // next message, which goes on a new connection.
    if (result.mayHaveArrived && result.connectionBroke) return false;
    return result.error != SMTP_ERROR_INVALID_ADDRESS && result.error != SMTP_ERROR_BUSY;
}

std::string ServerFailureReason(const SmtpResult& serverFailure)
{
    if (serverFailure.error >= 1000) return serverFailure.description;
    if (serverFailure.connectionBroke) return "the connection to the server broke";
    if (serverFailure.error == CURLE_OPERATION_TIMEDOUT) return "the server did not answer in time";
    // What became of the message that met the failure is told on its own
    // line; the messages never tried learn only what the server did.
    const std::string& description = serverFailure.description;
    if (serverFailure.mayHaveArrived && description.ends_with(NOT_SENT_AGAIN))
        return description.substr(0, description.size() - NOT_SENT_AGAIN.size());
    return description;
}

std::string MessageFailureReason(const SmtpResult& result)
{
    if (result.error == SMTP_ERROR_NO_LIBRARY) return NO_LIBRARY_REASON;
    return result.description;
}

std::string NotSentAfter(const SmtpResult& serverFailure)
{
    if (serverFailure.error >= 1000) return MessageFailureReason(serverFailure);
    return "not sent: " + ServerFailureReason(serverFailure);
}

void SmtpConnection::Impl::DropConnection()
{
    if (!handle) return;
    // A failed transfer leaves libcurl's connection in a state nobody
    // knows: a reply held past the timeout may still come and would be read
    // as the answer to the next message's first command. libcurl keeps such
    // a connection for the next transfer (a reset handle keeps it too), so
    // the socket is shut here: libcurl then finds it dead and closes it
    // without waiting for an answer to QUIT, and the handle goes with it.
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl->easy_getinfo(handle, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK && socket != CURL_SOCKET_BAD)
        ::shutdown(socket, SHUT_RDWR);
    CURL* c = handle;
    const CurlApi* api = curl;
    handle = nullptr;
    worker.Run<bool>(0, [api, c] {
        api->easy_cleanup(c);
        return true;
    });
}

SmtpConnection::Impl::Attempt SmtpConnection::Impl::Transfer(const std::string& host, const std::string& mailFrom,
                                                             const std::string& rcpt, const std::string& message)
{
    Attempt attempt;
    if (!handle) handle = curl->easy_init();
    if (!handle) {
        attempt.code = CURLE_FAILED_INIT;
        return attempt;
    }
    CURL* c = handle;
    curl->easy_reset(c);
    curl_slist* recipients = curl->slist_append(nullptr, rcpt.c_str());
    Upload upload{&message, 0};
    const SmtpSettings& s = settings;
    const bool local = IsLoopbackHost(host);

    curl->easy_setopt(c, CURLOPT_URL, s.url.c_str());
    curl->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl->easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(local ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    if (local) {
        // A relay on this machine commonly has a certificate of its own
        // making; the connection never leaves the machine, so its
        // certificate is not asked to prove what a network could fake.
        curl->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
        curl->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    curl->easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
    curl->easy_setopt(c, CURLOPT_MAIL_RCPT, recipients);
    curl->easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl->easy_setopt(c, CURLOPT_READFUNCTION, ReadUpload);
    curl->easy_setopt(c, CURLOPT_READDATA, &upload);
    curl->easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    curl->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, s.connectTimeoutSeconds);
    curl->easy_setopt(c, CURLOPT_TIMEOUT, s.transferTimeoutSeconds);
    // The trace tells which step of the conversation failed; it goes to
    // TraceConversation alone, never to a stream.
    curl->easy_setopt(c, CURLOPT_DEBUGFUNCTION, TraceConversation);
    curl->easy_setopt(c, CURLOPT_DEBUGDATA, &attempt.talk);
    curl->easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl->easy_setopt(c, CURLOPT_HEADERFUNCTION, TakeReplyLine);
    curl->easy_setopt(c, CURLOPT_HEADERDATA, &attempt.talk);
    // A login only when the profile names a user; its password is the one
    // given, else the one ~/.netrc holds for this server and user.
    std::string password;
    if (!s.user.empty()) {
        password = s.password.empty() ? NetrcPassword(s.netrcFile, host, s.user) : s.password;
        curl->easy_setopt(c, CURLOPT_USERNAME, s.user.c_str());
        curl->easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    }

    const CurlApi* api = curl;
    attempt.code = *worker.Run<CURLcode>(0, [api, c] { return api->easy_perform(c); });
    curl->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &attempt.replyCode);
    long connects = 0;
    curl->easy_getinfo(c, CURLINFO_NUM_CONNECTS, &connects);
    attempt.reused = connects == 0;
    curl->easy_setopt(c, CURLOPT_DEBUGDATA, &afterTransfer);
    curl->easy_setopt(c, CURLOPT_HEADERDATA, &afterTransfer);
    // A write that failed never got the end out whole; before the whole
    // message was handed over, libcurl cannot have sent it.
    attempt.endSent = attempt.code != CURLE_OK && attempt.talk.stage == SmtpStage::Message && !attempt.talk.answered &&
                      attempt.code != CURLE_SEND_ERROR && WholeMessageHandedOver(upload);
    curl->slist_free_all(recipients);
    // The password must not outlive the transfer in memory we own.
    std::fill(password.begin(), password.end(), '\0');
    if (attempt.code != CURLE_OK) DropConnection();
    return attempt;
}

SmtpResult SmtpConnection::Send(const std::string& envelopeFrom, const std::string& recipient,
                                const std::string& message)
{
    SmtpResult result;
    // The window messages let through during a transfer must not start
    // another one on the same handle.
    if (impl_->sending) {
        result.error = SMTP_ERROR_BUSY;
        result.description = "another message is being sent";
        return result;
    }
    impl_->sending = true;
    struct Done {
        bool& sending;
        ~Done() { sending = false; }
    } done{impl_->sending};
    if (!IsValidMailAddress(envelopeFrom) || !IsValidMailAddress(recipient)) {
        result.error = SMTP_ERROR_INVALID_ADDRESS;
        result.description = "not a valid e-mail address";
        return result;
    }
    if (!impl_->curl) {
        result.error = SMTP_ERROR_NO_LIBRARY;
        result.description = impl_->noLibrary;
        result.libraryFound = impl_->libraryFound;
        return result;
    }
    const std::string host = SmtpUrlHost(impl_->settings.url);
    if (host.empty()) {
        result.error = CURLE_URL_MALFORMAT;
        result.description = "the mail profile's SMTP URL cannot be used";
        return result;
    }
    const std::string mailFrom = "<" + envelopeFrom + ">";
    const std::string rcpt = "<" + recipient + ">";
    // The handle lives as long as the connection object, or until a transfer
    // fails: libcurl keeps the SMTP connection of a handle open for its next
    // transfer.
    Impl::Attempt attempt = impl_->Transfer(host, mailFrom, rcpt, message);
    // The session ended under the message before the server could have
    // taken it: a 421, a connection kept from an earlier message that failed
    // before the server said a word, or a connection that broke after the
    // server had taken the sender and before the message's end went out.
    // The message goes once more, on a new connection (the failed transfer
    // dropped the old one); what that one meets is the answer.
    const bool broke = BrokeUnanswered(attempt.code, attempt.talk);
    const bool sessionEnded =
        attempt.code != CURLE_OK &&
        ((attempt.talk.answered && attempt.replyCode == SESSION_ENDED) || (attempt.reused && !attempt.talk.heard) ||
         (broke && !attempt.endSent && attempt.talk.stage >= SmtpStage::Sender));
    if (sessionEnded) {
        attempt = impl_->Transfer(host, mailFrom, rcpt, message);
        result.sentAgain = true;
    }
    result.responseCode = attempt.replyCode;
    result.stage = attempt.talk.stage;
    result.answered = attempt.talk.answered;
    if (attempt.code == CURLE_FAILED_INIT) {
        result.error = CURLE_FAILED_INIT;
        result.description = "the mail library could not start a transfer";
    } else if (attempt.code != CURLE_OK) {
        result.error = static_cast<int>(attempt.code);
        result.mayHaveArrived = attempt.endSent;
        result.description = FailureDescription(attempt.code, attempt.talk, attempt.replyCode, attempt.endSent,
                                                SmtpUrlServer(impl_->settings.url), &result.connectionBroke);
    }
    return result;
}

}  // namespace kesta
