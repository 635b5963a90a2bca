// The program's resources and its language. Its own texts are Japanese (module "viewer_jpn", built into
// the program); the English ones are in libviewer_eng.so, loaded when the language is not Japanese:
//   KLANG set        English unless it is "japanese" in any letter case (the user's language not asked)
//   KLANG unset      English unless the user's language ($LANG) is Japanese
// The English library and the help pages are taken from the program's own directory by absolute path, never
// through a library or file search, so that no file of the current directory or of a search path decides
// which code or page is used. A missing English library leaves the Japanese texts, silently.
//
// Texts of menus and dialogs have ids of their own (resources/strings_jpn.txt): ViewerMenuText and
// ViewerDialogText make them.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

// The directory that holds the running program (absolute); empty when it cannot be found.
std::string ViewerProgramDirectory();
// Chooses the resources for the settings: true when the English library was loaded from programDirectory
// and made the current module. A relative or empty directory loads nothing.
bool ViewerChooseResources(const char* klang, const char* userLang, const std::string& programDirectory);
// Back to the program's own Japanese texts (for tests).
void ViewerUseOwnResources();
bool ViewerEnglishInUse();

// The help page of the language, beside the program: "<dir>/eng/HBV.html" or "<dir>/jpn/HBV.html"; empty
// when programDirectory is not absolute.
std::string ViewerHelpPath(const std::string& programDirectory, bool english);

// The text of id in the current module (else the program's own), in the module's code set; empty when
// neither has it.
std::string ViewerTextBytes(std::uint32_t id);
QString ViewerText(std::uint32_t id);
// Bytes of the current module's code set as Unicode.
QString ViewerTextFromBytes(const std::string& bytes);
std::uint32_t ViewerMenuTextId(std::uint32_t command);
std::uint32_t ViewerDialogTextId(std::uint32_t dialog, std::uint32_t item);
inline QString ViewerMenuText(std::uint32_t command)
{
    return ViewerText(ViewerMenuTextId(command));
}
inline QString ViewerDialogText(std::uint32_t dialog, std::uint32_t item)
{
    return ViewerText(ViewerDialogTextId(dialog, item));
}

// String ids of the program's table.
enum : std::uint32_t {
    kStrAppName = 128,
    kStrQuit = 129,
    kStrConfirm = 130,
    kStrParts = 131,
    kStrNets = 132,
    kStrFootprints = 133,
    kStrNotVisible = 134,
    kStrBoardAssembly = 137,
    kStrGroupNameLength = 140,
    kStrGroupExists = 141,
    kStrNewGroup = 142,
    kStrDeleteGroup = 143,
    kStrNoParamRight = 144,
    kStrEdge = 32810,
    kStrCentre = 32812,
    kStrCircumscribed = 32814,
    kStrActualShape = 32815,
    kStrLockNone = 32818,
    kStrLockX = 32820,
    kStrLockY = 32821,
    kStrDeleteQuestion = 61204,
};
// Menu titles: kMenuTitleBase + 1 (File) to + 5 (Help).
constexpr std::uint32_t kMenuTitleBase = 3100000;
