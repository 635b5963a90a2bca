// Remote and direct database files of a data-server instance: see pk_remote_file.h.
#include "objectdb/pk_remote_file.h"

#include "objectdb/pk_error.h"
#include "objectdb/pk_server_commands.h"
#include "objectdb/pk_server_socket.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Runs the file operations of a data-server database as commands on its connection, or on a local
// twin, with a forwarding slot in front of both. Numbers are asked and set through two helpers,
// while reads and writes are cut into block exchanges, each under its own hold of the connection.
// A failing remote operation copies the global last error into the file. The direct file only
// sends announcements and lets the local file decide the result. The slot calls its current target
// and then takes over that target's state.
constexpr std::size_t kBlock = PkExtSocket::kBlockBytes;

// A position or size that the wire's unsigned 32-bit number can carry.
bool FitsWire(std::int64_t value) { return value >= 0 && value <= std::numeric_limits<std::uint32_t>::max(); }

// Callers must check the position with FitsWire first, since the cast drops the upper bits.
// Without a position the bare verb goes out and the server's own file position applies.
std::string PositionCommand(const char* verb, std::optional<std::int64_t> position)
{
    return position ? PkWords(verb, static_cast<std::uint32_t>(*position)) : std::string(verb);
}

}  // namespace

// The connection is held by reference, so it must outlive this file.
PkExtRemoteFile::~PkExtRemoteFile()
{
    if (!m_connection.IsConnected())
        return;
    PkCmdAny(m_connection, "exit");
    m_connection.Shutdown(SHUT_WR);
    m_connection.Close();
}

bool PkExtRemoteFile::Fail()
{
    m_lastError = PkGetLastError();
    return false;
}

bool PkExtRemoteFile::Open(const char* name, std::uint32_t flags, std::uint32_t mask)
{
    // The result of this close does not matter: Close clears the state before it asks the server,
    // so a refused "db-open" leaves the file closed.
    if (m_open)
        Close();
    if (!PkCmdError(m_connection, PkWords("db-open", name, flags, mask)))
        return Fail();
    m_flags = flags;
    m_open = true;
    return true;
}

bool PkExtRemoteFile::Close()
{
    if (!m_open)
        return false;
    // Cleared before the command goes out, so the file counts as closed even when the server
    // refuses, and a second Close returns false without sending anything.
    m_flags = 0;
    m_open = false;
    return PkCmdError(m_connection, "db-close") || Fail();
}

std::int64_t PkExtRemoteFile::GetPos() { return AskNumber("db-getpos"); }

bool PkExtRemoteFile::SetPos(std::int64_t position) { return SendNumber("db-setpos", position); }

std::int64_t PkExtRemoteFile::GetSize() { return AskNumber("db-getsize"); }

bool PkExtRemoteFile::SetSize(std::int64_t size) { return SendNumber("db-setsize", size); }

// A decimal reply; a negative or missing one fails.
std::int64_t PkExtRemoteFile::AskNumber(const char* command)
{
    const std::optional<std::int32_t> value = PkCmdDecimal(m_connection, command);
    if (value && *value >= 0)
        return *value;
    Fail();
    return -1;
}

// "verb number", answered with "+".
bool PkExtRemoteFile::SendNumber(const char* verb, std::int64_t value)
{
    // Has to come before the cast to 32 bits, which would turn 4294967296 into 0.
    if (!FitsWire(value)) {
        PkSetLastError(kPkErrInvalid);
        return Fail();
    }
    const std::optional<std::string> reply = m_connection.Request(PkWords(verb, static_cast<std::uint32_t>(value)));
    return (reply && PkReplyIsPlus(*reply)) || Fail();
}

bool PkExtRemoteFile::Read(std::int64_t position, void* buffer, std::size_t n)
{
    return ReadBlocks(position, buffer, n);
}

bool PkExtRemoteFile::Read(void* buffer, std::size_t n) { return ReadBlocks(std::nullopt, buffer, n); }

bool PkExtRemoteFile::Write(std::int64_t position, const void* buffer, std::size_t n)
{
    return WriteBlocks(position, buffer, n);
}

