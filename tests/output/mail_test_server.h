// A real SMTP server for tests: mail_test_server.py (aiosmtpd) started with
// /usr/bin/python3 on 127.0.0.1 and a free port, stopped by its pid; and a
// stalled one, SilentListener, which takes connections and never greets.
#pragma once

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace kesta::test {

struct ReceivedMail {
    int connection = 0;
    std::string from;
    std::vector<std::string> recipients;
    bool tls = false;  // the session had taken up STARTTLS
    std::string data;  // the message as the server got it

    // The value of the first header of that name ("" when missing).
    std::string Header(const std::string& name) const
    {
        std::size_t start = 0;
        while (start < data.size()) {
            const auto end = data.find("\r\n", start);
            const std::string line = data.substr(start, end - start);
            if (line.empty()) break;
            if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == ':')
                return line.substr(name.size() + 2);
            if (end == std::string::npos) break;
            start = end + 2;
        }
        return {};
    }
    std::string Body() const
    {
        const auto at = data.find("\r\n\r\n");
        return at == std::string::npos ? std::string() : data.substr(at + 4);
    }
};

// How a MailTestServer behaves where it does not simply take the mail.
struct MailServerOptions {
    std::vector<std::string> refuseAtRcpt{};     // refused with 550 at RCPT TO
    std::vector<std::string> refuseAfterData{};  // read whole, then refused with 554
    std::string user{}, password{};              // with a user: AUTH required
    bool refuseGreeting = false;                 // greets with 554 and closes
    bool dropAtMail = false;                     // closes without a reply at MAIL FROM
    bool dropInData = false;                     // closes without a reply once it has read a message
    int refuseMessage = 0;                       // the Nth message read is refused with 554
    // Ways a real server ends a session early:
    int endSessionAtMail = 0;        // the Nth MAIL FROM of a connection: 421 and close
    double idleCloseSeconds = 0;     // a connection idle that long: 421 and close
    bool closeAfterMessage = false;  // closes after each accepted message
    bool startTls = false;           // offers STARTTLS, with a self-signed certificate
    // Ways a server leaves a message's fate unknown (N counts from 1):
    int holdReplyTo = 0;          // the Nth message read is kept, its "250" sent only...
    double holdReplySeconds = 0;  // ...this long after
    int closeAfterData = 0;       // the Nth message read is kept, the connection closed without a reply
    int foreignReplyTo = 0;       // the Nth message read is kept, and its end answered with...
    std::string foreignReply{};   // ...this line, which is not SMTP
    int breakInData = 0;          // at the Nth DATA, the connection is reset once part of the message came
    // A service of another kind: greets with this text (not SMTP) and says no more.
    std::string greeting{};
};

class MailTestServer {
public:
    // reject: recipients refused with 550; with a user and password the
    // server requires AUTH.
    explicit MailTestServer(const std::vector<std::string>& reject = {}, const std::string& user = {},
                            const std::string& password = {})
        : MailTestServer(MailServerOptions{reject, {}, user, password})
    {
    }
    explicit MailTestServer(const MailServerOptions& options)
    {
        auto list = [](const std::vector<std::string>& addresses) {
            std::string text;
            for (const auto& a : addresses) text += (text.empty() ? "" : ",") + a;
            return text;
        };
        const std::string script = std::string(KESTA_FIXTURES) + "/../output/mail_test_server.py";
        std::vector<std::string> args = {"/usr/bin/python3", script, dir_.path(), list(options.refuseAtRcpt)};
        if (!options.user.empty()) {
            args.push_back(options.user);
            args.push_back(options.password);
        }
        if (!options.refuseAfterData.empty()) args.push_back("--refuse-data=" + list(options.refuseAfterData));
        if (options.refuseGreeting) args.push_back("--refuse-greeting");
        if (!options.greeting.empty()) args.push_back("--greeting=" + options.greeting);
        if (options.dropAtMail) args.push_back("--drop-at-mail");
        if (options.dropInData) args.push_back("--drop-in-data");
        if (options.refuseMessage) args.push_back("--refuse-message=" + std::to_string(options.refuseMessage));
        if (options.endSessionAtMail)
            args.push_back("--end-session-at-mail=" + std::to_string(options.endSessionAtMail));
        if (options.idleCloseSeconds > 0) args.push_back("--idle-close=" + std::to_string(options.idleCloseSeconds));
        if (options.closeAfterMessage) args.push_back("--close-after-message");
        if (options.startTls) args.push_back("--starttls");
        if (options.holdReplyTo)
            args.push_back("--hold-reply=" + std::to_string(options.holdReplyTo) + "," +
                           std::to_string(options.holdReplySeconds));
        if (options.closeAfterData) args.push_back("--close-after-data=" + std::to_string(options.closeAfterData));
        if (options.foreignReplyTo)
            args.push_back("--foreign-reply=" + std::to_string(options.foreignReplyTo) + "," + options.foreignReply);
        if (options.breakInData) args.push_back("--break-in-data=" + std::to_string(options.breakInData));
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The server prints its port when it listens.
        std::string line;
        pollfd p{fds[0], POLLIN, 0};
        while (pid_ > 0 && line.find('\n') == std::string::npos && ::poll(&p, 1, 20000) > 0) {
            char buf[64];
            const auto n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fds[0]);
        port_ = std::atoi(line.c_str());
    }
    ~MailTestServer() { Stop(); }
    MailTestServer(const MailTestServer&) = delete;
    MailTestServer& operator=(const MailTestServer&) = delete;

