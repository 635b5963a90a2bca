// KplmTableFile: what a pen table and a palette table keep about their file: the file name and the path
// found for it below $KLOCALROOT/ksys/etc, whether it was found and loaded, the plotter and the format
// code, and whether the format keeps such tables in files at all ("no file": only HP-GL/2, DSCAN,
// PostScript and GDI do).
#pragma once

#include "foundation/k_string.h"

struct KplmTableFile {
    // The names and the format; a new table counts as found and loaded, another one is located at once.
    KplmTableFile(KString fileName, KString plotterName, int formatCode, int isNew);

    // Finds the file of that name; 1 (its path kept), else 0 (no path).
    int Locate(KString name);
    // Takes a format code of the table of kplm_format.h and its no-file flag; false for another code.
    bool SetFormatCode(int code);

    KString path;
    int loaded = 0;
    int found = 0;
    int noFile = 0;
    KString localRoot;
    KString fileName;
    KString plotterName;
    int formatCode = 0;
};
