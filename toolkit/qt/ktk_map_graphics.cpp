// The canvas peer: its widget with scroll bars and surface, the drawing context, the tooltip window, and
// the canvas's input turned into toolkit events with key and wheel coalescing.
#include "toolkit/qt/ktk_map_graphics.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_attribute.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_font.h"
#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_menu.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_bitmap.h"
#include "toolkit/qt/ktk_map_color_names.h"
#include "toolkit/qt/ktk_map_fonts.h"
#include "toolkit/qt/ktk_map_messages.h"
#include "toolkit/qt/ktk_map_session.h"
#include "toolkit/qt/ktk_map_text.h"
#include "toolkit/qt/ktk_map_window_base.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cstdint>
#include <deque>

namespace {

// Handles the queued key strokes and wheel notches of a canvas.
constexpr QEvent::Type kProcessInput = static_cast<QEvent::Type>(QEvent::User + 0x840);

// An empty tip is measured as one space, so its window still has the height of a line.
QString measureSample(const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : text; }

// The one-line tooltip window of a canvas: white, a face-coloured top and left edge, a black right and
// bottom edge, the text in blue 3 pixels in.
class KtkMapTipWindow : public QWidget {
public:
    explicit KtkMapTipWindow(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint) {}
    QString text;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(palette().color(QPalette::Button));
        // The face-coloured lines come first; the black ones then cover the two corners they
        // share, at the top right and bottom left.
        painter.drawLine(0, 0, width() - 1, 0);
        painter.drawLine(0, 0, 0, height() - 1);
        painter.setPen(Qt::black);
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
        painter.setPen(QColor(0, 0, 255));
        // The inset of 3 matches the 6 pixels that SetTipText and MoveTip add to the text's size,
        // 3 for each side.
        painter.drawText(rect().adjusted(3, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
};

constexpr int kColorWindowFrame = 6;     // the system colour of window borders

// Numbers the buttons 1 left, 2 middle, 3 right, with masks 1, 2 and 4. When the session swaps the
// buttons, a left press reports button 3 and mask 4. Other buttons give 0, which the mouse
// handlers below take as a sign to send nothing.
int buttonOf(Qt::MouseButton button, int* mask)
{
    const bool swapped = KtkMapSession::Get() && KtkMapSession::Get()->AreMouseButtonsSwapped();
    switch (button) {
    case Qt::LeftButton:
        *mask = swapped ? 4 : 1;
        return swapped ? 3 : 1;
    case Qt::MiddleButton:
        *mask = 2;
        return 2;
    case Qt::RightButton:
        *mask = swapped ? 1 : 4;
        return swapped ? 1 : 3;
    default:
        *mask = 0;
        return 0;
    }
}

}  // namespace

// The canvas's widget: the client area with the scroll bars along its right and bottom edges, framed by a
// 1-pixel border when the canvas has one.
class KtkMapCanvasWidget : public QWidget, public KtkMapPeerLink {
public:
    struct QueuedKey {
        KtkKey key;
        int count;      // the window system's own repeat count of the stroke
    };

    explicit KtkMapCanvasWidget(KtkMapGraphics* canvasPeer, QWidget* parent) : QWidget(parent)
    {
        linkedPeer = canvasPeer;
        setFocusPolicy(Qt::StrongFocus);
        // Without tracking Qt reports moves only while a button is held, and the canvas would get
        // no plain motion events.
        setMouseTracking(true);
        // Qt no longer clears the background, so paintEvent has to cover what shows: the surface,
        // the corner between the bars and the frame.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Axis 0 is vertical and 1 horizontal throughout this class and its peer.
        for (int axis = 0; axis < 2; ++axis) {
            bars[axis] = new QScrollBar(axis == 0 ? Qt::Vertical : Qt::Horizontal, this);
            bars[axis]->hide();
            QObject::connect(bars[axis], &QScrollBar::actionTriggered, [this, axis](int action) {
                onScrollAction(axis, action);
            });
            // During a drag onScrollAction reports thumb tracking; letting go then reports the
            // final thumb position once.
            QObject::connect(bars[axis], &QScrollBar::sliderReleased, [this, axis] {
                if (KtkMapGraphics* p = this->peer())
                    p->Scroll(axis, KtkMapScrollThumbPosition, bars[axis]->sliderPosition());
            });
        }
    }
    KtkMapGraphics* peer() const { return static_cast<KtkMapGraphics*>(linkedPeer); }

    // The client area in client coordinates: the widget less its frame and the scroll bars shown.
    QRect clientRect() const
    {
        // A bar takes space only while it is visible. For a 200 pixel wide widget with a frame of
        // 1 and a bar of 16 the client width is 200 - 2 - 16 = 182. Qt also counts a bar as not
        // visible while its parent is hidden.
        const int right = bars[0]->isVisible() ? bars[0]->sizeHint().width() : 0;
        const int bottom = bars[1]->isVisible() ? bars[1]->sizeHint().height() : 0;
        const int across = width() - 2 * frame - right;
        const int down = height() - 2 * frame - bottom;
        return QRect(0, 0, across > 0 ? across : 0, down > 0 ? down : 0);
    }
    // Client coordinates start inside the frame: with a border, widget point (1, 1) is client
    // point (0, 0). Every point sent to the canvas and every pixel drawn is shifted by this.
    QPoint clientOrigin() const { return QPoint(frame, frame); }
    KgeoPoint clientPointOf(const QPointF& widgetPoint) const
    {
        const QPoint c = widgetPoint.toPoint() - clientOrigin();
        return {c.x(), c.y()};
    }
    QPoint clientFromGlobal(const QPoint& global) const { return mapFromGlobal(global) - clientOrigin(); }
    // Sets the bars around the client area and fits the surface to it, so it must run after any
    // change of the widget's size, the frame or a bar's visibility. It sends no event; callers use
    // Relayout for that.
    void placeBars()
    {
        const int thickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QRect client = clientRect();
        bars[0]->setGeometry(frame + client.width(), frame, thickness, client.height());
        bars[1]->setGeometry(frame, frame + client.height(), client.width(), thickness);
        if (KtkMapGraphics* p = peer())
            p->ResizeSurface(client.width(), client.height());
    }

