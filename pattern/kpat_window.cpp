// The surface window: construction in its home's heap, storage routed through the home, and the block's
// return to the home when the window is deleted.
#include "pattern/kpat_window.h"

#include <new>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_poly_points.h"
#include "pattern/kpat_surface.h"

namespace {

// The flags of a window whose repairs and orientation are all known (a box or circle window).
constexpr std::int32_t kFullyRepaired = 0x00FF;

}  // namespace

KpatWindow::KpatWindow(const KpatSurface* home) : home_(home) {}

KpatWindow::KpatWindow(const KgeoPoint* points, int count, const KpatSurface* home) : home_(home)
{
    const KpatPolygon outline(points, count);
    AssignRecords(outline.Records(), outline.Capacity());
}

KpatWindow::KpatWindow(const KpatVertex* records, int count, const KpatSurface* home) : home_(home)
{
    AssignRecords(records, count);
}

KpatWindow::KpatWindow(const KgeoPolyPoints& points, const KpatSurface* home)
    : KpatWindow(points.Points(), points.PointCount(), home)
{
}

KpatWindow::KpatWindow(const KgeoBox& box, const KpatSurface* home) : home_(home)
{
    const KgeoPoint corners[4] = {{box.x2, box.y2}, {box.x1, box.y2}, {box.x1, box.y1}, {box.x2, box.y1}};
    const KpatPolygon outline(corners, 4);
    if (AssignRecords(outline.Records(), 4))
        flags = kFullyRepaired;
}

KpatWindow::KpatWindow(const KgeoCircle& circle, const KpatSurface* home) : home_(home)
{
    KpatVertex triple[3];
    triple[0].SetArc(KgeoArc(circle.centre, circle.radius, 0.0, 0.0, 0));
    if (AssignRecords(triple, 3))
        flags = kFullyRepaired;
}

KpatWindow::KpatWindow(const KpatPolygon& polygon, const KpatSurface* home) : home_(home)
{
    Assign(polygon);
    flags &= ~OrientationKnown;
}

KpatWindow::KpatWindow(const KpatWindow& other) : KpatWindow(other, other.home_) {}

KpatWindow::KpatWindow(const KpatWindow& other, const KpatSurface* home) : KpatPolygon(), KRing(), home_(home)
{
    Assign(other);
}

KpatWindow::KpatWindow(const KpatPolygon& polygon, KpatVertex** buffer, const KpatSurface* home)
    : KpatPolygon(polygon, buffer), home_(home), inTable_(true)
{
}

KpatWindow::KpatWindow(const KpatWindow& other, KgeoFigureStore& store)
    : KpatPolygon(other, store), home_(nullptr), inTable_(true)
{
}

KpatWindow::~KpatWindow()
{
    FreeRecords();          // through the home, while this class's Free is still in effect
    Unlink();
    freeingHome_ = home_;   // read by operator delete, which runs right after the destructor
}

KpatSurface* KpatWindow::Surface() const
{
    return static_cast<KpatSurface*>(Owner());
}

KgeoFigure* KpatWindow::Clone() const
{
    return home_ != nullptr ? home_->NewWindow(*this) : new KpatWindow(*this);
}

KgeoFigure* KpatWindow::CopyInto(KgeoFigureStore&) const
{
    return nullptr;
}

int KpatWindow::TypeCode() const
{
    return KgeoTypePatWindow;
}

void* KpatWindow::Alloc(std::size_t size) const
{
    return home_ != nullptr ? home_->Alloc(size) : KgeoFigure::Alloc(size);
}

void* KpatWindow::Realloc(void* block, std::size_t size) const
{
    return home_ != nullptr ? home_->Realloc(block, size) : KgeoFigure::Realloc(block, size);
}

void KpatWindow::Free(void* block) const
{
    if (home_ != nullptr)
        home_->Free(block);
    else
        KgeoFigure::Free(block);
}

// Kept out of line: inlined, the compiler pairs the global allocation it sees with this class's delete and
// warns of a mismatch that is not there (the two are this class's own pair).
__attribute__((noinline)) void* KpatWindow::operator new(std::size_t size)
{
    return ::operator new(size);
}

void KpatWindow::operator delete(void* block)
{
    const KpatSurface* home = freeingHome_;
    freeingHome_ = nullptr;
    if (home != nullptr)
        home->Free(block);
    else
        ::operator delete(block);
}
