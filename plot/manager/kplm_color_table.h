// KplmColorTable: which pen and palette number plot each colour of the board display on one plotter. The
// colour names are the 24 base names (the first 24 colours of the board colour set "KPCB"), then the 128
// user colours "$UserColor1" .. "$UserColor128". A colour table file (<name>.plc in $KLOCALROOT/ksys/etc,
// resource text syntax) holds one table per transfer format, named by the format name:
//
//   HP-GL/2   3   {
//   	"<colour name>"		<pen number>		<palette number>      row position r replaces colour r
//   }
//
// Invariant (after construction, reading and every merge): names, pens and palettes have the same count;
// no name is empty and none occurs twice ignoring case. States as for the pen table: built (with the
// merged names) -> loaded on first use -> changed -> written.
#pragma once

#include "foundation/k_arrays.h"
#include "foundation/k_string.h"
#include "plot/manager/kplm_model.h"

#include <iosfwd>

class KgrColorResource;

class KplmColorTable {
public:
    static constexpr int kBaseNames = 24;
    static constexpr int kColourIndices = 152;   // 24 base colours and 128 user colours

    // Without a resource one is made for the set "KPCB" from the default colour file, and owned.
    KplmColorTable(KString fileName, KString plotterName, KString formatName, KgrColorResource* resource,
                   int isNew);
    ~KplmColorTable();
    KplmColorTable(const KplmColorTable&) = delete;
    // Strings, flags, names and numbers; the colour resource stays the target's.
    KplmColorTable& operator=(const KplmColorTable& other);

    int EnsureLoaded();
    int IsFound() const { return m_found; }
    int IsValid() const { return m_valid; }
    int SetFileName(KString name);
    int SetPlotterName(KString name);
    int SetFormatName(KString name);   // one of the format names of kplm_format.h only
    KString GetFormatName();

    KplmIntArray GetPenNumbers();
    KplmIntArray GetPaletteNumbers();
    int SetPenNumbers(KplmIntArray pens);        // exactly the current count; negatives as 0
    int SetPaletteNumbers(KplmIntArray palettes);
    int GetPenByName(KString name, int* pen);    // names compared upper-cased
    int GetPaletteByName(KString name, int* palette);
    int SetPenByName(KString name, int pen);
    int SetPaletteByName(KString name, int palette);
    int GetNumbersByName(KString name, int* pen, int* palette);   // outs 1 first; 0 unless valid
    int SetNumbersByName(KString name, int pen, int palette);
    // Fills names with the 24 base names; their count.
    int SetBaseNames(KStringArray& names) const;
    // The colour resource's name of colour index (0 to 151) when it has that colour, else empty.
    KString ResourceColorName(int index) const;
    // "$UserColor<n>" for 24 to 151, the resource's name for 0 to 23, else empty.
    KString ColorNameOf(int index) const;
    KStringArray ColorNames();

    int Locate(KString fileName);
    int Read();
    int Write(std::ostream& out);
    int ResetNumbers();
    void MergeColorNames();

    const KString& Path() const { return m_path; }
    const KString& FileName() const { return m_fileName; }
    const KString& PlotterName() const { return m_plotterName; }

private:
    int IndexOfUpper(const KString& name) const;

    KString m_path;
    int m_loaded = 0;
    int m_found = 0;
    int m_valid = 0;
    KString m_formatName;
    KString m_localRoot;
    KString m_fileName;
    KString m_plotterName;
    KplmIntArray m_pens;
    KplmIntArray m_palettes;
    KStringArray m_names;
    KgrColorResource* m_resource = nullptr;
    int m_ownsResource = 0;
};

// 1 when both texts have the same length and equal characters after the ASCII upper-case letters were
// lowered.
int KplmNamesEqualNoCase(const char* a, const char* b);
