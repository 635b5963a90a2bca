// In-memory database files: see memory_file.h.
#include "testing/memory_file.h"

#include "objectdb/pk_error.h"

#include <algorithm>
#include <cstring>

// A negative count passes both tests unchanged and so never runs out. A count of 2 allows two
// calls, then stays at 0 and refuses the rest until it is set again.
bool TstMemoryFile::Spend(int& left)
{
    if (left == 0)
        return false;
    if (left > 0)
        --left;
    return true;
}

bool TstMemoryFile::Open(const char*, std::uint32_t flags, std::uint32_t)
{
    if (m_open)
        Close();
    // Without the truncate flag the shared bytes keep their contents, which is how a closed file
    // can be read again.
    if (flags & kPkOpenTruncate)
        m_bytes->clear();
    m_flags = flags;
    m_open = true;
    m_position = 0;
    return true;
}

bool TstMemoryFile::Close()
{
    if (!m_open)
        return false;
    m_open = false;
    m_flags = 0;
    return true;
}

bool TstMemoryFile::SetPos(std::int64_t position)
{
    if (!m_open || position < 0)
        return false;
    m_position = position;
    return true;
}

bool TstMemoryFile::Read(std::int64_t position, void* buffer, std::size_t n)
{
    // Spend comes last in the test, so calls refused for a closed file or a negative position
    // don't use up the budget.
    if (!m_open || position < 0 || !Spend(m_readsLeft)) {
        m_lastError = kPkErrSystem;
        return false;
    }
    const std::size_t size = m_bytes->size();
    // Clamping the start to the size keeps the subtraction below from wrapping. With 8 bytes,
    // reading 4 at position 6 copies 2, moves to 8 and returns false; at position 10 it copies
    // none.
    const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(position), size);
    const std::size_t got = std::min(n, size - from);
    std::memcpy(buffer, m_bytes->data() + from, got);
    m_position = std::int64_t(from + got);
    return got == n;
}

bool TstMemoryFile::Write(std::int64_t position, const void* buffer, std::size_t n)
{
    if (!m_open || !IsWritable() || position < 0 || !Spend(m_writesLeft)) {
        m_lastError = kPkErrSystem;
        return false;
    }
    const auto at = static_cast<std::size_t>(position);
    // A write past the end fills the gap with zeros, and one inside the file never shrinks it: 2
    // bytes at position 10 of a 4-byte file make it 12 long.
    if (m_bytes->size() < at + n)
        m_bytes->resize(at + n);
    std::memcpy(m_bytes->data() + at, buffer, n);
    m_position = std::int64_t(at + n);
    return true;
}

bool TstMemoryFile::Flush()
{
    // Failed flushes are counted too.
    ++m_flushes;
    return m_open && !m_failFlush;
}

bool TstMemoryFile::SetSize(std::int64_t size)
{
    if (!m_open || size < 0)
        return false;
    m_bytes->resize(static_cast<std::size_t>(size));
    return true;
}

TstMemoryDatabase::~TstMemoryDatabase()
{
    // Close while the memory file is still this class's: the base destructor would close too late.
    if (IsOpen())
        Close();
}
