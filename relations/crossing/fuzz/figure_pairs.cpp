// Fuzz target of the figure relations: two figures built from raw records, asked every crossing, touch
// and clearance relation in both orders. Each answer must be one of the relation's codes (crossing and
// touch 0 or 1, clearance 0 to 4); anything else, a crash, a hang or a sanitizer report is a finding.
//
// Input bytes, per figure: a kind byte (an index into kKinds), then the figure's fields read as big-endian
// 32-bit words (missing bytes read as 0): points, widths, radii and angles as the kind needs them; the
// record kinds (polygon, polyline, surface outline) take a count byte (up to 24) and as many 16-byte vertex
// records, stored most significant byte first as a layout database holds them. After both figures, one
// word is the clearance. Coordinates span the whole 32-bit range: the relations must not overflow.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_thrm_rnd_land.h"
#include "pattern/kpat_thrm_sqr_land.h"
#include "relations/crossing/kpat_clearance.h"
#include "relations/crossing/kpat_figures_cross.h"
#include "relations/crossing/kpat_touch_figures.h"
#include "testing/fuzz_bytes.h"

namespace {

using Reader = TstFuzzBytes;

// Takes the count from one byte modulo 25, so 24 stays 24 while 25 wraps to 0. A count of 0 gives
// an empty vector, which callers hand on with size 0 or, for a hole, test first.
std::vector<KpatVertex> Records(Reader& in)
{
    const int count = in.Byte() % 25;
    std::vector<KpatVertex> records(static_cast<std::size_t>(count));
    for (KpatVertex& v : records)
        v = in.Vertex();
    return records;
}

// Fills either thermal land kind through the field names both share, so cases 19 and 20 of
// Figure() read the same byte layout. Radius, inner, and spoke width take the raw word, including
// zero, negative and contradictory values such as an inner larger than the radius.
template <class Kind>
std::unique_ptr<KgeoFigure> Land(Reader& in)
{
    auto land = std::make_unique<Kind>();
    land->centre = in.Point();
    land->radius = in.Word();
    land->inner = in.Word();
    // The cast keeps the low 16 bits of the word: 0x00018000 becomes -32768.
    land->spokeAngle = static_cast<std::int16_t>(in.Word());
    // The spoke count is the one field bounded before it is stored; the raw word goes through the
    // land's own limit.
    land->spokeCount = KpatThermalLand::BoundSpokeCount(in.Word());
    land->spokeWidth = in.Word();
    return land;
}

// Builds one figure from the reader's current position and leaves the reader just behind it, so
// the next call continues there. The kind byte is taken modulo 24: 24 selects case 0 again, and 22
// and 23 both reach the default branch. The caller owns the result.
std::unique_ptr<KgeoFigure> Figure(Reader& in)
{
    switch (in.Byte() % 24) {
    case 0: {
        const KgeoPoint s = in.Point();
        const KgeoPoint c = in.Point();
        // The mask keeps the low three flag bits, so the option ranges from 0 to 7.
        return std::make_unique<KgeoArc>(s, c, in.Point(), in.Word(), static_cast<std::uint16_t>(in.Byte() & 7));
    }
    case 1: return std::make_unique<KgeoBox>(in.Point(), in.Point());
    case 2: return std::make_unique<KgeoCircle>(in.Point(), in.Word());
    case 3: return std::make_unique<KgeoDot>(in.Point());
    case 4: {
        const KgeoPoint c = in.Point();
        const std::int32_t r = in.Word();
        return std::make_unique<KgeoDonut>(c, r, in.Word());
    }
    case 5: return std::make_unique<KgeoLine>(in.Point(), in.Point());
    case 6: {
        const KgeoPoint a = in.Point();
        return std::make_unique<KgeoOblong>(a, in.Point(), in.Word());
    }
    case 7:
    case 8: {
        // The count runs from 0 to 8 and its parity also picks the type: 4 points make a polyline,
        // 5 a polygon. With 0 the result is an empty polyline.
        const int n = in.Byte() % 9;
        std::vector<KgeoPoint> points;
        for (int i = 0; i < n; ++i)
            points.push_back(in.Point());
        if (n % 2 == 0)
            return std::make_unique<KgeoPolyline>(points.data(), n);
        return std::make_unique<KgeoPolygon>(points.data(), n);
    }
    case 9: {
        const KgeoPoint c = in.Point();
        const std::int32_t w = in.Word();
        // Dividing by 1e6 turns the integer word into a fractional angle: 1570796 becomes
        // 1.570796.
        return std::make_unique<KgeoRectangle>(c, w, in.Word(), in.Word() / 1e6);
    }
    case 10: {
        const KgeoPoint c = in.Point();
        const std::int32_t w = in.Word();
        return std::make_unique<KgeoOval>(c, w, in.Word(), in.Word() / 1e6);
    }
    case 11: {
        const KgeoPoint s = in.Point();
        const KgeoPoint c = in.Point();
        const KgeoArc arc(s, c, in.Point(), in.Word(), static_cast<std::uint16_t>(in.Byte() & 7));
        const std::int32_t ws = in.Word();
        return std::make_unique<KpatArc>(arc, ws, in.Word());
    }
    case 12: {
        const KgeoPoint a = in.Point();
        const KgeoPoint b = in.Point();
        const std::int32_t w = in.Word();
        // The remainder keeps the last argument within 100 of zero, whereas the width before it is
        // unrestricted.
        return std::make_unique<KpatLine>(a, b, w, in.Word() % 101);
    }
    case 13: {
        const std::vector<KpatVertex> r = Records(in);
        auto p = std::make_unique<KpatPolyline>(r.data(), static_cast<int>(r.size()));
        p->flags = static_cast<std::uint16_t>(in.Word());
        return p;
    }
    case 14: {
        const std::vector<KpatVertex> r = Records(in);
        auto p = std::make_unique<KpatPolygon>(r.data(), static_cast<int>(r.size()));
        p->penWidth = in.Word();
        return p;
    }
    case 15: {
        const std::vector<KpatVertex> r = Records(in);
        auto s = std::make_unique<KpatSurface>(r.data(), static_cast<int>(r.size()));
        // The hole has its own count byte and is read independently of the outline, so it may lie
        // outside it or cross it. A count of 0 leaves the surface without a window.
        const std::vector<KpatVertex> hole = Records(in);
        if (!hole.empty())
            s->AddNewWindow(hole.data(), static_cast<int>(hole.size()));
        s->penWidth = in.Word();
        return s;
    }
    case 16: {
        const KgeoPoint c = in.Point();
        const std::int32_t w = in.Word();
        auto r = std::make_unique<KpatRectangle>(KgeoRectangle(c, w, in.Word(), in.Word() / 1e6));
        r->penWidth = in.Word();
        return r;
    }
    case 17: {
        auto f = std::make_unique<KpatFillet>();
        f->start = in.Point();
        f->direction = in.Point();
        f->option = in.Byte() & 3;
        f->tipRadius = in.Word();
        f->length = in.Word();
        f->width = in.Word();
        return f;
    }
    case 18: {
        const KgeoPoint c = in.Point();
        const KgeoPoint d = in.Point();
        const std::int32_t w = in.Word();
        const std::int32_t h = in.Word();
        return std::make_unique<KpatSquareHole>(c, KgeoEVector(d), w, h, in.Word());
    }
    case 19: return Land<KpatThrmRndLand>(in);
    case 20: return Land<KpatThrmSqrLand>(in);
    case 21: {
        const KgeoPoint c = in.Point();
        const std::int32_t r = in.Word();
        const KgeoPoint p = in.Point();
        return std::make_unique<KpatTanArc>(c, r, p, in.Point(), in.Word());
    }
    // Kinds 22 and 23 make a polygon as case 14 does, but read no pen width, so it keeps the value
    // its constructor gave it.
    default: {
        const std::vector<KpatVertex> r = Records(in);
        auto p = std::make_unique<KpatPolygon>(r.data(), static_cast<int>(r.size()));
        return p;
    }
    }
}

// Both bounds are inclusive. The trap ends the process at once, which the fuzzer records as a
// crash for the current input; unlike assert, it also works when NDEBUG is defined.
void Check(int value, int low, int high)
{
    if (value < low || value > high)
        __builtin_trap();
}

}  // namespace

