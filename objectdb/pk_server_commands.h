// The data-server commands that the client sends beside the file operations, each one framed text on a
// connection (pk_server_socket.h), and the interim notices a server may send before it answers some of
// them. Commands are built from words joined by blanks (PkWords); a command whose words hold a control
// byte is refused before anything is sent (last error 7), so no path or name can end or split a line.
//
// Reply conventions: a "+" reply is success; where a command is marked "error", a "-" reply sets the last
// error to the number after the sign; "decimal" reads the reply as a number; "any" only needs a reply. A
// reply that never arrives fails every command and sets last error 1001 (the server was lost).
//
// Notices, answered until the final reply arrives: "+cb" (echo, one reply, refresh the instance: the
// command has succeeded), "+to" and "+dl" (echo, an 8192-byte record block, an acknowledgement of the text
// it carries from its fifth byte, then the next reply), "+rm" (echo, then the next reply).
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class PkDatabaseInst;
class PkExtSockClient;

inline void PkAppendWord(std::string& text, std::string_view word)
{
    if (!text.empty())
        text += ' ';
    text += word;
}
template <std::integral N>
void PkAppendWord(std::string& text, N number)
{
    PkAppendWord(text, std::to_string(number));
}
// The words of a command joined by single blanks.
template <class... Words>
std::string PkWords(const Words&... words)
{
    std::string text;
    (PkAppendWord(text, words), ...);
    return text;
}

// Reply shapes. Each holds the connection's lock for its exchange.
bool PkCmdAny(PkExtSockClient& connection, std::string_view command);
bool PkCmdError(PkExtSockClient& connection, std::string_view command);
std::optional<std::int32_t> PkCmdDecimal(PkExtSockClient& connection, std::string_view command);
// Sends a command that may be answered by notices, then handles them for `instance` (may be null: no
// refresh) until the final reply; true for a "+" reply or a "+cb".
bool PkCmdWithNotices(PkExtSockClient& connection, PkDatabaseInst* instance, std::string_view command);
// The notice loop alone, after the command went out.
bool PkHandleServerReplies(PkExtSockClient& connection, PkDatabaseInst* instance);

// The commands.
inline std::optional<std::int32_t> PkCmdUtlDisklimit(PkExtSockClient& c, std::string_view path)
{
    return PkCmdDecimal(c, PkWords("utl-disklimit", path));
}
inline std::optional<std::int32_t> PkCmdUtlRefcnt(PkExtSockClient& c, std::string_view path)
{
    return PkCmdDecimal(c, PkWords("utl-refcnt", path));
}
// 0 when the path is accessible in `mode` (0: exists) on the server. For a file in announce mode
// (`fileMode`, pk_remote_file.h), unless the package is NTLM, the server's answer must agree with the same
// test on this host: it is asked again, PkGetAccessRetry().delay apart, up to .attempts times, and after
// the last attempt this host's answer stands (0 when no attempt is allowed).
std::optional<std::int32_t> PkCmdUtlAccess(PkExtSockClient& c, std::string_view path, int mode, int fileMode = 0);
// The working-copy commands: a copy of a file on the server (replacing the target when overwrite is set),
// a removal (with force, also of a file the server holds open), a rename. A "-" reply sets the last error.
inline bool PkCmdUtlCopy(PkExtSockClient& c, std::string_view source, std::string_view target, bool overwrite)
{
    return PkCmdError(c, PkWords("utl-copy", source, target, overwrite ? 1 : 0));
}
inline bool PkCmdUtlUnlink(PkExtSockClient& c, std::string_view path, bool force)
{
    return PkCmdError(c, force ? PkWords("utl-unlink", path, "force") : PkWords("utl-unlink", path));
}
inline bool PkCmdUtlRename(PkExtSockClient& c, std::string_view source, std::string_view target)
{
    return PkCmdError(c, PkWords("utl-rename", source, target));
}
// The server's real path of a path ("db-resolve"), or its host file name ("db-hostfile"); a "-" reply
// sets the last error from its number.
std::optional<std::string> PkCmdDbResolve(PkExtSockClient& c, std::string_view path);
std::optional<std::string> PkCmdDbHostfile(PkExtSockClient& c, std::string_view path);
inline bool PkCmdDbUnlock(PkExtSockClient& c, std::string_view path, bool flag)
{
    return PkCmdAny(c, PkWords("db-unlock", path, flag ? 1 : 0));
}
// "db-unregist path flag", or "db-unregistall flag" for a null path.
bool PkCmdDbUnregist(PkExtSockClient& c, const char* path, bool flag);
inline bool PkCmdDbRlogEnable(PkExtSockClient& c, std::string_view savePath)
{
    return PkCmdAny(c, PkWords("db-rlog enable", savePath));
}
inline bool PkCmdDbRlogDisable(PkExtSockClient& c) { return PkCmdAny(c, "db-rlog disable"); }
// Succeeds only on the exact reply "+ok".
bool PkCmdUtlLockfileCreate(PkExtSockClient& c, std::string_view lockPath);
// Sent again, up to 100 times in all, while no reply arrives.
bool PkCmdUtlLockfileDestroy(PkExtSockClient& c, std::string_view lockPath);
inline bool PkCmdDbSetflags(PkExtSockClient& c, std::uint32_t flags) { return PkCmdAny(c, PkWords("db-setflags", flags)); }
// The server's flag word of a path; a null path asks for the connection's own database.
std::optional<std::uint32_t> PkCmdDbGetflags(PkExtSockClient& c, const char* path);
inline bool PkCmdTimeout(PkExtSockClient& c, std::int32_t value) { return PkCmdAny(c, PkWords("timeout", value)); }
inline bool PkCmdDbListUpdate(PkExtSockClient& c, int page, int block)
{
    return PkCmdAny(c, PkWords("db-listupdate", page, block));
}
// The update list of a rod page: an 8192-byte raw block whose first 512 bytes are the list and whose byte
// 4 is the status ("+", else the last error is the number from byte 5 on).
bool PkCmdDbGetUlist(PkExtSockClient& c, int page, std::uint8_t list[512]);
inline bool PkCmdTxnCommitRead(PkExtSockClient& c) { return PkCmdAny(c, "txn-commit read"); }
inline bool PkCmdTxnCommitWrite(PkExtSockClient& c) { return PkCmdAny(c, "txn-commit write"); }
inline bool PkCmdTxnAbortRead(PkExtSockClient& c) { return PkCmdAny(c, "txn-abort read"); }
// "print level words...": an announcement, any reply.
inline bool PkSendCommand(PkExtSockClient& c, int level, std::string_view words)
{
    return PkCmdAny(c, PkWords("print", level, words));
}

