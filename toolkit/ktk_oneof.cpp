// One-of panels, tag boxes, floating frames and docking.
#include "toolkit/ktk_oneof.h"

#include "toolkit/ktk_peer.h"
#include "toolkit/ktk_platform.h"
#include "toolkit/ktk_session.h"

#include <algorithm>
#include <new>

namespace {

// Shows one page at a time out of several, tears panels off into frames and moves them between
// dock sites. A one-of panel keeps its child list, size records and current page in step: adding a
// page updates all three, and a page that leaves goes through forgetPage while it is still linked.
// The tag box repeats these steps and mirrors the pages as tabs in its peer. A floating frame
// swaps itself into the panel's place among the siblings, and swaps back on Unfloat. Docking
// undoes any floating, takes the panel from its holder, inserts it in the site and then sends the
// event.
bool isFrame(const KtkElement* e)
{
    const KtkObjectBase* o = e ? const_cast<KtkElement*>(e)->AsObject() : nullptr;
    return o && o->GetKind() == KtkKind::FloatingFrame;
}

// Puts `replacement` where `original` stands among its parent's children; original keeps only its parent.
void takePlace(KtkElement* replacement, KtkElement* original)
{
    KtkElement* parent = original->GetParent();
    replacement->SetParent(parent);
    replacement->SetPrevious(original->GetPrevious());
    replacement->SetNext(original->GetNext());
    if (original->GetPrevious())
        original->GetPrevious()->SetNext(replacement);
    if (original->GetNext())
        original->GetNext()->SetPrevious(replacement);
    if (parent && parent->GetFirstChild() == original)
        parent->SetFirstChild(replacement);
    if (parent && parent->GetLastChild() == original)
        parent->SetLastChild(replacement);
    // Cleared so that unlinking the original later cannot touch the neighbours, which now point at
    // the replacement.
    original->SetPrevious(nullptr);
    original->SetNext(nullptr);
}

}  // namespace

KtkOneOfPanel::KtkOneOfPanel(const char* dockingName, KtkDeferPeer) : KtkPanelBase(dockingName)
{
    SetKind(KtkKind::OneOfPanel);
    // Set on the member directly because this class overrides SetDockable to do nothing.
    dockable_ = 0;
}

KtkOneOfPanel::KtkOneOfPanel(const char* dockingName) : KtkOneOfPanel(dockingName, KtkDeferPeer{})
{
    AttachPeer(KtkGetPeerFactory()->MakePanelPeer(this));
}

int KtkOneOfPanel::IsKindOf(int kind) const { return kind == KtkKind::OneOfPanel || KtkPanelBase::IsKindOf(kind); }

void KtkOneOfPanel::takeDockable(KtkPanelBase* child)
{
    if (child->IsDockable()) {
        SetDockSite(1);
        child->AddDockTarget(this);
    }
}

void KtkOneOfPanel::Add(KtkPanelBase* child)
{
    // A page that is already a direct child is ignored, so it does not get a second size record.
    if (!child || child->GetParent() == this)
        return;
    // The first page is only marked as current here; Show, Relayout or SelectPage brings it up.
    if (!currentPage_)
        currentPage_ = child;
    takeDockable(child);
    child->SetDockSite(0);
    child->MoveTo({margin_, margin_});
    AppendChild(child);
    AddSizeRecord(child);
    MarkLayoutDirty();
}

void KtkOneOfPanel::Insert(KtkPanelBase* child, int position)
{
    if (!child || child->GetParent() == this)
        return;
    if (!currentPage_)
        currentPage_ = child;
    child->SetDockSite(0);
    child->MoveTo({margin_, margin_});
    InsertChild(child, position);
    AddSizeRecord(child);
    MarkLayoutDirty();
}

KtkObjectBase* KtkOneOfPanel::pageContaining(const KtkElement* e) const
{
    for (KtkElement* c = GetFirstChild(); c; c = c->GetNext()) {
        if (c == e || c->Contains(e))
            return c->AsObject();
    }
    return nullptr;
}

void KtkOneOfPanel::leavePage(KtkObjectBase* page)
{
    if (page != currentPage_)
        return;
    // With pages A, B, C and C current, the walk wraps to A. With A alone it comes back to A
    // itself, and no page is current. This reads the page's sibling link, so it must run before
    // the page is unlinked.
    KtkElement* next = page->GetNext() ? page->GetNext() : GetFirstChild();
    if (next == page)
        currentPage_ = nullptr;
    else
        SelectPage(next->AsObject());
}

void KtkOneOfPanel::forgetPage(KtkObjectBase* page)
{
    leavePage(page);
    RemoveSizeRecord(page);
    MarkLayoutDirty();
}

