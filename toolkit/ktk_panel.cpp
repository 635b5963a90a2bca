// The panel base, the plain panel and the align and pane panels: records, docking names, preferred sizes
// and layouts.
#include "toolkit/ktk_panel.h"

#include "toolkit/ktk_peer.h"
#include "toolkit/ktk_platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The outermost panel of a nested relayout: it alone redraws when the relayout ends.
KtkAlignPanel* relayoutRoot = nullptr;

// The copy comes from strdup, so its owners free it with free(). A null text stays null, which the
// panel code reads as "no name" or "no title".
char* copyText(const char* text) { return text ? strdup(text) : nullptr; }

// A null object counts as not floating, so callers can pass the result of AsObject() directly.
bool isFloatingFrame(const KtkObjectBase* o) { return o && o->GetKind() == KtkKind::FloatingFrame; }

}  // namespace

KgeoPoint& KtkGrowSize(KgeoPoint& size, int value)
{
    size.x += value;
    size.y += value;
    return size;
}

// The child is asked for its preferred size as soon as the record is made, so it must not be null.
// The size member is already {0, 0} when the child sees it.
KtkSizeElement::KtkSizeElement(KtkObjectBase* c) : child(c) { c->AdjustSize(size); }

// The text was allocated by strdup, so it needs free(); the default deleter of unique_ptr would
// use delete instead.
void KtkPanelBase::FreeText::operator()(char* p) const { std::free(p); }
void KtkPanel::FreeText::operator()(char* p) const { std::free(p); }

KtkPanelBase::KtkPanelBase(const char* dockingName) : dockingName_(copyText(dockingName))
{
    // Each constructor in the chain sets its own kind after its base has run, so the kind of the
    // most derived class is the one that stays.
    SetKind(KtkKind::PanelBase);
    // Only a panel with a docking name starts as a dock site and dockable. KtkPanel's public
    // constructor clears dockSite_ again, while an align panel keeps this value.
    dockSite_ = dockable_ = dockingName ? 1 : 0;
}

KtkPanelBase::~KtkPanelBase() = default;

// The cast is unchecked, so the attached peer has to be a KtkPanelPeer. Without a peer the result
// is null, and callers test for that.
KtkPanelPeer* KtkPanelBase::panelPeer() const { return static_cast<KtkPanelPeer*>(GetPeer()); }

void KtkPanelBase::SetMargin(int margin) { margin_ = margin; }
int KtkPanelBase::GetMargin() const { return margin_; }
void KtkPanelBase::SetDockSite(int flag) { dockSite_ = dockingName_ ? flag : 0; }

void KtkPanelBase::SetDockable(int flag)
{
    // Without a docking name the panel can't be made dockable, whatever flag is passed.
    if (!dockingName_) {
        dockable_ = 0;
        return;
    }
    KtkObjectBase* parent = GetParentObject();
    // Only a flag of exactly 1 turns the parent into a dock site. The call is virtual: an align
    // panel stores the flag, a plain KtkPanel ignores it.
    if (flag == 1 && parent && parent->IsKindOf(KtkKind::PanelBase))
        static_cast<KtkPanelBase*>(parent)->SetDockSite(1);
    dockable_ = flag;
}

// The base has no arrangement of its own to compute, so it only redraws; KtkAlignPanel overrides
// this with a real layout pass.
void KtkPanelBase::Relayout() { Redraw(); }

void KtkPanelBase::UpdateChildSize(KtkObjectBase* child)
{
    // The record is passed straight to the child, which sees its old size on entry. A panel child
    // whose own layout isn't stale answers from its cache. The layout is marked stale even when
    // the child has no record.
    if (KtkSizeElement* record = FindSizeRecord(child))
        child->AdjustSize(record->size);
    MarkLayoutDirty();
}

int KtkPanelBase::IsKindOf(int kind) const { return kind == KtkKind::PanelBase || KtkObjectBase::IsKindOf(kind); }

void KtkPanelBase::AddDockingId(const char* name)
{
    // New names go to the front of the list and duplicates are not filtered out; RemoveDockingId
    // removes every copy of a name.
    if (name)
        dockingIds_.InsertChild(new KtkDockingIDElement(name), 0);
}

void KtkPanelBase::RemoveDockingId(const char* name)
{
    if (!name)
        return;
    for (KtkElement* e = dockingIds_.GetFirstChild(); e;) {
        // The successor is read first because DeleteSelf ends the life of e.
        KtkElement* following = e->GetNext();
        if (static_cast<KtkDockingIDElement*>(e)->name == name)
            e->DeleteSelf();
        e = following;
    }
}