    int frame = 0;     // 1 with a border: a 1-pixel line around the widget, the client area inside it
    // Key strokes and wheel notches waiting for the canvas's handlers.
    std::deque<QueuedKey> keys;
    // Entry i here belongs to entry i of wheelPoints, so the two are pushed and popped together.
    std::deque<int> wheelDeltas;
    std::deque<QPoint> wheelPoints;
    // True while the queues are being worked off or filled by pullQueuedInput; a nested
    // processQueued then returns at once.
    bool processing = false;
    // At most one kProcessInput event is under way at a time, however many strokes arrive.
    bool processPosted = false;
    QScrollBar* bars[2];

    void postProcess()
    {
        if (!processPosted) {
            processPosted = true;
            // Input is handled from a posted event, not at once, so strokes that arrive together
            // stand in the queue and can be merged.
            QCoreApplication::postEvent(this, new QEvent(kProcessInput));
        }
    }

protected:
    bool event(QEvent* e) override
    {
        KtkMapGraphics* p = peer();
        const int type = static_cast<int>(e->type());
        if (type == kProcessInput) {
            // Cleared before the handlers run, so input that arrives meanwhile can post another
            // pass.
            processPosted = false;
            processQueued();
            return true;
        }
        if (p && type == KtkMapPointerEntered) {
            // Enter can also come from enterEvent or SendMotion; the test keeps the canvas from
            // getting a second one without a Leave between.
            if (!p->IsPointerInside()) {
                const QPoint c = clientFromGlobal(static_cast<KtkMapPointEvent*>(e)->point);
                // Repaints already waiting are delivered first, so the Enter handler draws over a
                // picture that is up to date.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
                p->SendEnter({c.x(), c.y()});
            }
            return true;
        }
        if (p && type == KtkMapPointerLeft) {
            if (p->IsPointerInside()) {
                const QPoint c = clientFromGlobal(static_cast<KtkMapPointEvent*>(e)->point);
                p->SendLeave({c.x(), c.y()});
            }
            return true;
        }
        // Tab belongs to the canvas (it moves the focus itself when its handler wants).
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                // QWidget::event would use Tab to move the focus before keyPressEvent saw it, so
                // the key is passed on here.
                keyPressEvent(key);
                return true;
            }
        }
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent* e) override
    {
        KtkMapGraphics* p = peer();
        if (!p)
            return;
        // Qt gives widget coordinates; the peer and the surface use client coordinates. With a
        // border the result can reach to -1.
        const QRect update = e->rect().translated(-clientOrigin());
        // The Expose handler draws into the surface first; only then is a painter opened and the
        // surface copied to the widget.
        p->Paint(KgeoBox(update.left(), update.top(), update.left() + update.width(), update.top() + update.height()));
        QPainter painter(this);
        p->ShowCurrentPixels(painter, update);
        // With both bars shown a square is left where they meet, which neither bar nor surface
        // covers.
        if (bars[0]->isVisible() && bars[1]->isVisible())
            painter.fillRect(QRect(bars[0]->x(), bars[1]->y(), bars[0]->width(), bars[1]->height()),
                             palette().color(QPalette::Button));
        if (frame) {
            const KtkNamedColor line = KtkMapSystemColor(kColorWindowFrame);
            painter.setPen(QColor(line.red, line.green, line.blue));
            // A one-pixel outline drawn by drawRect is one pixel wider and higher than its
            // rectangle, hence the -1.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    void resizeEvent(QResizeEvent*) override
    {
        // The surface is resized before the Resize event goes out, so the handler draws into the
        // new size.
        placeBars();
        if (KtkMapGraphics* p = peer())
            p->Relayout();
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QWidget::focusInEvent(e);
        if (KtkMapGraphics* p = peer())
            p->SendFocusIn();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QWidget::focusOutEvent(e);
        if (KtkMapGraphics* p = peer())
            p->SendFocusOut();
    }
    void enterEvent(QEnterEvent* e) override
    {
        if (KtkMapGraphics* p = peer(); p && !p->IsPointerInside())
            p->SendEnter(clientPointOf(e->position()));
    }
    void leaveEvent(QEvent*) override
    {
        if (KtkMapGraphics* p = peer(); p && p->IsPointerInside()) {
            // A leave event carries no position, so the pointer is asked for its place.
            const QPoint c = clientFromGlobal(QCursor::pos());
            p->SendLeave({c.x(), c.y()});
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        int mask;
        const int button = buttonOf(e->button(), &mask);
        if (KtkMapGraphics* p = peer(); p && button)
            p->SendButtonPress(clientPointOf(e->position()), button, mask);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        int mask;
        const int button = buttonOf(e->button(), &mask);
        if (KtkMapGraphics* p = peer(); p && button)
            p->SendButtonRelease(clientPointOf(e->position()), button, mask);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        int mask;
        const int button = buttonOf(e->button(), &mask);
        if (KtkMapGraphics* p = peer(); p && button)
            p->SendDoubleClick(clientPointOf(e->position()), button);
    }
    // One held button is reported: right before middle before left, so left and right together
    // give 3.
    void mouseMoveEvent(QMouseEvent* e) override
    {
        int held = 0;
        if (e->buttons() & Qt::RightButton)
            held = 3;
        else if (e->buttons() & Qt::MiddleButton)
            held = 2;
        else if (e->buttons() & Qt::LeftButton)
            held = 1;
        if (KtkMapGraphics* p = peer())
            p->SendMotion(clientPointOf(e->position()), held);
    }
    void wheelEvent(QWheelEvent* e) override
    {
        KtkMapGraphics* p = peer();
        if (!p || !p->IsPointerInside()) {
            // An ignored wheel event is offered to the parent widget.
            e->ignore();
            return;
        }
        wheelDeltas.push_back(e->angleDelta().y());
        wheelPoints.push_back(e->globalPosition().toPoint());
        postProcess();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        KtkMapGraphics* p = peer();
        if (!p)
            return;
        // The menu key opens the canvas's popup menu directly and never reaches the key handler,
        // whether there is a menu or not.
        if (e->key() == Qt::Key_Menu) {
            if (KtkPopupMenu* menu = p->GetCanvas()->GetPopupMenu())
                menu->Popup(p->GetCanvas());
            return;
        }
        // A text of two bytes with a first byte of 0x80 or more is one double-byte character and
        // becomes a single key with both bytes: Shift-JIS 0x82 0xA0 is one stroke. Everything else
        // is translated from the key event.
        const std::string bytes = KtkMapBytes(e->text());
        KtkKey key = bytes.size() == 2 && static_cast<unsigned char>(bytes[0]) >= 0x80
                         ? KtkKey(static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]))
                         : KtkMapTranslateKey(*e);
        keys.push_back({key, e->isAutoRepeat() ? 1 : 1});
        postProcess();
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        // A held key makes Qt send a release before each repeated press; only the real release is
        // passed on.
        if (KtkMapGraphics* p = peer(); p && !e->isAutoRepeat())
            p->SendKeyRelease(KtkMapTranslateKey(*e));
    }

private:
    void processQueued()
    {
        if (processing) {
            return;     // the running handler's coalescing reads the queue itself
        }
        processing = true;
        // The peer is looked up again for each stroke, because the handler that just ran may have
        // cut the link.
        while (KtkMapGraphics* p = peer()) {
            // Wheel notches go before keys, whatever order they arrived in.
            if (!wheelDeltas.empty()) {
                const int delta = wheelDeltas.front();
                const QPoint point = wheelPoints.front();
                // Taken off before the handler runs: HandleWheel looks at the front of the queue
                // for more notches to merge and must not find its own.
                wheelDeltas.pop_front();
                wheelPoints.pop_front();
                p->HandleWheel(delta, {point.x(), point.y()});
            } else if (!keys.empty()) {
                const QueuedKey next = keys.front();
                keys.pop_front();
                p->SendKeyPress(next.key);
            } else {
                break;
            }
        }
        processing = false;
    }
    void onScrollAction(int axis, int action)
    {
        KtkMapGraphics* p = peer();
        if (!p)
            return;
        // Actions without a case below count as the end of a scroll.
        int code = KtkMapScrollEnd;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = KtkMapScrollLineBack; break;
        case QAbstractSlider::SliderSingleStepAdd: code = KtkMapScrollLineForward; break;
        case QAbstractSlider::SliderPageStepSub: code = KtkMapScrollPageBack; break;
        case QAbstractSlider::SliderPageStepAdd: code = KtkMapScrollPageForward; break;
        case QAbstractSlider::SliderMove: code = KtkMapScrollThumbTrack; break;
        case QAbstractSlider::SliderToMinimum: code = KtkMapScrollTop; break;
        case QAbstractSlider::SliderToMaximum: code = KtkMapScrollBottom; break;
        default: break;
        }
        p->Scroll(axis, code, bars[axis]->sliderPosition());
        // The canvas's scroll model decides where the bar stands.
        bars[axis]->setSliderPosition(p->GetCanvas()->GetScrollPosition(axis));
    }
};