int KtkOneOfPanel::Remove(KtkObjectBase* child)
{
    KtkObjectBase* page = child ? pageContaining(child) : nullptr;
    if (!page)
        return 0;
    forgetPage(page);
    // Unlink makes the parent forget the page once more through ForgetChild. The current page has
    // already moved on by then, so leavePage does nothing the second time.
    page->Unlink();
    return 1;
}

int KtkOneOfPanel::RemoveDescendant(KtkElement* e)
{
    // An element deep inside a page stands for the whole page: it is the page that is passed to
    // the base, not the element.
    KtkObjectBase* page = e ? pageContaining(e) : nullptr;
    if (!page)
        return 0;
    forgetPage(page);
    return KtkPanelBase::RemoveDescendant(page);
}

void KtkOneOfPanel::SelectPageByIndex(int index)
{
    if (KtkElement* page = ChildAt(index))
        SelectPage(page->AsObject());
}

void KtkOneOfPanel::SelectPage(KtkObjectBase* page)
{
    if (!page) {
        KtkElement* first = GetFirstChild();
        if (!first)
            return;
        page = first->AsObject();
    }
    // Also runs when page is already current: the page is hidden and then handed to the peer to
    // show again, which Relayout relies on. Without a peer the choice is only recorded.
    if (currentPage_)
        currentPage_->Hide();
    currentPage_ = page;
    if (panelPeer())
        panelPeer()->ShowPage(page);
}

void KtkOneOfPanel::selectNeighbour(bool forward)
{
    if (!currentPage_)
        return;
    // A floating page is represented in the list by its floating frame.
    KtkElement* start = currentPage_->GetParent() == this ? currentPage_ : currentPage_->GetParent();
    KtkElement* e = start;
    // With A, a floating frame and B as children and A current, going forward passes the frame and
    // selects B. If there are only frames besides A, the walk returns to its start and nothing
    // changes.
    do {
        if (forward)
            e = e->GetNext() ? e->GetNext() : GetFirstChild();
        else
            e = e->GetPrevious() ? e->GetPrevious() : GetLastChild();
    } while (e != start && isFrame(e));
    if (e != start)
        SelectPage(e->AsObject());
}

void KtkOneOfPanel::SelectPrevious() { selectNeighbour(false); }
void KtkOneOfPanel::SelectNext() { selectNeighbour(true); }

int KtkOneOfPanel::IndexOf(const KtkObjectBase* child) const { return IndexOfChild(child); }

void KtkOneOfPanel::Relayout()
{
    // When no page is current, the null passed here selects the first one.
    SelectPage(currentPage_);
    if (currentPage_ && currentPage_->IsKindOf(KtkKind::PanelBase))
        static_cast<KtkPanelBase*>(currentPage_)->Relayout();
}

void KtkOneOfPanel::Show()
{
    KtkObjectBase::Show();
    for (KtkElement* e = GetFirstChild(); e;) {
        // Read before the page is shown: a floating page is replaced in the list by its frame,
        // which clears the page's own sibling links.
        KtkElement* following = e->GetNext();
        KtkObjectBase* page = e->AsObject();
        if (page && !isFrame(e) && page->IsKindOf(KtkKind::PanelBase) && static_cast<KtkPanelBase*>(page)->IsFloating())
            page->Show();      // shows it in its floating frame, which then stands in its place
        e = following;
    }
    if (currentPage_)
        currentPage_->Show();
}

KgeoPoint KtkOneOfPanel::largestPage()
{
    KgeoPoint largest{0, 0};
    KtkSizeElement* r = FirstSizeRecord();
    for (KtkElement* e = GetFirstChild(); e && r; e = e->GetNext(), r = static_cast<KtkSizeElement*>(r->GetNext())) {
        if (isFrame(e))
            continue;
        r->child->AdjustSize(r->size);
        // Width and height are taken separately: pages of 100x40 and 80x60 give 100x60, and a
        // margin of 5 makes that 110x70.
        largest.x = std::max(largest.x, r->size.x);
        largest.y = std::max(largest.y, r->size.y);
    }
    return KtkGrowSize(largest, 2 * margin_);
}

void KtkOneOfPanel::AdjustSize(KgeoPoint& size)
{
    // Pages are measured only after a change marked the layout dirty; other calls get the stored
    // size.
    if (layoutDirty_) {
        layoutDirty_ = 0;
        preferredSize_ = largestPage();
    }
    size = preferredSize_;
}

// ---- KtkTagBox ----

KtkTagBox::KtkTagBox(const char* dockingName) : KtkOneOfPanel(dockingName, KtkDeferPeer{})
{
    // The kind must be final before the peer is made, because the platform chooses the peer by it.
    SetKind(KtkKind::TagBox);
    AttachPeer(KtkGetPeerFactory()->MakePanelPeer(this));
}

