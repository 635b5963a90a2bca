// The UI layer's process-wide objects of this share, made together the first time any of them is asked
// for (the library's load, in effect), in the order the layer's statics are made:
//   the current macro recorder, a base KuiMacro (after the session's style and timer tables);
//   the process code converter, a LocaleCvt (after the style stack's table and the window list);
//   the UI message stream, to which the UI layer writes its error lines (after the grid's empty text).
// The tables, the window list and the grid's text belong to the UI session and the grid, which make
// them with their owners. At the process's end the recorder and the converter are left as they are
// (other objects' exit code may still use them); Reset, for tests, frees everything and makes a fresh
// set, so that no test sees what another one left behind.
#pragma once

#include <memory>
#include <ostream>

class CodeCvt;
class KuiMacro;

struct KuiStatics {
    KuiMacro* macro = nullptr;          // the base recorder
    KuiMacro* currentMacro = nullptr;   // an installed recorder (not owned), null for the base one
    CodeCvt* converter = nullptr;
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

// The UI message stream.
std::ostream& KuiMessageStream();
