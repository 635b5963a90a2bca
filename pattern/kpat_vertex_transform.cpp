// Transforms of vertex-record arrays: point records through the generic point transforms, arc triples as
// arcs, fillet sizes as lengths; and the process-wide switch of the tangent-arc repair.
#include "pattern/kpat_vertex_transform.h"

#include <cmath>
#include <span>

#include "foundation/k_config.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_figure.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_vertex.h"

namespace {

// Repair switch: 0 not read yet, 1 off, 2 on.
int repairSetting = 0;

// Calls op(arc) on the arc of the triple at records[i] and writes it back: a plain arc with widths 0, or a
// board arc with its widths. False when the triple cannot be read (then it is left alone).
template <typename Op>
bool TransformArc(std::span<KpatVertex> records, std::size_t i, KpatArcWidths widths, Op op)
{
    const KpatVertexSpan view(records.data(), records.size());
    if (widths == KpatArcWidthsKept) {
        KpatArc arc;
        // After this answer ForEachRecord steps on by one record, so the two that follow are
        // judged by their own kind.
        if (!records[i].GetPatArc(arc, view))
            return false;
        op(arc);
        records[i].SetPatArc(arc);
        return true;
    }
    KgeoArc arc;
    if (!records[i].GetArc(arc, view))
        return false;
    op(arc);
    records[i].SetArc(arc);
    return true;
}

// Walks the records: points to onPoint, readable arc triples to onArc (stepping over the triple), fillet
// records to onFillet; everything else is passed over.
template <typename OnPoint, typename OnArc, typename OnFillet>
void ForEachRecord(KpatVertex* records, int count, OnPoint onPoint, OnArc onArc, OnFillet onFillet)
{
    const std::span<KpatVertex> all(records, static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < all.size();) {
        KpatVertex& r = all[i];
        // The bounds test makes sure the centre has its two followers. After a success the step of
        // 3 keeps the start and end records from being visited on their own and transformed a
        // second time.
        if (r.IsArcCentre() && i + 2 < all.size() && onArc(all, i)) {
            i += 3;
            continue;
        }
        // A fillet record holds sizes in x and y, so it is sorted out before the point test and
        // cannot be mapped as coordinates.
        if (r.IsFilletRecord())
            onFillet(r);
        else if (r.IsPoint())
            onPoint(r);
        ++i;
    }
}

void ApplyToPoint(KpatVertex& r, void (*fn)(KgeoPoint*, int, double, const KgeoPoint&), double value,
                  const KgeoPoint& centre)
{
    KgeoPoint p{r.x, r.y};
    fn(&p, 1, value, centre);
    r.x = p.x;
    r.y = p.y;
}

// A size word scaled by a factor, rounded; -1 (unset) stays.
std::int32_t ScaledSize(std::int32_t w, double f)
{
    // Scaling the unset mark would turn it into a size: -1 times 3 would be stored as -3.
    return w == -1 ? w : KgeoRound(f * w);
}

std::int32_t AffineSize(std::int32_t w, const KgeoAffine& t)
{
    return w == -1 ? w : t.ScaleLength(w);
}

}  // namespace

int KpatRotateVertices(KpatVertex* records, int count, double angle, const KgeoPoint& centre, KpatArcWidths widths,
                       bool* rightAngle)
{
    // This exit leaves *rightAngle unwritten, so a caller may read it only when the result is 1.
    if (records == nullptr || count < 1)
        return 0;
    const int degrees = KgeoClassifyAngle45(angle);
    if (rightAngle != nullptr)
        *rightAngle = degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
    // A turn of 0 returns before the walk, so the records stay exactly as they were; even arc
    // widths survive under KpatArcWidthsDropped.
    if (degrees == 0)
        return 1;
    ForEachRecord(
        records, count, [&](KpatVertex& r) { ApplyToPoint(r, KgeoRotatePoints, angle, centre); },
        [&](std::span<KpatVertex> all, std::size_t i) {
            return TransformArc(all, i, widths, [&](KgeoArc& a) { a.Rotate(angle, centre); });
        },
        [](KpatVertex&) {});
    return 1;
}

