// The one-of panel, tag box and floating frame peers.
#include "toolkit/qt/ktk_map_oneof.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_oneof.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_session.h"
#include "toolkit/qt/ktk_map_bitmap.h"
#include "toolkit/qt/ktk_map_control.h"
#include "toolkit/qt/ktk_map_draw.h"
#include "toolkit/qt/ktk_map_text.h"

#include <QCloseEvent>
#include <QPixmap>
#include <QTabBar>

#include <algorithm>

namespace {

// Puts the current page of a one-of panel or tag box into the panel's Qt window, and carries a
// torn-off panel in a top-level tool window. CreatePeerWindow stores the window before anything is
// placed in it, ShowPage then places the page, and OnResized works out the same page size again
// when the window changes. In the tag box, tab changes arrive at OnTabChosen, where placing_ tells
// the peer's own changes from the user's. The floating frame converts between the owner's outer
// box and Qt's client area, reports the box to the content's peer, and on closing moves the
// content home before giving up its widget.
KgeoPoint sizeOf(const KtkObjectBase* o)
{
    KgeoPoint size{0, 0};
    return o->GetSize(size);
}

// The window of a one-of panel or tag box: the panel widget of the panel peers.
QWidget* makeChildWindow(KtkMapPanel* peer, KtkObjectBase* parent, KgeoPoint* offset)
{
    // Despite the name no widget is made here: the caller gets the parent window for makeWidget,
    // and *offset is filled for the later baseSetGeometry. An owner whose width and height are
    // both 0 is first given its adjusted size, so the geometry box read afterwards is not empty.
    KtkObjectBase* owner = peer->GetOwner();
    if (KgeoPoint size = sizeOf(owner); size.x == 0 && size.y == 0) {
        owner->AdjustSize(size);
        owner->Resize(size);
    }
    return KtkMapObjectBase::ParentWindowFor(parent, offset);
}

// The top-level frame of a floating panel.
class FrameWidget : public QWidget, public KtkMapPeerLink {
public:
    // linkedPeer is what leads events to the peer. Hide sets it to null before it gives the widget
    // up, so each handler below tests it first.
    explicit FrameWidget(KtkMapFloatingFrame* peer, QWidget* parent) : QWidget(parent, Qt::Tool) { linkedPeer = peer; }

protected:
    KtkMapFloatingFrame* peer() const { return static_cast<KtkMapFloatingFrame*>(linkedPeer); }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (peer())
            peer()->OnClientResized(width(), height());
    }
    void moveEvent(QMoveEvent* e) override
    {
        QWidget::moveEvent(e);
        // geometry() gives the client area's corner without the window frame, which is what
        // OnClientMoved expects; pos() of a top-level window would include the frame.
        if (peer())
            peer()->OnClientMoved(geometry().x(), geometry().y());
    }
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();     // the peer docks the panel back and ends the window itself
        if (peer())
            peer()->OnClose();
    }
};

}  // namespace

// ---- One-of panels ----

KtkMapOneOfPanel::KtkMapOneOfPanel(KtkPanelBase* panel) : KtkMapPanel(panel) {}

void KtkMapOneOfPanel::CreatePeerWindow(KtkObjectBase* parent)
{
    QWidget* parentWindow = makeChildWindow(this, parent, &geometryOffset_);
    // The window must be stored before the next two calls: baseSetGeometry works on it and
    // ShowPage returns at once without one.
    setWindow(makeWidget(parentWindow));
    baseSetGeometry(*GetOwner()->GetGeometryBox());
    ShowPage(static_cast<KtkOneOfPanel*>(GetOwner())->GetCurrentPage());
}

void KtkMapOneOfPanel::ShowPage(KtkObjectBase* page)
{
    // A page chosen before the window exists is skipped here; CreatePeerWindow calls again with
    // the current page. The page shown previously is not hidden by this method.
    if (!page || !hasWindow())
        return;
    const KgeoPoint size = sizeOf(GetOwner());
    const int m = GetPanel()->GetMargin();
    // The page fills the panel less the margin on every side: a 200 x 100 panel with margin 4
    // gives the box (4, 4, 196, 96), so 192 x 92.
    page->SetGeometry(KgeoBox(m, m, size.x - m, size.y - m));
    page->Show();
}

