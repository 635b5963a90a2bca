// Fuzz target: a comment file written by someone else. The bytes are read as the comment store reads a
// file, written back, and read again: whatever the bytes, reading must neither crash nor hang, and what
// this viewer writes must read back as the same comments (escapes keep every field in its place).
#include "viewer/core/cam/kcam_msg_db.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    KcamMsgDB store;
    store.ReadBytes(std::string(reinterpret_cast<const char*>(data), size));
    const std::string written = store.FileBytes();
    KcamMsgDB again;
    again.ReadBytes(written);
    if (again.FileBytes() != written)
        std::abort();
    return 0;
}
