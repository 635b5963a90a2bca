// The control's resources and the language rule. The control's own resources are Japanese (module
// "hbvctl_jpn", built into the control library); the English ones are in the English resource library
// (libhbvctl_eng.so), which is loaded from the directory of the control library itself, never through the
// library search, when the language is not Japanese:
//   KLANG set        English unless it is "japanese" in any letter case (the user's language not asked)
//   KLANG unset      English unless the user's language ($LANG) is Japanese
// When the English library cannot be loaded the Japanese resources stay, silently. The choice is made
// once per process and the library is never unloaded. A resource that the current module lacks is taken
// from the control's own module (the pin-position pictures 206 to 214, strings 32795 and 50530).
#pragma once

#include "platform/res/res_module.h"

#include <cstdint>
#include <string>

struct ResBlob;
struct ResDialog;

// Chooses and installs the current resource module (the first call only).
void HbvChooseResources();
// What the rule gives for these settings: true for English.
bool HbvWantsEnglish(const char* klang, const char* userLang);
// The code page in which the control's strings cross the dispatch interface, both ways: the system's
// (932 when the process code set is Japanese, else 1252), except that on a Japanese system a KLANG set to
// anything but "japanese" gives the Western one (the thread's locale is then English).
int HbvThreadCodePageFor(int ansiCodePage, const char* klang);
// The control's own (Japanese) module.
ResModule& HbvOwnResources();
// The English library's module when it is loaded, else null.
ResModule* HbvEnglishResources();
// Loads the English library from path (absolute); its module, or null when it cannot. Used by the choice
// above with the path beside the control library, and by tests.
ResModule* HbvLoadEnglishLibrary(const std::string& path);

class HbvToolBar;
constexpr std::uint32_t kHbvToolBarResource = 4;
// Loads the items of tool bar resource id from the current module (else the control's own) into bar;
// false when neither has it.
bool HbvLoadToolBar(HbvToolBar& bar, std::uint32_t id);

// The code page of the current module's texts (932 Japanese, 1252 English).
int HbvCurrentCodePage();

// The text of id: the current module's, else the control's own; empty when neither has it.
std::string HbvResourceString(std::uint32_t id);
// A bitmap, icon or dialog template of the current module, else of the control's own; null when neither.
const ResBlob* HbvFindBitmap(std::uint32_t id);
const ResBlob* HbvFindIcon(std::uint32_t id);
// The dialog's texts are in the code page of its module, stored in codePage when given.
const ResDialog* HbvFindDialog(std::uint32_t id, int* codePage = nullptr);
