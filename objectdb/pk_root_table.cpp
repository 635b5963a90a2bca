// The root table: see pk_root_table.h for its records.
#include "objectdb/pk_root_table.h"

#include "objectdb/pk_database.h"
#include "objectdb/pk_directory.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps the named roots in memory as a list, answers look-ups by name or by prefix and number, and
// carries the list to and from the file store. Read replaces the list from one table record, which
// gives the position of each name record. Write, when the table is dirty, writes the name records
// first and then the table that lists them. The table by number is derived from the list, and
// clearing its prefix is what makes the next numbered look-up build it again.
constexpr std::uint32_t kNameHeaderBytes = 8;
constexpr int kMaxNumberedRoot = 4096;   // numbers past this are looked up by name
// Differs from -1 because a root may itself hold -1, and such a root must still keep a later
// duplicate out of its slot.
constexpr std::int32_t kUnset = INT32_MIN;   // no root of that number

// The number of a root name made of the prefix and a number in plain decimal (no sign, no leading zero);
// -1 for any other name.
int NumberOf(const std::string& name, const std::string& prefix)
{
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const char* digits = name.c_str() + prefix.size();
    // "KR0" is number 0, but "KR013" is turned away: FindNumbered stands for the plain decimal
    // name, so "KR013" must not answer for 13.
    if (digits[0] == '0' && digits[1] != '\0')
        return -1;
    int number = 0;
    for (const char* c = digits; *c != '\0'; ++c) {
        // The limit is tested before another digit is taken, so number reaches at most 4095 * 10 +
        // 9 = 40959 and cannot overflow. The final return turns away 4096 and above.
        if (*c < '0' || *c > '9' || number >= kMaxNumberedRoot)
            return -1;
        number = number * 10 + (*c - '0');
    }
    return number < kMaxNumberedRoot ? number : -1;
}

}  // namespace

std::int32_t PkRootTable::Find(const char* name) const
{
    for (const PkRootEntry& entry : m_entries) {
        if (entry.name == name)
            return entry.id;
    }
    return -1;
}

std::int32_t PkRootTable::FindNumbered(const char* prefix, int number) const
{
    // An empty prefix cannot use the table, since an empty m_numberedPrefix means that none is
    // made. The number limit keeps the table at 4096 slots or fewer.
    if (number < 0 || number >= kMaxNumberedRoot || prefix == nullptr || *prefix == '\0')
        return Find((std::string(prefix != nullptr ? prefix : "") + std::to_string(number)).c_str());
    if (m_numberedPrefix != prefix) {
        m_numberedPrefix = prefix;
        m_numbered.clear();
        for (const PkRootEntry& entry : m_entries) {
            const int n = NumberOf(entry.name, m_numberedPrefix);
            if (n < 0)
                continue;
            if (std::size_t(n) >= m_numbered.size())
                m_numbered.resize(std::size_t(n) + 1, kUnset);
            if (m_numbered[std::size_t(n)] == kUnset)   // the first root of a name counts, as in Find
                m_numbered[std::size_t(n)] = entry.id;
        }
    }
    const std::size_t at = std::size_t(number);
    return at < m_numbered.size() && m_numbered[at] != kUnset ? m_numbered[at] : -1;
}

void PkRootTable::Add(const char* name, std::int32_t id)
{
    m_dirty = true;
    // Dropped for a repointed root as well as a new one, since the table by number holds copies of
    // the identifiers.
    m_numberedPrefix.clear();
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
    m_numberedPrefix.clear();
    m_record = record;
    m_dirty = false;
    if (!PkHasRecord(record))
        return;
    PkFileStore* store = database->Store();
    const std::uint32_t bytes = store->PayloadBytes(record);
    if (bytes < 4)
        store->Corrupt(kPkFaultRodTable, record);
    const std::uint32_t count = store->ReadWord(record);
    // Dividing, rather than computing 4 + 4 * count, keeps a huge count from wrapping. A 12-byte
    // record can list at most (12 - 4) / 4 = 2 names.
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
        // The header size was checked above, so the subtraction cannot wrap. Refusing length 0
        // also gives text.back() a character to look at.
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
    // The table comes after the name records because Realloc may give each of them a new position,
    // and the table stores those positions.
    m_record = store->Realloc(m_record, 4 + 4 * count);
    session.BeforeRecord();
    store->WriteWord(m_record, count);
    store->WriteWords(m_record + 4, records.data(), count);
    // Cleared last, so an exception on the way leaves the table dirty and the next Write does it
    // all again.
    m_dirty = false;
}
