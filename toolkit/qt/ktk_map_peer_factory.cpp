// Which Qt peer each toolkit object gets.
#include "toolkit/qt/ktk_map_peer_factory.h"

#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_oneof.h"
#include "toolkit/ktk_std_dialogs.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_app_window.h"
#include "toolkit/qt/ktk_map_bars.h"
#include "toolkit/qt/ktk_map_bitmap.h"
#include "toolkit/qt/ktk_map_button.h"
#include "toolkit/qt/ktk_map_common_dialogs.h"
#include "toolkit/qt/ktk_map_dialog.h"
#include "toolkit/qt/ktk_map_graphics.h"
#include "toolkit/qt/ktk_map_label.h"
#include "toolkit/qt/ktk_map_list.h"
#include "toolkit/qt/ktk_map_menu.h"
#include "toolkit/qt/ktk_map_multi_line.h"
#include "toolkit/qt/ktk_map_oneof.h"
#include "toolkit/qt/ktk_map_print.h"
#include "toolkit/qt/ktk_map_separator.h"
#include "toolkit/qt/ktk_map_table.h"

KtkPeer* KtkMapPeerFactory::MakePlainPeer(KtkObjectBase* owner)
{
    if (owner->IsKindOf(KtkKind::Separator))
        return new KtkMapSeparator(owner);
    if (owner->IsKindOf(KtkKind::Bitmap))
        return new KtkMapBitmap(owner);
    return nullptr;
}

// The standard dialogs are popups too: each kind runs its own Qt dialog.
KtkWindowPeer* KtkMapPeerFactory::MakeWindowPeer(KtkObjectBase* owner)
{
    if (auto* box = dynamic_cast<KtkFileSelectBox*>(owner))
        return new KtkMapFileSelectBox(box);
    if (auto* box = dynamic_cast<KtkDirSelectBox*>(owner))
        return new KtkMapDirSelectBox(box);
    if (auto* box = dynamic_cast<KtkColorDialog*>(owner))
        return new KtkMapColorDialog(box);
    if (auto* box = dynamic_cast<KtkFontDialog*>(owner))
        return new KtkMapFontDialog(box);
    if (owner->IsKindOf(KtkKind::AppWindow))
        return new KtkMapAppWindow(static_cast<KtkAppWindow*>(owner));
    if (owner->IsKindOf(KtkKind::Popup))
        return new KtkMapDialog(static_cast<KtkPopup*>(owner));
    return nullptr;
}

KtkImagePeer* KtkMapPeerFactory::MakeImagePeer(KtkObjectBase* owner)
{
    if (owner->IsKindOf(KtkKind::Cursor))
        return new KtkMapCursor(owner);
    return new KtkMapBitmapData(owner);
}

KtkGraphicsPeer* KtkMapPeerFactory::MakeGraphicsPeer(KtkGraphics* owner) { return new KtkMapGraphics(owner); }

KtkPrintPeer* KtkMapPeerFactory::MakePrintPeer(KtkGraphics* canvas) { return new KtkMapPrintDialog(canvas); }

KtkButtonPeer* KtkMapPeerFactory::MakeButtonPeer(KtkObjectBase* owner, const char* label)
{
    if (owner->GetKind() == KtkKind::RadioButton)
        return new KtkMapRadioButton(owner, label);
    if (owner->GetKind() == KtkKind::CheckBox)
        return new KtkMapCheckBox(owner, label);
    return new KtkMapButton(owner, label);
}

KtkPanelPeer* KtkMapPeerFactory::MakePanelPeer(KtkObjectBase* owner)
{
    switch (owner->GetKind()) {
    case KtkKind::FloatingFrame:
        return new KtkMapFloatingFrame(static_cast<KtkFloatingFrame*>(owner));
    case KtkKind::TagBox:
        return new KtkMapTagBox(static_cast<KtkPanelBase*>(owner));
    case KtkKind::OneOfPanel:
        return new KtkMapOneOfPanel(static_cast<KtkPanelBase*>(owner));
    case KtkKind::PanePanel:
        return new KtkMapPanePanel(static_cast<KtkPanelBase*>(owner));
    case KtkKind::AlignPanel:
        return new KtkMapAlignPanel(static_cast<KtkPanelBase*>(owner));
    default:
        return owner->IsKindOf(KtkKind::PanelBase) ? new KtkMapPanel(static_cast<KtkPanelBase*>(owner)) : nullptr;
    }
}

KtkTextPeer* KtkMapPeerFactory::MakeTextPeer(KtkObjectBase* owner, const KtkTextPeerArgs& args)
{
    switch (owner->GetKind()) {
    case KtkKind::TextField:
        return new KtkMapTextField(owner, args.text, args.width, args.editable, args.visible);
    case KtkKind::SpinField:
        return new KtkMapSpinField(owner);
    case KtkKind::TextLabel:
        return new KtkMapTextLabel(owner, args.text);
    case KtkKind::MultiLineField:
        return new KtkMapMultiLineField(owner, args.text, args.editable, args.horizontalBar, args.verticalBar);
    default:
        return nullptr;
    }
}

KtkListPeer* KtkMapPeerFactory::MakeListPeer(KtkObjectBase* owner)
{
    switch (owner->GetKind()) {
    case KtkKind::ListBox:
        return new KtkMapListBox(owner);
    case KtkKind::OptionList:
        return new KtkMapOptionList(owner);
    case KtkKind::CheckList:
    case KtkKind::RadioList:
        return new KtkMapCheckList(owner);
    default:
        return nullptr;
    }
}

KtkBarPeer* KtkMapPeerFactory::MakeBarPeer(KtkObjectBase* owner)
{
    switch (owner->GetKind()) {
    case KtkKind::SliderBar:
    case KtkKind::ScrollBar:
        return new KtkMapScaleBar(owner);
    case KtkKind::ToolBar:
        return new KtkMapToolBar(owner);
    case KtkKind::StatusBar:
        return new KtkMapStatusBar(owner);
    case KtkKind::ProgressBar:
        return new KtkMapProgressBar(owner);
    default:
        return nullptr;
    }
}

KtkMenuPeer* KtkMapPeerFactory::MakeMenuPeer(KtkObjectBase* owner)
{
    if (owner->GetKind() == KtkKind::MenuBar)
        return new KtkMapMenuBar(owner);
    return new KtkMapMenu(owner);
}

KtkTablePeer* KtkMapPeerFactory::MakeTablePeer(KtkObjectBase* owner)
{
    return new KtkMapTablePanel(static_cast<KtkPanelBase*>(owner));
}
