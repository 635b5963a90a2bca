// KpatWindow (type code 28): a hole of a board surface (KpatSurface), a closed outline of vertex records
// that lives in its surface's window chain. The layout model's area, plane and surface primitives keep
// their holes as windows.
//
// Storage: every window has a home, the surface whose Alloc and Free serve both the window's own block
// and its vertex records (a persistent surface keeps them in its database's heap), or none (the default
// heap). The home is fixed when the window is built (KpatSurface::NewWindow builds one in a block of the
// surface); linking and unlinking never change it, so a window detached from its chain still returns its
// memory to the right allocator. A window built with plain `new` has no home.
//
// Orientation: a repaired or mirrored window runs counter-clockwise (signed area not negative); with area 0
// it is not clockwise (KpatPolygon::IsClockwise).
#pragma once

#include <cstddef>

#include "foundation/k_ring.h"
#include "pattern/kpat_polygon.h"

class KgeoBox;
class KgeoCircle;
class KgeoPolyPoints;
class KpatSurface;

class KpatWindow : public KpatPolygon, public KRing {
public:
    // Every constructor builds an unlinked window served by `home` (none: the default heap).
    explicit KpatWindow(const KpatSurface* home = nullptr);
    KpatWindow(const KgeoPoint* points, int count, const KpatSurface* home = nullptr);
    KpatWindow(const KpatVertex* records, int count, const KpatSurface* home = nullptr);
    KpatWindow(const KgeoPolyPoints& points, const KpatSurface* home = nullptr);
    // Four point records (x2, y2), (x1, y2), (x1, y1), (x2, y1): counter-clockwise; flags 0x00FF.
    KpatWindow(const KgeoBox& box, const KpatSurface* home = nullptr);
    // One whole-circle arc of the circle, counter-clockwise; flags 0x00FF.
    KpatWindow(const KgeoCircle& circle, const KpatSurface* home = nullptr);
    // A copy of a polygon's records and pen width, without the orientation flag.
    KpatWindow(const KpatPolygon& polygon, const KpatSurface* home = nullptr);
    // A copy of the records and flags, served by the same home, or by `home`.
    KpatWindow(const KpatWindow& other);
    KpatWindow(const KpatWindow& other, const KpatSurface* home);
    // A copy whose records are written into the caller's block *buffer (a window table of
    // KpatSurface::CopyWithWindowTable); the caller takes the block back.
    KpatWindow(const KpatPolygon& polygon, KpatVertex** buffer, const KpatSurface* home);
    // A copy of a window of a surface's CopyInto, with no home: the window and its records lie in the
    // store, and it is destroyed in place as a table's window is.
    KpatWindow(const KpatWindow& other, KgeoFigureStore& store);
    KpatWindow& operator=(const KpatWindow&) = delete;
    ~KpatWindow() override;

    KgeoFigure* Clone() const override;    // in a block of the same home, unlinked
    // Null: a window is copied into a store only with its surface.
    KgeoFigure* CopyInto(KgeoFigureStore& store) const override;
    int TypeCode() const override;
    // Appends an arc (flags 0); a whole circle always counter-clockwise.
    int AppendVertex(const KgeoArc& arc) override;
    // The polygon's repair by the mask's bits not yet done; with 0x10 a clockwise window is reversed.
    int Repair(int mask) override;
    void* Alloc(std::size_t size) const override;
    void* Realloc(void* block, std::size_t size) const override;
    void Free(void* block) const override;

    const KpatSurface* Home() const { return home_; }
    // The window lives in a window table (KpatSurface::CopyWithWindowTable) or a figure store: its block
    // is theirs.
    bool InTable() const { return inTable_; }
    // The surface whose chain holds the window, or null.
    KpatSurface* Surface() const;

    // A window's block comes from its home (placement) or the default heap; delete gives it back there.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, void* block) { return (void)size, block; }
    static void operator delete(void* block);
    static void operator delete(void*, void*) {}

private:
    const KpatSurface* home_ = nullptr;
    bool inTable_ = false;
    // The home of the window being deleted on this thread (windows are deleted on several threads at once).
    static inline thread_local const KpatSurface* freeingHome_ = nullptr;
};
