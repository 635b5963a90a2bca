// The engine's fills and lines on random figures against a plain rasteriser written here from the pixel
// rules alone (gdi_types.h), pixel by pixel:
//   - a filled ring covers pixel (x, y) when the crossings of row y at or left of x wind it inside: an edge
//     from top t to bottom b (t.y < b.y) crosses the rows t.y <= y < b.y at the rational x of the line,
//     and counts for every pixel from that x on;
//   - a line from (x0, y0) steps one pixel at a time along its major axis, leaving out its last pixel, and
//     step i lies at the nearest integer to i * minor / major across it, a tie staying on the start's side.
// Rings of every kind are drawn: monotone ones (the engine walks their two sides), crossing ones, and rings
// far outside the surface reaching into it; through a solid brush and through exclusive-or (the general
// span sink), with and without a clip rectangle, and with the DC bounded to a band of rows (as the bands
// of a banded redraw are), which cuts everything as one more clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/gdi_dc.h"

namespace {

constexpr int kSide = 32;

using Mask = std::vector<std::uint8_t>;   // kSide * kSide, 1 for a covered pixel

bool RingCovers(const std::vector<GdiPoint>& ring, GdiFillRule rule, int px, int py)
{
    int winding = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const GdiPoint& a = ring[i];
        const GdiPoint& b = ring[(i + 1) % ring.size()];
        if (a.y == b.y)
            continue;
        const GdiPoint& t = a.y < b.y ? a : b;
        const GdiPoint& u = a.y < b.y ? b : a;
        if (py < t.y || py >= u.y)
            continue;
        // The crossing t.x + (py - t.y) (u.x - t.x) / (u.y - t.y) is at or left of px.
        const __int128 dy = std::int64_t{u.y} - t.y;
        const __int128 along = static_cast<__int128>(t.x) * dy + static_cast<__int128>(py - std::int64_t{t.y}) *
                                                                    (std::int64_t{u.x} - t.x);
        if (along <= static_cast<__int128>(px) * dy)
            winding += a.y < b.y ? 1 : -1;
    }
    return rule == GdiFillRule::Winding ? winding != 0 : (winding & 1) != 0;
}

Mask RingMask(const std::vector<GdiPoint>& ring, GdiFillRule rule, const GdiRect& clip)
{
    Mask m(kSide * kSide, 0);
    for (int y = clip.top; y < clip.bottom; ++y)
        for (int x = clip.left; x < clip.right; ++x)
            m[static_cast<std::size_t>(y * kSide + x)] = RingCovers(ring, rule, x, y) ? 1 : 0;
    return m;
}

void AddLine(Mask& m, GdiPoint a, GdiPoint b, const GdiRect& clip)
{
    const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const std::int64_t steps = std::llabs(major);
    for (std::int64_t i = 0; i < steps; ++i) {
        // Nearest integer to i |minor| / steps, ties down (towards the start).
        const std::int64_t num = i * std::llabs(minor);
        std::int64_t across = num / steps;
        if (2 * (num % steps) > steps)
            ++across;
        const std::int64_t along = major > 0 ? i : -i;
        const std::int64_t side = minor >= 0 ? across : -across;
        const std::int64_t x = a.x + (xMajor ? along : side), y = a.y + (xMajor ? side : along);
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
            m[static_cast<std::size_t>(y * kSide + x)] = 1;
    }
}

