// Walking a whole database: see database_walker.h.
#include "testing/database_walker.h"

#include "objectdb/pk_error.h"
#include "objectdb/pk_rod_table.h"
#include "objectdb/pk_swap.h"
#include "objectdb/pk_transaction.h"
#include "testing/sample_objects.h"
#include "testing/temp_dir.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr int kFaultLimit = 16;   // a badly damaged file stops the walk after this many faults

class Walker {
public:
    Walker(TstMemoryDatabase& database, TstWalkResult& result) : m_database(database), m_result(result) {}

    // Runs one step; a fault is noted and the walk goes on (the store is then damaged and writes nothing).
    template <class Step>
    bool Try(Step step)
    {
        if (m_faults >= kFaultLimit)
            return false;
        try {
            step();
            return true;
        } catch (const PkException& fault) {
            if (m_result.fault.empty())
                m_result.fault = fault.what();
            ++m_faults;
            return false;
        }
    }

    void Touch(PkObject* object)
    {
        if (!object)
            return;
        ++m_result.objects;
        if (auto* record = dynamic_cast<TstRecord*>(object)) {
            Try([&] { record->Link(); });
            std::uint64_t sum = 0;
            for (std::uint32_t item : record->Items())
                sum += item;
            m_sum += sum + static_cast<std::uint32_t>(record->Value()) + std::strlen(record->Name());
            if (m_records.size() < 4)
                m_records.push_back(record->GetId());
        }
    }

    void WalkRoots()
    {
        for (const PkRootEntry& root : m_database.Directory()->Roots().Entries())
            Try([&] { Touch(m_database.FindRoot(root.name.c_str())); });
    }

    // Only blocks with a record can hold objects, and each record takes file space: the walk is bounded
    // by the file, whatever the rod table claims.
    void WalkBlocks()
    {
        PkRodTable& rods = m_database.Rods();
        for (std::size_t page = 0; page < rods.Pages().size(); ++page) {
            for (int block = 0; block < PkRodPage::kBlockCount; ++block) {
                if (!PkHasRecord(rods.Pages()[page]->blocks[block].record))
                    continue;
                const auto base = static_cast<std::int32_t>((page << 17) | (std::size_t(block) << 8));
                for (int i = 0; i < PkRodTable::kEntriesPerBlock; ++i) {
                    if (!Try([&] { Touch(m_database.ObjectOfId(base + i)); }) && m_faults >= kFaultLimit)
                        return;
                }
            }
        }
    }

    void Change()
    {
        const std::vector<std::int32_t> records = m_records;
        for (std::size_t i = 0; i < records.size(); ++i) {
            Try([&] {
                auto* record = dynamic_cast<TstRecord*>(m_database.ObjectOfId(records[i]));
                if (record && i % 2 == 0)
                    delete record;
                else if (record)
                    record->SetItems({1, 2, 3, static_cast<std::uint32_t>(i)});
            });
        }
        for (int i = 0; i < 3; ++i)
            Try([&] { new (&m_database) TstRecord(i, "added"); });
    }

private:
    TstMemoryDatabase& m_database;
    TstWalkResult& m_result;
    int m_faults = 0;
    std::uint64_t m_sum = 0;   // keeps the reads of the walk from being optimised away
    std::vector<std::int32_t> m_records;   // a few records met, for the write pass
};

}  // namespace

TstWalkResult TstWalkDatabase(PkClassTable* classes, std::shared_ptr<TstMemoryFile::Bytes> bytes, bool write)
{
    TstWalkResult result;
    PkClearLastFault();
    PkSetLastError(0);
    TstMemoryDatabase database(classes, std::move(bytes));
    result.opened = database.Open("fuzz", write ? PkDatabase::kReadWrite : PkDatabase::kReadOnly, 0600, false);
    if (!result.opened) {
        result.openError = PkGetLastError();
        if (const PkException* fault = PkLastFault())
            result.fault = fault->what();
        return result;
    }
    Walker walker(database, result);
    walker.WalkRoots();
    walker.WalkBlocks();
    if (write) {
        walker.Change();
        result.flushed = database.Flush();
    }
    // Faults that the store answered with a refusal (a null new object, a failed flush) are recorded too.
    if (result.fault.empty() && PkLastFault())
        result.fault = PkLastFault()->what();
    database.Close();
    return result;
}

std::vector<std::string> TstUnsoundDatabasesIn(PkClassTable* classes, const std::string& directory)
{
    std::vector<std::string> unsound;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(directory, error)) {
        if (!item.is_regular_file())
            continue;
        auto bytes = std::make_shared<TstMemoryFile::Bytes>(TstReadFile(item.path().string()));
        if (bytes->size() < 4 || (PkReadBe32(bytes->data()) != PkFileStore::kMagic &&
                                  PkReadBe32(bytes->data()) != PkFileStore::kOldMagic))
            continue;
        const TstWalkResult walked = TstWalkDatabase(classes, bytes, false);
        if (!walked.opened || !walked.fault.empty())
            unsound.push_back(item.path().filename().string() + ": " +
                              (walked.opened ? walked.fault : "refused, last error " + std::to_string(walked.openError)));
    }
    return unsound;
}
