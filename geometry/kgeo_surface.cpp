// The surface and its windows: the window chain and its storage, transforms that carry the windows
// along, and area, containment and nearest points with the holes.
#include "geometry/kgeo_surface.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_status.h"

// The owner has to be noted here, since the KRing base is destroyed after this body and operator
// delete can no longer ask the window. A window unlinked before its destructor runs notes null, so
// an explicit destructor call leaves no stale surface behind.
KgeoWindow::~KgeoWindow()
{
    freeingSurface_ = Surface();   // read by operator delete, which runs after the window left the chain
}

KgeoSurface* KgeoWindow::Surface() const
{
    // The cast relies on windows being linked only into the chain of a KgeoSurface; any other kind
    // of KChain as owner would break it.
    return static_cast<KgeoSurface*>(Owner());
}

void* KgeoWindow::operator new(std::size_t size)
{
    void* block = std::malloc(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void KgeoWindow::operator delete(void* block)
{
    // The note is taken and cleared in one go, so that it cannot steer the delete of a later
    // window. Being thread-local, it is not disturbed by deletes on other threads.
    KgeoSurface* surface = freeingSurface_;
    freeingSurface_ = nullptr;
    if (surface)
        surface->Free(block);
    else
        std::free(block);
}

KgeoFigure* KgeoWindow::Clone() const
{
    void* block = Alloc(sizeof(KgeoWindow));
    // A failed allocation answers null here and does not throw.
    return block ? new (block) KgeoWindow(*this) : nullptr;
}

int KgeoWindow::TypeCode() const { return KgeoTypeWindow; }

void* KgeoCallAlloc(std::size_t size, const KgeoFigure& figure)
{
    return figure.Alloc(size);
}

void KgeoFreeWithOwner(void* windowBlock, const KgeoSurface& surface)
{
    surface.Free(windowBlock);
}

// The chain base starts empty because a window can be linked into one surface only; the windows
// are then copied one by one into blocks of the new surface.
KgeoSurface::KgeoSurface(const KgeoSurface& other) : KgeoPolygon(other), KChain()
{
    CopyWindowsFrom(other);
}

KgeoSurface& KgeoSurface::operator=(const KgeoSurface& other)
{
    // Without this test, assigning a surface to itself would destroy its windows before they could
    // be copied.
    if (this == &other)
        return *this;
    KgeoPolyPoints::operator=(other);
    RemoveWindows();
    CopyWindowsFrom(other);
    return *this;
}

KgeoSurface::~KgeoSurface()
{
    // The windows must go while the KChain base still exists, because they are found and unlinked
    // through it.
    RemoveWindows();
}

KgeoWindow* KgeoSurface::AddWindow(const KgeoPolyPoints& points)
{
    void* block = KgeoCallAlloc(sizeof(KgeoWindow), *this);
    if (!block) {
        KReportSevereError(KgeoStatusNoMemory);
        return nullptr;
    }
    KgeoWindow* window = new (block) KgeoWindow(points);
    // A constructor cannot return a failure, so the number of points shows whether the copy
    // worked. The window was built in place, so its destructor and the release of its block are
    // two separate steps.
    if (window->PointCount() != points.PointCount()) {   // its points could not be copied (772 posted)
        window->~KgeoWindow();
        KgeoFreeWithOwner(block, *this);
        return nullptr;
    }
    // Linking comes last, so the chain never holds a window whose points are incomplete.
    KChain::Append(window);
    return window;
}

void KgeoSurface::CopyWindowsFrom(const KgeoSurface& other)
{
    for (KgeoWindow* w = other.FirstWindow(); w; w = other.NextWindow(w))
        AddWindow(*w);
}

int KgeoSurface::RemoveWindows()
{
    // Starts again from the head each time, because a removed window no longer leads to the next
    // one. Removal comes before destruction so that the destructor finds no owner.
    while (KRing* head = First()) {
        Remove(head);
        // KRing is the second base of KgeoWindow, so the ring pointer lies inside the block. The
        // cast moves it back to the start of the window, which is the address Free needs.
        KgeoWindow* window = static_cast<KgeoWindow*>(head);
        window->~KgeoWindow();
        Free(window);
    }
    return 1;
}

KgeoWindow* KgeoSurface::FirstWindow() const
{
    return static_cast<KgeoWindow*>(First());
}

KgeoWindow* KgeoSurface::NextWindow(const KgeoWindow* window) const
{
    // The walk ends by comparing with Last(), not at a null link, so the window passed in must
    // belong to this surface.
    return window == Last() ? nullptr : static_cast<KgeoWindow*>(window->Next());
}

// Applies an operation to the outline and then to each window. If it fails on the outline, the
// answer is 0 and the windows stay where they are; the results for the windows are not looked at.
template <typename Op>
int KgeoSurface::ApplyToAll(Op op)
{
    if (!op(static_cast<KgeoPolygon&>(*this)))
        return 0;
    for (KgeoWindow* w = FirstWindow(); w; w = NextWindow(w))
        op(static_cast<KgeoPolygon&>(*w));
    return 1;
}

int KgeoSurface::Rotate(double angle, const KgeoPoint& centre)
{
    // The qualified call is essential: a virtual Rotate on the outline, which is this surface,
    // would come back here without end. The other transforms that use ApplyToAll do the same.
    return ApplyToAll([&](KgeoPolygon& p) { return p.KgeoFigure::Rotate(angle, centre); });
}

void KgeoSurface::Transform(const KgeoAffine& t)
{
    KgeoPolyPoints::Transform(t);
    for (KgeoWindow* w = FirstWindow(); w; w = NextWindow(w))
        w->Transform(t);
}

int KgeoSurface::Move(const KgeoPoint& offset)
{
    return ApplyToAll([&](KgeoPolygon& p) { return p.KgeoFigure::Move(offset); });
}

int KgeoSurface::MoveTo(const KgeoPoint& target)
{
    KgeoPoint reference{0, 0};
    KgeoPolyPoints::ReferencePoint(&reference);
    // The offset is taken from the outline alone and then applied to everything, so the windows
    // keep their place in it: reference (10,20) and target (15,18) move all by (5,-2).
    return Move(target - reference);
}

int KgeoSurface::MirrorPoint(const KgeoPoint& c)
{
    return ApplyToAll([&](KgeoPolygon& p) { return p.KgeoFigure::MirrorPoint(c); });
}

int KgeoSurface::MirrorX(const KgeoPoint& c)
{
    return ApplyToAll([&](KgeoPolygon& p) { return p.KgeoFigure::MirrorX(c); });
}

int KgeoSurface::MirrorY(const KgeoPoint& c)
{
    return ApplyToAll([&](KgeoPolygon& p) { return p.KgeoFigure::MirrorY(c); });
}

int KgeoSurface::Scale(double factor, const KgeoPoint& centre)
{
    return ApplyToAll([&](KgeoPolygon& p) { return p.KgeoFigure::Scale(factor, centre); });
}

KgeoFigure* KgeoSurface::Clone() const { return new KgeoSurface(*this); }

// Presumes windows that lie inside the outline and do not overlap: an outline of 10000 with holes
// of 200 and 300 gives 9500.
double KgeoSurface::Area() const
{
    double area = KgeoPolygon::Area();
    for (KgeoWindow* w = FirstWindow(); w; w = NextWindow(w))
        area -= w->Area();
    return area;
}

int KgeoSurface::ContainsPolyline(const KgeoPoint* points, int count) const
{
    // Stops at the first point that is outside or in a hole; a count of 0 answers 1.
    for (int i = 0; i < count; ++i) {
        if (!ContainsPoint(points[i]))
            return 0;
    }
    return 1;
}

int KgeoSurface::ContainsPoint(const KgeoPoint& p) const
{
    if (!KgeoPolygon::ContainsPoint(p))
        return 0;
    for (KgeoWindow* w = FirstWindow(); w; w = NextWindow(w)) {
        if (w->ContainsPoint(p))
            return 0;
    }
    return 1;
}

namespace {

// A window's outline as a closed chain of segments (its closing edge included), for distances measured
// from inside the hole.
KgeoPolyline ClosedOutline(const KgeoWindow& window)
{
    KgeoPolyline chain(window.Points(), window.PointCount());
    // A polyline has no closing edge of its own, so a triangle of three points would measure only
    // two sides. Repeating the first point adds the third, unless the list is already closed.
    if (window.PointCount() > 1 && window.Points()[0] != window.Points()[window.PointCount() - 1])
        chain.Append(window.Points()[0]);
    return chain;
}

}  // namespace

int KgeoSurface::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    const int d = KgeoPolygon::NearestToPoint(p, nearest);
    // Only a distance of 0, a point within the filled outline, needs a look at the windows. Inside
    // a hole the nearest material is the hole's edge, so the first window holding the point
    // replaces the answer.
    if (d != 0)
        return d;
    for (KgeoWindow* w = FirstWindow(); w; w = NextWindow(w)) {
        if (w->ContainsPoint(p))
            return ClosedOutline(*w).NearestToPoint(p, nearest);
    }
    return 0;
}

int KgeoSurface::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    const int r = KgeoPolygon::NearestToPolyline(points, count, pair);
    if (r != 0)
        return r;
    for (KgeoWindow* w = FirstWindow(); w; w = NextWindow(w)) {
        // Each window writes to scratch, so windows that the polyline does not meet leave the
        // outline's pair intact.
        KgeoBoxRep scratch;
        if (w->NearestToPolyline(points, count, &scratch) != 0)
            continue;
        // A polyline wholly within the hole is measured to the hole's edge, since the filled
        // window itself would answer 0.
        if (w->ContainsPolyline(points, count))
            return ClosedOutline(*w).NearestToPolyline(points, count, pair);
        *pair = scratch;
        return 0;
    }
    return 0;
}

int KgeoSurface::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    // Going through the nearest pair gives distances the same treatment of holes without repeating
    // it.
    return KgeoDistanceToPolylineViaNearest(*this, points, count);
}

int KgeoSurface::DistanceToPoint(const KgeoPoint& p) const
{
    return KgeoDistanceViaNearest(*this, p);
}

int KgeoSurface::TypeCode() const { return KgeoTypeSurface; }
