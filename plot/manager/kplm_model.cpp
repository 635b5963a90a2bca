// KplmModel: reading and writing the model file, and the setters' rules (see kplm_model.h).
#include "plot/manager/kplm_model.h"

#include "foundation/kio_rsc_file.h"
#include "plot/manager/kplm_files.h"
#include "plot/manager/kplm_format.h"

#include <cstring>
#include <ostream>

namespace {

// Turns a plotter model file into the fields of KplmModel and back, using word lists that pair the
// file's words with the integer codes kept in the fields. The constructor sets up the defaults and
// calls Read, which builds the path and hands the opened file to ReadKeys; an entry that cannot be
// used leaves its field as it was, so the defaults must be in place first. Write produces text
// under the same keys from the current fields. The setters with a limited range report a refused
// value with 0 and leave the field alone.
struct Word {
    const char* text;
    int value;
};

constexpr Word kPlotterTypes[] = {{"pen", 1}, {"colorRaster", 2}, {"monochroRaster", 3}};
constexpr Word kConnections[] = {{"PARALLEL", 1}, {"XonXoff", 2}, {"NETWORK", 3}, {"LAN", 4}};
constexpr Word kOrigins[] = {{"center", 1}, {"lowLeft", 2}, {"upLeft", 3}};
constexpr Word kUnits[] = {{"inch", 1}, {"milli", 2}};
constexpr Word kOkNo[] = {{"no", 0}, {"ok", 1}};
constexpr Word kArcs[] = {{"no", 0}, {"ok", 1}, {"x100", 2}, {"x10", 3}, {"x1", 4}, {"x0.1", 5}, {"x0.01", 6}};
constexpr Word kOnOff[] = {{"off", 0}, {"on", 1}};

// The value of text in a word list; false when it is none of them.
template <std::size_t N>
bool Lookup(const Word (&words)[N], const char* text, int& value)
{
    // The comparison is exact, case included, so "parallel" does not match "PARALLEL". A null text
    // matches nothing, and value is written only on a match, which lets callers pass in a field
    // that already holds its default.
    for (const Word& w : words) {
        if (text != nullptr && std::strcmp(w.text, text) == 0) {
            value = w.value;
            return true;
        }
    }
    return false;
}

// The reverse of Lookup: the word for a code, or otherwise when the list lacks the code. A caller
// passes a substitute word, or nullptr when it wants to leave the entry out.
template <std::size_t N>
const char* NameOf(const Word (&words)[N], int value, const char* otherwise)
{
    for (const Word& w : words) {
        if (w.value == value)
            return w.text;
    }
    return otherwise;
}

// A text entry of the file mapped through a word list into field.
template <std::size_t N>
void ReadWord(KioRscFile& file, const char* key, const Word (&words)[N], int& field)
{
    // The result of the inner Lookup is not needed, since an unknown word leaves field unchanged:
    // "foot" under Unit keeps the default 2 in a fresh model.
    const auto value = file.Lookup(key);
    if (value && value->Kind() == KioRscKindText)
        Lookup(words, value->StringValue(), field);
}

// Null when the table has no cell there. Lookup treats that as an unknown word; the font code
// tests for it before using the text.
const char* CellText(const KioRscTable& table, unsigned row, unsigned column)
{
    const KioRscValue* cell = table.At(row, column);
    return cell != nullptr ? cell->StringValue() : nullptr;
}

void WriteString(std::ostream& out, const char* key, const char* value)
{
    out << key << " : " << KplmQuoted(value) << "\n";
}

} // namespace

KplmModel::KplmModel(KString fileName, KString plotterName, int isNew)
    : m_fileName(fileName), m_plotterName(plotterName)
{
    // Codes 1 to 4 cover the whole of kConnections, so a model whose file has no Conect table
    // offers all four.
    for (int code = 1; code <= 4; ++code)
        m_connections.Add(code);
    // Starting from four zeros means that a Margin table with only two rows sets entries 0 and 1
    // and leaves the other two at 0.
    for (int i = 0; i < 4; ++i)
        m_margins.Add(0);
    // The file is read even when isNew is 1, so an existing one still supplies values; isNew only
    // forces the status. A later direct call of Read returns its result without updating m_status.
    m_status = Read(fileName);
    if (isNew == 1)
        m_status = 1;
}

