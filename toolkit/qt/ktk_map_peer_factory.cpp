// Which Qt peer each toolkit object gets.
#include "toolkit/qt/ktk_map_peer_factory.h"

#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_std_dialogs.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_app_window.h"
#include "toolkit/qt/ktk_map_bitmap.h"
#include "toolkit/qt/ktk_map_common_dialogs.h"
#include "toolkit/qt/ktk_map_dialog.h"
#include "toolkit/qt/ktk_map_graphics.h"
#include "toolkit/qt/ktk_map_print.h"
#include "toolkit/qt/ktk_map_separator.h"

// Picks the Qt peer class for a toolkit object by testing its kind or its C++ type, the first
// match winning. Each call answers a newly allocated peer; a plain or window owner that matches no
// test gets null instead.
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
    // The four standard dialogs must be tested before the popup kind below, or they would end in a
    // general KtkMapDialog.
    if (auto* box = dynamic_cast<KtkFileSelectBox*>(owner))
        return new KtkMapFileSelectBox(box);
    if (auto* box = dynamic_cast<KtkDirSelectBox*>(owner))
        return new KtkMapDirSelectBox(box);
    if (auto* box = dynamic_cast<KtkColorDialog*>(owner))
        return new KtkMapColorDialog(box);
    if (auto* box = dynamic_cast<KtkFontDialog*>(owner))
        return new KtkMapFontDialog(box);
    // The static_cast is unchecked, so an object reporting this kind must really be a
    // KtkAppWindow; the popup case below relies on the same match.
    if (owner->IsKindOf(KtkKind::AppWindow))
        return new KtkMapAppWindow(static_cast<KtkAppWindow*>(owner));
    if (owner->IsKindOf(KtkKind::Popup))
        return new KtkMapDialog(static_cast<KtkPopup*>(owner));
    return nullptr;
}

KtkImagePeer* KtkMapPeerFactory::MakeImagePeer(KtkObjectBase* owner)
{
    // Cursors are singled out first because every other owner falls through to bitmap data, so
    // this method has no null answer.
    if (owner->IsKindOf(KtkKind::Cursor))
        return new KtkMapCursor(owner);
    return new KtkMapBitmapData(owner);
}

KtkGraphicsPeer* KtkMapPeerFactory::MakeGraphicsPeer(KtkGraphics* owner) { return new KtkMapGraphics(owner); }

KtkPrintPeer* KtkMapPeerFactory::MakePrintPeer(KtkGraphics* canvas) { return new KtkMapPrintDialog(canvas); }
