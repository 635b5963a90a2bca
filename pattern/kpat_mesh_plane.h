// KpatMeshPlane (type code 43): a copper area perforated by a regular grid of holes. The surface part
// (outline and windows) gives the area; the grid (KpatMeshGrid) and its bitmap say where the holes are,
// and a list of mesh patterns (KpatMeshPattern) may add further hole grids. Holes are never stored as
// figures: they are generated from the bitmaps when needed. The mesh plane primitive of the layout model
// inherits it; the viewer and the graphics device draw it hole by hole or, for grids with their own
// transform record, through ToSurface.
//
// The clip box lies in the grid frame and bounds the hole centres (x2 = 0x7fffffff: unset). Every array of
// the plane (bitmap, pattern records and their arrays, shape records, name) comes from the plane's Alloc
// and goes back through its Free; a class that overrides them must call Clear in its own destructor.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/k_arrays.h"
#include "geometry/kgeo_box.h"
#include "pattern/kpat_mesh_grid.h"
#include "pattern/kpat_mesh_pattern.h"
#include "pattern/kpat_surface.h"

class KpatMeshPlane : public KpatSurface {
public:
    KgeoBox clipBox{0, 0, KpatMeshUnset, 0};
    KpatMeshGrid grid;
    KpatMeshPattern* patterns = nullptr;   // head of the pattern list, null when none

    // An empty surface with an unset grid and clip box.
    KpatMeshPlane() = default;
    // The outline figure's surface copy with the grid's fields; the clip box is computed from the outline;
    // the grid's bitmap block, shape records and name are copied into the plane's allocations.
    KpatMeshPlane(const KpatSurface& outline, const KpatMeshGrid& grid);
    KpatMeshPlane(const KpatMeshPlane& other);
    KpatMeshPlane& operator=(const KpatMeshPlane& other) { return Assign(other); }
    ~KpatMeshPlane() override;

    // Figure operations (kpat_mesh_plane_transform.cpp). The grid turns with the plane: about its rotation
    // centre by any angle (the arrange angle grows), otherwise by quarter turns through a transposed
    // bitmap; a plane without rotation centre turned by another angle takes the turn's centre as its
    // rotation centre, so it keeps its holes. Mirrors re-lay the bitmap. Scale scales the surface only;
    // Transform turns, mirrors, scales (grid included) and moves.
    int Rotate(double angle, const KgeoPoint& centre) override;
    void Transform(const KgeoAffine& t) override;
    int Move(const KgeoPoint& offset) override;
    int MoveTo(const KgeoPoint& target) override;
    int MirrorPoint(const KgeoPoint& c) override;
    int MirrorX(const KgeoPoint& c) override;
    int MirrorY(const KgeoPoint& c) override;
    KgeoFigure* Clone() const override;
    // Null: a mesh plane is copied only through Clone.
    KgeoFigure* CopyInto(KgeoFigureStore& store) const override;
    // The surface's area less the holes of the grid and of every pattern (kpat_mesh_holes.cpp).
    double Area() const override;
    int TypeCode() const override;

    KpatMeshPlane& Assign(const KpatMeshPlane& other);
    // Frees the bitmap, every pattern with its arrays, the shape records and the name, then the surface.
    void Clear();

    // Patterns.
    // A copy of `source` (its grid and arrays, not its list) appended to the plane's list with filled 1;
    // the new record, or null (772 posted) without memory.
    KpatMeshPattern* AddPattern(const KpatMeshPattern& source);
    int PatternCount() const;

    // Grid sizing.
    // The box of the outline in the grid frame shrunk by a hole and two clearances (diameter + 2
    // clearance) about its centre: 1, or 0 with the clip box unset when nothing remains.
    int ComputeClipBox();

    // Aligns the origin to the clip box (both axes): 0 when the origin or the clip box is unset or the
    // pitch is not positive.
    int AlignGridOrigin();
    // A zeroed bitmap covering the clip box from the origin: 1, or 0 (772 posted, the old bitmap kept)
    // when it would exceed 500000 bytes, rows of 65535 bytes, when the grid does not describe one, or
    // without memory.
    int AllocateBitmap();

    // Holes (kpat_mesh_holes.cpp). Hole figures are new objects appended to the list, owned by the caller.
    // With a box, only holes whose centres lie within the box grown by twice the hole size. 1, or 0 when
    // there is neither bitmap nor pattern (or the grid's own transform record is missing: 770).
    int MakeHolesInBox(KObjArray<KgeoFigure>& list, const KgeoBox* box) const;
    int MakeHoles(KObjArray<KgeoFigure>& list) const { return MakeHolesInBox(list, nullptr); }
    // The next run of holes at or after bit `index`: the bit index after the run (0 when there is none),
    // the run's first centre (world position) and its length; a run never passes the end of its row.
    int NextHoleCentre(KgeoPoint* centre, int* run, int index) const;
    // The outline and windows of the plane with one more window per hole.
    int ToSurface(KpatSurface& out) const;

    // Accessors.
    double ArrangeAngle() const { return grid.arrangeAngle; }
    double MeshAngle() const { return grid.meshAngle; }
    KgeoPoint RotationCentre() const { return grid.rotationCentre; }
    const KpatVertex* AreaVertices(std::int32_t* count) const;
    const char* Name() const { return grid.name; }
    // The grid origin in world position, and its inverse.
    KgeoPoint RotatedGridOrigin() const { return grid.ToWorld(grid.origin); }
    void SetGridOrigin(const KgeoPoint& world) { grid.origin = grid.ToFrame(world); }

private:
    int RotateAboutCentre(double angle, const KgeoPoint& p);
    int QuarterTurn(const KgeoPoint& p);
    // Scales the grid's lengths and positions about (0, 0) (Transform's ratio).
    void ScaleGrid(double factor);
    void FreePatterns();
    void CopyPatternsFrom(const KpatMeshPlane& other);
};

// Aligns origin x to the box: origin x += pitch ((x1 - origin x) / pitch); 0 when an input is unset or the
// pitch is not positive.
int KpatAlignGridX(const KgeoBox& box, std::int32_t pitch, std::int32_t* originX);
// A pattern's origin aligned to its owner's clip box as KpatMeshPlane::AlignGridOrigin aligns the plane's.
void KpatAlignPatternOrigin(const KgeoBox& box, KgeoPoint* origin, std::int32_t pitch);
// The next run of holes of one pattern (see KpatMeshPlane::NextHoleCentre).
int KpatMeshParamsNextHoleCentre(const KpatMeshPattern& pattern, KgeoPoint* centre, int* run, int index);

// A walk over every grid position of a mesh grid, row by row, for the hole count and the hole figure of
// each position: rows -1 .. rows - 2 of a 5-POINTS grid (addressing bitmap rows 0 .. rows - 1), rows
// 0 .. rows - 1 of a 4-POINTS grid; every column of the row.
class KpatMeshHoleItr {
public:
    explicit KpatMeshHoleItr(const KpatMeshGrid& grid);

    bool AtEnd() const { return row_ >= endRow_; }
    void Next();
    std::int32_t CentreX() const;
    std::int32_t CentreY() const;
    int IsHole() const;
    // The hole figure at the current position in the iterator's buffer (null for unknown shapes or a
    // shape without records); valid until the next call.
    const KgeoFigure* HoleFigure();

private:
    KgeoPoint Centre() const;

    const KpatMeshGrid& grid_;
    std::int64_t columns_;
    std::int64_t firstRow_;
    std::int64_t endRow_;
    std::int64_t column_ = 0;
    std::int64_t row_;
    std::unique_ptr<KgeoFigure> figure_;
};
