// Padstack shapes, shape owners and geometry lists: the stored forms of shapes and lists, where shapes and
// their copies live, the slot rules of lists, the growth rule of word arrays, boxes and containment of
// lists, copies of every shape kind and the refusal of streams that name no shape class.
#include "layout_test_support.h"

#include "geometry/kgeo_box.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_geo_pat_shapes.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_word_array.h"
#include "objectdb/pk_mem_heap.h"
#include "testing/layout/library_builder.h"

#include <memory>

namespace {

// Tests shapes in their stored form, alone and in lists, and who owns them. The constructor sets
// KlayShapeReadVersion, a global that shape reading depends on, so each test starts at the current
// format whatever an earlier one left there. Lists come from NewList, live in the test database's
// heap and are deleted with the fixture. A list deletes the shapes in its counted slots, so a test
// that deletes one itself, or adds one it owns, has to set that slot to 0; shapes read without a
// list are deleted by the test.
class GeoShapeTest : public LayoutMemoryTest {
protected:
    // Lists read here stand for those of an owner of the current format.
    GeoShapeTest() { KlayShapeReadVersion = 1201; }
    // A list in the test database's heap.
    KlayGeoList* NewList() { return m_lists.emplace_back(KlayGeoList::New(m_database.Heap())); }
    ~GeoShapeTest() override
    {
        // This runs before the base fixture is torn down, so the database whose heap holds the
        // lists is still there. Lists made with New are released through Delete, not with a plain
        // delete expression.
        for (KlayGeoList* list : m_lists)
            KlayGeoList::Delete(list);
    }

    std::vector<KlayGeoList*> m_lists;
};

}  // namespace

TEST_F(GeoShapeTest, ShapeStreamsAndSizes)
{
    KlayGeoList* list = NewList();
    list->AddCircle(KgeoCircle({1, 2}, 3));
    // A circle: class id 101, the three base values, the 12-byte circle record.
    EXPECT_EQ(Written([&](PkArchive& a) { KlayWriteGeometry(a, list->ShapeAt(0)); }),
              static_cast<const Bytes&>(BeBytes().U32(101).U16(0).U8(0).U8(0).I32(1).I32(2).I32(3)));
    // A missing shape is stored as the word 12010 alone, without base values or a record.
    EXPECT_EQ(Written([&](PkArchive& a) { KlayWriteGeometry(a, nullptr); }), static_cast<const Bytes&>(BeBytes().U32(12010)));
    // The pointer starts at a value that is neither null nor a real shape, so the null below has
    // to come from the reader.
    KlayGeometry* none = reinterpret_cast<KlayGeometry*>(1);
    ReadFrom(BeBytes().U32(12010), [&](PkArchive& a) { none = KlayReadGeometry(a); });
    EXPECT_EQ(none, nullptr);
    // The base values are complete here, so the refusal is due to the class id. The delete takes
    // care of a shape if one were returned after all.
    EXPECT_TRUE(Refuses(BeBytes().U32(12062).U16(0).U8(0).U8(0), [](PkArchive& a) { delete KlayReadGeometry(a); }));
    EXPECT_TRUE(Refuses(BeBytes().U32(0), [](PkArchive& a) { delete KlayReadGeometry(a); }));   // the segment class

    TstAddEveryShapeKind(*list);
    const struct {
        int kind;
        std::size_t recordBytes;
    } sizes[] = {{KlayShapeSqHole, 28}, {KlayShapeRdLand, 24}, {KlayShapeSqLand, 24}, {KlayShapeRect, 44},
                 {KlayShapeOval, 28}, {KlayShapeDonut, 16}, {KlayShapeOblong, 20}};
    for (const auto& size : sizes) {
        for (std::int32_t i = 0; i < list->ItemCount(); ++i) {
            if (list->ShapeAt(i)->ShapeKind() != size.kind)
                continue;
            // The 8 bytes before the record are the class id (4) and the three base values (2 + 1
            // + 1).
            EXPECT_EQ(Written([&](PkArchive& a) { KlayWriteGeometry(a, list->ShapeAt(i)); }).size(), 8 + size.recordBytes)
                << size.kind;
        }
    }
}

