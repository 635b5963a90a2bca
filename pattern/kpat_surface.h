// KpatSurface (type code 27): the filled board area: an outline of vertex records (arcs and rounded
// corners allowed) with any number of holes, the windows (KpatWindow), and the painting parameters with
// which the drawing modes fill it in strips. The layout model's areas, rule areas, surfaces and board
// assemblies inherit it; the mesh plane builds on it; the proximity, crossing and region code and the
// drawing modes take it as an operand.
//
// Invariants: the windows lie inside the outline, and the bounding box is the outline's alone. After a
// repair with the orientation bit (0x10), and after a mirror, the outline runs clockwise (signed area not
// positive) and every window counter-clockwise. The outline's flag NoPenOutline is cleared whenever a
// window is added.
//
// Window storage: the surface owns the windows of its chain. A window is built in a block from this
// surface's Alloc (NewWindow) and linked with AddWindow; its vertex records come from the same allocator.
// A class that places the surface in another heap (overriding Alloc, Realloc, Free) fills the outline and
// adds the windows after construction and calls Clear in its own destructor: C++ runs this class's
// constructors and destructor with this class's hooks. A copy made in a figure store (CopyInto) keeps its
// windows there as a window table does: destroyed in place, their blocks the store's.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "foundation/k_ring.h"
#include "geometry/kgeo_evector.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_window.h"

class KgeoCircle;
class KgeoPolyPoints;
class KgeoSurface;

class KpatSurface : public KpatPolygon, public KChain {
public:
    std::int32_t paintWord = 0;                     // stored with the surface, not interpreted here
    std::int32_t paintWidth = 0;                    // width of the strips that paint the surface
    KgeoEVector paintDirection{0x40000000, 0};      // the painting angle as a unit vector scaled by 2^30

    KpatSurface() = default;
    KpatSurface(const KgeoPoint* points, int count);
    KpatSurface(const KpatVertex* records, int count);
    // The four corners of the figure's bounding box, clockwise; flags 0x00FF.
    explicit KpatSurface(const KgeoFigure& box);
    // One whole-circle arc, clockwise; flags 0x00FF.
    explicit KpatSurface(const KgeoCircle& circle);
    explicit KpatSurface(const KgeoPolyPoints& points);
    // A copy of a polygon's records, flags (without the orientation flag) and pen width.
    explicit KpatSurface(const KpatPolygon& polygon);
    // The plain surface's outline and one window per plain window; flags 0.
    explicit KpatSurface(const KgeoSurface& surface);
    KpatSurface(const KpatSurface& other);
    KpatSurface& operator=(const KpatSurface& other) { return Assign(other); }
    ~KpatSurface() override;

    // Figure operations (kpat_surface_figure.cpp): the outline's, carried to every window; the painting
    // direction turns and mirrors with the surface; mirrors and transforms leave the outline clockwise
    // and the windows counter-clockwise.
    int Rotate(double angle, const KgeoPoint& centre) override;
    void Transform(const KgeoAffine& t) override;
    int Move(const KgeoPoint& offset) override;
    int MoveTo(const KgeoPoint& target) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int Scale(double factor, const KgeoPoint& centre) override;
    KgeoFigure* Clone() const override;
    // The copy with its outline's records, its windows and their records in the store.
    KgeoFigure* CopyInto(KgeoFigureStore& store) const override;
    // The outline's area less the windows' (with a pen width: the area the surface covers when drawn
    // with that pen).
    double Area() const override;
    // Inside or on the outline and not strictly inside a window (a window's edge belongs to the surface).
    int ContainsPoint(const KgeoPoint& p) const override;
    // Distances and nearest points (relations/proximity/kpat_surface_proximity.cpp), on the surface as
    // drawn with its pen: a point (the first point of a polyline) inside a window is measured to that
    // window's rim; any other point to the outline, 0 inside it.
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int TypeCode() const override;
    // Appends an arc to the outline (flags 0); a whole circle always clockwise.
    int AppendVertex(const KgeoArc& arc) override;
    // The outline's repair by the mask's bits not yet done; with 0x10 the outline made clockwise; then
    // every window repaired with the whole mask, and the windows that fail deleted. 0 when the outline's
    // repair fails.
    int Repair(int mask) override;
    int RestoreRoundedCorners() override;

