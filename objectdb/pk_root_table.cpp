// The root table: see pk_root_table.h for its records.
#include "objectdb/pk_root_table.h"

#include "objectdb/pk_database.h"
#include "objectdb/pk_directory.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kNameHeaderBytes = 8;

}  // namespace

std::int32_t PkRootTable::Find(const char* name) const
{
    for (const PkRootEntry& entry : m_entries) {
        if (entry.name == name)
            return entry.id;
    }
    return -1;
}

void PkRootTable::Add(const char* name, std::int32_t id)
{
    m_dirty = true;
    for (PkRootEntry& entry : m_entries) {
        if (entry.name == name) {
            entry.id = id;
            return;
        }
    }
    m_entries.push_back(PkRootEntry{name, id, kPkNoRecord});
}

void PkRootTable::Read(PkDatabase* database, std::uint32_t record)
{
    m_entries.clear();
    m_record = record;
    m_dirty = false;
    if (!PkHasRecord(record))
        return;
    PkFileStore* store = database->Store();
    const std::uint32_t bytes = store->PayloadBytes(record);
    if (bytes < 4)
        store->Corrupt(kPkFaultRodTable, record);
    const std::uint32_t count = store->ReadWord(record);
    if (count > (bytes - 4) / 4)
        store->Corrupt(kPkFaultRodTable, record);
    std::vector<std::uint32_t> names(count);
    store->ReadWords(record + 4, names.data(), count);
    for (std::uint32_t name : names) {
        const std::uint32_t nameBytes = store->PayloadBytes(name);
        if (nameBytes < kNameHeaderBytes)
            store->Corrupt(kPkFaultRodTable, name);
        std::uint32_t header[2];
        store->ReadWords(name, header, 2);
        const auto id = static_cast<std::int32_t>(header[0]);
        const std::uint32_t length = header[1];
        if ((id != -1 && (id < 0 || id >= PkRodTable::kIdLimit)) || length == 0 || length > nameBytes - kNameHeaderBytes)
            store->Corrupt(kPkFaultRodTable, name);
        std::string text(length, '\0');
        store->ReadBytes(name + kNameHeaderBytes, text.data(), length);
        if (text.back() != '\0')
            store->Corrupt(kPkFaultRodTable, name);
        text.resize(std::strlen(text.c_str()));
        m_entries.push_back(PkRootEntry{std::move(text), id, name});
    }
}

void PkRootTable::Write(PkDatabase* database, PkWriteSession& session)
{
    if (!m_dirty)
        return;
    PkFileStore* store = database->Store();
    std::vector<std::uint32_t> records;
    for (PkRootEntry& entry : m_entries) {
        const auto length = static_cast<std::uint32_t>(entry.name.size() + 1);
        entry.record = store->Realloc(entry.record, kNameHeaderBytes + length);
        session.BeforeRecord();
        const std::uint32_t header[2] = {static_cast<std::uint32_t>(entry.id), length};
        store->WriteWords(entry.record, header, 2);
        store->WriteBytes(entry.record + kNameHeaderBytes, entry.name.c_str(), length);
        records.push_back(entry.record);
    }
    const auto count = static_cast<std::uint32_t>(records.size());
    m_record = store->Realloc(m_record, 4 + 4 * count);
    session.BeforeRecord();
    store->WriteWord(m_record, count);
    store->WriteWords(m_record + 4, records.data(), count);
    m_dirty = false;
}
