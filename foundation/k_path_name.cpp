// KPathName: path syntax on KString texts (extension, components, base and directory names, the
// canonical form, absolute paths, file kinds) and the file-name check.
#include "foundation/k_path_name.h"

#include "foundation/k_text_fields.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool hasDrive(const char* text)
{
    // The cast keeps isalpha defined for bytes above 127. text[1] is read only after a letter, so
    // an empty text is not overrun.
    return text && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
}

const char* textOf(const KString& s)
{
    return s.Text() ? s.Text() : "";
}

// Index of the last separator of text, or -1.
int lastSeparator(const char* text)
{
    int found = -1;
    for (int i = 0; text[i]; ++i) {
        if (isSeparator(text[i]))
            found = i;
    }
    return found;
}

// Length of the //host/share prefix of a UNC name (the whole text when nothing follows the share);
// 0 when text is no UNC name.
int uncRootLength(const char* text)
{
    // For "//host/share/a" the host ends at 6 and the share at 12, so the result is 12, the index
    // of the separator after the share.
    if (!KPathName::IsUncName(text))
        return 0;
    int i = 2;
    while (text[i] && !isSeparator(text[i]))
        ++i;                              // host
    if (text[i])
        ++i;
    while (text[i] && !isSeparator(text[i]))
        ++i;                              // share
    return i;
}

} // namespace

KPathName::KPathName(const char* directory, const char* component) : KString(directory)
{
    AppendComponent(component);
}

KPathName& KPathName::operator=(const KString& text)
{
    Assign(text);
    return *this;
}

KPathName& KPathName::operator=(const char* text)
{
    Assign(text);
    return *this;
}

const char* KPathName::Extension() const
{
    const char* text = Text();
    if (!text || !*text)
        return nullptr;
    const char* dot = std::strrchr(text, '.');
    // A dot inside a directory name does not count: "dir.d/file" has no extension.
    if (!dot || std::strpbrk(dot, "/\\"))
        return nullptr;
    return dot;
}

void KPathName::RemoveExtension(const char* ext)
{
    const char* dot = Extension();
    // The dot points into the text, so the difference is the length to keep: "a.tar.gz" keeps 5
    // bytes, "a.tar".
    if (dot && (!ext || std::strcmp(dot, ext) == 0))
        Assign(Text(), static_cast<int>(dot - Text()));
}

KPathName& KPathName::AppendComponent(const char* component)
{
    if (!component)
        return *this;
    const char* text = textOf(*this);
    const int length = static_cast<int>(std::strlen(text));
    if (length == 0) {
        Assign(component);
        return *this;
    }
    const bool endsWithSeparator = isSeparator(text[length - 1]);
    const bool startsWithSeparator = isSeparator(component[0]);
    // Just one separator is dropped: "a/" and "/b" give "a/b". An empty component after "a" takes
    // the next branch and leaves "a/".
    if (endsWithSeparator && startsWithSeparator)
        ++component;
    else if (!endsWithSeparator && !startsWithSeparator)
        AppendChar('/');
    Append(component);
    return *this;
}

KPathName KPathName::operator/(const char* component) const
{
    KPathName result(*this);
    result.AppendComponent(component);
    return result;
}

KString KPathName::BaseName(const char* ext) const
{
    const char* text = textOf(*this);
    const int uncRoot = uncRootLength(text);
    // Without the UNC test "//host/share" would give "share" as its base name.
    if (!*text || (uncRoot > 0 && text[uncRoot] == '\0'))
        return KString();
    // With no separator lastSeparator gives -1, so the base starts at index 0 and is the whole
    // text.
    KPathName base(text + lastSeparator(text) + 1);
    if (ext)
        base.RemoveExtension(ext);
    return base;
}

KPathName KPathName::DirName() const
{
    const char* text = textOf(*this);
    const int uncRoot = uncRootLength(text);
    const int separator = lastSeparator(text);
    // A last separator before the end of the root belongs to the root itself, so "//host/share" is
    // returned whole. "//host/share/a" has its last separator at 12 and is cut by the general case
    // below.
    if (uncRoot > 0 && separator < uncRoot)
        return KPathName(KString(text, uncRoot));
    if (separator < 0)
        return KPathName(".");
    if (separator == 0)
        return KPathName("/");
    KPathName result(KString(text, separator));
    // "C:/a" is cut to "C:", which would no longer name the root of the drive, so the "/" is put
    // back.
    if (text[separator - 1] == ':')
        result.AppendChar('/');
    return result;
}

