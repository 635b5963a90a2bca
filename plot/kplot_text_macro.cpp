// KplotTextMacro: parsing a macro token and expanding it (see kplot_text_macro.h).
#include "plot/kplot_text_macro.h"

#include "foundation/k_config.h"
#include "foundation/k_process_info.h"
#include "geometry/kgeo_vector_text.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// No name here begins another, so the first prefix match in ParseToken is the only possible one. A
// new name that extends an existing one would have to stand before it.
constexpr const char* kPlainNames[] = {"DATE",  "PRINT_DATE", "TIME",     "PRINT_TIME", "LOGIN",
                                       "PRINT_LOGIN", "HOST", "PRINT_HOST", "DATA_FILE", "PRINT_DATA_FILE",
                                       "SCALE", "PRINT_SCALE", "PCB_FILE", "PNL_FILE"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string Upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A number padded to two digits: "0" in front of a number of one character only.
std::string TwoDigits(int value)
{
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        if (name == n)
            return true;
    }
    return false;
}

} // namespace

// A path of "stdout" becomes empty, which PlotFilePath and its callers treat as no file name.
// Other non-empty paths get native separators before any macro prints them.
KplotTextMacro::KplotTextMacro(KgeoVectorText* text, int mode, KString device, KPathName dataPath,
                               KPathName outputPath, int autoScale, double scale, const KplotDataFiles* files)
    : m_text(text), m_mode(mode), m_device(device), m_dataPath(dataPath), m_outputPath(outputPath),
      m_autoScale(autoScale), m_scale(scale), m_files(files)
{
    for (KPathName* path : {&m_dataPath, &m_outputPath}) {
        if (*path == "stdout")
            *path = "";
        else if (path->Length() > 0)
            path->ToNativeSeparators();
    }
}

// Replaces the text in place. Parse result 1 strips the escaping backslash, 2 substitutes a value
// if the macro belongs to this mode, and in other cases the text stays untouched. The answer is 0
// only for a null text.
int KplotTextMacro::Expand()
{
    if (m_text == nullptr)
        return 0;
    m_written = m_text->String() != nullptr ? m_text->String() : "";
    m_parseResult = Parse(m_written);
    if (m_parseResult == 1)
        m_text->SetString(m_written.substr(1).c_str());
    else if (m_parseResult == 2 && IsKnownMacro(m_name))
        Substitute();
    return 1;
}

// The whole string must be one token. It answers 2 for a macro, 1 for an escaped macro known in
// this mode and 0 for ordinary text. In mode 0 "\$DATE$" is escaped and loses its backslash; in
// mode 1 it is ordinary text and keeps it.
int KplotTextMacro::Parse(const std::string& text)
{
    if (text.empty() || !(text[0] == '$' || (text.size() > 1 && text[0] == '\\' && text[1] == '$')))
        return 0;
    // The last dollar sign must end the text, and a line break rules a macro out, so "$DATE$ x" is
    // not expanded.
    if (text.rfind('$') != text.size() - 1 || text.find('\n') != std::string::npos)
        return 0;
    if (text[0] == '$')
        return ParseToken(Upper(text), text) ? 2 : 0;
    const std::string token = text.substr(1);
    return ParseToken(Upper(token), token) && IsKnownMacro(m_name) ? 1 : 0;
}

