// KNetPathName: a database path with the machine that holds the file. Design databases may lie on a local
// disk, on a drive path written on Windows ("C:\work\a.pcb"), on a share named by a UNC path
// ("\\host\share\..."), or on a UNIX data server ("host:/path"); the panel manager turns each database
// path into one of these to compare paths and to name a file in its 'host:path' form.
//
// Kinds: 0 slash form ("/" separators, also 'host:/path'), 1 drive or backslash form, 2 UNC form,
// 999 unknown (no separator, nothing parsed).
//
// On Linux there are no mapped drives: a drive letter always counts as a fixed local disk, so its full
// path names the local host. A relative name without separators is made absolute against the working
// directory in the slash form.
#pragma once

#include "foundation/k_string.h"

#include <cstdint>

class KNetPathName {
public:
    static constexpr std::int16_t kSlash = 0;
    static constexpr std::int16_t kDrive = 1;
    static constexpr std::int16_t kUnc = 2;
    static constexpr std::int16_t kUnknown = 999;

    explicit KNetPathName(const char* text);

    // The path text after parsing; null when it is empty.
    const char* PathText() const;
    // The host holding the file; the local host name when no other is known.
    const char* Host();
    const char* Drive() const { return drive_.Text(); }
    std::int16_t Kind() const { return kind_; }
    // 'host:path' for the slash and unknown forms and for a drive path; the path alone for a UNC path.
    const char* FullPath();

    // The steps of the parse, public for their tests.
    static std::int16_t Classify(const char* text);
    // Takes a 'host:' prefix off s (1), or the host of a UNC path (0); a drive letter is no host.
    int ExtractHost(KString& s);
    void SplitDrive(const KString& s);
    // 'host\/path' in a UNC remote name becomes 'host:/path'; 1 when changed.
    static int UncToHostForm(KString& s);
    // Every separator of s becomes "/" (which 1), "\" (which 2), or the one of the kind.
    void SetSeparators(KString& s, int which) const;

private:
    void Parse(const char* text);
    static KString CollapseDots(const KString& s);

    KString path_;
    std::int16_t kind_ = kUnknown;
    KString host_;
    KString drive_;
    KString fullPath_;
};
