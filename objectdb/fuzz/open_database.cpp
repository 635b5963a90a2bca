// Fuzz target: a database file of arbitrary bytes is opened read-only and walked (directory, roots, every
// object image the sample classes can read), then opened for writing, changed and flushed. Every fault
// must come out as a refused open or a PkException, never as a crash, a hang or an unbounded allocation.
#include "objectdb/pk_class.h"
#include "testing/database_walker.h"
#include "testing/sample_objects.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static PkClassTable* classes = [] {
        PkClassTable* table = PkClassTable::Create();
        TstRegisterSampleClasses(table);
        return table;
    }();
    const TstMemoryFile::Bytes input(data, data + size);
    TstWalkDatabase(classes, std::make_shared<TstMemoryFile::Bytes>(input), false);
    TstWalkDatabase(classes, std::make_shared<TstMemoryFile::Bytes>(input), true);
    return 0;
}