// Names are matched on the upper-case copy, while the modifier is cut from the written text to
// keep its case. Both strings have the same length, so an index into one fits the other. m_name is
// set only when the whole token is accepted.
bool KplotTextMacro::ParseToken(const std::string& upper, const std::string& written)
{
    m_name.clear();
    m_modifier.clear();
    m_hasModifier = false;
    std::size_t namePart = 0;
    std::string name;
    for (const char* candidate : kPlainNames) {
        if (upper.compare(1, std::strlen(candidate), candidate) == 0) {
            name = candidate;
            namePart = 1 + name.size();
            break;
        }
    }
    if (name.empty() && upper.rfind("$PNL_CHILD", 0) == 0) {
        int n = 0, m = 0;
        // The longest form comes first: the plain panel pattern would also accept
        // "$PNL_CHILDPANEL2:BOARD3$", stop after the 2, and the token would then fail at the
        // colon.
        if (std::sscanf(upper.c_str(), "$PNL_CHILDPANEL%d:BOARD%d", &n, &m) == 2) {
            if (n < 1 || m < 1)
                return false;
            name = "PNL_CHILDpanel" + std::to_string(n) + ":board" + std::to_string(m);
            m_childKind = 5;
        } else if (std::sscanf(upper.c_str(), "$PNL_CHILDPANEL%d", &n) == 1) {
            name = "PNL_CHILDpanel" + std::to_string(n);
            m_childKind = 4;
        } else if (std::sscanf(upper.c_str(), "$PNL_CHILDBOARD%d", &n) == 1) {
            name = "PNL_CHILDboard" + std::to_string(n);
            m_childKind = 3;
        } else if (std::sscanf(upper.c_str(), "$PNL_CHILD%d", &n) == 1) {
            name = "PNL_CHILD" + std::to_string(n);
            m_childKind = 3;
        } else {
            return false;
        }
        if (n < 1)
            return false;
        m_childFirst = n;
        m_childSecond = m;
        // The name is rebuilt from the parsed numbers, so its length equals the written one only
        // for plain digits. "$PNL_CHILD02$" gives "PNL_CHILD2", the next character is then the 2,
        // and the token is refused.
        namePart = 1 + name.size();
    }
    if (name.empty() || namePart >= upper.size())
        return false;
    const char next = upper[namePart];
    if (next == '$' && namePart == upper.size() - 1) {
        m_name = name;
        return true;
    }
    // The length test lets an empty pair of brackets through but keeps the closing one apart from
    // the opening one. For "$DATE[YY/MM]$" namePart is 5 and the size 13, so 5 characters are
    // taken from index 6: "YY/MM".
    if (next == '[' && upper.size() >= namePart + 3 && upper[upper.size() - 2] == ']') {
        // These macros have no parts to pick from, so a modifier makes the token ordinary text.
        if (IsOneOf(name, {"LOGIN", "PRINT_LOGIN", "HOST", "PRINT_HOST", "SCALE", "PRINT_SCALE"}))
            return false;
        m_name = name;
        m_modifier = written.substr(namePart + 1, written.size() - namePart - 3);
        m_hasModifier = true;
        return true;
    }
    return false;
}

// Mode 1 knows only the PRINT_ names and mode 0 only the others, so a macro of the other mode
// passes through Expand unchanged.
bool KplotTextMacro::IsKnownMacro(const std::string& name) const
{
    if (m_mode == 1)
        return IsOneOf(name, {"PRINT_DATE", "PRINT_TIME", "PRINT_LOGIN", "PRINT_HOST", "PRINT_DATA_FILE", "PRINT_SCALE"});
    return IsOneOf(name, {"DATE", "TIME", "LOGIN", "HOST", "DATA_FILE", "SCALE", "PCB_FILE", "PNL_FILE"}) ||
           IsChildMacro();
}

bool KplotTextMacro::IsFileMacro() const
{
    return m_mode == 0 && (m_name == "PCB_FILE" || m_name == "PNL_FILE" || IsChildMacro());
}

void KplotTextMacro::Substitute()
{
    // The clock is read once for the whole expansion, so date and time parts cannot come from
    // different moments. A fixed time takes precedence over it.
    if (m_fixedTime) {
        m_time = m_fixedTime;
    } else {
        const std::time_t now = std::time(nullptr);
        std::tm local;
        if (localtime_r(&now, &local) != nullptr)
            m_time = local;
    }
    std::string result;
    if (!m_hasModifier) {
        const std::optional<std::string> value = Value();
        result = value ? *value : m_written;
    } else {
        result = ExpandPicture();
        // A file macro that yields nothing, or just its own modifier, is put back as a token with
        // the name in its standard spelling: without a matching file "$pcb_file[BASE]$" becomes
        // "$PCB_FILE[BASE]$".
        if (IsFileMacro() && (result.empty() || result == m_modifier))
            result = "$" + m_name + "[" + m_modifier + "]$";
    }
    // Other macros with an empty result keep the text as written, so a token never turns into an
    // empty string.
    if (result.empty())
        result = m_written;
    m_text->SetString(result.c_str());
}

