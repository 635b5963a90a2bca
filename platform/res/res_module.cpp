// The registry of resource modules by name, the current module, and the language rule.
#include "platform/res/res_module.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Registered modules, newest last, so that a lookup by name finds the newest of a name first.
std::vector<ResModule*>& modules()
{
    // Built on first use, so a module constructed during static initialization of another source
    // file can already register. The list is then complete before that module's constructor ends,
    // so it is destroyed after the module, whose destructor still needs it.
    static std::vector<ResModule*> registered;
    return registered;
}

ResModule* currentModule = nullptr;

// Leaves bytes outside A to Z alone and does not depend on the C locale, unlike tolower.
char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        if (lowerAscii(*a) != lowerAscii(*b))
            return false;
    }
    // True only when both strings end together: "ja" against "japanese" stops at NUL against 'p'
    // and fails.
    return *a == *b;
}

bool isJapaneseLocale(const char* lang)
{
    if (!lang)
        return false;
    if (equalsIgnoringCase(lang, "japanese"))
        return true;
    // The order of the tests keeps short names in bounds: "" fails on lang[0] and "j" on lang[1],
    // before anything further is read.
    if (lowerAscii(lang[0]) != 'j' || lowerAscii(lang[1]) != 'a')
        return false;
    return lang[2] == '\0' || lang[2] == '_' || lang[2] == '.' || lang[2] == '@';
}

} // namespace

ResModule::ResModule(const char* name, ResLanguage language, const ResString* strings, std::size_t count)
    : name_(name), language_(language), strings_(strings), count_(count)
{
    // Looks for a neighbouring pair out of order or equal; finding none proves strictly ascending
    // ids, which the binary search in FindString relies on. Builds with NDEBUG drop the check.
    assert(std::adjacent_find(strings, strings + count, [](const ResString& a, const ResString& b) {
               return a.id >= b.id;
           }) == strings + count);
    modules().push_back(this);
}

ResModule::~ResModule()
{
    // Removes by address, so an older module of the same name can be found again.
    std::erase(modules(), this);
    if (currentModule == this)
        currentModule = nullptr;
}

const char* ResModule::FindString(std::uint32_t id) const
{
    const ResString* end = strings_ + count_;
    const ResString* found =
        std::lower_bound(strings_, end, id, [](const ResString& s, std::uint32_t value) { return s.id < value; });
    // lower_bound stops at the first id not below the wanted one: with ids 3, 5 and 7, asking for
    // 4 lands on 5, and asking for 8 lands on end.
    return (found != end && found->id == id) ? found->text : nullptr;
}

ResModule* ResModule::Find(std::string_view name)
{
    const std::vector<ResModule*>& all = modules();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (name == (*it)->Name())
            return *it;
    }
    return nullptr;
}

ResModule* ResCurrentModule()
{
    return currentModule;
}

void ResSetCurrentModule(ResModule* module)
{
    currentModule = module;
}

int ResLoadString(const ResModule* module, std::uint32_t id, char* buffer, int size)
{
    if (!buffer || size < 1)
        return 0;
    buffer[0] = '\0';
    const char* text = module ? module->FindString(id) : nullptr;
    if (!text)
        return 0;
    // The limit counts bytes: with size 8, a text of 14 bytes is cut to 7 and the NUL goes to
    // index 7.
    const std::size_t length = std::min(std::strlen(text), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

ResLanguage ResLanguageFor(const char* klang, const char* localeLang)
{
    // A klang that is set decides alone, so "ja" gives English even under a Japanese locale.
    if (klang)
        return equalsIgnoringCase(klang, "japanese") ? ResLanguage::Japanese : ResLanguage::English;
    return isJapaneseLocale(localeLang) ? ResLanguage::Japanese : ResLanguage::English;
}

ResLanguage ResUserLanguage(const char* klang)
{
    return ResLanguageFor(klang, std::getenv("LANG"));
}
