// The separator's window and its two lines.
#include "toolkit/qt/ktk_map_separator.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_spacer.h"
#include "toolkit/qt/ktk_map_color_names.h"
#include "toolkit/qt/ktk_map_opaque_image.h"

#include <QImage>
#include <QPainter>

namespace {

// Paints a separator as two adjacent lines, one in the system's shadow colour and one in its
// highlight colour. A paint event reaches the widget, which fills an off-screen surface with the
// palette's button colour, has its linked peer draw into it through PaintInto and copies the
// result to the window. The peer reads inset and direction from its owner at each paint, so
// nothing has to be kept in step.
constexpr int kColorButtonShadow = 16;
constexpr int kColorButtonHighlight = 20;

GdiColor systemColour(int index)
{
    const KtkNamedColor c = KtkMapSystemColor(index);
    return GdiRgb(static_cast<unsigned>(c.red), static_cast<unsigned>(c.green), static_cast<unsigned>(c.blue));
}

class KtkMapSeparatorWidget : public QWidget, public KtkMapPeerLink {
public:
    KtkMapSeparatorWidget(KtkMapSeparator* peer, QWidget* parent) : QWidget(parent) { linkedPeer = peer; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A collapsed widget still gets a surface of at least 1 by 1, so Create is not asked for
        // an empty one.
        auto surface = GdiSurface::Create(width() > 0 ? width() : 1, height() > 0 ? height() : 1, 32);
        if (!surface || !linkedPeer)
            return;
        surface->Fill(palette().color(QPalette::Button).rgb() & 0xFFFFFF);
        static_cast<KtkMapSeparator*>(linkedPeer)->PaintInto(*surface);
        QPainter(this).drawImage(0, 0, opaque.CopyOf(*surface));
    }

private:
    KtkMapOpaqueImage opaque;
};

}  // namespace

KtkMapSeparator::KtkMapSeparator(KtkObjectBase* owner) : KtkMapPeer<KtkPeer>(owner) {}

void KtkMapSeparator::CreatePeerWindow(KtkObjectBase* parent)
{
    auto* widget = new KtkMapSeparatorWidget(this, ParentWindowFor(parent, &geometryOffset_));
    setWindow(widget);
    baseSetGeometry(*GetOwner()->GetGeometryBox());
}

void KtkMapSeparator::PaintInto(GdiSurface& surface) const
{
    const auto* separator = static_cast<const KtkSeparator*>(GetOwner());
    const int m = separator->GetInset();
    const int r = surface.Width();
    const int b = surface.Height();
    GdiDC dc(&surface);
    const GdiPen shadow = GdiPen::Solid(systemColour(kColorButtonShadow));
    const GdiPen highlight = GdiPen::Solid(systemColour(kColorButtonHighlight));
    const GdiPen* old = dc.SelectPen(&shadow);
    if (separator->IsHorizontal() == 1) {
        dc.MoveTo(m, 0);
        // On a surface 100 wide with inset 2, both lines run from x = 2 to x = 98.
        dc.LineTo(r - m, 0);
        dc.SelectPen(&highlight);
        dc.MoveTo(m, 1);
        dc.LineTo(r - m, 1);
    } else {
        dc.MoveTo(0, m);
        dc.LineTo(0, b - m);
        dc.SelectPen(&highlight);
        dc.MoveTo(1, m);
        dc.LineTo(1, b - m);
    }
    // The device context is declared before the pens and outlives them, so the earlier pen goes
    // back in before they are destroyed.
    dc.SelectPen(old);
}
