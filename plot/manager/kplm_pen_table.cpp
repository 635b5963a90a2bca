// KplmPenTable: defaults, the file and the setters' rules (see kplm_pen_table.h).
#include "plot/manager/kplm_pen_table.h"

#include "foundation/kio_rsc_file.h"
#include "plot/manager/kplm_files.h"
#include "plot/manager/kplm_format.h"

#include <ostream>

namespace {

// Keeps each pen's palette number and width in two parallel arrays indexed by pen number. The pen
// and format accessors call EnsureLoaded first, so setters change the values read from a located
// file. Until a path has been located, the defaults stand and each such call tries again. Write
// puts the pens out in index order, which Read relies on because it takes the row position as the
// pen number.
constexpr float kDefaultWidth = 0.08f;

} // namespace

KplmPenTable::KplmPenTable(KString fileName, KString plotterName, int formatCode, int isNew)
    : m_file(fileName, plotterName, formatCode, isNew)
{
    for (int pen = 0; pen < kDefaultPens; ++pen) {
        m_palettes.Add(1);
        m_widths.Add(kDefaultWidth);
    }
}

int KplmPenTable::EnsureLoaded()
{
    // A loaded table is not read again here, even after Locate finds another path; Read must then
    // be called directly.
    return m_file.loaded == 1 ? 1 : Read();
}

int KplmPenTable::SetFileName(KString name)
{
    // Changes the name only: the path stays, so Read keeps using the file located before until
    // Locate is called.
    m_file.fileName = name;
    return 1;
}

int KplmPenTable::SetPlotterName(KString name)
{
    m_file.plotterName = name;
    return 1;
}

int KplmPenTable::SetFormatCode(int code)
{
    EnsureLoaded();
    return m_file.SetFormatCode(code) ? 1 : 0;
}

int KplmPenTable::GetFormatCode()
{
    EnsureLoaded();
    return m_file.formatCode;
}

int KplmPenTable::SetPaletteNumber(int pen, int palette)
{
    EnsureLoaded();
    if (pen < 0 || palette < 0)
        return 0;
    m_palettes[pen] = palette;
    return 1;
}

int KplmPenTable::SetWidth(int pen, float width)
{
    EnsureLoaded();
    // The negated test also refuses NaN, which width < 0.0f would let through; zero is accepted.
    if (pen < 0 || !(width >= 0.0f))
        return 0;
    m_widths[pen] = width;
    return 1;
}

int KplmPenTable::SetPen(int pen, int palette, float width)
{
    EnsureLoaded();
    if (pen < 0 || palette < 0 || !(width >= 0.0f))
        return 0;
    m_palettes[pen] = palette;
    m_widths[pen] = width;
    return 1;
}

int KplmPenTable::SetPaletteNumbers(KplmIntArray palettes)
{
    EnsureLoaded();
    // Pens past the end of the given array keep their values: {3, -2} sets pen 0 to 3 and pen 1 to
    // 0 and leaves pen 2 as it was.
    for (int i = 0; i < palettes.Count(); ++i)
        m_palettes[i] = palettes[i] < 0 ? 0 : palettes[i];
    return 1;
}

int KplmPenTable::SetWidths(KFloatArray widths)
{
    EnsureLoaded();
    for (int i = 0; i < widths.Count(); ++i)
        m_widths[i] = widths[i] < 0.0f ? kDefaultWidth : widths[i];
    return 1;
}

KplmIntArray KplmPenTable::GetPaletteNumbers()
{
    EnsureLoaded();
    return m_palettes;
}

KFloatArray KplmPenTable::GetWidths()
{
    EnsureLoaded();
    return m_widths;
}

int KplmPenTable::GetPaletteNumber(int pen, int* palette)
{
    EnsureLoaded();
    if (pen < 0 || pen >= m_palettes.Count())
        return 0;
    *palette = m_palettes[pen];
    return 1;
}

int KplmPenTable::GetWidth(int pen, float* width)
{
    EnsureLoaded();
    if (pen < 0 || pen >= m_widths.Count())
        return 0;
    *width = m_widths[pen];
    return 1;
}

int KplmPenTable::GetPen(int pen, int* palette, float* width)
{
    EnsureLoaded();
    if (pen < 0 || pen >= m_palettes.Count() || pen >= m_widths.Count())
        return 0;
    *palette = m_palettes[pen];
    *width = m_widths[pen];
    return 1;
}

int KplmPenTable::Read()
{
    if (m_file.path.Length() == 0)
        return 0;
    KioRscFile file(m_file.path.Text());
    if (const auto v = file.Lookup("PEN"); v && v->Kind() == KioRscKindTable) {
        const KioRscTable& table = *v->AsTable();
        // A file with 10 rows sets pens 0 to 9; later pens keep what they held.
        for (unsigned r = 0; r < table.Rows(); ++r) {
            const KioRscValue* palette = table.At(r, 1);
            const KioRscValue* width = table.At(r, 2);
            const int pen = static_cast<int>(r);
            // A missing cell counts as 0, not as the defaults 1 and 0.08.
            m_palettes[pen] = palette != nullptr ? palette->IntValue() : 0;
            m_widths[pen] = width != nullptr ? static_cast<float>(width->DoubleValue()) : 0.0f;
        }
    }
    // Set even when no PEN table was found, so the defaults stand and EnsureLoaded does not open
    // the file again.
    m_file.loaded = 1;
    return 1;
}

int KplmPenTable::Write(std::ostream& out)
{
    EnsureLoaded();
    KplmWriteBanner(out, "PLOTER PEN TABLE FILE");
    out << "#     Pen_No : Palette_No : Pen_Width\nPEN 3 {\n";
    // The palette array decides the number of rows; a pen without a width is written with 0.08.
    for (int pen = 0; pen < m_palettes.Count(); ++pen) {
        const float width = pen < m_widths.Count() ? m_widths[pen] : kDefaultWidth;
        out << "\t" << pen << "\t" << m_palettes[pen] << "\t" << KplmRealText(width) << "\n";
    }
    out << "}\n";
    return 1;
}