TEST_F(GeoShapeTest, ListsRoundTripWithEveryShapeKind)
{
    KlayGeoList* list = NewList();
    TstAddEveryShapeKind(*list);
    EXPECT_EQ(list->ItemCount(), 11);
    const Bytes bytes = Written([&](PkArchive& a) { list->Write(a); });
    KlayGeoList* back = NewList();
    ReadFrom(bytes, [&](PkArchive& a) { back->Read(a); });
    // Writing the list read back checks all the shapes' contents at once; the loop after it
    // compares the kinds slot by slot.
    EXPECT_EQ(Written([&](PkArchive& a) { back->Write(a); }), bytes);
    for (std::int32_t i = 0; i < list->ItemCount(); ++i)
        EXPECT_EQ(back->ShapeAt(i)->ShapeKind(), list->ShapeAt(i)->ShapeKind());
    // Copies of every kind, by the type code of their figure.
    KlayGeoList* copy = NewList();
    EXPECT_EQ(copy->Copy(*list), 1);
    EXPECT_EQ(Written([&](PkArchive& a) { copy->Write(a); }), bytes);
    // A shape of a figure kind no shape class takes is not copied; the copies before it stay.
    KlayGeoShape<KgeoDot, 30999, 999> dot(KgeoDot({1, 1}));
    // Add stores the address of this local object in slot 11, behind the eleven shapes. The slot
    // has to be set to 0 before the test ends, or the list would delete an object that lives on
    // the stack.
    list->Add(&dot);
    KlayGeoList* partial = NewList();
    // Copy reports 0 when it meets the dot, having already copied slots 0 to 10.
    EXPECT_EQ(partial->Copy(*list), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgShapeNotCopied);
    EXPECT_EQ(partial->ItemCount(), 11);
    (*list)[11] = 0;
}

TEST_F(GeoShapeTest, ShapesLiveInTheirListsHeapAndClonesWhereAsked)
{
    KlayGeoList* list = NewList();
    KgeoVectorText text;
    text.SetString("PIN");
    KlayGeometry* shape = list->AddText(text, false);
    EXPECT_EQ(PkMemHeap::Of(shape), m_database.Heap());
    // The string has to live in the same heap as its shape, not just the shape object itself.
    EXPECT_EQ(PkMemHeap::Of(static_cast<const KgeoVectorText*>(shape->GetFigure())->String()), m_database.Heap());
    // The clone lands in the process heap and belongs to no list, so the unique_ptr has to delete
    // it.
    std::unique_ptr<KlayGeometry> clone(shape->CloneShape());
    EXPECT_EQ(PkMemHeap::Of(clone.get()), PkMemHeap::GetProcHeap());
    EXPECT_STREQ(static_cast<const KgeoVectorText*>(clone->GetFigure())->String(), "PIN");
    // Equal text at different addresses: the clone has its own string, and deleting either shape
    // leaves the other's intact.
    EXPECT_NE(static_cast<const KgeoVectorText*>(clone->GetFigure())->String(),
              static_cast<const KgeoVectorText*>(shape->GetFigure())->String());
}

TEST_F(GeoShapeTest, OldPolylineShapesReadPlainAndWritePacked)
{
    // An old polyline shape: class id, base values, three dashes, a count of 2, the flags and two
    // whole records of four words, 56 bytes in all.
    const Bytes old = BeBytes().U32(12036).U16(0).U8(0).U8(0).I32(0).I32(0).I32(0).U16(2).U16(0)
                          .U32(0x08000000).I32(0).I32(0).I32(10).U32(0x08000000).I32(100).I32(0).I32(10);
    KlayGeometry* shape = nullptr;
    // The version decides how the reader takes the bytes, so it is lowered for this one read and
    // put back before the first check that could end the test early.
    KlayShapeReadVersion = 703;
    ReadFrom(old, [&](PkArchive& a) { shape = KlayReadGeometry(a); });
    KlayShapeReadVersion = 1201;
    ASSERT_NE(shape, nullptr);
    const auto& polyline = static_cast<const KpatPolyline&>(*shape->GetFigure());
    ASSERT_EQ(polyline.Capacity(), 2);
    EXPECT_EQ(polyline.Records()[1].x, 100);
    const Bytes packed = Written([&](PkArchive& a) { KlayWriteGeometry(a, shape); });
    // Packed, the two points take seven words instead of eight, while the count grows from 2 to 4
    // bytes: 8 + 18 + 28 = 54 bytes against 56.
    EXPECT_LT(packed.size(), old.size());
    KlayGeometry* back = nullptr;
    ReadFrom(packed, [&](PkArchive& a) { back = KlayReadGeometry(a); });
    EXPECT_EQ(Written([&](PkArchive& a) { KlayWriteGeometry(a, back); }), packed);
    delete shape;
    delete back;
}

