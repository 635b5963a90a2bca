// A whole file read in pieces on several threads while memory runs out: each allocation of the read fails
// in turn (a helper thread's state), and the read still comes back whole, the pieces without a thread read
// on the calling one.
#include "objectdb/pk_local_file.h"
#include "testing/temp_dir.h"

#include "objectdb/tests/exhaustion/fail_nth_allocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

TEST(LocalFileExhaustion, ReadFromStartIsWholeWhenAThreadFindsNoMemory)
{
    TstTempDir dir;
    std::vector<std::uint8_t> bytes(PkLocalFile::kPieceReadMin + 4099);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 251 + i / 65536);
    std::ofstream(dir.File("f"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    PkLocalFile file;
    ASSERT_TRUE(file.Open(dir.File("f").c_str(), kPkOpenReadOnlyShared, 0));
    std::vector<std::uint8_t> buffer(bytes.size());
    for (long failing = 1;; ++failing) {
        std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
        bool read = false;
        bool met = false;
        {
            const FailNth failure(failing);
            read = file.ReadFromStart(buffer.data(), buffer.size());
            met = failure.Met();
        }
        EXPECT_TRUE(read) << "allocation " << failing << " failed";
        EXPECT_TRUE(buffer == bytes) << "allocation " << failing << " failed";
        if (!met)
            break;
    }
}
