// KlayGeometry: the base of the shapes that padstacks, pad templates and padstack instances own (the
// eleven classes of klay_geo_shapes.h). A shape is no object of the directory: it lives inside its owner,
// in the heap of the owner's database (or the process heap for a copy handed to a caller), is written into
// the owner's image and read back with it, polymorphically through a class table of its own (the shape
// table, klay_register.h). A shape is also its figure: the figure part follows this part, and the figure's
// storage (vertex arrays, strings, windows) lives in the shape's heap.
//
// Stored form inside the owner (big-endian):
//   u32 class id (12010: no shape, nothing follows); u16 value; u8 byte 1; u8 byte 2; the figure record
//
// KlayGeoOwner owns at most one shape (the hole entry of a padstack, the own hole of a padstack instance).
// Stored: the shape in the form above.
//
// The shape-reading version (KlayShapeReadVersion) is process-wide: an owner sets it to its own stored
// format version before its shapes are read, and the polyline and surface shapes choose their record form
// by it (plain records below 704).
#pragma once

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box_rep.h"
#include "model/layout/klay_class_ids.h"
#include "objectdb/pk_class.h"

#include <cstddef>
#include <cstdint>

class KgeoAffine;
class KgeoFigure;
class KpatPolyline;
class KpatSurface;
class PkArchive;
class PkMemHeap;

// The version by which shapes choose their record form; owners set it before they read shapes.
extern std::int32_t KlayShapeReadVersion;

class KlayGeometry {
public:
    static constexpr std::int32_t kClassId = KlayClassGeometry;

    KlayGeometry() = default;
    // The load constructor of the base part: value, byte 1, byte 2.
    explicit KlayGeometry(PkArchive& archive);
    KlayGeometry(const KlayGeometry&) = delete;
    KlayGeometry& operator=(const KlayGeometry&) = delete;
    virtual ~KlayGeometry() = default;

    // A block for a shape in a heap; deleting a shape returns it to the heap that owns it.
    static void* operator new(std::size_t size, PkMemHeap* heap) noexcept;
    static void operator delete(void* block, PkMemHeap* heap) noexcept;
    static void operator delete(void* block);

    virtual std::int32_t GetClassId() const { return kClassId; }
    // Writes the base part; shapes add their figure record.
    virtual void Write(PkArchive& archive) const;
    // 101-111.
    virtual int ShapeKind() const = 0;
    virtual const KgeoFigure* GetFigure() const = 0;
    virtual KgeoFigure* GetFigure() = 0;
    // A copy of the figure (the three stored values 0) in the process heap, or in a given heap. (Clone, of
    // the figure interface, copies the figure alone.)
    virtual KlayGeometry* CloneShape() const = 0;
    virtual KlayGeometry* CloneInHeap(PkMemHeap* heap) const = 0;
    // 1 when the given figure contains the shape.
    virtual int IsInside(const KgeoFigure& figure) const;

    // 1 when the point lies on or in the shape's figure.
    int ContainsPoint(const KgeoPoint& point) const;
    // The figure's bounding box: false for an empty box (x1 = 0x7fffffff, or x2 and y2 both 0x7fffffff).
    bool GetBox(KgeoBoxRep* box) const;

    std::uint16_t Value() const { return m_value; }
    std::uint8_t Byte1() const { return m_byte1; }
    std::uint8_t Byte2() const { return m_byte2; }
    void SetValues(std::uint16_t value, std::uint8_t byte1, std::uint8_t byte2);

private:
    std::uint16_t m_value = 0;
    std::uint8_t m_byte1 = 0;
    std::uint8_t m_byte2 = 0;
};

// An empty box as a figure's bounding box reports it.
bool KlayIsEmptyBox(const KgeoBoxRep& box);

// The descriptor of a shape class in the shape table: its stream factory makes the shape in the heap of the
// archive's database. (The PkObject factory slots of the base descriptor stay empty: shapes are no
// directory objects.)
class KlayGeoClass final : public PkClass {
public:
    using Factory = KlayGeometry* (*)(PkArchive& archive);
    KlayGeoClass(std::int32_t classId, Factory factory) : PkClass(classId, nullptr, nullptr, nullptr), m_factory(factory) {}
    KlayGeometry* NewShape(PkArchive& archive) const { return m_factory(archive); }

private:
    Factory m_factory;
};

// Writes a shape (null: the class id 12010 alone).
void KlayWriteGeometry(PkArchive& archive, const KlayGeometry* shape);
// Reads one shape record: null for 12010; a class id the shape table does not hold refuses the image.
KlayGeometry* KlayReadGeometry(PkArchive& archive);

class KlayGeoOwner {
public:
    KlayGeoOwner() = default;
    KlayGeoOwner(const KlayGeoOwner&) = delete;
    KlayGeoOwner& operator=(const KlayGeoOwner&) = delete;
    virtual ~KlayGeoOwner();

    // Each returns 1 without a shape, else the figure operation's result.
    virtual int Move(const KgeoPoint& v);
    virtual int MoveTo(const KgeoPoint& p);
    virtual int Rotate(double angle, const KgeoPoint& centre);
    virtual int MirrorPoint(const KgeoPoint& p);
    virtual int MirrorX(const KgeoPoint& p);
    virtual int MirrorY(const KgeoPoint& p);
    virtual int MirrorLine(const KgeoPoint& a, const KgeoPoint& b);
    virtual void Transform(const KgeoAffine& t);
    // (0, 0) without a shape; returns 1.
    virtual int ReferencePoint(KgeoPoint* out) const;

    void Write(PkArchive& archive) const { KlayWriteGeometry(archive, m_shape); }
    void Read(PkArchive& archive);
    // 1 and the shape's box; 0 (box untouched) without a shape or for an empty box.
    int GetBox(KgeoBoxRep* box) const;
    // Deletes the shape: 1, or 0 after posting 20612 when there is none.
    int RemoveShape();
    // Sets a new shape in the heap that owns this owner: null after posting 20613 when one is set.
    KlayGeometry* SetPolyline(const KpatPolyline& figure);
    KlayGeometry* SetSurface(const KpatSurface& figure);
    KlayGeometry* SetCopy(const KlayGeometry& shape);
    // Takes a shape (the owner deletes it).
    void Adopt(KlayGeometry* shape);

    KlayGeometry* Shape() const { return m_shape; }

private:
    KlayGeometry* m_shape = nullptr;
};
