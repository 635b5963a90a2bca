// KplmColorTable: the merged colour names, the file and the lookups by name (see kplm_color_table.h).
#include "plot/manager/kplm_color_table.h"

#include "foundation/kio_rsc_file.h"
#include "graphics/kgr_color_resource.h"
#include "plot/manager/kplm_files.h"
#include "plot/manager/kplm_format.h"

#include <cctype>
#include <cstring>
#include <ostream>
#include <string>

namespace {

// Maps colour names to a pen and a palette number through three parallel arrays, where index i of
// m_names, m_pens and m_palettes describes one colour. Construction fills them with the base names
// below and the number 1, merges in the resource and user colours, and looks for the file unless
// the table is new. The file itself is read at the first access through EnsureLoaded; its rows
// overwrite entries by position and are merged again. Lookups by name ignore case, and Write puts
// the arrays out in the row order that Read takes back.
constexpr const char* kBase[KplmColorTable::kBaseNames] = {
    "white",    "red",       "green",         "blue",     "yellow",    "magenta",  "cyan",     "Pink",
    "DeepPink", "Plum",      "Violet",        "MediumPurple1", "SkyBlue", "LightBlue", "honeydew", "SeaGreen1",
    "LimeGreen", "GreenYellow", "LemonChiffon", "Goldenrod", "Gold",   "DarkOrange", "IndianRed1", "black"};

std::string Lowered(const char* text)
{
    std::string out = text != nullptr ? text : "";
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

KString Uppered(const KString& text)
{
    KString out = text;
    out.ToUpper();
    return out;
}

} // namespace

int KplmNamesEqualNoCase(const char* a, const char* b)
{
    a = a != nullptr ? a : "";
    b = b != nullptr ? b : "";
    if (std::strlen(a) != std::strlen(b))
        return 0;
    for (; *a != '\0'; ++a, ++b) {
        const int ca = std::isupper(static_cast<unsigned char>(*a)) ? std::tolower(static_cast<unsigned char>(*a)) : *a;
        const int cb = std::isupper(static_cast<unsigned char>(*b)) ? std::tolower(static_cast<unsigned char>(*b)) : *b;
        if (ca != cb)
            return 0;
    }
    return 1;
}

KplmColorTable::KplmColorTable(KString fileName, KString plotterName, KString formatName,
                               KgrColorResource* resource, int isNew)
    : m_formatName(formatName), m_fileName(fileName), m_plotterName(plotterName), m_resource(resource)
{
    if (m_resource == nullptr) {
        m_resource = new KgrColorResource(nullptr, "KPCB");
        m_ownsResource = 1;
    }
    // The order matters: the numbers are sized from the names, and the merge needs m_resource and
    // all three arrays filled.
    SetBaseNames(m_names);
    ResetNumbers();
    MergeColorNames();
    // A new table counts as loaded, so EnsureLoaded reads no file over it; otherwise only the path
    // is found here and the reading waits for the first use.
    if (isNew == 1) {
        m_found = 1;
        m_loaded = 1;
    } else {
        m_found = Locate(fileName);
    }
}

KplmColorTable::~KplmColorTable()
{
    if (m_ownsResource == 1)
        delete m_resource;
}

KplmColorTable& KplmColorTable::operator=(const KplmColorTable& other)
{
    if (this == &other)
        return *this;
    // m_path and m_loaded travel together, so a copy of a table not yet read reads the file itself
    // on first use. m_resource and m_ownsResource are left out, since two owners would delete the
    // same resource twice.
    m_path = other.m_path;
    m_loaded = other.m_loaded;
    m_found = other.m_found;
    m_valid = other.m_valid;
    m_formatName = other.m_formatName;
    m_localRoot = other.m_localRoot;
    m_fileName = other.m_fileName;
    m_plotterName = other.m_plotterName;
    m_pens = other.m_pens;
    m_palettes = other.m_palettes;
    m_names = other.m_names;
    return *this;
}

int KplmColorTable::EnsureLoaded()
{
    // Without a path Read returns 0 and m_loaded stays 0, so the next access tries again; the
    // methods here ignore that result and work on the merged defaults.
    return m_loaded == 1 ? 1 : Read();
}

int KplmColorTable::SetFileName(KString name)
{
    EnsureLoaded();
    m_fileName = name;
    return 1;
}

int KplmColorTable::SetPlotterName(KString name)
{
    EnsureLoaded();
    m_plotterName = name;
    return 1;
}

int KplmColorTable::SetFormatName(KString name)
{
    // Must come before the change: Read looks the table up under m_formatName, so a later load
    // would take the rows of the new format.
    EnsureLoaded();
    if (KplmFormatCode(name.Text()) < 0)
        return 0;
    m_formatName = name;
    return 1;
}

KString KplmColorTable::GetFormatName()
{
    EnsureLoaded();
    return m_formatName;
}

KplmIntArray KplmColorTable::GetPenNumbers()
{
    EnsureLoaded();
    return m_pens;
}

KplmIntArray KplmColorTable::GetPaletteNumbers()
{
    EnsureLoaded();
    return m_palettes;
}

int KplmColorTable::SetPenNumbers(KplmIntArray pens)
{
    EnsureLoaded();
    // A wrong count changes nothing, which keeps the three arrays parallel. Below, -3 is stored as
    // 0, whereas SetPenByName refuses it and Read turns it into 1.
    if (pens.Count() != m_names.Count())
        return 0;
    for (int i = 0; i < pens.Count(); ++i)
        m_pens[i] = pens[i] < 0 ? 0 : pens[i];
    return 1;
}

int KplmColorTable::SetPaletteNumbers(KplmIntArray palettes)
{
    EnsureLoaded();
    if (palettes.Count() != m_names.Count())
        return 0;
    for (int i = 0; i < palettes.Count(); ++i)
        m_palettes[i] = palettes[i] < 0 ? 0 : palettes[i];
    return 1;
}

int KplmColorTable::IndexOfUpper(const KString& name) const
{
    const KString wanted = Uppered(name);
    for (int i = 0; i < m_names.Count(); ++i) {
        if (Uppered(m_names[i]) == wanted)
            return i;
    }
    return -1;
}

int KplmColorTable::GetPenByName(KString name, int* pen)
{
    EnsureLoaded();
    // *pen is written only on a match, so the caller's value survives an unknown name.
    const int i = IndexOfUpper(name);
    if (i < 0)
        return 0;
    *pen = m_pens[i];
    return 1;
}

int KplmColorTable::GetPaletteByName(KString name, int* palette)
{
    EnsureLoaded();
    const int i = IndexOfUpper(name);
    if (i < 0)
        return 0;
    *palette = m_palettes[i];
    return 1;
}

int KplmColorTable::SetPenByName(KString name, int pen)
{
    EnsureLoaded();
    // A negative pen takes the same way out as an unknown name, index -1, and leaves the table
    // unchanged.
    const int i = pen < 0 ? -1 : IndexOfUpper(name);
    if (i < 0)
        return 0;
    m_pens[i] = pen;
    return 1;
}

int KplmColorTable::SetPaletteByName(KString name, int palette)
{
    EnsureLoaded();
    const int i = palette < 0 ? -1 : IndexOfUpper(name);
    if (i < 0)
        return 0;
    m_palettes[i] = palette;
    return 1;
}

int KplmColorTable::GetNumbersByName(KString name, int* pen, int* palette)
{
    EnsureLoaded();
    *pen = 1;
    *palette = 1;
    if (m_valid != 1)
        return 0;
    for (int i = 0; i < m_names.Count(); ++i) {
        if (KplmNamesEqualNoCase(m_names[i].Text(), name.Text())) {
            *pen = m_pens[i];
            *palette = m_palettes[i];
            return 1;
        }
    }
    return 0;
}

int KplmColorTable::SetNumbersByName(KString name, int pen, int palette)
{
    EnsureLoaded();
    if (pen < 0 || palette < 0)
        return 0;
    for (int i = 0; i < m_names.Count(); ++i) {
        if (KplmNamesEqualNoCase(m_names[i].Text(), name.Text())) {
            m_pens[i] = pen;
            m_palettes[i] = palette;
            return 1;
        }
    }
    return 0;
}

int KplmColorTable::SetBaseNames(KStringArray& names) const
{
    names.SetSize(0);
    for (const char* name : kBase)
        names.AddEmpty() = name;
    return kBaseNames;
}

KString KplmColorTable::ResourceColorName(int index) const
{
    int r = 0, g = 0, b = 0;
    // GetRGB serves only as the test whether the resource has this index; the three components are
    // dropped.
    if (m_resource == nullptr || index < 0 || index >= kColourIndices || !m_resource->GetRGB(index, &r, &g, &b))
        return KString();
    const char* name = m_resource->GetColorName(index);
    return KString(name);
}

KString KplmColorTable::ColorNameOf(int index) const
{
    // Index 24 gives "$UserColor1" and index 151 gives "$UserColor128".
    if (index >= kBaseNames && index < kColourIndices)
        return KString(("$UserColor" + std::to_string(index - kBaseNames + 1)).c_str());
    if (index >= 0 && index < kBaseNames)
        return ResourceColorName(index);
    return KString();
}

KStringArray KplmColorTable::ColorNames()
{
    EnsureLoaded();
    return m_names;
}

int KplmColorTable::ResetNumbers()
{
    m_pens.SetSize(0);
    m_palettes.SetSize(0);
    for (int i = 0; i < m_names.Count(); ++i) {
        m_pens.Add(1);
        m_palettes.Add(1);
    }
    if (m_names.Count() > 0)
        m_valid = 1;
    return m_names.Count();
}

// Renames listed colours to the resource's spelling, appends missing resource and user colours with pen
// and palette 1, then keeps the first of every name (ignoring case) and drops empty names.
void KplmColorTable::MergeColorNames()
{
    // The search below runs over the unchanged m_names while the edits go to these copies. Copies
    // only grow at the end, so an index found in m_names fits them too.
    KStringArray names = m_names;
    KplmIntArray pens = m_pens;
    KplmIntArray palettes = m_palettes;
    for (int i = 0; i < kColourIndices; ++i) {
        const KString candidate = i >= kBaseNames ? ColorNameOf(i) : ResourceColorName(i);
        if (candidate.Length() == 0)
            continue;
        const std::string lowered = Lowered(candidate.Text());
        int found = -1;
        for (int k = 0; k < m_names.Count() && found < 0; ++k) {
            if (Lowered(m_names[k].Text()) == lowered)
                found = k;
        }
        if (found >= 0) {
            names[found] = candidate;
        } else {
            names.AddEmpty() = candidate;
            pens.Add(1);
            palettes.Add(1);
        }
    }
    m_names.SetSize(0);
    m_pens.SetSize(0);
    m_palettes.SetSize(0);
    // Renamed and appended entries may repeat, so the arrays are rebuilt from the first of each
    // name. With "RED", pen 3, at index 0 and "red", pen 1, at index 1, only the entry with pen 3
    // stays.
    for (int i = 0; i < names.Count(); ++i) {
        if (names[i].Length() == 0)
            continue;
        const std::string lowered = Lowered(names[i].Text());
        bool seen = false;
        for (int k = 0; k < m_names.Count() && !seen; ++k)
            seen = Lowered(m_names[k].Text()) == lowered;
        if (seen)
            continue;
        m_names.AddEmpty() = names[i];
        m_pens.Add(i < pens.Count() ? pens[i] : 1);
        m_palettes.Add(i < palettes.Count() ? palettes[i] : 1);
    }
}

int KplmColorTable::Locate(KString fileName)
{
    // Cleared first so that a failed search leaves no old path for Read.
    m_path = "";
    // The root is kept after the first search, so a later change of KLOCALROOT does not reach this
    // object.
    if (m_localRoot.Length() == 0) {
        const char* root = KplmLocalRoot();
        if (root == nullptr)
            return 0;
        m_localRoot = root;
    }
    KString path;
    if (!KplmEtcPath(m_localRoot.Text(), fileName.Text(), path) || !KplmFileExists(path.Text()))
        return 0;
    m_path = path;
    return 1;
}

int KplmColorTable::Read()
{
    if (m_path.Length() == 0)
        return 0;
    KioRscFile file(m_path.Text());
    // When the format name is empty or has no entry in the file, the present arrays stay and the
    // table still counts as loaded.
    if (const auto v = m_formatName.Length() > 0 ? file.Lookup(m_formatName.Text()) : nullptr) {
        m_valid = 1;
        if (v->Kind() == KioRscKindTable) {
            const KioRscTable& table = *v->AsTable();
            for (unsigned r = 0; r < table.Rows(); ++r) {
                const int i = static_cast<int>(r);
                const KioRscValue* name = table.At(r, 0);
                const KioRscValue* pen = table.At(r, 1);
                const KioRscValue* palette = table.At(r, 2);
                // A missing name becomes empty, and the merge then drops the row with its numbers.
                m_names[i] = name != nullptr ? name->StringValue() : "";
                const int p = pen != nullptr ? pen->IntValue() : 1;
                const int q = palette != nullptr ? palette->IntValue() : 1;
                m_pens[i] = p < 0 ? 1 : p;
                m_palettes[i] = q < 0 ? 1 : q;
            }
        }
    }
    // Rows can repeat or displace default names; the merge restores the invariant and appends
    // displaced resource and user colours again with pen and palette 1.
    MergeColorNames();
    m_loaded = 1;
    return 1;
}

int KplmColorTable::Write(std::ostream& out)
{
    // Loads first, or a table not used yet would be written with its defaults instead of the
    // numbers in its file.
    EnsureLoaded();
    KplmWriteBanner(out, "PLOTER COLOR TABLE FILE");
    out << "#\tColor :     Pen_No     : Palette_No\n";
    if (m_formatName.Length() == 0)
        return 1;   // a table without a format name has no key under which it could be read back
    out << m_formatName << "   3   {\n";
    for (int i = 0; i < m_names.Count(); ++i)
        out << "\t" << KplmQuoted(m_names[i].Text()) << "\t\t" << m_pens[i] << "\t\t" << m_palettes[i] << "\n";
    out << "}\n";
    return 1;
}