int KplmModel::Read(KString fileName)
{
    const char* root = KplmLocalRoot();
    if (root == nullptr)
        return 0;
    m_localRoot = root;
    // Only the name used for the path is swapped; m_fileName goes on holding "GDImodel.plm".
    const char* name = fileName == "GDImodel.plm" ? "HPGL2standardA1.plm" : fileName.Text();
    KString path;
    if (!KplmEtcPath(root, name, path) || !KplmFileExists(path.Text()))
        return 0;
    KioRscFile file(path.Text());
    // Starts as success; ReadKeys can only lower it to 0.
    int ok = 1;
    ReadKeys(file, ok);
    return ok;
}

// The keys in the order of the file's description; ok becomes 0 for an unknown connection name.
void KplmModel::ReadKeys(KioRscFile& file, int& ok)
{
    ReadWord(file, "PloterType", kPlotterTypes, m_plotterType);
    // A name that yields no positive code, or the GDI format, leaves the format code alone.
    if (const auto v = file.Lookup("Format"); v && v->Kind() == KioRscKindText) {
        const int code = KplmFormatCode(v->StringValue());
        if (code > 0 && code != KplmFormatGdi)
            m_formatCode = code;
    }
    if (const auto v = file.Lookup("Conect"); v && v->Kind() == KioRscKindTable) {
        const KioRscTable& table = *v->AsTable();
        // The file's list replaces the default four, so an empty table leaves no connections. An
        // unknown name is skipped but later rows are still taken: PARALLEL, OTHER, LAN gives the
        // codes 1 and 4, with ok at 0.
        m_connections.SetSize(0);
        for (unsigned r = 0; r < table.Rows(); ++r) {
            int code = 0;
            if (Lookup(kConnections, CellText(table, r, 0), code))
                m_connections.Add(code);
            else
                ok = 0;
        }
    }
    if (const auto v = file.Lookup("Paper"); v && v->Kind() == KioRscKindText) {
        if (const int code = KplmPaperCode(v->StringValue()); code > 0)
            m_paper = code;
    }
    if (const auto v = file.Lookup("Margin"); v && v->Kind() == KioRscKindTable) {
        const KioRscTable& table = *v->AsTable();
        // Rows past the fourth are ignored, and a missing row or cell keeps the margin it had.
        for (unsigned r = 0; r < 4 && r < table.Rows(); ++r) {
            if (const KioRscValue* cell = table.At(r, 0))
                m_margins[static_cast<int>(r)] = cell->IntValue();
        }
    }
    ReadWord(file, "Origin", kOrigins, m_origin);
    // The narrowing to float gives the value the same precision as one stored by SetMinUnit,
    // although the field is a double.
    if (const auto v = file.Lookup("MinUnit"); v && v->Kind() == KioRscKindReal)
        m_minUnit = static_cast<float>(v->DoubleValue());
    ReadWord(file, "Unit", kUnits, m_unit);
    if (const auto v = file.Lookup("PenMax"); v && v->Kind() == KioRscKindInteger)
        m_penMax = v->IntValue();
    if (const auto v = file.Lookup("PaletteMax"); v && v->Kind() == KioRscKindInteger)
        m_paletteMax = v->IntValue();
    ReadWord(file, "AutoCut", kOkNo, m_autoCut);
    ReadWord(file, "Autolay", kOkNo, m_autolay);
    ReadWord(file, "Merge", kOkNo, m_merge);
    ReadWord(file, "Arc", kArcs, m_arc);
    // Words and numbers share this key: 0 and 1 are the codes of the words, and an integer is
    // stored directly. Write makes the matching split, so a count of 128 goes out as a number and
    // comes back as 128.
    if (const auto v = file.Lookup("Polygon"); v && v->Kind() == KioRscKindText)
        m_polygon = std::strcmp(v->StringValue(), "no") == 0 ? 0 : 1;
    else if (v && v->Kind() == KioRscKindInteger)
        m_polygon = v->IntValue();
    ReadWord(file, "PolygonArc", kOkNo, m_polygonArc);
    ReadWord(file, "RectAngle", kOkNo, m_rectAngle);
    // An absent key switches the font mode off but keeps both font names, while an empty table or
    // a value of another kind leaves all three fields. The names are taken even when the mode is
    // off.
    if (const auto v = file.Lookup("Font"); !v) {
        m_fontMode = 0;
    } else if (v->Kind() == KioRscKindTable && v->AsTable()->Rows() > 0) {
        const KioRscTable& table = *v->AsTable();
        const char* mode = CellText(table, 0, 0);
        m_fontMode = mode != nullptr && std::strcmp(mode, "on") == 0 ? 1 : 0;
        if (const char* font = CellText(table, 0, 1))
            m_singleByteFont = font;
        if (const char* font = CellText(table, 0, 2))
            m_doubleByteFont = font;
    }
    ReadWord(file, "Rotate180", kOnOff, m_rotate180);
}

