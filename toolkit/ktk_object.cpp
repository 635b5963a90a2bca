// The object base's state-then-peer operations, its style colours and fonts, and the widget base.
#include "toolkit/ktk_object.h"

#include "toolkit/ktk_attribute.h"
#include "toolkit/ktk_color.h"
#include "toolkit/ktk_font.h"
#include "toolkit/ktk_peer.h"
#include "toolkit/ktk_session.h"

// Keeps an object's own state in step with its platform peer and works out its colours and fonts.
// Moving, resizing and enabling write the box or flag before calling the peer, so the values hold
// without one; redrawing, hiding and focus act through the peer alone. Colours and fonts come from
// the session's style database, keyed by the class name of the object's kind and the style name
// taken once at construction, with session defaults behind them. Upward walks use GetParentObject
// and end at the first parent that is no object.
KtkObjectBase::KtkObjectBase()
{
    KtkSession* session = KtkGetSession();
    styleName_.Assign(session ? session->GetStyleDatabase()->GetCurrentStyleName() : "Global");
}

// A child deleted on its own (delete, DeleteSelf) tells every enclosing object first, as Unlink tells its
// parent, so that no size record, table cell or window's default button goes on naming it. While a parent
// is itself being deleted its object part is gone (AsObject answers null) and the walk stops there: a
// container deleting its children holds no records any more.
KtkObjectBase::~KtkObjectBase()
{
    // The peer and the sibling links still exist during this walk, so a one-of panel forgetting
    // its current page can pick the next one and hide this one. DestroyPeer has to come after it.
    for (KtkObjectBase* holder = GetParentObject(); holder; holder = holder->GetParentObject())
        holder->ForgetChild(this);
    DestroyPeer();
}

void KtkObjectBase::DestroyPeer()
{
    if (peer_)
        peer_->Destroy();
    peer_ = nullptr;
}

KtkObjectBase* KtkObjectBase::GetParentObject() const
{
    KtkElement* parent = GetParent();
    return parent ? parent->AsObject() : nullptr;
}

int KtkObjectBase::Unlink()
{
    KtkObjectBase* parent = GetParentObject();
    // The parent link alone does not prove membership: a panel replaced by its floating frame
    // still names its old parent but is out of the child list, and that parent must keep its
    // records. This runs before KtkElement::Unlink, while parent and siblings can still be found.
    if (parent && parent->IndexOfChild(this) >= 0)
        parent->ForgetChild(this);
    KtkElement::Unlink();
    Hide();
    if (peer_)
        return peer_->SetParent(nullptr);
    return 0;
}

void KtkObjectBase::MoveTo(const KgeoPoint& p)
{
    // Move takes a distance: with the corner at (10,20) and p (30,25) it is given (20,5).
    geometry_.Move(p - geometry_.corner[0]);
    if (peer_)
        peer_->MoveTo(p);
}

void KtkObjectBase::SetGeometry(const KgeoBox& box)
{
    geometry_ = box;
    if (peer_)
        peer_->SetGeometry(box);
}

void KtkObjectBase::Resize(const KgeoPoint& size)
{
    geometry_.SetX2(geometry_.x1 + size.x);
    geometry_.SetY2(geometry_.y1 + size.y);
    if (peer_)
        peer_->Resize(size);
}

void KtkObjectBase::Enable()
{
    enabled_ = 1;
    if (peer_)
        peer_->SetEnabled(1);
}

void KtkObjectBase::Disable()
{
    enabled_ = 0;
    if (peer_)
        peer_->SetEnabled(0);
}

void KtkObjectBase::SetEnabled(int flag)
{
    if (flag)
        Enable();
    else
        Disable();
}

// Children first, then the object itself. Each object's flag is overwritten, so a child disabled
// on its own earlier is enabled again by a call with 1. Elements that are not objects are skipped.
void KtkObjectBase::SetEnabledTree(int flag)
{
    for (KtkElement* e = GetFirstChild(); e; e = e->GetNext()) {
        if (KtkObjectBase* child = e->AsObject())
            child->SetEnabledTree(flag);
    }
    SetEnabled(flag);
}

void KtkObjectBase::Redraw()
{
    if (peer_)
        peer_->Redraw();
}

void KtkObjectBase::Show()
{
    if (peer_)
        peer_->Show();
    // Sends the recorded flag again, since it may have been set before there was a peer to receive
    // it.
    SetEnabled(enabled_);
}

void KtkObjectBase::Hide()
{
    if (peer_)
        peer_->Hide();
}

int KtkObjectBase::IsVisible() { return peer_ ? peer_->IsVisible() : 1; }

void KtkObjectBase::SetFocus()
{
    if (peer_)
        peer_->SetFocus();
}

void KtkObjectBase::AdjustSize(KgeoPoint& size)
{
    if (peer_)
        peer_->AdjustSize(size);
}

