// The resources of a module besides its strings: tool bars, bitmaps, icons and dialog templates. They are
// written in a text form of ours (tools/res_ui_compile.cpp), compiled at build time by
// hbv_ui_resources() (res_ui_tables.cmake) into tables that join the resource module of the same name
// (res_module.h): a look-up goes to the module, finds its tables by the module's name, and takes the
// resource by id. Bitmaps and icons are kept as the bytes of their BMP files; dialog templates keep their
// positions and sizes in dialog units and their texts in the module's code set.
#pragma once

#include "platform/res/res_module.h"

#include <cstddef>
#include <cstdint>

struct ResToolBar {
    std::uint32_t id;
    std::uint16_t buttonWidth;
    std::uint16_t buttonHeight;
    const std::uint16_t* commands;   // 0 for a separator
    std::uint32_t count;
};

struct ResBlob {
    std::uint32_t id;
    const unsigned char* bytes;
    std::uint32_t size;
};

enum class ResControlKind : std::uint8_t { Static, Edit, Button, DefaultButton, Radio, ListBox, Icon };

struct ResDialogControl {
    ResControlKind kind;
    std::int32_t id;
    std::int16_t x, y, width, height;
    const char* text;
};

struct ResDialog {
    std::uint32_t id;
    std::int16_t width, height;
    const char* font;
    std::uint16_t fontSize;
    const char* caption;
    const ResDialogControl* controls;
    std::uint32_t count;
};

// One module's tables, each sorted by id.
struct ResUiTables {
    const char* moduleName;
    const ResToolBar* toolBars;
    std::size_t toolBarCount;
    const ResBlob* bitmaps;
    std::size_t bitmapCount;
    const ResBlob* icons;
    std::size_t iconCount;
    const ResDialog* dialogs;
    std::size_t dialogCount;
};

// Registers tables under their module name (a later registration of a name hides an earlier one until
// it is unregistered); the tables must outlive the registration.
void ResRegisterUiTables(const ResUiTables* tables);
void ResUnregisterUiTables(const ResUiTables* tables);
// The tables of a module: those registered under its name, or null.
const ResUiTables* ResUiTablesOf(const ResModule* module);

// Look-ups in a module's tables; null when the module (or its tables) has no such resource.
const ResToolBar* ResFindToolBar(const ResModule* module, std::uint32_t id);
const ResBlob* ResFindBitmap(const ResModule* module, std::uint32_t id);
const ResBlob* ResFindIcon(const ResModule* module, std::uint32_t id);
const ResDialog* ResFindDialog(const ResModule* module, std::uint32_t id);
