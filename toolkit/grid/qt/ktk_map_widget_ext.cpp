// The drawing widget's Qt peer: the surface shown as it is drawn, posted calls, and wheel scrolling.
#include "toolkit/grid/qt/ktk_map_widget_ext.h"

#include "platform/gdi/gdi_surface.h"
#include "toolkit/grid/ktk_widget_ext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

namespace {

// A call posted through the window, run when the event loop reaches it.
constexpr QEvent::Type kPostedCall = static_cast<QEvent::Type>(QEvent::User + 0x83E);

class PostedCallEvent : public QEvent {
public:
    PostedCallEvent(KtkPostedCall function, void* data) : QEvent(kPostedCall), function(function), data(data) {}
    KtkPostedCall function;
    void* data;
};

}  // namespace

// The peer's Qt face: it watches the window's paint and wheel events and receives the posted calls. It
// goes with the peer, and with it every call still queued for it.
class KtkMapWidgetExtRelay : public QObject {
public:
    explicit KtkMapWidgetExtRelay(KtkMapWidgetExt* peer) : peer_(peer) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window)
            return false;
        if (event->type() == QEvent::Paint)
            return showDrawnPixels(window, static_cast<QPaintEvent*>(event));
        if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            const QPoint global = wheel->globalPosition().toPoint();
            if (!peer_->HandleWheel(wheel->angleDelta().y(), {global.x(), global.y()}))
                peer_->ScrollByWheel(wheel->angleDelta().y(), wheel->modifiers() == Qt::ShiftModifier);
            return true;
        }
        return false;
    }
    void customEvent(QEvent* event) override
    {
        if (event->type() != kPostedCall)
            return;
        auto* call = static_cast<PostedCallEvent*>(event);
        if (call->function)
            call->function(call->data);
    }

private:
    // A paint of pixels the peer drew itself only shows them; a paint that reaches further (the window
    // uncovered, resized) goes its way as an expose.
    // The drawn region is kept in client coordinates; the paint's region is the window's.
    bool showDrawnPixels(QWidget* window, QPaintEvent* event)
    {
        const QRegion region = event->region().translated(-peer_->ClientOrigin());
        const bool ownDrawing = region.subtracted(peer_->drawnRegion_).isEmpty();
        peer_->drawnRegion_ -= region;
        if (!ownDrawing || !peer_->GetSurface())
            return false;
        QPainter painter(window);
        for (const QRect& rect : region)
            peer_->ShowPixels(painter, rect);
        return true;
    }

    KtkMapWidgetExt* peer_;
};

KtkMapWidgetExt::KtkMapWidgetExt(KtkWidgetExt* widget)
    : KtkExtPeerOn(widget, widget), widget_(widget), relay_(std::make_unique<KtkMapWidgetExtRelay>(this))
{
}

KtkMapWidgetExt::~KtkMapWidgetExt()
{
    if (QWidget* window = GetWindow())
        window->removeEventFilter(relay_.get());
}

void KtkMapWidgetExt::CreatePeerWindow(KtkObjectBase* parent)
{
    KtkMapGraphics::CreatePeerWindow(parent);
    if (QWidget* window = GetWindow())
        window->installEventFilter(relay_.get());
}

GdiSurface* KtkMapWidgetExt::WindowPixels() { return GetWindow() ? GetSurface() : nullptr; }

void KtkMapWidgetExt::PixelsChanged(const GdiRect& box)
{
    QWidget* window = GetWindow();
    if (!window || box.IsEmpty())
        return;
    const QRect rect(box.left, box.top, box.right - box.left, box.bottom - box.top);
    drawnRegion_ += rect;
    MarkSurfaceChanged(rect);
    window->update(rect.translated(ClientOrigin()));
}

void KtkMapWidgetExt::PostCall(KtkPostedCall function, void* data)
{
    if (GetWindow())
        QCoreApplication::postEvent(relay_.get(), new PostedCallEvent(function, data));
}

// n = delta / 120 (toward zero) lines back: horizontally with Shift alone when the horizontal bar shows,
// else vertically when the vertical bar shows; the canvas hears of it as of a moved thumb.
int KtkMapWidgetExt::ScrollByWheel(int delta, bool shiftAlone)
{
    const int n = delta / 120;
    const int axis = shiftAlone && widget_->IsScrollBarShown(1) ? 1 : widget_->IsScrollBarShown(0) ? 0 : -1;
    if (axis < 0)
        return 1;
    const int position = widget_->GetScrollPosition(axis) - n;
    Scroll(axis, axis == 1 ? KtkMapScrollThumbTrack : KtkMapScrollThumbPosition, position);
    return 1;
}

void KtkMapGetClientSize(QWidget* window, KgeoPoint& size)
{
    const QSize client = window ? KtkMapClientSize(window) : QSize(0, 0);
    size = {client.width(), client.height()};
}

namespace {

KtkWidgetExtPeer* makePeer(KtkWidgetExt* widget) { return new KtkMapWidgetExt(widget); }

}  // namespace

void KtkMapInstallWidgetExtPeers() { KtkSetWidgetExtPeerMaker(makePeer); }
