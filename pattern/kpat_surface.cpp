// The board surface: construction, the window chain and its storage, assignment and the painting angle.
#include "pattern/kpat_surface.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_figure_store.h"
#include "geometry/kgeo_poly_points.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_surface.h"

namespace {

// Given to outlines built in their final form, the four box corners or one whole circle. It
// includes the orientation bit 0x10, so a later Repair takes these steps as done.
constexpr std::int32_t kFullyRepaired = 0x00FF;

}  // namespace

void* KpatAllocWindow(std::size_t size, const KpatSurface& surface)
{
    void* block = surface.Alloc(size);
    if (block == nullptr)
        KReportSevereError(KgeoStatusNoMemory);
    return block;
}

KpatSurface::KpatSurface(const KgeoPoint* points, int count) : KpatPolygon(points, count) {}

KpatSurface::KpatSurface(const KpatVertex* records, int count) : KpatPolygon(records, count) {}

KpatSurface::KpatSurface(const KgeoFigure& box)
{
    KgeoBoxRep rep;
    box.BoundingBox(&rep);
    const KpatPolygon outline{KgeoBox(rep)};
    // The flags are set only once the records have been taken over; otherwise an outline that was
    // never stored would count as repaired.
    if (AssignRecords(outline.Records(), outline.Capacity()))
        flags = kFullyRepaired;
}

KpatSurface::KpatSurface(const KgeoCircle& circle) : KpatPolygon(circle)
{
    flags = kFullyRepaired;
}

KpatSurface::KpatSurface(const KgeoPolyPoints& points) : KpatPolygon(points) {}

KpatSurface::KpatSurface(const KpatPolygon& polygon) : KpatPolygon(polygon)
{
    // With the bit cleared, a later Repair with the orientation bit works on the outline instead
    // of taking it as done.
    flags &= ~OrientationKnown;
}

KpatSurface::KpatSurface(const KgeoSurface& surface) : KpatPolygon(static_cast<const KgeoPolyPoints&>(surface))
{
    for (KgeoWindow* w = surface.FirstWindow(); w != nullptr; w = surface.NextWindow(w))
        AddNewWindow(static_cast<const KgeoPolyPoints&>(*w));
    flags = 0;
}

// The chain starts empty and gets windows of its own; copying its links would leave two surfaces
// owning the same windows.
KpatSurface::KpatSurface(const KpatSurface& other)
    : KpatPolygon(other), KChain(), paintWord(other.paintWord), paintWidth(other.paintWidth),
      paintDirection(other.paintDirection)
{
    CopyWindowsFrom(other);
    // Set after the windows, because AddWindow clears NoPenOutline and the copy would otherwise
    // lose that flag.
    flags = other.flags;
}

KpatSurface::~KpatSurface()
{
    // Empties the chain before the base destructors run: the chain would delete windows still
    // linked, which is wrong for those living in a table or store.
    Clear();
}

KgeoFigure* KpatSurface::Clone() const
{
    return new KpatSurface(*this);
}

// The surface itself also lies in the store's block, so the result must not be deleted.
KgeoFigure* KpatSurface::CopyInto(KgeoFigureStore& store) const
{
    return new (store.Allocate(sizeof(KpatSurface))) KpatSurface(*this, store);
}

KpatSurface::KpatSurface(const KpatSurface& other, KgeoFigureStore& store)
    : KpatPolygon(other, store), KChain(), paintWord(other.paintWord), paintWidth(other.paintWidth),
      paintDirection(other.paintDirection)
{
    try {
        for (KpatWindow* w = other.FirstWindow(); w != nullptr; w = other.NextWindow(w))
            AddWindow(new (store.Allocate(sizeof(KpatWindow))) KpatWindow(*w, store));
    } catch (...) {
        // When a constructor throws, this class's destructor does not run but those of its
        // finished bases do, so the windows linked so far must be removed here.
        FreeWindows();   // the chain would delete them, and their blocks are the store's
        throw;
    }
    flags = other.flags;
}

int KpatSurface::TypeCode() const
{
    return KgeoTypePatSurface;
}

KpatWindow* KpatSurface::AddWindow(KpatWindow* window)
{
    if (window == nullptr || KChain::Append(window) == nullptr)
        return nullptr;
    flags &= ~NoPenOutline;
    return window;
}

KpatWindow* KpatSurface::FirstWindow() const
{
    return static_cast<KpatWindow*>(First());
}

KpatWindow* KpatSurface::NextWindow(const KpatWindow* window) const
{
    // The end is found by comparison with Last, not by a null link, so the window must belong to
    // this surface's chain.
    return window == Last() ? nullptr : static_cast<KpatWindow*>(window->Next());
}

void KpatSurface::DeleteWindow(KpatWindow* window)
{
    if (window != nullptr && window->InTable())
        window->~KpatWindow();   // unlinks it; the table is given back as a whole
    else
        delete window;           // unlinks it; its block goes back to its home (KpatWindow::operator delete)
}

void KpatSurface::FreeWindows()
{
    // First is read anew each time because the window just destroyed can no longer be asked for
    // its successor. The loop ends because destruction unlinks the window.
    while (KRing* head = First())
        DeleteWindow(static_cast<KpatWindow*>(head));
}

void KpatSurface::Clear()
{
    FreeWindows();
    FreeRecords();
}

void KpatSurface::CopyWindowsFrom(const KpatSurface& other)
{
    // The new windows come from this surface's Alloc, whatever the home of the source's. One whose
    // block cannot be allocated is left out and the walk goes on.
    for (KpatWindow* w = other.FirstWindow(); w != nullptr; w = other.NextWindow(w))
        AddNewWindow(static_cast<const KpatWindow&>(*w));
}

KpatSurface& KpatSurface::Assign(const KpatSurface& other)
{
    // Without this test FreeWindows would destroy the very windows that are to be copied.
    if (this == &other)
        return *this;
    KpatPolygon::Assign(other);
    paintDirection = other.paintDirection;
    paintWidth = other.paintWidth;
    paintWord = other.paintWord;
    FreeWindows();
    CopyWindowsFrom(other);
    flags = other.flags;
    return *this;
}

double KpatSurface::PaintAngle() const
{
    return paintDirection.AsPoint().Angle();
}

void KpatSurface::SetPaintAngle(double angle)
{
    // Only the direction is kept, so PaintAngle may give back an angle that differs by whole turns
    // or by rounding.
    paintDirection = KgeoEVector::FromAngle(angle);
}