// Lets the event loop deliver what the window system holds, so that strokes that came while a handler ran
// stand in the canvas's queues; what is left there after the caller merged is handled by a posted pass.
void KtkMapGraphics::pullQueuedInput(KtkMapCanvasWidget* widget)
{
    const bool wasProcessing = widget->processing;
    // A kProcessInput event delivered by the call below finds this set and returns, so the strokes
    // stay queued for the caller to merge.
    widget->processing = true;
    // Paint, mouse and timer handlers can run in here too, so callers must read the queues and
    // shared state again afterwards.
    QCoreApplication::processEvents();
    widget->processing = wasProcessing;
    // That delivery used up the posted event, so a new one is posted for what is left. Inside a
    // processQueued pass this is not needed, as its loop goes on with the queues.
    if (!wasProcessing)
        widget->postProcess();
}

KtkMapGraphics::KtkMapGraphics(KtkGraphics* owner) : KtkMapPeer<KtkGraphicsPeer>(owner), canvas_(owner) {}

KtkMapGraphics::~KtkMapGraphics()
{
    KtkMapSession* session = KtkMapSession::Get();
    // Gives back the command identifier that CreateInParent stored on the widget, while the widget
    // can still be read.
    if (session && GetWindow())
        session->UnregisterCommand(GetWindow()->property("ktkCommandId").toInt());
}

// The cast relies on CreateInParent making the peer's window; null before that.
KtkMapCanvasWidget* KtkMapGraphics::GetCanvasWidget() const { return static_cast<KtkMapCanvasWidget*>(GetWindow()); }

QWidget* KtkMapGraphics::GetClientWindow() const { return GetWindow(); }

QSize KtkMapClientSize(const QWidget* window)
{
    // Other peers' windows have no bars or frame of this kind, so Qt's contents rectangle is used
    // for them.
    if (const auto* canvas = dynamic_cast<const KtkMapCanvasWidget*>(window))
        return canvas->clientRect().size();
    return window->contentsRect().size();
}

QPoint KtkMapGraphics::ClientOrigin() const
{
    KtkMapCanvasWidget* widget = GetCanvasWidget();
    return widget ? widget->clientOrigin() : QPoint(0, 0);
}

void KtkMapGraphics::ShowPixels(QPainter& painter, const QRect& area)
{
    // For callers that drew in this area without marking it; ShowCurrentPixels alone relies on the
    // marks already made.
    opaque_.MarkChanged(area);
    ShowCurrentPixels(painter, area);
}

void KtkMapGraphics::ShowCurrentPixels(QPainter& painter, const QRect& area)
{
    if (!surface_)
        return;
    // The area may reach beyond the surface, into the bars or the frame; only the part the surface
    // has is copied.
    const QRect shown = area & QRect(0, 0, surface_->Width(), surface_->Height());
    if (shown.isEmpty())
        return;
    // A context handed out outside a paint and not yet given back may have drawn anywhere since the
    // last paint: each paint meanwhile shows the surface as it now stands.
    if (dc_ && dcHandedOut_ && !painting_)
        markWholeSurfaceChanged();
    // The painter belongs to the caller, which goes on to draw the corner and frame with it, so
    // its mode is put back.
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);     // the copy is opaque
    painter.drawImage(shown.topLeft() + ClientOrigin(), opaque_.Current(*surface_), shown);
    painter.setCompositionMode(mode);
}