bool PkExtRemoteFile::Write(const void* buffer, std::size_t n) { return WriteBlocks(std::nullopt, buffer, n); }

// One "db-read" per 8192 bytes; the answer is the raw block itself, of which the caller gets its share.
bool PkExtRemoteFile::ReadBlocks(std::optional<std::int64_t> position, void* buffer, std::size_t n)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    // A read of 10000 bytes takes two rounds: 8192 bytes, then a full block of which 1808 are
    // copied. With n of 0 nothing is sent and the read succeeds.
    for (std::size_t done = 0; done < n; done += kBlock) {
        const std::optional<std::int64_t> at = position ? std::optional(*position + std::int64_t(done)) : std::nullopt;
        if (at && !FitsWire(*at)) {
            PkSetLastError(kPkErrInvalid);
            return Fail();
        }
        // Lasts until the block has been copied out of the connection's buffer, because the
        // heartbeat thread uses the same connection.
        auto hold = m_connection.Hold();
        if (!m_connection.Post(PositionCommand("db-read", at)))
            return Fail();
        if (!m_connection.RecvData(nullptr, kBlock)) {
            PkSetLastError(kPkErrConnectionRefused);
            return Fail();
        }
        std::memcpy(out + done, m_connection.Buffer(), std::min(kBlock, n - done));
    }
    return true;
}

bool PkExtRemoteFile::WriteBlocks(std::optional<std::int64_t> position, const void* buffer, std::size_t n)
{
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    bool written = true;
    for (std::size_t done = 0; done < n; done += kBlock) {
        const std::optional<std::int64_t> at = position ? std::optional(*position + std::int64_t(done)) : std::nullopt;
        // The range is checked block by block, so a failing write may have sent its first part: of
        // 16384 bytes at 4294959104 the first block goes out, and the second, at 4294967296, is
        // refused here.
        if (at && !FitsWire(*at)) {
            PkSetLastError(kPkErrInvalid);
            return Fail();
        }
        if (!WriteBlock(at, in + done, std::min(kBlock, n - done))) {
            // After a refusal the remaining blocks are still sent, so a false result does not mean
            // that nothing was written.
            if (!m_connection.IsBroken() && m_connection.IsConnected())
                written = false;   // refused by the server: the stream is still in step
            else
                return Fail();
        }
    }
    return written || Fail();
}

// "db-write", its reply, the block (sent in every case, also after a refused or malformed reply, so that
// the stream stays in step: the server awaits the block whatever it answered), a second reply. On a lost
// connection the block is not sent and the write fails at once.
bool PkExtRemoteFile::WriteBlock(std::optional<std::int64_t> position, const std::uint8_t* data, std::size_t n)
{
    auto hold = m_connection.Hold();
    const std::optional<std::string> first = m_connection.Request(PositionCommand("db-write", position));
    std::uint8_t* block = m_connection.Buffer();
    // n may be at most 8192, or the length of the zero fill would wrap round. A piece of 100 bytes
    // is followed by 8092 zeros.
    std::memcpy(block, data, n);
    std::memset(block + n, 0, kBlock - n);
    std::optional<std::string> second;
    if (!m_connection.SendData(nullptr, kBlock) || !(second = m_connection.RecvMess())) {
        PkSetLastError(kPkErrConnectionRefused);
        return false;
    }
    return first && PkReplyIsPlus(*first) && PkReplyIsPlus(*second);
}

bool PkExtRemoteFile::CopyContents(PkFile& target)
{
    // The size is asked once and fixes the number of rounds: 10000 bytes take two and write 16384.
    // The target is emptied but not positioned, so it should come freshly opened. A failure midway
    // leaves a partial copy there.
    const std::int64_t size = GetSize();
    if (size < 0 || !SetPos(0) || !target.SetSize(0))
        return false;
    std::vector<std::uint8_t> block(kBlock);
    for (std::int64_t copied = 0; copied < size; copied += std::int64_t(kBlock)) {
        if (!Read(block.data(), kBlock) || !target.Write(block.data(), kBlock))
            return false;
    }
    return true;
}

