// The placement store, its file and the docking of a panel into a site.
#include "toolkit/qt/ktk_map_separate_info.h"

#include "foundation/k_config.h"
#include "foundation/kio_replace_file.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_panel.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// A file that exists but will not open is tried this often, then treated as absent.
constexpr int kOpenAttempts = 3;

// Lets FilePtr close the file on every way out of a scope; unique_ptr does not call it for a null
// pointer.
struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, CloseFile>;

FilePtr openForReading(const std::string& path)
{
    for (int i = 0; i < kOpenAttempts; ++i) {
        if (std::FILE* f = std::fopen(path.c_str(), "r"))
            return FilePtr(f);
        // A missing file ends the attempts at once; any other error is tried again without a
        // pause.
        if (errno == ENOENT)
            break;
    }
    return nullptr;
}

// Every line of the file, without its line end.
std::vector<std::string> readLines(std::FILE* f)
{
    std::vector<std::string> lines;
    std::string line;
    // An int rather than a char, so that EOF stays distinct from a byte of value 255.
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    // A last line without a line feed still counts, while a file ending in one yields no extra
    // empty line.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// A decimal int32 with nothing after it.
bool readInt(const std::string& text, int& value)
{
    // strtol reports overflow only by setting errno and never clears it, so an old ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test because strtol would stop at its end and pass it as 0. The int
    // limits matter where long is wider than int. So "-5" is accepted and "12x" is not.
    if (text.empty() || *end != '\0' || errno == ERANGE || n < INT32_MIN || n > INT32_MAX)
        return false;
    value = static_cast<int>(n);
    return true;
}

// Names and targets are single fields of the line: a blank, another white-space character or a backslash
// inside one is written as a backslash and three octal digits ("Tool Bar" as Tool\040Bar), so a name
// without them is written as it stands and every older file reads the same.
bool needsEscape(char c) { return c == '\\' || std::isspace(static_cast<unsigned char>(c)); }

std::string escapeField(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (needsEscape(*p)) {
            // Room for the backslash, three digits and the terminator. The unsigned cast below
            // keeps bytes above 127 within three digits.
            char code[5];
            std::snprintf(code, sizeof code, "\\%03o", static_cast<unsigned char>(*p));
            out += code;
        } else {
            out += *p;
        }
    }
    return out;
}

bool isOctal(char c) { return c >= '0' && c <= '7'; }

