// KplmModel: a plotter model read from a model file (<name>.plm in $KLOCALROOT/ksys/etc, resource text
// syntax): the kind of plotter, its transfer format, connections, largest paper, margins, origin, units,
// pen and palette limits, which figure data it accepts, its fonts and whether it turns the plot by 180
// degrees. The file is read once at construction; the setters change single fields and Write gives the
// whole file back. A file named "GDImodel.plm" is never read itself: "HPGL2standardA1.plm" stands in.
//
// Keys of the file and the values they take (an absent key, or a value of another kind or outside the
// list, leaves the field):
//   PloterType  text   pen 1, colorRaster 2, monochroRaster 3
//   Format      text   the format names of kplm_format.h without "GDI"
//   Conect      table  one column of PARALLEL 1, XonXoff 2, NETWORK 3, LAN 4 (another name fails the read)
//   Paper       text   A0 .. E (codes 1 .. 15)
//   Margin      table  one column, four integers
//   Origin      text   center 1, lowLeft 2, upLeft 3
//   MinUnit     real   (an integer is not taken)
//   Unit        text   inch 1, milli 2
//   PenMax, PaletteMax              integer
//   AutoCut, Autolay, Merge, PolygonArc, RectAngle    text  ok 1, no 0
//   Arc         text   no 0, ok 1, x100 2, x10 3, x1 4, x0.1 5, x0.01 6
//   Polygon     text "no" 0, any other text 1; or an integer point count
//   Font        table of 3 columns, row 0: on/off, single-byte font, double-byte font (absent: font mode 0)
//   Rotate180   text   off 0, on 1
#pragma once

#include "foundation/k_arrays.h"
#include "foundation/k_string.h"

#include <cstdint>
#include <iosfwd>

using KplmIntArray = KArray<std::int32_t>;

class KplmModel {
public:
    // The defaults, then the file; the status is the read's result, or 1 for a new model.
    KplmModel(KString fileName, KString plotterName, int isNew);
    KplmModel(const KplmModel&) = default;
    KplmModel& operator=(const KplmModel&) = default;

    int GetStatus() const { return m_status; }
    // Reads the model file of that name; 1, or 0 when KLOCALROOT is unset, the file is missing or a
    // connection name is unknown (the fields read so far stay).
    int Read(KString fileName);
    // The whole model in the file form; 1.
    int Write(std::ostream& out) const;
    KplmModel* Clone() const { return new KplmModel(*this); }

    int SetFileName(KString name);
    int SetPlotterName(KString name);
    const KString& FileName() const { return m_fileName; }
    const KString& PlotterName() const { return m_plotterName; }

    int GetPlotterType() const { return m_plotterType; }
    int SetPlotterType(int type);          // 1, 2 or 3
    int GetFormatCode() const { return m_formatCode; }
    int SetFormatCode(int code);           // 1 to 10, 20, 30 or 100
    int GetPaper() const { return m_paper; }
    int SetPaper(int paper);               // 1 to 15
    int GetOrigin() const { return m_origin; }
    int SetOrigin(int origin);             // 1, 2 or 3
    float GetMinUnit() const { return static_cast<float>(m_minUnit); }
    int SetMinUnit(float unit);            // 0 or more
    int GetUnit() const { return m_unit; }
    int SetUnit(int unit);                 // 1 or 2
    int GetPenMax() const { return m_penMax; }
    int SetPenMax(int value);              // 0 or more
    int GetPaletteMax() const { return m_paletteMax; }
    int SetPaletteMax(int value);          // 0 or more
    int GetAutoCut() const { return m_autoCut; }
    int SetAutoCut(int value);             // 0 or 1
    int GetAutolay() const { return m_autolay; }
    int SetAutolay(int value);
    int GetMerge() const { return m_merge; }
    int SetMerge(int value);
    int GetArc() const { return m_arc; }
    int SetArc(int value);                 // 0 to 6
    int GetPolygon() const { return m_polygon; }
    int SetPolygon(int value);             // 0 or more
    int GetPolygonArc() const { return m_polygonArc; }
    int SetPolygonArc(int value);
    int GetRectAngle() const { return m_rectAngle; }
    int SetRectAngle(int value);
    int GetFontMode() const { return m_fontMode; }
    int SetFontMode(int value);
    KString GetSingleByteFont() const { return m_singleByteFont; }
    int SetSingleByteFont(KString font);
    KString GetDoubleByteFont() const { return m_doubleByteFont; }
    int SetDoubleByteFont(KString font);
    int GetRotate180() const { return m_rotate180; }
    int SetRotate180(int value);

    // Codes outside 1 to 4 are stored as 4; 1.
    int SetConnections(KplmIntArray codes);
    KplmIntArray GetConnections() const { return m_connections; }
    // The first four values of an array that holds at least four, negatives as 0 (a shorter array changes
    // nothing); 1.
    int SetMargins(KplmIntArray margins);
    KplmIntArray GetMargins() const { return m_margins; }

private:
    void ReadKeys(class KioRscFile& file, int& ok);

    int m_status = 1;
    KString m_localRoot;
    KString m_fileName;
    KString m_plotterName;
    int m_plotterType = 1;
    int m_formatCode = 1;
    KplmIntArray m_connections;
    int m_paper = 2;
    KplmIntArray m_margins;
    int m_origin = 2;
    double m_minUnit = 0.025f;   // kept at float precision
    int m_unit = 2;
    int m_penMax = 16;
    int m_paletteMax = 0;
    int m_autoCut = 0;
    int m_autolay = 0;
    int m_merge = 0;
    int m_arc = 1;
    int m_polygon = 0;
    int m_polygonArc = 0;
    int m_rectAngle = 1;
    int m_fontMode = 0;
    KString m_singleByteFont{"Courier"};
    KString m_doubleByteFont{"Ryumin-Light-H"};
    int m_rotate180 = 0;
};