// The first entry that fits wins. Child macros compare kind and first number, and the second
// number counts only for kind 5, the board within a panel. "$PNL_CHILD3$" and "$PNL_CHILDBOARD3$"
// both have kind 3 and so find the same entry.
const KplotDataFile* KplotTextMacro::MatchingFile() const
{
    if (m_files == nullptr)
        return nullptr;
    for (const KplotDataFile& file : *m_files) {
        if (m_name == "PCB_FILE" && file.kind == 1)
            return &file;
        if (m_name == "PNL_FILE" && file.kind == 2)
            return &file;
        if (IsChildMacro() && file.kind == m_childKind && file.first == m_childFirst &&
            (m_childKind != 5 || file.second == m_childSecond))
            return &file;
    }
    return nullptr;
}

std::string KplotTextMacro::PlotFilePath() const
{
    const std::string device = m_device.Text() != nullptr ? m_device.Text() : "";
    // These four devices report the data path, the X-Window preview has no file, and every other
    // device reports the output path.
    if (IsOneOf(device, {"MT6400", "MT4300", "LIPS", "HP-GL"}))
        return m_dataPath.Text() != nullptr ? m_dataPath.Text() : "";
    if (device == "X-Window")
        return "";
    return m_outputPath.Text() != nullptr ? m_outputPath.Text() : "";
}

std::optional<std::string> KplotTextMacro::Value()
{
    // Removing the 6 characters of "PRINT_" lets both modes share the branches below: PRINT_DATE
    // is handled as DATE.
    const std::string base = m_mode == 1 && m_name.rfind("PRINT_", 0) == 0 ? m_name.substr(6) : m_name;
    if (base == "DATE" || base == "TIME") {
        if (!m_time)
            return std::nullopt;
        const std::tm& t = *m_time;
        // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 has 124 and 2 and prints as
        // "24/03/05".
        return base == "DATE" ? TwoDigits(t.tm_year - 100) + "/" + TwoDigits(t.tm_mon + 1) + "/" + TwoDigits(t.tm_mday)
                              : TwoDigits(t.tm_hour) + ":" + TwoDigits(t.tm_min) + ":" + TwoDigits(t.tm_sec);
    }
    if (base == "LOGIN") {
        const char* user = KGetUserName();
        // The configuration variable is the fallback when the process has no user name; if both
        // are empty, the token stays as written.
        if (user == nullptr || user[0] == '\0')
            user = KGetConfigVar("LOGNAME");
        return user != nullptr && user[0] != '\0' ? std::optional<std::string>(user) : std::nullopt;
    }
    if (base == "HOST") {
        char host[100] = {};
        if (KGetHostName(host, sizeof host) != 0 || host[0] == '\0')
            return std::nullopt;
        return std::string(host);
    }
    if (base == "DATA_FILE") {
        const std::string path = PlotFilePath();
        return path.empty() ? std::nullopt : std::optional<std::string>(path);
    }
    if (base == "SCALE") {
        // Only mode 0 prints "Auto"; mode 1 prints the number even under automatic scaling, so a
        // scale of 1 reads "1.0000".
        if (m_mode == 0 && m_autoScale == 1)
            return std::string("Auto");
        char text[64];
        std::snprintf(text, sizeof text, "%.4lf", m_scale);
        return std::string(text);
    }
    const KplotDataFile* file = MatchingFile();
    if (file == nullptr || file->fullPath.Length() == 0)
        return std::nullopt;
    return std::string(KPathName(file->fullPath).Text());
}