void KtkPanelBase::AddDockTarget(KtkPanelBase* panel)
{
    // What is stored is the target's docking name, not a pointer to it. A panel without a name
    // adds nothing, because AddDockingId ignores null.
    if (panel)
        AddDockingId(panel->GetDockingName());
}

void KtkPanelBase::RemoveDockTarget(KtkPanelBase* panel)
{
    if (panel)
        RemoveDockingId(panel->GetDockingName());
}

int KtkPanelBase::AcceptsPanel(const KtkPanelBase* panel) const
{
    // The match is by name against the ids collected through AddDockingId and AddDockTarget.
    // AddDocking registers the container with the child, so it is the child that then accepts the
    // container, not the other way round.
    if (!panel || !panel->GetDockingName())
        return 0;
    for (KtkElement* e = dockingIds_.GetFirstChild(); e; e = e->GetNext()) {
        if (static_cast<KtkDockingIDElement*>(e)->name == panel->GetDockingName())
            return 1;
    }
    return 0;
}

void KtkPanelBase::linkRecord(KtkSizeElement* record, KtkObjectBase* child)
{
    // The child must already be in the child list, since its index there decides where the record
    // goes. For a child inserted at index 2, the new record lands before the old third record,
    // which keeps both lists in step.
    sizeRecords_.InsertChild(record, IndexOfChild(child));
}

// No search is made for an existing record, so call this once per child and only after the child
// has been linked.
void KtkPanelBase::AddSizeRecord(KtkObjectBase* child) { linkRecord(new KtkSizeElement(child), child); }

void KtkPanelBase::ForgetChild(KtkObjectBase* child)
{
    // Only the record is dropped and the layout marked; unlinking the child from the child list is
    // not done here.
    RemoveSizeRecord(child);
    MarkLayoutDirty();
}

KtkSizeElement* KtkPanelBase::FindSizeRecord(const KtkObjectBase* child) const
{
    for (KtkElement* e = sizeRecords_.GetFirstChild(); e; e = e->GetNext()) {
        auto* record = static_cast<KtkSizeElement*>(e);
        if (record->child == child)
            return record;
    }
    return nullptr;
}

void KtkPanelBase::RemoveSizeRecord(KtkObjectBase* child)
{
    if (KtkSizeElement* record = FindSizeRecord(child))
        record->DeleteSelf();
}

void KtkPanelBase::MarkLayoutDirty()
{
    // Each ancestor has a cached preferred size that depends on this one, and would answer from it
    // without asking down here. The walk ends at the first parent that is not a panel and does not
    // stop early at one that is already stale.
    layoutDirty_ = 1;
    for (KtkObjectBase* p = GetParentObject(); p && p->IsKindOf(KtkKind::PanelBase); p = p->GetParentObject())
        static_cast<KtkPanelBase*>(p)->layoutDirty_ = 1;
}

int KtkPanelBase::GetChildSpan(const KtkObjectBase* child) const
{
    // A child without a record, or with a plain KtkSizeElement as KtkPanel makes them, counts as
    // not stretched. The dynamic_cast tells the two record types apart.
    KtkSizeElement* record = FindSizeRecord(child);
    if (!record || dynamic_cast<KtkSpanElement*>(record) == nullptr)
        return KtkSpanNone;
    return static_cast<KtkSpanElement*>(record)->span;
}

// ---- KtkPanel ----

KtkPanel::KtkPanel(const char* dockingName, KtkDeferPeer) : KtkPanelBase(dockingName) { SetKind(KtkKind::Panel); }

// The delegated constructor builds the panel without a peer, so that derived classes can attach
// one themselves once their own kind is set.
KtkPanel::KtkPanel(const char* title, const char* dockingName) : KtkPanel(dockingName, KtkDeferPeer{})
{
    tabValue_ = -1;
    dockSite_ = 0;
    // The peer has to be attached before SetTitle, which passes the text on to the peer if there
    // is one.
    AttachPeer(KtkGetPeerFactory()->MakePanelPeer(this));
    SetTitle(title);
}

// The peer records where the panel was (floating or docked) while its docking name can still be read.
KtkPanel::~KtkPanel()
{
    if (panelPeer())
        panelPeer()->RecordPlacement();
}

// margin_ holds the margin including two pixels for a border, and the layout code uses it as it
// stands. SetMargin(5) stores 5 without a border and 7 with one.
void KtkPanel::SetMargin(int margin) { margin_ = margin + (borderStyle_ != KtkBorderNone ? 2 : 0); }

int KtkPanel::GetMargin() const { return borderStyle_ != KtkBorderNone ? margin_ - 1 : margin_; }

