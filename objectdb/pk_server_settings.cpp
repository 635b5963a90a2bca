// Settings of the data-server client: see pk_server_settings.h.
#include "objectdb/pk_server_settings.h"

#include <atomic>

namespace {

using Ms = std::chrono::milliseconds;

std::atomic<Ms::rep> g_replyLimit{Ms(600'000).count()};
std::atomic<Ms::rep> g_heartbeatIdle{Ms(180'000).count()};
std::atomic<Ms::rep> g_heartbeatPoll{Ms(100).count()};

}  // namespace

void PkSetServerReplyTimeLimit(Ms limit) { g_replyLimit = limit.count(); }

Ms PkServerReplyTimeLimit() { return Ms(g_replyLimit.load()); }

void PkSetHeartbeatIdle(Ms idle) { g_heartbeatIdle = idle.count(); }

Ms PkHeartbeatIdle() { return Ms(g_heartbeatIdle.load()); }

void PkSetHeartbeatPoll(Ms poll) { g_heartbeatPoll = poll.count() > 0 ? poll.count() : 1; }

Ms PkHeartbeatPoll() { return Ms(g_heartbeatPoll.load()); }