// The key order differs slightly from ReadKeys (Arc comes after RectAngle here), which does no
// harm because reading looks entries up by key. The result is 1 whatever the state of the stream,
// so a caller learns of a failed write from out itself.
int KplmModel::Write(std::ostream& out) const
{
    KplmWriteBanner(out, "PLOTER MODEL FILE");
    out << "# Type of plotter\n";
    WriteString(out, "PloterType", m_plotterType == 1 ? "pen" : m_plotterType == 2 ? "colorRaster" : "monochroRaster");
    out << "\n# Transfer Format\n";
    const char* format = KplmFormatName(m_formatCode);
    WriteString(out, "Format", format != nullptr ? format : "");
    out << "\n# Connection Status\nConect {\n";
    for (int i = 0; i < m_connections.Count(); ++i) {
        // A code without a word is left out of the table.
        if (const char* name = NameOf(kConnections, m_connections[i], nullptr))
            out << "\t" << name << "\n";
    }
    out << "}\n\n# Maximum Paper Size\n";
    const char* paper = KplmPaperName(m_paper);
    WriteString(out, "Paper", paper != nullptr ? paper : "");
    out << "\n# Margin Size\nMargin {\n";
    for (int i = 0; i < m_margins.Count(); ++i)
        out << "\t" << m_margins[i] << "\n";
    out << "}\n\n# Origin Point\n";
    WriteString(out, "Origin", NameOf(kOrigins, m_origin, ""));
    // The text has to read back as a real, because ReadKeys does not take an integer for this key;
    // plain stream output would print 1.0 as 1.
    out << "\n# Minimum Unit\nMinUnit : " << KplmRealText(m_minUnit) << "\n\n# Plotter Unit\n";
    WriteString(out, "Unit", m_unit == 1 ? "inch" : "milli");
    out << "\n# Maximum Pen Number\nPenMax : " << m_penMax << "\n\n# Maximum Palette Number\nPaletteMax : "
        << m_paletteMax << "\n\n# Auto-Cut Function\n";
    WriteString(out, "AutoCut", m_autoCut == 1 ? "ok" : "no");
    out << "\n# Auto-Layout Function\n";
    WriteString(out, "Autolay", m_autolay == 1 ? "ok" : "no");
    out << "\n# Overlapped Data Drawing Function\n";
    WriteString(out, "Merge", m_merge == 1 ? "ok" : "no");
    out << "\n# Maximum Points of Polygon\n";
    // Code 1 must go out as a word or it would look like a point count of one; from 2 upwards the
    // number itself is written.
    if (m_polygon == 0 || m_polygon == 1)
        WriteString(out, "Polygon", m_polygon == 1 ? "ok" : "no");
    else
        out << "Polygon : " << m_polygon << "\n";
    out << "\n# Arc Data in Polygon\n";
    WriteString(out, "PolygonArc", m_polygonArc == 1 ? "ok" : "no");
    out << "\n# Rectangle Data\n";
    WriteString(out, "RectAngle", m_rectAngle == 1 ? "ok" : "no");
    out << "\n# Arc Data\n";
    WriteString(out, "Arc", NameOf(kArcs, m_arc, "no"));
    // The 3 is the column count: mode and the two font names share one row, which ReadKeys picks
    // up as row 0.
    out << "\n# Font Mode\tswitch\t\t1byte_font\t\t2byte_font\nFont 3 {\n\t" << (m_fontMode == 1 ? "\"on\"" : "\"off\"")
        << "\t" << KplmQuoted(m_singleByteFont.Text()) << "\t" << KplmQuoted(m_doubleByteFont.Text()) << "\n}\n";
    out << "# Rotate 180 Degree\n";
    WriteString(out, "Rotate180", m_rotate180 == 1 ? "on" : "off");
    out << "\n";
    return 1;
}