// The flag is ignored, so dockSite_ keeps the value its constructor gave it. KtkAlignPanel
// overrides this to store the flag again.
void KtkPanel::SetDockSite(int) {}

void KtkPanel::AddDocking(KtkObjectBase* child)
{
    // A child that is already here is left alone; adding it again would give it a second size
    // record and put the two lists out of step.
    if (!child || child->GetParent() == this)
        return;
    if (child->IsKindOf(KtkKind::PanelBase) && static_cast<KtkPanelBase*>(child)->IsDockable() == 1) {
        SetDockSite(1);
        // The child records this panel's docking name among its ids, so that its AcceptsPanel
        // later says yes to this panel.
        static_cast<KtkPanelBase*>(child)->AddDockTarget(this);
    }
    AppendChild(child);
    AddSizeRecord(child);
    MarkLayoutDirty();
}

void KtkPanel::Add(KtkObjectBase* child)
{
    if (!child || child->GetParent() == this)
        return;
    // The child goes in before its record, because linkRecord looks up the child's index to place
    // the record.
    AppendChild(child);
    AddSizeRecord(child);
    MarkLayoutDirty();
}

void KtkPanel::InsertFill(KtkObjectBase* child, int position)
{
    if (!child || child->GetParent() == this)
        return;
    InsertChild(child, position);
    AddSizeRecord(child);
    MarkLayoutDirty();
}

// The qualified call bypasses virtual dispatch, so an override of InsertFill in a derived class is
// not reached from here.
void KtkPanel::Insert(KtkObjectBase* child, int position) { KtkPanel::InsertFill(child, position); }

int KtkPanel::Remove(KtkObjectBase* child)
{
    if (!child || !Contains(child))
        return 0;
    // The record goes while the child is still in place, and the child is then only unlinked. The
    // result is 1 if the child was removed and 0 if it was null or not contained.
    RemoveSizeRecord(child);
    MarkLayoutDirty();
    child->Unlink();
    return 1;
}

int KtkPanel::RemoveDescendant(KtkElement* e)
{
    // The record is dropped before the base class removes the element, so that no record is left
    // pointing at a removed child. Elements that are not objects have no record to look for.
    if (KtkObjectBase* child = e ? e->AsObject() : nullptr)
        RemoveSizeRecord(child);
    MarkLayoutDirty();
    return KtkPanelBase::RemoveDescendant(e);
}

void KtkPanel::SetBorderStyle(int style)
{
    if (style == borderStyle_)
        return;
    // Only a change between no border and some border moves the margin; switching from sunken to
    // raised leaves it alone. Going from 3 up to 5 and back gives 3 again, and a margin of 2 or
    // less drops to 0 rather than below.
    if (borderStyle_ == KtkBorderNone)
        margin_ += 2;
    else if (style == KtkBorderNone)
        margin_ = margin_ < 3 ? 0 : margin_ - 2;
    borderStyle_ = style;
}

void KtkPanel::SetFloating(int flag)
{
    if (panelPeer())
        panelPeer()->SetFloating(flag);
}

int KtkPanel::SetTitle(const char* title)
{
    // The new copy is made before the old title is freed, so passing GetTitle() back in works. The
    // title is kept even without a peer, in which case the result is 0.
    title_.reset(copyText(title));
    return GetPeer() ? GetPeer()->SetText(title_.get()) : 0;
}

void KtkPanel::Show()
{
    KtkObjectBase::Show();
    for (KtkElement* e = GetFirstChild(); e;) {
        KtkElement* following = e->GetNext();      // a child that floats leaves a frame in its place
        if (KtkObjectBase* child = e->AsObject())
            child->Show();
        e = following;
    }
}

// The preferred size is the far corner of the children at their present positions, plus the
// margin. With margin 4, a 30x20 child at (10, 5) and a 50x10 child at (0, 40) give 50x50, then
// 54x54.
void KtkPanel::AdjustSize(KgeoPoint& size)
{
    if (!layoutDirty_) {
        size = preferredSize_;
        return;
    }
    // The flag is cleared before the children are asked, so a change that marks this panel stale
    // during the measuring is not lost.
    layoutDirty_ = 0;
    KgeoPoint S{0, 0};
    KgeoPoint s{0, 0};      // not reset between children, as the children's answers were written
    KtkSizeElement* record = FirstSizeRecord();
    for (KtkElement* e = GetFirstChild(); e && record; e = e->GetNext()) {
        KtkObjectBase* child = e->AsObject();
        if (child) {
            const KgeoPoint p = *child->GetPosition();
            child->AdjustSize(s);
            record->size = s;
            S.x = std::max(S.x, p.x + s.x);
            S.y = std::max(S.y, p.y + s.y);
        }
        // The record moves on with every element, object or not, because the two lists correspond
        // by position.
        record = static_cast<KtkSizeElement*>(record->GetNext());
    }
    // The margin is added once, for the right and bottom sides only; the left and top room is
    // already contained in the children's positions.
    KtkGrowSize(S, margin_);
    if (borderStyle_ == KtkBorderTitled && GetPeer())
        GetPeer()->AdjustSize(S);
    preferredSize_ = S;
    size = S;
}

