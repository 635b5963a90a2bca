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

    KgeoFigure* Clone() const override;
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
    void FreePatterns();
    void CopyPatternsFrom(const KpatMeshPlane& other);
};
