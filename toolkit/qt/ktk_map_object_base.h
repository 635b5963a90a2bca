// KtkMapObjectBase: the base of every Qt peer. It holds the peer's Qt widget (made lazily, on the first
// Show, by CreatePeerWindow under the owner's element parent), the tooltip text and the link to the
// portable owner, and carries out what every peer does: geometry, visibility, focus, text, tooltip and
// clipboard. KtkMapPeer<Family> puts it under one family of toolkit/ktk_peer.h.
//
// Shared helpers of the peer layer live here too: the active widget (the widget that last took the focus),
// the current modal window, the modifier mask and the key translation from Qt key events, the screen's
// work area, and keyboard focus traversal over the toolkit's element tree.
#pragma once

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box.h"
#include "toolkit/ktk_key.h"
#include "toolkit/ktk_peer.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>

class KtkEvent;
class KtkObjectBase;
class KtkWidgetBase;
class QKeyEvent;

class KtkMapObjectBase;

// The link from a peer's own widget class back to its peer; the peer cuts it when it goes, so that events
// still queued for the widget find no peer.
class KtkMapPeerLink {
public:
    virtual ~KtkMapPeerLink() = default;
    KtkMapObjectBase* linkedPeer = nullptr;
};

class KtkMapObjectBase {
public:
    explicit KtkMapObjectBase(KtkObjectBase* owner);
    virtual ~KtkMapObjectBase();
    KtkMapObjectBase(const KtkMapObjectBase&) = delete;
    KtkMapObjectBase& operator=(const KtkMapObjectBase&) = delete;

    // The peer's widget, null until it is made (or after it went away).
    QWidget* GetWindow() const { return window_.data(); }
    // Where the windows of child objects are put: the window itself unless a peer says otherwise (an
    // application window's central area).
    virtual QWidget* GetClientWindow() const { return GetWindow(); }
    KtkObjectBase* GetOwner() const { return owner_; }
    int GetOwnerKind() const;
    // The peer of a toolkit object, null when it has none or it is no Qt peer.
    static KtkMapObjectBase* Of(const KtkObjectBase* object);
    // The window of an object's peer, null without one.
    static QWidget* WindowOf(const KtkObjectBase* object);
    // The window a child of parent lives in: the client window of the nearest object from parent upwards
    // that has one (panels without windows of their own pass their children on), and in *offset the
    // position of parent inside that window (the boxes of the objects passed over, added up).
    static QWidget* ParentWindowFor(const KtkObjectBase* parent, KgeoPoint* offset);

    // Focus events of the owner (kinds 1 and 2); focus in also makes the owner the active widget.
    void SendFocusIn();
    void SendFocusOut();
    // Moves the keyboard focus to the next (or previous) focusable object of the owner's window.
    void MoveFocus(bool backward);

    // Makes the peer's window under the parent object's window (null: no parent window).
    virtual void CreatePeerWindow(KtkObjectBase* parent) = 0;

protected:
    bool hasWindow() const { return !window_.isNull(); }
    void setWindow(QWidget* window) { window_ = window; }
    // Dispatches through the session's dispatcher (nothing without a session).
    static void dispatch(KtkEvent& event);

    // Where the owner's box stands inside the parent window (see ParentWindowFor).
    KgeoPoint geometryOffset_{0, 0};

    // The operations every peer has, as KtkMapPeer forwards them.
    void baseResize(const KgeoPoint& size);
    void baseMoveTo(const KgeoPoint& position);
    void baseSetGeometry(const KgeoBox& box);
    void baseSetEnabled(bool enabled);
    void baseShow();
    void baseHide();
    bool baseIsVisible() const;
    void baseSetFocus();
    bool baseSetText(const char* text);
    bool baseSetParent(KtkObjectBase* parent);
    void baseRedraw();
    void baseSetToolTip(const char* text);
    void baseWarpPointer(const KgeoPoint& position);
    bool baseCopyText(const char* text);
    const char* basePasteText();
    void baseDestroy();

private:
    QPointer<QWidget> window_;
    KtkObjectBase* owner_;
    std::string tooltipText_;
    bool hasTooltip_ = false;
    std::string pasted_;
};

// One family's peer on the shared base: every operation of KtkPeer goes to the base.
template <class Family>
class KtkMapPeer : public Family, public KtkMapObjectBase {
public:
    explicit KtkMapPeer(KtkObjectBase* owner) : KtkMapObjectBase(owner) {}

    void Destroy() override { baseDestroy(); }
    bool HasWindow() override { return hasWindow(); }
    void MoveTo(const KgeoPoint& position) override { baseMoveTo(position); }
    void SetGeometry(const KgeoBox& box) override { baseSetGeometry(box); }
    void Resize(const KgeoPoint& size) override { baseResize(size); }
    void SetEnabled(bool enabled) override { baseSetEnabled(enabled); }
    void Redraw() override { baseRedraw(); }
    void Show() override { baseShow(); }
    void Hide() override { baseHide(); }
    bool IsVisible() override { return baseIsVisible(); }
    void SetFocus() override { baseSetFocus(); }
    void AdjustSize(KgeoPoint&) override {}
    void WarpPointer(const KgeoPoint& position) override { baseWarpPointer(position); }
    bool SetParent(KtkObjectBase* parent) override { return baseSetParent(parent); }
    bool SetText(const char* text) override { return baseSetText(text); }
    void SetToolTip(const char* text) override { baseSetToolTip(text); }
    bool CopyText(const char* text) override { return baseCopyText(text); }
    const char* PasteText() override { return basePasteText(); }
};

// Process-wide state of the peer layer.
KtkWidgetBase* KtkMapGetActiveWidget();
void KtkMapSetActiveWidget(KtkWidgetBase* widget);
QWidget* KtkMapGetModalWindow();
void KtkMapSetModalWindow(QWidget* window);

// A modal loop's hold on input. Entering disables the modal window under the dialog (or, without one, the
// whole session) and the toolkit's inputs, and makes the dialog the modal window; leaving restores them,
// keeping the dialog's owner window disabled when it is not the modal window under the dialog.
struct KtkMapModalHold {
    QWidget* previous = nullptr;
    bool previousEnabled = false;
};
KtkMapModalHold KtkMapEnterModal(QWidget* dialog);
void KtkMapLeaveModal(const KtkMapModalHold& hold, QWidget* ownerWindow);

// The modifier mask of the keyboard state: 1 Ctrl, 2 Alt, 4 Shift.
int KtkMapGetModifiers();
int KtkMapModifiersOf(Qt::KeyboardModifiers modifiers);
// The toolkit key of a Qt key stroke: function, cursor and editing keys become special keys; other keys
// their character (Ctrl with [ \ ] ^ _ keeps the character), a keypad digit its digit, else the low byte
// of the key code.
KtkKey KtkMapTranslateKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);
KtkKey KtkMapTranslateKey(const QKeyEvent& event);

// The screen's work area (the screen less task bars and docks), from the primary screen; (0, 0, 0, 0)
// without a screen.
KgeoBox KtkMapWorkArea();
// A top-left corner for a window of the given size, inside the work area: raised to its top-left corner,
// then lowered so that the far edges stay inside (a window larger than the area lands before its start).
KgeoPoint KtkMapClampToWorkArea(const KgeoPoint& position, const KgeoPoint& size, const KgeoBox& workArea);