int KtkPanel::IsKindOf(int kind) const { return kind == KtkKind::Panel || KtkPanelBase::IsKindOf(kind); }

// ---- KtkAlignPanel ----

KtkAlignPanel::KtkAlignPanel(int direction, int alignment, const char* dockingName, KtkDeferPeer)
    : KtkPanel(dockingName, KtkDeferPeer{}), direction_(direction), alignment_(alignment)
{
    SetKind(KtkKind::AlignPanel);
}

// The peer is attached here and not in the delegated constructor, so that KtkPanePanel, which uses
// that one too, gets exactly one peer of its own.
KtkAlignPanel::KtkAlignPanel(int direction, int alignment, const char* dockingName)
    : KtkAlignPanel(direction, alignment, dockingName, KtkDeferPeer{})
{
    AttachPeer(KtkGetPeerFactory()->MakePanelPeer(this));
}

void KtkAlignPanel::SetDockSite(int flag) { dockSite_ = flag; }

// The calls without a span choose one: AddDocking and InsertFill stretch the child both ways, Add
// and Insert leave it at its preferred size.
void KtkAlignPanel::AddDocking(KtkObjectBase* child) { AddDockingWithSpan(child, KtkSpanBoth); }
void KtkAlignPanel::Add(KtkObjectBase* child) { AddWithSpan(child, KtkSpanNone); }
void KtkAlignPanel::InsertFill(KtkObjectBase* child, int position) { InsertFillWithSpan(child, position, KtkSpanBoth); }
void KtkAlignPanel::Insert(KtkObjectBase* child, int position) { InsertWithSpan(child, position, KtkSpanNone); }

void KtkAlignPanel::AddWithSpan(KtkObjectBase* child, int span)
{
    if (!child || child->GetParent() == this)
        return;
    AppendChild(child);
    AddSpanRecord(child, span);
    MarkLayoutDirty();
}

void KtkAlignPanel::AddDockingWithSpan(KtkObjectBase* child, int span)
{
    if (!child || child->GetParent() == this)
        return;
    // The child is linked and recorded first; the docking part then only concerns panels whose
    // IsDockable() is exactly 1.
    AddWithSpan(child, span);
    if (child->IsKindOf(KtkKind::PanelBase) && static_cast<KtkPanelBase*>(child)->IsDockable() == 1) {
        SetDockSite(1);
        static_cast<KtkPanelBase*>(child)->AddDockTarget(this);
    }
    MarkLayoutDirty();
}

void KtkAlignPanel::InsertWithSpan(KtkObjectBase* child, int position, int span)
{
    if (!child || child->GetParent() == this)
        return;
    InsertChild(child, position);
    AddSpanRecord(child, span);
    MarkLayoutDirty();
}

void KtkAlignPanel::InsertFillWithSpan(KtkObjectBase* child, int position, int span)
{
    InsertWithSpan(child, position, span);
}

void KtkAlignPanel::AddSpanRecord(KtkObjectBase* child, int span) { linkRecord(new KtkSpanElement(child, span), child); }

void KtkAlignPanel::SetChildSpan(KtkObjectBase* child, int span)
{
    // A null child or one that is not in this panel ends here without any change.
    const int k = child ? IndexOfChild(child) : -1;
    if (k < 0)
        return;
    int i = 0;
    KtkSizeElement* record = FirstSizeRecord();
    for (; record && i < k; ++i)
        record = static_cast<KtkSizeElement*>(record->GetNext());
    // The walk ran out of records before index k, so the new record is appended.
    if (!record) {
        AddSpanRecord(child, span);
    } else if (record->child == child && dynamic_cast<KtkSpanElement*>(record)) {
        static_cast<KtkSpanElement*>(record)->span = span;
    } else {
        linkRecord(new KtkSpanElement(child, span), child);
    }
}

