// Settings of the data-server client: see pk_server_settings.h.
#include "objectdb/pk_server_settings.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

using Ms = std::chrono::milliseconds;

// The limits are kept as atomic millisecond counts, so a setter can run while the heartbeat thread
// or a transfer reads them.
std::atomic<Ms::rep> g_replyLimit{Ms(600'000).count()};
std::atomic<Ms::rep> g_heartbeatIdle{Ms(180'000).count()};
std::atomic<Ms::rep> g_heartbeatPoll{Ms(100).count()};
PkAccessRetry g_accessRetry;
bool g_accessRetryRead = false;

}  // namespace

void PkSetServerReplyTimeLimit(Ms limit) { g_replyLimit = limit.count(); }

Ms PkServerReplyTimeLimit() { return Ms(g_replyLimit.load()); }

void PkSetHeartbeatIdle(Ms idle) { g_heartbeatIdle = idle.count(); }

Ms PkHeartbeatIdle() { return Ms(g_heartbeatIdle.load()); }

// Zero or a negative interval becomes 1 ms, which keeps the heartbeat loop from spinning.
void PkSetHeartbeatPoll(Ms poll) { g_heartbeatPoll = poll.count() > 0 ? poll.count() : 1; }

Ms PkHeartbeatPoll() { return Ms(g_heartbeatPoll.load()); }

const PkAccessRetry& PkReadAccessRetry()
{
    // Starting from the defaults lets a variable that has since been unset lose its effect on a
    // second read.
    g_accessRetry = PkAccessRetry{};
    // Negative or non-numeric text gives a delay of 0.
    if (const char* delay = std::getenv("OV_ACCESS_DELAY"))
        g_accessRetry.delay = Ms(std::atoi(delay) > 0 ? std::atoi(delay) : 0);
    if (const char* attempts = std::getenv("OV_ACCESS_FREQ"))
        g_accessRetry.attempts = std::atoi(attempts);
    const char* package = std::getenv("OV_AUTH_TYPE");
    g_accessRetry.ntlm = !package || std::strcmp(package, "NTLM") == 0;
    g_accessRetryRead = true;
    return g_accessRetry;
}

const PkAccessRetry& PkGetAccessRetry()
{
    // The reference names the one shared record, so a later PkReadAccessRetry changes what earlier
    // callers see.
    return g_accessRetryRead ? g_accessRetry : PkReadAccessRetry();
}
