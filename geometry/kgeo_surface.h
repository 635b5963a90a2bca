// KgeoSurface (type code 11): a filled polygon outline with any number of polygonal holes, its windows
// (KgeoWindow, type code 12). The surface is its own outline and owns a chain of windows; every transform
// carries the windows along, and area, containment and nearest points take the holes into account.
//
// Ownership: windows live in blocks from the surface's Alloc and are freed through its Free, so that a
// persistent surface keeps them in its database's heap. The surface owns a window from the moment it is
// appended (KChain::Append, which refuses a linked window) until RemoveWindows, assignment or destruction.
// A window deleted on its own while it is linked goes back to the Free of its surface; an unlinked window
// (one that KgeoWindow::Clone answered) is freed with the default heap, where its Alloc took it from.
#pragma once

#include <cstddef>

#include "foundation/k_ring.h"
#include "geometry/kgeo_polygon.h"

class KgeoSurface;

class KgeoWindow : public KgeoPolygon, public KRing {
public:
    KgeoWindow() = default;
    explicit KgeoWindow(const KgeoPolyPoints& points) : KgeoPolygon(points) {}
    KgeoWindow(const KgeoWindow& other) : KgeoPolygon(other), KRing() {}   // a copy is not linked
    KgeoWindow& operator=(const KgeoWindow&) = delete;
    ~KgeoWindow() override;

    KgeoFigure* Clone() const override;    // in a block from this window's Alloc, not linked
    int TypeCode() const override;

    KgeoSurface* Surface() const;          // the surface whose chain holds it, or null

    // Windows are built in blocks of a surface (placement) or of the default heap; a delete frees the block
    // through the Free of the surface that held the window, or with the default heap.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, void* block) { return (void)size, block; }
    static void operator delete(void* block);
    static void operator delete(void*, void*) {}

private:
    static inline thread_local KgeoSurface* freeingSurface_ = nullptr;   // of the window being deleted on this thread
};

class KgeoSurface : public KgeoPolygon, public KChain {
public:
    KgeoSurface() = default;
    explicit KgeoSurface(const KgeoPolyPoints& outline) : KgeoPolygon(outline) {}
    KgeoSurface(const KgeoSurface& other);
    KgeoSurface& operator=(const KgeoSurface& other);
    ~KgeoSurface() override;

    using KgeoPolyPoints::Append;   // a point of the outline
    using KChain::Append;           // a window (prefer AddWindow)

    int Rotate(double angle, const KgeoPoint& centre) override;
    void Transform(const KgeoAffine& t) override;
    int Move(const KgeoPoint& offset) override;
    int MoveTo(const KgeoPoint& target) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    int Scale(double factor, const KgeoPoint& centre) override;
    KgeoFigure* Clone() const override;
    double Area() const override;
    int ContainsPolyline(const KgeoPoint* points, int count) const override;
    int ContainsPoint(const KgeoPoint& p) const override;
    int DistanceToPolyline(const KgeoPoint* points, int count) const override;
    int DistanceToPoint(const KgeoPoint& p) const override;
    int NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const override;
    int NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const override;
    int TypeCode() const override;

    // A new window holding a copy of the points, in a block from this surface's Alloc, appended to the
    // chain; null (and 772) when the block or the points cannot be allocated.
    KgeoWindow* AddWindow(const KgeoPolyPoints& points);
    // Takes every window out of the chain, destroys it and frees its block through Free; answers 1.
    int RemoveWindows();
    KgeoWindow* FirstWindow() const;
    KgeoWindow* NextWindow(const KgeoWindow* window) const;   // null after the last
    int WindowCount() const { return KChain::Count(); }

private:
    void CopyWindowsFrom(const KgeoSurface& other);
    template <typename Op>
    int ApplyToAll(Op op);
};

void* KgeoCallAlloc(std::size_t size, const KgeoFigure& figure);      // the figure's Alloc
void KgeoFreeWithOwner(void* windowBlock, const KgeoSurface& surface);  // the surface's Free