TEST_F(GeoShapeTest, OwnersOfOneShape)
{
    KlayGeoOwner owner;
    KgeoPoint point{9, 9};
    // An owner without a shape still answers 1 and gives the origin, overwriting the (9, 9) passed
    // in.
    EXPECT_EQ(owner.ReferencePoint(&point), 1);
    EXPECT_EQ(point, (KgeoPoint{0, 0}));
    EXPECT_EQ(owner.RemoveShape(), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgShapeMissing);
    KpatPolyline polyline;
    polyline.AppendPoint({0, 0});
    ASSERT_NE(owner.SetPolyline(polyline), nullptr);
    // A second shape is refused rather than put in place of the first; RemoveShape has to come
    // before another one can be set.
    EXPECT_EQ(owner.SetPolyline(polyline), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgShapeAlreadySet);
    KgeoBoxRep box{1, 2, 3, 4};
    EXPECT_EQ(owner.GetBox(&box), 1);   // a one-point polyline has a point box
    EXPECT_EQ(owner.RemoveShape(), 1);
    box = {1, 2, 3, 4};
    // With no shape left, GetBox returns 0 and leaves the caller's box as it was, which is why it
    // is filled again just before.
    EXPECT_EQ(owner.GetBox(&box), 0);
    EXPECT_EQ(box.x2, 3);
}

TEST_F(GeoShapeTest, ListSlotsAreReusedAndFreeSlotsStored)
{
    KlayGeoList* list = NewList();
    EXPECT_EQ(Written([&](PkArchive& a) { list->Write(a); }), static_cast<const Bytes&>(BeBytes().U32(0)));
    // An optional list starts with a word that tells whether it is there: 0 and then the list
    // itself, here its count of 0, or -1 and nothing more.
    EXPECT_EQ(Written([&](PkArchive& a) { KlayGeoList::WriteOptional(a, list); }), static_cast<const Bytes&>(BeBytes().U32(0).U32(0)));
    EXPECT_EQ(Written([&](PkArchive& a) { KlayGeoList::WriteOptional(a, nullptr); }), static_cast<const Bytes&>(BeBytes().I32(-1)));
    KlayGeoList* absent = reinterpret_cast<KlayGeoList*>(1);
    ReadFrom(BeBytes().I32(-1), [&](PkArchive& a) { absent = KlayGeoList::ReadOptional(a); });
    EXPECT_EQ(absent, nullptr);

    for (int r = 1; r <= 3; ++r)
        list->AddCircle(KgeoCircle({0, 0}, r));
    // The list does not notice the deletion, so the slot is cleared straight after it. Otherwise
    // the list would write and later delete a dead shape.
    delete list->ShapeAt(1);
    (*list)[1] = 0;
    const Bytes bytes = Written([&](PkArchive& a) { list->Write(a); });
    // After the 4-byte count and the first circle's 20 bytes, slot 1 holds the word for a missing
    // shape. Free slots are thus stored, and the shapes behind them keep their index.
    EXPECT_EQ(Bytes(bytes.begin() + 4 + 20, bytes.begin() + 4 + 24), static_cast<const Bytes&>(BeBytes().U32(12010)));
    KlayGeoList* back = NewList();
    ReadFrom(bytes, [&](PkArchive& a) { back->Read(a); });
    std::int32_t index = -1;
    back->AddCircle(KgeoCircle({0, 0}, 9), &index);
    // The new circle takes the free slot 1; appending would have given index 3.
    EXPECT_EQ(index, 1);

    KlayGeoList* five = NewList();
    for (int r = 1; r <= 5; ++r)
        five->AddCircle(KgeoCircle({0, 0}, r));
    // The pointer is fetched before the resize, because slot 3 is no longer counted afterwards.
    KlayGeometry* fourth = five->ShapeAt(3);
    five->Resize(3);
    EXPECT_EQ(five->ItemCount(), 3);
    EXPECT_EQ(Written([&](PkArchive& a) { five->Write(a); }).size(), 4 + 3 * 20u);
    delete fourth;   // no longer counted, not deleted with the list
    // The fifth circle is reached through the raw array, whose room beyond the count still holds
    // its old word.
    delete reinterpret_cast<KlayGeometry*>(five->Items()[4]);
}

