// Where the plotter set-up lives and how its text files are written.
//
// Every file is found below the local root, the configuration variable KLOCALROOT: the plot environment
// "ksys/etc/plotEnv.ple", the table files "ksys/etc/<name>" and the post batch files "ksys/bin/<post>.bat".
// Paths are formed within KplmPathMax bytes (the design system's fixed buffers); a longer path is refused,
// never cut. Files are written whole into a temporary file beside the target and renamed over it, so a
// failed save leaves the previous file as it was and reports 0.
//
// Quoted texts escape "\" and '"' with a backslash, as the reader of resource text files expects; reals are
// written in the stream's default form (six significant digits) but always with a "." and never with an
// exponent, so that the reader takes them back as reals.
#pragma once

#include "foundation/k_string.h"

#include <iosfwd>
#include <string>

constexpr int KplmPathMax = 127;

// The value of KLOCALROOT, or null when it is unset or empty.
const char* KplmLocalRoot();
// root + "/ksys/" + sub + "/" + name into out; 1, or 0 (out empty) when root is null or the path would
// be longer than KplmPathMax.
int KplmSysPath(const char* root, const char* sub, const char* name, KString& out);
inline int KplmEtcPath(const char* root, const char* name, KString& out)
{
    return KplmSysPath(root, "etc", name, out);
}
// 1 when path names an existing file (the access test of mode 0).
int KplmFileExists(const char* path);

// A post name as it may stand in file names and environment entries: 1 to 7 bytes, no separator, not
// "." or "..".
int KplmIsValidPostName(const char* name);

// text between double quotes with "\" and '"' escaped.
std::string KplmQuoted(const char* text);
// A real as the files write it: "0.025", "1.0", "0.00005".
std::string KplmRealText(double value);
// The ten banner lines of a set-up file: 65 "#", "#", the product line, "#", "#   " + title, "#", two
// notice lines, "#", 65 "#".
void KplmWriteBanner(std::ostream& out, const char* title);

// Writes text as the whole content of path (temporary file and rename); 1, or 0 when any step failed
// (the previous file then stays untouched).
int KplmSaveText(const char* path, const std::string& text);
// Copies the file at from to the name to in the same way; 1, or 0.
int KplmCopyFile(const char* from, const char* to);
