// Surfaces reach Qt opaque: the peers that draw through a drawing surface keep their pixels on a target
// that keeps transparency.
#include "toolkit/qt/tests/ktk_map_test_support.h"

#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_spacer.h"
#include "toolkit/qt/ktk_map_bitmap.h"
#include "toolkit/qt/ktk_map_opaque_image.h"
#include "toolkit/qt/ktk_map_separator.h"

#include <QImage>
#include <QWidget>

namespace {

TEST(KtkMapOpaqueImage, CopiesTheAreaWithFullAlphaAndTheSurfacesColours)
{
    auto surface = GdiSurface::Create(7, 5, 32);
    surface->Fill(GdiRgb(10, 20, 30));
    KtkMapOpaqueImage opaque;
    const QImage& image = opaque.CopyOf(*surface, QRect(2, 1, 3, 2));
    ASSERT_EQ(image.size(), QSize(7, 5));
    EXPECT_EQ(image.pixel(2, 1), qRgba(10, 20, 30, 255));
    EXPECT_EQ(image.pixel(4, 2), qRgba(10, 20, 30, 255));
    // A later copy of another part of a resized surface starts from a buffer of the new size.
    auto larger = GdiSurface::Create(9, 6, 32);
    larger->Fill(GdiRgb(200, 0, 7));
    const QImage& whole = opaque.CopyOf(*larger);
    ASSERT_EQ(whole.size(), QSize(9, 6));
    for (QPoint p : {QPoint(0, 0), QPoint(8, 5), QPoint(4, 3)})
        EXPECT_EQ(whole.pixel(p), qRgba(200, 0, 7, 255)) << p.x() << "," << p.y();
}

// Kept beside a surface, the copy follows it only inside the boxes marked changed; every pixel of a row
// lands in its own place (rows wider than one vector step, with a tail).
TEST(KtkMapOpaqueImage, CurrentCopiesOnlyWhatWasMarkedChanged)
{
    auto surface = GdiSurface::Create(19, 4, 32);
    auto paint = [&](int shift) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 19; ++x)
                surface->SetPixel(x, y, GdiRgb(x + shift, y, 100 + x));
    };
    paint(0);
    KtkMapOpaqueImage kept;
    const QImage* image = &kept.Current(*surface);     // a first sight copies everything
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 19; ++x)
            ASSERT_EQ(image->pixel(x, y), qRgb(x, y, 100 + x)) << x << "," << y;
    paint(50);
    EXPECT_EQ(kept.Current(*surface).pixel(3, 1), qRgb(3, 1, 103));     // nothing marked: nothing copied
    kept.MarkChanged(QRect(-5, 1, 20, 2));                               // clipped to the surface
    image = &kept.Current(*surface);
    EXPECT_TRUE(kept.PendingBox().isEmpty());
    for (int x = 0; x < 19; ++x) {
        EXPECT_EQ(image->pixel(x, 0), qRgb(x, 0, 100 + x)) << x;
        EXPECT_EQ(image->pixel(x, 1), x < 15 ? qRgb(x + 50, 1, 100 + x) : qRgb(x, 1, 100 + x)) << x;
        EXPECT_EQ(image->pixel(x, 3), qRgb(x, 3, 100 + x)) << x;
    }
    auto other = GdiSurface::Create(9, 2, 32);
    other->Fill(GdiRgb(1, 2, 3));
    EXPECT_EQ(kept.Current(*other).pixel(8, 1), qRgb(1, 2, 3));     // another size: copied whole
}

class KtkMapOpaqueWidgetTest : public KtkMapTest {
protected:
    // Renders the widget onto a transparent ARGB32 image and answers the lowest alpha found.
    static int LowestAlpha(QWidget* widget)
    {
        QImage target(widget->size(), QImage::Format_ARGB32);
        target.fill(Qt::transparent);
        widget->render(&target);
        int lowest = 255;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                lowest = std::min(lowest, qAlpha(target.pixel(x, y)));
        return lowest;
    }
};

TEST_F(KtkMapOpaqueWidgetTest, SeparatorAndBitmapWindowsStayOpaque)
{
    KtkSeparator* line = KtkCreateSeparator(2, 1);
    line->SetGeometryBox(KgeoBox(0, 0, 40, 2));
    KtkMapSeparator separatorPeer(line);
    separatorPeer.CreatePeerWindow(nullptr);
    KtkBitmap bitmap;
    ASSERT_EQ(bitmap.Load("bmp/magick_4bit.bmp", 0, 0, nullptr, nullptr), 1);
    bitmap.SetGeometryBox(KgeoBox(0, 0, 20, 12));
    KtkMapBitmap bitmapPeer(&bitmap);
    bitmapPeer.CreatePeerWindow(nullptr);
    for (QWidget* widget : {separatorPeer.GetWindow(), bitmapPeer.GetWindow()}) {
        ASSERT_NE(widget, nullptr);
        ASSERT_FALSE(widget->size().isEmpty());
        EXPECT_EQ(LowestAlpha(widget), 255) << widget->metaObject()->className();
    }
    delete line;
}

}  // namespace
