// Message texts by number from the current resource module, and the language message libraries.
#include "foundation/k_msg_out.h"

#include "foundation/k_config.h"
#include "foundation/k_text_fields.h"
#include "platform/res/res_module.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The language code of a KLANG value, or null for a value that names no known language.
const char* languageCodeFor(const char* klang)
{
    static const struct {
        const char* klang;
        const char* code;
    } codes[] = {
        {"english", "eng"}, {"japanese", "jpn"}, {"korean", "kor"}, {"german", "ger"}, {"deutsch", "ger"},
        {"francais", "fra"}, {"french", "fra"},   {"chinese", "chn"}, {"c", "eng"},
    };
    for (const auto& entry : codes) {
        if (KStrCaseCmp(klang, entry.klang) == 0)
            return entry.code;
    }
    return nullptr;
}

// Path of directory/sub/name when that file can be read, else empty.
KPathName readableLibrary(const KPathName& directory, const char* sub, const char* name)
{
    const KPathName path = directory / sub / name;
    return access(path.Text(), R_OK) == 0 ? path : KPathName();
}

} // namespace

int KMsgLibrary::Load(const KPathName& directory, const KString& languageCode)
{
    Unload();
    const char* code = languageCode.Text() ? languageCode.Text() : "";
    errorLibrary_ = readableLibrary(directory, code, "error.dll");
    if (errorLibrary_.Length() == 0)
        errorLibrary_ = readableLibrary(directory, "jpn", "error.dll");
    guideLibrary_ = readableLibrary(directory, code, "guide.dll");
    if (guideLibrary_.Length() == 0)
        guideLibrary_ = readableLibrary(directory, "jpn", "guide.dll");
    return (errorLibrary_.Length() > 0 || guideLibrary_.Length() > 0) ? 1 : 0;
}

void KMsgLibrary::Unload()
{
    errorLibrary_ = KPathName();
    guideLibrary_ = KPathName();
}

KMsgOut::KMsgOut() : libraryDirectory_(""), languageCode_("")
{
    text_[0] = '\0';
    result_[0] = '\0';
}

KMsgOut::~KMsgOut()
{
    FreeLibraries();
}

int KMsgOut::PutInfo(const char* heading, const char* text)
{
    return Output(heading, text);
}

int KMsgOut::PutError(const char* heading, const char* text)
{
    return Output(heading, text);
}

int KMsgOut::Output(const char* heading, const char* text)
{
    std::printf("%s%s\n", heading ? heading : "", text ? text : "");
    return 1;
}

int KMsgOut::LoadString(int number, int /*kind*/)
{
    return ResLoadString(ResCurrentModule(), static_cast<std::uint32_t>(number), text_, kBufferSize) > 0 ? 1 : 0;
}

const char* KMsgOut::fallback(int number)
{
    std::snprintf(result_, kBufferSize, "Message No.%d", number);
    return result_;
}

const char* KMsgOut::Text(int number, int kind)
{
    if (!LoadString(number, kind))
        return fallback(number);
    std::memcpy(result_, text_, std::strlen(text_) + 1);
    return result_;
}

const char* KMsgOut::Format(int number, int kind, ...)
{
    va_list arguments;
    va_start(arguments, kind);
    const char* result = FormatV(number, kind, arguments);
    va_end(arguments);
    return result;
}

const char* KMsgOut::FormatV(int number, int kind, va_list arguments)
{
    if (!LoadString(number, kind))
        return fallback(number);
    // The table texts are ours, compiled into the program: they are trusted formats.
    std::vsnprintf(result_, kBufferSize, text_, arguments);
    return result_;
}

// Steps: nothing to do without a list or KLANG; take the language code; unload; then for every entry
// "VARIABLE[/sub]" whose variable is set, load $VARIABLE/mess[/sub] into a record at the list's front.
int KMsgOut::LoadLibraries(const char* list)
{
    const char* klang = KGetConfigVar("KLANG");
    if (!list || !*list || !klang)
        return 1;
    if (const char* code = languageCodeFor(klang))
        languageCode_ = code;
    FreeLibraries();
    int result = 1;
    KForEachField(list, ":", [&](std::string_view field) {
        const std::string entry(field);
        const std::size_t slash = entry.find('/');
        const std::string variable = entry.substr(0, slash);
        const char* value = variable.empty() ? nullptr : KGetConfigVar(variable.c_str());
        if (!value)
            return true;
        libraryDirectory_ = KPathName(value, "mess");
        if (slash != std::string::npos)
            libraryDirectory_ /= entry.c_str() + slash + 1;
        KMsgLibrary library(entry.c_str());
        if (library.Load(libraryDirectory_, languageCode_))
            libraries_.push_front(std::move(library));
        else
            result = 0;
        return true;
    });
    return result;
}

void KMsgOut::FreeLibraries()
{
    for (KMsgLibrary& library : libraries_)
        library.Unload();
    libraries_.clear();
}

KMsgOut& KProcessMsgOut()
{
    static KMsgOut processMsgOut;
    return processMsgOut;
}
