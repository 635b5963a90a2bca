// Point lists: storage through the allocation hooks, insertion, comparison and the shared figure
// operations of polygons and polylines.
#include "geometry/kgeo_poly_points.h"

#include <cstring>
#include <limits>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_tolerance.h"

namespace {

// Bytes for n points; 0 for a count that cannot be allocated (negative or beyond the address range).
std::size_t BytesFor(std::int64_t n)
{
    // Dividing the limit instead of multiplying n keeps the test itself from overflowing. The
    // 64-bit parameter lets Insert pass count_ + 1 for any int count.
    if (n < 1 || static_cast<std::uint64_t>(n) > std::numeric_limits<std::size_t>::max() / sizeof(KgeoPoint))
        return 0;
    return static_cast<std::size_t>(n) * sizeof(KgeoPoint);
}

}  // namespace

// A count below 1 gives an empty list without an error. While this constructor runs, Alloc is the
// version of this class or its base, not an override further down.
KgeoPolyPoints::KgeoPolyPoints(int count)
{
    const std::size_t bytes = BytesFor(count);
    if (bytes == 0)
        return;
    points_ = static_cast<KgeoPoint*>(Alloc(bytes));
    if (!points_) {
        KReportSevereError(KgeoStatusNoMemory);
        return;
    }
    // The points start as (0, 0), and count_ is set only once the array exists.
    std::memset(static_cast<void*>(points_), 0, bytes);
    count_ = count;
}

KgeoPolyPoints::KgeoPolyPoints(const KgeoPoint* points, int count)
{
    CopyFrom(points, count);
}

KgeoPolyPoints::KgeoPolyPoints(const KgeoPolyPoints& other) : KgeoFigure(other)
{
    CopyFrom(other.points_, other.count_);
}

KgeoPolyPoints::~KgeoPolyPoints()
{
    if (points_)
        Free(points_);
}

// A null source or a count below 1 empties the list and counts as success.
bool KgeoPolyPoints::CopyFrom(const KgeoPoint* points, int count)
{
    if (!points || count < 1) {
        Release();
        count_ = 0;
        return true;
    }
    const std::size_t bytes = BytesFor(count);
    KgeoPoint* fresh = bytes ? static_cast<KgeoPoint*>(Alloc(bytes)) : nullptr;
    if (!fresh) {
        KReportSevereError(KgeoStatusNoMemory);
        return false;
    }
    // Copying before the old array is freed lets the source lie in this very list, and a failed
    // allocation leaves the old contents in place.
    std::memcpy(static_cast<void*>(fresh), points, bytes);
    Release();
    points_ = fresh;
    count_ = count;
    return true;
}

KgeoPolyPoints& KgeoPolyPoints::operator=(const KgeoPolyPoints& other)
{
    if (this == &other)
        return *this;
    // count_ is the only record of the room available. A list cut from 10 points to 4 by
    // assignment therefore allocates again when 7 are assigned later. The null test covers a
    // released list, whose count is still set.
    if (count_ < other.count_ || !points_) {
        CopyFrom(other.points_, other.count_);
    } else {
        if (other.count_ > 0)
            std::memcpy(static_cast<void*>(points_), other.points_, BytesFor(other.count_));
        count_ = other.count_;
    }
    return *this;
}

// Leaves count_ alone, so a caller that goes on using the list must set the count or the array
// itself.
void KgeoPolyPoints::Release()
{
    if (points_)
        Free(points_);
    points_ = nullptr;
}

int KgeoPolyPoints::Insert(const KgeoPoint& point, int index)
{
    if (index < 0 || index > count_) {
        KReportError(KgeoStatusBadInsertIndex);
        return 0;
    }
    const std::size_t bytes = BytesFor(std::int64_t{count_} + 1);
    // The limit on count_ protects the increment at the end, which would otherwise overflow.
    KgeoPoint* fresh = bytes && count_ < std::numeric_limits<int>::max() ? static_cast<KgeoPoint*>(Alloc(bytes)) : nullptr;
    if (!fresh) {
        KReportSevereError(KgeoStatusNoMemory);
        return 0;
    }
    // Skipped at index 0, where the list may be empty and points_ null.
    if (index > 0)
        std::memcpy(static_cast<void*>(fresh), points_, BytesFor(index));
    // The old array is still alive here, so point may refer to an element of this list. With 5
    // points and index 2, points 0 and 1 keep their places, the new one becomes 2 and the old 2 to
    // 4 move to 3 to 5.
    fresh[index] = point;
    if (count_ > index)
        std::memcpy(static_cast<void*>(fresh + index + 1), points_ + index, BytesFor(count_ - index));
    Release();
    points_ = fresh;
    ++count_;
    return 1;
}

int KgeoPolyPoints::Append(const KgeoPoint& point)
{
    // count_ has already grown when the second use is evaluated, so count_ - 1 is the new point.
    return Insert(point, count_) ? count_ - 1 : -1;
}

// Compares position by position: the same outline started at another vertex is not equal.
int KgeoPolyPoints::EqualPoints(const KgeoPolyPoints& other) const
{
    if (count_ != other.count_)
        return 0;
    const int t = KgeoGetTolerance();
    for (int i = count_ - 1; i >= 0; --i) {
        if (!points_[i].IsNear(other.points_[i], t))
            return 0;
    }
    return 1;
}

void KgeoPolyPoints::Transform(const KgeoAffine& t)
{
    for (int i = 0; i < count_ && points_; ++i)
        t.Apply(&points_[i], points_[i]);
}

KgeoPoint* KgeoPolyPoints::ReferencePoint(KgeoPoint* out) const
{
    KgeoBoxRep box;
    BoundingBox(&box);
    *out = box.Centre();
    return out;
}

KgeoBoxRep* KgeoPolyPoints::BoundingBox(KgeoBoxRep* out) const
{
    if (!points_ || count_ < 1)
        return out;
    // Starts from the first point alone, so whatever out held before is replaced, not merged.
    out->SetCorners(points_[0], points_[0]);
    for (int i = 1; i < count_; ++i)
        out->IncludePoint(points_[i]);
    return out;
}

KgeoFigure* KgeoPolyPoints::Clone() const { return new KgeoPolyPoints(*this); }

int KgeoPolyPoints::IsEqual(const KgeoFigure& other) const
{
    // Equal type codes are what justifies the cast below; a polygon and a polyline with the same
    // points are never equal.
    if (other.TypeCode() != TypeCode())
        return 0;
    return EqualPoints(static_cast<const KgeoPolyPoints&>(other));
}

// A released list keeps its count but answers 0 here, which stops loops bounded by this value from
// touching a null array.
int KgeoPolyPoints::PointCount() const { return points_ ? count_ : 0; }
const KgeoPoint* KgeoPolyPoints::Points() const { return points_; }