KtkTagBox::~KtkTagBox() = default;

int KtkTagBox::IsKindOf(int kind) const { return kind == KtkKind::TagBox || KtkOneOfPanel::IsKindOf(kind); }

namespace {

void setTabValue(KtkPanelBase* page, int value)
{
    if (page->IsKindOf(KtkKind::Panel))
        static_cast<KtkPanel*>(page)->SetTabValue(value);
}

}  // namespace

void KtkTagBox::AddWithImage(KtkPanelBase* child, int image)
{
    if (!child || child->GetParent() == this)
        return;
    // The index is checked against the images present now, so images must be added before the
    // pages that use them. With 2 images, 1 is kept and 2 becomes -1, no image.
    setTabValue(child, image < imageCount_ ? image : -1);
    if (!currentPage_)
        currentPage_ = child;
    takeDockable(child);
    child->SetDockSite(0);
    AppendChild(child);
    if (panelPeer())
        panelPeer()->InsertTab(child, -1);
    AddSizeRecord(child);
    MarkLayoutDirty();
}

void KtkTagBox::InsertWithImage(KtkPanelBase* child, int position, int image)
{
    if (!child || child->GetParent() == this)
        return;
    setTabValue(child, image < imageCount_ ? image : -1);
    if (!currentPage_)
        currentPage_ = child;
    child->SetDockSite(0);
    InsertChild(child, position);
    if (panelPeer())
        panelPeer()->InsertTab(child, position);
    AddSizeRecord(child);
    MarkLayoutDirty();
}

int KtkTagBox::Remove(KtkObjectBase* child)
{
    // Looked up first, because after the base has removed the page a search for child no longer
    // finds it.
    KtkObjectBase* page = child ? pageContaining(child) : nullptr;
    if (!KtkOneOfPanel::Remove(child))
        return 0;
    if (panelPeer())
        panelPeer()->RemoveTab(page);
    return 1;
}

int KtkTagBox::RemoveDescendant(KtkElement* e)
{
    KtkObjectBase* page = e ? pageContaining(e) : nullptr;
    if (!page)
        return 0;
    forgetPage(page);
    // Asked before Unlink, which ends the containment. Unlike Remove, this method also deletes the
    // page, and only after its tab is gone, so the peer is given an object that still exists.
    const int inside = Contains(page);
    page->Unlink();
    if (panelPeer())
        panelPeer()->RemoveTab(page);
    if (inside)
        page->DeleteSelf();
    return inside;
}

void KtkTagBox::SelectPage(KtkObjectBase* page) { KtkOneOfPanel::SelectPage(page); }

int KtkTagBox::AddImage(KtkObjectBase* image)
{
    if (!image)
        return -1;
    // An image's index is its place in this list. A repeated image keeps its old index; a third
    // new one raises the count to 3 and gets 2.
    const int known = images_.IndexOfChild(image);
    if (known >= 0)
        return known;
    images_.AppendChild(image);
    ++imageCount_;
    if (panelPeer())
        panelPeer()->AddImage(image);
    return imageCount_ - 1;
}

void KtkTagBox::SetPageTab(int index, const char* text, int image)
{
    KtkElement* e = index >= 0 ? ChildAt(index) : nullptr;
    KtkObjectBase* page = e ? e->AsObject() : nullptr;
    if (!page || !page->IsKindOf(KtkKind::Panel))
        return;
    // Title and image index are stored in the page itself, so GetPageTab can read them back
    // without a peer.
    static_cast<KtkPanel*>(page)->SetTitle(text);
    static_cast<KtkPanel*>(page)->SetTabValue(image);
    if (panelPeer())
        panelPeer()->UpdateTab(index, text, image);
}

void KtkTagBox::GetPageTab(int index, KString& text, int& image) const
{
    text.Assign("");
    // Set in advance, so an index without a page, or a page that is not a KtkPanel, reports no
    // image.
    image = -1;
    KtkElement* e = index >= 0 ? ChildAt(index) : nullptr;
    KtkObjectBase* page = e ? e->AsObject() : nullptr;
    if (page && page->IsKindOf(KtkKind::Panel)) {
        text.Assign(static_cast<KtkPanel*>(page)->GetTitle());
        image = static_cast<KtkPanel*>(page)->GetTabValue();
    }
}

void KtkTagBox::AdjustSize(KgeoPoint& size)
{
    if (layoutDirty_) {
        layoutDirty_ = 0;
        preferredSize_ = largestPage();
        // Done inside the dirty branch so that the peer's addition enters the stored size once per
        // measurement and does not pile up with each call.
        if (GetPeer())
            GetPeer()->AdjustSize(preferredSize_);    // the tab strip and the frame
    }
    size = preferredSize_;
}