void KtkAlignPanel::SetAlignReference(KtkObjectBase* object, int mode)
{
    // Passing null drops the reference and also returns the panel to mode 3, in which neither
    // widths nor heights are made equal.
    if (!object) {
        reference_ = nullptr;
        uniformMode_ = 3;
        return;
    }
    // GetKind gives the exact kind, so a KtkPanePanel is refused although it answers
    // IsKindOf(AlignPanel). A refused object leaves the earlier reference and mode in force. The
    // reference is a plain pointer that later layouts follow, so it must be reset before the
    // object goes away.
    const int kind = object->GetKind();
    if (kind == KtkKind::AlignPanel || kind == KtkKind::OptionList || kind == KtkKind::CheckList) {
        reference_ = object;
        uniformMode_ = mode;
    }
}

void KtkAlignPanel::SetUniformMode(int mode)
{
    // Uniform sizes and a reference exclude each other. Mode 0 makes widths equal, 1 heights, 2
    // both and 3 neither.
    reference_ = nullptr;
    uniformMode_ = mode;
    if (!HasWindow())
        return;
    const bool widthMode = mode == 0 || mode == 2;
    const bool heightMode = mode == 1 || mode == 2;
    if ((uniformWidth_ == 0 && widthMode) || (uniformWidth_ != 0 && uniformHeight_ == 0 && heightMode)) {
        // The flag is set by hand so that AdjustSize measures instead of answering from its cache.
        // The resulting size is thrown away; what counts is that uniformWidth_ and uniformHeight_
        // get filled.
        layoutDirty_ = 1;
        KgeoPoint size{0, 0};
        AdjustSize(size);
    }
}

KtkObjectBase* KtkAlignPanel::firstReferenceChild() const
{
    if (!reference_ || uniformMode_ == 3)
        return nullptr;
    KtkElement* first = reference_->GetFirstChild();
    return first ? first->AsObject() : nullptr;
}

namespace {

// Null stays null, so once the reference has no further object child the pairing ends, and the
// remaining children keep their own sizes.
KtkObjectBase* nextObject(KtkObjectBase* o)
{
    KtkElement* next = o ? o->GetNext() : nullptr;
    return next ? next->AsObject() : nullptr;
}

}  // namespace

// Measures along the records and not the child list, since a torn-off panel keeps its record. For
// a row with margin 4 and children of 30x10 and 20x15, x runs 4, 35, 56 and the closing margin
// makes 59; y is 15 + 8 = 23.
void KtkAlignPanel::AdjustSize(KgeoPoint& size)
{
    if (!layoutDirty_) {
        size = preferredSize_;
        return;
    }
    layoutDirty_ = 0;
    const int m = margin_;
    const bool widthMode = uniformMode_ == 0 || uniformMode_ == 2;
    const bool heightMode = uniformMode_ == 1 || uniformMode_ == 2;
    KtkObjectBase* q = firstReferenceChild();
    KgeoPoint s{m, m};      // working size, not reset between children
    KgeoPoint t{0, 0};
    KgeoPoint S{m, m};
    KgeoPoint spacers{0, 0};
    int n = 0;
    for (auto* r = FirstSizeRecord(); r; r = static_cast<KtkSizeElement*>(r->GetNext()), q = nextObject(q)) {
        KtkObjectBase* c = r->child;
        if (c->IsKindOf(KtkKind::PanelBase) && c->GetParent() != this)
            continue;       // torn off into a floating frame
        ++n;
        c->AdjustSize(s);
        // The record keeps the child's own answer. The reference or uniform size is applied only
        // to s below, and Layout applies it again for itself.
        r->size = s;
        const bool spacer = c->GetKind() == KtkKind::Spacer;
        if (spacer) {
            // Spacers keep their own extent, so they are summed apart with their one-pixel gap and
            // taken out of n, which counts only the children that get the uniform size.
            if (widthMode)
                spacers.x += s.x + 1;
            if (heightMode)
                spacers.y += s.y + 1;
            --n;
        } else if (q) {
            q->AdjustSize(t);
            if (widthMode)
                s.x = t.x;
            if (heightMode)
                s.y = t.y;
        } else if (!reference_) {
            if (widthMode)
                uniformWidth_ = std::max(uniformWidth_, s.x);
            if (heightMode)
                uniformHeight_ = std::max(uniformHeight_, s.y);
        }
        if (isRow()) {
            S.x += s.x + 1;
            if (!spacer)
                S.y = std::max(S.y, s.y + 2 * m);
        } else {
            S.y += s.y + 1;
            if (!spacer)
                S.x = std::max(S.x, s.x + 2 * m);
        }
    }
    // Every counted child takes the uniform width, known only after the loop, so the sum in S.x is
    // replaced. With margin 4 and two children at uniform width 30, 8 + 2 * 31 - 1 = 69; the -1
    // removes the gap after the last child.
    if (!reference_ && isRow() && widthMode)
        S.x = 2 * m + n * (uniformWidth_ + 1) + spacers.x - 1;
    else if (!reference_ && !isRow() && heightMode)
        S.y = 2 * m + n * (uniformHeight_ + 1) + spacers.y - 1;
    else if (isRow())
        S.x += m - 1;     // the closing margin (also for a row with uniform heights only)
    else
        S.y += m - 1;
    if (borderStyle_ == KtkBorderTitled && GetPeer())
        GetPeer()->AdjustSize(S);
    preferredSize_ = S;
    size = S;
}

