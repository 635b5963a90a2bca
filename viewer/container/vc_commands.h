// The frame's commands: their ids, the menu that carries each, what runs it, the rule that enables it and
// what decides its check mark; the accelerator table; and the rules themselves, which read the control's
// open mode.
//
// Open mode bits (the control's OpenMode): 1 data displayed (in a footprint library: a footprint is
// shown), 2 board, 4 panel with board assemblies, 8 footprint library.
#pragma once

#include <cstdint>
#include <span>
#include <string>

enum : std::uint32_t {
    kOpenModeDisplayed = 1,
    kOpenModeBoard = 2,
    kOpenModePanel = 4,
    kOpenModeFootprints = 8,
};

// When a command is enabled.
enum class ViewerRule : std::uint8_t {
    Data,        // D: a footprint is shown, or something other than a footprint library is open
    Board,       // B: a board or panel is open
    Footprint,   // F: a footprint of a library is shown
    Open,        // O: a design is open
    Always,      // A
    RulerData,   // D, and only while the ruler is on
    Notice,      // a design is open and the control has a notice
};

bool ViewerRuleEnabled(ViewerRule rule, std::uint32_t openMode, bool open);

// What a command does.
enum class ViewerAction : std::uint8_t {
    Frame,        // a handler of the frame or the application
    Method,       // calls the control's method dispId (no arguments)
    Toggle,       // sets the control's boolean property dispId to the opposite value
};

// What decides a command's check mark.
enum class ViewerCheck : std::uint8_t {
    None,
    Property,          // the control's boolean property dispId
    VisLayGrpShown,    // the visible-layer group dialog is visible
    RulerDlgShown,     // the ruler parameter dialog exists and the user wants it shown
    OutputShown,       // the output window is visible
    NoticeShown,       // ShowNotice, and none while no design is open
};

enum class ViewerMenu : std::uint8_t { File, Edit, View, Ruler, Help, None };

struct ViewerCommand {
    std::uint32_t id;
    ViewerMenu menu;
    ViewerAction action;
    std::int32_t dispId;     // of the method or property; 0 for frame handlers
    ViewerRule rule;
    ViewerCheck check;
    bool separatorAfter;
};

// Command ids.
enum : std::uint32_t {
    kCmdFileOpen = 57601,
    kCmdFileClose = 57602,
    kCmdPrint = 57607,
    kCmdPrintPreview = 57609,
    kCmdPageSetup = 139,
    kCmdExit = 57665,
    kCmdCommentInput = 32778,
    kCmdUndo = 57643,
    kCmdRedo = 57644,
    kCmdCommentList = 32811,
    kCmdLayerSettings = 32804,
    kCmdVisLayerGroups = 32799,
    kCmdLayerOrder = 32828,
    kCmdCanvasSettings = 32826,
    kCmdNetColours = 32830,
    kCmdOptions = 32814,
    kCmdRulerInput = 32843,
    kCmdRulerClear = 32844,
    kCmdRulerParam = 32842,
    kCmdRedraw = 32784,
    kCmdWholeView = 32786,
    kCmdAreaZoom = 32783,
    kCmdZoomIn = 32781,
    kCmdZoomOut = 32782,
    kCmdPrevView = 32834,
    kCmdPan = 32835,
    kCmdPanUp = 32790,
    kCmdPanDown = 32792,
    kCmdPanLeft = 32793,
    kCmdPanRight = 32794,
    kCmdCursorPos = 32806,
    kCmdOrigin = 32817,
    kCmdGrid = 32822,
    kCmdScale = 32823,
    kCmdComments = 32808,
    kCmdPinSelect = 32816,
    kCmdNotice = 32825,
    kCmdToolBar = 59392,
    kCmdOutput = 32798,
    kCmdClearOutput = 32800,
    kCmdHelp = 32819,
    kCmdAbout = 57664,
    // Commands of the accelerator table that the program does not handle, and the pane switches.
    kCmdCopy = 57634,
    kCmdCut = 57635,
    kCmdPaste = 57637,
    kCmdNextPane = 57680,
    kCmdPrevPane = 57681,
};

// Every command the frame handles, in menu order within each menu.
std::span<const ViewerCommand> ViewerCommands();
const ViewerCommand* ViewerFindCommand(std::uint32_t id);

// Keys of the accelerator table: Qt key codes and modifier bits (Qt::ShiftModifier, ControlModifier,
// AltModifier). The command of a key, or 0 when the table has none.
std::uint32_t ViewerAcceleratorCommand(int key, unsigned modifiers);

// The window title: the program's name, and " - path" while a design is open.
std::string ViewerTitle(const std::string& name, const std::string& path, bool open);
// The title with a shown footprint: cut at its first " [" and followed by " [footprint]".
std::string ViewerTitleWithFootprint(const std::string& title, const std::string& footprint);
