// Object kinds: the number every toolkit object carries in its identity. It answers the kind test
// (IsKindOf), chooses the GUI class name under which the style database finds the object's colours and
// font, and steers decisions in the window binding. The numbers and the class names are fixed: style
// files written for the system rely on them, misspelt "grpahics" of the canvas included.
#pragma once

#include "foundation/k_string.h"

struct KtkKind {
    enum : int {
        ObjectBase = 0,
        WindowBase = 1,
        AppWindow = 2,
        Popup = 3,
        PopupMenu = 4,
        Dialog = 5,
        PanelBase = 6,
        Panel = 7,
        AlignPanel = 8,
        TablePanel = 9,
        PanePanel = 10,
        OneOfPanel = 11,
        TagBox = 12,
        FloatingFrame = 13,
        WidgetBase = 16,
        Button = 17,
        CheckBox = 18,
        RadioButton = 19,
        TextField = 21,
        MultiLineField = 22,
        TextLabel = 23,
        SpinField = 24,
        Spacer = 26,
        Separator = 27,
        Bitmap = 31,
        Cursor = 32,
        ListBase = 36,
        OptionList = 37,
        ListBox = 38,
        RadioList = 39,
        CheckList = 40,
        Menu = 51,
        MenuBar = 52,
        MenuItem = 53,
        ScaleBarBase = 56,
        StatusBar = 57,
        ScrollBar = 58,
        SliderBar = 59,
        ProgressBar = 60,
        ToolBar = 61,
        Graphics = 70,
        TreeBox = 71,
        WidgetExt = 72,
        GridBase = 73,
    };
};

// The GUI class name of a kind; "unknown" for every number without one.
const char* KtkGuiClassName(int kind);

class KtkObjectID {
public:
    KtkObjectID() = default;
    virtual ~KtkObjectID() = default;
    virtual void SetName(const char* name) { name_.Assign(name); }
    virtual const char* GetName() const { return name_.Text(); }
    int GetKind() const { return kind_; }
    void SetKind(int kind) { kind_ = kind; }

private:
    int kind_ = 0;
    KString name_;
};
