// One connection of the stand-in data server: frames, scripts, and the file and database commands. See
// tst_server_session.h; the authentication exchanges are in tst_server_auth.cpp.
#include "testing/dataserver/tst_server_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// Serves one client connection as a loop: ReadFrame takes a length-prefixed line, Record logs it,
// and Handle picks a handler by its first word. Text replies normally go through FirstReply, which
// puts a scripted reply in place of the normal one and uses the script up. Some commands are
// followed by raw blocks of kBlockBytes without a length, so a handler must read or send exactly
// what its command calls for, or the stream falls out of step. The open file and its position
// belong to the session, while flags, registration counts and the client list live in the server
// under its mutex.
constexpr std::uint32_t kMaxFrameText = 12284;

std::uint32_t ReadBe32(const std::uint8_t* at)
{
    // The bytes are widened before the shift, since a byte of 0x80 or more shifted by 24 would not
    // fit an int. The bytes 00 00 20 00 give 8192.
    return (std::uint32_t(at[0]) << 24) | (std::uint32_t(at[1]) << 16) | (std::uint32_t(at[2]) << 8) | at[3];
}

void WriteBe32(std::uint8_t* at, std::uint32_t value)
{
    // The shift runs 24, 16, 8, 0, so the highest byte comes first: 65 is stored as 00 00 00 41.
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    // With `<=` an empty text still yields one empty word, which is why Handle may use words[0]
    // unchecked. Two blanks in a row give an empty word between them, so Middle can restore a path
    // exactly.
    while (at <= text.size()) {
        const std::size_t blank = std::min(text.find(' ', at), text.size());
        words.push_back(text.substr(at, blank - at));
        at = blank + 1;
    }
    return words;
}

// The words from `first` up to (not including) the last `tail` words, joined again: a path with blanks.
std::string Middle(const std::vector<std::string>& words, std::size_t first, std::size_t tail)
{
    std::string joined;
    // "db-open /r/a b 2 384" with first 1 and tail 2 gives "/r/a b". Adding `tail` to i, not
    // subtracting it from the size, avoids an unsigned wrap when there are fewer words than
    // `tail`.
    for (std::size_t i = first; i + tail < words.size(); ++i)
        joined += (i > first ? " " : "") + words[i];
    return joined;
}

std::string ErrnoReply(int error)
{
    // Three errors have a code of their own; the rest share "-1".
    switch (error) {
    case ENOENT: return "-3";
    case EEXIST: return "-4";
    case EACCES: return "-6";
    default: return "-1";
    }
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Handle must ask this before its test for the "db-" prefix, which these verbs would pass too.
bool IsFileVerb(const std::string& verb)
{
    static const char* const kVerbs[] = {"db-open", "db-close", "db-getpos", "db-setpos",
                                         "db-read", "db-write", "db-getsize", "db-setsize"};
    return std::any_of(std::begin(kVerbs), std::end(kVerbs), [&](const char* v) { return verb == v; });
}

}  // namespace

void TstServerSession::Run()
{
    while (std::optional<std::string> frame = ReadFrame()) {
        // The test comes before Handle because m_expect must still describe this frame, not the
        // one after it.
        if (m_expect == Expect::kCredentials)
            Record(frame->substr(0, frame->find(' ')) + " ********");   // never a password in the transcript
        else
            Record(*frame);
        if (!Handle(*frame))
            break;
    }
    // A client that is gone holds nothing more: its registrations and lock files go with it.
    const std::vector<std::string> held = m_registered;
    // The loop walks a copy because Register erases from m_registered. A path registered twice is
    // listed twice, so both counts are given back.
    for (const std::string& path : held)
        Register(path, -1);
    for (const std::string& lock : m_lockFiles)
        ::unlink(lock.c_str());
}

