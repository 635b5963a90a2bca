// User fonts from userfont.rsc: reading the table's rows and registering their font files.
#include "geometry/kgeo_user_font_table.h"

#include <cstring>

#include "foundation/k_config.h"
#include "foundation/k_path_name.h"
#include "geometry/kgeo_font_table.h"

namespace {

// Turns rows of a resource table into font files registered under their numbers. Load keeps the
// file, the value found in it and a table view of that value, and the row readers use them until
// Close. RowNumber, RowName and RowPath build on one another, each adding a check. Register needs
// a table loaded beforehand, while RegisterAll loads and closes by itself; both register a font
// only after its file has been found.
constexpr const char* kTableName = "UserFontDefinition";
constexpr const char* kUserFontDirectory = "/font/user";
constexpr const char* kFontExtension = ".vec";

// A resource entry given as "-" means no value.
bool isDashValue(const KioRscValue* value)
{
    const char* text = value ? value->StringValue() : nullptr;
    return text && std::strcmp(text, "-") == 0;
}

// A font name must stay inside the user-font directory.
bool isPlainFileName(const KString& name)
{
    // An empty name is refused as well, since it leaves no file name to build a path from.
    return name.Length() > 0 && !std::strchr(name.Text(), '/') && !std::strchr(name.Text(), '\\');
}

KString fontPathOf(const KString& name)
{
    KPathName path(kUserFontDirectory);
    path /= name.Text();
    path.Append(kFontExtension);
    return path;
}

}  // namespace

void KgeoUserFontTable::Close()
{
    // The view goes first because it points into the value; the file is released last.
    m_table = nullptr;
    m_value.reset();
    m_file.reset();
}

bool KgeoUserFontTable::OpenAndFind(const char* root, const char* below)
{
    m_table = nullptr;
    m_value.reset();
    m_file.reset();
    if (!root)
        return false;
    const KPathName path(root, below);
    m_file = std::make_unique<KioRscFile>(path.Text());
    m_value = m_file->Lookup(kTableName);
    // A file without the entry, or with an entry that gives no table, counts as not found, so Load
    // goes on to the next place.
    m_table = m_value ? m_value->AsTable() : nullptr;
    return m_table != nullptr;
}

int KgeoUserFontTable::Load()
{
    Close();
    if (OpenAndFind(KGetConfigVar("MT6_PROJECT_ROOT"), "local/ksys/info/userfont.rsc"))
        return 1;
    if (OpenAndFind(KGetConfigVar("KLOCALROOT"), "ksys/info/userfont.rsc"))
        return 1;
    Close();
    return 0;
}

// *text is written only when the answer is 2, so callers must test for 2 before they use it.
int KgeoUserFontTable::StringValue(const KioRscValue* value, KString* text)
{
    if (isDashValue(value))
        return 1;
    if (!value)
        return 0;
    const int kind = value->Kind();
    if (kind != KioRscKindText && kind != KioRscKindInteger && kind != KioRscKindReal)
        return 0;
    text->Assign(value->StringValue());
    return 2;
}

int KgeoUserFontTable::RowNumber(int row, int* number) const
{
    if (!m_table || row < 0 || static_cast<unsigned>(row) >= m_table->Rows())
        return 0;
    const KioRscValue* value = m_table->At(static_cast<unsigned>(row), 0);
    if (isDashValue(value))
        return 1;
    if (!value || value->Kind() != KioRscKindInteger)
        return 0;
    *number = value->IntValue();
    return 2;
}

int KgeoUserFontTable::RowName(int row, int* number, KString* name) const
{
    // A "-" in column 0 answers 1 and drops the row here too, because *number is not set in that
    // case.
    if (RowNumber(row, number) != 2)
        return 0;
    return StringValue(m_table->At(static_cast<unsigned>(row), 1), name) == 2 ? 1 : 0;
}

int KgeoUserFontTable::RowPath(int row, int* number, KString* path) const
{
    KString name;
    if (!RowName(row, number, &name) || !isPlainFileName(name))
        return 0;
    *path = fontPathOf(name);
    return 1;
}

int KgeoUserFontTable::Register(int mode, const char* name, int number)
{
    if (!m_table)
        return 0;
    for (unsigned row = 0; row < m_table->Rows(); ++row) {
        int rowNumber = 0;
        KString rowName;
        if (!RowName(static_cast<int>(row), &rowNumber, &rowName))
            continue;
        // Numbers are compared by their low 16 bits: a row numbered 65537 matches a request for 1,
        // yet it is registered under its full number.
        if ((mode == kByName && (!name || std::strcmp(rowName.Text(), name) != 0))
            || (mode == kByNumber && static_cast<std::int16_t>(rowNumber) != static_cast<std::int16_t>(number))
            || !isPlainFileName(rowName))
            continue;
        const KString path = fontPathOf(rowName);
        if (!KgeoFindFontFile(path.Text(), nullptr))
            continue;
        KgeoFontTable::Instance().Register(path.Text(), rowNumber);
        if (mode != kAllRows)
            return 1;
    }
    return mode == kAllRows ? 1 : 0;
}

int KgeoUserFontTable::RegisterAll(int* missingCount, KShortArray* missingNumbers, KStringArray* missingNames)
{
    *missingCount = 0;
    if (!Load())
        return 1;
    int answer = 1;
    for (unsigned row = 0; row < m_table->Rows(); ++row) {
        int number = 0;
        KString name, path;
        // A row numbered 0, or without a usable number and name, is passed over: it is neither
        // registered nor listed as missing.
        if (!RowName(static_cast<int>(row), &number, &name) || number == 0)
            continue;
        if (RowPath(static_cast<int>(row), &number, &path) && KgeoFindFontFile(path.Text(), nullptr)) {
            KgeoFontTable::Instance().Register(path.Text(), number);
            continue;
        }
        // Both lists are filled at the same index, so equal positions describe one row; the number
        // is cut to 16 bits here.
        missingNumbers->ElementAt(*missingCount) = static_cast<std::int16_t>(number);
        missingNames->ElementAt(*missingCount) = name;
        ++*missingCount;
        answer = 0;
    }
    Close();
    return answer;
}