// The widget shows a kept copy of the surface. Code that writes to the surface must mark what it
// wrote, or the old pixels may stay on screen.
void KtkMapGraphics::MarkSurfaceChanged(const QRect& area) { opaque_.MarkChanged(area); }

void KtkMapGraphics::markWholeSurfaceChanged()
{
    if (surface_)
        opaque_.MarkChanged(QRect(0, 0, surface_->Width(), surface_->Height()));
}

void KtkMapGraphics::CreatePeerWindow(KtkObjectBase* parent)
{
    CreateInParent(ParentWindowFor(parent, &geometryOffset_));
}

void KtkMapGraphics::CreateInParent(QWidget* parent)
{
    auto* widget = new KtkMapCanvasWidget(this, parent);
    setWindow(widget);
    KgeoBox box = *canvas_->GetGeometryBox();
    // An empty box lets the canvas choose its size: (10, 20, 10, 20) with a size of 100 by 50
    // becomes (10, 20, 110, 70).
    if (box.x2 == box.x1 && box.y2 == box.y1) {
        KgeoPoint size{0, 0};
        canvas_->AdjustSize(size);
        box = KgeoBox(box.x1, box.y1, box.x1 + size.x, box.y1 + size.y);
    }
    // The grid's extended canvas has a border: its client area and scroll bars sit inside it.
    widget->frame = canvas_->IsKindOf(KtkKind::WidgetExt) ? 1 : 0;
    widget->setProperty("ktkCommandId", KtkAllocCommandId(canvas_, nullptr));
    widget->setGeometry(box.x1 + geometryOffset_.x, box.y1 + geometryOffset_.y, box.x2 - box.x1, box.y2 - box.y1);
    bool hidden = false;
    for (int axis = 0; axis < 2; ++axis) {
        int minimum, maximum;
        canvas_->GetScrollRange(axis, minimum, maximum);
        // The order matters: the page is worked out from the maximum stored with the range, and
        // the position comes last because Qt limits it to the range then in force.
        SetScrollRange(axis, minimum, maximum);
        SetScrollPage(axis, canvas_->GetPageSize(axis));
        SetScrollPos(axis, canvas_->GetScrollPosition(axis));
        widget->bars[axis]->setVisible(canvas_->IsScrollBarShown(axis) != 0);
        hidden = hidden || !canvas_->IsScrollBarShown(axis);
    }
    // Runs after the bars' visibility is set, since the client area depends on it.
    widget->placeBars();
    KtkMapApplyCursor(widget, topObject_);
    // Sends a Resize only if SetGeometry has run before; until then Relayout does nothing.
    if (hidden)
        Relayout();
}

void KtkMapGraphics::SetGeometry(const KgeoBox& box)
{
    // Set even when there is no window yet, so that Relayout may send Resize events once there is
    // one.
    sized_ = true;
    if (QWidget* w = GetWindow()) {
        w->setGeometry(box.x1 + geometryOffset_.x, box.y1 + geometryOffset_.y, box.x2 - box.x1, box.y2 - box.y1);
        // Qt sends no resize event when only the position changes, so the canvas is told here in
        // any case.
        Relayout();
    }
}

void KtkMapGraphics::ResizeSurface(int width, int height)
{
    if (surface_ && surface_->Width() == width && surface_->Height() == height)
        return;
    // A client area without width or height has no surface, and then no context of its own either.
    std::unique_ptr<GdiSurface> fresh = width > 0 && height > 0 ? GdiSurface::Create(width, height, 32) : nullptr;
    if (fresh && surface_) {
        GdiDC copy(fresh.get());
        // The old picture stays at the top left. When the width grows from 100 to 150, columns 100
        // to 149 have nothing to copy and are left to the handler.
        copy.BitBlt(0, 0, surface_->Width(), surface_->Height(), *surface_, 0, 0, kGdiSrcCopy);
    }
    surface_ = std::move(fresh);
    markWholeSurfaceChanged();
    if (!dcLocked_ || dc_ == ownDC_.get()) {
        ownDC_ = surface_ ? std::make_unique<GdiDC>(surface_.get()) : nullptr;
        // A borrowed context that is not locked moves to the new surface. A pointer from an
        // earlier GetDC does not follow, so it must be asked for again after a resize.
        if (dc_ && !dcLocked_)
            dc_ = ownDC_.get();
    }
}

void KtkMapGraphics::Relayout()
{
    KtkMapCanvasWidget* widget = GetCanvasWidget();
    // No Resize goes out before the canvas has been given a size.
    if (!sized_ || !widget)
        return;
    const QRect client = widget->clientRect();
    if (client.width() <= 0 || client.height() <= 0)
        return;
    KtkEvent event(KtkEv::Resize);
    fillEvent(event, KtkEv::Resize);
    // Set after fillEvent, which puts the canvas's geometry box in targetBox; for a Resize both
    // boxes are the client area, starting at (0, 0).
    event.area = event.targetBox = KgeoBox(0, 0, client.width(), client.height());
    dispatch(event);
}

void KtkMapGraphics::ClientToScreen(KgeoPoint& point)
{
    if (QWidget* w = GetWindow()) {
        const QPoint p = w->mapToGlobal(QPoint(point.x, point.y) + ClientOrigin());
        point = {p.x(), p.y()};
    }
}

void KtkMapGraphics::SetTopObject(KtkObjectBase* object)
{
    topObject_ = object;
    KtkMapApplyCursor(GetWindow(), object);
}

// ---- Drawing context ----

void KtkMapGraphics::acquireDC()
{
    // A context already in place, attached or set by Paint, is kept.
    if (!dc_ && ownDC_)
        dc_ = ownDC_.get();
}

