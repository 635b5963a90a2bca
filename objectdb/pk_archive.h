// PkArchive: the stream of one object's stored image. Load constructors read their fields from it and Write
// operations append to it, every number big-endian (see the field table below). A read stream is bounded by
// the image's block: reading past it is a damaged image and raises PkException, so a class that reads a
// count from the file can check it against Remaining before it allocates or loops. A write stream collects
// the image in memory and puts it into one block of the file store at Flush.
//
//   field                 stored form
//   integer 1/2/4 bytes   its bytes, big-endian       text       u16 length counting the zero (0: null), bytes
//   double                IEEE 754 binary64, big-end.  reference  u32 object identifier, -1 for none
//   array                 u32 count, then the items    record     its fields in order, no count or length
#pragma once

#include "objectdb/pk_exception.h"
#include "objectdb/pk_swap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

class PkDatabase;

class PkArchive {
public:
    // A read stream reads its image where the page cache holds the whole file in memory; else it takes an
    // image of up to this many bytes from the page cache whole at once (with its block's end tag), and a
    // longer one is read field by field.
    static constexpr std::size_t kWholeImageBytes = 1016;
    static constexpr int kReadMode = 0;
    static constexpr int kWriteMode = 1;
    static constexpr std::uint32_t kNoImage = 0xFFFFFFFF;

    // Mode 1 writes (a new image when `imagePosition` is kNoImage); any other mode reads from the image at
    // `imagePosition`, whose block is checked first.
    PkArchive(PkDatabase* database, std::int32_t objectId, std::uint32_t imagePosition, int mode);
    // A write stream not flushed yet is flushed; a read stream has nothing to do (inline: every load ends
    // one).
    virtual ~PkArchive()
    {
        if (m_writing && !m_buffer.empty())
            FlushAtEnd();
    }
    PkArchive(const PkArchive&) = delete;
    PkArchive& operator=(const PkArchive&) = delete;

    // Reads n bytes of the image; past its block it raises PkException (Illegal Load Object). Every field
    // of every loaded object comes here: an image in memory is copied from inline. A read of no bytes may
    // name no buffer (an empty array's items): it copies nothing.
    bool Read(void* buffer, std::size_t n)
    {
        if (m_bytes && n != 0 && n <= Remaining()) {
            std::memcpy(buffer, m_bytes + (m_position - m_imagePosition), n);
            m_position += std::int64_t(n);
            return true;
        }
        return ReadOutOfMemory(buffer, n);
    }
    // The next n bytes of an image held in memory, which the read passes over: a reader decodes a long
    // field where it lies instead of copying it. Null, nothing read, when the image is read field by field
    // or fewer than n bytes are left (the caller then reads them with Read).
    const std::uint8_t* ReadInPlace(std::size_t n)
    {
        if (!m_bytes || n > Remaining())
            return nullptr;
        const std::uint8_t* at = m_bytes + (m_position - m_imagePosition);
        m_position += std::int64_t(n);
        return at;
    }
    // Appends n bytes to the image; always true.
    virtual bool Write(const void* buffer, std::size_t n);
    // Puts the buffered bytes into the image's block (moved when it no longer fits); false on failure.
    bool Flush();

    // Reads count items of size bytes and converts them from big-endian.
    bool ReadSwapped(void* buffer, std::size_t size, std::size_t count)
    {
        if (!Read(buffer, size * count))
            return false;
        PkSwapBytes(buffer, size, count);
        return true;
    }
    // Converts count items to big-endian in place, writes them, converts them back.
    bool WriteSwapped(void* buffer, std::size_t size, std::size_t count);

    template <class T>
    T ReadBe()
    {
        static_assert(std::is_arithmetic_v<T>);
        T value{};
        // The image in memory holds the field: m_memoryEnd is 0 without one, and the difference is negative
        // past the end (Remaining() would clamp it at 0).
        if (m_memoryEnd - m_position >= std::int64_t(sizeof value)) {
            // The image is in memory: a field costs a copy and a byte swap.
            std::memcpy(&value, m_bytes + (m_position - m_imagePosition), sizeof value);
            PkSwapBytes(&value, sizeof value, 1);
            m_position += std::int64_t(sizeof value);
            return value;
        }
        ReadSwapped(&value, sizeof value, 1);
        return value;
    }
    template <class T>
    void WriteBe(T value)
    {
        static_assert(std::is_arithmetic_v<T>);
        WriteSwapped(&value, sizeof value, 1);
    }
    // Reads a u32 count of items that take at least `itemBytes` bytes each; a count the rest of the image
    // cannot hold is a damaged image.
    std::uint32_t ReadCount(std::size_t itemBytes);
    // Reads a stored object reference: -1 or an identifier below 0x1FFFFFF; anything else is damaged.
    std::int32_t ReadObjectId();
    // Unread bytes of the image's block (read mode).
    std::size_t Remaining() const { return m_position < m_end ? static_cast<std::size_t>(m_end - m_position) : 0; }
    // Raises the fault of a damaged image (the store is marked damaged).
    [[noreturn]] void Corrupt(PkSourceLocation where = PkSourceLocation::Current());

    PkDatabase* Database() const { return m_database; }
    std::int32_t ObjectId() const { return m_objectId; }
    // The stored format version of the object being read, as PkObject::GetVersion answers it for that
    // object (0 when its database is not open): a load constructor asks for it once per field group, so
    // it is looked up once per archive, or handed over by the loader that has just read the object word.
    std::int32_t Version()
    {
        if (m_version < 0)
            m_version = LookUpVersion();
        return m_version;
    }
    void SetVersion(std::int32_t version) { m_version = version; }
    std::uint32_t ImagePosition() const { return m_imagePosition; }
    std::int64_t Position() const { return m_position; }
    bool IsWriting() const { return m_writing; }

private:
    // Flush from the destructor, which cannot report: a fault leaves the store damaged and recorded.
    void FlushAtEnd();
    // Read where the image is not in memory, or past its block (which raises).
    bool ReadOutOfMemory(void* buffer, std::size_t n);
    // The version of the object's directory entry, through the table of open databases as an object finds it.
    std::int32_t LookUpVersion() const;

    PkDatabase* m_database;
    std::int32_t m_objectId;
    std::uint32_t m_imagePosition;
    std::int64_t m_position;
    std::int64_t m_end = 0;           // end of the image's block payload (read mode)
    std::int64_t m_memoryEnd = 0;     // m_end when the image is in memory (m_bytes), else 0: one test for both
    bool m_writing;
    std::int32_t m_version = -1;   // the object's stored version; -1 until looked up or handed over
    // Read mode: the image's bytes in memory (the page cache's image of the file, or m_image), or null when
    // they are read field by field.
    const std::uint8_t* m_bytes = nullptr;
    std::vector<std::uint8_t> m_buffer;   // write mode: the image so far
    std::uint8_t m_image[kWholeImageBytes + 4];   // read mode: a copy of the image and its end tag
};