// Steps: split off a drive or UNC prefix; start the result at "/" (absolute rest) or "."; walk the
// components keeping the depth below the start; put the prefix back in front.
void KPathName::Normalize()
{
    const char* text = textOf(*this);
    std::string prefix;
    const char* rest = text;
    if (std::strlen(text) >= 2 && hasDrive(text)) {
        prefix.assign(text, 2);
        rest = text + 2;
    } else if (const int uncRoot = uncRootLength(text)) {
        prefix.assign(text, static_cast<std::size_t>(uncRoot));
        for (char& c : prefix)
            c = c == '\\' ? '/' : c;
        rest = text + uncRoot;
        // Return here, because an empty rest would count as relative and add "." to the share
        // name.
        if (*rest == '\0') {
            Assign(prefix.c_str());
            return;
        }
    }
    const bool absolute = isSeparator(rest[0]) || hasDrive(rest);
    KPathName result(absolute ? "/" : ".");
    // Counts the named components that a later ".." may take back; leading ".." parts are not
    // counted, so they are never removed. "a/../../b" goes "./a", ".", "..", "../b". In an
    // absolute path a ".." at depth 0 is dropped, so "/../a" gives "/a".
    int depth = 0;
    KForEachField(rest, "/\\", [&](std::string_view field) {
        const std::string component(field);
        if (component.empty() || component == ".")
            return true;
        if (component != "..") {
            result.AppendComponent(component.c_str());
            ++depth;
        } else if (depth > 0) {
            result = result.DirName();
            --depth;
        } else if (!absolute) {
            // The first unresolved ".." replaces the starting ".", so the result begins with ".."
            // and not "./..".
            if (result.IsEqual("."))
                result = "..";
            else
                result.AppendComponent("..");
        }
        return true;
    });
    if (result.Length() == 0)
        result = absolute ? "/" : ".";
    Assign((prefix + textOf(result)).c_str());
}

void KPathName::MakeAbsolute()
{
    if (Length() == 0 || !Text())
        return;
    Normalize();
    const char* text = textOf(*this);
    if (isSeparator(text[0]) || hasDrive(text) || IsUncName(text))
        return;   // already absolute
    char directory[1024];
    if (!getcwd(directory, sizeof directory))
        return;
    KPathName full(directory, text);
    // Joining leaves the "./" or "../" that Normalize put in front, hence the second pass. If the
    // joined path is too long, or getcwd failed, the text stays in its normalized relative form.
    if (full.Length() <= 1023) {
        *this = full;
        Normalize();
    }
}

int KPathName::FileKind() const
{
    struct stat info;
    // stat follows symbolic links, so a link counts as its target and a dangling one as missing.
    if (!Text() || stat(Text(), &info) != 0)
        return 0;
    // Directories are decided before the name is looked at, so one whose name starts with "."
    // still gives 1.
    if (S_ISDIR(info.st_mode))
        return 1;
    const KString base = BaseName();
    if (!S_ISREG(info.st_mode) || (base.Text() && base.Text()[0] == '.'))
        return 3;
    return 2;
}

char KPathName::Separator() const
{
    const char* text = textOf(*this);
    if (!*text || std::strchr(text, '\\') || hasDrive(text) || IsUncName(text))
        return '\\';
    return std::strchr(text, '/') ? '/' : '\\';
}

void KPathName::ToNativeSeparators()
{
    // Must be read before MakeAbsolute, which turns each "\" into "/" and so would hide the
    // original style.
    const bool backslashes = Separator() == '\\';
    MakeAbsolute();
    if (!backslashes || !Text())
        return;
    for (char* p = Text(); *p; ++p) {
        if (*p == '/')
            *p = '\\';
    }
}

int KPathName::IsUncName(const char* text)
{
    if (!text || std::strlen(text) <= 4)
        return 0;
    const char separator = text[0];
    // Both leading separators must be the same character, so "/\host/share" is refused.
    if (!isSeparator(separator) || text[1] != separator)
        return 0;
    return std::strchr(text + 2, separator) ? 1 : 0;
}

int KIsValidPathName(const char* text)
{
    if (!text || !*text)
        return 0;
    // The drive is skipped first because the loop refuses ":". The tests run left to right and
    // stop at the NUL, so short texts are not overrun.
    if (text[0] && text[1] == ':' && isSeparator(text[2]))
        text += 3;
    for (const char* p = text; *p; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        if (b < 33 || b >= 127 || std::strchr("\"&'*,:;<>?`|", b))
            return 0;
        // A "$" at the end is refused too, since the NUL after it is no separator.
        if (b == '$' && !isSeparator(p[1]))
            return 0;
    }
    return 1;
}