// Giving the context back shows what was drawn through it: the widget repaints from the surface (only
// when a handler asked for the context, so input that draws nothing costs no paint). A context handed out
// may have drawn anywhere on the surface (the window device also writes the surface's rows itself).
void KtkMapGraphics::freeDC()
{
    // A locked context was set by Paint or AttachDC, which take it away themselves; giving it back
    // here has no effect.
    if (dc_ && !dcLocked_) {
        dc_ = nullptr;
        if (QWidget* w = GetWindow(); w && dcHandedOut_) {
            markWholeSurfaceChanged();
            w->update();
        }
        dcHandedOut_ = false;
    }
}

// Outside a paint the whole surface counts as changed from the moment the context is out (a paint that
// comes before it is given back shows what is drawn so far); within a paint, Paint marks its own box.
GdiDC* KtkMapGraphics::GetDC()
{
    if (!GetWindow())
        return nullptr;
    acquireDC();
    // Remembers that the caller may draw, which is what makes freeDC ask for a repaint.
    dcHandedOut_ = dc_ != nullptr;
    if (dcHandedOut_ && !painting_)
        markWholeSurfaceChanged();
    return dc_;
}

// Handlers called through dispatchWithDC need not call this, as the context is freed after them.
// Code that calls GetDC outside such an event must, or nothing asks for the repaint.
void KtkMapGraphics::ReleaseDC() { freeDC(); }

// The lock keeps the foreign context in place through all events until null is passed. The peer
// does not own it, so the caller keeps it alive that long.
void KtkMapGraphics::AttachDC(GdiDC* foreign)
{
    if (foreign) {
        dc_ = foreign;
        dcLocked_ = true;
    } else if (dc_) {
        dc_ = nullptr;
        dcLocked_ = false;
    }
}

int KtkMapGraphics::SwapPrinting(int flag)
{
    const int previous = canvas_->IsPrinting();
    canvas_->SetPrinting(flag);
    // Returned so that the caller can put the flag back afterwards.
    return previous;
}

void KtkMapGraphics::GetPixelsPerInch(int& vertical, int& horizontal)
{
    QWidget* w = GetWindow();
    if (!w)
        return;
    vertical = w->logicalDpiY();
    horizontal = w->logicalDpiX();
}

void KtkMapGraphics::DrawXorPolyline(const int* xs, const int* ys, int count, unsigned packedColor, int width)
{
    QWidget* w = GetWindow();
    // The first point is read without a further test. A single point only moves the pen and draws
    // no line.
    if (!w || count < 1)
        return;
    // Remembers whether a context was already borrowed, so that one held by a running handler is
    // not dropped at the end.
    const bool held = dc_ != nullptr;
    acquireDC();
    GdiDC* dc = dc_;
    if (!dc)
        return;
    const GdiPen pen = width > 1 ? GdiPen::Geometric(packedColor & 0xFFFFFF, width, {}) : GdiPen::Solid(packedColor & 0xFFFFFF);
    const GdiPen* oldPen = dc->SelectPen(&pen);
    // Drawing the same line a second time with XOR brings the old pixels back, which is how a
    // trace is removed.
    const GdiRop2 oldRop = dc->SetRop2(GdiRop2::XorPen);
    dc->MoveTo(xs[0], ys[0]);
    for (int i = 1; i < count; ++i)
        dc->LineTo(xs[i], ys[i]);
    // The pen is local, so it and the XOR mode must not stay behind in a context that others use.
    dc->SetRop2(oldRop);
    dc->SelectPen(oldPen);
    if (!held)
        dc_ = nullptr;
    // The trace's pixels lie within its points' box grown by half the pen and a pixel of rounding.
    int left = xs[0], top = ys[0], right = xs[0], bottom = ys[0];
    for (int i = 1; i < count; ++i) {
        left = std::min(left, xs[i]);
        right = std::max(right, xs[i]);
        top = std::min(top, ys[i]);
        bottom = std::max(bottom, ys[i]);
    }
    // Width 5 grows the box by 5 / 2 + 1 = 3 pixels, width 1 by 1.
    const int grown = std::max(width, 1) / 2 + 1;
    opaque_.MarkChanged(QRect(QPoint(left - grown, top - grown), QPoint(right + grown, bottom + grown)));
    w->update();
}

// ---- Scroll bars ----

void KtkMapGraphics::SetScrollRange(int axis, int minimum, int maximum)
{
    KtkMapCanvasWidget* widget = GetCanvasWidget();
    if (!widget || (axis != 0 && axis != 1))
        return;
    const int page = widget->bars[axis]->pageStep();
    // Here the toolkit's maximum is the last unit, Qt's the last position of the bar. For 0 to 99
    // with a page of 10 the bar stops at 90, where units 90 to 99 show. A page larger than the
    // range leaves the bar at the minimum.
    widget->bars[axis]->setRange(minimum, maximum - page + 1 > minimum ? maximum - page + 1 : minimum);
    // Kept because Qt's own maximum is already reduced by the page; SetScrollPage starts from this
    // one.
    widget->bars[axis]->setProperty("ktkMaximum", maximum);
}

void KtkMapGraphics::SetScrollPos(int axis, int position)
{
    KtkMapCanvasWidget* widget = GetCanvasWidget();
    // setValue raises no actionTriggered, so setting the position from the program does not come
    // back as a Scroll.
    if (widget && (axis == 0 || axis == 1))
        widget->bars[axis]->setValue(position);
}

void KtkMapGraphics::SetScrollPage(int axis, int pageSize)
{
    KtkMapCanvasWidget* widget = GetCanvasWidget();
    if (!widget || (axis != 0 && axis != 1))
        return;
    QScrollBar* bar = widget->bars[axis];
    bar->setPageStep(pageSize);
    // With a stored maximum of 99 a change of page from 10 to 20 gives 80. Starting from the
    // reduced 90 would give 71.
    const int maximum = bar->property("ktkMaximum").isValid() ? bar->property("ktkMaximum").toInt() : bar->maximum();
    bar->setRange(bar->minimum(), maximum - pageSize + 1 > bar->minimum() ? maximum - pageSize + 1 : bar->minimum());
}

// The canvas holds the true position; the bar only follows it.
int KtkMapGraphics::GetScrollPos(int axis) { return canvas_->GetScrollPosition(axis); }

