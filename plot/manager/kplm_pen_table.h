// KplmPenTable: the pens of one plotter, kept in a pen table file (<name>.plp in $KLOCALROOT/ksys/etc,
// resource text syntax): for every pen number the palette number whose colour it draws with and its width.
//
//   PEN 3 {
//   	<pen number>	<palette number>	<width>      one row per pen; the row position is the pen
//   }                                                   number, the first column is not read
//
// A new table holds pens 0 to 1024 of palette 1 and width 0.08. Only the formats HP-GL/2, DSCAN,
// PostScript and GDI keep their pens in a file; the table of any other format has "no file" and is not
// saved. States: built (new, or located) -> loaded on the first operation that needs the pens (a table
// whose file was never located tries again at every operation and keeps its defaults) -> changed by the
// setters -> written on request.
#pragma once

#include "foundation/k_arrays.h"
#include "foundation/k_string.h"
#include "plot/manager/kplm_model.h"
#include "plot/manager/kplm_table_file.h"

#include <iosfwd>

class KplmPenTable {
public:
    static constexpr int kDefaultPens = 1025;

    KplmPenTable(KString fileName, KString plotterName, int formatCode, int isNew);
    KplmPenTable(const KplmPenTable&) = default;
    KplmPenTable& operator=(const KplmPenTable&) = default;

    int EnsureLoaded();
    int IsFound() const { return m_file.found; }
    int HasNoFile() const { return m_file.noFile; }
    int SetFileName(KString name);
    int SetPlotterName(KString name);
    int SetFormatCode(int code);
    int GetFormatCode();

    int SetPaletteNumber(int pen, int palette);
    int SetWidth(int pen, float width);
    int SetPen(int pen, int palette, float width);
    int SetPaletteNumbers(KplmIntArray palettes);   // negative values as 0
    int SetWidths(KFloatArray widths);              // negative widths as 0.08
    KplmIntArray GetPaletteNumbers();
    KFloatArray GetWidths();
    int GetPaletteNumber(int pen, int* palette);
    int GetWidth(int pen, float* width);
    int GetPen(int pen, int* palette, float* width);

    // Finds the file of that name in $KLOCALROOT/ksys/etc; 1 (the path kept), else 0.
    int Locate(KString fileName) { return m_file.Locate(fileName); }
    // Reads the located file; 0 without a located path, else 1 (also without a PEN table).
    int Read();
    // The whole table in the file form; 1.
    int Write(std::ostream& out);

    const KString& Path() const { return m_file.path; }
    const KString& FileName() const { return m_file.fileName; }
    const KString& PlotterName() const { return m_file.plotterName; }

private:
    KplmTableFile m_file;
    KplmIntArray m_palettes;
    KFloatArray m_widths;
};