// The announcements go out before the local open is tried, and their outcome is not looked at. A
// local file that is still open is closed without announcing it.
bool PkExtDirectFile::Open(const char* name, std::uint32_t flags, std::uint32_t mask)
{
    if (Mode() == kPkFileModeAnnounce) {
        PkSendCommand(Connection(), 0, PkWords("db-open", DirectName(), "[C]"));
        PkSendCommand(Connection(), 5, PkWords("db-open", name, "[C]"));
    } else {
        PkSendCommand(Connection(), 0, PkWords("db-open", name));
    }
    if (m_local.IsOpen())
        m_local.Close();
    m_open = m_local.Open(name, flags, mask);
    m_flags = m_open ? flags : 0;
    if (!m_open)
        m_lastError = m_local.LastError();
    return m_open;
}

bool PkExtDirectFile::Close()
{
    PkSendCommand(Connection(), 0, "db-close");
    if (!m_local.IsOpen()) {
        m_lastError = m_local.LastError();
        return false;
    }
    m_flags = 0;
    m_open = false;
    return m_local.Close();
}

// The parameter none takes its type from the call's result, so that both return statements deduce
// the same type.
template <class Call>
auto PkExtFileSlot::Pass(Call call, decltype(call(std::declval<PkExtRemoteFile&>())) none)
{
    if (!m_target) {
        m_lastError = kPkErrConnectionRefused;
        return none;
    }
    const auto result = call(*m_target);
    m_flags = m_target->OpenFlags();
    m_open = m_target->IsOpen();
    m_lastError = m_target->LastError();
    return result;
}

void PkExtFileSlot::SetTarget(PkExtRemoteFile* target)
{
    // The slot does not own its target, so it must be pointed elsewhere before that file is
    // destroyed, as CopyTo does. The state is taken over at once because the new target may
    // already be open.
    m_target = target;
    m_flags = target ? target->OpenFlags() : 0;
    m_open = target && target->IsOpen();
}

bool PkExtFileSlot::Open(const char* name, std::uint32_t flags, std::uint32_t mask)
{
    return Pass([&](PkExtRemoteFile& f) { return f.Open(name, flags, mask); }, false);
}

bool PkExtFileSlot::Close()
{
    return Pass([](PkExtRemoteFile& f) { return f.Close(); }, false);
}

std::int64_t PkExtFileSlot::GetPos()
{
    return Pass([](PkExtRemoteFile& f) { return f.GetPos(); }, std::int64_t(-1));
}

bool PkExtFileSlot::SetPos(std::int64_t position)
{
    return Pass([&](PkExtRemoteFile& f) { return f.SetPos(position); }, false);
}

bool PkExtFileSlot::Read(std::int64_t position, void* buffer, std::size_t n)
{
    return Pass([&](PkExtRemoteFile& f) { return f.Read(position, buffer, n); }, false);
}

bool PkExtFileSlot::Read(void* buffer, std::size_t n)
{
    return Pass([&](PkExtRemoteFile& f) { return f.Read(buffer, n); }, false);
}

bool PkExtFileSlot::Write(std::int64_t position, const void* buffer, std::size_t n)
{
    return Pass([&](PkExtRemoteFile& f) { return f.Write(position, buffer, n); }, false);
}

bool PkExtFileSlot::Write(const void* buffer, std::size_t n)
{
    return Pass([&](PkExtRemoteFile& f) { return f.Write(buffer, n); }, false);
}

// Remote and direct files share a Flush that just returns true, so this fails only without a
// target.
bool PkExtFileSlot::Flush()
{
    return Pass([](PkExtRemoteFile& f) { return f.Flush(); }, false);
}

std::int64_t PkExtFileSlot::GetSize()
{
    return Pass([](PkExtRemoteFile& f) { return f.GetSize(); }, std::int64_t(-1));
}

bool PkExtFileSlot::SetSize(std::int64_t size)
{
    return Pass([&](PkExtRemoteFile& f) { return f.SetSize(size); }, false);
}