void KtkMapGraphics::ShowScrollBar(int axis, bool show)
{
    KtkMapCanvasWidget* widget = GetCanvasWidget();
    if (!widget || (axis != 0 && axis != 1))
        return;
    // Hiding a bar ends a mouse grab held by the widget.
    if (!show && widget->bars[axis]->isVisible() && QWidget::mouseGrabber() == widget)
        widget->releaseMouse();
    // First the visibility, then the places and the surface, then the Resize event: each step uses
    // the result of the one before.
    widget->bars[axis]->setVisible(show);
    widget->placeBars();
    Relayout();
}

// Turns a bar action into a new position, stores it in the canvas and sends the matching scroll
// event. Line and page steps start from the canvas's position, not the bar's; trackPosition counts
// only for the two thumb codes.
void KtkMapGraphics::Scroll(int axis, int code, int trackPosition)
{
    int minimum, maximum;
    canvas_->GetScrollRange(axis, minimum, maximum);
    const int last = maximum - canvas_->GetPageSize(axis) + 1;
    // For 0 to 99 with a page of 10, 95 becomes 90 and -3 becomes 0. When the page is larger than
    // the range, last falls below minimum and every position becomes the minimum.
    auto clamp = [minimum, last](int p) { return p > last ? (last > minimum ? last : minimum) : p < minimum ? minimum : p; };
    const int now = canvas_->GetScrollPosition(axis);
    KtkEvent event(0);
    fillEvent(event, 0);
    event.horizontal = axis == 1 ? 1 : 0;
    int position = now;
    switch (code) {
    case KtkMapScrollLineBack:
        position = clamp(now - canvas_->GetLineStep(axis));
        event.kind = KtkEv::ScrollBack;
        break;
    case KtkMapScrollLineForward:
        position = clamp(now + canvas_->GetLineStep(axis));
        event.kind = KtkEv::ScrollForward;
        break;
    case KtkMapScrollPageBack:
        position = clamp(now - canvas_->GetPageStep(axis));
        event.kind = KtkEv::ScrollPageBack;
        break;
    case KtkMapScrollPageForward:
        position = clamp(now + canvas_->GetPageStep(axis));
        event.kind = KtkEv::ScrollPageForward;
        break;
    case KtkMapScrollThumbPosition:
        position = trackPosition;     // reported as the bar left it
        event.kind = KtkEv::ScrollTo;
        break;
    case KtkMapScrollThumbTrack:
        // The bar's own range already holds the lower end.
        position = trackPosition < last ? trackPosition : last;
        event.kind = KtkEv::ScrollTrack;
        event.value = position;
        canvas_->SetScrollPosition(axis, position);
        // Tracking sends its event for each move of the thumb, without the test for a change made
        // at the end of this function.
        dispatchWithDC(event);
        return;
    case KtkMapScrollTop:
        position = clamp(minimum);
        event.kind = KtkEv::ScrollTo;
        break;
    case KtkMapScrollBottom:
        // The maximum is limited to the last position: 99 becomes 90 with a page of 10.
        position = clamp(maximum);
        event.kind = KtkEv::ScrollTo;
        break;
    default:
        break;     // the end of a scroll: an event of kind 0, for the callback and the hooks
    }
    // The event goes out only when the canvas answers 1 to the new position.
    if (canvas_->SetScrollPosition(axis, position) == 1) {
        event.value = position;
        dispatchWithDC(event);
    }
}

// ---- Events ----

void KtkMapGraphics::fillEvent(KtkEvent& event, int kind)
{
    // Fills what all events share. It overwrites kind and targetBox, so callers set their own
    // values afterwards.
    event.kind = kind;
    event.target = canvas_;
    event.targetBox = *canvas_->GetGeometryBox();
    event.modifiers = KtkMapGetModifiers();
}

void KtkMapGraphics::dispatchWithDC(KtkEvent& event)
{
    // The context is in place before the handler runs and is given back after it; a repaint
    // follows only if the handler called GetDC.
    acquireDC();
    dispatch(event);
    freeDC();
}

void KtkMapGraphics::Paint(const KgeoBox& update)
{
    KtkObjectBase* top = canvas_->GetTopWindow();
    // While the top window is being moved or sized no Expose is sent; the caller still shows the
    // surface as it stands.
    if (auto* windowPeer = dynamic_cast<KtkMapWindowBase*>(Of(top)); windowPeer && windowPeer->IsInSizeMove())
        return;
    KtkMapCanvasWidget* widget = GetCanvasWidget();
    const QRect client = widget->clientRect();
    // A paint can arrive in the middle of another event, for example through pullQueuedInput, so
    // the context state of that event is saved here and put back at the end.
    GdiDC* held = dc_;
    const bool heldLocked = dcLocked_;
    const bool heldHandedOut = dcHandedOut_;
    const bool heldPainting = painting_;
    dc_ = ownDC_.get();
    // Locked, so a handler that calls ReleaseDC does not lose the context or ask for another
    // paint.
    dcLocked_ = true;
    // Cleared so that after the dispatch it tells whether this paint's handler took the context.
    dcHandedOut_ = false;
    painting_ = true;
    areaBox_ = KgeoBox(0, 0, client.width(), client.height());
    // One pixel more on each side: (10, 10, 50, 40) becomes (9, 9, 51, 41).
    visibleBox_ = KgeoBox(update.x1 - 1, update.y1 - 1, update.x2 + 1, update.y2 + 1);
    KtkEvent event(KtkEv::Expose);
    fillEvent(event, KtkEv::Expose);
    event.area = visibleBox_;
    event.targetBox = areaBox_;
    dispatch(event);
    // A handler that took the context redrew the box it was given; one that did not changed nothing, and
    // the paint shows the kept copy as it stands.
    if (dcHandedOut_)
        opaque_.MarkChanged(QRect(visibleBox_.x1, visibleBox_.y1, visibleBox_.x2 - visibleBox_.x1, visibleBox_.y2 - visibleBox_.y1));
    dc_ = held;
    dcLocked_ = heldLocked;
    dcHandedOut_ = heldHandedOut;
    painting_ = heldPainting;
}