// The fuzzer calls this repeatedly in one process. An empty input is still a full run: missing
// bytes read as 0, so both figures become case 0 arcs with zero fields.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    const std::unique_ptr<KgeoFigure> a = Figure(in);
    const std::unique_ptr<KgeoFigure> b = Figure(in);
    // Must be read after both figures, since its place in the input depends on how many bytes they
    // used. The remainder keeps it within 99999 of zero.
    const std::int32_t clearance = in.Word() % 100000;
    // The pairs hold plain pointers; a and b keep ownership throughout. The second pass swaps the
    // roles, so each figure also supplies the probes. The answers of the two orders are checked
    // for range only, not compared with each other.
    for (const auto& [x, y] : {std::pair{a.get(), b.get()}, std::pair{b.get(), a.get()}}) {
        Check(KpatFiguresCross(*x, *y), 0, 1);
        Check(KpatTouchFigures(*x, *y), 0, 1);
        // The point, line and box probes are derived from x itself, which ties them to the
        // figure's extreme coordinates without using more input bytes.
        KgeoBoxRep box;
        x->BoundingBox(&box);
        KgeoPoint p;
        x->ReferencePoint(&p);
        Check(KpatClearancePointFigure(p, *y, clearance), 0, 4);
        Check(KpatClearanceLineFigure(KgeoLine(box.First(), box.Second()), *y, clearance), 0, 4);
        Check(KpatClearanceBoxFigure(KgeoBox(box), *y, clearance), 0, 4);
        // This comparison has one code fewer than the clearance calls above, so an answer of 4
        // traps here.
        Check(KpatCompareClearanceBoxFigure(KgeoBox(box), *y, clearance), 0, 3);
    }
    // The error stack outlives this call, so entries left by one input would otherwise carry over
    // into the next.
    KErrorStack::Clear();
    return 0;
}