// The title takes height only, so T matters in a row and not in a column. A centred child in a row
// sits midway between title and bottom: room 100, T 10 and extent 20 give 55 - 10 = 45, so it
// covers 45 to 65.
int KtkAlignPanel::crossPosition(int room, int extent, int T) const
{
    const int m = margin_;
    if (isRow()) {
        if (alignment_ == 2)
            return T + m;
        if (alignment_ == 3)
            return room - m - extent;
        return (room + T) / 2 - extent / 2;
    }
    if (alignment_ == 0)
        return m;
    if (alignment_ == 1)
        return room - m - extent;
    return room / 2 - extent / 2;
}

// Places the children: preferred sizes (or the reference's and uniform sizes), one pixel apart, the extra
// room along the direction shared by the stretchable children, each stretched across as its span says.
void KtkAlignPanel::Layout()
{
    const int m = margin_;
    const int T = titleAllowance();
    KgeoPoint own;
    GetSize(own);
    // A preferred size of 0x0 is taken as not measured yet. AdjustSize is called for its side
    // effect of filling preferredSize_ and the records.
    if (preferredSize_.x == 0 && preferredSize_.y == 0) {
        KgeoPoint ignored{0, 0};
        AdjustSize(ignored);
    }
    KgeoPoint P = preferredSize_;
    int stretchable = 0;
    KtkSizeElement* r = FirstSizeRecord();
    for (KtkElement* e = GetFirstChild(); e && r; e = e->GetNext(), r = static_cast<KtkSizeElement*>(r->GetNext())) {
        KtkObjectBase* c = e->AsObject();
        if (isFloatingFrame(c)) {
            KgeoPoint frameSize;
            c->GetSize(frameSize);
            P.x -= frameSize.x;
            P.y -= frameSize.y;
        } else if (stretchesAlong(GetChildSpan(r->child))) {
            ++stretchable;
        }
    }
    // Taking at least the preferred size keeps the extra room from going negative. In a smaller
    // panel the children are placed as if it had its preferred size and run past its edge.
    const int W = std::max(own.x, P.x);
    const int H = std::max(own.y, P.y);
    // The division drops the remainder: 100 spare pixels for three stretchable children give 33
    // each, and one pixel stays unused at the end. With a reference nothing is stretched along, so
    // the children keep matching the reference's.
    const int extra = (reference_ || stretchable == 0) ? 0 : (isRow() ? (W - P.x) : (H - P.y)) / stretchable;
    const bool widthMode = uniformMode_ == 0 || uniformMode_ == 2;
    const bool heightMode = uniformMode_ == 1 || uniformMode_ == 2;
    KgeoPoint d{m, m};
    if (!isRow())
        d.y += T;
    KtkObjectBase* q = firstReferenceChild();
    r = FirstSizeRecord();
    for (KtkElement* e = GetFirstChild(); e && r;
         e = e->GetNext(), r = static_cast<KtkSizeElement*>(r->GetNext()), q = nextObject(q)) {
        KtkObjectBase* c = e->AsObject();
        if (!c || isFloatingFrame(c))
            continue;
        const int span = GetChildSpan(r->child);
        KgeoPoint f = r->size;
        if (c->GetKind() != KtkKind::Spacer) {
            if (q) {
                KgeoPoint g;
                // The reference child's actual size is used if it has one, otherwise its preferred
                // size, so the order in which the two panels are laid out matters less.
                q->GetSize(g);
                if (g.x == 0 && g.y == 0)
                    q->AdjustSize(g);
                if (widthMode)
                    f.x = g.x;
                if (heightMode)
                    f.y = g.y;
            } else if (!reference_) {
                if (widthMode)
                    f.x = uniformWidth_;
                if (heightMode)
                    f.y = uniformHeight_;
            }
        }
        // A bitmap touches the child after it, while the others leave one pixel.
        const int gap = c->IsKindOf(KtkKind::Bitmap) ? 0 : 1;
        KgeoPoint origin;
        if (isRow()) {
            d.y = crossPosition(H, f.y, T);
            origin = d;
            // The next position is worked out before f grows by the extra room, so the extra is
            // added here separately.
            d.x += f.x + gap + (stretchesAlong(span) ? extra : 0);
            if (stretchesAcross(span)) {
                // Stretching across replaces the aligned position. With H 100, margin 4 and title
                // height 12, the child starts at 16 and is 80 high, ending at 96, one margin above
                // the bottom.
                origin.y = m + T;
                f.y = H - 2 * m - T;
            }
            if (stretchesAlong(span))
                f.x += extra;
        } else {
            d.x = crossPosition(W, f.x, T);
            origin = d;
            d.y += f.y + gap + (stretchesAlong(span) ? extra : 0);
            if (stretchesAcross(span)) {
                origin.x = m;
                f.x = W - 2 * m;
            }
            if (stretchesAlong(span))
                f.y += extra;
        }
        c->SetGeometry(KgeoBox(origin.x, origin.y, origin.x + f.x, origin.y + f.y));
    }
}