int KtkMapGraphics::SendButtonPress(const KgeoPoint& point, int button, int mask)
{
    // The canvas gets the focus before the press, so the handler already runs with it.
    if (QWidget* w = GetWindow())
        w->setFocus(Qt::MouseFocusReason);
    // The middle button is noted as pressed only while some widget has grabbed the mouse.
    // SendMotion needs a noted button to report a drag.
    if (!(mask == 2 && !QWidget::mouseGrabber()))
        pressedButtons_ |= mask;
    lastPosition_ = point;
    KtkEvent event(KtkEv::ButtonPress);
    fillEvent(event, KtkEv::ButtonPress);
    event.position = point;
    event.button = button;
    event.result = 0;
    dispatchWithDC(event);
    return event.result;
}

int KtkMapGraphics::SendButtonRelease(const KgeoPoint& point, int button, int mask)
{
    pressedButtons_ &= ~mask;
    lastPosition_ = point;
    KtkEvent event(KtkEv::ButtonRelease);
    fillEvent(event, KtkEv::ButtonRelease);
    event.position = point;
    event.button = button;
    event.result = 0;
    // Done by hand instead of through dispatchWithDC, since a second event may follow in the same
    // context.
    acquireDC();
    dispatch(event);
    // Read now, because the same event object may be sent again as a Leave.
    const int result = event.result;
    if (tipWindow_)
        tipWindow_->hide();
    KtkMapCanvasWidget* widget = GetCanvasWidget();
    // A drag can end outside the client area. The Leave is sent here, and the cleared flag keeps a
    // later leave event from sending another.
    if (widget && !widget->clientRect().contains(point.x, point.y)) {
        event.kind = KtkEv::Leave;
        dispatch(event);
        pointerInside_ = false;
    }
    freeDC();
    KtkPopupMenu* menu = canvas_->GetPopupMenu();
    // A right click on a grid that is not the active widget opens no menu.
    const bool gridNeedsFocus = canvas_->IsKindOf(KtkKind::GridBase) && button == 3 &&
                                static_cast<KtkObjectBase*>(KtkMapGetActiveWidget()) != canvas_;
    // The popup menu opens only if the handler left the result at 0, the button is the popup
    // button and the widget is enabled. It comes after freeDC, so no context is held while the
    // menu is up.
    if (result == 0 && menu && KtkGraphics::GetPopupButton() == button && !gridNeedsFocus && GetWindow() &&
        GetWindow()->isEnabled())
        menu->Popup(canvas_);
    return result;
}

// The press is not noted in pressedButtons_, so moving on after a double click alone gives Motion
// events, not Drag.
int KtkMapGraphics::SendDoubleClick(const KgeoPoint& point, int button)
{
    if (QWidget* w = GetWindow())
        w->setFocus(Qt::MouseFocusReason);
    lastPosition_ = point;
    KtkEvent event(KtkEv::DoubleClick);
    fillEvent(event, KtkEv::DoubleClick);
    event.position = point;
    event.button = button;
    event.result = 0;
    dispatchWithDC(event);
    return event.result;
}

void KtkMapGraphics::SendMotion(const KgeoPoint& point, int heldButton)
{
    acquireDC();
    const KgeoPoint previous = lastPosition_;
    lastPosition_ = point;
    // A move can arrive before any Enter; the canvas then gets its Enter first.
    if (!pointerInside_) {
        KtkEvent enter(KtkEv::Enter);
        fillEvent(enter, KtkEv::Enter);
        enter.position = point;
        dispatch(enter);
        pointerInside_ = true;
    }
    // Both are needed: a button pressed elsewhere and held while the pointer comes in is not a
    // drag of this canvas.
    const bool dragging = pressedButtons_ != 0 && heldButton != 0;
    KtkEvent event(dragging ? KtkEv::Drag : KtkEv::Motion);
    fillEvent(event, dragging ? KtkEv::Drag : KtkEv::Motion);
    event.position = point;
    // The place of the last mouse event, so a handler can work out how far the pointer moved.
    event.previousPosition = previous;
    if (dragging)
        event.button = heldButton;
    dispatch(event);
    freeDC();
}

void KtkMapGraphics::SendEnter(const KgeoPoint& point)
{
    // A tip hidden by SendLeave comes back when the pointer returns.
    if (tipWindow_ && !tipWindow_->isVisible())
        tipWindow_->show();
    lastPosition_ = point;
    // Set before the dispatch, so a nested move does not send a second Enter.
    pointerInside_ = true;
    KtkEvent event(KtkEv::Enter);
    fillEvent(event, KtkEv::Enter);
    event.position = point;
    dispatchWithDC(event);
}

void KtkMapGraphics::SendLeave(const KgeoPoint& point)
{
    // Only hidden, not destroyed, so its text is still there for the next Enter.
    if (tipWindow_)
        tipWindow_->hide();
    lastPosition_ = point;
    pointerInside_ = false;
    KtkEvent event(KtkEv::Leave);
    fillEvent(event, KtkEv::Leave);
    event.position = point;
    dispatchWithDC(event);
}

void KtkMapGraphics::SendMenuLoop(bool entering)
{
    KtkEvent event(entering ? KtkEv::MenuLoopEnter : KtkEv::MenuLoopExit);
    fillEvent(event, entering ? KtkEv::MenuLoopEnter : KtkEv::MenuLoopExit);
    event.position = lastPosition_;
    event.item = canvas_->GetPopupMenu();
    // Sent without a context being put in place; a handler that draws must get and release one
    // itself.
    dispatch(event);
}

void KtkMapGraphics::SendKeyRelease(const KtkKey& key)
{
    KtkEvent event(KtkEv::KeyRelease);
    fillEvent(event, KtkEv::KeyRelease);
    // Keys have no position of their own, so they carry the last one the mouse reported.
    event.position = lastPosition_;
    event.key = key;
    dispatchWithDC(event);
}

