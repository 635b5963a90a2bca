// KpatMeshGrid: the hole grid of a mesh plane (KpatMeshPlane) and of each of its further hole patterns
// (KpatMeshPattern): where the grid lies, how its holes look, and the bitmap that says at which grid
// positions a hole exists. The plane and the pattern records hold one each; the hole walks, the area and
// the transforms read it through the helpers below.
//
// Grid frame: a grid-frame point g lies in the world at g turned by arrangeAngle about rotationCentre
// (g itself when the angle is 0). Bitmap: rows of bytesPerRow bytes; row r, column c is bit (7 - c mod 8)
// of byte r * bytesPerRow + c / 8 (the first column is the most significant bit); a set bit is a hole.
// Hole centre (r, c) in the grid frame, h = pitch >> 1:
//   4-POINTS (arrangement 1 or 5): (origin.x + c pitch, origin.y + r pitch)
//   5-POINTS (any other):          (origin.x + c pitch - (r even ? h : 0), origin.y + (r - 1) h)
// Arrangement bit 4 marks a grid that carries its own transform record (KpatMeshGridTransform) in the
// bitmap block behind the bitmapSize bytes of the bitmap; only the plane's grid may have one.
//
// Damaged grids: a pitch of 0 or less, or bytesPerRow 0 with a bitmap, describes no holes (the walks
// below find none); every count derived from the fields is formed in 64 bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_affine.h"

class KgeoFigure;
struct KpatVertex;

inline constexpr std::int32_t KpatMeshUnset = 0x7fffffff;   // x of an unset origin or rotation centre

enum KpatMeshHoleShape : std::uint8_t {
    KpatMeshRound = 1,
    KpatMeshSquare = 2,
    KpatMeshDia = 4,
    KpatMeshVertexShape = 8,
};

enum : std::uint8_t {
    KpatMeshFourPoints = 1,
    KpatMeshFivePoints = 2,
    KpatMeshOwnTransform = 4,   // arrangement bit: the grid's transform record follows the bitmap
};

// The record behind the bitmap of a grid with its own transform: hole centres are mapped through
// `transform` instead of the arrange-angle turn, and SQUARE and DIA holes are turned by `holeAngle`.
struct KpatMeshGridTransform {
    KgeoAffine transform;
    double holeAngle = 0.0;
};

struct KpatMeshGrid {
    KgeoPoint origin{KpatMeshUnset, 0};
    std::int32_t pitch = 0;
    std::int32_t diameter = 0;                 // ROUND: diameter; SQUARE: side; DIA: diagonal
    std::int32_t clearance = 0;                // minimum conductor width between holes
    std::uint8_t* bitmap = nullptr;
    std::uint32_t bitmapSize = 0;              // bytes of the bitmap
    std::uint32_t bitmapBlockSize = 0;         // bytes of the block that holds it (>= bitmapSize)
    std::uint16_t bytesPerRow = 0;
    std::uint8_t holeShape = 0;                // KpatMeshHoleShape
    std::uint8_t arrangement = 0;              // 1 4-POINTS, 2 5-POINTS, plus KpatMeshOwnTransform
    double arrangeAngle = 0.0;                 // turn of the grid frame about rotationCentre (radians)
    KgeoPoint rotationCentre{KpatMeshUnset, 0};
    double meshAngle = 0.0;                    // turn of every hole about its own centre (radians)
    std::int32_t reserved[2] = {0, 0};         // carried with the grid, not interpreted
    KpatVertex* shapeRecords = nullptr;        // the hole outline of shape 8, placed by its reference point
    std::int32_t shapeRecordCount = 0;
    char* name = nullptr;                      // NUL-terminated, or null

    bool HasOrigin() const { return origin.x != KpatMeshUnset; }
    bool HasRotationCentre() const { return rotationCentre.x != KpatMeshUnset; }
    // 5-POINTS as the hole walks read the arrangement (every value but 1 and 5).
    bool IsStaggered() const { return (arrangement & ~KpatMeshOwnTransform) != KpatMeshFourPoints; }
    // The grid describes holes at all: a bitmap, a positive pitch and rows of at least one byte.
    bool HasValidBitmap() const { return bitmap != nullptr && bitmapSize > 0 && bytesPerRow > 0 && pitch > 0; }
    std::uint32_t RowCount() const { return bytesPerRow > 0 ? bitmapSize / bytesPerRow : 0; }
    bool IsHole(std::uint32_t row, std::uint32_t column) const;
    // The grid-frame centre of hole (row, column); rows and columns may lie outside the bitmap.
    KgeoPoint FrameCentre(std::int64_t row, std::int64_t column) const;
    // A grid-frame point in the world: turned by the arrange angle about the rotation centre.
    KgeoPoint ToWorld(const KgeoPoint& g) const;
    // The world point in the grid frame (the inverse turn).
    KgeoPoint ToFrame(const KgeoPoint& w) const;
    // The transform record behind the bitmap: 1 and the record, or 0 when the arrangement has no
    // KpatMeshOwnTransform bit; -1 (770 posted) when the block is too short to hold it or it is damaged.
    int OwnTransform(KpatMeshGridTransform* out) const;
};

// Storage of a grid's arrays through a figure's Alloc and Free (the default heap when `allocator` is null).
// `to` holds a field copy of `from` (its array pointers still `from`'s): the bitmap block, the shape records
// and the name are copied into new blocks; 1, or 0 (772 posted, the arrays of `to` empty) without memory.
int KpatMeshGridCopyArrays(KpatMeshGrid& to, const KpatMeshGrid& from, const KgeoFigure* allocator);
// Frees the bitmap, the shape records and the name and clears their pointers and sizes.
void KpatMeshGridFreeArrays(KpatMeshGrid& grid, const KgeoFigure* allocator);
void* KpatMeshAlloc(std::size_t size, const KgeoFigure* allocator);
void KpatMeshFree(void* block, const KgeoFigure* allocator);