void KtkMapOneOfPanel::OnPaint()
{
    KtkMapPaintWidget(GetWindow(), KtkMapSysGdiColor(KtkMapColorButtonFace), [](GdiDC&, GdiSurface&) {});
}

void KtkMapOneOfPanel::OnResized()
{
    KtkObjectBase* page = static_cast<KtkOneOfPanel*>(GetOwner())->GetCurrentPage();
    if (!page)
        return;
    const KgeoPoint size = sizeOf(GetOwner());
    const int m = GetPanel()->GetMargin();
    // Only the size follows the panel, since the page's corner stays at (m, m). The result must
    // agree with the box in ShowPage.
    page->Resize({size.x - 2 * m, size.y - 2 * m});
}

// ---- Tag boxes ----

KtkMapTagBox::KtkMapTagBox(KtkPanelBase* panel) : KtkMapPanel(panel)
{
    // The strip's height is one line of the owner's text plus 6 pixels, so a 14 pixel line gives
    // 20. It is fixed at construction, and AdjustSize, ShowPage, OnPaint and OnResized all rely on
    // the same value.
    tabHeight_ = KtkMapMeasureOwnerText(panel, "Tag", -1).y + 6;
}

KtkMapTagBox::~KtkMapTagBox() = default;

KtkOneOfPanel* KtkMapTagBox::oneOf() const { return static_cast<KtkOneOfPanel*>(GetOwner()); }

void KtkMapTagBox::CreatePeerWindow(KtkObjectBase* parent)
{
    QWidget* parentWindow = makeChildWindow(this, parent, &geometryOffset_);
    QWidget* w = makeWidget(parentWindow);
    w->setFocusPolicy(Qt::TabFocus);
    tabs_ = new QTabBar(w);
    tabs_->setFont(KtkMapQtFont(GetOwner()));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    // The slot goes through the widget's link rather than capturing the peer, so a signal that
    // comes after the link was cut does nothing. With w as the context object, the connection also
    // ends with the widget.
    QObject::connect(tabs_, &QTabBar::currentChanged, w, [w](int index) {
        if (auto* link = dynamic_cast<KtkMapPeerLink*>(w); link && link->linkedPeer)
            static_cast<KtkMapTagBox*>(link->linkedPeer)->OnTabChosen(index);
    });
    setWindow(w);
    baseSetGeometry(*GetOwner()->GetGeometryBox());
    tabs_->setGeometry(0, 0, w->width(), tabHeight_);
    // QTabBar makes the first inserted tab current and signals it; without the flag, filling the
    // strip would count as a user's choice and send TabChange.
    placing_ = true;
    // Tabs follow the order of the children. Floating frames are children too but no pages, and
    // tabStripWidth has to skip them in the same way.
    for (KtkElement* e = GetOwner()->GetFirstChild(); e; e = e->GetNext())
        if (KtkObjectBase* page = e->AsObject(); page && page->GetKind() != KtkKind::FloatingFrame)
            InsertTab(page, -1);
    placing_ = false;
    ShowPage(oneOf()->GetCurrentPage());
}

// The pages' size with the frame around them, and at least as wide as the tab strip needs to show every
// title: narrow pages would otherwise leave the strip only its scroll arrows.
void KtkMapTagBox::AdjustSize(KgeoPoint& size)
{
    // The 16 is the 8 pixel border ShowPage leaves on both sides. With tabHeight_ 20, pages of 200
    // x 100 ask for 216 x 136, unless the tab strip needs more width.
    size.x = std::max(size.x + 16, tabStripWidth());
    size.y += tabHeight_ + 16;
}

// A tab bar with the strip's font and titles measures it (the window's own once it exists).
int KtkMapTagBox::tabStripWidth() const
{
    if (tabs_)
        return tabs_->sizeHint().width();
    QTabBar probe;
    probe.setFont(KtkMapQtFont(GetOwner()));
    probe.setDrawBase(false);
    probe.setExpanding(false);
    for (KtkElement* e = GetOwner()->GetFirstChild(); e; e = e->GetNext())
        if (KtkObjectBase* page = e->AsObject(); page && page->GetKind() != KtkKind::FloatingFrame)
            probe.addTab(KtkMapText(titleOf(page)));
    return probe.sizeHint().width();
}

