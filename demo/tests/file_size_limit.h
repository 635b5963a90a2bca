// TstFileSizeLimit: while it lives, no file of the process grows past a given size, as on a full disk:
// a write past it fails (EFBIG) instead of raising SIGXFSZ. It fails a write part way through a file,
// which no permission can do for root.
#pragma once

#include <csignal>
#include <sys/resource.h>

class TstFileSizeLimit {
public:
    explicit TstFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TstFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    TstFileSizeLimit(const TstFileSizeLimit&) = delete;
    TstFileSizeLimit& operator=(const TstFileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldSignal)(int) = nullptr;
};
