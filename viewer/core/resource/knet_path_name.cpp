// Network-aware path names: see knet_path_name.h.
#include "viewer/core/resource/knet_path_name.h"

#include "foundation/k_path_name.h"
#include "foundation/k_process_info.h"
#include "objectdb/pk_server_socket.h"

#include <cctype>
#include <cstring>

namespace {

// Parses a database path into a kind, a host, a drive prefix and a path text, from which the full
// path is built. The constructor runs the whole parse: it classifies the separators, takes the
// host, normalises the rest according to the kind, then classifies the result again and splits off
// the drive. During these steps an empty host_ marks a local path, so the local host name is
// filled in only afterwards. A UNC path whose host is of kind "unix" is finally rewritten in the
// slash form.
bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The last separator of a text, or -1.
int lastSeparator(const KString& s)
{
    return std::max(s.FindLastChar('/'), s.FindLastChar('\\'));
}

// Blanks the first n bytes and trims the text.
void dropPrefix(KString& s, int n)
{
    s = s.Mid(n, s.Length() - n);
    s.Trim();
}

}  // namespace

KNetPathName::KNetPathName(const char* text)
{
    Parse(text);
}

const char* KNetPathName::PathText() const
{
    return path_.Length() > 0 ? path_.Text() : nullptr;
}

const char* KNetPathName::Host()
{
    // The local name is looked up only while no host is known, and then kept. If the look-up
    // fails, the host stays empty and the next call tries again.
    if (host_.Length() == 0) {
        char buffer[64] = {};
        if (KGetHostName(buffer, sizeof buffer) == 0)
            host_ = buffer;
    }
    return host_.Text();
}

const char* KNetPathName::FullPath()
{
    // path_ still includes the drive, so "C:\a" on host h gives "h:C:\a". A UNC path already names
    // its host.
    if (kind_ == kSlash || kind_ == kUnknown || kind_ == kDrive) {
        fullPath_ = Host();
        fullPath_ += ":";
        fullPath_ += path_;
    } else {
        fullPath_ = path_;
    }
    return fullPath_.Text();
}

std::int16_t KNetPathName::Classify(const char* text)
{
    if (text == nullptr)
        return kUnknown;
    std::int16_t kind = kUnknown;
    for (int i = 0; text[i] != '\0'; ++i) {
        if (text[i] == '/')
            kind = kSlash;
        else if (text[i] == '\\' && i == 0)
            kind = kDrive;
        else if (text[i] == '\\')
            return i == 1 && text[0] == '\\' ? kUnc : kDrive;
    }
    return kind;
}

void KNetPathName::Parse(const char* text)
{
    kind_ = Classify(text);
    if (text == nullptr)
        return;
    KString s(text);
    // "C:/a" becomes "C:\a" and counts as a drive path; the later classification then finds the
    // backslash first.
    if (kind_ == kSlash && s.Length() > 3 && s.Text()[1] == ':' && s.Text()[2] == '/' &&
        std::isalpha(static_cast<unsigned char>(s.Text()[0]))) {
        kind_ = kDrive;
        s.Text()[2] = '\\';
    }
    ExtractHost(s);
    if (host_.Length() == 0 && kind_ == kDrive) {
        KPathName native(s);
        native.ToNativeSeparators();
        s = native;
    } else if (host_.Length() == 0 && kind_ == kUnknown) {
        KPathName local(s);
        local.MakeAbsolute();
        s = local;
    } else {
        s = CollapseDots(s);
    }
    // Normalising can change the kind: a bare file name was kUnknown and has separators once it is
    // absolute.
    kind_ = Classify(s.Text());
    SplitDrive(s);
    Host();
    if (kind_ == kUnc && PkGetKindOfHost(host_.Text()) == "unix") {
        // For "\\srv\share\a" the host's 3 characters and the two backslashes go, leaving
        // "\share\a", which becomes "/share/a".
        kind_ = kSlash;
        KString rest = path_;
        dropPrefix(rest, host_.Length() + 2);
        SetSeparators(rest, 1);
        SplitDrive(rest);
    }
}

