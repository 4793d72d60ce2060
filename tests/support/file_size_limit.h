// File-size limits (ulimit -f) for a test's scope.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include "core/text_file.h"

namespace kesta::test {

// The file-size limit of the programs started in its scope, which take it
// from this process as they start; this process writes no file meanwhile.
class FileSizeLimitForChildren {
public:
    explicit FileSizeLimitForChildren(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        struct rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimitForChildren() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimitForChildren(const FileSizeLimitForChildren&) = delete;
    FileSizeLimitForChildren& operator=(const FileSizeLimitForChildren&) = delete;
    bool Ok() const { return ok_; }

private:
    struct rlimit saved_ {};
    bool ok_ = false;
};

// The file-size limit this process writes under for the scope, as the
// program does: its signal ignored (IgnoreFileSizeSignal), so that a write
// past the limit fails (EFBIG) instead of ending the process. Both are put
// back at the end.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : ignored_(), limit_(bytes) {}
    bool Ok() const { return limit_.Ok(); }

private:
    class SignalIgnored {
    public:
        SignalIgnored()
        {
            ::sigaction(SIGXFSZ, nullptr, &saved_);
            IgnoreFileSizeSignal();
        }
        ~SignalIgnored() { ::sigaction(SIGXFSZ, &saved_, nullptr); }
        SignalIgnored(const SignalIgnored&) = delete;
        SignalIgnored& operator=(const SignalIgnored&) = delete;

    private:
        struct sigaction saved_ {};
    };
    SignalIgnored ignored_;  // first made, last put back
    FileSizeLimitForChildren limit_;
};

}  // namespace kesta::test