const char* KtkMapTagBox::titleOf(KtkObjectBase* page)
{
    const char* title = page->IsKindOf(KtkKind::Panel) ? static_cast<KtkPanel*>(page)->GetTitle() : nullptr;
    return title ? title : "";
}

int KtkMapTagBox::tabOfPage(KtkObjectBase* page) const
{
    // Tabs are matched by the page pointer InsertTab stored in the tab data, not by position. The
    // result is -1 without a tab bar or when the page has no tab.
    for (int i = 0; tabs_ && i < tabs_->count(); ++i)
        if (tabs_->tabData(i).value<void*>() == page)
            return i;
    return -1;
}

void KtkMapTagBox::InsertTab(KtkObjectBase* page, int index)
{
    if (!tabs_ || !page)
        return;
    // The old value is put back at the end instead of false, because CreatePeerWindow calls this
    // with the flag already set and needs it to stay set.
    const bool wasPlacing = placing_;
    placing_ = true;     // inserting may move the current tab: that is no choice of the user
    const int at = tabs_->insertTab(index < 0 ? tabs_->count() : index, KtkMapText(titleOf(page)));
    tabs_->setTabData(at, QVariant::fromValue(static_cast<void*>(page)));
    // The tab value is an index into images_. The icon is taken only now, so an image added later
    // shows only after UpdateTab or a new insertion.
    const int image = page->IsKindOf(KtkKind::Panel) ? static_cast<KtkPanel*>(page)->GetTabValue() : -1;
    if (image >= 0 && image < static_cast<int>(images_.size()))
        tabs_->setTabIcon(at, QPixmap::fromImage(images_[static_cast<std::size_t>(image)]));
    placing_ = wasPlacing;
}

void KtkMapTagBox::ShowPage(KtkObjectBase* page)
{
    if (!tabs_)
        return;
    // Selecting the tab here only makes the strip follow the page, so the guard keeps
    // currentChanged from selecting it again. A page without a tab is still shown and placed.
    if (const int tab = tabOfPage(page); tab >= 0) {
        const bool wasPlacing = placing_;
        placing_ = true;
        tabs_->setCurrentIndex(tab);
        placing_ = wasPlacing;
    }
    if (!page)
        return;
    page->Show();
    const QRect area = GetWindow()->rect().adjusted(8, 8, -8, -8);
    const int m = GetPanel()->GetMargin();
    // left + width is used because QRect::right() is one less. In a 216 x 136 window with
    // tabHeight_ 20 and margin 0 the box is (8, 28, 208, 128), the 200 x 100 that AdjustSize
    // started from.
    page->SetGeometry(KgeoBox(area.left() + m, area.top() + tabHeight_ + m, area.left() + area.width() - m,
                              area.top() + area.height() - m));
}

void KtkMapTagBox::RemoveTab(KtkObjectBase* page)
{
    if (const int tab = tabOfPage(page); tab >= 0) {
        const bool wasPlacing = placing_;
        // Removing the current tab makes QTabBar pick another and signal it, which must not select
        // a page. The removed page itself is left as it is.
        placing_ = true;
        tabs_->removeTab(tab);
        placing_ = wasPlacing;
    }
}

void KtkMapTagBox::AddImage(KtkObjectBase* image)
{
    auto* bitmap = dynamic_cast<KtkBitmap*>(image);
    auto* data = bitmap ? dynamic_cast<KtkMapBitmapData*>(bitmap->GetData()) : nullptr;
    // An image without usable data still takes a place as a null QImage, so the indices of the
    // images after it stay right.
    images_.push_back(data && data->GetPicture() ? KtkMapImageOf(*data->GetPicture()) : QImage());
}

void KtkMapTagBox::UpdateTab(int index, const char* text, int image)
{
    if (!tabs_ || index < 0 || index >= tabs_->count())
        return;
    tabs_->setTabText(index, KtkMapText(text ? text : ""));
    const bool known = image >= 0 && image < static_cast<int>(images_.size());
    tabs_->setTabIcon(index, known ? QIcon(QPixmap::fromImage(images_[static_cast<std::size_t>(image)])) : QIcon());
    if (auto* page = static_cast<KtkObjectBase*>(tabs_->tabData(tabs_->currentIndex()).value<void*>()))
        page->Redraw();
}