// Commands that the server may answer with notices.
inline bool PkCmdDbLock(PkExtSockClient& c, PkDatabaseInst* i, std::string_view path)
{
    return PkCmdWithNotices(c, i, PkWords("db-lock", path));
}
inline bool PkCmdDbRegist(PkExtSockClient& c, PkDatabaseInst* i, std::string_view path, bool flag)
{
    return PkCmdWithNotices(c, i, PkWords("db-regist", path, flag ? 1 : 0));
}
inline bool PkCmdTxnBeginRead(PkExtSockClient& c, PkDatabaseInst* i) { return PkCmdWithNotices(c, i, "txn-begin read"); }
inline bool PkCmdTxnBeginWrite(PkExtSockClient& c, PkDatabaseInst* i, std::string_view path)
{
    return PkCmdWithNotices(c, i, PkWords("txn-begin write", path));
}
inline bool PkCmdTxnPreparePre(PkExtSockClient& c, PkDatabaseInst* i) { return PkCmdWithNotices(c, i, "txn-prepare pre"); }
inline bool PkCmdTxnPreparePreForce(PkExtSockClient& c, PkDatabaseInst* i)
{
    return PkCmdWithNotices(c, i, "txn-prepare pre_force");
}
inline bool PkCmdTxnPreparePost(PkExtSockClient& c, PkDatabaseInst* i, std::string_view path)
{
    return PkCmdWithNotices(c, i, PkWords("txn-prepare post", path));
}
inline bool PkCmdTxnRollback(PkExtSockClient& c, PkDatabaseInst* i, std::string_view path)
{
    return PkCmdWithNotices(c, i, PkWords("txn-rollback", path));
}

// What the notices leave behind: the 328-byte record of the last "+to" or "+dl" (its first two numbers in
// the machine's order), and the hooks called for them (null unless set; one argument for all three).
inline constexpr std::size_t kPkReplyRecordBytes = 328;
std::uint8_t* PkGetReplyRecord();
struct PkServerNoticeHooks {
    void (*onTo)(void* argument) = nullptr;
    void (*onRm)(void* argument) = nullptr;
    void (*onDl)(void* argument) = nullptr;
    void* argument = nullptr;
};
PkServerNoticeHooks& PkGetServerNoticeHooks();
