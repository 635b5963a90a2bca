// Fuzz target for the replies of a data server. The input is everything a server sends back; the client
// takes it through the frame check and the reply readers, then over a socket pair through the notice loop,
// a decimal command, a block read of the remote file, the update list, a path reply and the user-name
// exchange, and finally reads what frames remain. Nothing may crash, read out of bounds or hang.
#include "objectdb/pk_auth_client.h"
#include "objectdb/pk_remote_file.h"
#include "objectdb/pk_server_commands.h"
#include "objectdb/pk_server_reply.h"
#include "objectdb/pk_server_settings.h"
#include "objectdb/pk_server_socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kMaxInput = 64 * 1024;   // fits the socket pair's buffer: the write never blocks

void ReadAsReply(const std::uint8_t* data, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    PkFrameReplyText(text, std::min(size, kPkFrameTextBytes));
    const std::string_view reply(text, std::min<std::size_t>(size, 64));
    PkReplyDecimal(reply);
    PkReplyErrorCode(reply);
    PkReplyVersion(reply);
    PkAuthResult(reply);
}

void Converse(PkExtSockClient& connection)
{
    PkCmdWithNotices(connection, nullptr, "txn-begin read");
    PkCmdDecimal(connection, "db-getsize");
    std::uint8_t list[512];
    PkCmdDbGetUlist(connection, 0, list);
    PkCmdDbResolve(connection, "node:/d/board.pcb");
    PkExtAuthClient_wu(connection, "node").Acquire(nullptr, nullptr);
    {
        PkExtRemoteFile file(connection);   // deleting it sends "exit" and closes the connection
        std::vector<std::uint8_t> block(100);
        file.Read(0, block.data(), block.size());
        while (connection.RecvMess()) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool setUp = [] {
        PkSetServerReplyTimeLimit(std::chrono::milliseconds(50));
        std::freopen("/dev/null", "w", stdout);   // a "+dl" notice prints a line; keep the output readable
        return true;
    }();
    (void)setUp;
    ReadAsReply(data, size);
    if (size > kMaxInput)
        return 0;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return 0;
    const ssize_t written = ::write(pair[1], data, size);
    ::shutdown(pair[1], SHUT_WR);
    if (written == ssize_t(size)) {
        PkExtSockClient connection;
        connection.Adopt(pair[0]);
        Converse(connection);
    } else {
        ::close(pair[0]);
    }
    ::close(pair[1]);
    return 0;
}
