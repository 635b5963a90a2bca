// A DC with a sink: every drawing call reaches the sink with the DC's state and the clip the raster calls
// would use, nothing is drawn into the DC's surface, and calls that draw nothing on a surface send nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw_sink.h"
#include "platform/gdi/gdi_font.h"

namespace {

// Puts a sink in place of the raster and turns each call it receives into a line of text, so that
// a test can compare the whole log at once. The DC is expected to sort corners, work out the clip
// and drop calls with nothing to draw before it calls the sink. The sink reads the pen, text
// colour, fill mode and brush origin back from the DC it is handed. One test checks the content
// and order of the calls, the other that the log stays empty.
std::string Box(const GdiRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Writes one line per call: its name, the clip, and what the call carries.
class RecordingSink final : public GdiDrawSink {
public:
    // The clip is cut to this page size, not to the DC's surface: with the 8 x 8 surface below, an
    // unclipped DC still gives 0,0,100,50.
    int Width() const override { return 100; }
    int Height() const override { return 50; }
    void Polyline(const GdiDC& dc, const GdiRect& clip, const GdiPoint* points, int count) override
    {
        // Reads the last point and the pen unchecked, so it relies on the DC sending no polyline
        // without a pen. LineTo arrives here as two points, the current position and the end.
        log.push_back("line " + Box(clip) + " n" + std::to_string(count) + " to " +
                      std::to_string(points[count - 1].x) + " pen " + std::to_string(dc.Pen()->Colour()));
    }
    void Rectangle(const GdiDC&, const GdiRect& clip, const GdiRect& box) override
    {
        log.push_back("rect " + Box(clip) + " " + Box(box));
    }
    void Polygon(const GdiDC& dc, const GdiRect& clip, const GdiPoint*, int count) override
    {
        log.push_back("polygon " + Box(clip) + " n" + std::to_string(count) +
                      (dc.PolyFillMode() == GdiFillRule::Winding ? " winding" : " alternate"));
    }
    void PaintRegion(const GdiDC&, const GdiRect& clip, const GdiPoint*, int count, GdiFillRule) override
    {
        log.push_back("region " + Box(clip) + " n" + std::to_string(count));
    }
    void Ellipse(const GdiDC&, const GdiRect& clip, const GdiRect& box, bool fill) override
    {
        log.push_back(std::string(fill ? "pie " : "ellipse ") + Box(clip) + " " + Box(box));
    }
    void PatBlt(const GdiDC& dc, const GdiRect& clip, const GdiRect& area, std::uint32_t rop) override
    {
        log.push_back("patblt " + Box(clip) + " " + Box(area) + " " + std::to_string(rop) + " origin " +
                      std::to_string(dc.BrushOrigin().x) + "," + std::to_string(dc.BrushOrigin().y));
    }
    void BitBlt(const GdiDC&, const GdiRect& clip, const GdiRect& area, const GdiSurface&, std::int64_t shiftX,
                std::int64_t shiftY, std::uint32_t) override
    {
        log.push_back("bitblt " + Box(clip) + " " + Box(area) + " shift " + std::to_string(shiftX) + "," +
                      std::to_string(shiftY));
    }
    void Text(const GdiDC& dc, const GdiRect& clip, int x, int y, const char* text, int length) override
    {
        // The length alone ends the string, so no terminating zero is relied on.
        log.push_back("text " + Box(clip) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                      std::string(text, static_cast<std::size_t>(length)) + " colour " +
                      std::to_string(dc.TextColor()));
    }

    std::vector<std::string> log;
};

TEST(GdiDrawSinkTest, EveryCallReachesTheSinkClippedToThePageAndNothingIsDrawn)
{
    auto surface = GdiSurface::Create(8, 8, 32);
    // New surfaces start black and the brush below is black too, so a stray fill shows only
    // against white.
    surface->Fill(kGdiWhite);
    RecordingSink sink;
    GdiDC dc(surface.get());
    dc.SetSink(&sink);
    const GdiPen pen = GdiPen::Solid(GdiRgb(1, 0, 0));
    const GdiBrush brush = GdiBrush::Solid(kGdiBlack);
    dc.SelectPen(&pen);
    dc.SelectBrush(&brush);
    dc.SetTextColor(GdiRgb(0, 2, 0));
    dc.SetPolyFillMode(GdiFillRule::Winding);
    dc.SetBrushOrigin(3, 4);
    const GdiPoint triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
    dc.MoveTo(1, 1);
    dc.LineTo(70, 1);
    dc.Polyline(triangle, 3);
    dc.Rectangle(20, 30, 10, 5);   // corners sorted
    dc.Polygon(triangle, 3);
    dc.PaintRegion(triangle, 3, GdiFillRule::Alternate);
    dc.EllipseOutline(9, 9, 1, 1);
    dc.EllipseFill(1, 1, 9, 9);
    dc.PatBlt(10, 10, -5, -5, kGdiPatCopy);   // a negative size counts back from the corner
    // Source x is destination x plus the shift: 2 - 95 = -93. The area is cut to the source, to 95
    // + 6 = 101 and 8 rows, but not to the page, whose edge at 100 is left to the clip.
    dc.BitBlt(95, 0, 20, 20, *surface, 2, 0, kGdiSrcCopy);   // the source has only 6 columns from x = 2
    // Set after the other calls so that they log the full page; the right edge of 200 comes back
    // as the page's 100.
    const GdiRect clip{5, 5, 200, 40};
    dc.SetClipRect(&clip);
    const auto font = GdiFont::Create({"DejaVu Sans", 12, false, false, GdiCharset::SingleByte});
    ASSERT_NE(font, nullptr);
    dc.SelectFont(font.get());
    dc.TextOut(6, 20, "Ab", 2);

    // Numbers are in decimal: pen 1 is red 1, colour 512 is green 2 shifted up by 8 bits, and
    // 15728673 is kGdiPatCopy, 0x00F00021. MoveTo leaves no line of its own.
    EXPECT_EQ(sink.log, (std::vector<std::string>{
                            "line 0,0,100,50 n2 to 70 pen 1",
                            "line 0,0,100,50 n3 to 0 pen 1",
                            "rect 0,0,100,50 10,5,20,30",
                            "polygon 0,0,100,50 n3 winding",
                            "region 0,0,100,50 n3",
                            "ellipse 0,0,100,50 1,1,9,9",
                            "pie 0,0,100,50 1,1,9,9",
                            "patblt 0,0,100,50 5,5,10,10 15728673 origin 3,4",
                            "bitblt 0,0,100,50 95,0,101,8 shift -93,0",
                            "text 5,5,100,40 6,20 Ab colour 512",
                        }));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(surface->Pixel(x, y), kGdiWhite) << x << "," << y;
}

TEST(GdiDrawSinkTest, CallsThatDrawNothingSendNothing)
{
    RecordingSink sink;
    GdiDC dc;
    dc.SetSink(&sink);
    const GdiPoint two[2] = {{0, 0}, {5, 5}};
    dc.Polyline(two, 2);                // no pen
    dc.PaintRegion(two, 2, GdiFillRule::Winding);
    dc.EllipseOutline(0, 0, 5, 5);      // no pen
    dc.Rectangle(0, 0, 0, 9);           // empty
    dc.TextOut(0, 0, "x", 1);           // no font
    const GdiRect outside{200, 200, 300, 300};
    dc.SetClipRect(&outside);           // wholly off the page
    const GdiBrush brush = GdiBrush::Solid(kGdiBlack);
    // From here on a brush is selected, so that only the clip, and after it only the bounds, can
    // hold the two pattern blits back.
    dc.SelectBrush(&brush);
    dc.PatBlt(0, 0, 50, 50, kGdiPatCopy);
    dc.SetClipRect(nullptr);
    const GdiRect bounds{0, 0, 10, 10};
    dc.SetBounds(&bounds);
    dc.PatBlt(20, 20, 5, 5, kGdiPatCopy);   // outside the DC's bounds
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(sink.log.empty()) << sink.log.front();
}

}  // namespace
