// KpatMeshPattern: one further hole grid of a mesh plane (KpatMeshPlane), besides the plane's own: a
// record of a singly linked list that the plane heads. Each record has its own grid (origin, pitch, hole
// shape, bitmap, angles; KpatMeshGrid) and no clip box of its own. The layout model's readers fill the
// records from stored mesh planes; the viewer and the plot code read them.
//
// Storage: a record and its arrays come from its owner plane's Alloc and go back through its Free; a
// record without owner uses the default heap. Hole generation skips records whose `filled` flag is 0
// (records not yet added to a plane).
#pragma once

#include <cstdint>

#include "foundation/k_arrays.h"
#include "pattern/kpat_mesh_grid.h"

class KgeoBox;
class KgeoFigure;

class KpatMeshPlane;

struct KpatMeshPattern {
    KpatMeshPlane* owner = nullptr;     // plane whose Alloc and Free serve the record and its arrays
    KpatMeshGrid grid;
    KpatMeshPattern* next = nullptr;    // next record of the plane's list
    std::int32_t filled = 0;            // 1 once the record belongs to a plane

    // A cleared record: unset origin and rotation centre, no bitmap, no shape, no name.
    KpatMeshPattern() = default;
    KpatMeshPattern(const KpatMeshPattern&) = delete;
    KpatMeshPattern& operator=(const KpatMeshPattern&) = delete;

    // A new record allocated through the owner of this list's last record (the heap without one), linked
    // at the end of the list and filled with a copy of `source` and the rest of its list; the new record,
    // or null (772 posted, nothing linked) without memory.
    KpatMeshPattern* AppendCopy(const KpatMeshPattern& source);
    // The grid fields, the arrays (through this record's owner) and the filled flag of `source`, and behind
    // this record a copy of every record after `source`. 1, or 0 (772 posted) when a record or an array
    // could not be copied.
    int CopyFrom(const KpatMeshPattern& source);
    // Frees the bitmap, the shape records and the name through the owner.
    void FreeArrays();

    // The grid origin in world position.
    KgeoPoint Origin() const { return grid.ToWorld(grid.origin); }
    std::uint8_t ArrangementType() const { return grid.arrangement; }
    std::uint8_t HoleShape() const { return grid.holeShape; }
    double ArrangeAngle() const { return grid.arrangeAngle; }
    double MeshAngle() const { return grid.meshAngle; }

    // The grid fields, the arrays and the filled flag of one record.
    int CopyRecord(const KpatMeshPattern& source);

    // Transforms of the pattern's grid with its plane (kpat_mesh_plane_transform.cpp); each runs on the
    // rest of the list too.
    void Rotate(double angle, const KgeoPoint& p);
    void Move(const KgeoPoint& v);
    void MirrorX(const KgeoPoint& p);
    void MirrorY(const KgeoPoint& p);
    void ScaleGrid(double factor);
    // The holes of this record and the rest of the list (see KpatMeshPlane::MakeHolesInBox); records not
    // filled or without bitmap are skipped. 1 when a record made holes.
    int MakeHoles(KObjArray<KgeoFigure>& list, const KgeoBox* box) const;
    // The area of this record's holes.
    double HoleArea() const;

    // A record from the owner's allocator (the heap without owner), cleared, with that owner.
    static KpatMeshPattern* New(KpatMeshPlane* owner);
    // FreeArrays, then the record's own block.
    static void Delete(KpatMeshPattern* record);
};
