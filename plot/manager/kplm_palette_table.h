// KplmPaletteTable: the palette of one plotter, kept in a palette table file (<name>.plt in
// $KLOCALROOT/ksys/etc, resource text syntax): for every palette number the intensities (0..255) of its
// colour, as red, green and blue, and as yellow, magenta, cyan and black. A file holds one of the forms:
//
//   PALETTE  4  {                              PALETTE  5  {
//   	<number>	<red>	<green>	<blue>          	<number>	<yellow>	<magenta>	<cyan>	<black>
//   }                                          }
//
// The row position is the palette number (the first column is not read); a table of another width is
// ignored. The five-column form is written for the DSCAN format only. A new table holds 1025 entries of 0
// in every array. Only HP-GL/2, DSCAN, PostScript and GDI keep their palette in a file. States as for the
// pen table: built -> loaded on first use -> changed -> written.
#pragma once

#include "foundation/k_string.h"
#include "plot/manager/kplm_model.h"
#include "plot/manager/kplm_table_file.h"

#include <iosfwd>

class KplmPaletteTable {
public:
    static constexpr int kDefaultEntries = 1025;
    enum Colour { Red, Green, Blue, Yellow, Magenta, Cyan, Black, ColourCount };

    KplmPaletteTable(KString fileName, KString plotterName, int formatCode, int isNew);
    KplmPaletteTable(const KplmPaletteTable&) = default;
    KplmPaletteTable& operator=(const KplmPaletteTable&) = default;

    int EnsureLoaded();
    int IsFound() const { return m_file.found; }
    int HasNoFile() const { return m_file.noFile; }
    int SetFileName(KString name);
    int SetPlotterName(KString name);
    int SetFormatCode(int code);
    int GetFormatCode();
    // Entries 0 to 1024 of all seven arrays become 0.
    void Clear();

    // The colour family: whole arrays (values outside 0..255 stored as 0) and single entries (the value
    // must lie in 0..255, the number be 0 or more); getters answer within the array's count.
    int SetTable(Colour c, KplmIntArray values);
    KplmIntArray GetTable(Colour c);
    int SetValue(Colour c, int number, int value);
    int GetValue(Colour c, int number, int* value);

    int SetRedTable(KplmIntArray v) { return SetTable(Red, v); }
    int SetGreenTable(KplmIntArray v) { return SetTable(Green, v); }
    int SetBlueTable(KplmIntArray v) { return SetTable(Blue, v); }
    int SetYellowTable(KplmIntArray v) { return SetTable(Yellow, v); }
    int SetMagentaTable(KplmIntArray v) { return SetTable(Magenta, v); }
    int SetCyanTable(KplmIntArray v) { return SetTable(Cyan, v); }
    int SetBlackTable(KplmIntArray v) { return SetTable(Black, v); }
    KplmIntArray GetRedTable() { return GetTable(Red); }
    KplmIntArray GetGreenTable() { return GetTable(Green); }
    KplmIntArray GetBlueTable() { return GetTable(Blue); }
    KplmIntArray GetYellowTable() { return GetTable(Yellow); }
    KplmIntArray GetMagentaTable() { return GetTable(Magenta); }
    KplmIntArray GetCyanTable() { return GetTable(Cyan); }
    KplmIntArray GetBlackTable() { return GetTable(Black); }
    int SetRed(int n, int v) { return SetValue(Red, n, v); }
    int SetGreen(int n, int v) { return SetValue(Green, n, v); }
    int SetBlue(int n, int v) { return SetValue(Blue, n, v); }
    int SetYellow(int n, int v) { return SetValue(Yellow, n, v); }
    int SetMagenta(int n, int v) { return SetValue(Magenta, n, v); }
    int SetCyan(int n, int v) { return SetValue(Cyan, n, v); }
    int SetBlack(int n, int v) { return SetValue(Black, n, v); }
    int GetRed(int n, int* v) { return GetValue(Red, n, v); }
    int GetGreen(int n, int* v) { return GetValue(Green, n, v); }
    int GetBlue(int n, int* v) { return GetValue(Blue, n, v); }
    int GetYellow(int n, int* v) { return GetValue(Yellow, n, v); }
    int GetMagenta(int n, int* v) { return GetValue(Magenta, n, v); }
    int GetCyan(int n, int* v) { return GetValue(Cyan, n, v); }
    int GetBlack(int n, int* v) { return GetValue(Black, n, v); }

    int SetRGB(int number, int red, int green, int blue);
    int SetYMCK(int number, int yellow, int magenta, int cyan, int black);
    int GetRGB(int number, int* red, int* green, int* blue);
    int GetYMCK(int number, int* yellow, int* magenta, int* cyan, int* black);

    int Locate(KString fileName) { return m_file.Locate(fileName); }
    int Read();
    int Write(std::ostream& out);

    const KString& Path() const { return m_file.path; }
    const KString& FileName() const { return m_file.fileName; }
    const KString& PlotterName() const { return m_file.plotterName; }

private:
    KplmTableFile m_file;
    KplmIntArray m_colours[ColourCount];
};