void KtkMapTagBox::OnTabChosen(int index)
{
    // QTabBar reports -1 when no tab is left. The page is selected before TabChange goes out, so a
    // handler runs after the switch.
    if (placing_ || index < 0)
        return;
    oneOf()->SelectPage(static_cast<KtkObjectBase*>(tabs_->tabData(index).value<void*>()));
    KtkMapSendSimple(KtkEv::TabChange, GetOwner(), index);
}

void KtkMapTagBox::OnPaint()
{
    QWidget* w = GetWindow();
    const int tabHeight = tabHeight_;
    KtkMapPaintWidget(w, KtkMapSysGdiColor(KtkMapColorButtonFace), [w, tabHeight](GdiDC& dc, GdiSurface&) {
        KtkMapDrawEdge(dc, {0, tabHeight, w->width(), w->height()}, KtkMapEdgeRaised);
    });
}

void KtkMapTagBox::OnResized()
{
    if (tabs_)
        tabs_->setGeometry(0, 0, GetWindow()->width(), tabHeight_);
    KtkObjectBase* page = oneOf()->GetCurrentPage();
    if (!page)
        return;
    const int m = GetPanel()->GetMargin();
    // Repeats ShowPage's arithmetic: both borders, both margins and the strip come off, so 216 x
    // 136 with tabHeight_ 20 and margin 0 gives 200 x 100.
    page->Resize({GetWindow()->width() - 2 * m - 16, GetWindow()->height() - tabHeight_ - 2 * m - 16});
}

// ---- Floating frames ----

KtkMapFloatingFrame::KtkMapFloatingFrame(KtkFloatingFrame* frame) : KtkMapPeer<KtkPanelPeer>(frame) {}

// The owner's child list and geometry box must still be readable here, as noteBox uses both to
// leave the last position with the content's peer.
KtkMapFloatingFrame::~KtkMapFloatingFrame() { noteBox(); }

KtkFloatingFrame* KtkMapFloatingFrame::frame() const { return static_cast<KtkFloatingFrame*>(GetOwner()); }

// The content is read as the frame's element child: this also runs while the frame is being destroyed.
void KtkMapFloatingFrame::noteBox()
{
    KtkElement* child = GetOwner()->GetFirstChild();
    if (auto* peer = dynamic_cast<KtkMapPanel*>(KtkMapObjectBase::Of(child ? child->AsObject() : nullptr)))
        peer->NoteFrameBox(*GetOwner()->GetGeometryBox());
}

void KtkMapFloatingFrame::CreatePeerWindow(KtkObjectBase* parent)
{
    QWidget* parentWindow = ParentWindowFor(parent, nullptr);
    // The tool window belongs to the top-level window of the parent. It is placed in screen
    // coordinates, so no offset inside the parent is kept.
    auto* w = new FrameWidget(this, parentWindow ? parentWindow->window() : nullptr);
    KtkPanelBase* content = frame()->GetContent();
    const char* title = content && content->IsKindOf(KtkKind::Panel) ? static_cast<KtkPanel*>(content)->GetTitle() : nullptr;
    w->setWindowTitle(KtkMapText(title ? title : ""));
    setWindow(w);
    SetGeometry(*frame()->GetGeometryBox());
    if (content && content->GetPeer()) {
        content->GetPeer()->SetParent(frame());
        content->MoveTo({0, 0});
    }
}

void KtkMapFloatingFrame::Show()
{
    if (!hasWindow())
        CreatePeerWindow(GetOwner()->GetParentObject());
    if (QWidget* w = GetWindow())
        w->show();
}

void KtkMapFloatingFrame::Hide()
{
    QWidget* w = GetWindow();
    KtkPanelBase* content = frame()->GetContent();
    if (!w || !content)
        return;
    // The home is read before Unfloat, which takes the frame out of the tree. The content must
    // leave w before w is deleted, because Qt deletes child widgets with their parent.
    KtkObjectBase* home = frame()->GetParentObject();
    frame()->Unfloat();
    if (content->GetPeer() && home)
        content->GetPeer()->SetParent(home);
    content->SetFloatingFlag(0);
    KtkMapSetFloatLook(false);
    if (auto* link = dynamic_cast<KtkMapPeerLink*>(w))
        link->linkedPeer = nullptr;
    w->hide();
    // OnClose can be running inside this widget's own closeEvent, so deletion has to wait for the
    // event loop. Clearing the window makes the next Show build a new one.
    w->deleteLater();
    setWindow(nullptr);
}

