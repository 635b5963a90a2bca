// Sample persistent classes: see sample_objects.h.
#include "testing/sample_objects.h"

#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_rod_table.h"

#include <cstring>

namespace {

// The record's name: u16 length counting the terminating zero (0 for an empty text), then the bytes. The
// layout model stores its texts the same way; the store's own test class keeps a copy of the form so that the
// store's tests need nothing above the store.
void WriteName(PkArchive& archive, const PkString& name)
{
    const std::size_t length = std::strlen(name.Text());
    archive.WriteBe<std::uint16_t>(static_cast<std::uint16_t>(length == 0 ? 0 : length + 1));
    if (length > 0)
        archive.Write(name.Text(), length + 1);
}

void ReadName(PkArchive& archive, PkString& name)
{
    // The heap is set before Resize needs storage, so the text's memory comes from the database
    // being read.
    name.SetHeap(archive.Database()->Heap());
    const auto length = archive.ReadBe<std::uint16_t>();
    if (length == 0)
        return name.Clear();
    // The stored length is checked against the bytes left before any memory is asked for, so a
    // damaged length can't cause a large allocation.
    if (length > archive.Remaining() || !name.Resize(length))
        archive.Corrupt();
    archive.Read(name.MutableText(), length);
    // The length counts the terminating zero, so the last byte read must be one: "AB" is stored
    // with length 3. Otherwise C string functions would run past the text.
    if (name.Text()[length - 1] != '\0') {
        name.Clear();
        archive.Corrupt();
    }
}

}   // namespace

TstRecord::TstRecord(std::int32_t value, const char* name) : m_value(value)
{
    m_name.AssignText(name);
}

// Fields are read in exactly the order Write puts them out; a change to one needs the same change
// in the other.
TstRecord::TstRecord(PkArchive& archive) : PkObject(archive)
{
    m_value = archive.ReadBe<std::int32_t>();
    m_weight = archive.ReadBe<double>();
    ReadName(archive, m_name);
    const std::int32_t link = archive.ReadObjectId();
    // Only the table entry is kept here, and the target is not asked for until Link() is called.
    // That way records that link to each other don't load one another from inside their
    // constructors.
    if (link != -1)
        m_link = archive.Database()->Rods().GetEntry(archive.Database(), link);
    const std::uint32_t count = archive.ReadCount(4);
    if (count > 0) {
        m_items = static_cast<std::uint32_t*>(AllocInDatabase(std::size_t(count) * 4));
        if (!m_items)
            archive.Corrupt();
        // The count is set only once the block exists, so it never describes items without
        // storage.
        m_itemCount = count;
        archive.ReadSwapped(m_items, 4, count);
    }
    if (s_wantAfterRead)
        RequestAfterRead();
}

TstRecord::~TstRecord() { ReleaseMembers(); }

void TstRecord::Write(PkArchive& archive)
{
    PkObject::Write(archive);
    archive.WriteBe<std::int32_t>(m_value);
    archive.WriteBe<double>(m_weight);
    WriteName(archive, m_name);
    archive.WriteBe<std::int32_t>(LinkId());
    archive.WriteBe<std::uint32_t>(m_itemCount);
    for (std::uint32_t i = 0; i < m_itemCount; ++i)
        archive.WriteBe<std::uint32_t>(m_items[i]);
}

// Pointers and count are reset after the release, so when the destructor runs this again after an
// earlier call, it finds no stale block to free.
void TstRecord::ReleaseMembers()
{
    m_name.Clear();
    FreeInDatabase(m_items);
    m_items = nullptr;
    m_itemCount = 0;
    m_link = nullptr;
}

void TstRecord::SetValue(std::int32_t value)
{
    SetModified();
    m_value = value;
}

void TstRecord::SetWeight(double weight)
{
    SetModified();
    m_weight = weight;
}

PkObject* TstRecord::Link() const { return PkDatabase::ObjectOfEntry(m_link); }

// A link to a deleted object counts as none. Write stores this value, so such a link goes out as
// -1 and reads back as null, though m_link still holds the entry until then.
std::int32_t TstRecord::LinkId() const { return m_link && !m_link->IsDeleted() ? m_link->Id() : -1; }

void TstRecord::SetLink(const PkObject* target)
{
    SetModified();
    m_link = target ? target->GetRodEntry() : nullptr;
}

// The new block is obtained before the old one is freed, so a failed allocation returns false with
// the old items intact, though the record is already marked modified. An empty list may get a null
// block; that is no failure and leaves a count of 0.
bool TstRecord::SetItems(const std::vector<std::uint32_t>& items)
{
    SetModified();
    void* block = AllocInDatabase(items.size() * 4);
    if (!block && !items.empty())
        return false;
    FreeInDatabase(m_items);
    m_items = static_cast<std::uint32_t*>(block);
    m_itemCount = static_cast<std::uint32_t>(items.size());
    if (!items.empty())
        std::memcpy(m_items, items.data(), items.size() * 4);
    return true;
}

TstLeaf::TstLeaf(PkArchive& archive) : PkObject(archive), m_value(archive.ReadBe<std::uint32_t>()) {}

void TstLeaf::Write(PkArchive& archive)
{
    PkObject::Write(archive);
    archive.WriteBe<std::uint32_t>(m_value);
}

void TstRegisterSampleClasses(PkClassTable* table)
{
    table->Register(PkTypedClass<TstRecord>::Get());
    table->Register(PkTypedClass<TstLeaf>::Get());
}
