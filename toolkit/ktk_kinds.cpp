// The table of GUI class names by object kind.
#include "toolkit/ktk_kinds.h"

// Maps an object kind to its class name through a switch in which related kinds share one name:
// Popup and Dialog both give "popup", ScrollBar and SliderBar both "scalebar". The answer points
// to a string literal, so it is never null and callers must not free it.
const char* KtkGuiClassName(int kind)
{
    switch (kind) {
    case KtkKind::AppWindow: return "appwindow";
    case KtkKind::Popup:
    case KtkKind::Dialog: return "popup";
    case KtkKind::PopupMenu:
    case KtkKind::Menu: return "menu";
    case KtkKind::PanelBase: return "tile";
    case KtkKind::AlignPanel: return "gobox";
    case KtkKind::TablePanel: return "table";
    case KtkKind::PanePanel: return "pane";
    case KtkKind::OneOfPanel: return "oneof";
    case KtkKind::TagBox: return "named-oneof";
    case KtkKind::FloatingFrame: return "float-frame";
    case KtkKind::Button: return "pushbutton";
    case KtkKind::CheckBox: return "checkbox";
    case KtkKind::RadioButton:
    case KtkKind::RadioList: return "radiolist";
    case KtkKind::TextField:
    case KtkKind::SpinField: return "field";
    case KtkKind::MultiLineField: return "texteditor";
    case KtkKind::TextLabel: return "label";
    case KtkKind::Spacer: return "spacer";
    case KtkKind::Separator: return "separator";
    case KtkKind::Bitmap: return "bitmap";
    case KtkKind::Cursor: return "cursor";
    case KtkKind::OptionList: return "optionlist";
    case KtkKind::ListBox: return "listbox";
    case KtkKind::CheckList: return "checklist";
    case KtkKind::MenuBar: return "menubar";
    case KtkKind::StatusBar: return "statusbar";
    case KtkKind::ScrollBar:
    case KtkKind::SliderBar: return "scalebar";
    case KtkKind::ProgressBar: return "counter";
    case KtkKind::Graphics: return "grpahics";
    case KtkKind::TreeBox: return "treebox";
    case KtkKind::GridBase: return "gridcontrol";
    // Kinds with no case land here: bases such as WidgetBase (16) and ListBase (36), but also
    // Panel (7), MenuItem (53) and ToolBar (61). A new kind does too until it gets a case.
    default: return "unknown";
    }
}
