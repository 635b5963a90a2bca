// A home folder of the benchmark's own: programs that start the toolkit read and write settings files in
// $HOME, and a benchmark must neither change the user's files nor be timed against them. The folder is
// made once per process (removed at its end) and HOME names it from then on, as the tests' HOME does.
#pragma once

#include <cstdlib>

#include "testing/temp_dir.h"

namespace bench {

inline void UseTemporaryHome()
{
    static TstTempDir home;
    setenv("HOME", home.Path().c_str(), 1);
}

}  // namespace bench
