// The panel peers: their window, border and title, coalesced redraws, dock drags, floating, layout on
// resize and the pane panel's splitters.
#include "toolkit/qt/ktk_map_panel.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_font.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_oneof.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_session.h"
#include "toolkit/qt/ktk_map_control.h"
#include "toolkit/qt/ktk_map_draw.h"
#include "toolkit/qt/ktk_map_messages.h"
#include "toolkit/qt/ktk_map_separate_info.h"
#include "toolkit/qt/ktk_map_session.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRubberBand>
#include <QWindow>

#include <cstring>

namespace {

// FindDockSite clears this at the start of each search and sets it on a hit, and DockPanelAt docks
// into whatever it holds. A search must therefore come directly before a drop, since a search for
// another panel replaces the value.
KtkPanelBase* dockTarget = nullptr;
bool floatLook = false;
// A single band without a parent serves the drags of all panels: drawDragFeedback makes it on
// first use, and EndDrag hides it instead of deleting it. The QPointer turns null should the band
// be destroyed, so the next drag makes a new one.
QPointer<QRubberBand> feedback;

// The window of a panel peer: its input goes to the peer.
class PanelWidget : public QWidget, public KtkMapPeerLink {
public:
    PanelWidget(KtkMapPanel* peer, QWidget* parent) : QWidget(parent) { linkedPeer = peer; }

protected:
    KtkMapPanel* peer() const { return static_cast<KtkMapPanel*>(linkedPeer); }
    void paintEvent(QPaintEvent*) override
    {
        if (peer())
            peer()->OnPaint();
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (peer())
            peer()->OnMousePress(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (peer())
            peer()->OnMouseMove(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (peer())
            peer()->OnMouseRelease(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (peer())
            peer()->OnDoubleClick(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        if (peer())
            peer()->SendFocusIn();
        QWidget::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        if (peer())
            peer()->SendFocusOut();
        QWidget::focusOutEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (peer())
            peer()->OnResized();
    }
    bool event(QEvent* e) override
    {
        // The event that Redraw posted ends here. It is consumed even when no peer is linked any
        // more, so it does not reach the default handling.
        if (e->type() == static_cast<QEvent::Type>(KtkMapPanelRedraw)) {
            if (peer())
                peer()->OnRedrawPosted();
            return true;
        }
        return QWidget::event(e);
    }
};

// The kinds of panels whose windows are dock sites and pass presses on to the panel they belong to.
bool isSiteKind(int kind)
{
    // The exact kind is compared, not IsKindOf, so a kind derived from one of these is no dock
    // site unless it is listed here.
    return kind == KtkKind::AlignPanel || kind == KtkKind::PanePanel || kind == KtkKind::OneOfPanel || kind == KtkKind::TagBox;
}

KtkObjectBase* ownerOfWidget(QWidget* w)
{
    // Widgets that are no peer windows, and windows whose peer is unlinked, both answer null.
    // FindDockSite relies on this to step over them to the parent widget.
    auto* link = dynamic_cast<KtkMapPeerLink*>(w);
    return link && link->linkedPeer ? link->linkedPeer->GetOwner() : nullptr;
}

KtkMapPanel* panelPeerOf(KtkObjectBase* o) { return dynamic_cast<KtkMapPanel*>(KtkMapObjectBase::Of(o)); }

// The old home of a panel that floated: it lays itself out again or shows another page.
void tellOldParent(KtkObjectBase* parent, KtkPanelBase* panel, bool wasCurrent)
{
    if (!parent)
        return;
    // The panel has already left the parent when this runs, so the layout closes the gap.
    // AdjustSize is called for its effect on the panel; the size it returns is dropped.
    if (parent->IsKindOf(KtkKind::AlignPanel)) {
        auto* align = static_cast<KtkAlignPanel*>(parent);
        KgeoPoint size{0, 0};
        align->AdjustSize(size);
        align->Layout();
        align->Redraw();
    } else if (parent->GetKind() == KtkKind::TagBox) {
        if (KtkMapObjectBase* peer = KtkMapObjectBase::Of(parent))
            dynamic_cast<KtkPanelPeer*>(peer)->RemoveTab(panel);
        if (wasCurrent)
            static_cast<KtkOneOfPanel*>(parent)->SelectNext();
    } else if (parent->IsKindOf(KtkKind::OneOfPanel)) {
        static_cast<KtkOneOfPanel*>(parent)->SelectNext();
    }
}

}  // namespace

KtkPanelBase* KtkMapGetDockTarget() { return dockTarget; }
bool KtkMapIsFloatLook() { return floatLook; }
void KtkMapSetFloatLook(bool floatingLook) { floatLook = floatingLook; }

KtkMapPanel::KtkMapPanel(KtkPanelBase* panel) : KtkMapPeer<KtkTablePeer>(panel)
{
    const char* name = panel->GetDockingName();
    if (KtkSeparateInfo* store = KtkGetSeparateInfo(); store && name && *name)
        store->AttachPanel(name, panel);
    // The height of one line in the panel's font, measured with no text. AdjustSize reserves this
    // much for the title, and DrawPanelFrame lowers the border by half of it.
    panel->SetTitleHeight(KtkMapMeasureOwnerText(panel, nullptr, 0).y);
}

KtkMapPanel::~KtkMapPanel()
{
    // The store must not hand out the panel once it is gone (a later panel docks into its target by name).
    if (KtkSeparateInfo* store = KtkGetSeparateInfo())
        store->DetachPanel(GetOwner());
    if (KtkMapSession* session = KtkMapSession::Get(); session && session->GetDraggedPanel() == GetOwner())
        session->SetDraggedPanel(nullptr);
    // A frame that still holds a child is left alone; only an empty one goes with the panel.
    if (floatingFrame_ && !floatingFrame_->GetFirstChild())
        floatingFrame_->DeleteSelf();
}

KtkPanelBase* KtkMapPanel::GetPanel() const { return static_cast<KtkPanelBase*>(GetOwner()); }

QWidget* KtkMapPanel::makeWidget(QWidget* parent) { return new PanelWidget(this, parent); }

// The order matters: the window must exist before it gets a geometry and before the children are
// shown inside it, and the stored placement comes last because docking and floating move a window
// that is already complete.
void KtkMapPanel::CreatePeerWindow(KtkObjectBase* parent)
{
    KtkPanelBase* panel = GetPanel();
    QWidget* w = makeWidget(ParentWindowFor(parent, &geometryOffset_));
    if (panel->IsKindOf(KtkKind::Panel))
        w->setWindowTitle(QString::fromUtf8(static_cast<KtkPanel*>(panel)->GetTitle() ? static_cast<KtkPanel*>(panel)->GetTitle() : ""));
    setWindow(w);
    // GetSize fills size as it is called, so the second test reads the fresh height. Only a panel
    // with both extents zero gets its preferred size; 0 by 20 stays as it is.
    if (KgeoPoint size; panel->GetSize(size).x == 0 && size.y == 0) {
        panel->AdjustSize(size);
        panel->Resize(size);
    }
    baseSetGeometry(*panel->GetGeometryBox());
    for (KtkElement* e = panel->GetFirstChild(); e;) {
        // The successor is fetched first, because showing a child can dock or float it by its
        // stored placement, which takes it out of this list.
        KtkElement* next = e->GetNext();
        if (KtkObjectBase* child = e->AsObject())
            child->Show();
        e = next;
    }
    bool floatIt = panel->IsFloating() == 1;
    const char* name = panel->GetDockingName();
    KtkSeparateInfo* store = KtkGetSeparateInfo();
    if (KtkSeparateElm* entry = store && name ? store->Find(name) : nullptr) {
        if (std::strcmp(entry->target.Text(), kKtkNoDockTarget) != 0) {
            KtkPanelBase* site = store->FindPanel(entry->target.Text());
            // The recorded site is used only if it already has a window and is not this panel
            // itself. Otherwise the panel stays under the parent it was created in.
            if (KtkMapObjectBase* sitePeer = KtkMapObjectBase::Of(site); sitePeer && sitePeer->GetWindow() && site != panel) {
                KtkMapDockElement(panel, site, entry->side);
                site->Relayout();
            }
        } else if (parent && (parent->IsKindOf(KtkKind::AlignPanel) || parent->IsKindOf(KtkKind::OneOfPanel))) {
            // The home place is recorded.
            const char* home = static_cast<KtkPanelBase*>(parent)->GetDockingName();
            entry->target.Assign(home ? home : kKtkNoDockTarget);
            entry->side = parent->IndexOfChild(panel);
        }
        // A stored entry overrides the panel's own floating flag. Its rectangle is the frame's
        // outer box as RecordPlacement saved it, so Float must not grow it again: position 100, 50
        // with size 200 by 150 gives the box 100, 50, 300, 200.
        floatIt = entry->floating == 1;
        if (floatIt)
            floatRect_ = QRect(entry->position.x, entry->position.y, entry->size.x, entry->size.y);
    }
    if (floatIt) {
        // Float tears a panel off only while its flag is clear. With the flag set and no frame yet
        // it would return without doing anything.
        panel->SetFloatingFlag(0);
        Float();
    }
}

void KtkMapPanel::AdjustSize(KgeoPoint& size)
{
    auto* panel = dynamic_cast<KtkPanel*>(GetPanel());
    if (!panel)
        return;
    const char* title = panel->GetTitle() ? panel->GetTitle() : "";
    const KgeoPoint text = KtkMapMeasureOwnerText(panel, title, -1);
    // The width is only raised to fit the title, while the height is added to: a title 80 wide
    // with a margin of 4 asks for at least 90. The caller must pass in the size of the contents,
    // as a second call on the same value would add the title height twice.
    size.x = std::max(size.x, text.x + 2 * panel->GetMargin() + 2);
    size.y += panel->GetTitleHeight();
}

void KtkMapPanel::DrawPanelFrame(GdiDC& dc, const QRect& rect)
{
    KtkPanelBase* base = GetPanel();
    auto* panel = dynamic_cast<KtkPanel*>(base);
    if (!panel || base->IsFloating())
        return;
    // The frame covers the larger of the rectangle and the preferred size in each direction. A
    // window of 100 by 40 with a preferred size of 120 by 30 gets a frame of 120 by 40, whose
    // right edge lies outside the window.
    KgeoPoint preferred{0, 0};
    base->GetLastPreferredSize(preferred);
    GdiRect r{rect.left(), rect.top(), std::max(rect.left() + rect.width(), rect.left() + preferred.x),
              std::max(rect.top() + rect.height(), rect.top() + preferred.y)};
    const int style = panel->GetBorderStyle();
    // The top line runs through the middle of the title: with a title height of 16 the edge starts
    // 8 pixels down. The opaque text background set below then wipes the line out behind the
    // letters.
    if (style == KtkBorderTitled)
        r.top += panel->GetTitleHeight() / 2;
    KtkMapDrawEdge(dc, r, style == KtkBorderTitled ? KtkMapEdgeEtched : KtkMapEdgeOfFrame(style));
    if (style != KtkBorderTitled)
        return;
    const char* title = panel->GetTitle() ? panel->GetTitle() : "";
    const int length = static_cast<int>(std::strlen(title));
    if (length == 0)
        return;
    const GdiFont* font = KtkMapFontOf(panel);
    const GdiFont* oldFont = dc.SelectFont(font);
    const GdiBkMode oldMode = dc.SetBkMode(GdiBkMode::Opaque);
    const GdiColor oldBk = dc.SetBkColor(KtkMapSysGdiColor(KtkMapColorButtonFace));
    GdiColor oldText;
    if (panel->IsEnabledFlag()) {
        oldText = dc.SetTextColor(KtkMapGdiColorOf(panel->GetForeground()));
        KtkMapTextOutTop(dc, 2, 0, title, length);
    } else {
        // Embossed: the highlight one pixel down and right, the shadow on top.
        oldText = dc.SetTextColor(KtkMapSysGdiColor(KtkMapColorButtonHighlight));
        KtkMapTextOutTop(dc, 3, 1, title, length);
        dc.SetBkMode(GdiBkMode::Transparent);
        dc.SetTextColor(KtkMapSysGdiColor(KtkMapColorButtonShadow));
        KtkMapTextOutTop(dc, 2, 0, title, length);
    }
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBk);
    dc.SetBkMode(oldMode);
    dc.SelectFont(oldFont);
}

void KtkMapPanel::OnPaint()
{
    QWidget* w = GetWindow();
    KtkMapPaintWidget(w, KtkMapSysGdiColor(KtkMapColorButtonFace),
                      [&](GdiDC& dc, GdiSurface&) { DrawPanelFrame(dc, w->rect()); });
}

void KtkMapPanel::SetEnabled(bool enabled)
{
    baseSetEnabled(enabled);
    auto* panel = dynamic_cast<KtkPanel*>(GetPanel());
    // Of the borders only the titled one looks different when disabled, through its embossed
    // title, so other panels are spared the repaint.
    if (panel && panel->GetBorderStyle() == KtkBorderTitled && baseIsVisible())
        GetWindow()->repaint();
}

void KtkMapPanel::Redraw()
{
    QWidget* w = GetWindow();
    if (!w || redrawPending_)
        return;
    // Stays set until OnRedrawPosted runs, so ten calls in a row post one event. Qt takes
    // ownership of the posted event.
    redrawPending_ = 1;
    QCoreApplication::postEvent(w, new QEvent(static_cast<QEvent::Type>(KtkMapPanelRedraw)));
}

void KtkMapPanel::OnRedrawPosted()
{
    // Cleared before painting, so that a Redraw requested during the paint posts a new event
    // instead of being lost.
    redrawPending_ = 0;
    QWidget* w = GetWindow();
    w->repaint();
    // The climb starts at the panel itself and stops at the nearest window kind. That window is
    // asked to update the area the panel covers; when there is none, or it shares this widget, the
    // repaint above is enough.
    KtkObjectBase* top = GetPanel();
    while (top && !top->IsKindOf(KtkKind::WindowBase))
        top = top->GetParentObject();
    if (QWidget* topWindow = WindowOf(top); topWindow && topWindow != w)
        topWindow->update(QRect(w->mapTo(topWindow->window(), QPoint(0, 0)), w->size()));
}

void KtkMapPanel::sendButton(int kind, int button, const QPoint& position)
{
    KtkEvent event(kind);
    event.button = button;
    event.position = {position.x(), position.y()};
    event.target = GetOwner();
    event.targetBox = *GetOwner()->GetGeometryBox();
    dispatch(event);
}

void KtkMapPanel::OnMousePress(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::MiddleButton || e->button() == Qt::RightButton) {
        sendButton(KtkEv::ButtonPress, e->button() == Qt::MiddleButton ? 2 : 3, p);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    KtkPanelBase* panel = GetPanel();
    if (panel->IsDockable() && !dragging_) {
        // With the mouse grabbed, moves and the release keep arriving here after the pointer
        // leaves the panel. EndDrag gives the grab back and must be reached on each way out of a
        // drag.
        GetWindow()->grabMouse();
        const QRect r(GetWindow()->mapToGlobal(QPoint(0, 0)), GetWindow()->size());
        floatRect_ = QRect();
        // This also stores the start rectangle in floatRect_, from which the moves go on. Over an
        // accepting site the band has the panel's own size, elsewhere the larger shape of a
        // floating frame.
        drawDragFeedback(r, !FindDockSite(r.center()));
        lastPoint_ = p;
        dragging_ = 1;
        if (KtkMapSession* session = KtkMapSession::Get())
            session->SetDraggedPanel(panel);
        return;
    }
    // Reached by a dockable panel only while it is already being dragged: the second press is
    // swallowed and not passed up.
    if (panel->IsDockable())
        return;
    // A press inside an inner panel is passed up to the nearest panel or window above it, so that a press
    // anywhere in a dockable panel starts its drag.
    for (KtkObjectBase* o = panel->GetParentObject(); o; o = o->GetParentObject()) {
        if (!o->IsKindOf(KtkKind::Panel) && !o->IsKindOf(KtkKind::WindowBase))
            continue;
        if (auto* peer = panelPeerOf(o); peer && peer->GetWindow()) {
            // The position is converted to the receiving window's coordinates, because that peer
            // stores it as the start point of its drag. If it is not dockable either, it passes
            // the press on in the same way.
            QMouseEvent passed(QEvent::MouseButtonPress, peer->GetWindow()->mapFromGlobal(e->globalPosition()),
                               e->globalPosition(), Qt::LeftButton, Qt::LeftButton, e->modifiers());
            peer->OnMousePress(&passed);
        }
        return;
    }
}

void KtkMapPanel::OnMouseMove(QMouseEvent* e)
{
    if (!dragging_)
        return;
    const QPoint p = e->position().toPoint();
    // The panel's window stays put during the drag, so differences of window positions are also
    // screen differences: from 10, 10 to 15, 12 the rectangle moves by 5, 2.
    QRect moved = floatRect_.translated(p - lastPoint_);
    const bool overSite = FindDockSite(moved.center());
    drawDragFeedback(moved, !overSite);
    lastPoint_ = p;
}

void KtkMapPanel::OnMouseRelease(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::MiddleButton || e->button() == Qt::RightButton) {
        sendButton(KtkEv::ButtonRelease, e->button() == Qt::MiddleButton ? 2 : 3, p);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    if (!GetPanel()->IsDockable()) {
        sendButton(KtkEv::ButtonRelease, 1, p);
        return;
    }
    if (!dragging_)
        return;
    // The drop is judged by the centre of the feedback rectangle, not by the pointer. EndDrag
    // leaves floatRect_ in place, since Float takes the frame's position from it, and the new
    // search sets the target DockPanelAt reads.
    const QPoint centre = floatRect_.center();
    EndDrag();
    if (FindDockSite(centre))
        DockPanelAt(centre);
    else
        Float();
}

void KtkMapPanel::OnDoubleClick(QMouseEvent*)
{
    // Ends a drag the press may have started. The release that follows the double click then finds
    // dragging_ clear and neither docks nor floats the panel again.
    EndDrag();
    if (GetPanel()->IsDockable())
        SetFloating(!GetPanel()->IsFloating());
}

void KtkMapPanel::EndDrag()
{
    // The early return makes repeated calls harmless, so the release, the double click and a
    // cancel from outside may each call this without checking.
    if (!dragging_)
        return;
    if (QWidget* w = GetWindow())
        w->releaseMouse();
    if (feedback)
        feedback->hide();
    dragging_ = 0;
    if (KtkMapSession* session = KtkMapSession::Get())
        session->SetDraggedPanel(nullptr);
}

bool KtkMapPanel::FindDockSite(QPoint screenPoint)
{
    // In the floating look the rectangle has a caption at its top only, which lifts its centre by
    // half the caption height. Adding that back gives the panel's own centre, so a change of look
    // does not by itself move the point tested.
    if (floatLook)
        screenPoint.ry() += KtkSmallCaptionHeight / 2;
    dockTarget = nullptr;
    for (QWidget* w = QApplication::widgetAt(screenPoint); w; w = w->parentWidget()) {
        KtkObjectBase* owner = ownerOfWidget(w);
        // The panel's own window is skipped but its parents are still tried, so a panel can be
        // dropped back into the site it sits in.
        if (w == GetWindow() || !owner || !isSiteKind(owner->GetKind()))
            continue;
        auto* site = static_cast<KtkPanelBase*>(owner);
        if (site->IsDockSite() == 1 && GetPanel()->AcceptsPanel(site) == 1) {
            dockTarget = site;
            return true;
        }
    }
    return false;
}

QRect KtkMapPanel::grownToFrame(const QRect& rect) const
{
    // The caption is added at the top only. With a frame of 3 and a caption of 16, a window of 100
    // by 50 at 200, 200 becomes 106 by 72 at 197, 181.
    return rect.adjusted(-KtkFrameWidth, -(KtkSmallCaptionHeight + KtkFrameHeight), KtkFrameWidth, KtkFrameHeight);
}

void KtkMapPanel::drawDragFeedback(QRect rect, bool floatingLook)
{
    // The rectangle comes in the shape of the previous look and is converted only when the look
    // changes. Converting it on each move would make it grow or shrink steadily.
    if (floatingLook && !floatLook)
        rect = grownToFrame(rect);
    else if (!floatingLook && floatLook)
        rect = rect.adjusted(KtkFrameWidth, KtkSmallCaptionHeight + KtkFrameHeight, -KtkFrameWidth, -KtkFrameHeight);
    floatLook = floatingLook;
    if (!feedback)
        feedback = new QRubberBand(QRubberBand::Rectangle);
    feedback->setGeometry(rect);
    feedback->show();
    floatRect_ = rect;
}

void KtkMapPanel::SetFloating(bool floating)
{
    KtkPanelBase* panel = GetPanel();
    if (!panel->IsDockable())
        return;
    if (floating && !panel->IsFloating()) {
        // An empty rectangle tells Float to choose the place: an existing frame returns where it
        // last was, and a new one is built around the panel's present window.
        floatRect_ = QRect();
        Float();
    } else if (!floating && floatingFrame_) {
        if (auto* frame = dynamic_cast<KtkPanelPeer*>(floatingFrame_->GetPeer()))
            frame->SetFloating(false);     // the frame closes and docks the panel back
    }
}

void KtkMapPanel::Float()
{
    KtkPanelBase* panel = GetPanel();
    if (!panel->IsDockable())
        return;
    if (!panel->IsFloating()) {
        // The parent and the current page are read before the panel moves into the frame, because
        // afterwards the panel no longer tells where it came from. tellOldParent needs both.
        KtkObjectBase* oldParent = panel->GetParentObject();
        const bool wasCurrent = oldParent && oldParent->IsKindOf(KtkKind::OneOfPanel) &&
                                static_cast<KtkOneOfPanel*>(oldParent)->GetCurrentPage() == panel;
        if (floatRect_.isEmpty() && !floatingFrame_ && GetWindow())
            floatRect_ = grownToFrame(QRect(GetWindow()->mapToGlobal(QPoint(0, 0)), GetWindow()->size()));
        baseHide();
        const KgeoBox box(floatRect_.left(), floatRect_.top(), floatRect_.left() + floatRect_.width(),
                          floatRect_.top() + floatRect_.height());
        if (floatingFrame_) {
            floatingFrame_->Float(panel);
        } else {
            floatingFrame_ = new KtkFloatingFrame(panel);
            floatingFrame_->SetGeometry(box);
        }
        if (!floatRect_.isEmpty())
            floatingFrame_->SetGeometry(box);
        // Forgotten once used, so that a later Float without a drag does not return to an old drop
        // point.
        floatRect_ = QRect();
        tellOldParent(oldParent, panel, wasCurrent);
        floatingFrame_->Show();
        panel->SetFloatingFlag(1);
    } else if (floatingFrame_) {
        // The panel floats already, so only the frame's corner moves and its size is kept.
        floatingFrame_->MoveTo({floatRect_.left(), floatRect_.top()});
    } else {
        return;
    }
    KtkMapSendSimple(KtkEv::Float, panel);
}

void KtkMapPanel::DockPanelAt(const QPoint& point)
{
    KtkPanelBase* site = dockTarget;
    KtkPanelBase* panel = GetPanel();
    if (!site)
        return;
    baseHide();
    if (floatingFrame_ && floatingFrame_->GetPeer() && panel->IsFloating())
        floatingFrame_->GetPeer()->Hide();
    if (site->IsKindOf(KtkKind::AlignPanel)) {
        const bool row = static_cast<KtkAlignPanel*>(site)->GetDirection() != 0;
        int index = 0;
        int previous = 0;
        for (KtkElement* e = site->GetFirstChild(); e; e = e->GetNext()) {
            KtkObjectBase* child = e->AsObject();
            // Elements that are not laid out as children still count, because index is a position
            // in the site's whole element list, not among the measured windows.
            if (!child || child->GetKind() == KtkKind::FloatingFrame) {
                ++index;
                continue;
            }
            QWidget* cw = WindowOf(child);
            const QRect r = cw ? QRect(cw->mapToGlobal(QPoint(0, 0)), cw->size() + QSize(row ? 1 : 0, row ? 0 : 1)) : QRect();
            const int at = row ? point.x() : point.y();
            if (previous <= at && at < (row ? r.center().x() : r.center().y()))
                break;
            previous = row ? r.right() + 1 : r.bottom() + 1;
            ++index;
        }
        KtkDockPanel(panel, site, index);
        baseShow();
        KgeoPoint size{0, 0};
        site->AdjustSize(size);
        static_cast<KtkAlignPanel*>(site)->Layout();
        site->Redraw();
    } else {
        const int count = site->ChildCount();
        // A panel that is already a page here is not inserted a second time, only brought to the
        // front. A new one is appended as the last page.
        if (panel->GetParentObject() != site)
            KtkDockPanel(panel, site, count);
        static_cast<KtkOneOfPanel*>(site)->SelectPage(panel);
    }
    KtkEvent event(KtkEv::Dock);
    event.target = panel;
    event.item = site;
    event.targetBox = *panel->GetGeometryBox();
    dispatch(event);
}

void KtkMapPanel::RecordPlacement()
{
    KtkPanelBase* panel = GetPanel();
    const char* name = panel->GetDockingName();
    KtkSeparateInfo* store = KtkGetSeparateInfo();
    if (!store || !name || !*name)
        return;
    // The frame pointer is only tested, never followed; the numbers come from frameBox_, which
    // stays valid after the frame has gone. A box of 100, 50, 300, 200 is stored as position 100,
    // 50 and size 200 by 150.
    if (panel->IsFloating() && floatingFrame_) {
        const KgeoBox& box = frameBox_;
        store->SetFloating(name, 1, {box.x1, box.y1}, {box.x2 - box.x1, box.y2 - box.y1});
    } else {
        store->SetFloating(name, 0, {0, 0}, {0, 0});
    }
}

// ---- Align panels ----

void KtkMapAlignPanel::OnResized()
{
    auto* panel = static_cast<KtkAlignPanel*>(GetPanel());
    if (panel->GetReference() && !sizePosted_) {
        // The reference panel lays itself out first: this layout runs once the events queued now are done.
        sizePosted_ = 1;
        // The widget may be destroyed, or its peer unlinked, before the queued call runs, so both
        // are checked again then. sizePosted_ is still set at that point, which sends the call on
        // to the layout instead of posting once more.
        QPointer<QWidget> w = GetWindow();
        QMetaObject::invokeMethod(w, [w] {
            if (auto* link = dynamic_cast<KtkMapPeerLink*>(w.data()); link && link->linkedPeer)
                static_cast<KtkMapAlignPanel*>(link->linkedPeer)->OnResized();
        }, Qt::QueuedConnection);
        return;
    }
    sizePosted_ = 0;
    panel->Layout();
    // The splitter bars are derived from the pane positions, which the layout has just changed.
    if (panel->IsKindOf(KtkKind::PanePanel))
        GetWindow()->update();
}

void KtkMapAlignPanel::Resize(const KgeoPoint& size)
{
    QWidget* w = GetWindow();
    const QSize before = w ? w->size() : QSize();
    baseResize(size);
    // Qt sends a resize event only for a real change of size. When the size stays the same,
    // OnResized would not run, so the layout is done here.
    if (w && before == w->size())
        static_cast<KtkAlignPanel*>(GetPanel())->Layout();
}

void KtkMapAlignPanel::SetGeometry(const KgeoBox& box)
{
    QWidget* w = GetWindow();
    const QSize before = w ? w->size() : QSize();
    baseSetGeometry(box);
    // A box that only moves the panel brings no resize event either, yet the children may still
    // need placing.
    if (w && before == w->size())
        static_cast<KtkAlignPanel*>(GetPanel())->Layout();
}

// ---- Pane panels ----

bool KtkMapPanePanel::isRow() const { return static_cast<KtkAlignPanel*>(GetPanel())->GetDirection() != 0; }

std::vector<KtkMapPanePanel::Bar> KtkMapPanePanel::SplitterBars() const
{
    std::vector<Bar> bars;
    QWidget* w = GetWindow();
    if (!w)
        return bars;
    // Only real panes are separated by bars. Three panes give two bars, whatever frames,
    // separators or spacers stand between them in the list.
    auto counts = [](KtkElement* e) {
        KtkObjectBase* o = e->AsObject();
        const int kind = o ? o->GetKind() : 0;
        return o && kind != KtkKind::FloatingFrame && kind != KtkKind::Separator && kind != KtkKind::Spacer;
    };
    const bool row = isRow();
    for (KtkElement* e = GetOwner()->GetFirstChild(); e; e = e->GetNext()) {
        if (!counts(e))
            continue;
        KtkElement* n = e->GetNext();
        while (n && !counts(n))
            n = n->GetNext();
        if (!n)
            break;
        const KgeoBox* c = e->AsObject()->GetGeometryBox();
        const KgeoBox* next = n->AsObject()->GetGeometryBox();
        const int cNear = row ? c->x1 : c->y1;
        const int cFar = row ? c->x2 : c->y2;
        const int nNear = row ? next->x1 : next->y1;
        const int extent = row ? w->width() : w->height();
        int from;
        // The bar is 6 pixels thick and centred in the gap: a pane ending at 100 and the next
        // starting at 106 give 100 to 105. If the next pane starts in the last 6 pixels or beyond,
        // the bar is held at the edge, at 194 for an extent of 200, so it stays within reach.
        if (cFar - cNear != 0 && nNear > extent - 6)
            from = extent - 6;
        else
            from = (cFar - cNear != 0 ? (cFar + nNear) / 2 : (cNear + nNear) / 2) - 3;
        const QRect r = row ? QRect(from, 0, 6, w->height()) : QRect(0, from, w->width(), 6);
        bars.push_back({r, e->AsObject()});
    }
    return bars;
}

void KtkMapPanePanel::OnPaint()
{
    QWidget* w = GetWindow();
    KtkMapPaintWidget(w, KtkMapSysGdiColor(KtkMapColorButtonFace), [&](GdiDC& dc, GdiSurface&) {
        DrawPanelFrame(dc, w->rect());
        for (const Bar& bar : SplitterBars())
            KtkMapDrawEdge(dc, {bar.rect.left(), bar.rect.top(), bar.rect.right() + 1, bar.rect.bottom() + 1}, KtkMapEdgeRaised);
        if (splitDragging_) {
            const GdiRect band = isRow() ? GdiRect{trackPoint_.x() - 2, 0, trackPoint_.x() + 2, w->height()}
                                         : GdiRect{0, trackPoint_.y() - 2, w->width(), trackPoint_.y() + 2};
            KtkMapPatBltHalftone(dc, band, 0x5A0049);
        }
    });
}

int KtkMapPanePanel::clampDrag(const QPoint& point) const
{
    const bool row = isRow();
    const int extent = row ? GetWindow()->width() : GetWindow()->height();
    int at = row ? point.x() : point.y();
    if (at > extent - 3)
        at = extent - 3;
    const int paneNear = splitPane_ ? (row ? splitPane_->GetPosition()->x : splitPane_->GetPosition()->y) : 0;
    // The near limit is applied last and so wins if the two conflict. With an extent of 200 and a
    // pane starting at 50, a pointer at 260 gives 197 and one at 20 gives 50.
    return std::max(at, paneNear);
}

void KtkMapPanePanel::OnMousePress(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (!splitDragging_ && e->button() == Qt::LeftButton) {
        overSplitter_ = 0;
        splitPane_ = nullptr;
        for (const Bar& bar : SplitterBars()) {
            if (bar.rect.contains(p)) {
                overSplitter_ = 1;
                splitPane_ = bar.pane;
                break;
            }
        }
        // A hit on a bar is kept from the base class, which could otherwise start a dock drag of
        // the whole panel.
        if (overSplitter_) {
            splitDragging_ = 1;
            GetWindow()->grabMouse();
            trackPoint_ = startPoint_ = p;
            GetWindow()->update();
            return;
        }
    }
    KtkMapPanel::OnMousePress(e);
}

void KtkMapPanePanel::OnMouseMove(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (!splitDragging_) {
        bool over = false;
        for (const Bar& bar : SplitterBars())
            over = over || bar.rect.contains(p);
        overSplitter_ = over ? 1 : 0;
        GetWindow()->setCursor(over ? (isRow() ? Qt::SplitHCursor : Qt::SplitVCursor) : Qt::ArrowCursor);
        if (!over)
            KtkMapPanel::OnMouseMove(e);
        return;
    }
    const int at = clampDrag(p);
    trackPoint_ = isRow() ? QPoint(at, p.y()) : QPoint(p.x(), at);
    GetWindow()->update();
}

void KtkMapPanePanel::OnMouseRelease(QMouseEvent* e)
{
    if (!splitDragging_) {
        KtkMapPanel::OnMouseRelease(e);
        return;
    }
    GetWindow()->releaseMouse();
    // Must come before splitPane_ is cleared, as the clamp reads the pane's position.
    const int at = clampDrag(e->position().toPoint());
    auto* panel = static_cast<KtkAlignPanel*>(GetPanel());
    if (auto* record = dynamic_cast<KtkSpanElement*>(panel->FindSizeRecord(splitPane_))) {
        // The distance is added to what earlier drags left: 100 to 130 and then 130 to 120 make a
        // delta of 20. Without a size record for the pane the drag changes nothing.
        record->delta += at - (isRow() ? startPoint_.x() : startPoint_.y());
        panel->Layout();
    }
    splitPane_ = nullptr;
    splitDragging_ = 0;
    GetWindow()->update();
    Redraw();
}
