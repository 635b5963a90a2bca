// The control's resource modules: its own Japanese one, the English library loaded beside the control
// library, the choice between them, and look-ups that fall back to the control's own module.
#include "viewer/control/hbv_resources.h"

#include "platform/com/com_registration.h"
#include "platform/com/com_string.h"
#include "platform/res/res_ui.h"
#include "ui/kui_code_cvt.h"
#include "viewer/control/hbv_tool_bar.h"

#include <cstdlib>
#include <dlfcn.h>
#include <strings.h>

ResModule& ResModule_hbvctl_jpn();
const ResUiTables& ResUiTables_hbvctl_jpn();

namespace {

ResModule* englishModule = nullptr;

std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

bool HbvWantsEnglish(const char* klang, const char* userLang)
{
    return ResLanguageFor(klang, userLang) == ResLanguage::English;
}

int HbvThreadCodePageFor(int ansiCodePage, const char* klang)
{
    // On a Japanese system an English KLANG makes the thread's locale English, and with it its code page.
    if (ansiCodePage == kComCodePageJapanese && klang && strcasecmp(klang, "japanese") != 0)
        return kComCodePageWestern;
    return ansiCodePage;
}

ResModule& HbvOwnResources()
{
    // Naming the tables keeps them (and their registration) in every program that uses the module.
    static const ResUiTables& tables = ResUiTables_hbvctl_jpn();
    (void)tables;
    return ResModule_hbvctl_jpn();
}

ResModule* HbvEnglishResources()
{
    return englishModule;
}

ResModule* HbvLoadEnglishLibrary(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return nullptr;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    using StringsFn = ResModule* (*)();
    using TablesFn = const ResUiTables* (*)();
    auto strings = reinterpret_cast<StringsFn>(dlsym(library, "HbvEnglishStrings"));
    auto tables = reinterpret_cast<TablesFn>(dlsym(library, "HbvEnglishUiTables"));
    if (!strings || !tables || !strings()) {
        dlclose(library);
        return nullptr;
    }
    // The library stays loaded for the life of the process; its tables join our registry of them.
    ResRegisterUiTables(tables());
    englishModule = strings();
    return englishModule;
}

void HbvChooseResources()
{
    static const bool chosen = [] {
        const char* klang = std::getenv("KLANG");
        ComSetThreadCodePage(HbvThreadCodePageFor(KuiAnsiCodePage(), klang));
        ResModule* module = &HbvOwnResources();
        if (HbvWantsEnglish(klang, std::getenv("LANG"))) {
            // Beside the control library itself: no library search decides which file is loaded.
            const std::string self = ComModulePathOf(reinterpret_cast<const void*>(&HbvChooseResources));
            if (ResModule* english = englishModule ? englishModule : HbvLoadEnglishLibrary(directoryOf(self) + "/libhbvctl_eng.so"))
                module = english;
        }
        ResSetCurrentModule(module);
        return true;
    }();
    (void)chosen;
}

int HbvCurrentCodePage()
{
    const ResModule* module = ResCurrentModule() ? ResCurrentModule() : &HbvOwnResources();
    return module->Language() == ResLanguage::Japanese ? kComCodePageJapanese : kComCodePageWestern;
}

std::string HbvResourceString(std::uint32_t id)
{
    if (const char* text = ResCurrentModule() ? ResCurrentModule()->FindString(id) : nullptr)
        return text;
    const char* own = HbvOwnResources().FindString(id);
    return own ? own : "";
}

bool HbvLoadToolBar(HbvToolBar& bar, std::uint32_t id)
{
    const ResToolBar* resource = ResFindToolBar(ResCurrentModule(), id);
    if (!resource)
        resource = ResFindToolBar(&HbvOwnResources(), id);
    if (!resource)
        return false;
    bar.Load(resource->commands, static_cast<int>(resource->count));
    return true;
}

const ResBlob* HbvFindBitmap(std::uint32_t id)
{
    const ResBlob* bitmap = ResFindBitmap(ResCurrentModule(), id);
    return bitmap ? bitmap : ResFindBitmap(&HbvOwnResources(), id);
}

const ResBlob* HbvFindIcon(std::uint32_t id)
{
    const ResBlob* icon = ResFindIcon(ResCurrentModule(), id);
    return icon ? icon : ResFindIcon(&HbvOwnResources(), id);
}

const ResDialog* HbvFindDialog(std::uint32_t id, int* codePage)
{
    const ResModule* module = ResCurrentModule();
    const ResDialog* dialog = ResFindDialog(module, id);
    if (!dialog) {
        module = &HbvOwnResources();
        dialog = ResFindDialog(module, id);
    }
    if (dialog && codePage)
        *codePage = module->Language() == ResLanguage::Japanese ? kComCodePageJapanese : kComCodePageWestern;
    return dialog;
}
