// The data-server commands and notices: see pk_server_commands.h.
#include "objectdb/pk_server_commands.h"

#include "objectdb/pk_database_inst.h"
#include "objectdb/pk_error.h"
#include "objectdb/pk_remote_file.h"
#include "objectdb/pk_server_settings.h"
#include "objectdb/pk_server_socket.h"
#include "objectdb/pk_swap.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// A server that keeps sending notices instead of an answer is given up on after this many.
constexpr int kMaxNotices = 1024;
constexpr int kLockfileDestroyTries = 100;
constexpr std::size_t kUpdateListBytes = 512;
constexpr std::size_t kStatusOffset = 4;

// Holds the record of the latest "+to" or "+dl" notice only; each one overwrites the last, and
// PkGetReplyRecord hands out this same memory.
std::uint8_t g_replyRecord[kPkReplyRecordBytes];
PkServerNoticeHooks g_hooks;

// "+to" and "+dl": the record block, then an acknowledgement of the text it carries.
bool HandleRecordNotice(PkExtSockClient& connection, const std::string& notice)
{
    // The exchange has a fixed order: the notice is echoed, the block is received, and its text is
    // sent back. A failure at any step returns false, which ends the caller's reply loop.
    if (connection.SendMess(notice) < 0)
        return false;
    const bool download = notice == "+dl";
    if (download)
        std::fputs("Received \"+dl\"\n", stdout);
    if (!connection.RecvData(nullptr, PkExtSocket::kBlockBytes))
        return false;
    std::uint8_t* block = connection.Buffer();
    for (int i = 0; i < 2; ++i) {
        // The first two words arrive big-endian and are turned into host order in place, before
        // the copy, so readers of the saved record find them as native integers.
        const std::uint32_t value = PkReadBe32(block + 4 * i);
        std::memcpy(block + 4 * i, &value, sizeof value);
    }
    // Copied before the hook runs, so the hook can already read this notice's record.
    std::memcpy(g_replyRecord, block, kPkReplyRecordBytes);
    if (auto hook = download ? g_hooks.onDl : g_hooks.onTo)
        hook(g_hooks.argument);
    // The text from the block's fifth byte to its first zero, or to the block's end: bytes beyond the
    // received block are left over from earlier messages and never go back.
    const std::size_t text = strnlen(connection.TextArea(), PkExtSocket::kBlockBytes - kPkFrameLengthBytes);
    return connection.SendMessInBuffer(text) >= 0;
}

}  // namespace

bool PkCmdAny(PkExtSockClient& connection, std::string_view command)
{
    // Any reply counts as success, even a refusal that starts with '-'; only a missing reply gives
    // false.
    return connection.Request(command).has_value();
}

bool PkCmdError(PkExtSockClient& connection, std::string_view command)
{
    const std::optional<std::string> reply = connection.Request(command);
    if (!reply)
        return false;
    if (PkReplyIsPlus(*reply))
        return true;
    // Only a '-' reply sets the last error here. A reply that is neither plus nor minus gives
    // false and leaves the error as it was.
    if (!reply->empty() && (*reply)[0] == '-')
        PkSetLastError(PkReplyErrorCode(*reply));
    return false;
}

std::optional<std::int32_t> PkCmdDecimal(PkExtSockClient& connection, std::string_view command)
{
    const std::optional<std::string> reply = connection.Request(command);
    if (!reply)
        return std::nullopt;
    return PkReplyDecimal(*reply);
}

bool PkCmdWithNotices(PkExtSockClient& connection, PkDatabaseInst* instance, std::string_view command)
{
    // Held from the post to the final reply. PkHandleServerReplies takes a hold of its own inside
    // this one, so holds must be able to nest.
    auto hold = connection.Hold();
    return connection.Post(command) && PkHandleServerReplies(connection, instance);
}

bool PkHandleServerReplies(PkExtSockClient& connection, PkDatabaseInst* instance)
{
    auto hold = connection.Hold();
    // Each pass takes one message. "+to", "+dl" and "+rm" are served and the loop goes on; "+cb"
    // or any other message ends it. A break, or 1024 notices without an answer, falls through to
    // the connection error below.
    for (int notices = 0; notices < kMaxNotices; ++notices) {
        const std::optional<std::string> reply = connection.RecvMess();
        if (!reply)
            break;
        if (*reply == "+cb") {
            // The callback notice is echoed and one more message is read before the refresh. That
            // message's text is not looked at, and the call then succeeds without waiting for
            // another answer.
            if (connection.SendMess("+cb") < 0 || !connection.RecvMess())
                break;
            if (instance)
                instance->Refresh(false);
            return true;
        }
        if (*reply == "+to" || *reply == "+dl") {
            if (!HandleRecordNotice(connection, *reply))
                break;
        } else if (*reply == "+rm") {
            if (connection.SendMess("+rm") < 0)
                break;
            if (g_hooks.onRm)
                g_hooks.onRm(g_hooks.argument);
        } else {
            // Anything that is not a notice is the command's answer. A refusal gives false here
            // without setting the last error from its code.
            return PkReplyIsPlus(*reply);
        }
    }
    PkSetLastError(kPkErrConnectionRefused);
    return false;
}

