// Copies of figures made in a figure store (CopyInto): each equals its class's Clone, keeps every array it
// owns in the store and never frees them; the classes that copy only through Clone answer null; a store
// that runs out of memory part-way through a surface leaves nothing behind.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_figure_store.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_vector_text.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thrm_rnd_land.h"
#include "pattern/kpat_thrm_sqr_land.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

// Blocks of the heap, each remembered, all freed when the store goes; past `limit` blocks it throws.
class TestStore : public KgeoFigureStore {
public:
    explicit TestStore(std::size_t limit = SIZE_MAX) : limit_(limit) {}
    void* Allocate(std::size_t bytes) override
    {
        if (blocks_.size() == limit_)
            throw std::bad_alloc();
        blocks_.push_back({std::make_unique<std::max_align_t[]>(bytes / sizeof(std::max_align_t) + 1), bytes});
        return blocks_.back().memory.get();
    }
    bool Holds(const void* memory) const
    {
        for (const Block& block : blocks_) {
            const auto* start = reinterpret_cast<const char*>(block.memory.get());
            if (memory >= start && memory < start + block.bytes)
                return true;
        }
        return false;
    }

private:
    struct Block {
        std::unique_ptr<std::max_align_t[]> memory;
        std::size_t bytes;
    };
    std::vector<Block> blocks_;
    std::size_t limit_;
};

// Destroys a copy in place, as the owner of a store's copies does.
struct InPlace {
    void operator()(KgeoFigure* figure) const { figure->~KgeoFigure(); }
};
using StoreCopy = std::unique_ptr<KgeoFigure, InPlace>;

KgeoBoxRep BoxRep(const KgeoFigure& figure)
{
    KgeoBoxRep box;
    figure.BoundingBox(&box);
    return box;
}