void KtkAlignPanel::Relayout()
{
    // The first panel to get here becomes the root; nested calls find the pointer set and leave
    // the redraw to it.
    if (!relayoutRoot)
        relayoutRoot = this;
    KgeoPoint size{0, 0};
    // The sizes are measured first because Layout places the children from the records that
    // AdjustSize writes. Both calls are virtual, so a pane panel runs its own versions.
    AdjustSize(size);
    Layout();
    for (KtkElement* e = GetFirstChild(); e; e = e->GetNext()) {
        KtkObjectBase* c = e->AsObject();
        // Nested panels follow after Layout has given them their new boxes, which their own layout
        // reads through GetSize.
        if (c && (c->IsKindOf(KtkKind::AlignPanel) || c->IsKindOf(KtkKind::TablePanel)))
            static_cast<KtkPanelBase*>(c)->Relayout();
    }
    if (relayoutRoot == this) {
        Redraw();
        relayoutRoot = nullptr;
    }
}

int KtkAlignPanel::IsKindOf(int kind) const { return kind == KtkKind::AlignPanel || KtkPanel::IsKindOf(kind); }

// ---- KtkPanePanel ----

KtkPanePanel::KtkPanePanel(int direction, int alignment, const char* dockingName)
    : KtkAlignPanel(direction, alignment, dockingName, KtkDeferPeer{})
{
    SetKind(KtkKind::PanePanel);
    AttachPeer(KtkGetPeerFactory()->MakePanelPeer(this));
}

// Panes are sized by their records and splitter drags, so a reference or uniform mode is ignored
// and the inherited fields keep their initial null and 3.
void KtkPanePanel::SetAlignReference(KtkObjectBase*, int) {}
void KtkPanePanel::SetUniformMode(int) {}

int KtkPanePanel::IsKindOf(int kind) const { return kind == KtkKind::PanePanel || KtkAlignPanel::IsKindOf(kind); }

// Each pane counts its size, one pixel of gap and the splitter room. In a row with margin 4, panes
// 30 and 20 wide give 4 + 31 + 21 = 56, then 3 + 2 * 6 more, so 71.
void KtkPanePanel::AdjustSize(KgeoPoint& size)
{
    if (!layoutDirty_) {
        size = preferredSize_;
        return;
    }
    layoutDirty_ = 0;
    const int m = margin_;
    KgeoPoint s{m, m};
    KgeoPoint S{m, m};
    int n = 0;
    for (auto* r = FirstSizeRecord(); r; r = static_cast<KtkSizeElement*>(r->GetNext())) {
        KtkObjectBase* c = r->child;
        if (isFloatingFrame(c))
            continue;
        c->AdjustSize(s);
        r->size = s;
        if (isRow()) {
            S.x += s.x + 1;
            S.y = std::max(S.y, s.y + 2 * m);
        } else {
            S.y += s.y + 1;
            S.x = std::max(S.x, s.x + 2 * m);
        }
        // Spacers and separators have no splitter after them, the same test as bar in Layout.
        if (c->GetKind() != KtkKind::Spacer && c->GetKind() != KtkKind::Separator)
            ++n;
    }
    (isRow() ? S.x : S.y) += (m - 1) + kSplitterRoom * n;
    if (borderStyle_ == KtkBorderTitled && GetPeer())
        GetPeer()->AdjustSize(S);
    preferredSize_ = S;
    size = S;
}

