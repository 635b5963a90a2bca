// The codes that every record of the plotter set-up shares: the format code that names a plotter's
// transfer format (plotter definitions, models, pen, palette and colour tables) and the paper code of a
// model's largest paper (also of a printer record and of the plot core's paper cap).
//
// Format codes: 1 "HP-GL", 2 "HP-GL/2", 3 "907HCBS", 4 "CHCBS", 5 "CHCBS_NS", 6 "DSCAN", 7 "drastem",
// 8 "VCGL", 9 "LIPS", 10 "PostScript", 20 "DISPLAY", 30 "GDI" (a printer of the system), 100 "Xwind".
// Names compare case-sensitively. Paper codes: 1 A0 .. 5 A4, 6 B1 .. 10 B5, 11 A .. 15 E.
#pragma once

enum : int {
    KplmFormatHpgl = 1,
    KplmFormatHpgl2 = 2,
    KplmFormatDscan = 6,
    KplmFormatLips = 9,
    KplmFormatPostScript = 10,
    KplmFormatDisplay = 20,
    KplmFormatGdi = 30,
    KplmFormatXwind = 100,
};

// The name of a format code, or null for a code that is not used.
const char* KplmFormatName(int code);
// The code of a format name (exact comparison), or -1.
int KplmFormatCode(const char* name);
// 1 for the codes of the table above.
int KplmIsFormatCode(int code);
// 1 when pen and palette tables of the format are kept in files (HP-GL/2, DSCAN, PostScript, GDI).
int KplmFormatKeepsTableFiles(int code);

constexpr int KplmPaperCodeCount = 15;
// "A0" .. "E" for the codes 1 to 15, else null.
const char* KplmPaperName(int code);
// The code of a paper name (exact comparison), or 0.
int KplmPaperCode(const char* name);