int KtkMapGraphics::SendKeyPress(const KtkKey& key)
{
    KtkEvent event(KtkEv::KeyPress);
    fillEvent(event, KtkEv::KeyPress);
    event.position = lastPosition_;
    event.key = key;
    // The number of repeats merged into this stroke, 0 for an ordinary one.
    event.value = repeatCount_;
    event.result = 0;
    acquireDC();
    dispatch(event);
    const int result = event.result;
    // Tab moves the focus only when the handler answered 1; with Shift held the modifier is passed
    // along to MoveFocus.
    if (key.Character() == 9 && !key.IsSpecial() && result == 1) {
        if (KtkMapObjectBase* top = Of(canvas_->GetTopWindow()))
            top->MoveFocus(KtkMapGetModifiers() & KtkModShift);
    }
    freeDC();
    KtkMapCanvasWidget* widget = GetCanvasWidget();
    // Merging needs a canvas that has it switched on and a single-byte key; double-byte characters
    // are each handled on their own.
    if (canvas_->GetKeyCoalescing() != 1 || key.SecondByte() != 0 || !widget)
        return result;
    // The strokes that came while the handler ran reach the queue, then repeats of this key merge.
    pullQueuedInput(widget);
    repeatCount_ = 0;
    auto sameKey = [&key](const KtkKey& other) {
        return key.IsSpecial() ? other.IsSpecial() && other.SpecialCode() == key.SpecialCode()
                               : !other.IsSpecial() && other.Character() == key.Character();
    };
    // Only repeats at the front of the queue are counted, so no stroke is passed over by a later
    // one.
    while (!widget->keys.empty()) {
        const KtkKey queued = widget->keys.front().key;
        if (!sameKey(queued)) {
            repeatCount_ = 0;
            return 1;     // another key ends the merge; it stays first in the queue
        }
        if (canvas_->GetKeyCoalesceLimit() == 0) {
            repeatCount_ = 0;
            return 1;     // no merging: the repeat is handled on its own
        }
        widget->keys.pop_front();
        ++repeatCount_;
    }
    const int limit = canvas_->GetKeyCoalesceLimit();
    // With a limit of 4 and 7 waiting repeats the next stroke reports 4; all 7 have left the
    // queue.
    repeatCount_ = repeatCount_ < limit ? repeatCount_ : limit;
    if (repeatCount_ > 0) {
        // The merged repeats go out as one more stroke. That call reads repeatCount_ for its event
        // and then gathers what arrived meanwhile, so a held key can go several levels deep.
        const int merged = SendKeyPress(key);
        repeatCount_ = 0;
        return merged;
    }
    return result;
}

int KtkMapGraphics::HandleWheel(int delta, const KgeoPoint& screenPoint)
{
    KtkMapCanvasWidget* widget = GetCanvasWidget();
    if (!pointerInside_ || !widget)
        return 0;
    // The queue holds screen points; the canvas may have moved since, so they are converted only
    // now.
    const QPoint client = widget->clientFromGlobal(QPoint(screenPoint.x, screenPoint.y));
    lastPosition_ = {client.x(), client.y()};
    KtkEvent event(KtkEv::Wheel);
    fillEvent(event, KtkEv::Wheel);
    event.position = lastPosition_;
    // Only the direction is reported, 1 for a positive delta and 0 otherwise.
    event.value = delta > 0 ? 1 : 0;
    event.button = 2;
    event.result = 0;
    dispatchWithDC(event);
    // Notches are merged only when the handler acted on this one; otherwise each waiting notch is
    // offered on its own.
    if (event.result == 0)
        return 0;
    pullQueuedInput(widget);
    // Drops waiting notches in the same direction and stops at the first opposite one. After +120,
    // a queue of +120, +120, -120 keeps only the -120.
    while (!widget->wheelDeltas.empty() && (widget->wheelDeltas.front() > 0) == (delta > 0)) {
        widget->wheelDeltas.pop_front();
        widget->wheelPoints.pop_front();
    }
    return 1;
}

// ---- Tooltip ----

void KtkMapGraphics::ShowTip(int mode, int x, int y)
{
    if (mode == 0) {
        tipWindow_.reset();
        return;
    }
    QWidget* w = GetWindow();
    if (!w)
        return;
    if (!tipWindow_) {
        if (mode != 1)
            return;
        tipWindow_ = std::make_unique<KtkMapTipWindow>(w->window());
    }
    // Moved before it is shown, so it does not appear at its old place first.
    MoveTip(x, y);
    const QPoint pointer = GetCanvasWidget()->clientFromGlobal(QCursor::pos());
    // The tip stays hidden while the pointer is outside the client area; SendEnter shows it later.
    tipWindow_->setVisible(GetCanvasWidget()->clientRect().contains(pointer));
}

void KtkMapGraphics::SetTipText(const char* text)
{
    auto* tip = static_cast<KtkMapTipWindow*>(tipWindow_.get());
    // The text is kept in the tip window itself, so ShowTip with mode 1 has to come first.
    if (!tip)
        return;
    tip->text = KtkMapText(text);
    const char* spec = nullptr;
    if (KtkSession* session = KtkGetSession()) {
        // Without such an attribute the text is measured with the session's default font.
        if (KtkAttribute* font = session->GetStyleDatabase()->Lookup("font", "Default", "Global"))
            spec = font->GetValue();
    }
    const std::string sample = KtkMapBytes(measureSample(tip->text));
    const KgeoPoint size = KtkMapMeasureTextBox(sample.c_str(), spec, -1);
    tip->resize(size.x + 6, size.y + 6);
    // Painted at once, so the new text shows even while a handler is still running.
    tip->repaint();
}

void KtkMapGraphics::MoveTip(int x, int y)
{
    auto* tip = static_cast<KtkMapTipWindow*>(tipWindow_.get());
    QWidget* w = GetWindow();
    if (!tip || !w)
        return;
    const std::string sample = KtkMapBytes(measureSample(tip->text));
    KtkFont* font = canvas_->GetFont();
    const KgeoPoint size = KtkMapMeasureTextBox(sample.c_str(), font ? font->GetSpec() : nullptr, -1);
    // The tip is a window of its own and is placed in screen coordinates, while x and y are client
    // coordinates of the canvas.
    tip->setGeometry(QRect(w->mapToGlobal(QPoint(x, y) + ClientOrigin()), QSize(size.x + 6, size.y + 6)));
}
