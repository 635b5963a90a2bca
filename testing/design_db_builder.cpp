// The design-database builder: see design_db_builder.h.
#include "testing/design_db_builder.h"

#include "objectdb/pk_rod_table.h"
#include "objectdb/pk_swap.h"

// Writes a database file through one PkDatabase, created by the constructor and closed by the
// destructor if still open. Flush and Close both run inside WithWriteVersion, so objects get the
// builder's version. PlaceImage bypasses the classes: it takes a new directory entry, writes raw
// bytes to the store and points the entry at them.
DesignDbBuilder::DesignDbBuilder(const std::string& path, PkClassTable* classes, std::int32_t writeVersion)
    : m_database(classes), m_writeVersion(writeVersion)
{
    m_database.Open(path.c_str(), PkDatabase::kCreate, 0600, false);
}

DesignDbBuilder::~DesignDbBuilder()
{
    if (IsOpen())
        Close();
}

void DesignDbBuilder::AddRoot(const char* name, const PkObject* object)
{
    AddRoot(name, object ? object->GetId() : -1);
}

void DesignDbBuilder::AddRoot(const char* name, std::int32_t id)
{
    m_database.Directory()->Roots().Add(name, id);
}

std::int32_t DesignDbBuilder::PlaceImage(std::int32_t classId, std::int32_t version,
                                         const std::vector<std::uint8_t>& fields)
{
    if (!IsOpen())
        return -1;
    PkRodEntry* entry = m_database.Rods().NewEntry(&m_database);
    std::vector<std::uint8_t> image(4 + fields.size());
    // The class takes the low 19 bits and the version those above: class 5 in version 900 gives
    // 900 * 524288 + 5 = 471859205.
    PkWriteBe32(image.data(), (static_cast<std::uint32_t>(classId) & 0x7FFFF) | (static_cast<std::uint32_t>(version) << 19));
    std::copy(fields.begin(), fields.end(), image.begin() + 4);
    PkFileStore* store = m_database.Store();
    const std::uint32_t position = store->AllocBytes(static_cast<std::uint32_t>(image.size()));
    store->WriteBytes(position, image.data(), image.size());
    // The entry keeps the position shifted left by one, so byte 100 is stored as 200.
    entry->position = position << 1;
    entry->flags &= ~kPkEntryModified;
    entry->SetVersion(version);
    m_database.Rods().MarkBlockChanged(entry->Id());
    return entry->Id();
}

template <class Step>
bool DesignDbBuilder::WithWriteVersion(Step step)
{
    // The write version is set outside this object, so the earlier value is put back for other
    // users.
    const std::int32_t previous = PkGetWriteVersion();
    PkSetWriteVersion(m_writeVersion);
    const bool done = step();
    PkSetWriteVersion(previous);
    return done;
}

bool DesignDbBuilder::Flush()
{
    return WithWriteVersion([this] { return m_database.Flush(); });
}

bool DesignDbBuilder::Close()
{
    return WithWriteVersion([this] { return m_database.Close(); });
}
