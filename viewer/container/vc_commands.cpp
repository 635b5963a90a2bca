// The command table, the accelerator table, the enabling rules and the window titles.
#include "viewer/container/vc_commands.h"

#include <Qt>

namespace {

using R = ViewerRule;
using A = ViewerAction;
using C = ViewerCheck;
using M = ViewerMenu;

// Menu order. The ruler's commands form the View menu's Ruler submenu, which follows Options. Commands
// 32811, 32816 and 32825 have no accelerator; they are given menu items here so that a user can reach them.
constexpr ViewerCommand kCommands[] = {
    {kCmdFileOpen, M::File, A::Frame, 0, R::Always, C::None, false},
    {kCmdFileClose, M::File, A::Frame, 0, R::Open, C::None, true},
    {kCmdPrint, M::File, A::Method, 31, R::Data, C::None, false},
    {kCmdPrintPreview, M::File, A::Method, 32, R::Data, C::None, false},
    {kCmdPageSetup, M::File, A::Method, 93, R::Always, C::None, true},
    {kCmdExit, M::File, A::Frame, 0, R::Always, C::None, false},
    {kCmdCommentInput, M::Edit, A::Method, 24, R::Board, C::None, false},
    {kCmdCommentList, M::Edit, A::Method, 27, R::Board, C::None, false},
    {kCmdUndo, M::Edit, A::Method, 25, R::Board, C::None, false},
    {kCmdRedo, M::Edit, A::Method, 26, R::Board, C::None, false},
    {kCmdLayerSettings, M::View, A::Method, 18, R::Data, C::None, false},
    {kCmdVisLayerGroups, M::View, A::Frame, 0, R::Board, C::VisLayGrpShown, false},
    {kCmdLayerOrder, M::View, A::Method, 20, R::Data, C::None, false},
    {kCmdCanvasSettings, M::View, A::Frame, 0, R::Data, C::None, false},
    {kCmdNetColours, M::View, A::Method, 21, R::Board, C::None, false},
    {kCmdOptions, M::View, A::Method, 34, R::Footprint, C::None, true},
    {kCmdRulerInput, M::Ruler, A::Toggle, 87, R::Data, C::Property, false},
    {kCmdRulerClear, M::Ruler, A::Method, 88, R::Data, C::None, false},
    {kCmdRulerParam, M::Ruler, A::Frame, 0, R::RulerData, C::RulerDlgShown, true},
    {kCmdRedraw, M::View, A::Method, 16, R::Data, C::None, false},
    {kCmdWholeView, M::View, A::Method, 19, R::Data, C::None, true},
    {kCmdAreaZoom, M::View, A::Method, 10, R::Data, C::None, false},
    {kCmdZoomIn, M::View, A::Method, 8, R::Data, C::None, false},
    {kCmdZoomOut, M::View, A::Method, 9, R::Data, C::None, false},
    {kCmdPrevView, M::View, A::Method, 47, R::Data, C::None, true},
    {kCmdPan, M::View, A::Method, 15, R::Data, C::None, false},
    {kCmdPanUp, M::View, A::Method, 11, R::Data, C::None, false},
    {kCmdPanDown, M::View, A::Method, 12, R::Data, C::None, false},
    {kCmdPanLeft, M::View, A::Method, 13, R::Data, C::None, false},
    {kCmdPanRight, M::View, A::Method, 14, R::Data, C::None, true},
    {kCmdCursorPos, M::View, A::Toggle, 23, R::Data, C::Property, false},
    {kCmdOrigin, M::View, A::Toggle, 36, R::Data, C::Property, false},
    {kCmdGrid, M::View, A::Toggle, 37, R::Data, C::Property, false},
    {kCmdScale, M::View, A::Toggle, 38, R::Data, C::Property, false},
    {kCmdComments, M::View, A::Toggle, 22, R::Board, C::Property, false},
    {kCmdNotice, M::View, A::Toggle, 45, R::Notice, C::NoticeShown, false},
    {kCmdPinSelect, M::View, A::Frame, 0, R::Data, C::None, true},
    {kCmdToolBar, M::View, A::Toggle, 2, R::Always, C::Property, false},
    {kCmdOutput, M::View, A::Frame, 0, R::Always, C::OutputShown, true},
    {kCmdClearOutput, M::View, A::Frame, 0, R::Always, C::None, false},
    {kCmdHelp, M::Help, A::Frame, 0, R::Always, C::None, false},
    {kCmdAbout, M::Help, A::Frame, 0, R::Always, C::None, false},
    // Pane switches of the accelerator table; no menu item.
    {kCmdNextPane, M::None, A::Frame, 0, R::Always, C::None, false},
    {kCmdPrevPane, M::None, A::Frame, 0, R::Always, C::None, false},
};

// A key matches on its exact set of Shift, Ctrl and Alt, not on a minimum: Alt+Backspace gives
// undo, while Ctrl+Alt+Backspace gives redo.
struct Accelerator {
    int key;
    unsigned modifiers;
    std::uint32_t command;
};

// ViewerAcceleratorCommand builds its mask from these three, so a table entry with a further
// modifier, such as Meta, could not match until the mask is widened too.
constexpr unsigned kShift = Qt::ShiftModifier;
constexpr unsigned kCtrl = Qt::ControlModifier;
constexpr unsigned kAlt = Qt::AltModifier;

// Several keys may share a command. The ids for copy, cut and paste have no row in kCommands, so a
// caller that takes a command from here to ViewerFindCommand must expect null.
constexpr Accelerator kAccelerators[] = {
    {Qt::Key_C, kCtrl, kCmdCopy},
    {Qt::Key_Insert, kCtrl, kCmdCopy},
    {Qt::Key_X, kCtrl, kCmdCut},
    {Qt::Key_Delete, kShift, kCmdCut},
    {Qt::Key_V, kCtrl, kCmdPaste},
    {Qt::Key_Insert, kShift, kCmdPaste},
    {Qt::Key_Z, kCtrl, kCmdUndo},
    {Qt::Key_Backspace, kAlt, kCmdUndo},
    {Qt::Key_Y, kCtrl, kCmdRedo},
    {Qt::Key_Backspace, kCtrl | kAlt, kCmdRedo},
    {Qt::Key_F6, 0, kCmdNextPane},
    {Qt::Key_F6, kShift, kCmdPrevPane},
    {Qt::Key_E, kCtrl, kCmdRulerClear},
    {Qt::Key_I, kCtrl, kCmdRulerInput},
};

bool has(std::uint32_t mode, std::uint32_t bit)
{
    return (mode & bit) != 0;
}

} // namespace