void KtkMapFloatingFrame::SetFloating(bool floating)
{
    if (!floating)
        OnClose();
}

void KtkMapFloatingFrame::OnClose()
{
    KtkPanelBase* content = frame()->GetContent();
    // Content and home are fetched first because Hide detaches the frame from both.
    KtkObjectBase* home = frame()->GetParentObject();
    if (!content)
        return;
    content->Hide();
    Hide();
    if (home && home->IsKindOf(KtkKind::AlignPanel)) {
        content->Show();
        KgeoPoint size{0, 0};
        home->AdjustSize(size);
        static_cast<KtkAlignPanel*>(home)->Layout();
        home->Redraw();
    } else if (home && home->GetKind() == KtkKind::TagBox) {
        auto* tags = static_cast<KtkTagBox*>(home);
        // The tab goes back at the page's own index before SelectPage, so that the strip has a tab
        // to select for it.
        if (auto* peer = dynamic_cast<KtkPanelPeer*>(home->GetPeer()))
            peer->InsertTab(content, tags->IndexOf(content));
        tags->SelectPage(content);
    } else if (home && home->IsKindOf(KtkKind::OneOfPanel)) {
        static_cast<KtkOneOfPanel*>(home)->SelectPage(content);
    }
    content->Show();
}

// The frame's geometry is its outer rectangle on the screen: the client area lies inside the frame
// border and the small caption.
void KtkMapFloatingFrame::SetGeometry(const KgeoBox& box)
{
    noteBox();
    // With a frame of 4 each way and a caption of 16, the outer box (100, 100, 300, 250) puts the
    // client at (104, 120) with size 192 x 126. The lower bound of 1 keeps a box smaller than its
    // borders from giving an empty window.
    if (QWidget* w = GetWindow())
        w->setGeometry(box.x1 + KtkFrameWidth, box.y1 + KtkSmallCaptionHeight + KtkFrameHeight,
                       std::max(1, box.x2 - box.x1 - 2 * KtkFrameWidth),
                       std::max(1, box.y2 - box.y1 - KtkSmallCaptionHeight - 2 * KtkFrameHeight));
}

void KtkMapFloatingFrame::Resize(const KgeoPoint& size)
{
    if (QWidget* w = GetWindow())
        w->resize(std::max(1, size.x - 2 * KtkFrameWidth), std::max(1, size.y - KtkSmallCaptionHeight - 2 * KtkFrameHeight));
}

void KtkMapFloatingFrame::MoveTo(const KgeoPoint& position)
{
    if (QWidget* w = GetWindow())
        w->move(position.x + KtkFrameWidth, position.y + KtkSmallCaptionHeight + KtkFrameHeight);
}

void KtkMapFloatingFrame::OnClientResized(int width, int height)
{
    KgeoBox box = *frame()->GetGeometryBox();
    // The inverse of SetGeometry with the corner kept. The new box is stored before noteBox, which
    // reads it back from the owner, and the content then fills the whole client area.
    box.x2 = box.x1 + width + 2 * KtkFrameWidth;
    box.y2 = box.y1 + height + KtkSmallCaptionHeight + 2 * KtkFrameHeight;
    frame()->SetGeometryBox(box);
    noteBox();
    if (KtkPanelBase* content = frame()->GetContent())
        content->Resize({width, height});
}

void KtkMapFloatingFrame::OnClientMoved(int x, int y)
{
    KgeoBox box = *frame()->GetGeometryBox();
    // A move keeps the outer size, so it is saved before the corner changes and added back
    // afterwards.
    const int w = box.x2 - box.x1;
    const int h = box.y2 - box.y1;
    box.x1 = x - KtkFrameWidth;
    box.y1 = y - KtkSmallCaptionHeight - KtkFrameHeight;
    box.x2 = box.x1 + w;
    box.y2 = box.y1 + h;
    frame()->SetGeometryBox(box);
    noteBox();
}
