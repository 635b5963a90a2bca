// KplmTableFile (see kplm_table_file.h).
#include "plot/manager/kplm_table_file.h"

#include "plot/manager/kplm_files.h"
#include "plot/manager/kplm_format.h"

// Ties a table to its file: a new table counts as loaded without a path, while any other is
// located at once and keeps loaded at 0 until its owner reads it.
KplmTableFile::KplmTableFile(KString fileName, KString plotterName, int formatCode, int isNew)
    : fileName(fileName), plotterName(plotterName), formatCode(formatCode)
{
    noFile = KplmFormatKeepsTableFiles(formatCode) ? 0 : 1;   // the code itself is not checked here
    if (isNew == 1) {
        found = 1;
        loaded = 1;
    } else {
        found = Locate(fileName);
    }
}

int KplmTableFile::Locate(KString name)
{
    // Cleared first, so a failed search leaves no earlier path behind; found is not updated here.
    path = "";
    const char* root = KplmLocalRoot();
    if (root == nullptr)
        return 0;
    localRoot = root;
    KString candidate;
    if (!KplmEtcPath(root, name.Text(), candidate) || !KplmFileExists(candidate.Text()))
        return 0;
    path = candidate;
    return 1;
}

bool KplmTableFile::SetFormatCode(int code)
{
    // Checked before either field changes, so formatCode and noFile stay in step.
    if (!KplmIsFormatCode(code))
        return false;
    formatCode = code;
    noFile = KplmFormatKeepsTableFiles(code) ? 0 : 1;
    return true;
}
