// KtkObjectBase: what every visible toolkit object has (window, panel, widget, menu, cursor): a node of the
// object tree, an event receiver, a geometry box in pixels, an identity (kind and name), an enabled flag,
// the style name it was created under, an optional own font and the link to its platform peer. Each
// operation changes the object's own state first and then forwards to the peer, so the object works the
// same whether or not a peer exists. Deleting the object ends its peer first, then deletes its children.
// KtkWidgetBase is the base of the widgets inside windows.
#pragma once

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box.h"
#include "toolkit/ktk_element.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_kinds.h"

#include <memory>

class KtkColor;
class KtkFont;
class KtkPeer;
class KtkWidgetBase;

// Passed by a derived class to its base's constructor so that only the most derived constructor makes the
// object's peer (the platform chooses the peer by the finished object's kind).
struct KtkDeferPeer {};

class KtkObjectBase : public KtkEventHandler, public KtkElement {
public:
    KtkObjectBase();
    ~KtkObjectBase() override;

    KtkObjectBase* AsObject() override { return this; }
    // Unlinks the element, hides the object and takes its window out of its parent's window. A parent
    // that holds it among its children first forgets it (ForgetChild), so that nothing there refers to
    // an object that now lives elsewhere.
    int Unlink() override;
    // A child is leaving this object for another place, or a descendant is being deleted: drop what
    // refers to it. Nothing here.
    virtual void ForgetChild(KtkObjectBase* /*child*/) {}

    virtual void MoveTo(const KgeoPoint& p);
    virtual void SetGeometry(const KgeoBox& box);
    virtual void Resize(const KgeoPoint& size);
    virtual void Enable();
    virtual void Disable();
    virtual void SetEnabled(int flag);
    virtual void SetEnabledTree(int flag);
    virtual void Redraw();
    virtual void Show();
    virtual void Hide();
    virtual int IsVisible();             // 1 without a peer
    virtual void SetFocus();
    // Writes the preferred size into size (the peer measures; without one size is left as it is).
    virtual void AdjustSize(KgeoPoint& size);
    virtual void WarpPointer(const KgeoPoint& p);
    virtual int IsKindOf(int kind) const;
    virtual KtkColor* GetForeground();
    virtual KtkColor* GetBackground();
    virtual KtkColor* GetBright();
    virtual KtkColor* GetDark();
    virtual KtkColor* GetSelect();
    virtual KtkColor* GetSelectBack();
    virtual KtkColor* GetDisabled();
    virtual KtkColor* GetMark();
    virtual KtkColor* GetFocus();
    virtual KtkColor* GetFocusItem();
    virtual KtkColor* GetTrough();
    virtual void SetFontSpec(const char* spec);
    virtual KtkFont* GetFont();
    virtual int SetParent(KtkWidgetBase* newParent);
    // The application window, dialog or floating frame the object lives in (itself when it is one).
    KtkObjectBase* GetTopWindow();

    const KgeoPoint* GetPosition() const { return &geometry_.corner[0]; }
    KgeoPoint& GetSize(KgeoPoint& size) const;
    const KgeoBox* GetGeometryBox() const { return &geometry_; }
    int GetKind() const { return identity_.GetKind(); }
    KtkObjectID& GetIdentity() { return identity_; }
    int HasWindow() const;
    int IsEnabledFlag() const { return enabled_; }
    const char* GetStyleName() const { return styleName_.Text(); }
    KtkPeer* GetPeer() const { return peer_; }
    // Records a geometry the window already has (the peer reports a move or size the user or the window
    // system made): the box alone, no peer call.
    void SetGeometryBox(const KgeoBox& box) { geometry_ = box; }
    KtkObjectBase* GetParentObject() const;     // the element parent as an object, or null

protected:
    void SetKind(int kind) { identity_.SetKind(kind); }
    // Takes over a peer made for this object (null leaves it without one).
    void AttachPeer(KtkPeer* peer) { peer_ = peer; }
    // Ends the peer now (the object goes on without one).
    void DestroyPeer();
    // A style colour of the object's class and style, else the session's default colour of that name.
    KtkColor* styleColor(const char* attribute, const char* defaultName);

    KgeoBox geometry_;

private:
    KtkObjectID identity_;
    int enabled_ = 1;
    KString styleName_;
    std::unique_ptr<KtkFont> font_;
    KtkPeer* peer_ = nullptr;
};

class KtkWidgetBase : public KtkObjectBase {
public:
    KtkWidgetBase(const KgeoPoint* position = nullptr, const KgeoPoint* size = nullptr);
    int IsKindOf(int kind) const override;
    virtual void SetToolTip(const char* text);
    virtual void CopyText(const char* text);
    virtual const char* PasteText();
};
