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
#include <vector>

class PkClassTable;

struct TstWalkResult {
    bool opened = false;
    std::int32_t openError = 0;   // the store's last error when the open failed
    std::string fault;            // the text of the first fault met (at open or while walking), empty when none
    int objects = 0;              // objects loaded
    bool flushed = false;         // the write pass flushed cleanly
};

TstWalkResult TstWalkDatabase(PkClassTable* classes, std::shared_ptr<TstMemoryFile::Bytes> bytes, bool write);
// Walks, read-only, every database file (a file that starts with a database magic word) that a test left in
// a directory. The files that do not open or walk clean, each as "name: what was met"; empty when all are
// sound. A test that writes files checks them with this when it ends.
std::vector<std::string> TstUnsoundDatabasesIn(PkClassTable* classes, const std::string& directory);