// "/./" becomes one separator; "/x/../" drops x; the walk keeps everything else. A relative path keeps the
// steps up it cannot drop: "../../x" stays as it is, "a/../../x" becomes "../x". Dropping them would make
// it a path from the root, another file ("../../x" read as "/x").
KString KNetPathName::CollapseDots(const KString& s)
{
    const char* t = s.Text();
    const int n = s.Length();
    KString out;
    for (int i = 0; i < n;) {
        if (isSeparator(t[i]) && i < n - 2 && t[i + 1] == '.' && isSeparator(t[i + 2])) {
            // Stops on the second separator, which is examined next, so "/././x" shrinks to "/x".
            i += 2;
            continue;
        }
        if (isSeparator(t[i]) && i < n - 3 && t[i + 1] == '.' && t[i + 2] == '.' && isSeparator(t[i + 3])) {
            const int cut = lastSeparator(out);
            const KString last = cut >= 0 ? out.Mid(cut + 1, out.Length() - cut - 1) : out;
            if (last == "..") {
                out += "/..";   // a step up that nothing before it cancels
            } else if (cut < 0 && out.Length() > 0 && out.Text()[out.Length() - 1] == ':') {
                // up from a drive's root ("C:\..\x") stays there
            } else if (cut < 0 && out.Length() > 0) {
                out = last == "." ? KString("..") : KString(".");   // "./.." is "..", and "a/.." is "."
            } else {
                // For "a/b/../c" out is "a/b" and cut is 1, so out becomes "a" and the walk goes
                // on with "/c".
                out = cut >= 0 ? out.Mid(0, cut) : KString();   // empty: up from the root stays there
                out.Trim();
            }
            i += 3;
            continue;
        }
        out.AppendChar(t[i++]);
    }
    return out;
}

int KNetPathName::ExtractHost(KString& s)
{
    host_ = "";
    if (s.Length() == 0)
        return 0;
    const char* t = s.Text();
    if (!isSeparator(t[0])) {
        for (int i = 0; t[i] != '\0'; ++i) {
            if (isSeparator(t[i]))
                return 0;
            if (t[i] != ':')
                continue;
            // A single letter before the only colon is a drive. In "h:C:\x" a second colon
            // follows, so h is taken as the host.
            const bool driveLetter = i == 1 && std::strchr(t + i + 1, ':') == nullptr;
            if (driveLetter)
                return 0;
            host_ = s.Mid(0, i);
            dropPrefix(s, i + 1);
            return 1;
        }
        return 0;
    }
    if (kind_ == kUnc) {
        // The UNC host is only noted: s keeps its prefix, hence the result 0.
        const int end = s.FindChar('\\', 2);
        if (end > 2)
            host_ = s.Mid(2, end - 2);
    }
    return 0;
}

void KNetPathName::SplitDrive(const KString& s)
{
    drive_ = "";
    // The path keeps the whole text; drive_ is a copy of its start, such as "C:".
    path_ = s;
    const char* t = s.Text();
    if (t == nullptr || t[0] == '\0' || isSeparator(t[0]))
        return;
    for (int i = 0; t[i] != '\0' && !isSeparator(t[i]); ++i) {
        if (t[i] == ':') {
            drive_ = s.Mid(0, i + 1);
            return;
        }
    }
}

int KNetPathName::UncToHostForm(KString& s)
{
    if (s.Length() <= 4 || s.Text()[0] != '\\' || s.Text()[1] != '\\')
        return 0;
    // In "\\srv\/disk/a" the backslash at 5 is followed by a slash. It becomes ":" and the two
    // leading backslashes go, giving "srv:/disk/a".
    const int slash = s.FindChar('\\', 3);
    if (slash < 0 || slash + 1 >= s.Length() || s.Text()[slash + 1] != '/')
        return 0;
    s.Text()[slash] = ':';
    dropPrefix(s, 2);
    return 1;
}

void KNetPathName::SetSeparators(KString& s, int which) const
{
    // Any `which` other than 1 or 2 follows kind_, so the kind must be settled before such a call.
    const char to = which == 1 ? '/' : which == 2 ? '\\' : (kind_ == kDrive || kind_ == kUnc) ? '\\' : '/';
    for (int i = 0; i < s.Length(); ++i) {
        if (isSeparator(s.Text()[i]))
            s.Text()[i] = to;
    }
}
