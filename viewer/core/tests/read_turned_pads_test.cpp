// The turned pad figures a board read keeps: a list's figures turned once per angle, equal to copies of
// its shapes turned the ordinary way, kept by list and angle, and none for a list the table cannot keep.
#include "geometry/kgeo_box_rep.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_figure.h"
#include "geometry/kgeo_rectangle.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_geometry.h"
#include "viewer/core/khbv_read_turned_pads.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace {

using ListPtr = std::unique_ptr<KlayGeoList, void (*)(KlayGeoList*)>;

// Both shapes sit off the origin, so a turn about {0, 0} moves them as well. The circle's box
// would otherwise not show whether it was turned: here a quarter turn takes its centre from 3000
// on the y axis to 3000 on the x axis.
ListPtr PadShapes()
{
    ListPtr list(KlayGeoList::New(nullptr), KlayGeoList::Delete);
    list->AddOval(KgeoOval({1000, 0}, 6000, 2000, 0));
    list->AddCircle(KgeoCircle({0, 3000}, 700));
    return list;
}

KgeoBoxRep BoxOf(const KgeoFigure& figure)
{
    KgeoBoxRep box;
    figure.BoundingBox(&box);
    return box;
}

}  // namespace

TEST(ReadTurnedPads, FiguresAreTheShapesTurnedAndAreKeptPerListAndAngle)
{
    const ListPtr list = PadShapes();
    KhbvReadTurnedPads pads;
    for (const double radians : {0.0, std::numbers::pi / 2, 0.3}) {
        const KhbvReadTurnedPads::Figures* turned = pads.Of(*list, radians);
        ASSERT_NE(turned, nullptr);
        ASSERT_EQ(turned->size(), 2u);
        for (std::int32_t i = 0; i < 2; ++i) {
            // The turn is made on a clone because Rotate changes the figure in place; turning the
            // list's own shape would add the angles up from one pass to the next.
            std::unique_ptr<KgeoFigure> expected(list->ShapeAt(i)->GetFigure()->Clone());
            if (radians != 0.0)
                expected->Rotate(radians, {0, 0});
            const KgeoBoxRep want = BoxOf(*expected);
            const KgeoBoxRep got = BoxOf(*(*turned)[std::size_t(i)]);
            EXPECT_EQ(got.x1, want.x1);
            EXPECT_EQ(got.y1, want.y1);
            EXPECT_EQ(got.x2, want.x2);
            EXPECT_EQ(got.y2, want.y2);
            EXPECT_EQ((*turned)[std::size_t(i)]->TypeCode(), expected->TypeCode());
        }
        EXPECT_EQ(pads.Of(*list, radians), turned);   // kept, not made again
    }
    // The second list has equal shapes but is another object, so the differing pointers show that
    // the list's identity is the key, not its contents.
    const ListPtr other = PadShapes();
    EXPECT_NE(pads.Of(*other, 0.0), pads.Of(*list, 0.0));
    pads.Clear();
    ASSERT_NE(pads.Of(*list, 0.3), nullptr);
}

TEST(ReadTurnedPads, AFullTableKeepsNoMoreAndAnEmptyListGivesNoFigures)
{
    const ListPtr list = PadShapes();
    KhbvReadTurnedPads pads;
    // The angles 0.001, 0.002 and so on are distinct, so each takes one place. The 5.0 asked for
    // afterwards is new only while kMaxKept stays below 5000.
    for (std::size_t i = 0; i < KhbvReadTurnedPads::kMaxKept; ++i)
        ASSERT_NE(pads.Of(*list, 0.001 * double(i + 1)), nullptr);
    EXPECT_EQ(pads.Of(*list, 5.0), nullptr);
    EXPECT_NE(pads.Of(*list, 0.001), nullptr);   // the kept ones still answer
    const ListPtr empty(KlayGeoList::New(nullptr), KlayGeoList::Delete);
    // A full table answers null for a new list, so the empty list needs a fresh one to show that
    // no shapes means an empty vector, not null.
    KhbvReadTurnedPads fresh;
    const KhbvReadTurnedPads::Figures* none = fresh.Of(*empty, 0.0);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->empty());
}
