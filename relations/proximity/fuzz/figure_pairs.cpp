// Fuzz target for the proximity relations: two figures of any kind decoded from raw bytes (coordinates,
// radii, widths and counts anywhere in the 32-bit range; board polygons, polylines and surfaces as raw
// 16-byte vertex records with any header), and every relation asked of the pair in both orders: nearest
// points, distance, containment and the point entries. A relation must answer (a distance of 0 or more,
// 0x7fffffff or -1; containment 1 or 0) without a crash, a hang or undefined behaviour.
//
// Input bytes, per figure: a kind byte (modulo 24), then the kind's fields as big-endian 32-bit words
// (angles as thousandths of a radian; counts bounded: at most 8 points or 12 records, 2 windows).
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_thrm_rnd_land.h"
#include "pattern/kpat_thrm_sqr_land.h"
#include "relations/proximity/kpat_figure_contains.h"
#include "relations/proximity/kpat_figure_distance.h"
#include "relations/proximity/kpat_nearest_points.h"
#include "testing/fuzz_bytes.h"

namespace {

using Reader = TstFuzzBytes;

// Builds two figures one after the other from a single reader, so the second figure's bytes begin
// where the first one's end, then passes the pair to the relations and traps on an answer outside
// the allowed codes. The order of the reads is the input format: moving, adding or dropping a read
// changes what every later byte of a stored input means. Field values are mostly taken as they
// come, so negative sizes and empty point lists reach the figures too. The two orders of a pair
// are each checked for range, but their answers are not compared.
double Angle(Reader& r) { return static_cast<std::int16_t>(r.Word() & 0xffff) / 1000.0; }
// Gives 0 to most inclusive: with most = 8, a byte of 8 gives 8 and a byte of 9 wraps to 0. Zero
// is a wanted result, since it makes empty figures.
int Count(Reader& r, int most) { return r.Byte() % (most + 1); }

int Records(Reader& r, KpatVertex* out)
{
    // The limit of 12 must not exceed the size of the records array in Decode, which is the buffer
    // passed as out.
    const int n = Count(r, 12);
    for (int i = 0; i < n; ++i)
        out[i] = r.Vertex();
    return n;
}

// Both thermal land kinds share this reader, so Land must have all the fields set here. Nothing
// relates inner to radius, so the inner size may be the larger one.
template <typename Land>
std::unique_ptr<KgeoFigure> MakeLand(Reader& r)
{
    auto land = std::make_unique<Land>();
    land->centre = r.Point();
    land->radius = r.Word();
    land->inner = r.Word();
    land->spokeWidth = r.Word();
    // The spoke count goes through BoundSpokeCount instead of being stored raw like the sizes
    // above.
    land->spokeCount = KpatThermalLand::BoundSpokeCount(r.Word());
    // Only the low 16 bits of the word are kept, as a signed value: 40000 becomes -25536.
    land->spokeAngle = static_cast<std::int16_t>(r.Word());
    return land;
}

std::unique_ptr<KgeoFigure> Decode(Reader& r)
{
    // The returned figure outlives these buffers, and records is refilled for each window of a
    // surface, so a figure must not depend on pointers into them. The size 8 matches the limit
    // given to Count for kinds 7 and 8.
    KgeoPoint points[8];
    KpatVertex records[12];
    switch (r.Byte() % 24) {
    case 0: {
        const KgeoPoint c = r.Point();
        const std::int32_t radius = r.Word();
        // Declarators are evaluated from left to right, so a0 is read before a1; as two arguments
        // of one call, their order would be left to the compiler.
        const double a0 = Angle(r), a1 = Angle(r);
        return std::make_unique<KgeoArc>(c, radius, a0, a1, static_cast<std::uint16_t>(r.Byte() & 7));
    }
    case 1: { const KgeoPoint p = r.Point(), q = r.Point(); return std::make_unique<KgeoBox>(p, q); }
    case 2: { const KgeoPoint c = r.Point(); return std::make_unique<KgeoCircle>(c, r.Word()); }
    case 3: return std::make_unique<KgeoDot>(r.Point());
    // The centre and the first size are read beforehand, which leaves a single read inside the
    // call.
    case 4: { const KgeoPoint c = r.Point(); const int o = r.Word(); return std::make_unique<KgeoDonut>(c, o, r.Word()); }
    case 5: { const KgeoPoint p = r.Point(), q = r.Point(); return std::make_unique<KgeoLine>(p, q); }
    case 6: { const KgeoPoint p = r.Point(), q = r.Point(); return std::make_unique<KgeoOblong>(p, q, r.Word()); }
    case 7:
    case 8: {
        // The kind is asked for again before any further read, while the last byte is still the
        // kind byte.
        const bool closed = r.Last() % 24 == 8;
        const int n = Count(r, 8);
        for (int i = 0; i < n; ++i)
            points[i] = r.Point();
        if (closed)
            return std::make_unique<KgeoPolygon>(points, n);
        return std::make_unique<KgeoPolyline>(points, n);
    }
    case 9:
    case 10: {
        const bool oval = r.Last() % 24 == 10;
        const KgeoPoint c = r.Point();
        const int w = r.Word(), h = r.Word();
        const double a = Angle(r);
        if (oval)
            return std::make_unique<KgeoOval>(c, w, h, a);
        return std::make_unique<KgeoRectangle>(c, w, h, a);
    }
    case 11: {
        const KgeoPoint c = r.Point();
        const std::int32_t radius = r.Word();
        const double a0 = Angle(r), a1 = Angle(r);
        // Only the lowest flag bit is kept here, while the plain arc of kind 0 keeps three.
        const KgeoArc arc(c, radius, a0, a1, static_cast<std::uint16_t>(r.Byte() & 1));
        const int w1 = r.Word();
        return std::make_unique<KpatArc>(arc, w1, r.Word());
    }
    case 12: { const KgeoPoint p = r.Point(), q = r.Point(); return std::make_unique<KpatLine>(p, q, r.Word(), 0); }
    case 13: {
        const int n = Records(r, records);
        auto p = std::make_unique<KpatPolyline>(records, n);
        p->flags = static_cast<std::uint16_t>(r.Byte());
        return p;
    }
    case 14: {
        const int n = Records(r, records);
        auto p = std::make_unique<KpatPolygon>(records, n);
        p->penWidth = r.Word();
        return p;
    }
    case 15: {
        const int n = Records(r, records);
        auto s = std::make_unique<KpatSurface>(records, n);
        s->penWidth = r.Word();
        // Runs zero to two times. The windows are not fitted to the outline, so they may lie
        // outside it, overlap or have no records.
        for (int w = Count(r, 2); w > 0; --w) {
            const int m = Records(r, records);
            s->AddNewWindow(records, m);
        }
        return s;
    }
    case 16: {
        const KgeoPoint c = r.Point();
        const int w = r.Word(), h = r.Word();
        auto rect = std::make_unique<KpatRectangle>(KgeoRectangle(c, w, h, Angle(r)));
        rect->penWidth = r.Word();
        return rect;
    }
    case 17: {
        const KgeoPoint c = r.Point();
        const KgeoEVector d = KgeoEVector::FromComponents(r.Word(), r.Word());
        const int w = r.Word(), h = r.Word();
        return std::make_unique<KpatSquareHole>(c, d, w, h, r.Word());
    }
    case 18: return MakeLand<KpatThrmRndLand>(r);
    case 19: return MakeLand<KpatThrmSqrLand>(r);
    case 20:
    case 21: {
        const bool omitted = r.Last() % 24 == 21;
        const KgeoPoint corner = r.Point();
        const int radius = r.Word();
        const KgeoPoint previous = r.Point(), next = r.Point();
        const int width = r.Word();
        if (omitted)
            return std::make_unique<KpatOmitTanArc>(corner, radius, previous, next, width);
        return std::make_unique<KpatTanArc>(corner, radius, previous, next, width);
    }
    case 22: {
        auto f = std::make_unique<KpatFillet>();
        f->start = r.Point();
        f->direction = r.Point();
        f->tipRadius = r.Word();
        f->length = r.Word();
        f->width = r.Word();
        // Masking gives options 0 to 3.
        f->option = r.Byte() & 3;
        return f;
    }
    // The modulus leaves only 23 for this branch, which makes a box as kind 1 does. A new kind
    // needs both its own case and a larger modulus.
    default: return std::make_unique<KgeoBox>(r.Point(), r.Point());
    }
}

void CheckDistance(int d)
{
    // One lower bound is enough: -1 and up are accepted, and 0x7fffffff is the largest 32-bit int,
    // so there is nothing above it to reject. A result of -2 traps, which stops the run and marks
    // the input as failing.
    if (d < -1)
        __builtin_trap();
}

void CheckTruth(int v)
{
    if (v != 0 && v != 1)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader r{data, size};
    const std::unique_ptr<KgeoFigure> a = Decode(r);
    const std::unique_ptr<KgeoFigure> b = Decode(r);
    // The pair is reused by the calls below and its points are not checked, only the returned
    // distances.
    KgeoPointPair pair{};
    CheckDistance(KpatNearestPoints(*a, *b, &pair));
    CheckDistance(KpatNearestPoints(*b, *a, &pair));
    CheckDistance(KpatFigureDistance(*a, *b));
    CheckDistance(KpatFigureDistance(*b, *a));
    CheckTruth(KpatFigureContains(*a, *b));
    CheckTruth(KpatFigureContains(*b, *a));
    KgeoPoint p{0, 0};
    // The point entries get a point taken from the first figure, so it varies with the input; p
    // starts at the origin and so has a defined value before the call.
    a->ReferencePoint(&p);
    CheckDistance(KpatNearestPointsPointFigure(p, *b, &pair));
    CheckDistance(KpatDotDistance(KgeoDot(p), *b));
    return 0;
}