    void Stop()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    bool running() const { return pid_ > 0 && port_ > 0; }
    int port() const { return port_; }
    std::string url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }
    const std::string& folder() const { return dir_.path(); }

    // The messages received so far, in order of arrival.
    std::vector<ReceivedMail> Messages() const
    {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir_.path().c_str())) {
            while (dirent* e = ::readdir(d)) {
                const std::string n = e->d_name;
                if (n.rfind("msg-", 0) == 0 && n.size() > 4 && n.substr(n.size() - 4) == ".txt") names.push_back(n);
            }
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        std::vector<ReceivedMail> mails;
        for (const auto& n : names) {
            std::istringstream in(ReadAll(dir_.File(n)));
            ReceivedMail m;
            std::string line;
            while (std::getline(in, line) && !line.empty()) {
                if (line.rfind("CONN ", 0) == 0) m.connection = std::atoi(line.c_str() + 5);
                if (line.rfind("FROM ", 0) == 0) m.from = line.substr(5);
                if (line.rfind("RCPT ", 0) == 0) m.recipients.push_back(line.substr(5));
                if (line == "TLS") m.tls = true;
            }
            std::ostringstream rest;
            rest << in.rdbuf();
            m.data = rest.str();
            mails.push_back(std::move(m));
        }
        return mails;
    }

    // The recipients of every message received so far, in order of arrival.
    std::vector<std::string> Recipients() const
    {
        std::vector<std::string> all;
        for (const auto& m : Messages()) all.insert(all.end(), m.recipients.begin(), m.recipients.end());
        return all;
    }

    // "PLAIN ok" and the like, one per login attempt.
    std::string Logins() const { return ReadAll(dir_.File("logins")); }

    // The connections taken so far.
    int Connections() const { return Lines("connections"); }
    // The connections closed for being idle so far.
    int IdleCloses() const { return Lines("idle-closed"); }
    // The connections open now.
    int OpenConnections() const { return std::atoi(ReadAll(dir_.File("open")).c_str()); }

    // Waits until the server has closed every connection (an idle one
    // included), at most the given time; true when it has.
    bool WaitUntilNoConnectionIsOpen(std::chrono::seconds limit) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (OpenConnections() > 0) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
    int Lines(const std::string& file) const
    {
        const std::string lines = ReadAll(dir_.File(file));
        return static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
    }

    TempDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// A mail server that takes connections on 127.0.0.1 and never says a word.
// It counts the connections; past its deadline it closes everything and
// listens no more, so a run that keeps trying fails fast instead of hanging
// the suite. Its loop is bounded in time and in connections.
class SilentListener {
public:
    explicit SilentListener(std::chrono::seconds deadline)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), size) != 0 || ::listen(fd_, 64) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this, deadline] { Serve(std::chrono::steady_clock::now() + deadline); });
    }
    ~SilentListener() { Stop(); }

    void Stop()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int port() const { return port_; }
    int connections() const { return connections_; }
    bool deadlinePassed() const { return deadlinePassed_; }

private:
    void Serve(std::chrono::steady_clock::time_point deadline)
    {
        std::vector<int> held;
        while (!stop_ && held.size() < 1000) {
            if (std::chrono::steady_clock::now() >= deadline) {
                deadlinePassed_ = true;
                break;
            }
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            held.push_back(c);
            ++connections_;
        }
        for (int c : held) ::close(c);
        if (deadlinePassed_) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<bool> deadlinePassed_{false};
};

}  // namespace kesta::test
