// Resource modules: the string tables that a library owns, found by message number. They stand in for the
// string resources of Windows modules: each library that owns texts has one module (made from a table in
// our text form, compiled at build time by hbv_string_table(), see res_tables.cmake), and one module is the
// current resource module from which texts are loaded, switched as the control switches its resources
// (its own Japanese texts, or the English resource library's).
// Texts are stored in the process code set of their language: Shift-JIS (code page 932) for Japanese,
// Windows-1252 for English. Unlocked process-wide state: used from the UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct ResString {
    std::uint32_t id;
    const char* text;
};

enum class ResLanguage { Japanese, English };

class ResModule {
public:
    // strings must be sorted by id without duplicates and outlive the module; the module registers itself
    // under name (a later module of the same name hides an earlier one until it is destroyed).
    ResModule(const char* name, ResLanguage language, const ResString* strings, std::size_t count);
    ~ResModule();
    ResModule(const ResModule&) = delete;
    ResModule& operator=(const ResModule&) = delete;

    const char* Name() const { return name_; }
    ResLanguage Language() const { return language_; }
    std::size_t StringCount() const { return count_; }
    // The text of id, or null when the module has none.
    const char* FindString(std::uint32_t id) const;

    // The registered module of that name, or null.
    static ResModule* Find(std::string_view name);

private:
    const char* name_;
    ResLanguage language_;
    const ResString* strings_;
    std::size_t count_;
};

// The current resource module (null until one is set); destroying it clears the setting.
ResModule* ResCurrentModule();
void ResSetCurrentModule(ResModule* module);

// Copies the text of id from module into buffer, cut to size - 1 bytes, with a NUL. Returns the number of
// bytes copied, 0 when module is null or has no text for id (buffer then holds the empty text).
int ResLoadString(const ResModule* module, std::uint32_t id, char* buffer, int size);

// The language of the user interface: Japanese when klang (the KLANG setting) equals "japanese" in any
// case; English when klang is anything else; when klang is null, Japanese when the locale name localeLang
// ($LANG) is Japanese ("ja", "ja_JP.UTF-8", "japanese"), else English.
ResLanguage ResLanguageFor(const char* klang, const char* localeLang);
// The same with localeLang taken from $LANG.
ResLanguage ResUserLanguage(const char* klang);
