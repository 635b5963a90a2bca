// TstWalkDatabase: opens a database held in memory and touches everything in it: every root, every object
// of every block that has a record, and the objects the sample classes reference. With `write` it then
// changes, deletes and creates objects and flushes. Used by the fuzz target and by the test of the damaged
// files; it catches the store's faults and reports the first one, so a damaged file must end in a clean
// refusal, never a crash, a hang or an allocation the file cannot justify.
#pragma once

#include "testing/memory_file.h"

#include <cstdint>
#include <memory>
#include <string>

class PkClassTable;

struct TstWalkResult {
    bool opened = false;
    std::int32_t openError = 0;   // the store's last error when the open failed
    std::string fault;            // the text of the first fault met (at open or while walking), empty when none
    int objects = 0;              // objects loaded
    bool flushed = false;         // the write pass flushed cleanly
};

TstWalkResult TstWalkDatabase(PkClassTable* classes, std::shared_ptr<TstMemoryFile::Bytes> bytes, bool write);
