// The program's resource modules, the language choice and the places of the English library and help.
#include "viewer/container/vc_resources.h"

#include "platform/com/com_string.h"
#include "platform/res/res_module.h"
#include "viewer/container/vc_text.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

// Chooses which string table the viewer's texts come from and turns their bytes into QString. The
// choice is process-wide state that currentModule reads at each lookup, so it affects texts
// fetched later and not those already placed in widgets. A lookup tries the current table first
// and the built-in Japanese one second, and the bytes must be decoded with the code page of the
// table that gave them.
ResModule& ResModule_viewer_jpn();

namespace {

ResModule* englishModule = nullptr;
std::string englishPath;   // the file englishModule came from
bool englishInUse = false;

bool isAbsolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

ResModule* loadEnglish(const std::string& programDirectory)
{
    const std::string path = programDirectory + "/libviewer_eng.so";
    // A repeated choice of the same directory reuses the loaded module; another directory is
    // loaded anew.
    if (englishModule && englishPath == path)
        return englishModule;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    using StringsFn = ResModule* (*)();
    auto strings = reinterpret_cast<StringsFn>(dlsym(library, "ViewerEnglishStrings"));
    if (!strings || !strings()) {
        dlclose(library);
        return nullptr;
    }
    // Kept loaded for the life of the process: its texts are handed out as pointers.
    englishModule = strings();
    englishPath = path;
    return englishModule;
}

const ResModule& currentModule()
{
    // englishInUse becomes true only after loadEnglish has returned a module, so englishModule is
    // not null here.
    return englishInUse ? *englishModule : ResModule_viewer_jpn();
}

} // namespace

std::string ViewerProgramDirectory()
{
    char path[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string program(path, static_cast<std::size_t>(length));
    return program.substr(0, program.find_last_of('/'));
}

bool ViewerChooseResources(const char* klang, const char* userLang, const std::string& programDirectory)
{
    // Cleared first, so that the early return leaves the Japanese texts in use.
    englishInUse = false;
    if (ResLanguageFor(klang, userLang) != ResLanguage::English || !isAbsolute(programDirectory))
        return false;
    englishInUse = loadEnglish(programDirectory) != nullptr;
    return englishInUse;
}

void ViewerUseOwnResources()
{
    englishInUse = false;
}

bool ViewerEnglishInUse()
{
    return englishInUse;
}

std::string ViewerHelpPath(const std::string& programDirectory, bool english)
{
    if (!isAbsolute(programDirectory))
        return {};
    return programDirectory + (english ? "/eng/HBV.html" : "/jpn/HBV.html");
}

std::string ViewerTextBytes(std::uint32_t id)
{
    if (const char* text = currentModule().FindString(id))
        return text;
    const char* own = ResModule_viewer_jpn().FindString(id);
    return own ? own : "";
}

QString ViewerTextFromBytes(const std::string& bytes)
{
    const int codePage = currentModule().Language() == ResLanguage::Japanese ? kComCodePageJapanese
                                                                              : kComCodePageWestern;
    return ViewerFromBytes(bytes, codePage);
}

QString ViewerText(std::uint32_t id)
{
    if (currentModule().FindString(id) || englishInUse == false)
        return ViewerTextFromBytes(ViewerTextBytes(id));
    // Only the program's own (Japanese) table has it.
    const bool english = englishInUse;
    // Switched off for the decoding as well as the lookup: ViewerTextFromBytes takes its code page
    // from the current module and would otherwise read Japanese bytes as Western ones.
    englishInUse = false;
    QString text = ViewerTextFromBytes(ViewerTextBytes(id));
    englishInUse = english;
    return text;
}

std::uint32_t ViewerMenuTextId(std::uint32_t command)
{
    return 3000000 + command;
}

std::uint32_t ViewerDialogTextId(std::uint32_t dialog, std::uint32_t item)
{
    // Dialog 101 with item 1018 gives 1011018; an item of 10000 or more would run into the next
    // dialog's ids.
    return dialog * 10000 + item;
}