// Places the panes one after the other with splitter room after each; the first pane takes the extra room,
// the last fitting one reaches the far margin, and panes that no longer fit get empty boxes at the far edge.
void KtkPanePanel::Layout()
{
    const int m = margin_;
    const int T = titleAllowance();
    KgeoPoint own;
    GetSize(own);
    // Unlike in the align panel, the real size is used even when it is below the preferred one;
    // that is how panes can run out of room.
    const int W = own.x;
    const int H = own.y;
    if (preferredSize_.x == 0 && preferredSize_.y == 0) {
        KgeoPoint ignored{0, 0};
        AdjustSize(ignored);
    }
    const KgeoPoint P = preferredSize_;
    const int extra = isRow() ? std::max(W, P.x) - P.x : std::max(H, P.y) - P.y;
    KgeoPoint d{m, m + T};
    bool overflow = false;
    bool first = true;
    KtkSizeElement* r = FirstSizeRecord();
    for (KtkElement* e = GetFirstChild(); e && r; e = e->GetNext(), r = static_cast<KtkSizeElement*>(r->GetNext())) {
        KtkObjectBase* c = e->AsObject();
        if (!c || isFloatingFrame(c))
            continue;
        // An earlier pane used up the room, so this one gets a box without extent along the panel,
        // at the far margin.
        if (overflow) {
            c->SetGeometry(isRow() ? KgeoBox(W - m, m, W - m, H - m) : KgeoBox(m, H - m, W - m, H - m));
            continue;
        }
        KgeoPoint b = r->size;
        if (first) {
            first = false;
            (isRow() ? b.x : b.y) += extra;
        }
        const int gap = c->IsKindOf(KtkKind::Bitmap) ? 0 : 1;
        const bool bar = c->GetKind() != KtkKind::Spacer && c->GetKind() != KtkKind::Separator;
        const int span = GetChildSpan(r->child);
        // Only span records carry a splitter offset; a plain record counts as not dragged.
        const int delta = dynamic_cast<KtkSpanElement*>(r) ? static_cast<KtkSpanElement*>(r)->delta : 0;
        KgeoPoint origin;
        if (isRow()) {
            // A drag can shrink a pane to nothing but not below zero.
            if (delta != 0)
                b.x = std::max(0, b.x + delta);
            d.y = crossPosition(H, b.y, T);
            origin = d;
            // The next start is taken from the unclipped width, so overflow tells whether the
            // following pane still fits; the present one is placed in either case.
            d.x += gap + b.x + (bar ? kSplitterRoom : 0);
            overflow = d.x > W;
            if (stretchesAcross(span)) {
                origin.y = m + T;
                b.y = H - 2 * m - T;
            }
            // The pane is cut to leave splitter room at the far edge. With W 100, a pane 40 wide
            // at 60 moves the next start to 107, so overflow is set and the pane itself is cut to
            // 34.
            if (origin.x + b.x > W - kSplitterRoom)
                b.x = W - origin.x - kSplitterRoom;
            // The last element of the child list, if it did not overflow, is widened or narrowed
            // to end at the far margin, which replaces the cut above.
            if (!e->GetNext() && !overflow)
                b.x = W - m - origin.x;
        } else {
            if (delta != 0)
                b.y = std::max(0, b.y + delta);
            d.x = crossPosition(W, b.x, T);
            origin = d;
            d.y += gap + b.y + (bar ? kSplitterRoom : 0);
            overflow = d.y > H;
            if (stretchesAcross(span)) {
                origin.x = m;
                b.x = W - 2 * m;
            }
            if (origin.y + b.y > H - kSplitterRoom)
                b.y = H - origin.y - kSplitterRoom;
            if (!e->GetNext() && !overflow)
                b.y = H - m - origin.y;
        }
        c->SetGeometry(KgeoBox(origin.x, origin.y, origin.x + b.x, origin.y + b.y));
    }
}

// ---- factories ----

extern "C" {

KtkPanel* KtkNewPanel(const char* title, const char* dockingName)
{
    // With nothrow, a failed allocation of the panel object gives null instead of an exception, so
    // callers have to test the result. Allocations made inside the constructor are not covered by
    // it.
    return new (std::nothrow) KtkPanel(title, dockingName);
}

KtkPanel* KtkCreatePanel(const char* title, const char* dockingName) { return KtkNewPanel(title, dockingName); }

KtkAlignPanel* KtkNewAlignPanel(int direction, int alignment, const char* dockingName)
{
    return new (std::nothrow) KtkAlignPanel(direction, alignment, dockingName);
}

KtkAlignPanel* KtkCreateAlignPanel(int direction, int alignment, const char* dockingName)
{
    return KtkNewAlignPanel(direction, alignment, dockingName);
}

KtkPanePanel* KtkNewPanePanel(int direction, int alignment, const char* dockingName)
{
    return new (std::nothrow) KtkPanePanel(direction, alignment, dockingName);
}

KtkPanePanel* KtkCreatePanePanel(int direction, int alignment, const char* dockingName)
{
    return KtkNewPanePanel(direction, alignment, dockingName);
}
}
