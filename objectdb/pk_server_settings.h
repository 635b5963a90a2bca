// Settings of the data-server client. The time limits were fixed in the original (replies were awaited
// without any limit, the heartbeat waited 180 s in steps of 100 ms); here they are process-wide settings
// with those defaults, so that a stalled server ends in an error and a test can run a heartbeat in a
// second. Safe to change from any thread; a connection reads them at each wait.
#pragma once

#include <chrono>

// How long one reply, one raw block or one connect is awaited; default 600 s.
void PkSetServerReplyTimeLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds PkServerReplyTimeLimit();

// Idle time after which the heartbeat thread sends "db-heartbeat" (default 180 s), and how often it looks
// (default 100 ms, which is also how soon it sees a stop request).
void PkSetHeartbeatIdle(std::chrono::milliseconds idle);
std::chrono::milliseconds PkHeartbeatIdle();
void PkSetHeartbeatPoll(std::chrono::milliseconds poll);
std::chrono::milliseconds PkHeartbeatPoll();

// The access retry of announce mode (PkCmdUtlAccess), read from the process environment at the first access
// test; PkReadAccessRetry reads it again. OV_ACCESS_DELAY: milliseconds between attempts (default 30);
// OV_ACCESS_FREQ: attempts (default 100); the retry is skipped when the authentication package is NTLM
// (OV_AUTH_TYPE unset or exactly "NTLM").
struct PkAccessRetry {
    std::chrono::milliseconds delay{30};
    int attempts = 100;
    bool ntlm = true;
};
const PkAccessRetry& PkReadAccessRetry();
const PkAccessRetry& PkGetAccessRetry();
