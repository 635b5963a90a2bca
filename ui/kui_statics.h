// The UI layer's process-wide objects, made together in a fixed order the first time any of them is
// asked for (the library's load, in effect):
//   1. the hash table of the UI session and its style-file parser (25 buckets asked);
//   2. the hash table of the session's timers (8 asked);
//   3. the current macro recorder, a base KuiMacro;
//   4. the hash table of the style stack (16 asked);
//   5. the list of application windows;
//   6. the process code converter, a LocaleCvt;
//   7. the empty string of the grid control;
//   8. the UI message stream, to which the UI layer writes its error lines.
// The three tables asked the original hash table for 25, 8 and 16 buckets; ours are plain hash sets,
// which start larger and grow by themselves.
// At the process's end the recorder, the window list and the converter are left as they are (they may be
// used by other objects' exit code); Reset, for tests, frees everything and makes a fresh set, so that no
// test sees what another one left behind.
#pragma once

#include "foundation/k_arrays.h"
#include "foundation/k_set.h"
#include "foundation/k_string.h"

#include <cstdint>
#include <memory>
#include <ostream>

class CodeCvt;
class KuiMacro;

struct KuiStatics {
    std::unique_ptr<KSet> sessionTable;
    std::unique_ptr<KSet> timerTable;
    KuiMacro* macro = nullptr;          // the base recorder
    KuiMacro* currentMacro = nullptr;   // an installed recorder (not owned), null for the base one
    std::unique_ptr<KSet> styleStackTable;
    KPtrArray* windows = nullptr;
    CodeCvt* converter = nullptr;
    std::unique_ptr<KString> gridEmptyText;
    std::unique_ptr<std::ostream> messageStream;

    // The statics, made in their order on the first call.
    static KuiStatics& Get();
    // Frees every static and makes a new set in the same order.
    static void Reset();

    KuiStatics();
    ~KuiStatics();
    KuiStatics(const KuiStatics&) = delete;
    KuiStatics& operator=(const KuiStatics&) = delete;

private:
    void MakeAll();
    void FreeAll();
};

// The UI message stream (statics item 8).
std::ostream& KuiMessageStream();