void KtkObjectBase::WarpPointer(const KgeoPoint& p)
{
    if (peer_)
        peer_->WarpPointer(p);
}

int KtkObjectBase::IsKindOf(int) const { return 0; }

// An attribute that is not a colour counts as not found and gives way to the default. Without a
// session all objects share one static colour, so that branch never answers null.
KtkColor* KtkObjectBase::styleColor(const char* attribute, const char* defaultName)
{
    static KtkColor noSession;
    KtkSession* session = KtkGetSession();
    if (!session)
        return &noSession;
    KtkAttribute* found = session->GetStyleDatabase()->Lookup(attribute, KtkGuiClassName(GetKind()), styleName_.Text());
    if (found && found->IsColor())
        return static_cast<KtkAttribColor*>(found)->GetColor();
    return session->GetDefaultColor(defaultName);
}

KtkColor* KtkObjectBase::GetForeground() { return styleColor("foreground", "DefaultForeground"); }
KtkColor* KtkObjectBase::GetBackground() { return styleColor("background", "DefaultBackground"); }
KtkColor* KtkObjectBase::GetBright() { return styleColor("bright", "DefaultTopShadow"); }
KtkColor* KtkObjectBase::GetDark() { return styleColor("dark", "DefaultBottomShadow"); }
KtkColor* KtkObjectBase::GetSelect() { return styleColor("select", "DefaultForeground"); }
KtkColor* KtkObjectBase::GetSelectBack() { return styleColor("selectback", "DefaultBackground"); }
KtkColor* KtkObjectBase::GetDisabled() { return styleColor("disabled", "DefaultForeground"); }
KtkColor* KtkObjectBase::GetMark() { return styleColor("mark", "DefaultFocus"); }
KtkColor* KtkObjectBase::GetFocus() { return styleColor("focus", "DefaultFocus"); }
KtkColor* KtkObjectBase::GetFocusItem() { return styleColor("focusitem", "DefaultFocus"); }
KtkColor* KtkObjectBase::GetTrough() { return styleColor("trough", "DefaultForeground"); }

void KtkObjectBase::SetFontSpec(const char* spec)
{
    font_.reset(spec ? new KtkFont(spec) : nullptr);
}

// The object's own font wins, then the style's, then the session default. Unlike the colours, the
// answer is null without a session.
KtkFont* KtkObjectBase::GetFont()
{
    if (font_)
        return font_.get();
    KtkSession* session = KtkGetSession();
    if (!session)
        return nullptr;
    KtkAttribute* found = session->GetStyleDatabase()->Lookup("font", KtkGuiClassName(GetKind()), styleName_.Text());
    if (found && found->IsFont())
        return static_cast<KtkAttribFont*>(found)->GetFont();
    return session->GetDefaultFont();
}

// Moves only the peer's window and leaves the element tree as it is. Null is ignored here; Unlink
// calls the peer directly to detach a window.
int KtkObjectBase::SetParent(KtkWidgetBase* newParent)
{
    if (peer_ && newParent)
        return peer_->SetParent(newParent);
    return 0;
}

KgeoPoint& KtkObjectBase::GetSize(KgeoPoint& size) const
{
    size = {geometry_.x2 - geometry_.x1, geometry_.y2 - geometry_.y1};
    return size;
}

int KtkObjectBase::HasWindow() const { return peer_ && peer_->HasWindow(); }

KtkWidgetBase::KtkWidgetBase(const KgeoPoint* position, const KgeoPoint* size)
{
    if (position)
        KtkObjectBase::MoveTo(*position);
    if (size)
        KtkObjectBase::Resize(*size);
    SetKind(KtkKind::WidgetBase);
}

int KtkWidgetBase::IsKindOf(int kind) const { return kind == KtkKind::WidgetBase || KtkObjectBase::IsKindOf(kind); }

void KtkWidgetBase::SetToolTip(const char* text)
{
    if (GetPeer())
        GetPeer()->SetToolTip(text);
}

void KtkWidgetBase::CopyText(const char* text)
{
    if (GetPeer())
        GetPeer()->CopyText(text);
}

const char* KtkWidgetBase::PasteText() { return GetPeer() ? GetPeer()->PasteText() : nullptr; }

// A tool bar ends the walk only as an ancestor: asked about itself, it looks further up for what
// encloses it. The answer is null when nothing on the way qualifies.
KtkObjectBase* KtkObjectBase::GetTopWindow()
{
    const int own = GetKind();
    if (own == KtkKind::AppWindow || own == KtkKind::Dialog || own == KtkKind::FloatingFrame)
        return this;
    for (KtkObjectBase* p = GetParentObject(); p; p = p->GetParentObject()) {
        const int kind = p->GetKind();
        if (kind == KtkKind::AppWindow || kind == KtkKind::ToolBar || kind == KtkKind::Dialog ||
            kind == KtkKind::FloatingFrame)
            return p;
    }
    return nullptr;
}