// The reverse of escapeField; a backslash not followed by three octal digits stays as it is.
std::string unescapeField(const std::string& field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The bound makes sure three characters follow the backslash before they are read.
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2]) &&
            isOctal(field[i + 3])) {
            // For \040 this is 0 * 64 + 4 * 8 + 0 = 32, a blank.
            const int code = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            // Codes 0 and 256 upwards, such as \400, stay as written: a zero byte would cut the
            // name short when it is passed on as a C string, and the others do not fit a byte.
            if (code > 0 && code < 256) {
                out += static_cast<char>(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// An entry from a line of eight fields; null for any other line (it is skipped).
std::unique_ptr<KtkSeparateElm> parseLine(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> fields;
    // Extraction splits at any white space and takes a run of it as one separator. An unescaped
    // blank in a name would therefore make nine fields and lose the whole line.
    for (std::string field; in >> field;)
        fields.push_back(field);
    if (fields.size() != 8)
        return nullptr;
    int numbers[5];
    // Positions of x, y, width, height and side; fields 0, 1 and 6 are text.
    const int at[5] = {2, 3, 4, 5, 7};
    for (int i = 0; i < 5; ++i)
        if (!readInt(fields[static_cast<std::size_t>(at[i])], numbers[i]))
            return nullptr;
    // Any second field other than FLOAT counts as docked.
    return std::make_unique<KtkSeparateElm>(unescapeField(fields[0]).c_str(), fields[1] == "FLOAT" ? 1 : 0,
                                            KgeoPoint{numbers[0], numbers[1]}, KgeoPoint{numbers[2], numbers[3]},
                                            unescapeField(fields[6]).c_str(), numbers[4]);
}

// A null name matches no entry, so Find and the methods built on it accept one.
bool sameName(const KtkSeparateElm* e, const char* name) { return name && std::strcmp(e->name.Text(), name) == 0; }

}  // namespace

// A default entry is docked with no site recorded, so DockAllStored leaves its panel where it is.
KtkSeparateElm::KtkSeparateElm() { target.Assign(kKtkNoDockTarget); }

KtkSeparateElm::KtkSeparateElm(const char* n, int f, const KgeoPoint& p, const KgeoPoint& s, const char* t, int sd)
    : floating(f), position(p), size(s), side(sd)
{
    name.Assign(n ? n : "");
    target.Assign(t ? t : "");
}

void KtkSeparateElm::CopyValues(const KtkSeparateElm& other)
{
    target.Assign(other.target.Text());
    floating = other.floating;
    position = other.position;
    size = other.size;
    side = other.side;
}

// An empty target is written as "***": an empty seventh field would shift the side into the target when
// the line is read back.
std::string KtkSeparateElm::FormatLine() const
{
    const char* t = target.Text()[0] ? target.Text() : kKtkNoDockTarget;
    // Four ints of at most 11 characters, five blanks and the terminator need 50 bytes.
    char numbers[80];
    std::snprintf(numbers, sizeof numbers, " %d %d %d %d ", position.x, position.y, size.x, size.y);
    // Only the exact value 1 is written as FLOAT; any other flag is saved as DOCKING and reads
    // back as 0.
    return escapeField(name.Text()) + (floating == 1 ? " FLOAT" : " DOCKING") + numbers + escapeField(t) + " " +
           std::to_string(side) + "\n";
}

std::string KtkSeparateInfo::FilePath()
{
    const char* home = KGetConfigVar("HOME");
    if (!home || !*home)
        return {};
    return std::string(home) + "/.ktksepinfo";
}

void KtkSeparateInfo::Load()
{
    const std::string path = FilePath();
    if (path.empty() || access(path.c_str(), F_OK) != 0)
        return;
    FilePtr file = openForReading(path);
    if (!file)
        return;
    // Entries are added behind those already held, so loading twice doubles them, and lookups go
    // on finding the earlier ones. The list takes over each entry through release().
    for (const std::string& line : readLines(file.get()))
        if (std::unique_ptr<KtkSeparateElm> entry = parseLine(line))
            Append(entry.release());
}

void KtkSeparateInfo::Save()
{
    const std::string path = FilePath();
    if (path.empty())
        return;
    std::vector<std::string> kept;
    if (access(path.c_str(), F_OK) == 0) {
        if (FilePtr file = openForReading(path)) {
            for (const std::string& line : readLines(file.get())) {
                // The name is unescaped before the lookup because entries hold the plain text. A
                // line without a blank is taken whole as the name.
                const std::string name = unescapeField(line.substr(0, line.find(' ')));
                // A line whose name has left the store counts as foreign too, so Remove followed
                // by Save keeps that line in the file.
                if (!Find(name.c_str()))
                    kept.push_back(line);
            }
        }
    }
    std::string text;
    for (const std::string& line : kept)
        text += line + "\n";
    for (KtkSeparateElm* e = First(); e; e = static_cast<KtkSeparateElm*>(e->GetNext()))
        text += e->FormatLine();
    // A new file beside the old one, renamed over it: a save that fails half-way leaves the old file.
    KioReplaceFile(path, text);
}

KtkSeparateElm* KtkSeparateInfo::Find(const char* name) const
{
    for (KtkSeparateElm* e = First(); e; e = static_cast<KtkSeparateElm*>(e->GetNext()))
        if (sameName(e, name))
            return e;
    return nullptr;
}

void KtkSeparateInfo::Add(const char* name, int floating, const KgeoPoint& position, const KgeoPoint& size,
                          const char* target, int side)
{
    Append(new KtkSeparateElm(name, floating, position, size, target, side));
}

void KtkSeparateInfo::Append(KtkSeparateElm* entry)
{
    if (entry)
        entries_.AppendChild(entry);
}

void KtkSeparateInfo::Remove(const char* name)
{
    // Only the first entry of the name goes; a duplicate behind it becomes the one that lookups
    // find.
    if (KtkSeparateElm* e = Find(name))
        delete e;
}

KtkPanelBase* KtkSeparateInfo::FindPanel(const char* name) const
{
    KtkSeparateElm* e = Find(name);
    // Null both for an unknown name and for an entry whose panel is not bound.
    return e ? e->panel : nullptr;
}

void KtkSeparateInfo::AttachPanel(const char* name, KtkPanelBase* panel)
{
    KtkSeparateElm* e = Find(name);
    if (!e) {
        e = new KtkSeparateElm();
        e->name.Assign(name ? name : "");
        Append(e);
        e->panel = panel;
        // A new entry has no stored placement, so the panel's own floating flag is left alone.
        return;
    }
    e->panel = panel;
    // A null panel simply unbinds the entry. The kinds are compared exactly, so a panel reporting
    // another kind is bound without receiving the flag.
    const int kind = panel ? panel->GetKind() : 0;
    if (kind == KtkKind::Panel || kind == KtkKind::AlignPanel || kind == KtkKind::PanePanel)
        panel->SetFloatingFlag(e->floating);
}

void KtkSeparateInfo::DetachPanel(const KtkObjectBase* panel)
{
    // The walk covers the whole list, since one panel may be bound under several names.
    for (KtkSeparateElm* e = First(); e; e = static_cast<KtkSeparateElm*>(e->GetNext()))
        if (e->panel && static_cast<const KtkObjectBase*>(e->panel) == panel)
            e->panel = nullptr;
}

void KtkSeparateInfo::SetDockTarget(const char* name, const char* target, int side)
{
    if (!name || !target)
        return;
    if (KtkSeparateElm* e = Find(name)) {
        // Only the site and index change; the floating flag and the frame's placement stay as
        // stored.
        e->target.Assign(target);
        e->side = side;
    } else {
        Add(name, 0, {0, 0}, {0, 0}, target, side);
    }
}

void KtkSeparateInfo::SetFloating(const char* name, int floating, const KgeoPoint& position, const KgeoPoint& size)
{
    if (KtkSeparateElm* e = Find(name)) {
        // Target and side are kept, so a floating panel still remembers its dock site. A new entry
        // gets an empty target, which FormatLine writes as "***".
        e->floating = floating;
        e->position = position;
        e->size = size;
    } else {
        Add(name, floating, position, size, nullptr, 0);
    }
}

void KtkSeparateInfo::DockAllStored()
{
    for (KtkSeparateElm* e = First(); e;) {
        // The next entry is fetched first because the current one may be deleted below.
        auto* next = static_cast<KtkSeparateElm*>(e->GetNext());
        if (!e->panel) {
            delete e;
        } else if (std::strcmp(e->target.Text(), kKtkNoDockTarget) != 0) {
            // The target names another entry, and its bound panel is the site. Sites must
            // therefore be attached before this call; a panel whose site is not bound stays where
            // it is.
            if (KtkPanelBase* site = FindPanel(e->target.Text()))
                KtkMapDockElement(e->panel, site, e->side);
        }
        e = next;
    }
}

extern "C" void KtkMapDockElement(KtkElement* panel, KtkElement* target, int position)
{
    if (!panel || !target)
        return;
    KtkObjectBase* child = panel->AsObject();
    KtkElement* oldParent = panel->GetParent();
    KtkObjectBase* holder = oldParent ? oldParent->AsObject() : nullptr;
    // The span has to be read and its record removed while the old align panel is still the
    // parent. It stays 0 when the panel comes from any other parent.
    int span = 0;
    if (child && holder && holder->IsKindOf(KtkKind::AlignPanel)) {
        auto* align = static_cast<KtkAlignPanel*>(holder);
        span = align->GetChildSpan(child);
        align->RemoveSizeRecord(child);
    }
    target->InsertChild(panel, position);
    KtkObjectBase* site = target->AsObject();
    // The span is set only once the panel is in the new site, and is dropped when that site is not
    // an align panel.
    if (child && site && site->IsKindOf(KtkKind::AlignPanel))
        static_cast<KtkAlignPanel*>(site)->SetChildSpan(child, span);
}