// Worked values: in mode 8 (a library with no footprint shown) Data is false even when open is
// true. In mode 9 Data and Footprint are true whatever open says. In mode 3 with open true, Data
// and Board are true and Footprint is false.
bool ViewerRuleEnabled(ViewerRule rule, std::uint32_t openMode, bool open)
{
    const bool library = has(openMode, kOpenModeFootprints);
    // The displayed bit counts here only together with the library bit; outside a library the open
    // flag alone decides.
    const bool footprintShown = library && has(openMode, kOpenModeDisplayed);
    switch (rule) {
    // True is necessary but not sufficient for RulerData, since this function receives nothing
    // about the ruler. The same holds for Notice below.
    case R::Data:
    case R::RulerData:   // the ruler's state is the frame's to add
        return footprintShown || (!library && open);
    // Neither the board bit nor the panel bit is read: an open design that is not a library
    // passes.
    case R::Board:
        return !library && open;
    case R::Footprint:
        return footprintShown;
    case R::Open:
    case R::Notice:      // the notice's state is the frame's to add
        return open;
    case R::Always:
        return true;
    }
    // Reached just for a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new rule is left without a case.
    return false;
}

// The span refers to the static table, so it stays valid for the whole run and nothing is copied.
std::span<const ViewerCommand> ViewerCommands()
{
    return kCommands;
}

// The result points into the static table and must not be freed. Null means that the id has no
// row.
const ViewerCommand* ViewerFindCommand(std::uint32_t id)
{
    for (const ViewerCommand& command : kCommands) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

std::uint32_t ViewerAcceleratorCommand(int key, unsigned modifiers)
{
    // Qt also reports bits such as KeypadModifier. Without the mask, Ctrl+Insert on the numeric
    // keypad would fail the exact comparison below.
    modifiers &= kShift | kCtrl | kAlt;
    for (const Accelerator& accelerator : kAccelerators) {
        if (accelerator.key == key && accelerator.modifiers == modifiers)
            return accelerator.command;
    }
    // 0 can stand for no command because no command id has that value.
    return 0;
}

std::string ViewerTitle(const std::string& name, const std::string& path, bool open)
{
    // The path is ignored while nothing is open, so a stale one does no harm.
    return open ? name + " - " + path : name;
}

std::string ViewerTitleWithFootprint(const std::string& title, const std::string& footprint)
{
    // Cutting first makes repeated calls replace the footprint instead of piling them up: "V - lib
    // [A]" with footprint B becomes "V - lib [B]". A title without " [" is kept whole.
    const std::size_t cut = title.find(" [");
    return (cut == std::string::npos ? title : title.substr(0, cut)) + " [" + footprint + "]";
}