// ---- KtkFloatingFrame ----

KtkFloatingFrame::KtkFloatingFrame(KtkPanelBase* panel)
{
    SetKind(KtkKind::FloatingFrame);
    Float(panel);
}

int KtkFloatingFrame::IsKindOf(int kind) const { return kind == KtkKind::FloatingFrame || KtkObjectBase::IsKindOf(kind); }

void KtkFloatingFrame::Float(KtkPanelBase* panel)
{
    if (!panel)
        return;
    if (!GetPeer())
        AttachPeer(KtkGetPeerFactory()->MakePanelPeer(this));
    if (GetFirstChild() == panel)
        return;
    // Must come before AppendChild. The old parent then no longer lists the panel, so unlinking it
    // does not trigger ForgetChild, and its size record and current-page mark survive the
    // floating.
    takePlace(this, panel);
    AppendChild(panel);     // unlinks (hides) the panel from its old place first
    content_ = panel;
}

void KtkFloatingFrame::Unfloat()
{
    if (!content_)
        return;
    takePlace(content_, this);
    // Comes after the swap, which still needs the frame's links to find the place. It drops those
    // links, including the child link to the panel.
    Clear();
}

void KtkFloatingFrame::Show()
{
    if (!content_)
        return;
    // The panel is normally held already, in which case Float only makes the missing peer and
    // returns.
    if (!GetPeer())
        Float(content_);
    if (GetPeer())
        GetPeer()->Show();
    content_->Show();
}

// ---- factories and docking ----

extern "C" {

// Answers null when there is no memory for the object itself.
KtkOneOfPanel* KtkNewOneOfPanel(const char* dockingName) { return new (std::nothrow) KtkOneOfPanel(dockingName); }
KtkOneOfPanel* KtkCreateOneOfPanel(const char* dockingName) { return KtkNewOneOfPanel(dockingName); }
KtkTagBox* KtkNewTagBox(const char* dockingName) { return new (std::nothrow) KtkTagBox(dockingName); }
KtkTagBox* KtkCreateTagBox(const char* dockingName) { return KtkNewTagBox(dockingName); }

int KtkDockPanel(KtkPanelBase* panel, KtkPanelBase* site, int position)
{
    // A site inside the panel is refused, since the panel would end up inside itself.
    if (!panel || !site || panel == site || panel->Contains(site))
        return 0;
    KtkObjectBase* holder = panel->GetParentObject();
    if (holder && holder->GetKind() == KtkKind::FloatingFrame) {
        static_cast<KtkFloatingFrame*>(holder)->Unfloat();
        // Unfloat has put the panel back under the frame's former parent, so the holder is read
        // again.
        holder = panel->GetParentObject();
    }
    int span = KtkSpanBoth;
    // The span is read before the removal, while the old align panel still knows the panel.
    if (holder && holder->IsKindOf(KtkKind::AlignPanel))
        span = static_cast<KtkAlignPanel*>(holder)->GetChildSpan(panel);
    // The panel leaves its holder even when holder and site are the same, because Insert ignores a
    // page it already has. Position therefore counts among the children that remain.
    if (holder && holder->IsKindOf(KtkKind::Panel))
        static_cast<KtkPanel*>(holder)->Remove(panel);
    else if (holder && holder->IsKindOf(KtkKind::OneOfPanel))
        static_cast<KtkOneOfPanel*>(holder)->Remove(panel);
    else
        panel->Unlink();
    // Tested before the plain panel kind so that the span is carried over; other sites have no use
    // for it.
    if (site->IsKindOf(KtkKind::AlignPanel))
        static_cast<KtkAlignPanel*>(site)->InsertWithSpan(panel, position, span);
    else if (site->IsKindOf(KtkKind::Panel))
        static_cast<KtkPanel*>(site)->InsertFill(panel, position);
    else if (site->IsKindOf(KtkKind::OneOfPanel))
        static_cast<KtkOneOfPanel*>(site)->Insert(panel, position);
    else
        site->InsertChild(panel, position);
    panel->SetFloatingFlag(0);
    if (panel->GetPeer())
        panel->GetPeer()->SetParent(site);     // the panel's window goes under the site's window
    KtkEvent event(KtkEv::Dock);
    event.target = panel;
    // Copied after the insertion, so receivers see the box the panel has in its new site.
    event.targetBox = *panel->GetGeometryBox();
    event.item = site;
    // Without a session no event is sent, but the panel has moved and the answer is still 1.
    if (KtkSession* session = KtkGetSession())
        session->GetDispatcher()->Dispatch(&event);
    return 1;
}
}