TEST_F(GeoShapeTest, WordArraysGrowByTheirRule)
{
    // The grown capacities equal the need plus the old capacity, with at most 256 added: 301 + 256
    // = 557, 11 + 10 = 21 and 1 + 0 = 1. In the last case the room is enough and stays as it is.
    const struct {
        std::int32_t capacity;
        std::int32_t needed;
        std::int32_t grown;
    } cases[] = {{300, 301, 557}, {10, 11, 21}, {0, 1, 1}, {10, 10, 10}};
    for (const auto& c : cases) {
        KlayWordArray array;
        if (c.capacity > 0)
            array.GrowTo(c.capacity, true);
        ASSERT_TRUE(array.Reserve(c.needed));
        EXPECT_EQ(array.Capacity(), c.grown) << c.capacity << " -> " << c.needed;
        // Setting the last index raises the count to the number needed, although no lower index
        // was set.
        array.SetAt(static_cast<std::uint16_t>(c.needed - 1), 7);
        EXPECT_EQ(array.Count(), c.needed);
        EXPECT_EQ(array.ValueAt(0), c.needed == 1 ? 7 : 0);   // the room before the index reads 0
    }
}

TEST_F(GeoShapeTest, BoxesAndContainmentOfLists)
{
    KlayGeoList* empty = NewList();
    KgeoBoxRep box{1, 1, 1, 1};
    EXPECT_EQ(empty->BoundingBox(&box), 0);
    EXPECT_EQ(box.x2, 1);
    // An empty list lies inside any box, as it has no shape that could stick out, yet it contains
    // no point.
    EXPECT_EQ(empty->IsInside(KgeoBox(0, 0, 10, 10)), 1);
    EXPECT_EQ(empty->ContainsPoint({0, 0}), 0);

    KlayGeoList* list = NewList();
    list->AddCircle(KgeoCircle({0, 0}, 10));
    list->AddCircle(KgeoCircle({100, 0}, 10));
    ASSERT_EQ(list->BoundingBox(&box), 1);
    EXPECT_EQ(box.x1, -10);
    // The box joins both circles: x runs from 0 - 10 to 100 + 10.
    EXPECT_EQ(box.x2, 110);
    EXPECT_EQ(list->IsInside(KgeoBox(-20, -20, 120, 20)), 1);
    // The first circle fits, but the second reaches to x = 110, past 50. One shape outside is
    // enough for 0.
    EXPECT_EQ(list->IsInside(KgeoBox(-20, -20, 50, 20)), 0);
    EXPECT_EQ(list->ContainsPoint({100, 5}), 1);
    // (50, 0) lies within the list's bounding box but in neither circle, so the shapes themselves
    // are tested and not just the box.
    EXPECT_EQ(list->ContainsPoint({50, 0}), 0);

    // Clones are packed from index 0, the free slots skipped.
    delete list->ShapeAt(0);
    (*list)[0] = 0;
    KlayGeoList* packed = NewList();
    KlayCloneGeoList(*list, *packed);
    ASSERT_EQ(packed->ItemCount(), 1);
    // The centre at x = 100 shows that the clone in slot 0 was made from the second circle,
    // formerly at index 1.
    EXPECT_EQ(static_cast<const KgeoCircle*>(packed->ShapeAt(0)->GetFigure())->centre.x, 100);
}
