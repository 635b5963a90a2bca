// The rows of holes of a mesh-plane record: for each hole pattern of the plane, its runs of holes on the
// lattice lines, and the pattern's hole shape (square, diamond or its own area shape) drawn once through the
// draw mode about (0, 0) and kept as compact items that every row of the pattern shares. Round holes, and
// shapes without a draw mode to draw them, have no figure: the window draws them itself.
#include <memory>

#include "geometry/kgeo_polygon.h"
#include "graphics/kgr_drawing_modes.h"
#include "graphics/kgr_dsm_data.h"
#include "pattern/kpat_mesh_grid.h"
#include "pattern/kpat_mesh_pattern.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_polygon.h"

namespace {

// The hole shape of a grid as a polygon about (0, 0), or null for round holes and empty area shapes.
std::unique_ptr<KpatPolygon> HoleShape(const KpatMeshGrid& grid)
{
    const std::int32_t c = grid.diameter >> 1;
    std::unique_ptr<KpatPolygon> shape;
    if (grid.holeShape == KpatMeshSquare) {
        const KgeoPoint square[5] = {{-c, -c}, {c, -c}, {c, c}, {-c, c}, {-c, -c}};
        shape = std::make_unique<KpatPolygon>(square, 5);
    } else if (grid.holeShape == KpatMeshDia) {
        const KgeoPoint diamond[5] = {{-c, 0}, {0, -c}, {c, 0}, {0, c}, {-c, 0}};
        shape = std::make_unique<KpatPolygon>(diamond, 5);
    } else if (grid.holeShape == KpatMeshVertexShape && grid.shapeRecords != nullptr && grid.shapeRecordCount > 0) {
        shape = std::make_unique<KpatPolygon>(grid.shapeRecords, grid.shapeRecordCount);
        KgeoPoint reference;
        shape->ReferencePoint(&reference);
        shape->Rotate(grid.meshAngle, reference);
        shape->Move({-reference.x, -reference.y});
        return shape;
    } else {
        return nullptr;
    }
    shape->Rotate(grid.meshAngle, {0, 0});
    return shape;
}

}  // namespace

int KgrMeshPlane::BuildHoleRows(const KpatMeshPlane& plane, std::int32_t shift)
{
    if (rows_ != nullptr)
        return 0;
    auto rows = std::make_unique<KgrHoleRows>();
    // The draw mode of the hole shapes, made for the first shaped hole and destroyed with this build (which
    // may run on any thread: a mode draws into the buffer of the thread that made it).
    std::unique_ptr<KpatDsmBase, void (*)(KpatDsmBase*)> mode(nullptr, KgrDestroyMode);
    // Adds a pattern's rows; false when its hole shape was refused, which refuses the whole record.
    auto addPattern = [&](const KpatMeshGrid& grid, auto&& nextRun) {
        const KgrDsmData* figure = nullptr;
        if (std::unique_ptr<KpatPolygon> shape = HoleShape(grid)) {
            if (mode == nullptr)
                mode.reset(KgrCreateMode(KgrModeDraw));
            if (KgrModeDrawFigure(mode.get(), KgrModeEntry::Polygon, *shape) != 0) {
                rows->figures.push_back(std::make_unique<KgrDsmData>(mode.get(), shift));
                figure = rows->figures.back().get();
                if (figure->IsRefused())
                    return false;
            }
        }
        KgeoPoint centre;
        int count = 0;
        for (int index = nextRun(&centre, &count, 0); index != 0 && count != 0; index = nextRun(&centre, &count, index))
            rows->rows.push_back(KgrHoleRow{centre.x, centre.y, grid.diameter, grid.holeShape, grid.pitch,
                                            grid.arrangeAngle, grid.meshAngle, count, figure});
        return true;
    };
    if (!addPattern(plane.grid, [&](KgeoPoint* c, int* n, int i) { return plane.NextHoleCentre(c, n, i); }))
        return -1;
    for (const KpatMeshPattern* p = plane.patterns; p != nullptr; p = p->next)
        if (!addPattern(p->grid, [&](KgeoPoint* c, int* n, int i) { return KpatMeshParamsNextHoleCentre(*p, c, n, i); }))
            return -1;
    ownedRows_ = std::move(rows);
    rows_ = ownedRows_.get();
    return 0;
}
