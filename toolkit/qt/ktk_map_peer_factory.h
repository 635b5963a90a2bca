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
    KtkPanelPeer* MakePanelPeer(KtkObjectBase* owner) override;
    KtkTablePeer* MakeTablePeer(KtkObjectBase* owner) override;
    KtkListPeer* MakeListPeer(KtkObjectBase* owner) override;
    KtkTextPeer* MakeTextPeer(KtkObjectBase* owner, const KtkTextPeerArgs& args) override;
    KtkBarPeer* MakeBarPeer(KtkObjectBase* owner) override;
    KtkMenuPeer* MakeMenuPeer(KtkObjectBase* owner) override;
    KtkButtonPeer* MakeButtonPeer(KtkObjectBase* owner, const char* label) override;
    KtkImagePeer* MakeImagePeer(KtkObjectBase* owner) override;
    KtkGraphicsPeer* MakeGraphicsPeer(KtkGraphics* owner) override;
    KtkPrintPeer* MakePrintPeer(KtkGraphics* canvas) override;
};