namespace {

std::optional<std::string> PathReply(PkExtSockClient& connection, std::string_view command)
{
    std::optional<std::string> reply = connection.Request(command);
    // A '-' reply becomes an empty result with its code as the last error. Other replies, an empty
    // one included, go back unchanged as the path.
    if (reply && !reply->empty() && (*reply)[0] == '-') {
        PkSetLastError(PkReplyErrorCode(*reply));
        return std::nullopt;
    }
    return reply;
}

}  // namespace

std::optional<std::string> PkCmdDbResolve(PkExtSockClient& c, std::string_view path)
{
    return PathReply(c, PkWords("db-resolve", path));
}

std::optional<std::string> PkCmdDbHostfile(PkExtSockClient& c, std::string_view path)
{
    return PathReply(c, PkWords("db-hostfile", path));
}

bool PkCmdDbUnregist(PkExtSockClient& c, const char* path, bool flag)
{
    // A null path selects the command for all databases, which carries only the flag.
    return path ? PkCmdAny(c, PkWords("db-unregist", path, flag ? 1 : 0))
                : PkCmdAny(c, PkWords("db-unregistall", flag ? 1 : 0));
}

bool PkCmdUtlLockfileCreate(PkExtSockClient& c, std::string_view lockPath)
{
    const std::optional<std::string> reply = c.Request(PkWords("utl-lockfile create", lockPath));
    // Only the exact text "+ok" means the lock file was made; another plus reply counts as
    // failure.
    return reply && *reply == "+ok";
}

bool PkCmdUtlLockfileDestroy(PkExtSockClient& c, std::string_view lockPath)
{
    const std::string command = PkWords("utl-lockfile destroy", lockPath);
    // Trying again cannot make an unsendable command sendable, so it goes through once instead of
    // 100 times.
    if (!PkIsSendableCommand(command))
        return PkCmdAny(c, command);   // refused with its error
    for (int attempt = 0; attempt < kLockfileDestroyTries; ++attempt) {
        // PkCmdAny accepts any reply, so only a missing one leads to another try.
        if (PkCmdAny(c, command))
            return true;
    }
    return false;
}

std::optional<std::uint32_t> PkCmdDbGetflags(PkExtSockClient& c, const char* path)
{
    const std::optional<std::int32_t> flags = PkCmdDecimal(c, PkWords("db-getflags", path ? path : "\"\""));
    if (!flags)
        return std::nullopt;
    // The reply is read as a signed decimal and its bits are kept: -1 becomes 0xFFFFFFFF.
    return static_cast<std::uint32_t>(*flags);
}

bool PkCmdDbGetUlist(PkExtSockClient& c, int page, std::uint8_t list[512])
{
    auto hold = c.Hold();
    if (!c.Post(PkWords("db-get-ulist", page)))
        return false;
    if (!c.RecvData(nullptr, PkExtSocket::kBlockBytes)) {
        PkSetLastError(kPkErrConnectionRefused);
        return false;
    }
    const std::uint8_t* block = c.Buffer();
    // Copied before the status is looked at, so the caller's list is overwritten even when the
    // server refuses. The copy starts at the block's first byte and so includes the status
    // character at offset 4.
    std::memcpy(list, block, kUpdateListBytes);
    if (block[kStatusOffset] == '+')
        return true;
    const char* text = reinterpret_cast<const char*>(block + kStatusOffset + 1);
    // The text after the status character may fill the block without a terminating zero, so its
    // length is bounded by what is left of the block.
    PkSetLastError(PkReplyDecimal(std::string_view(text, strnlen(text, PkExtSocket::kBlockBytes - kStatusOffset - 1))));
    return false;
}

std::optional<std::int32_t> PkCmdUtlAccess(PkExtSockClient& c, std::string_view path, int mode, int fileMode)
{
    const std::string command = PkWords("utl-access", path, mode);
    const PkAccessRetry& retry = PkGetAccessRetry();
    // Outside the announce mode, or with ntlm set, the server's answer is taken as it is, with no
    // local check.
    if (fileMode != kPkFileModeAnnounce || retry.ntlm)
        return PkCmdDecimal(c, command);
    // access() needs a terminated string, which a string_view does not promise.
    const std::string local(path);
    std::int32_t here = 0;
    for (int attempt = 0; attempt < retry.attempts; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(retry.delay);   // the server may not see a file just written yet
        const std::optional<std::int32_t> there = PkCmdDecimal(c, command);
        if (!there)
            return std::nullopt;
        here = ::access(local.c_str(), mode) == 0 ? 0 : -1;
        // Both sides must agree. For a file just written here the server may say -1 while the
        // local check gives 0, so it is asked again after the delay. If they still differ after
        // the last attempt, the local result is returned.
        if (*there == here)
            return here;
    }
    return here;
}

std::uint8_t* PkGetReplyRecord() { return g_replyRecord; }

// Returned by reference, so a caller sets the hooks in place, and the notices handled afterwards
// use them.
PkServerNoticeHooks& PkGetServerNoticeHooks() { return g_hooks; }