Mask SurfaceMask(const GdiSurface& s)
{
    Mask m(kSide * kSide, 0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            m[static_cast<std::size_t>(y * kSide + x)] = s.Pixel(x, y) != kGdiBlack ? 1 : 0;
    return m;
}

std::string Describe(const std::vector<GdiPoint>& points)
{
    std::string text;
    for (const GdiPoint& p : points)
        text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return text;
}

// A ring of the given kind: 0 monotone (a left and a right chain down from a top vertex), 1 any points,
// 2 monotone and far larger than the surface, 3 a zigzag path out and back along itself, its way back
// moved by at most a pixel (the outline of a track thinner than a pixel: crossings that meet or pass).
std::vector<GdiPoint> RandomRing(std::mt19937& random, int kind)
{
    auto in = [&](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
    std::vector<GdiPoint> ring;
    if (kind == 3) {
        const int n = in(3, 6);
        for (int i = 0; i < n; ++i)
            ring.push_back({in(-3, kSide + 3), in(-3, kSide + 3)});
        for (int i = n - 1; i >= 0; --i)
            ring.push_back({ring[static_cast<std::size_t>(i)].x + in(-1, 1), ring[static_cast<std::size_t>(i)].y + in(-1, 1)});
        return ring;
    }
    if (kind == 1) {
        const int n = in(3, 9);
        for (int i = 0; i < n; ++i)
            ring.push_back({in(-6, kSide + 6), in(-6, kSide + 6)});
        return ring;
    }
    const int scale = kind == 2 ? 40000000 : 1;
    const int lo = kind == 2 ? -25 : -4, hi = kind == 2 ? 25 : kSide + 4;
    const int top = in(lo, hi - 2), bottom = in(top + 1, hi);
    std::vector<int> left{top}, right;
    for (int i = in(0, 4); i > 0; --i)
        left.push_back(in(top, bottom));
    for (int i = in(0, 4); i > 0; --i)
        right.push_back(in(top, bottom));
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end(), std::greater<int>());
    const int offset = kind == 2 ? in(-3, kSide + 3) : 0;
    auto at = [&](int y) { return GdiPoint{offset + in(lo, hi) * scale, offset + y * scale}; };
    for (int y : left)
        ring.push_back(at(y));
    ring.push_back(at(bottom));
    for (int y : right)
        ring.push_back(at(y));
    std::rotate(ring.begin(), ring.begin() + in(0, static_cast<int>(ring.size()) - 1), ring.end());
    return ring;
}

TEST(GdiRandomFigures, FilledRingsMatchThePixelRule)
{
    std::mt19937 random(2024);
    const GdiBrush white = GdiBrush::Solid(kGdiWhite);
    const struct {
        const char* name;
        int kind;
    } kinds[] = {{"monotone", 0}, {"any", 1}, {"monotone and huge", 2}, {"folded back", 3}};
    for (const auto& kind : kinds) {
        for (int round = 0; round < 400; ++round) {
            const std::vector<GdiPoint> ring = RandomRing(random, kind.kind);
            const GdiFillRule rule = round % 2 ? GdiFillRule::Winding : GdiFillRule::Alternate;
            const bool clipped = round % 3 == 0;
            const GdiRect clip = clipped ? GdiRect{3, 5, 27, 22} : GdiRect{0, 0, kSide, kSide};
            const bool bounded = round % 5 < 2;
            const GdiRect band{0, 9, kSide, 20};
            const bool xorInk = round % 4 == 1;   // exclusive-or paints through the general span sink
            const bool mono = round % 4 == 3;     // a 1-bit surface (an overlay plane) has a sink of its own
            auto surface = GdiSurface::Create(kSide, kSide, mono ? 1 : 32);
            GdiDC dc(surface.get());
            dc.SelectBrush(&white);
            dc.SetRop2(xorInk ? GdiRop2::XorPen : GdiRop2::CopyPen);
            if (clipped)
                dc.SetClipRect(&clip);
            if (bounded)
                dc.SetBounds(&band);
            dc.PaintRegion(ring.data(), static_cast<int>(ring.size()), rule);
            ASSERT_EQ(SurfaceMask(*surface), RingMask(ring, rule, bounded ? clip.Intersect(band) : clip))
                << kind.name << " ring " << Describe(ring) << (rule == GdiFillRule::Winding ? " winding" : " alternate")
                << (clipped ? " clipped" : "") << (bounded ? " bounded" : "") << (xorInk ? " xor" : "")
                << (mono ? " 1-bit" : "");
        }
    }
}

TEST(GdiRandomFigures, LinesPolylinesAndOutlinesMatchThePixelRule)
{
    std::mt19937 random(77);
    const GdiPen white = GdiPen::Solid(kGdiWhite);
    auto in = [&](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
    for (int round = 0; round < 900; ++round) {
        // Short lines wholly inside, and lines from far outside through the surface; a polyline of up to
        // five segments, or the closed outline of a polygon drawn without a brush; into a colour surface or
        // a 1-bit one (an overlay plane).
        const int reach = round % 2 ? 8 : 3000;
        const bool inside = round % 7 < 3;
        std::vector<GdiPoint> points(static_cast<std::size_t>(2 + round % 5));
        for (GdiPoint& p : points)
            p = inside ? GdiPoint{in(0, kSide - 1), in(0, kSide - 1)} : GdiPoint{in(-reach, kSide + reach), in(-reach, kSide + reach)};
        const bool outline = round % 3 == 1;
        const bool clipped = round % 3 == 0;
        const bool bounded = round % 5 < 2;
        const GdiRect band{0, 7, kSide, 19};
        const GdiRect clip = (clipped ? GdiRect{2, 4, 29, 25} : GdiRect{0, 0, kSide, kSide}).Intersect(bounded ? band : GdiRect{0, 0, kSide, kSide});
        const bool mono = round % 4 == 3;
        auto surface = GdiSurface::Create(kSide, kSide, mono ? 1 : 32);
        GdiDC dc(surface.get());
        dc.SelectPen(&white);
        if (clipped)
            dc.SetClipRect(&clip);
        if (bounded)
            dc.SetBounds(&band);
        const int n = static_cast<int>(points.size());
        if (outline)
            dc.Polygon(points.data(), n);
        else
            dc.Polyline(points.data(), n);
        Mask expected(kSide * kSide, 0);
        for (int i = 0; i + 1 < n + (outline ? 1 : 0); ++i)
            AddLine(expected, points[static_cast<std::size_t>(i)], points[static_cast<std::size_t>((i + 1) % n)], clip);
        ASSERT_EQ(SurfaceMask(*surface), expected)
            << (outline ? "outline " : "polyline ") << Describe(points) << (clipped ? " clipped" : "") << (bounded ? " bounded" : "")
            << (mono ? " 1-bit" : "");
    }
}

// Every segment of spans up to four each way (the short ones drawn from offsets kept per row stride, and
// the shortest of the walked ones), at the end of a path from a point before it, through one DC whose
// surface changes width and depth between rounds: its pixels are the line rule's on each. Half the rounds
// bound the DC to a band of rows that the segments reach across.
TEST(GdiRandomFigures, ShortSegmentsMatchThePixelRuleWhateverTheSurfaceWidth)
{
    const GdiPen white = GdiPen::Solid(kGdiWhite);
    GdiDC dc;
    dc.SelectPen(&white);
    const struct {
        int width, bits;
    } surfaces[] = {{kSide, 32}, {kSide - 7, 32}, {kSide - 7, 1}, {kSide, 1}, {kSide - 3, 32}};
    const GdiRect band{0, 6, kSide, 13};
    for (const auto& form : surfaces) {
        for (const bool bounded : {false, true}) {
            for (int dy = -4; dy <= 4; ++dy) {
                for (int dx = -4; dx <= 4; ++dx) {
                    auto surface = GdiSurface::Create(form.width, kSide, form.bits);
                    dc.SelectSurface(surface.get());
                    dc.SetBounds(bounded ? &band : nullptr);
                    const std::vector<GdiPoint> path{{4, 9}, {10, 10}, {10 + dx, 10 + dy}};
                    dc.Polyline(path.data(), 3);
                    const GdiRect clip =
                        GdiRect{0, 0, form.width, kSide}.Intersect(bounded ? band : GdiRect{0, 0, kSide, kSide});
                    Mask expected(kSide * kSide, 0);
                    AddLine(expected, path[0], path[1], clip);
                    AddLine(expected, path[1], path[2], clip);
                    ASSERT_EQ(SurfaceMask(*surface), expected)
                        << Describe(path) << " on " << form.width << " x " << kSide << " x " << form.bits
                        << (bounded ? " bounded" : "");
                }
            }
        }
    }
}

// A figure whose outline and inside are one colour is drawn in one pass (rows of the union); it must cover
// exactly the pixels that the outline in one colour and the inside in another cover together. Boxes,
// ellipses and polygon rings of every kind, with and without a clip.
TEST(GdiRandomFigures, OneColourOutlineAndInsideCoverWhatTwoColoursDo)
{
    std::mt19937 random(31);
    auto in = [&](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
    const GdiPen whitePen = GdiPen::Solid(kGdiWhite), redPen = GdiPen::Solid(GdiRgb(255, 0, 0));
    const GdiBrush whiteBrush = GdiBrush::Solid(kGdiWhite);
    const char* kinds[] = {"box", "ellipse", "monotone ring", "any ring", "huge monotone ring"};
    for (int round = 0; round < 1500; ++round) {
        const int kind = round % 5;
        const bool clipped = round % 3 == 0;
        const GdiRect clip{3, 5, 27, 22};
        const int l = in(-4, kSide + 2), t = in(-4, kSide + 2), r = in(-4, kSide + 4), b = in(-4, kSide + 4);
        const std::vector<GdiPoint> ring = kind >= 2 ? RandomRing(random, kind - 2) : std::vector<GdiPoint>{};
        auto draw = [&](const GdiPen& pen) {
            auto surface = GdiSurface::Create(kSide, kSide, 32);
            GdiDC dc(surface.get());
            dc.SelectPen(&pen);
            dc.SelectBrush(&whiteBrush);
            dc.SetPolyFillMode(round % 2 ? GdiFillRule::Winding : GdiFillRule::Alternate);
            if (clipped)
                dc.SetClipRect(&clip);
            if (kind == 0)
                dc.Rectangle(l, t, r, b);
            else if (kind == 1)
                dc.EllipseFill(l, t, r, b);
            else
                dc.Polygon(ring.data(), static_cast<int>(ring.size()));
            return SurfaceMask(*surface);
        };
        ASSERT_EQ(draw(whitePen), draw(redPen))
            << kinds[kind] << " " << (kind >= 2 ? Describe(ring) : Describe({{l, t}, {r, b}})) << (clipped ? " clipped" : "");
    }
}

}  // namespace

// Small outlines in one colour are kept by shape and copied where they are drawn again. Through one DC
// that lives over many outlines (shapes met again at other places, new shapes, and long runs of new
// shapes after which the DC stops asking for a while) they must cover what a DC drawing them in two
// colours covers, near and across the clip's edges too. A third DC draws the outlines met again from the
// tickets of their shapes where it can (under another fill rule, across the clip or passed over, it draws
// them as outlines and takes the ticket again); another DC's ticket never draws. Each round also fills an
// ellipse of one of a few sizes (kept by size) somewhere.
TEST(GdiRandomFigures, OutlinesKeptByShapeCoverWhatTheyCoverWhenDrawn)
{
    std::mt19937 random(5);
    auto in = [&](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
    const GdiPen whitePen = GdiPen::Solid(kGdiWhite), redPen = GdiPen::Solid(GdiRgb(255, 0, 0));
    const GdiBrush whiteBrush = GdiBrush::Solid(kGdiWhite);
    const GdiRect clip{3, 5, 27, 22};
    auto oneColour = GdiSurface::Create(kSide, kSide, 32), twoColours = GdiSurface::Create(kSide, kSide, 32);
    auto fromTickets = GdiSurface::Create(kSide, kSide, 32);
    GdiDC kept(oneColour.get()), drawn(twoColours.get()), ticketed(fromTickets.get());
    kept.SelectPen(&whitePen);
    ticketed.SelectPen(&whitePen);
    drawn.SelectPen(&redPen);
    for (GdiDC* dc : {&kept, &drawn, &ticketed})
        dc->SelectBrush(&whiteBrush);
    std::vector<std::vector<GdiPoint>> pool;
    for (int i = 0; i < 11; ++i)   // prime to the rule's and the clip's periods: each shape meets both
        pool.push_back(RandomRing(random, i % 4 == 2 ? 3 : i % 2));
    std::vector<GdiShapeTicket> tickets(pool.size());
    int fromTicket = 0;
    for (int round = 0; round < 3000; ++round) {
        const bool fresh = (round / 500) % 2 == 1 || round % 5 == 0;   // runs of new shapes, and some among the old
        const std::size_t k = static_cast<std::size_t>(round) % pool.size();
        std::vector<GdiPoint> ring = fresh ? RandomRing(random, round % 4 == 3 ? 3 : round % 2) : pool[k];
        const int dx = in(-8, 8), dy = in(-8, 8);
        for (GdiPoint& p : ring)
            p = {p.x + dx, p.y + dy};
        const GdiFillRule rule = round % 3 ? GdiFillRule::Winding : GdiFillRule::Alternate;
        const bool clipped = round % 4 == 0;
        const int ex = in(-6, kSide), ey = in(-6, kSide), ew = 1 + round % 7 * 2 + round % 2, eh = 1 + round % 5 * 3;
        for (GdiDC* dc : {&kept, &drawn, &ticketed}) {
            dc->Surface()->Fill(kGdiBlack);
            dc->SetPolyFillMode(rule);
            dc->SetClipRect(clipped ? &clip : nullptr);
            dc->EllipseFill(ex, ey, ex + ew, ey + eh);
        }
        kept.Polygon(ring.data(), static_cast<int>(ring.size()));
        ASSERT_FALSE(kept.PolygonFromTicket(tickets[k], ring[0]));   // another table's ticket
        drawn.Polygon(ring.data(), static_cast<int>(ring.size()));
        if (fresh) {
            ticketed.Polygon(ring.data(), static_cast<int>(ring.size()));
        } else if (ticketed.PolygonFromTicket(tickets[k], ring[0])) {
            ++fromTicket;
        } else {
            ticketed.Polygon(ring.data(), static_cast<int>(ring.size()), &tickets[k]);
        }
        const std::string what = "round " + std::to_string(round) + " ring " + Describe(ring) + " ellipse " +
                                 Describe({{ex, ey}, {ex + ew, ey + eh}}) +
                                 (rule == GdiFillRule::Winding ? " winding" : " alternate") + (clipped ? " clipped" : "");
        ASSERT_EQ(SurfaceMask(*oneColour), SurfaceMask(*twoColours)) << what;
        ASSERT_EQ(SurfaceMask(*fromTickets), SurfaceMask(*twoColours)) << what << " (tickets)";
    }
    EXPECT_GT(fromTicket, 20);   // the tickets were used, not only refused (each refused under another rule)
}

// A ticket stands only while its table keeps the shapes it held: once the table has been emptied to make
// room, the ticket draws nothing and the outline is drawn (and kept) again. An ellipse kept by size before
// the emptying is drawn afresh after it, as a DC of its own draws it.
TEST(GdiRandomFigures, TicketsOfAnEmptiedTableDrawNothing)
{
    const GdiPen pen = GdiPen::Solid(kGdiWhite);
    const GdiBrush brush = GdiBrush::Solid(kGdiWhite);
    auto surface = GdiSurface::Create(kSide, kSide, 32);
    GdiDC dc(surface.get());
    dc.SelectPen(&pen);
    dc.SelectBrush(&brush);
    const std::vector<GdiPoint> often{{2, 2}, {9, 3}, {5, 8}};
    GdiShapeTicket ticket;
    dc.Polygon(often.data(), 3, &ticket);
    ASSERT_NE(ticket.cache, nullptr);
    ASSERT_TRUE(dc.PolygonFromTicket(ticket, {12, 12}));
    dc.EllipseFill(1, 1, 8, 6);
    bool voided = false;
    // New shapes, each drawn twice (a shape is kept when it is met again), and three known ones between them
    // so that the DC keeps asking.
    for (int i = 0; i < 20000 && !voided; ++i) {
        const std::vector<GdiPoint> fresh{{0, 0}, {1 + i % 29, 0}, {0, 1 + i / 29 % 29}, {i % 3, 1 + i / 841}};
        dc.Polygon(fresh.data(), 4);
        dc.Polygon(fresh.data(), 4);
        for (int k = 0; k < 3; ++k)
            dc.Polygon(often.data(), 3);
        voided = !dc.PolygonFromTicket(ticket, {12, 12});
    }
    ASSERT_TRUE(voided);
    surface->Fill(kGdiBlack);
    EXPECT_FALSE(dc.PolygonFromTicket(ticket, {12, 12}));
    EXPECT_EQ(SurfaceMask(*surface), Mask(kSide * kSide, 0));
    dc.Polygon(often.data(), 3, &ticket);
    EXPECT_TRUE(dc.PolygonFromTicket(ticket, {3, 4}));

    auto alone = GdiSurface::Create(kSide, kSide, 32);
    GdiDC own(alone.get());
    own.SelectPen(&pen);
    own.SelectBrush(&brush);
    for (GdiDC* d : {&dc, &own}) {
        d->Surface()->Fill(kGdiBlack);
        d->EllipseFill(1, 1, 8, 6);
    }
    EXPECT_EQ(SurfaceMask(*surface), SurfaceMask(*alone));
    EXPECT_NE(SurfaceMask(*alone), Mask(kSide * kSide, 0));
}
