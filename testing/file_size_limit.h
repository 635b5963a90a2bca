// TstFileSizeLimit: while it lives, a write of this process that would take a regular file past `bytes`
// fails with EFBIG (SIGXFSZ is ignored meanwhile), as a write onto a full disk does, whoever the test runs
// as. Tests of writers that must keep the old file when a write fails half-way use it.
#pragma once

#include <sys/resource.h>

#include <csignal>

class TstFileSizeLimit {
public:
    explicit TstFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lowered{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~TstFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    TstFileSizeLimit(const TstFileSizeLimit&) = delete;
    TstFileSizeLimit& operator=(const TstFileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};