// Gives the text for one keyword of the modifier. No value makes ExpandPicture copy the keyword
// itself, while an empty string makes it vanish.
std::optional<std::string> KplotTextMacro::KeywordValue(const std::string& keyword)
{
    if (IsOneOf(keyword, {"YYYY", "YY", "MMM", "MM", "DD", "WWW", "HH", "SS"})) {
        if (!m_time)
            return std::nullopt;
        const std::tm& t = *m_time;
        const bool time = m_name.find("TIME") != std::string::npos;
        if (keyword == "YYYY")
            return std::to_string(t.tm_year + 1900);
        if (keyword == "YY")
            return TwoDigits(t.tm_year - 100);
        if (keyword == "MMM")
            return std::string(kMonths[t.tm_mon % 12]);
        // MM means minutes in a time macro and the month elsewhere; the macro name decides.
        if (keyword == "MM")
            return TwoDigits(time ? t.tm_min : t.tm_mon + 1);
        if (keyword == "DD")
            return TwoDigits(t.tm_mday);
        if (keyword == "WWW")
            return std::string(kDays[t.tm_wday % 7]);
        if (keyword == "HH")
            return TwoDigits(t.tm_hour);
        return TwoDigits(t.tm_sec);
    }
    KPathName path;
    if (m_name.find("DATA_FILE") != std::string::npos) {
        path = PlotFilePath().c_str();
        // Without a plot file the keywords expand to nothing, so "$DATA_FILE[BASE]$" comes out
        // empty and Substitute restores the written token.
        if (path.Length() == 0)
            return std::string();
    } else {
        const KplotDataFile* file = MatchingFile();
        // REL needs the relative path and the other keywords the full one, so only the path in
        // question has to be filled.
        if (file == nullptr || (keyword == "REL" ? file->relativePath : file->fullPath).Length() == 0)
            return std::nullopt;
        if (keyword == "REL")
            return std::string(file->relativePath.Text());
        path = file->fullPath;
    }
    if (keyword == "FULL")
        return std::string(path.Text());
    if (keyword == "BASE")
        return std::string(path.BaseName().Text() != nullptr ? path.BaseName().Text() : "");
    if (keyword == "NOSUFFIX") {
        KPathName base = path.BaseName();
        base.RemoveExtension();
        return std::string(base.Text() != nullptr ? base.Text() : "");
    }
    // DIR is the one keyword left here, since ExpandPicture passes no others.
    return std::string(path.DirName().Text() != nullptr ? path.DirName().Text() : "");
}

// One left-to-right pass over the modifier: the longest keyword of the macro at each place becomes its
// value, a backslash before a keyword makes it literal, anything else is copied.
std::string KplotTextMacro::ExpandPicture()
{
    std::vector<std::string> keywords;
    const bool date = m_name == "DATE" || m_name == "PRINT_DATE";
    const bool time = m_name == "TIME" || m_name == "PRINT_TIME";
    if (date)
        keywords = {"YYYY", "YY", "MMM", "MM", "DD", "WWW"};
    else if (time)
        keywords = {"MM", "HH", "SS"};
    else
        keywords = {"NOSUFFIX", "FULL", "BASE", "DIR"};
    if (IsChildMacro() && m_mode == 0)
        keywords.push_back("REL");
    // The empty result makes Substitute put the token back instead of leaving a half-expanded
    // text.
    if (IsFileMacro() && MatchingFile() == nullptr)
        return std::string();
    std::string out;
    std::size_t i = 0;
    while (i < m_modifier.size()) {
        const bool escaped = m_modifier[i] == '\\';
        // After a backslash the keyword is sought one place further on. If the backslash is the
        // last character, at equals the size, which compare accepts, and nothing matches.
        const std::size_t at = escaped ? i + 1 : i;
        const std::string* found = nullptr;
        for (const std::string& k : keywords) {
            // The longest match is needed because YY begins YYYY and MM begins MMM: for 5 March
            // 2024 "YYYY-MMM" gives "2024-Mar".
            if (m_modifier.compare(at, k.size(), k) == 0 && (found == nullptr || k.size() > found->size()))
                found = &k;
        }
        if (found == nullptr) {
            // A backslash with no keyword behind it is copied like any other character.
            out += m_modifier[i++];
            continue;
        }
        const std::optional<std::string> value = escaped ? std::nullopt : KeywordValue(*found);
        // An escaped keyword has no value and is copied without its backslash, so "\MM" gives
        // "MM". Inserted values are not scanned again, because i moves on through the modifier
        // only.
        out += value ? *value : *found;
        i = at + found->size();
    }
    return out;
}

int KplotExpandTextMacros(KgeoVectorText* text, int mode, const KString& target, const KString& dataFile,
                          const KString& outputName, int autoScale, double scale, const KplotDataFiles* files)
{
    // The target is the device name that PlotFilePath compares. A new object for each call means
    // no parse state passes from one text to the next.
    KplotTextMacro macro(text, mode, target, KPathName(dataFile), KPathName(outputName), autoScale, scale, files);
    return macro.Expand();
}
