#include "platform/smtp_transport.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <vector>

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

std::string NetrcPassword(const std::string& netrcFile, const std::string& host, const std::string& login)
{
    std::string file = netrcFile;
    if (file.empty()) {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return {};
        file = std::string(home) + "/.netrc";
    }
    // Opened without waiting and read only when it is a plain file: a FIFO
    // in its place must not hold the mail run up.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    std::istringstream in(text);
    // Tokens separated by white space; a macro definition runs to the next
    // empty line and is skipped.
    std::vector<std::string> tokens;
    std::string line;
    bool inMacro = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (inMacro) {
            inMacro = !line.empty();
            continue;
        }
        std::istringstream words(line);
        std::string w;
        while (words >> w) {
            tokens.push_back(w);
            if (w == "macdef") inMacro = true;
        }
    }
    std::string fallback;
    bool fallbackSet = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const bool isDefault = tokens[i] == "default";
        if (tokens[i] != "machine" && !isDefault) continue;
        const std::string machine = isDefault ? std::string() : (i + 1 < tokens.size() ? tokens[i + 1] : "");
        std::string entryLogin, entryPassword;
        std::size_t j = i + (isDefault ? 1 : 2);
        for (; j + 1 < tokens.size() && tokens[j] != "machine" && tokens[j] != "default"; j += 2) {
            if (tokens[j] == "login") entryLogin = tokens[j + 1];
            if (tokens[j] == "password") entryPassword = tokens[j + 1];
        }
        const bool loginMatches = login.empty() || entryLogin.empty() || entryLogin == login;
        if (!isDefault && Lower(machine) == Lower(host) && loginMatches) return entryPassword;
        if (isDefault && loginMatches && !fallbackSet) {
            fallback = entryPassword;
            fallbackSet = true;
        }
        i = j - 1;
    }
    return fallback;
}

struct SmtpConnection::Impl {
    SmtpSettings settings;
    CURL* curl = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

SmtpConnection::SmtpConnection(SmtpSettings settings) : impl_(std::make_unique<Impl>())
{
    GlobalInit();
    impl_->settings = std::move(settings);
}

bool IsServerFailure(int error)
{
    switch (error) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_USE_SSL_FAILED:
        case CURLE_LOGIN_DENIED:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_AUTH_ERROR:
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
    // A login only when the profile names a user; its password is the one
    // given, else the one ~/.netrc holds for this server and user.
    std::string password;
    if (!s.user.empty()) {
        password = s.password.empty() ? NetrcPassword(s.netrcFile, host, s.user) : s.password;
        curl_easy_setopt(c, CURLOPT_USERNAME, s.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    }

    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.responseCode);
    curl_slist_free_all(recipients);
    // The password must not outlive the transfer in memory we own.
    std::fill(password.begin(), password.end(), '\0');
    if (code != CURLE_OK) {
        result.error = static_cast<int>(code);
        result.description = impl_->errorBuffer[0] ? impl_->errorBuffer : curl_easy_strerror(code);
    }
    return result;
}

}  // namespace kesta