    // Surface operations (kpat_surface_repair.cpp).
    // The opposite orientation: outline counter-clockwise, windows clockwise; 1.
    int NormalizeOrientation();
    // The outline's duplicate and collinear repairs, then every window's; windows that fail are deleted
    // (destroyed in place when they live in a window table or a store). 0 when the outline's repair fails.
    int RepairWindows();
    // The small-arc flattening of the outline and of every window.
    int FlattenSmallArcs(int clockwiseLimit, int counterClockwiseLimit);
    // A copy whose windows are built in one table and their records in one block, both from the default
    // allocation hook and handed to the caller, who gives them back with ReleaseWindowTable.
    void CopyWithWindowTable(const KpatSurface& source, void** table, KpatVertex** records);
    void ReleaseWindowTable(void* table, KpatVertex* records);

    // Windows.
    // A window built in a block of this surface's Alloc and served by it, not linked yet; null (772
    // posted) when the block cannot be allocated.
    template <typename... Args>
    KpatWindow* NewWindow(Args&&... args) const;
    // Links a window at the end of the chain and clears the outline's NoPenOutline flag; the window.
    KpatWindow* AddWindow(KpatWindow* window);
    // NewWindow followed by AddWindow.
    template <typename... Args>
    KpatWindow* AddNewWindow(Args&&... args);
    KpatWindow* FirstWindow() const;
    KpatWindow* NextWindow(const KpatWindow* window) const;   // null after the last
    int WindowCount() const { return KChain::Count(); }
    // Destroys every window of the chain and gives its block back to its home.
    void FreeWindows();
    // Destroys a window (linked here or not) and gives its block back to its home.
    static void DeleteWindow(KpatWindow* window);
    // FreeWindows, then the outline's records.
    void Clear();
    KpatSurface& Assign(const KpatSurface& other);

    double PaintAngle() const;
    void SetPaintAngle(double angle);

    // Pen outlines (relations/crossing/kpat_pen_outline.h). With a pen width and no NoPenOutline flag: a
    // copy repaired with mask 0x13, its outline grown and every window shrunk by (penWidth + 1) >> 1 (a
    // window may vanish or fall apart); null when the outline gives nothing. Otherwise null when the
    // orientation is known (0x10), else a copy repaired with the orientation bit.
    std::unique_ptr<KpatSurface> PenOutline() const;
    // Replaces the surface by its pen outline when there is one.
    void ApplyPenOutline();
    // Region operations (relations/crossing/kpat_region_entries.h): the simplicity test with the windows,
    // the split into simple surfaces (parts wound against an outline kept as material), and the surface
    // replaced by its largest piece of positive area (1 when replaced; the pen width is kept).
    int IsRegionComplex(int mode) const;
    int SplitSimple(KObjArray<KgeoFigure>& out, int perPiece) const;
    int KeepLargestPiece(int perPiece);
    // Cutters for devices that cannot fill holes (relations/crossing/kpat_surface_splits.h); the pieces
    // carry this surface's pen width, painting width and painting angle. PaintStrips: hole-free strips
    // along the painting angle (a surface without windows as a copy); SplitByPolyline: the pieces that the
    // polyline's centre line cuts the surface into (the surface itself when nothing is cut); both answer
    // how many they appended. SplitAtMiddle(Line): the halves above and below the middle line, the windows
    // that cross it opened into the outlines; SortWindowsAlongLine: the windows re-chained by where they
    // first meet the line y.
    int PaintStrips(KObjArray<KgeoFigure>& out) const;
    int SplitByPolyline(const KpatPolyline& polyline, KObjArray<KgeoFigure>& out) const;
    void SplitAtMiddle(KpatSurface& upper, KpatSurface& lower) const;
    void SplitAtMiddleLine(KpatSurface& upper, KpatSurface& lower, int mask) const;
    void SortWindowsAlongLine(std::int32_t y);

private:
    KpatSurface(const KpatSurface& other, KgeoFigureStore& store);
    void CopyWindowsFrom(const KpatSurface& other);
};

// A block of `size` bytes from the surface's Alloc; null (772 posted) without memory.
void* KpatAllocWindow(std::size_t size, const KpatSurface& surface);

// False when KpatSurface::RepairWindows is sure to change no record and delete no window (no point repair
// needed by the outline or any window, KpatNeedsPointRepair; kpat_surface_repair.cpp): a repaired copy
// would differ from the surface only in the repair flags.
bool KpatNeedsWindowRepair(const KpatSurface& surface);

template <typename... Args>
KpatWindow* KpatSurface::NewWindow(Args&&... args) const
{
    void* block = KpatAllocWindow(sizeof(KpatWindow), *this);
    return block != nullptr ? new (block) KpatWindow(std::forward<Args>(args)..., this) : nullptr;
}

template <typename... Args>
KpatWindow* KpatSurface::AddNewWindow(Args&&... args)
{
    KpatWindow* window = NewWindow(std::forward<Args>(args)...);
    return window != nullptr ? AddWindow(window) : nullptr;
}
