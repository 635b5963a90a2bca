// KtkPeerFactory: makes the platform peer of a new toolkit object. The portable object asks once, when it
// is constructed (or, for objects whose kind is known only at the end of construction, when it is
// finished); null leaves the object without a peer, working on its own state alone.
#pragma once

class KtkBarPeer;
class KtkButtonPeer;
class KtkGraphics;
class KtkGraphicsPeer;
class KtkImagePeer;
class KtkListPeer;
class KtkMenuPeer;
class KtkObjectBase;
class KtkPanelPeer;
class KtkPeer;
class KtkPrintPeer;
class KtkTablePeer;
class KtkTextPeer;
class KtkWindowPeer;

// What a text peer is made with (the values its window is created from).
struct KtkTextPeerArgs {
    const char* text = nullptr;   // the initial text (null: empty)
    int width = 0;                // text field: width in characters
    bool editable = true;
    bool visible = true;          // text field: false for a password field
    bool horizontalBar = false;   // multi-line field: scroll bars
    bool verticalBar = false;
};

class KtkPeerFactory {
public:
    virtual ~KtkPeerFactory() = default;
    // Spacers, separators and other objects drawn by a plain window.
    virtual KtkPeer* MakePlainPeer(KtkObjectBase* owner) = 0;
    virtual KtkWindowPeer* MakeWindowPeer(KtkObjectBase* owner) = 0;
    virtual KtkPanelPeer* MakePanelPeer(KtkObjectBase* owner) = 0;
    virtual KtkTablePeer* MakeTablePeer(KtkObjectBase* owner) = 0;
    virtual KtkListPeer* MakeListPeer(KtkObjectBase* owner) = 0;
    virtual KtkTextPeer* MakeTextPeer(KtkObjectBase* owner, const KtkTextPeerArgs& args) = 0;
    virtual KtkBarPeer* MakeBarPeer(KtkObjectBase* owner) = 0;
    virtual KtkMenuPeer* MakeMenuPeer(KtkObjectBase* owner) = 0;
    virtual KtkButtonPeer* MakeButtonPeer(KtkObjectBase* owner, const char* label) = 0;
    virtual KtkImagePeer* MakeImagePeer(KtkObjectBase* owner) = 0;
    virtual KtkGraphicsPeer* MakeGraphicsPeer(KtkGraphics* owner) = 0;
    virtual KtkPrintPeer* MakePrintPeer(KtkGraphics* canvas) = 0;
};

// Makes no peers: every object works on its own state.
class KtkNeutralPeerFactory : public KtkPeerFactory {
public:
    KtkPeer* MakePlainPeer(KtkObjectBase*) override { return nullptr; }
    KtkWindowPeer* MakeWindowPeer(KtkObjectBase*) override { return nullptr; }
    KtkPanelPeer* MakePanelPeer(KtkObjectBase*) override { return nullptr; }
    KtkTablePeer* MakeTablePeer(KtkObjectBase*) override { return nullptr; }
    KtkListPeer* MakeListPeer(KtkObjectBase*) override { return nullptr; }
    KtkTextPeer* MakeTextPeer(KtkObjectBase*, const KtkTextPeerArgs&) override { return nullptr; }
    KtkBarPeer* MakeBarPeer(KtkObjectBase*) override { return nullptr; }
    KtkMenuPeer* MakeMenuPeer(KtkObjectBase*) override { return nullptr; }
    KtkButtonPeer* MakeButtonPeer(KtkObjectBase*, const char*) override { return nullptr; }
    KtkImagePeer* MakeImagePeer(KtkObjectBase*) override { return nullptr; }
    KtkGraphicsPeer* MakeGraphicsPeer(KtkGraphics*) override { return nullptr; }
    KtkPrintPeer* MakePrintPeer(KtkGraphics*) override { return nullptr; }
};
