// The launcher, the clock and the message sink of the process (see kplm_system.h).
#include "plot/manager/kplm_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <unistd.h>

// Provides the process-wide launcher, clock and message sink. The launcher merges the caller's
// variables into the current environment and spawns the program without waiting for it. Launcher
// and clock are single shared objects created on first use, and messages go through one
// replaceable function pointer.
extern char** environ;

namespace {

class SpawnLauncher : public KplmLauncher {
public:
    int Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, pid_t* pid) override
    {
        if (argv.empty())
            return EINVAL;
        // Must stay alive until posix_spawn returns, because envp points into these strings.
        std::vector<std::string> environment = Merged(env);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        // posix_spawn returns the error number itself instead of setting errno. It takes args[0]
        // as a path and does not search PATH.
        return posix_spawn(pid, args[0], nullptr, nullptr, args.data(), envp.data());
    }

private:
    // The process environment with every NAME=value of extra replacing or adding its name.
    static std::vector<std::string> Merged(const std::vector<std::string>& extra)
    {
        std::vector<std::string> out;
        for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
            const char* eq = std::strchr(*e, '=');
            // The length includes the '=', so whole names are compared: for HOME=/a it is 5, which
            // matches HOME=/b but not HOMEDIR=/c.
            const std::size_t n = eq != nullptr ? static_cast<std::size_t>(eq - *e) + 1 : std::strlen(*e);
            bool replaced = false;
            for (const std::string& x : extra)
                replaced = replaced || x.compare(0, n, *e, n) == 0;
            if (!replaced)
                out.emplace_back(*e);
        }
        out.insert(out.end(), extra.begin(), extra.end());
        return out;
    }
};

class SystemClock : public KplmClock {
public:
    std::int64_t NowSeconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }
    void SleepMilliseconds(int ms) override
    {
        timespec t{ms / 1000, (ms % 1000) * 1000000L};
        // An interrupted nanosleep stores the time left in t, so the loop sleeps only the
        // remainder; any other error ends it.
        while (nanosleep(&t, &t) != 0 && errno == EINTR) {
        }
    }
};

void StandardErrorSink(const char* title, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", title != nullptr ? title : "", text != nullptr ? text : "");
}

// Never null, since KplmSetMessageSink turns null into the default; KplmShowMessage therefore
// calls it unchecked.
KplmMessageSink g_sink = StandardErrorSink;

} // namespace

KplmLauncher& KplmSystemLauncher()
{
    static SpawnLauncher launcher;
    return launcher;
}

KplmClock& KplmSystemClock()
{
    static SystemClock clock;
    return clock;
}

void KplmShowMessage(const char* title, const char* text)
{
    g_sink(title, text);
}

KplmMessageSink KplmSetMessageSink(KplmMessageSink sink)
{
    const KplmMessageSink previous = g_sink;
    g_sink = sink != nullptr ? sink : StandardErrorSink;
    return previous;
}
