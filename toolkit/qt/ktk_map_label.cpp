// The text label's window, its painting and measuring.
#include "toolkit/qt/ktk_map_label.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_text.h"
#include "toolkit/qt/ktk_map_control.h"
#include "toolkit/qt/ktk_map_draw.h"
#include "toolkit/qt/ktk_map_text.h"

#include <QWidget>

namespace {

// Shows a label's text in a window of its own and keeps that window fitted to the text. The peer
// holds the text in text_; CreatePeerWindow makes the widget and places it, and each paint event
// comes back to PaintInto, which draws from text_ and the owner's current colours, font and
// enabled flag. One measure, textExtent, serves the natural size, the window height and the
// centring in the paint, so these must stay in step. Without a window the text is still stored and
// measured.
class LabelWidget : public QWidget, public KtkMapPeerLink {
public:
    LabelWidget(KtkMapTextLabel* peer, QWidget* parent) : QWidget(parent) { linkedPeer = peer; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        auto* peer = static_cast<KtkMapTextLabel*>(linkedPeer);
        // A widget whose link has been cleared paints nothing.
        if (peer)
            KtkMapPaintWidget(this, kGdiWhite, [peer](GdiDC&, GdiSurface& surface) { peer->PaintInto(surface); });
    }
};

}  // namespace

KtkMapTextLabel::KtkMapTextLabel(KtkObjectBase* owner, const char* text) : KtkMapSingleLinePeer<KtkMapPeer<KtkTextPeer>>(owner)
{
    text_ = text ? text : "";
}

KgeoPoint KtkMapTextLabel::textExtent() const
{
    // Empty text is measured as one column, so that an empty label still has the height of a line.
    return text_.empty() ? KtkMapMeasureOwnerText(GetOwner(), nullptr, 1) : KtkMapMeasureOwnerText(GetOwner(), text_.c_str(), -1);
}

// The minimum columns and lines only raise the text's own extent. With text of 40 by 16, no
// minimum columns and 2 minimum lines of 16 each, the result is 42 by 32.
void KtkMapTextLabel::AdjustSize(KgeoPoint& size)
{
    auto* label = static_cast<KtkTextLabel*>(GetOwner());
    KgeoPoint s = textExtent();
    if (label->GetMinimumColumns() != 0 || label->GetMinimumLines() != 0) {
        const KgeoPoint m = KtkMapMeasureOwnerText(label, nullptr, label->GetMinimumColumns());
        if (label->GetMinimumColumns() != 0)
            s.x = std::max(s.x, m.x);
        if (label->GetMinimumLines() != 0)
            s.y = std::max(s.y, m.y * label->GetMinimumLines());
    }
    // The 2 extra pixels are the margin of one pixel that PaintInto leaves at the left and at the
    // right.
    size = {s.x + 2, s.y};
}

// A label grows with its text and never shrinks here.
bool KtkMapTextLabel::SetText(const char* text)
{
    // The text is kept even when there is no window and false is returned; CreatePeerWindow picks
    // it up later. Pointers from an earlier GetText are no longer valid after this.
    text_ = text ? text : "";
    KtkMapTellParentPanel(GetOwner());
    QWidget* w = GetWindow();
    if (!w)
        return false;
    w->setAccessibleName(KtkMapText(text_.c_str()));
    KgeoPoint natural{0, 0};
    AdjustSize(natural);
    KgeoPoint current{0, 0};
    GetOwner()->GetSize(current);
    // Each direction takes the larger value: a natural 80 by 16 in a current 100 by 12 gives 100
    // by 16.
    GetOwner()->Resize({std::max(natural.x, current.x), std::max(natural.y, current.y)});
    w->repaint();
    return true;
}

void KtkMapTextLabel::SetEnabled(bool enabled)
{
    baseSetEnabled(enabled);
    if (QWidget* w = GetWindow())
        w->update();
}

void KtkMapTextLabel::Resize(const KgeoPoint& size)
{
    // update only queues the paint, so it runs after the new size is in place.
    if (QWidget* w = GetWindow())
        w->update();
    baseResize(size);
}

void KtkMapTextLabel::MoveTo(const KgeoPoint& position)
{
    if (QWidget* w = GetWindow())
        w->update();
    baseMoveTo(position);
}

void KtkMapTextLabel::SetGeometry(const KgeoBox& box)
{
    baseSetGeometry(box);
    if (QWidget* w = GetWindow())
        w->repaint();
}

// The window is as high as the text and centred in the label's box.
void KtkMapTextLabel::CreatePeerWindow(KtkObjectBase* parent)
{
    auto* w = new LabelWidget(this, ParentWindowFor(parent, &geometryOffset_));
    // The text is painted, so it is also given as the window's accessible name: screen readers and
    // unattended runs read it from there.
    w->setAccessibleName(KtkMapText(text_.c_str()));
    setWindow(w);
    KtkObjectBase* owner = GetOwner();
    KgeoPoint size{0, 0};
    // GetSize fills size before size.y is read. A box of 0 by 0 counts as not sized yet and gets
    // the natural size.
    if (owner->GetSize(size).x == 0 && size.y == 0) {
        AdjustSize(size);
        owner->Resize(size);
        baseSetGeometry(*owner->GetGeometryBox());
    } else {
        const KgeoPoint* p = owner->GetPosition();
        const int height = textExtent().y;
        // A box at y 10 that is 40 high, with text 16 high, puts the window at 10 + 20 - 8 = 22.
        const int top = p->y + size.y / 2 - height / 2;
        w->setGeometry(p->x + geometryOffset_.x, top + geometryOffset_.y, size.x, height);
    }
    w->setEnabled(owner->IsEnabledFlag() != 0);
}

void KtkMapTextLabel::PaintInto(GdiSurface& surface)
{
    auto* label = static_cast<KtkTextLabel*>(GetOwner());
    GdiDC dc(&surface);
    const GdiRect client = surface.Bounds();
    KtkMapFillRect(dc, client, KtkMapGdiColorOf(label->GetBackground()));
    const KgeoPoint extent = textExtent();
    GdiRect r{1, 0, client.right - 1, client.bottom};
    if (extent.y < client.bottom) {
        // In a client 30 high, text 16 high starts at 7 and ends at 23. Text as high as the client
        // or higher keeps the full rectangle from 0.
        const int dy = (client.bottom - extent.y) / 2;
        r = {1, dy, client.right - 1, dy + extent.y};
    }
    const int alignment = label->GetAlignment() == 0 ? 0 : label->GetAlignment() == 1 ? 1 : 2;
    const GdiFont* old = dc.SelectFont(KtkMapFontOf(label));
    // The disabled text is drawn twice; an opaque background would wipe out the first copy.
    dc.SetBkMode(GdiBkMode::Transparent);
    const int length = static_cast<int>(text_.size());
    if (label->IsEnabledFlag()) {
        dc.SetTextColor(KtkMapGdiColorOf(label->GetForeground()));
        KtkMapDrawTextLine(dc, r, text_.c_str(), length, alignment, false);
    } else {
        dc.SetTextColor(KtkMapSysGdiColor(KtkMapColorButtonHighlight));
        // The highlight copy goes first, one pixel right and down, so that the grey text lies on
        // top of it.
        KtkMapDrawTextLine(dc, {r.left + 1, r.top + 1, r.right + 1, r.bottom + 1}, text_.c_str(), length, alignment, false);
        dc.SetTextColor(KtkMapSysGdiColor(KtkMapColorGrayText));
        KtkMapDrawTextLine(dc, r, text_.c_str(), length, alignment, false);
    }
    dc.SelectFont(old);
}
