// KtkMapPeerFactory: the Qt binding's peers for new toolkit objects: windows (application windows,
// popups and dialogs), separators, canvases with their print dialogs, and bitmaps and cursors. Families
// whose peers this binding does not make yet (panels, lists, text fields, bars, menus, buttons) answer
// null: those objects keep their state and show nothing of their own.
#pragma once

#include "toolkit/ktk_peer_factory.h"

class KtkMapPeerFactory : public KtkPeerFactory {
public:
    KtkPeer* MakePlainPeer(KtkObjectBase* owner) override;
    KtkWindowPeer* MakeWindowPeer(KtkObjectBase* owner) override;
    KtkPanelPeer* MakePanelPeer(KtkObjectBase*) override { return nullptr; }
    KtkTablePeer* MakeTablePeer(KtkObjectBase*) override { return nullptr; }
    KtkListPeer* MakeListPeer(KtkObjectBase*) override { return nullptr; }
    KtkTextPeer* MakeTextPeer(KtkObjectBase*, const KtkTextPeerArgs&) override { return nullptr; }
    KtkBarPeer* MakeBarPeer(KtkObjectBase*) override { return nullptr; }
    KtkMenuPeer* MakeMenuPeer(KtkObjectBase*) override { return nullptr; }
    KtkButtonPeer* MakeButtonPeer(KtkObjectBase*, const char*) override { return nullptr; }
    KtkImagePeer* MakeImagePeer(KtkObjectBase* owner) override;
    KtkGraphicsPeer* MakeGraphicsPeer(KtkGraphics* owner) override;
    KtkPrintPeer* MakePrintPeer(KtkGraphics* canvas) override;
};
