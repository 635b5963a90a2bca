// KbrdRscReader: the common reader of the board-family resource files (board.rsc, vecfonttbl.rsc): one
// open .rsc file and typed look-ups of its entries, in which the text "-" means "no value".
//
// Results of the getters and converters:  0 missing or of another kind,  1 "-" (output untouched),
// 2 output set.
#pragma once

#include "foundation/k_string.h"
#include "foundation/kio_rsc_file.h"

#include <memory>

class KbrdRscReader {
public:
    KbrdRscReader() = default;
    virtual ~KbrdRscReader();
    KbrdRscReader(const KbrdRscReader&) = delete;
    KbrdRscReader& operator=(const KbrdRscReader&) = delete;

    // Opens a file (a missing one gives a reader whose look-ups find nothing): 1, or 0 when one is open.
    int Open(const char* path);
    // $HOME or the variable's value with `relative` appended; 0 for a null argument.
    int OpenAtHome(const char* relative);
    int OpenAtVariable(const char* variable, const char* relative);
    // 1 after closing the open file, 0 when none was open.
    int Close();
    bool IsOpen() const { return file_ != nullptr; }

    // The table named `name`, whose value is handed to the caller through `value`; null when the entry is
    // missing or not a table.
    KioRscTable* LookupTable(const char* name, std::unique_ptr<KioRscValue>* value);
    std::unique_ptr<KioRscValue> Lookup(const char* name);

    int GetInt(const char* name, std::int32_t* out);
    int GetReal(const char* name, double* out);
    int GetString(const char* name, KString* out);
    int GetOnOff(const char* name, std::int32_t* out);

private:
    std::unique_ptr<KioRscFile> file_;
};

// Converters on a value already looked up (null: 0).
int KbrdIsDashValue(const KioRscValue* value);
int KbrdGetIntOrDash(const KioRscValue* value, std::int32_t* out);
int KbrdGetRealOrDash(const KioRscValue* value, double* out);
int KbrdGetStringOrDash(const KioRscValue* value, KString* out);
int KbrdGetOnOffOrDash(const KioRscValue* value, std::int32_t* out);
