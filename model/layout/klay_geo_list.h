// KlayGeoList: the set of shapes of a pad template, of one layer or optional pad of a padstack instance, of a
// keyed list entry, or a temporary copy handed to a caller. It is a word array (klay_word_array.h) whose
// items are shape pointers (null = free slot); it owns its shapes, which live in the heap that holds the
// list. The list operations take the low 16 bits of the count as the number of items (at most 65535).
// Stored inline in the owner's image (big-endian):
//
//   list            u32 count n (at most 65535); n shape records (klay_geometry.h; 12010 for a free slot)
//   optional list   i32 -1 for no list; else u32 count, then the list form (the count appears twice)
//
// Transforms apply to every shape's figure in slot order; they mark nothing modified (the owner does).
#pragma once

#include "geometry/kgeo_box_rep.h"
#include "model/layout/klay_word_array.h"

#include <cstdint>

class KgeoAffine;
class KgeoCircle;
class KgeoDonut;
class KgeoFigure;
class KgeoOblong;
class KgeoOval;
class KgeoVectorText;
class KlayGeometry;
class KpatPolyline;
class KpatRectangle;
class KpatSquareHole;
class KpatSurface;
class KpatThrmRndLand;
class KpatThrmSqrLand;
class PkArchive;

class KlayGeoList : public KlayWordArray {
public:
    static constexpr std::int32_t kMaxItems = 0xFFFF;

    // An empty list with room for n slots (all null).
    explicit KlayGeoList(std::uint16_t n = 0);
    // Deletes every shape.
    ~KlayGeoList();

    std::int32_t ItemCount() const { return Count() & 0xFFFF; }
    KlayGeometry* ShapeAt(std::int32_t i) const { return reinterpret_cast<KlayGeometry*>((*this)[i]); }

    // Reserves n slots and makes the count n; new slots are null, dropped slots are only no longer counted.
    bool Resize(std::uint16_t n) { return KlayWordArray::Resize(n); }
    // Puts the shape into the first null slot below the count, else appends it; the slot index, or -1 when
    // the list is full or the heap has no room (the shape is not taken).
    std::int32_t Add(KlayGeometry* shape);
    // Deletes every shape, frees the slots; capacity and count 0.
    void DeleteAll();

    // Adders: a new shape in the list's heap, a copy of the figure; null when it cannot be added.
    KlayGeometry* AddCircle(const KgeoCircle& circle, std::int32_t* index = nullptr);
    KlayGeometry* AddPolyline(const KpatPolyline& polyline, std::int32_t* index = nullptr);
    KlayGeometry* AddText(const KgeoVectorText& text, bool convert, std::int32_t* index = nullptr);
    KlayGeometry* AddDonut(const KgeoDonut& donut, std::int32_t* index = nullptr);
    KlayGeometry* AddOblong(const KgeoOblong& oblong, std::int32_t* index = nullptr);
    KlayGeometry* AddOval(const KgeoOval& oval, std::int32_t* index = nullptr);
    KlayGeometry* AddSurface(const KpatSurface& surface, std::int32_t* index = nullptr);
    KlayGeometry* AddSqHole(const KpatSquareHole& hole, std::int32_t* index = nullptr);
    KlayGeometry* AddRdLand(const KpatThrmRndLand& land, std::int32_t* index = nullptr);
    KlayGeometry* AddSqLand(const KpatThrmSqrLand& land, std::int32_t* index = nullptr);
    KlayGeometry* AddRect(const KpatRectangle& rectangle, std::int32_t* index = nullptr);
    // A copy of a shape chosen by its figure's type code; null after posting 20611 for a kind no shape
    // class takes.
    KlayGeometry* AddFigureCopy(const KlayGeometry& shape, std::int32_t* index = nullptr);
    // Appends copies of the source's shapes (null slots skipped); 0 at the first shape that cannot be
    // copied (those copied before stay).
    int Copy(const KlayGeoList& source);

    // 1 and the union of the shapes' boxes, or 0 (box untouched) when no shape gives a box.
    int BoundingBox(KgeoBoxRep* box) const;
    // 1 when the figure contains every shape (a list without shapes: 1).
    int IsInside(const KgeoFigure& figure) const;
    // 1 when some shape contains the point.
    int ContainsPoint(const KgeoPoint& point) const;

    int Move(const KgeoPoint& offset);
    int MoveTo(const KgeoPoint& point);
    int Rotate(double angle, const KgeoPoint& centre);
    int MirrorPoint(const KgeoPoint& point);
    int MirrorX(const KgeoPoint& point);
    int MirrorY(const KgeoPoint& point);
    int MirrorLine(const KgeoPoint& a, const KgeoPoint& b);
    int Transform(const KgeoAffine& affine);

    void Write(PkArchive& archive) const;
    // Reads into an empty list.
    void Read(PkArchive& archive);
    static void WriteOptional(PkArchive& archive, const KlayGeoList* list);
    // A new list in the heap of the archive's database, or null for a negative marker.
    static KlayGeoList* ReadOptional(PkArchive& archive);

    // A list block in a heap (the process heap for null), and its release (shapes deleted first).
    static KlayGeoList* New(PkMemHeap* heap, std::uint16_t n = 0);
    static void Delete(KlayGeoList* list);

private:
    template <class Shape, class Figure>
    KlayGeometry* AddNew(const Figure& figure, std::int32_t* index);
    template <class Op>
    int ForEachFigure(Op op);
};

// Fills `target` from index 0 with clones of the source's shapes (null slots skipped, no gaps); 1.
int KlayCloneGeoList(const KlayGeoList& source, KlayGeoList& target);