int KplmModel::SetFileName(KString name)
{
    m_fileName = name;
    return 1;
}

int KplmModel::SetPlotterName(KString name)
{
    m_plotterName = name;
    return 1;
}

namespace {

// Stores value into field when it lies in [low, high]; 1, else 0.
int SetInRange(int& field, int value, int low, int high)
{
    // Both bounds are allowed values, and a refused value leaves field untouched.
    if (value < low || value > high)
        return 0;
    field = value;
    return 1;
}

// The largest 32-bit int, so with it as the upper bound only the lower one can refuse a value.
constexpr int kNoLimit = 0x7fffffff;

} // namespace

int KplmModel::SetPlotterType(int type) { return SetInRange(m_plotterType, type, 1, 3); }
int KplmModel::SetFormatCode(int code)
{
    // The valid codes have gaps, such as from 10 to 20, so SetInRange would let wrong ones
    // through.
    if (!KplmIsFormatCode(code))
        return 0;
    m_formatCode = code;
    return 1;
}
int KplmModel::SetPaper(int paper) { return SetInRange(m_paper, paper, 1, KplmPaperCodeCount); }
int KplmModel::SetOrigin(int origin) { return SetInRange(m_origin, origin, 1, 3); }
int KplmModel::SetMinUnit(float unit)
{
    // Written as a negated comparison so that NaN is refused too; unit < 0.0f would be false for
    // NaN and let it in.
    if (!(unit >= 0.0f))
        return 0;
    m_minUnit = unit;
    return 1;
}
int KplmModel::SetUnit(int unit) { return SetInRange(m_unit, unit, 1, 2); }
int KplmModel::SetPenMax(int value) { return SetInRange(m_penMax, value, 0, kNoLimit); }
int KplmModel::SetPaletteMax(int value) { return SetInRange(m_paletteMax, value, 0, kNoLimit); }
int KplmModel::SetAutoCut(int value) { return SetInRange(m_autoCut, value, 0, 1); }
int KplmModel::SetAutolay(int value) { return SetInRange(m_autolay, value, 0, 1); }
int KplmModel::SetMerge(int value) { return SetInRange(m_merge, value, 0, 1); }
int KplmModel::SetArc(int value) { return SetInRange(m_arc, value, 0, 6); }
int KplmModel::SetPolygon(int value) { return SetInRange(m_polygon, value, 0, kNoLimit); }
int KplmModel::SetPolygonArc(int value) { return SetInRange(m_polygonArc, value, 0, 1); }
int KplmModel::SetRectAngle(int value) { return SetInRange(m_rectAngle, value, 0, 1); }
int KplmModel::SetFontMode(int value) { return SetInRange(m_fontMode, value, 0, 1); }
int KplmModel::SetRotate180(int value) { return SetInRange(m_rotate180, value, 0, 1); }

int KplmModel::SetSingleByteFont(KString font)
{
    m_singleByteFont = font;
    return 1;
}

int KplmModel::SetDoubleByteFont(KString font)
{
    m_doubleByteFont = font;
    return 1;
}

int KplmModel::SetConnections(KplmIntArray codes)
{
    m_connections.SetSize(0);
    // The new list replaces the old one with its order and duplicates kept: 2, 9, 4 is stored as
    // 2, 4, 4.
    for (int i = 0; i < codes.Count(); ++i)
        m_connections.Add(codes[i] >= 1 && codes[i] <= 4 ? codes[i] : 4);
    return 1;
}

int KplmModel::SetMargins(KplmIntArray margins)
{
    // With 5, -3, 0, 7, 9 the stored margins become 5, 0, 0, 7. The result is 1 even when a short
    // array is ignored.
    if (margins.Count() >= 4) {
        for (int i = 0; i < 4; ++i)
            m_margins[i] = margins[i] < 0 ? 0 : margins[i];
    }
    return 1;
}