void KpatTransformVertices(KpatVertex* records, int count, const KgeoAffine& t, KpatArcWidths widths)
{
    if (records == nullptr)
        return;
    ForEachRecord(
        records, count,
        [&](KpatVertex& r) {
            const KgeoPoint p = t.Apply(KgeoPoint{r.x, r.y});
            r.x = p.x;
            r.y = p.y;
            // Unlike a rotation, an affine map can change lengths, so the corner radius kept in
            // the point's width has to follow.
            r.width = t.ScaleLength(r.width);
        },
        [&](std::span<KpatVertex> all, std::size_t i) {
            return TransformArc(all, i, widths, [&](KgeoArc& a) { a.Transform(t); });
        },
        [&](KpatVertex& r) {
            r.x = AffineSize(r.x, t);
            r.y = AffineSize(r.y, t);
            r.width = AffineSize(r.width, t);
        });
}

void KpatMoveVertices(KpatVertex* records, int count, const KgeoPoint& v)
{
    const std::span<KpatVertex> all(records, static_cast<std::size_t>(count > 0 ? count : 0));
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Goes record by record instead of through ForEachRecord, because a shift changes neither
        // sizes nor an arc's direction and no triple needs rebuilding. A centre record's x and y
        // hold the vector to the centre (see KpatReadArcTriple), not a position.
        if (all[i].IsPoint() || all[i].IsArcCentre())
            all[i].Move(v, all);
    }
}

void KpatMirrorVertices(KpatVertex* records, int count, const KgeoPoint& c, bool mirrorX, bool mirrorY,
                        KpatArcWidths widths)
{
    if (records == nullptr)
        return;
    ForEachRecord(
        records, count,
        [&](KpatVertex& r) {
            KgeoPoint p{r.x, r.y};
            KgeoMirrorPoints(&p, 1, c, mirrorX, mirrorY);
            r.x = p.x;
            r.y = p.y;
        },
        [&](std::span<KpatVertex> all, std::size_t i) {
            return TransformArc(all, i, widths, [&](KgeoArc& a) {
                // Both flags together make a half turn about c, which keeps the arc's direction,
                // while a single mirror reverses it. With neither flag the arc is unchanged but
                // still written back, which sets its widths to 0 under KpatArcWidthsDropped.
                if (mirrorX && mirrorY)
                    a.MirrorPoint(c);
                else if (mirrorX)
                    a.MirrorX(c);
                else if (mirrorY)
                    a.MirrorY(c);
            });
        },
        [](KpatVertex&) {});
}

void KpatScaleVertices(KpatVertex* records, int count, double factor, const KgeoPoint& centre, KpatArcWidths widths)
{
    if (records == nullptr)
        return;
    ForEachRecord(
        records, count,
        [&](KpatVertex& r) {
            ApplyToPoint(r, KgeoScalePoints, factor, centre);
            r.width = ScaledSize(r.width, factor);
        },
        [&](std::span<KpatVertex> all, std::size_t i) {
            return TransformArc(all, i, widths, [&](KgeoArc& a) {
                a.Scale(factor, centre);
                // Under KpatArcWidthsKept the object is a KpatArc and its two widths are scaled
                // here; otherwise it is a plain KgeoArc, the cast gives null and there are no
                // widths to scale.
                if (auto* wide = dynamic_cast<KpatArc*>(&a)) {
                    wide->startWidth = ScaledSize(wide->startWidth, factor);
                    wide->endWidth = ScaledSize(wide->endWidth, factor);
                }
            });
        },
        [&](KpatVertex& r) {
            r.x = ScaledSize(r.x, factor);
            r.y = ScaledSize(r.y, factor);
            r.width = ScaledSize(r.width, factor);
        });
}

bool KpatTangentArcRepairEnabled()
{
    // The answer is kept after the first call, so a later change of the variable has no effect
    // until KpatResetTangentArcRepairSetting puts 0 back.
    if (repairSetting == 0) {
        const char* value = KGetConfigVar("KHB_NO_REPAIR_TARC");
        // Only the presence of text counts: even the value 0 switches the repair off.
        repairSetting = value != nullptr && *value != '\0' ? 1 : 2;
    }
    return repairSetting == 2;
}

void KpatResetTangentArcRepairSetting()
{
    repairSetting = 0;
}
