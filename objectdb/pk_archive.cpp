// Archive streams: see pk_archive.h.
#include "objectdb/pk_archive.h"

#include "objectdb/pk_database.h"
#include "objectdb/pk_database_table.h"
#include "objectdb/pk_rod_table.h"

PkArchive::PkArchive(PkDatabase* database, std::int32_t objectId, std::uint32_t imagePosition, int mode)
    : m_database(database),
      m_objectId(objectId),
      m_imagePosition(imagePosition),
      m_position(imagePosition),
      m_writing(mode == kWriteMode)
{
    if (m_writing || !database || imagePosition == kNoImage)
        return;
    PkFileStore* store = database->Store();
    std::uint32_t bytes = 0;
    // A sound block of a file held whole is read where it lies; the full read answers the rest, and
    // reports a damaged block.
    m_bytes = store->SoundPayloadInImage(imagePosition, &bytes);
    if (m_bytes == nullptr) {
        try {
            m_bytes = store->ReadPayload(imagePosition, m_image, sizeof m_image, &bytes);
        } catch (const PkException& fault) {
            // Name the object whose image is damaged, not only the position.
            store->Corrupt(fault.Code(), PkFaultSite{imagePosition, objectId});
        }
    }
    m_end = std::int64_t(imagePosition) + bytes;
    m_memoryEnd = m_bytes != nullptr ? m_end : 0;
}

void PkArchive::FlushAtEnd()
{
    try {
        Flush();
    } catch (const PkException&) {
        // A destructor cannot report; the store is marked damaged and the fault recorded.
    }
}

std::int32_t PkArchive::LookUpVersion() const
{
    // The object's handle names its database by index: an archive of a database that holds no slot in the
    // table reads objects whose database is not open.
    PkDatabase* database = m_database ? PkDatabaseOfIndex(m_database->Index()) : nullptr;
    if (!database || !database->IsOpen())
        return 0;
    const PkRodEntry* entry = database->Rods().GetEntry(database, m_objectId);
    return entry ? entry->Version() : 0;
}

void PkArchive::Corrupt(PkSourceLocation where)
{
    m_database->Store()->Corrupt(kPkFaultLoadObject, PkFaultSite{m_position, m_objectId}, where);
}

bool PkArchive::ReadOutOfMemory(void* buffer, std::size_t n)
{
    if (m_writing || !m_database)
        return false;
    if (n == 0)
        return true;
    if (n > Remaining())
        Corrupt();
    if (m_bytes)
        std::memcpy(buffer, m_bytes + (m_position - m_imagePosition), n);
    else
        m_database->Store()->ReadBytes(m_position, buffer, n);
    m_position += std::int64_t(n);
    return true;
}

bool PkArchive::Write(const void* buffer, std::size_t n)
{
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    m_buffer.insert(m_buffer.end(), bytes, bytes + n);
    return true;
}

bool PkArchive::Flush()
{
    if (m_buffer.empty() || !m_database)
        return true;
    PkFileStore* store = m_database->Store();
    const auto n = static_cast<std::uint32_t>(m_buffer.size());
    const std::uint32_t position =
        m_imagePosition == kNoImage ? store->AllocBytes(n) : store->Realloc(m_imagePosition, n);
    store->WriteBytes(position, m_buffer.data(), n);
    m_imagePosition = position;
    m_position = std::int64_t(position) + n;
    m_buffer.clear();
    return true;
}

bool PkArchive::WriteSwapped(void* buffer, std::size_t size, std::size_t count)
{
    PkSwapBytes(buffer, size, count);
    Write(buffer, size * count);
    PkSwapBytes(buffer, size, count);
    return true;
}

std::uint32_t PkArchive::ReadCount(std::size_t itemBytes)
{
    const auto count = ReadBe<std::uint32_t>();
    if (itemBytes > 0 && count > Remaining() / itemBytes)
        Corrupt();
    return count;
}

std::int32_t PkArchive::ReadObjectId()
{
    const auto id = ReadBe<std::int32_t>();
    if (id != -1 && (id < 0 || id >= PkRodTable::kIdLimit))
        Corrupt();
    return id;
}
