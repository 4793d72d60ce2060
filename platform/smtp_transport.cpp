#include "platform/smtp_transport.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/services.h"
#include "platform/smtp_message.h"

namespace kesta {

namespace {

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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
    std::string lastLine;
    bool closing = false;  // QUIT sent: what follows tells nothing of the failure
};

// The longest part of a server's reply kept for a report.
constexpr std::size_t MAX_REPLY_TEXT = 200;

// libcurl writes its commands in capitals.
std::string_view CommandWord(std::string_view line)
{
    return line.substr(0, std::min(line.find_first_of(" \r\n"), line.size()));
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

// libcurl's text for a failure, with the server's words when it refused:
// libcurl names the reply code ("RCPT failed: 550"), the server's line adds
// its reason ("RCPT failed: 550 5.1.1 Mailbox unavailable"). A refused
// message end gets no text from libcurl, only a generic "weird reply".
std::string FailureDescription(CURLcode code, const char* libcurlText, const Conversation& talk, long replyCode)
{
    std::string text = libcurlText && *libcurlText ? libcurlText : "";
    const bool refusal = talk.answered && replyCode >= 400 && replyCode < 600;
    const std::string codeText = std::to_string(replyCode);
    if (refusal && talk.lastLine.rfind(codeText, 0) == 0) {
        if (text.empty() && talk.stage == SmtpStage::Message) return "the server refused the message: " + talk.lastLine;
        if (text.size() > codeText.size() &&
            text.compare(text.size() - codeText.size(), codeText.size(), codeText) == 0)
            return text + talk.lastLine.substr(codeText.size());
    }
    return text.empty() ? curl_easy_strerror(code) : text;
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

std::string SmtpUrlHost(const std::string& url)
{
    GlobalInit();
    CURLU* u = curl_url();
    std::string host;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* h = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK) {
            const std::string sc = Lower(scheme);
            if (sc == "smtp" || sc == "smtps") host = h;
        }
        curl_free(scheme);
        curl_free(h);
    }
    curl_url_cleanup(u);
    return host;
}

namespace {

// The text of a password file: opened without waiting and read only when it
// is a plain file, so a FIFO in its place cannot hold the mail run up.
std::optional<std::string> ReadNetrcFile(const std::string& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        text.emplace();
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            text->append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return text;
}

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
    const auto text = ReadNetrcFile(file);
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

// The transfer runs on a thread of its own while this one, the window thread,
// lets window messages through once a frame: a server that is slow to answer
// must not freeze the windows for the whole timeout. The thread gets the
// prepared handle alone (every buffer it points at outlives the wait) and
// hands back only the result.
CURLcode PerformLettingWindowsRun(CURL* c)
{
    std::future<CURLcode> transfer;
    try {
        transfer = std::async(std::launch::async, [c] { return curl_easy_perform(c); });
    } catch (const std::system_error&) {
        return curl_easy_perform(c);  // no thread to be had: wait here
    }
    while (transfer.wait_for(std::chrono::milliseconds(FRAME_MS)) != std::future_status::ready) DoEvents();
    return transfer.get();
}

}  // namespace

struct SmtpConnection::Impl {
    bool sending = false;
    SmtpSettings settings;
    CURL* curl = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

SmtpConnection::SmtpConnection(SmtpSettings settings) : impl_(std::make_unique<Impl>())
{
    GlobalInit();
    impl_->settings = std::move(settings);
}

bool IsMessageRefusal(const SmtpResult& result)
{
    if (result.ok() || result.error >= 1000 || !result.answered) return false;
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

bool ServerDidNotAnswer(const SmtpResult& result)
{
    switch (result.error) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
            return true;
        // The connection closed or broke where a reply was due.
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return !IsMessageRefusal(result);
        default:
            return false;
    }
}

bool ServerRefusedSession(const SmtpResult& result)
{
    if (result.ok() || result.error >= 1000) return false;
    switch (result.error) {
        case CURLE_LOGIN_DENIED:
        case CURLE_AUTH_ERROR:
        case CURLE_REMOTE_ACCESS_DENIED:
            return true;
        default:
            break;
    }
    const bool refused = result.answered && result.responseCode >= 400 && result.responseCode < 600;
    switch (result.stage) {
        case SmtpStage::Greeting:
        case SmtpStage::Hello:
        case SmtpStage::StartTls:
        case SmtpStage::Login:
            return refused;
        default:
            return false;
    }
}

bool IsServerFailure(const SmtpResult& result)
{
    if (result.ok() || IsMessageRefusal(result)) return false;
    if (ServerDidNotAnswer(result) || ServerRefusedSession(result)) return true;
    switch (result.error) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CACERT_BADFILE:
        case SMTP_ERROR_NOT_SIGNED_ON:
            return true;
        default:
            return false;
    }
}

SmtpConnection::~SmtpConnection()
{
    if (impl_->curl) curl_easy_cleanup(impl_->curl);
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
    const SmtpSettings& s = impl_->settings;
    const std::string host = SmtpUrlHost(s.url);
    if (host.empty()) {
        result.error = CURLE_URL_MALFORMAT;
        result.description = curl_easy_strerror(CURLE_URL_MALFORMAT);
        return result;
    }
    if (!impl_->curl) {
        // The handle lives as long as the connection object: libcurl keeps
        // the SMTP connection of a handle open for its next transfer.
        impl_->curl = curl_easy_init();
        if (!impl_->curl) {
            result.error = CURLE_FAILED_INIT;
            result.description = curl_easy_strerror(CURLE_FAILED_INIT);
            return result;
        }
    }
    CURL* c = impl_->curl;
    curl_easy_reset(c);
    impl_->errorBuffer[0] = 0;

    const std::string mailFrom = "<" + envelopeFrom + ">";
    const std::string rcpt = "<" + recipient + ">";
    curl_slist* recipients = curl_slist_append(nullptr, rcpt.c_str());
    Upload upload{&message, 0};

    curl_easy_setopt(c, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(IsLoopbackHost(host) ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, impl_->errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, s.connectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, s.transferTimeoutSeconds);
    // The trace tells which step of the conversation failed; it goes to
    // TraceConversation alone, never to a stream.
    Conversation talk;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, TraceConversation);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &talk);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    // A login only when the profile names a user; its password is the one
    // given, else the one ~/.netrc holds for this server and user.
    std::string password;
    if (!s.user.empty()) {
        password = s.password.empty() ? NetrcPassword(s.netrcFile, host, s.user) : s.password;
        curl_easy_setopt(c, CURLOPT_USERNAME, s.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    }

    const CURLcode code = PerformLettingWindowsRun(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.responseCode);
    curl_slist_free_all(recipients);
    // The password must not outlive the transfer in memory we own.
    std::fill(password.begin(), password.end(), '\0');
    result.stage = talk.stage;
    result.answered = talk.answered;
    if (code != CURLE_OK) {
        result.error = static_cast<int>(code);
        result.description = FailureDescription(code, impl_->errorBuffer, talk, result.responseCode);
    }
    return result;
}

}  // namespace kesta