bool SameBox(const KgeoBoxRep& a, const KgeoBoxRep& b)
{
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

KpatPolyline Track()
{
    std::vector<KpatVertex> records{Point(0, 0, 50), Point(1000, 0, 50)};
    AppendArc(records, KgeoArc({1000, 500}, 500, -1.5707963267948966, 1.5707963267948966, 0), 50, 80);
    records.push_back(Point(0, 1000, 80));
    KpatPolyline track(records.data(), static_cast<int>(records.size()));
    track.flags = 0x21;
    track.SetDashPattern(3, 4, 5);
    return track;
}

KpatSurface SurfaceWithWindows()
{
    KpatSurface surface(KgeoBox(0, 0, 10000, 8000));
    surface.paintWidth = 300;
    surface.SetPaintAngle(0.5);
    surface.penWidth = 40;
    surface.AddNewWindow(KgeoBox(1000, 1000, 2000, 2000));
    surface.AddNewWindow(KgeoCircle({6000, 4000}, 900));
    return surface;
}

template <class Land>
Land MakeLand()
{
    Land land;
    land.centre = {50, -50};
    land.radius = 1000;
    land.inner = 600;
    land.spokeWidth = 200;
    land.spokeCount = 4;
    land.spokeAngle = 1;
    return land;
}

struct CopyCase {
    const char* name;
    std::function<std::unique_ptr<KgeoFigure>()> make;
};

const std::vector<CopyCase>& CopyCases()
{
    static const std::vector<CopyCase> cases = {
        {"circle", [] { return std::make_unique<KgeoCircle>(KgeoPoint{10, 20}, 300); }},
        {"donut", [] { return std::make_unique<KgeoDonut>(KgeoPoint{10, 20}, 300, 100); }},
        {"rectangle", [] { return std::make_unique<KgeoRectangle>(KgeoPoint{5, 5}, 400, 100, 0.3); }},
        {"oval", [] { return std::make_unique<KgeoOval>(KgeoPoint{5, 5}, 400, 100, 0.3); }},
        {"pattern rectangle",
         [] {
             auto r = std::make_unique<KpatRectangle>(KgeoRectangle({5, 5}, 400, 100, 0.3));
             r->penWidth = 30;
             r->paintWidth = 7;
             return r;
         }},
        {"round thermal land", [] { return std::make_unique<KpatThrmRndLand>(MakeLand<KpatThrmRndLand>()); }},
        {"square thermal land", [] { return std::make_unique<KpatThrmSqrLand>(MakeLand<KpatThrmSqrLand>()); }},
        {"polyline", [] { return std::make_unique<KpatPolyline>(Track()); }},
        {"polygon",
         [] {
             auto p = std::make_unique<KpatPolygon>(KgeoBox(0, 0, 300, 200));
             p->penWidth = 12;
             p->flags = KpatPolygon::RepairedDuplicates;
             return p;
         }},
        {"surface", [] { return std::make_unique<KpatSurface>(SurfaceWithWindows()); }},
        {"text",
         [] {
             return std::make_unique<KgeoVectorText>(KgeoPoint{100, 200}, "AB\ncd", 10, 20, 2, 0, 1, 0, 5, 0, 0, 0,
                                                     3, 4);
         }},
    };
    return cases;
}

// The arrays a copy owns, which must lie in the store.
std::vector<const void*> OwnedArrays(const KgeoFigure& figure)
{
    std::vector<const void*> arrays;
    if (const auto* surface = dynamic_cast<const KpatSurface*>(&figure)) {
        for (const KpatWindow* w = surface->FirstWindow(); w != nullptr; w = surface->NextWindow(w)) {
            arrays.push_back(w);
            arrays.push_back(w->Records());
        }
    }
    if (const auto* polygon = dynamic_cast<const KpatPolygon*>(&figure))
        arrays.push_back(polygon->Records());
    if (const auto* polyline = dynamic_cast<const KpatPolyline*>(&figure))
        arrays.push_back(polyline->Records());
    if (const auto* text = dynamic_cast<const KgeoVectorText*>(&figure))
        arrays.push_back(text->String());
    return arrays;
}

// Equal as Clone's copy is: class, type code, box, area, defining points, and per class what it carries.
void ExpectSameFigure(const KgeoFigure& copy, const KgeoFigure& clone)
{
    EXPECT_EQ(typeid(copy), typeid(clone));
    EXPECT_EQ(copy.TypeCode(), clone.TypeCode());
    EXPECT_TRUE(SameBox(BoxRep(copy), BoxRep(clone)));
    EXPECT_EQ(copy.Area(), clone.Area());
    ASSERT_EQ(copy.PointCount(), clone.PointCount());
    for (int i = 0; i < copy.PointCount(); ++i)
        EXPECT_TRUE(copy.Points()[i] == clone.Points()[i]);
    if (const auto* surface = dynamic_cast<const KpatSurface*>(&clone)) {
        const auto& other = static_cast<const KpatSurface&>(copy);
        EXPECT_EQ(other.WindowCount(), surface->WindowCount());
        EXPECT_EQ(other.paintWidth, surface->paintWidth);
        EXPECT_EQ(other.PaintAngle(), surface->PaintAngle());
        EXPECT_EQ(other.flags, surface->flags);
        for (const KpatWindow *a = other.FirstWindow(), *b = surface->FirstWindow(); a != nullptr && b != nullptr;
             a = other.NextWindow(a), b = surface->NextWindow(b)) {
            EXPECT_EQ(a->IsEqual(*b), 1);
            EXPECT_EQ(a->flags, b->flags);
        }
    }
    if (dynamic_cast<const KpatPolygon*>(&clone) != nullptr || dynamic_cast<const KpatPolyline*>(&clone) != nullptr) {
        EXPECT_EQ(copy.IsEqual(clone), 1);
    }
    if (const auto* polygon = dynamic_cast<const KpatPolygon*>(&clone)) {
        EXPECT_EQ(static_cast<const KpatPolygon&>(copy).penWidth, polygon->penWidth);
    }
    if (const auto* polyline = dynamic_cast<const KpatPolyline*>(&clone)) {
        const auto& other = static_cast<const KpatPolyline&>(copy);
        EXPECT_TRUE(other.flags == polyline->flags && other.dash1 == polyline->dash1 &&
                    other.dash2 == polyline->dash2 && other.dash3 == polyline->dash3);
    }
    if (const auto* text = dynamic_cast<const KgeoVectorText*>(&clone)) {
        const auto& other = static_cast<const KgeoVectorText&>(copy);
        EXPECT_STREQ(other.String(), text->String());
        EXPECT_EQ(other.FontNumber(), text->FontNumber());
        EXPECT_EQ(other.WideFontNumber(), text->WideFontNumber());
    }
    if (const auto* rectangle = dynamic_cast<const KpatRectangle*>(&clone)) {
        const auto& other = static_cast<const KpatRectangle&>(copy);
        EXPECT_TRUE(other.penWidth == rectangle->penWidth && other.paintWidth == rectangle->paintWidth);
    }
    if (const auto* land = dynamic_cast<const KpatThermalLand*>(&clone)) {
        const auto& other = static_cast<const KpatThermalLand&>(copy);
        EXPECT_TRUE(other.inner == land->inner && other.spokeWidth == land->spokeWidth &&
                    other.spokeCount == land->spokeCount && other.spokeAngle == land->spokeAngle);
    }
}

}  // namespace

