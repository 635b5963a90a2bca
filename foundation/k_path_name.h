// KPathName: a KString whose text is a path. It understands both separators ("/" and "\"), drive prefixes
// ("C:") and UNC names ("//host/share" or "\\host\share"), because paths written by the design system on
// Windows reach us in stored data and configuration; on Linux such paths pass through unchanged.
// It has no fields of its own.
#pragma once

#include "foundation/k_string.h"

class KPathName : public KString {
public:
    KPathName() = default;
    KPathName(const char* text) : KString(text) {}
    KPathName(const KString& text) : KString(text) {}
    KPathName(const char* directory, const char* component);   // directory with a component appended
    KPathName(const KPathName&) = default;
    KPathName(KPathName&&) noexcept = default;
    KPathName& operator=(const KPathName&) = default;
    KPathName& operator=(KPathName&&) noexcept = default;
    KPathName& operator=(const KString& text);
    KPathName& operator=(const char* text);

    // Pointer into the text at the last "." when no separator follows it; null otherwise or when empty.
    const char* Extension() const;
    // Cuts the text at that "." when ext is null, or when the extension with its dot equals ext.
    void RemoveExtension(const char* ext = nullptr);
    // Appends c, putting one "/" between unless the path ends in a separator or c begins with one (when
    // both, one of them is dropped); an empty path takes c unchanged.
    KPathName& AppendComponent(const char* component);
    KPathName& operator/=(const char* component) { return AppendComponent(component); }
    KPathName operator/(const char* component) const;

    // The part after the last separator (RemoveExtension(ext) applied when ext is given); empty for an
    // empty path and for a UNC root //host/share.
    KString BaseName(const char* ext = nullptr) const;
    // The part before the last separator; "." when there is none, "/" when it is the first byte, with
    // "/" added after a drive ("C:/"); a UNC root stays whole.
    KPathName DirName() const;
    // Canonical form: separators become "/", "." and empty components vanish, ".." is resolved as far as
    // the text allows; relative paths start with "./". Keeps a drive or UNC prefix.
    void Normalize();
    // Normalize, then make the path absolute against the working directory when it fits in 1023 bytes.
    void MakeAbsolute();
    // 0 missing, 1 directory, 2 ordinary file, 3 hidden (name starting with ".") or special file.
    int FileKind() const;
    // "\" for an empty text, a text holding "\", a drive prefix or a UNC name; else "/" when the text
    // holds "/", else "\".
    char Separator() const;
    // MakeAbsolute, then every "/" becomes "\" when Separator was "\" before.
    void ToNativeSeparators();

    // 1 when text is longer than 4 bytes, begins with two equal separators and holds that separator again
    // after its first two bytes.
    static int IsUncName(const char* text);
};

// 1 when text is acceptable as a file name: not empty; after an optional drive ("C:/"), no byte below 33
// or above 126, none of  " & ' * , : ; < > ? ` |  and no "$" followed by anything but a separator.
int KIsValidPathName(const char* text);