bool TstServerSession::ReadExact(void* data, std::size_t n)
{
    auto* at = static_cast<std::uint8_t*>(data);
    while (n > 0) {
        // A stream socket may deliver a block in pieces, so the loop goes on until n bytes are in.
        const ssize_t got = ::recv(m_socket, at, n, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means that the peer has closed and a negative value is an error. Both give false,
        // even when part of the data has arrived.
        if (got <= 0)
            return false;
        at += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool TstServerSession::WriteAll(const void* data, std::size_t n)
{
    const auto* at = static_cast<const std::uint8_t*>(data);
    while (n > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error result; otherwise
        // SIGPIPE could end the whole test process.
        const ssize_t sent = ::send(m_socket, at, n, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        at += sent;
        n -= static_cast<std::size_t>(sent);
    }
    return true;
}

// A client frame must fit the text area and end with CR LF; anything else ends the session.
std::optional<std::string> TstServerSession::ReadFrame()
{
    std::uint8_t length[4];
    if (!ReadExact(length, sizeof length))
        return std::nullopt;
    const std::uint32_t n = ReadBe32(length);
    // The length counts the text and its CR LF, so 2 is an empty command. The largest frame is
    // 12284 + 4 = 12288 bytes with its length field. The check stands before the allocation, so a
    // wild length does not size the string, and n - 2 below cannot wrap.
    if (n < 2 || n > kMaxFrameText)
        return std::nullopt;
    std::string text(n, '\0');
    if (!ReadExact(text.data(), n) || text[n - 2] != '\r' || text[n - 1] != '\n')
        return std::nullopt;
    text.resize(n - 2);
    return text;
}

bool TstServerSession::SendFrame(const std::string& text)
{
    // The frame goes out from one buffer: length, text, line end. "+ok" announces 5 and takes 9
    // bytes.
    std::vector<std::uint8_t> frame(4 + text.size() + 2);
    WriteBe32(frame.data(), static_cast<std::uint32_t>(text.size() + 2));
    std::memcpy(frame.data() + 4, text.data(), text.size());
    std::memcpy(frame.data() + 4 + text.size(), "\r\n", 2);
    return WriteAll(frame.data(), frame.size());
}

bool TstServerSession::FirstReply(const std::string& normal)
{
    if (m_fault && m_fault->fault == TstDataServer::Fault::kReplyWithoutCr) {
        // This path leaves m_lastReply as it was, so a caller must look at the false result before
        // it reads m_lastReply.
        m_fault.reset();
        std::uint8_t frame[7];
        WriteBe32(frame, 3);   // the length counts "+ok" only: no line end
        std::memcpy(frame + 4, "+ok", 3);
        WriteAll(frame, sizeof frame);
        return false;
    }
    // A fault serves one reply. It is cleared here so that later frames of the same command go out
    // as normal.
    const std::string reply = m_fault ? m_fault->reply : normal;
    m_fault.reset();
    // True from here means that the frame was sent, even if it says "-6". HandleWrite and
    // "db-regist" therefore read m_lastReply to learn what the client was told.
    m_lastReply = reply;
    return SendFrame(reply);
}

bool TstServerSession::NoticesThenReply(const std::string& normal)
{
    // Handle has already asked for a script with false; this second request, with true, fetches
    // the one that carries notices.
    if (std::unique_ptr<TstDataServer::Script> script = m_server.TakeScript(m_command, true)) {
        for (const std::string& notice : script->notices) {
            if (!SendFrame(notice))
                return false;
            // The client answers a notice with a frame of its own, which must be taken off the
            // stream before the next notice or the reply.
            std::optional<std::string> echo = ReadFrame();
            if (!echo)
                return false;
            Record(*echo);
            // "+cb" ends the command: notices after it are not sent and FirstReply is not called.
            // Since "+cb" begins with "+", "db-regist" still counts the path.
            if (notice == "+cb") {
                m_lastReply = "+cb";
                return SendFrame("+ok");   // the command has succeeded with the callback
            }
            if (notice == "+to" || notice == "+dl") {
                std::optional<std::string> ack;
                // The block must be out before the acknowledgement is awaited; the short circuit
                // keeps that order and skips the read when sending failed.
                if (!SendNoticeBlock() || !(ack = ReadFrame()))
                    return false;
                Record(*ack);
            }
        }
    }
    return FirstReply(normal);
}

// The record of a "+to" or "+dl" notice: two big-endian numbers (7 and 65), then a text.
bool TstServerSession::SendNoticeBlock()
{
    std::vector<std::uint8_t> block(kBlockBytes, 0);
    WriteBe32(block.data(), 7);
    WriteBe32(block.data() + 4, 65);
    // The 13 bytes are the text without its terminator, which the zero fill supplies.
    std::memcpy(block.data() + 8, "notice-record", 13);
    return WriteAll(block.data(), block.size());
}

// Answers nothing more: reads and drops whatever comes until the client leaves or the server stops.
void TstServerSession::Stall()
{
    char scratch[4096];
    for (;;) {
        {
            // The lock is released before the poll, so a stalled session does not hold up the
            // others.
            std::lock_guard lock(m_server.m_mutex);
            if (m_server.m_stopping)
                return;
        }
        // The wait is limited to 50 ms so that m_stopping is looked at again even when the client
        // sends nothing. recv runs only once poll reports something, so it does not block.
        pollfd entry{m_socket, POLLIN, 0};
        if (::poll(&entry, 1, 50) > 0 && ::recv(m_socket, scratch, sizeof scratch, 0) <= 0)
            return;
    }
}

void TstServerSession::Record(const std::string& text) { m_server.Record(m_connection, text); }

bool TstServerSession::Handle(const std::string& text)
{
    // Kept because NoticesThenReply looks up its script by the full command text, which its
    // callers do not pass on.
    m_command = text;
    // Answered before any script is taken, so a heartbeat cannot use one up. Within an
    // authentication exchange the same text is treated as the expected frame.
    if (text == "db-heartbeat" && m_expect == Expect::kCommand)
        return true;   // never answered
    if (std::unique_ptr<TstDataServer::Script> fault = m_server.TakeScript(text, false)) {
        switch (fault->fault) {
        case TstDataServer::Fault::kStall: Stall(); return false;
        case TstDataServer::Fault::kEarlyClose: return false;
        case TstDataServer::Fault::kOversizedFrame: {
            // Only four bytes follow the announced length. Stall then keeps the connection open,
            // so the client meets the length itself and not a close.
            std::uint8_t frame[8] = {};
            WriteBe32(frame, 0x00100000);   // a megabyte announced
            std::memcpy(frame + 4, "+ok", 3);
            WriteAll(frame, sizeof frame);
            Stall();
            return false;
        }
        // The other faults wait in m_fault until the command sends its reply.
        default: m_fault = std::move(fault); break;
        }
    }
    const std::vector<std::string> words = Words(text);
    const std::string& verb = words[0];
    bool keep = true;
    // During an authentication exchange even "exit" is not a command; the frame goes to
    // HandleExpected whatever it says.
    if (m_expect != Expect::kCommand) {
        keep = HandleExpected(text);
    } else if (verb == "connected") {
        keep = HandleConnected();
    } else if (verb == "exit") {
        FirstReply("+ok");
        keep = false;
    } else if (verb == "utl-version-no") {
        FirstReply(Setting(m_server.m_versionReply));
    } else if (verb == "timeout" || verb == "utl-progname" || verb == "print" || verb == "txn-commit" ||
               verb == "txn-abort" || verb == "db-rlog" || verb == "db-unlock" || verb == "db-listupdate") {
        FirstReply("+ok");
    } else if (verb == "db-lock" || verb == "txn-begin" || verb == "txn-prepare" || verb == "txn-rollback") {
        // These commands may be preceded by notices, unlike the plain "+ok" group above.
        NoticesThenReply("+ok");
    } else if (IsFileVerb(verb)) {
        keep = HandleFileCommand(verb, words);
    } else if (StartsWith(verb, "db-") || StartsWith(verb, "utl-")) {
        keep = HandleDatabaseCommand(verb, words, text);
    } else {
        keep = HandleAuth(text);
    }
    // A fault that no reply has used is dropped here, so it cannot reach the next command.
    m_fault.reset();
    return keep;
}

bool TstServerSession::HandleConnected()
{
    // The client's record follows only an accepted first reply. After a failed one nothing is read
    // here, and the loop goes back to waiting for a frame.
    if (!FirstReply("+ok"))
        return true;
    std::uint8_t record[kBlockBytes];
    if (!ReadExact(record, sizeof record))
        return false;
    // The record holds numbers at 0, 4 and 328 and texts at 8 (up to 256 bytes, ending at 264) and
    // at 264 (up to 32). strnlen stops at the field's end when a text has no terminator.
    TstDataServer::Client client{ReadBe32(record), ReadBe32(record + 4),
                                 std::string(reinterpret_cast<char*>(record + 8), strnlen(reinterpret_cast<char*>(record + 8), 256)),
                                 std::string(reinterpret_cast<char*>(record + 264), strnlen(reinterpret_cast<char*>(record + 264), 32)),
                                 ReadBe32(record + 328)};
    {
        std::lock_guard lock(m_server.m_mutex);
        m_server.m_clients.push_back(client);
    }
    // The second reply uses SendFrame, as a script applies to the first one alone.
    return SendFrame("+ok");
}

std::optional<std::string> TstServerSession::ServedPath(const std::string& text) const
{
    std::string path = text;
    const std::size_t colon = path.find(':');
    // "host:/r/a" becomes "/r/a", while a path that starts with "/" keeps its colons.
    if (!path.empty() && path[0] != '/' && colon != std::string::npos)
        path = path.substr(colon + 1);
    // Dots are resolved before the root is compared: under the root "/r", "/r/../x/a" becomes
    // "/x/a" and is refused. This works on the text alone, so a file about to be created passes
    // too.
    const std::string normal = std::filesystem::path(path).lexically_normal().string();
    const std::string& root = m_server.m_root;
    // The added "/" keeps "/r2/a" out of the root "/r"; the root itself is refused as well.
    if (normal.rfind(root + "/", 0) != 0)
        return std::nullopt;
    return normal;
}

bool TstServerSession::HandleFileCommand(const std::string& verb, const std::vector<std::string>& words)
{
    if (verb == "db-open")
        return HandleOpen(words);
    if (verb == "db-read")
        return HandleRead(words);
    if (verb == "db-write")
        return HandleWrite(words);
    if (verb == "db-close") {
        const bool open = m_fd >= 0;
        if (open)
            ::close(m_fd);
        // With -1 stored, a second "db-close" answers "-7" and does not close a descriptor number
        // that may be in use again.
        m_fd = -1;
        FirstReply(open ? "+ok" : "-7");
    } else if (verb == "db-getpos") {
        FirstReply(std::to_string(m_position));
    } else if (verb == "db-setpos" && words.size() == 2) {
        // Nothing is sought in the file: reads and writes pass their offset to pread and pwrite,
        // so the position is a plain number and may be set with no file open.
        m_position = std::stoll(words[1]);
        FirstReply("+ok");
    } else if (verb == "db-getsize") {
        struct stat status;
        FirstReply(m_fd >= 0 && ::fstat(m_fd, &status) == 0 ? std::to_string(status.st_size) : "-7");
    } else if (verb == "db-setsize" && words.size() == 2) {
        // After "db-close" the descriptor is -1, so ftruncate fails and the answer is "-6".
        FirstReply(m_writable && ::ftruncate(m_fd, std::stoll(words[1])) == 0 ? "+ok" : "-6");
    } else {
        // A known verb with the wrong number of words also ends here.
        FirstReply("-7");
    }
    return true;
}

bool TstServerSession::HandleOpen(const std::vector<std::string>& words)
{
    if (words.size() < 4) {
        FirstReply("-7");
        return true;
    }
    // The path may hold blanks, so flags and mask are counted from the end of the command.
    const std::optional<std::string> path = ServedPath(Middle(words, 1, 2));
    const unsigned long flags = std::stoul(words[words.size() - 2]);
    // The number is read as decimal: 384 stands for the mode 0600.
    const auto mask = static_cast<mode_t>(std::stoul(words.back()));
    // The earlier file is closed even if the new one cannot be opened, so a session holds at most
    // one.
    if (m_fd >= 0)
        ::close(m_fd);
    m_writable = (flags & 0x2) != 0;
    int how = (m_writable ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    // The client's bits are translated, not passed on: flags 18 is 0x10 plus 0x2 and opens with
    // O_CREAT and O_RDWR.
    how |= (flags & 0x10 ? O_CREAT : 0) | (flags & 0x80 ? O_EXCL : 0) | (flags & 0x40 ? O_TRUNC : 0);
    m_fd = path ? ::open(path->c_str(), how, mask) : -1;
    // errno is meaningful only if open was called; a path outside the root gets EACCES and so
    // "-6".
    const int error = path ? errno : EACCES;
    m_position = 0;
    FirstReply(m_fd >= 0 ? "+ok" : ErrnoReply(error));
    return true;
}

bool TstServerSession::HandleRead(const std::vector<std::string>& words)
{
    // A normal read has no text reply, just the block. The empty text passed here is not sent,
    // because m_fault is set and decides the frame.
    if (m_fault) {
        FirstReply("");   // a scripted frame where the block belongs
        return true;
    }
    const std::int64_t at = words.size() > 1 ? std::stoll(words[1]) : m_position;
    // Bytes past the end of the file stay zero: reading a 10000-byte file at 8192 gives 1808 bytes
    // and then 6384 zeros. A closed file reads as zeros throughout.
    std::vector<std::uint8_t> block(kBlockBytes, 0);
    if (m_fd >= 0 && ::pread(m_fd, block.data(), block.size(), at) < 0)
        std::fill(block.begin(), block.end(), 0);
    m_position = at + std::int64_t(kBlockBytes);
    return WriteAll(block.data(), block.size());
}

bool TstServerSession::HandleWrite(const std::vector<std::string>& words)
{
    const std::int64_t at = words.size() > 1 ? std::stoll(words[1]) : m_position;
    // Noted now because FirstReply clears m_fault.
    const bool scripted = m_fault != nullptr;
    if (!FirstReply(m_writable && m_fd >= 0 ? "+ok" : "-6"))
        return true;
    // The block is taken off the stream even after "-6"; left there, its bytes would be read as
    // the next frame's length.
    std::vector<std::uint8_t> block(kBlockBytes);
    if (!ReadExact(block.data(), block.size()))
        return false;
    // After a scripted reply or a refusal the file stays untouched, though the position still
    // moves on by a block.
    const bool accepted = !scripted && m_lastReply == "+ok";
    const bool written = accepted && ::pwrite(m_fd, block.data(), block.size(), at) == std::int64_t(kBlockBytes);
    m_position = at + std::int64_t(kBlockBytes);
    // A refusal was already told in the first reply, so "-13" is kept for a write that was
    // accepted and then failed or came up short.
    return SendFrame(written || !accepted ? "+ok" : "-13");
}

// "utl-copy": the reply to copying one served file onto another (paths without blanks).
std::string TstServerSession::CopyFile(const std::string& source, const std::string& target, bool overwrite) const
{
    const std::optional<std::string> from = ServedPath(source);
    const std::optional<std::string> to = ServedPath(target);
    if (!from || !to)
        return "-6";
    std::error_code error;
    // Without overwriting, an existing target makes copy_file fail with EEXIST, which is answered
    // as "-4".
    const auto options = overwrite ? std::filesystem::copy_options::overwrite_existing : std::filesystem::copy_options::none;
    if (std::filesystem::copy_file(*from, *to, options, error))
        return "+ok";
    return ErrnoReply(error.value());
}

void TstServerSession::Register(const std::string& path, int delta)
{
    std::lock_guard lock(m_server.m_mutex);
    // The index operator creates a missing count at 0, and the max below keeps it there when a
    // path is released more often than registered.
    int& count = m_server.m_registrations[path];
    count = std::max(0, count + delta);
    if (delta > 0) {
        // One entry is added per registration, and a release erases one entry, so the list matches
        // this session's share of the count. m_dbPath stays set after a release.
        m_registered.push_back(path);
        m_dbPath = path;
    } else if (auto it = std::find(m_registered.begin(), m_registered.end(), path); it != m_registered.end()) {
        m_registered.erase(it);
    }
}

bool TstServerSession::HandleDatabaseCommand(const std::string& verb, const std::vector<std::string>& words,
                                             const std::string& text)
{
    // Taken from the raw text, so blanks in the path survive.
    const std::string rest = text.size() > verb.size() ? text.substr(verb.size() + 1) : std::string();
    if (verb == "db-resolve" || verb == "db-hostfile") {
        const std::optional<std::string> path = ServedPath(rest);
        FirstReply(path ? *path : "-3");
    } else if (verb == "db-regist") {
        const std::string path = Middle(words, 1, 1);
        // The count goes up after the reply and only if it began with "+"; a scripted refusal
        // leaves the registrations as they were.
        if (NoticesThenReply("+ok") && StartsWith(m_lastReply, "+"))
            Register(path, +1);
    } else if (verb == "db-unregist") {
        Register(Middle(words, 1, 1), -1);
        FirstReply("+ok");
    } else if (verb == "db-unregistall") {
        // A copy again, since Register shortens the list.
        const std::vector<std::string> held = m_registered;
        for (const std::string& path : held)
            Register(path, -1);
        FirstReply("+ok");
    } else if (verb == "db-setflags" && words.size() == 2) {
        {
            // The inner block ends the lock before the reply is sent, so a slow client does not
            // hold the server's mutex.
            std::lock_guard lock(m_server.m_mutex);
            m_server.m_flags[m_dbPath] = static_cast<std::uint32_t>(std::stoul(words[1]));
        }
        FirstReply("+ok");
    } else if (verb == "db-getflags") {
        // Two quote characters stand for the path last registered here. A path without stored
        // flags answers 0.
        const std::string path = rest == "\"\"" ? m_dbPath : rest;
        std::uint32_t flags = 0;
        {
            std::lock_guard lock(m_server.m_mutex);
            if (auto found = m_server.m_flags.find(path); found != m_server.m_flags.end())
                flags = found->second;
        }
        FirstReply(std::to_string(flags));
    } else if (verb == "db-get-ulist") {
        // The status sits in byte 4 of the block: "+", or a scripted reply such as "-12".
        std::vector<std::uint8_t> block(kBlockBytes, 0);
        {
            std::lock_guard lock(m_server.m_mutex);
            // The list must fit in the block. The status is written afterwards and replaces
            // whatever the list has from byte 4 on.
            std::copy(m_server.m_updateList.begin(), m_server.m_updateList.end(), block.begin());
        }
        // The fault is used up here because this answer is a block, which FirstReply cannot send.
        const std::string status = m_fault ? m_fault->reply : "+";
        m_fault.reset();
        std::copy(status.begin(), status.end(), block.begin() + 4);
        return WriteAll(block.data(), block.size());
    } else if (verb == "utl-disklimit") {
        FirstReply(std::to_string(Setting(m_server.m_diskLimit)));
    } else if (verb == "utl-refcnt") {
        int count = 0;
        {
            std::lock_guard lock(m_server.m_mutex);
            if (auto found = m_server.m_registrations.find(rest); found != m_server.m_registrations.end())
                count = found->second;
        }
        FirstReply(std::to_string(count));
    } else if (verb == "utl-access" && words.size() >= 3) {
        const std::optional<std::string> path = ServedPath(Middle(words, 1, 1));
        // The last word is the access mode in decimal; the answers are "0" and "-1", not "+ok".
        FirstReply(path && ::access(path->c_str(), std::stoi(words.back())) == 0 ? "0" : "-1");
    } else if (verb == "utl-copy" && words.size() == 4) {
        FirstReply(CopyFile(words[1], words[2], words[3] != "0"));
    } else if (verb == "utl-unlink" && (words.size() == 2 || (words.size() == 3 && words[2] == "force"))) {
        // "force" is accepted but changes nothing.
        const std::optional<std::string> path = ServedPath(words[1]);
        FirstReply(!path ? "-6" : ::unlink(path->c_str()) == 0 ? "+ok" : ErrnoReply(errno));
    } else if (verb == "utl-rename" && words.size() == 3) {
        const std::optional<std::string> from = ServedPath(words[1]);
        const std::optional<std::string> to = ServedPath(words[2]);
        FirstReply(!from || !to ? "-6" : ::rename(from->c_str(), to->c_str()) == 0 ? "+ok" : ErrnoReply(errno));
    } else if (verb == "utl-lockfile" && words.size() >= 3) {
        const std::optional<std::string> path = ServedPath(Middle(words, 2, 0));
        bool done = false;
        if (path && words[1] == "create") {
            // O_EXCL makes the existence of the file the lock: a second create fails. The
            // descriptor is not needed afterwards and is closed at once.
            const int fd = ::open(path->c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            done = fd >= 0 && ::close(fd) == 0;
            if (done)
                m_lockFiles.push_back(*path);
        } else if (path && words[1] == "destroy") {
            // The file goes whichever connection made it; the erase touches this session's list,
            // so that Run does not unlink it later.
            done = ::unlink(path->c_str()) == 0;
            std::erase(m_lockFiles, *path);
        }
        FirstReply(done ? "+ok" : "-4");
    } else {
        FirstReply("-7");
    }
    return true;
}