// Each class's store copy equals its clone; its arrays lie in the store and are its own (moving the copy
// leaves the source as it was); destroyed in place it frees nothing of the store (the sanitizer build
// reports a free of store memory), and a clone of the copy is a heap figure that outlives the store.
TEST(FigureStoreCopy, EqualsTheCloneWithItsArraysInTheStore)
{
    for (const CopyCase& c : CopyCases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<KgeoFigure> source = c.make();
        const std::unique_ptr<KgeoFigure> clone(source->Clone());
        std::unique_ptr<KgeoFigure> cloneOfCopy;
        {
            TestStore store;
            StoreCopy copy(source->CopyInto(store));
            ASSERT_NE(copy, nullptr);
            EXPECT_TRUE(store.Holds(copy.get()));
            ExpectSameFigure(*copy, *clone);
            for (const void* array : OwnedArrays(*copy))
                EXPECT_TRUE(store.Holds(array));
            copy->Move(KgeoPoint{70, -30});
            ExpectSameFigure(*source, *clone);
            cloneOfCopy.reset(copy->Clone());
            for (const void* array : OwnedArrays(*cloneOfCopy))
                EXPECT_FALSE(store.Holds(array));
        }
        cloneOfCopy->Move(KgeoPoint{-70, 30});
        ExpectSameFigure(*cloneOfCopy, *clone);
    }
}

// Classes that copy only through Clone answer null, also below a class that copies into a store.
TEST(FigureStoreCopy, ClassesWithoutAStoreCopyAnswerNull)
{
    TestStore store;
    const KpatSurface surface = SurfaceWithWindows();
    const KpatMeshPlane plane;
    const KgeoLine line({0, 0}, {10, 10});
    for (const KgeoFigure* figure : std::initializer_list<const KgeoFigure*>{surface.FirstWindow(), &plane, &line})
        EXPECT_EQ(figure->CopyInto(store), nullptr) << typeid(*figure).name();
}

// Changing a store copy's arrays gives it arrays of its own, freed with it, while the store's stay: a new
// string on a text, a window removed from a surface, records inserted into a polyline.
TEST(FigureStoreCopy, ChangedCopiesOwnTheirNewArrays)
{
    TestStore store;
    const KgeoVectorText text({0, 0}, "before", 10, 20, 2, 0, 1, 0, 5, 0, 0, 0, 0, 0);
    StoreCopy textCopy(text.CopyInto(store));
    auto& copiedText = static_cast<KgeoVectorText&>(*textCopy);
    copiedText.SetString("a longer text than before");
    EXPECT_STREQ(copiedText.String(), "a longer text than before");
    EXPECT_FALSE(store.Holds(copiedText.String()));
    copiedText.SetString("");
    EXPECT_EQ(copiedText.String(), nullptr);

    const KpatSurface surface = SurfaceWithWindows();
    StoreCopy surfaceCopy(surface.CopyInto(store));
    auto& copiedSurface = static_cast<KpatSurface&>(*surfaceCopy);
    KpatSurface::DeleteWindow(copiedSurface.FirstWindow());
    EXPECT_EQ(copiedSurface.WindowCount(), 1);
    EXPECT_EQ(surface.WindowCount(), 2);

    const KpatPolyline track = Track();
    StoreCopy trackCopy(track.CopyInto(store));
    auto& copiedTrack = static_cast<KpatPolyline&>(*trackCopy);
    const int count = copiedTrack.VertexCount();
    ASSERT_GE(copiedTrack.AppendPoint({-500, 1000}), 0);
    EXPECT_EQ(copiedTrack.VertexCount(), count + 1);
    EXPECT_FALSE(store.Holds(copiedTrack.Records()));
    EXPECT_EQ(track.VertexCount(), count);
}

// A window copied into the store that grew onto the heap and then fails its repair is destroyed there,
// its grown records freed (the sanitizer build reports the leak otherwise).
TEST(FigureStoreCopy, AWindowGrownOutOfTheStoreAndFailingItsRepairIsFreed)
{
    KpatSurface surface(KgeoBox(0, 0, 10000, 10000));
    surface.AddNewWindow(KgeoBox(1000, 1000, 1000, 1000));   // four equal points
    TestStore store;
    StoreCopy copy(surface.CopyInto(store));
    auto& copied = static_cast<KpatSurface&>(*copy);
    ASSERT_GE(copied.FirstWindow()->AppendPoint({3000, 3000}), 0);
    EXPECT_FALSE(store.Holds(copied.FirstWindow()->Records()));
    EXPECT_EQ(copied.RepairWindows(), 1);
    EXPECT_EQ(copied.WindowCount(), 0);
}

// A store that runs out part-way through a surface's windows: the copy throws and nothing is leaked or
// freed twice (the sanitizer build checks both).
TEST(FigureStoreCopy, SurfaceCopyThatRunsOutOfMemoryLeavesNothing)
{
    const KpatSurface surface = SurfaceWithWindows();
    // Object, outline records, then per window its block and records: every cut-off point.
    for (std::size_t limit = 0; limit < 6; ++limit) {
        SCOPED_TRACE(limit);
        TestStore store(limit);
        EXPECT_THROW(surface.CopyInto(store), std::bad_alloc);
    }
    TestStore enough(6);
    StoreCopy copy(surface.CopyInto(enough));
    EXPECT_EQ(static_cast<const KpatSurface&>(*copy).WindowCount(), 2);
}
