// KplmPaletteTable: defaults, the file and the setters' rules (see kplm_palette_table.h).
#include "plot/manager/kplm_palette_table.h"

#include "foundation/kio_rsc_file.h"
#include "plot/manager/kplm_files.h"
#include "plot/manager/kplm_format.h"

#include <initializer_list>
#include <ostream>

namespace {

// Keeps seven parallel intensity arrays, one for each colour and indexed by palette number, and
// moves them between memory and the palette table file. The constructor only fills in zeros; the
// accessors and Write call EnsureLoaded first, which runs Read until it has succeeded once.
// Loading before a change matters, because a later Read would overwrite the changed entries. RGB
// and YMCK values are independent: nothing converts one into the other, and the format code
// decides which set Write puts out.
bool IsIntensity(int v)
{
    return v >= 0 && v <= 255;
}

} // namespace

KplmPaletteTable::KplmPaletteTable(KString fileName, KString plotterName, int formatCode, int isNew)
    : m_file(fileName, plotterName, formatCode, isNew)
{
    Clear();
}

int KplmPaletteTable::EnsureLoaded()
{
    // A failed Read leaves loaded unset, so the next access tries again. Callers ignore the result
    // and carry on with the values in memory.
    return m_file.loaded == 1 ? 1 : Read();
}

int KplmPaletteTable::SetFileName(KString name)
{
    m_file.fileName = name;
    return 1;
}

int KplmPaletteTable::SetPlotterName(KString name)
{
    m_file.plotterName = name;
    return 1;
}

int KplmPaletteTable::SetFormatCode(int code)
{
    EnsureLoaded();
    return m_file.SetFormatCode(code) ? 1 : 0;
}

int KplmPaletteTable::GetFormatCode()
{
    EnsureLoaded();
    return m_file.formatCode;
}

void KplmPaletteTable::Clear()
{
    for (KplmIntArray& a : m_colours) {
        // Assigning by index also gives the arrays of a new table their length, since they start
        // out empty.
        for (int i = 0; i < kDefaultEntries; ++i)
            a[i] = 0;
    }
}

int KplmPaletteTable::SetTable(Colour c, KplmIntArray values)
{
    EnsureLoaded();
    // Entries beyond the end of values keep what they held; the array is not shortened.
    for (int i = 0; i < values.Count(); ++i)
        m_colours[c][i] = IsIntensity(values[i]) ? values[i] : 0;
    return 1;
}

KplmIntArray KplmPaletteTable::GetTable(Colour c)
{
    EnsureLoaded();
    return m_colours[c];
}

int KplmPaletteTable::SetValue(Colour c, int number, int value)
{
    EnsureLoaded();
    if (number < 0 || !IsIntensity(value))
        return 0;
    m_colours[c][number] = value;
    return 1;
}

int KplmPaletteTable::GetValue(Colour c, int number, int* value)
{
    EnsureLoaded();
    if (number < 0 || number >= m_colours[c].Count())
        return 0;
    *value = m_colours[c][number];
    return 1;
}

int KplmPaletteTable::SetRGB(int number, int red, int green, int blue)
{
    EnsureLoaded();
    // All values are checked before the first store, so a refused call changes none of the three
    // arrays.
    if (number < 0 || !IsIntensity(red) || !IsIntensity(green) || !IsIntensity(blue))
        return 0;
    m_colours[Red][number] = red;
    m_colours[Green][number] = green;
    m_colours[Blue][number] = blue;
    return 1;
}

int KplmPaletteTable::SetYMCK(int number, int yellow, int magenta, int cyan, int black)
{
    EnsureLoaded();
    if (number < 0 || !IsIntensity(yellow) || !IsIntensity(magenta) || !IsIntensity(cyan) || !IsIntensity(black))
        return 0;
    m_colours[Yellow][number] = yellow;
    m_colours[Magenta][number] = magenta;
    m_colours[Cyan][number] = cyan;
    m_colours[Black][number] = black;
    return 1;
}

int KplmPaletteTable::GetRGB(int number, int* red, int* green, int* blue)
{
    EnsureLoaded();
    // The arrays can differ in length, because SetValue extends just one: after SetRed(2000, 5) on
    // a default table, GetRGB(2000) still returns 0. Checking first leaves the outputs untouched
    // on failure.
    for (Colour c : {Red, Green, Blue}) {
        if (number < 0 || number >= m_colours[c].Count())
            return 0;
    }
    *red = m_colours[Red][number];
    *green = m_colours[Green][number];
    *blue = m_colours[Blue][number];
    return 1;
}

int KplmPaletteTable::GetYMCK(int number, int* yellow, int* magenta, int* cyan, int* black)
{
    EnsureLoaded();
    for (Colour c : {Yellow, Magenta, Cyan, Black}) {
        if (number < 0 || number >= m_colours[c].Count())
            return 0;
    }
    *yellow = m_colours[Yellow][number];
    *magenta = m_colours[Magenta][number];
    *cyan = m_colours[Cyan][number];
    *black = m_colours[Black][number];
    return 1;
}

int KplmPaletteTable::Read()
{
    // Must not call the accessors, which would come back here through EnsureLoaded while loaded is
    // still unset.
    if (m_file.path.Length() == 0)
        return 0;
    KioRscFile file(m_file.path.Text());
    if (const auto v = file.Lookup("PALETTE"); v && v->Kind() == KioRscKindTable) {
        const KioRscTable& table = *v->AsTable();
        // The column count selects the form, and any other width gives count 0, so no cell is
        // read. Adding k to first relies on the order of the Colour enum: in a five-column table k
        // = 2 takes column 3 into Cyan.
        const Colour first = table.Columns() == 4 ? Red : Yellow;
        const int count = table.Columns() == 4 ? 3 : table.Columns() == 5 ? 4 : 0;
        for (unsigned r = 0; r < table.Rows(); ++r) {
            for (int k = 0; k < count; ++k) {
                const KioRscValue* cell = table.At(r, static_cast<unsigned>(k + 1));
                m_colours[first + k][static_cast<int>(r)] = cell != nullptr ? cell->IntValue() : 0;
            }
        }
    }
    // Set even when there was no usable PALETTE table; the zeros then count as the loaded palette.
    m_file.loaded = 1;
    return 1;
}

int KplmPaletteTable::Write(std::ostream& out)
{
    EnsureLoaded();
    KplmWriteBanner(out, "PLOTER PALETTE TABLE FILE");
    // The number after PALETTE must match the columns written below, because Read chooses the
    // colour set by it.
    const bool ymck = m_file.formatCode == KplmFormatDscan;
    if (ymck)
        out << "#      Pen_No  :  Yellow  :  Masenta  :  Cyan  :  Black\nPALETTE  5  {\n";
    else
        out << "#      Pen_No  :  Red  :  Green  :  Blue\nPALETTE  4  {\n";
    const Colour first = ymck ? Yellow : Red;
    const int count = ymck ? 4 : 3;
    // The first colour's length sets the number of rows, and a shorter array is filled up with 0.
    for (int n = 0; n < m_colours[first].Count(); ++n) {
        out << "\t" << n;
        for (int k = 0; k < count; ++k) {
            const KplmIntArray& a = m_colours[first + k];
            out << "\t" << (n < a.Count() ? a[n] : 0);
        }
        out << "\n";
    }
    out << "}\n";
    return 1;
}
