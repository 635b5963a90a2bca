// The display database and its tables: nouns grouping alike primitives in kind order with clearances
// alone, the layer and height ranges of a primitive, picking in drawing order, clearing for another
// footprint, component numbers past 16 bits, pins and nets in natural order, display layers by name and
// documentation side.
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_address_table.h"
#include "viewer/core/khbv_display_db_pool.h"
#include "viewer/core/khbv_figure_arena.h"
#include "viewer/core/khbv_layer_memo.h"

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "objectdb/pk_asan.h"
#include "pattern/kpat_polyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace {

// A track of three points in six slots (the three behind it empty), with a width, flags and dashes: what a
// copy must keep besides the points.
KpatPolyline Track(std::int32_t x)
{
    KpatPolyline track(6);
    const KgeoPoint points[] = {{x, 0}, {x + 500, 200}, {x + 900, -300}};
    for (int i = 0; i < 3; ++i) {
        track.Records()[i].SetPoint(points[i]);
        track.Records()[i].width = 40 + 10 * i;
    }
    track.flags = 0x21;
    track.SetDashPattern(7, 8, 9);
    return track;
}

// How a primitive is described to the database.
struct Noun {
    std::int32_t kind;
    std::int32_t clearance = 0;
    std::int32_t plated = 0;
};

void Add(KhbvDisplayDB& database, const char* layer, std::int32_t side, Noun described, KhbvDBPrim* prim)
{
    KhbvDBNoun noun;
    noun.SetKind(described.kind);
    noun.SetClearance(described.clearance);
    noun.SetPlated(described.plated);
    database.AddPrim(layer, side, noun, prim);
}

KhbvDBPrim* Circle(KgeoPoint centre, std::int32_t radius, const char* net = nullptr)
{
    auto* prim = new KhbvDBPrim();
    const KgeoCircle circle(centre, radius);
    prim->AddFigure(&circle);
    prim->SetNetName(net);
    return prim;
}

// "kind[c]:count" for each noun of the layer, in chain order.
std::string Nouns(const KhbvDBLayer& layer)
{
    std::string out;
    for (KChainIterator it(layer.Nouns()); it.Current() != nullptr; it.Step()) {
        const auto* noun = static_cast<const KhbvDBNoun*>(it.Current());
        int count = 0;
        for (KChainIterator p(noun->Prims()); p.Current() != nullptr; p.Step())
            ++count;
        out += (out.empty() ? "" : " ") + std::to_string(noun->Kind()) + (noun->Clearance() == 2 ? "c" : "") + ":" +
               std::to_string(count);
    }
    return out;
}

KhbvDBLayer* LayerNamed(KhbvDisplayDB& database, const char* name)
{
    for (KChainIterator it(database.Layers()); it.Current() != nullptr; it.Step()) {
        auto* layer = static_cast<KhbvDBLayer*>(it.Current());
        if (std::string(layer->Name()) == name)
            return layer;
    }
    return nullptr;
}

}  // namespace

TEST(DisplayDB, NounsKeepKindOrderAndClearancesAlone)
{
    const struct {
        std::vector<Noun> additions;
        const char* nouns;
    } cases[] = {
        {{{3}, {3}, {11}, {3}}, "3:3 11:1"},       // alike primitives share their noun
        {{{11}, {3}, {1}}, "1:1 3:1 11:1"},            // a smaller kind goes before
        {{{11, 2}, {11, 2}, {3}}, "3:1 11c:1 11c:1"},  // clearances never share
        {{{6, 0, 1}, {6, 0, 0}, {6, 0, 1}}, "6:2 6:1"},  // plating sets nouns apart
        {{{11, 2}, {2, 2}, {2, 2}}, "2c:2 11c:1"},     // an area's clearance joins its like
    };
    for (const auto& c : cases) {
        KhbvDisplayDB database;
        for (const Noun& noun : c.additions)
            Add(database, "WIR1", 1, noun, Circle({0, 0}, 10));
        ASSERT_EQ(database.Check(), "") << c.nouns;
        EXPECT_EQ(Nouns(*LayerNamed(database, "WIR1")), c.nouns);
        EXPECT_EQ(database.PrimCount(), static_cast<std::int64_t>(c.additions.size()));
    }
}

TEST(DisplayDB, LayersByNameAndSideWithTheirExtents)
{
    KhbvDisplayDB database;
    Add(database, "WIR1", 1, {3}, Circle({0, 0}, 10));
    Add(database, "WIR1", 0, {3}, Circle({500, 0}, 10));   // the documentation side: its own layer
    Add(database, "WIR1", 1, {3}, Circle({-100, 200}, 20));
    Add(database, nullptr, 1, {3}, Circle({0, -300}, 5));
    std::vector<std::string> layers;
    for (KChainIterator it(database.Layers()); it.Current() != nullptr; it.Step()) {
        const auto* layer = static_cast<const KhbvDBLayer*>(it.Current());
        layers.push_back(std::string(layer->Name() != nullptr ? layer->Name() : "(none)") + "/" +
                         std::to_string(layer->DataSide()));
    }
    EXPECT_EQ(layers, (std::vector<std::string>{"WIR1/1", "WIR1/0", "(none)/1"}));
    const KgeoBox* wir1 = LayerNamed(database, "WIR1")->Extent();
    ASSERT_NE(wir1, nullptr);
    EXPECT_EQ(*wir1, KgeoBox(-120, -10, 10, 220));
    ASSERT_NE(database.Extent(), nullptr);
    EXPECT_EQ(*database.Extent(), KgeoBox(-120, -305, 510, 220));
    EXPECT_EQ(database.Check(), "");
}

// A reader finds its layer once and adds run after run to it, while other layers are met in between.
TEST(DisplayDB, AHeldLayerTakesLaterPrimitivesAndGrowsBothExtents)
{
    KhbvDisplayDB database;
    KhbvDBLayer* wir1 = database.LayerOf("WIR1", 1);
    ASSERT_NE(wir1, nullptr);
    EXPECT_NE(database.LayerOf("WIR1", 0), wir1);   // the documentation side: a layer of its own
    Add(database, "WIR2", 1, {3}, Circle({0, 0}, 10));
    EXPECT_EQ(database.LayerOf("WIR1", 1), wir1);   // found again, not made twice

    KhbvDBPrim* twoFigures = Circle({1000, 0}, 10);   // the second figure is held apart from the first
    const KgeoCircle second({-400, 50}, 20);
    twoFigures->AddFigure(&second);
    KhbvDBNoun noun;
    noun.SetKind(3);
    database.AddPrimTo(*wir1, noun, twoFigures);
    ASSERT_EQ(twoFigures->FigureCount(), 2);
    KgeoPoint centre;
    EXPECT_EQ(*twoFigures->FigureAt(1)->ReferencePoint(&centre), (KgeoPoint{-400, 50}));

    std::vector<std::string> layers;
    for (KChainIterator it(database.Layers()); it.Current() != nullptr; it.Step()) {
        const auto* layer = static_cast<const KhbvDBLayer*>(it.Current());
        layers.push_back(std::string(layer->Name()) + "/" + std::to_string(layer->DataSide()));
    }
    EXPECT_EQ(layers, (std::vector<std::string>{"WIR1/1", "WIR1/0", "WIR2/1"}));
    ASSERT_NE(wir1->Extent(), nullptr);
    EXPECT_EQ(*wir1->Extent(), KgeoBox(-420, -10, 1010, 70));
    EXPECT_EQ(*database.Extent(), KgeoBox(-420, -10, 1010, 70));
    EXPECT_EQ(Nouns(*wir1), "3:1");
    EXPECT_EQ(database.Check(), "");
}

// A reader that measured its figures hands the box on; a primitive without figures comes with none and
// is filed without growing any extent.
TEST(DisplayDB, AMeasuredPrimitiveGrowsBothExtentsByItsBoxAndAnUnmeasuredOneByNothing)
{
    KhbvDisplayDB database;
    KhbvDBLayer* wir1 = database.LayerOf("WIR1", 1);
    KhbvDBNoun noun;
    noun.SetKind(3);
    database.AddMeasuredPrimTo(*wir1, noun, new KhbvDBPrim, nullptr);
    EXPECT_EQ(wir1->Extent(), nullptr);
    EXPECT_EQ(database.Extent(), nullptr);
    const KgeoBoxRep box{-5, 10, 40, 70};
    database.AddMeasuredPrimTo(*wir1, noun, Circle({0, 0}, 1), &box);   // the box handed on, not the circle's
    database.AddMeasuredPrimTo(*wir1, noun, new KhbvDBPrim, nullptr);
    ASSERT_NE(wir1->Extent(), nullptr);
    EXPECT_EQ(*wir1->Extent(), KgeoBox(-5, 10, 40, 70));
    EXPECT_EQ(*database.Extent(), KgeoBox(-5, 10, 40, 70));
    EXPECT_EQ(Nouns(*wir1), "3:3");
}

// The database's extent holds every layer's, so a box its layer's extent holds already leaves both as they
// were; one past it, on a single side or beyond every layer, grows both there. A box inside the database's
// extent but not its layer's still grows its layer's.
TEST(DisplayDB, ABoxInsideItsLayersExtentLeavesBothExtentsAndOnePastItGrowsBoth)
{
    KhbvDisplayDB database;
    KhbvDBLayer* wir1 = database.LayerOf("WIR1", 1);
    KhbvDBLayer* wir2 = database.LayerOf("WIR2", 1);
    KhbvDBNoun noun;
    noun.SetKind(3);
    const struct {
        KhbvDBLayer* layer;
        KgeoBoxRep box;
        KgeoBox layerExtent;
        KgeoBox databaseExtent;
    } steps[] = {
        {wir1, {0, 0, 100, 100}, {0, 0, 100, 100}, {0, 0, 100, 100}},
        {wir2, {500, 500, 600, 600}, {500, 500, 600, 600}, {0, 0, 600, 600}},
        {wir1, {10, 10, 90, 90}, {0, 0, 100, 100}, {0, 0, 600, 600}},
        {wir1, {10, -50, 90, 90}, {0, -50, 100, 100}, {0, -50, 600, 600}},
        {wir2, {0, 0, 10, 10}, {0, 0, 600, 600}, {0, -50, 600, 600}},
        {wir1, {700, 10, 800, 20}, {0, -50, 800, 100}, {0, -50, 800, 600}},
    };
    for (const auto& step : steps) {
        database.AddMeasuredPrimTo(*step.layer, noun, new KhbvDBPrim, &step.box);
        ASSERT_NE(step.layer->Extent(), nullptr);
        EXPECT_EQ(*step.layer->Extent(), step.layerExtent) << step.layer->Name();
        EXPECT_EQ(*database.Extent(), step.databaseExtent) << step.layer->Name();
    }
    EXPECT_EQ(database.Check(), "");
}

TEST(DisplayDB, LayerAndHeightRangesRefuseBadValuesAndStayOrdered)
{
    KhbvDBPrim prim;
    EXPECT_EQ(prim.SetFirstLayer(0), 0);
    EXPECT_EQ(prim.SetLastLayer(-3), 0);
    EXPECT_EQ(prim.FirstLayer(), -1);
    EXPECT_EQ(prim.SetLastLayer(2), 1);
    EXPECT_EQ(prim.SetFirstLayer(4), 1);   // above the last: the two change places
    EXPECT_EQ(prim.FirstLayer(), 2);
    EXPECT_EQ(prim.LastLayer(), 4);
    EXPECT_EQ(prim.SetLastLayer(1), 1);
    EXPECT_LE(prim.FirstLayer(), prim.LastLayer());
    EXPECT_EQ(prim.SetLowerHeight(-1), 0);
    EXPECT_EQ(prim.SetUpperHeight(0), 1);   // heights start at 0
    EXPECT_EQ(prim.SetLowerHeight(7), 1);
    EXPECT_EQ(prim.LowerHeight(), 0);
    EXPECT_EQ(prim.UpperHeight(), 7);
}

TEST(DisplayDB, PicksInDrawingOrderAndSkipsHiddenLayers)
{
    KhbvDisplayDB database;
    Add(database, "WIR1", 1, {11}, Circle({0, 0}, 100, "GND"));
    Add(database, "WIR2", 1, {11}, Circle({0, 0}, 100, "VCC"));
    Add(database, "WIR2", 1, {11}, Circle({5000, 0}, 100, "VCC"));
    for (const char* name : {"WIR1", "WIR2"}) {
        database.LayerListA().FindOrAdd(name, 0)->SetVisible(1);
        database.LayerListB().FindOrAdd(name, 0);
    }
    // On the rim: a pick wholly inside a figure (a plane under the cursor) does not take it.
    const KgeoPoint at{100, 0};
    const KgeoBox pick(90, -10, 110, 10);
    KhbvHit hit;
    EXPECT_EQ(database.HitTest(&hit, at, pick, pick, 0, true), 0);
    EXPECT_STREQ(hit.prim->NetName(), "GND");
    EXPECT_EQ(database.HitTest(&hit, at, pick, pick, 1, true), 1);   // the next one under the pick
    EXPECT_STREQ(hit.prim->NetName(), "VCC");
    EXPECT_EQ(database.HitTest(&hit, at, pick, pick, 0, false), 0);  // backwards: WIR2 first
    EXPECT_STREQ(hit.prim->NetName(), "VCC");
    database.LayerListA().Find("WIR1", 0)->SetVisible(0);
    EXPECT_EQ(database.HitTest(&hit, at, pick, pick, 0, true), 0);
    EXPECT_STREQ(hit.prim->NetName(), "VCC");
    EXPECT_EQ(database.HitTest(&hit, {2500, 0}, KgeoBox(2490, -10, 2510, 10), KgeoBox(2490, -10, 2510, 10), 0, true), -1);
    EXPECT_EQ(database.HitTest(&hit, {0, 0}, KgeoBox(-10, -10, 10, 10), KgeoBox(-10, -10, 10, 10), 0, true), -1);
}

TEST(DisplayDB, ACopyTakesTheReferencePointOfAPrimitiveThatHasOne)
{
    KhbvDBPrim pad;
    pad.SetReferencePoint({3, 4});
    const KhbvDBPrim plain;
    EXPECT_EQ(plain.ReferencePoint(), nullptr);
    KhbvDBPrim copy;
    copy.CopyFrom(plain);
    EXPECT_EQ(copy.ReferencePoint(), nullptr);
    copy.CopyFrom(pad);
    ASSERT_NE(copy.ReferencePoint(), nullptr);
    EXPECT_EQ(*copy.ReferencePoint(), (KgeoPoint{3, 4}));
    copy.CopyFrom(plain);   // a source without one leaves the copy's own
    ASSERT_NE(copy.ReferencePoint(), nullptr);
    EXPECT_EQ(*copy.ReferencePoint(), (KgeoPoint{3, 4}));
    pad.SetReferencePoint({-5, 6});
    EXPECT_EQ(*pad.ReferencePoint(), (KgeoPoint{-5, 6}));
    EXPECT_EQ(*copy.ReferencePoint(), (KgeoPoint{3, 4}));
}

TEST(DisplayDB, ClearKeepsLayersAndDropsTheRest)
{
    KhbvDisplayDB database;
    Add(database, "WIR1", 1, {3}, Circle({0, 0}, 10));
    database.LayerListA().FindOrAdd("WIR1", 0)->SetKey(7);
    database.DisplayNets().FindOrAdd("GND");
    database.AssemblyNets().FindOrAdd("GND", 2);
    database.Components().Add(std::make_unique<KhbvCompRecord>(1, 0, "U1"));
    database.HomeBox() = KgeoBox(1, 2, 3, 4);
    database.Clear();
    ASSERT_NE(LayerNamed(database, "WIR1"), nullptr);
    EXPECT_EQ(Nouns(*LayerNamed(database, "WIR1")), "");
    EXPECT_EQ(LayerNamed(database, "WIR1")->Extent(), nullptr);
    EXPECT_EQ(database.Extent(), nullptr);
    EXPECT_EQ(database.LayerListA().Find("WIR1", 0)->Key(), 0);
    EXPECT_EQ(database.DisplayNets().Count(), 0);
    EXPECT_EQ(database.AssemblyNets().Count(), 0);
    EXPECT_EQ(database.Components().Count(), 0);
    EXPECT_EQ(database.HomeBox(), KgeoBox(0, 0, 0, 0));
    Add(database, "WIR1", 1, {3}, Circle({0, 0}, 10));   // and takes primitives again
    EXPECT_EQ(database.PrimCount(), 1);
}

// A text is interned by its content: the same text from anywhere gives one pointer, and an address that
// now holds another text (a name freed and its memory reused) gives that other text.
TEST(DisplayDB, InternedTextsFollowTheContentNotTheAddress)
{
    char buffer[16] = "NET-AB";
    const char* first = KhbvInternText(buffer);
    EXPECT_STREQ(first, "NET-AB");
    EXPECT_EQ(KhbvInternText(buffer), first);
    for (const char* now : {"NET-A", "NET-ABC", "GND"}) {
        std::strcpy(buffer, now);
        EXPECT_STREQ(KhbvInternText(buffer), now);
    }
    const std::string elsewhere = "NET-AB";
    EXPECT_EQ(KhbvInternText(elsewhere.c_str()), first);
    EXPECT_EQ(KhbvInternText(""), nullptr);
    EXPECT_EQ(KhbvInternText(nullptr), nullptr);
}

// The readers' caches by object address: neighbouring addresses (objects of one array) keep apart through
// every doubling of the table and through a room taken midway (the entries made before it moved into it),
// and a value written through the answer is found again.
TEST(AddressTable, EachAddressKeepsItsOwnValueThroughGrowth)
{
    std::vector<std::int64_t> objects(5000);
    KhbvAddressTable<int> table;
    bool fresh = false;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i == 700)
            table.Reserve(3000);
        int& value = table.FindOrAdd(&objects[i], -1, &fresh);
        ASSERT_TRUE(fresh) << i;
        ASSERT_EQ(value, -1);
        value = static_cast<int>(i);
    }
    for (std::size_t i = objects.size(); i-- > 0;) {
        ASSERT_EQ(table.FindOrAdd(&objects[i], -1, &fresh), static_cast<int>(i));
        ASSERT_FALSE(fresh) << i;
        const int* found = table.Find(&objects[i]);
        ASSERT_NE(found, nullptr) << i;
        ASSERT_EQ(*found, static_cast<int>(i));
    }
    const std::int64_t absent = 0;
    EXPECT_EQ(table.Find(&absent), nullptr);
    EXPECT_EQ(table.Find(nullptr), nullptr);
    EXPECT_EQ(KhbvAddressTable<int>().Find(&objects[0]), nullptr);
}

// The layer memo of a read keeps each answer under its database and layer, only inside a scope of its own
// thread; an inner scope starts empty and the outer one is back after it.
TEST(LayerMemo, AnswersKeptPerDatabaseAndLayerInsideTheScopeOnly)
{
    char databases[2] = {};
    char layers[2] = {};
    auto* first = reinterpret_cast<const KlayDatabase*>(&databases[0]);
    auto* second = reinterpret_cast<const KlayDatabase*>(&databases[1]);
    auto* layer = reinterpret_cast<const KtechLayer*>(&layers[0]);
    auto* other = reinterpret_cast<const KtechLayer*>(&layers[1]);
    int index = -7;
    KhbvLayerMemo::KeepIndex(first, layer, 3);   // no scope: nothing kept
    EXPECT_FALSE(KhbvLayerMemo::FindIndex(first, layer, &index));
    {
        const KhbvLayerMemoScope scope;
        KhbvLayerMemo::KeepIndex(first, layer, 3);
        KhbvLayerMemo::KeepIndex(second, layer, -1);
        KhbvLayerMemo::KeepIndex(first, other, 0);
        const struct {
            const KlayDatabase* database;
            const KtechLayer* layer;
            int index;
        } kept[] = {{first, layer, 3}, {second, layer, -1}, {first, other, 0}, {first, layer, 3}};
        for (const auto& k : kept) {
            ASSERT_TRUE(KhbvLayerMemo::FindIndex(k.database, k.layer, &index));
            EXPECT_EQ(index, k.index);
        }
        EXPECT_FALSE(KhbvLayerMemo::FindIndex(second, other, &index));
        KtechTech* stack = nullptr;
        EXPECT_FALSE(KhbvLayerMemo::FindStack(first, &stack));
        KhbvLayerMemo::KeepStack(first, nullptr);   // a database without a stack is an answer too
        stack = reinterpret_cast<KtechTech*>(&layers[0]);
        ASSERT_TRUE(KhbvLayerMemo::FindStack(first, &stack));
        EXPECT_EQ(stack, nullptr);
        {
            const KhbvLayerMemoScope inner;
            EXPECT_FALSE(KhbvLayerMemo::FindIndex(first, layer, &index));
        }
        EXPECT_TRUE(KhbvLayerMemo::FindIndex(first, layer, &index));
        bool seenByOtherThread = true;
        std::thread([&] { seenByOtherThread = KhbvLayerMemo::FindIndex(first, layer, &index); }).join();
        EXPECT_FALSE(seenByOtherThread);
    }
    EXPECT_FALSE(KhbvLayerMemo::FindIndex(first, layer, &index));
}

TEST(CompTable, NumbersPastSixteenBitsKeepTheirRecords)
{
    KhbvCompTable table;
    constexpr std::int32_t kCount = 65540;
    for (std::int32_t n = 1; n <= kCount; ++n)
        table.Add(std::make_unique<KhbvCompRecord>(n, 0, ("U" + std::to_string(n)).c_str()));
    for (const std::int32_t n : {1, 65535, 65536, 65537, kCount}) {
        ASSERT_NE(table.FindByNumber(n), nullptr) << n;
        EXPECT_EQ(table.FindByNumber(n)->number, n);
        EXPECT_EQ(table.FindByReference(("U" + std::to_string(n)).c_str()), table.FindByNumber(n));
    }
    EXPECT_EQ(table.FindByNumber(0), nullptr);
    EXPECT_EQ(table.FindByNumber(kCount + 1), nullptr);
    EXPECT_EQ(table.FindByReference("U0"), nullptr);
    KhbvDBPrim prim;
    EXPECT_EQ(prim.SetComponentNumber(65536 + 12), 1);
    EXPECT_EQ(prim.ComponentNumber(), 65536 + 12);
    EXPECT_EQ(prim.SetComponentNumber(0), 0);
}

TEST(CompTable, PinsAndReferencesSortNaturally)
{
    KhbvCompTable table;
    for (const char* reference : {"U10", "", "U2", "C1", "U1"})
        table.Add(std::make_unique<KhbvCompRecord>(table.Count() + 1, 0, reference));
    KhbvCompRecord* u10 = table.FindByReference("U10");
    for (const char* pin : {"10", "2", "1", "B1", "A12", "A3", "2"})
        u10->FindOrAddPin(pin, {0, 0}, "NET");
    std::vector<std::string> pins;
    for (int i = 0; i < u10->PinCount(); ++i)
        pins.push_back(std::string(u10->PinAt(i)->name.Text()) + "#" + std::to_string(u10->PinAt(i)->index));
    EXPECT_EQ(pins, (std::vector<std::string>{"1#3", "2#2", "10#1", "A3#6", "A12#5", "B1#4"}));
    EXPECT_EQ(u10->FindPinByIndex(4)->name, KString("B1"));
    table.SortByReference();
    std::vector<std::string> references;
    for (int i = 0; i < table.Count(); ++i)
        references.emplace_back(table.At(i)->reference.Text() != nullptr ? table.At(i)->reference.Text() : "");
    EXPECT_EQ(references, (std::vector<std::string>{"C1", "U1", "U2", "U10", ""}));
    EXPECT_EQ(table.FindByNumber(1)->reference, KString("U10"));   // numbers still find their records
}

TEST(DispLists, LayersByNameAndSideNetsInNaturalOrder)
{
    KhbvDispLayerList layers;
    KhbvDispLayer* data = layers.FindOrAdd("WIR1", 0);
    KhbvDispLayer* documentation = layers.FindOrAdd("WIR1", 1);
    EXPECT_NE(data, documentation);
    EXPECT_EQ(layers.FindOrAdd("WIR1", 0), data);
    EXPECT_EQ(layers.Find("WIR1", 1), documentation);
    EXPECT_EQ(layers.Find("WIR2", 0), nullptr);
    EXPECT_EQ(layers.Count(), 2);

    KhbvDispNetMgr nets;
    for (const char* name : {"N10", "N2", "GND", "N1"})
        nets.FindOrAdd(name);
    EXPECT_EQ(nets.FindOrAdd("N2"), nets.Find("N2"));
    nets.SortByName();
    std::vector<std::string> names;
    for (int i = 0; i < nets.Count(); ++i)
        names.emplace_back(nets.At(i)->Name().Text());
    EXPECT_EQ(names, (std::vector<std::string>{"GND", "N1", "N2", "N10"}));
}

TEST(DisplayDB, ABlindViaShowsWhileOneOfItsLayersIsVisible)
{
    KhbvDisplayDB database;
    database.SetBoardMode(1);
    KhbvDispLayerList& layers = database.LayerListA();
    for (const char* name : {"WIR1", "WIR2", "WIR3", "WIR4"})
        layers.FindOrAdd(name, 0)->SetVisible(1);
    layers.Find("WIR2", 0)->SetVisible(0);
    layers.Find("WIR3", 0)->SetVisible(0);
    KhbvDBNoun hole;
    hole.SetKind(KhbvKindHole);
    KhbvDBNoun line;
    line.SetKind(KhbvKindLine);
    const struct {
        const KhbvDBNoun* noun;
        int first, last;
        bool shown;
    } cases[] = {
        {&hole, 2, 3, false},   // every layer of its span hidden
        {&hole, 3, 4, true},
        {&hole, 1, 4, true},    // a through hole
        {&line, 2, 3, true},    // only holes depend on their span
    };
    for (const auto& c : cases) {
        KhbvDBPrim prim;
        prim.SetPadstackName("VIA");
        prim.SetLastLayer(c.last);
        prim.SetFirstLayer(c.first);
        EXPECT_EQ(database.ViaShown(*c.noun, prim, 4), c.shown) << c.first << "-" << c.last;
    }
    database.SetBoardMode(0);
    KhbvDBPrim blind;
    blind.SetPadstackName("VIA");
    blind.SetLastLayer(3);
    blind.SetFirstLayer(2);
    EXPECT_TRUE(database.ViaShown(hole, blind, 4)) << "only a board hides by span";
}

// Primitives live in the pool: a freed slot is handed out again, blocks are added as the primitives grow
// past one, and when the last primitive goes every block goes back.
TEST(PrimPool, SlotsAreReusedAndEveryBlockGoesBackWithTheLastPrimitive)
{
    const std::size_t before = KhbvPrimPool::SlotsInUse();
    std::vector<std::unique_ptr<KhbvDBPrim>> prims;
    for (int i = 0; i < 2000; ++i) {
        prims.push_back(std::make_unique<KhbvDBPrim>());
        prims.back()->SetComponentNumber(i + 1);
    }
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before + 2000);
    EXPECT_GE(KhbvPrimPool::BlocksHeld(), 2000 * KhbvPrimPool::kSlotBytes / (64 << 10));
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(prims[std::size_t(i)]->ComponentNumber(), i + 1) << "no two primitives share memory";
    const void* freed = prims[7].get();
    prims[7].reset();
    prims[7] = std::make_unique<KhbvDBPrim>();
    EXPECT_EQ(static_cast<const void*>(prims[7].get()), freed);
    const std::size_t blocks = KhbvPrimPool::BlocksHeld();
    prims.clear();
    if (before == 0)
        EXPECT_EQ(KhbvPrimPool::BlocksHeld(), 0u);
    else
        EXPECT_EQ(KhbvPrimPool::BlocksHeld(), blocks);
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before);
    void* large = KhbvPrimPool::Allocate(KhbvPrimPool::kSlotBytes + 1);   // not a slot: the global heap
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before);
    KhbvPrimPool::Release(large, KhbvPrimPool::kSlotBytes + 1);
}

// A design of a few hundred thousand primitives takes its slots from huge blocks past the small ones: every
// slot is its own, and all blocks of both sizes go back with the last slot. The huge block made ready ahead
// goes back when the read's run ends, not held beside the design until it closes.
TEST(PrimPool, SlotsOfLargeDesignsComeFromHugeBlocksAndGoBackWhole)
{
    const std::size_t before = KhbvPrimPool::SlotsInUse();
    const std::size_t count = 300000;   // well past the 32 blocks of 64 KB
    std::vector<void*> slots(count);
    {
        const KhbvPrimPool::SlotRun read;
        for (std::size_t i = 0; i < count; ++i) {
            slots[i] = KhbvPrimPool::Allocate(KhbvPrimPool::kSlotBytes);
            std::memset(slots[i], int(i & 0xFF), KhbvPrimPool::kSlotBytes);
        }
        while (KhbvPrimPool::BlocksReadyAhead() == 0)   // the worker makes the next one (ctest ends a hang)
            std::this_thread::yield();
    }
    EXPECT_EQ(KhbvPrimPool::BlocksReadyAhead(), 0u);
    const std::size_t blocks = KhbvPrimPool::BlocksHeld();
    EXPECT_LT(blocks, count * KhbvPrimPool::kSlotBytes / (64 << 10)) << "the later blocks are larger";
    for (std::size_t i = 0; i < count; i += 997)
        ASSERT_EQ(static_cast<unsigned char*>(slots[i])[KhbvPrimPool::kSlotBytes - 1], i & 0xFF);
    for (void* slot : slots)
        KhbvPrimPool::Release(slot, KhbvPrimPool::kSlotBytes);
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before);
    if (before == 0) {
        EXPECT_EQ(KhbvPrimPool::BlocksHeld(), 0u);
    }
}

// Slots given back in a batch: while other slots stay in use they join the slots freed before them as the
// next ones handed out, and the kept ones keep their bytes; a batch of every slot in use gives back every
// block.
TEST(PrimPool, ABatchJoinsTheFreeListOrGivesBackEveryBlock)
{
    const std::size_t before = KhbvPrimPool::SlotsInUse();
    void* freedBefore = KhbvPrimPool::Allocate(KhbvPrimPool::kSlotBytes);
    std::vector<void*> slots(3000);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i] = KhbvPrimPool::Allocate(KhbvPrimPool::kSlotBytes);
        std::memset(slots[i], int(i & 0xFF), KhbvPrimPool::kSlotBytes);
    }
    KhbvPrimPool::Release(freedBefore, KhbvPrimPool::kSlotBytes);
    std::vector<void*> batched{freedBefore};
    {
        KhbvPrimPool::ReleaseBatch batch;
        for (std::size_t i = 0; i < slots.size(); i += 3) {
            batch.Add(slots[i], KhbvPrimPool::kSlotBytes);
            batched.push_back(slots[i]);
        }
        batch.Add(nullptr, KhbvPrimPool::kSlotBytes);
        batch.Add(KhbvPrimPool::Allocate(KhbvPrimPool::kSlotBytes + 1), KhbvPrimPool::kSlotBytes + 1);
        EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before + slots.size()) << "given back when the batch ends";
    }
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before + slots.size() + 1 - batched.size());
#ifdef PK_HAVE_ASAN
    for (void* slot : batched) {
        const auto* bytes = static_cast<const std::byte*>(slot);
        ASSERT_TRUE(__asan_address_is_poisoned(bytes + sizeof(void*)) &&
                    __asan_address_is_poisoned(bytes + KhbvPrimPool::kSlotBytes - 1))
            << "a slot given back is poisoned past its link, as Release leaves it";
    }
#endif
    for (std::size_t i = 1; i < slots.size(); i += 3)
        ASSERT_EQ(static_cast<unsigned char*>(slots[i])[KhbvPrimPool::kSlotBytes - 1], i & 0xFF);
    std::vector<void*> again;
    for (std::size_t i = 0; i < batched.size(); ++i)
        again.push_back(KhbvPrimPool::Allocate(KhbvPrimPool::kSlotBytes));
    std::sort(batched.begin(), batched.end());
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, batched) << "the batch's slots and the one freed before are handed out first";
    {
        KhbvPrimPool::ReleaseBatch batch;
        for (void* slot : slots)
            batch.Add(slot, KhbvPrimPool::kSlotBytes);
        batch.Add(freedBefore, KhbvPrimPool::kSlotBytes);
    }
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before);
    if (before == 0) {
        EXPECT_EQ(KhbvPrimPool::BlocksHeld(), 0u);
    }
}

// In a run a thread hands out fresh slots without the lock, in the bump's order; the slots it took and did
// not hand out go back when the run ends (to the bump where nothing was cut after them, else to the free
// list), so that no slot is lost or handed out twice.
TEST(PrimPool, RunsHandOutSlotsInOrderAndGiveBackTheRest)
{
    constexpr std::size_t kSlot = KhbvPrimPool::kSlotBytes;
    const std::size_t before = KhbvPrimPool::SlotsInUse();
    std::vector<void*> slots;
    {
        const KhbvPrimPool::SlotRun run;
        const KhbvPrimPool::SlotRun nested;   // one run with the outer one
        for (int i = 0; i < 100; ++i)
            slots.push_back(KhbvPrimPool::Allocate(kSlot));
        for (std::size_t i = 1; i < slots.size() && before == 0; ++i)   // all in the pool's first block
            ASSERT_EQ(slots[i], static_cast<std::byte*>(slots[i - 1]) + kSlot) << i;
        KhbvPrimPool::Release(slots[7], kSlot);
        EXPECT_EQ(KhbvPrimPool::Allocate(kSlot), slots[7]) << "a freed slot is taken first";
    }
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before + slots.size());
    slots.push_back(KhbvPrimPool::Allocate(kSlot));
    if (before == 0) {
        EXPECT_EQ(slots.back(), static_cast<std::byte*>(slots[99]) + kSlot) << "the rest went back to the bump";
    }

    // Another thread cuts slots while the run holds its own: the run's rest goes to the free list.
    std::vector<void*> others;
    {
        const KhbvPrimPool::SlotRun run;
        slots.push_back(KhbvPrimPool::Allocate(kSlot));
        std::thread([&] { others.push_back(KhbvPrimPool::Allocate(kSlot)); }).join();
        slots.push_back(KhbvPrimPool::Allocate(kSlot));
    }
    for (int i = 0; i < 100; ++i)
        others.push_back(KhbvPrimPool::Allocate(kSlot));
    slots.insert(slots.end(), others.begin(), others.end());
    std::vector<void*> sorted = slots;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a slot handed out twice";
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before + slots.size());
    for (void* slot : slots)
        KhbvPrimPool::Release(slot, kSlot);
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before);
    if (before == 0) {
        EXPECT_EQ(KhbvPrimPool::BlocksHeld(), 0u);
    }
}

// A thread in a run while another frees and takes back one slot over and over: the run may see a freed slot
// that is gone by the time it holds the lock. Its own slots are still handed out then, none is lost, and
// every slot comes back.
TEST(PrimPool, RunsLoseNoSlotWhileAnotherThreadFreesAndTakes)
{
    constexpr std::size_t kSlot = KhbvPrimPool::kSlotBytes;
    const std::size_t before = KhbvPrimPool::SlotsInUse();
    std::vector<void*> slots;
    std::atomic<int> turns{0};
    std::atomic<bool> done{false};
    std::thread other([&] {
        void* slot = KhbvPrimPool::Allocate(kSlot);
        while (!done.load()) {
            KhbvPrimPool::Release(slot, kSlot);
            slot = KhbvPrimPool::Allocate(kSlot);
            ++turns;
        }
        KhbvPrimPool::Release(slot, kSlot);
    });
    {
        const KhbvPrimPool::SlotRun run;
        // Until the other thread has freed and taken often enough, within a bound should it stall.
        while (turns.load() < 400000 && slots.size() < 1000000)
            slots.push_back(KhbvPrimPool::Allocate(kSlot));
    }
    done = true;
    other.join();
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before + slots.size());
    for (void* slot : slots)
        KhbvPrimPool::Release(slot, kSlot);
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before) << "slots of a run lost";
}

// Threads that take and give back slots at once (copies of primitives are made and dropped on drawing
// threads) each get slots of their own, and every slot comes back.
TEST(PrimPool, ThreadsTakingAndGivingBackSlotsAtOnceGetSlotsOfTheirOwn)
{
    const std::size_t before = KhbvPrimPool::SlotsInUse();
    constexpr int kThreads = 4;
    constexpr std::size_t kSlots = 20000;
    std::vector<std::vector<void*>> taken(kThreads, std::vector<void*>(kSlots));
    auto stamp = [](int thread, std::size_t i) { return static_cast<std::uint32_t>(thread) << 24 | std::uint32_t(i); };
    auto work = [&](int thread) {
        std::vector<void*>& slots = taken[std::size_t(thread)];
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < kSlots; ++i) {
                slots[i] = KhbvPrimPool::Allocate(KhbvPrimPool::kSlotBytes);
                const std::uint32_t word = stamp(thread, i);
                std::memcpy(slots[i], &word, sizeof word);
            }
            if (round == 0) {
                for (void* slot : slots)
                    KhbvPrimPool::Release(slot, KhbvPrimPool::kSlotBytes);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(work, t);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before + kThreads * kSlots);
    for (int t = 0; t < kThreads; ++t) {
        for (std::size_t i = 0; i < kSlots; ++i) {
            std::uint32_t word = 0;
            std::memcpy(&word, taken[std::size_t(t)][i], sizeof word);
            ASSERT_EQ(word, stamp(t, i)) << "a slot handed to two takers";
            KhbvPrimPool::Release(taken[std::size_t(t)][i], KhbvPrimPool::kSlotBytes);
        }
    }
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before);
}

// A line copied into the arena is a plain polyline equal to its clone (slots, capacity, widths, flags and
// dashes, box), with records of its own; a primitive keeps the arena's figures in place in any position
// beside heap figures, and the arena and the heap figures go without a double free.
TEST(FigureArena, CopiesEqualTheirClonesAndStayInPlaceInThePrimitive)
{
    auto arena = std::make_unique<KhbvFigureArena>();
    const KpatPolyline track = Track(1000);
    KgeoFigure* copy = KhbvCopyFigure(arena.get(), track);
    const std::unique_ptr<KgeoFigure> clone(track.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(typeid(*copy), typeid(KpatPolyline)) << "the drawing's fast paths take plain polylines only";
    EXPECT_EQ(copy->IsEqual(*clone), 1);
    EXPECT_EQ(static_cast<const KpatPolyline*>(copy)->Capacity(), 6);
    EXPECT_EQ(static_cast<const KpatPolyline*>(copy)->dash3, 9);
    KgeoBoxRep a;
    KgeoBoxRep b;
    copy->BoundingBox(&a);
    clone->BoundingBox(&b);
    EXPECT_TRUE(a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2);
    copy->Move(KgeoPoint{5, 5});
    EXPECT_EQ(track.IsEqual(*clone), 1) << "the copy's records are its own";
    EXPECT_TRUE(arena->Holds(copy));
    EXPECT_FALSE(arena->Holds(clone.get()));

    // Enough copies to pass the small blocks: each still answers as held and stays intact.
    std::vector<KgeoFigure*> many;
    for (int i = 0; i < 20000; ++i)
        many.push_back(KhbvCopyFigure(arena.get(), Track(i)));
    EXPECT_GT(arena->BytesHeld(), std::size_t(2) << 20);
    for (int i = 0; i < 20000; i += 1999) {
        EXPECT_TRUE(arena->Holds(many[std::size_t(i)]));
        EXPECT_EQ(Track(i).IsEqual(*many[std::size_t(i)]), 1);
    }
    for (KgeoFigure* figure : many)
        KhbvDropFigure(figure, arena.get());
    arena->FinishFilling();
    EXPECT_EQ(arena->BlocksReadyAhead(), 0u) << "no block is held ahead once the read is over";

    KhbvDropFigure(copy, arena.get());
    // Without an arena, or for a class that copies only through Clone, the copy is a heap clone.
    const std::unique_ptr<KgeoFigure> heapCopy(KhbvCopyFigure(nullptr, track));
    EXPECT_EQ(heapCopy->IsEqual(track), 1);
    EXPECT_FALSE(arena->Holds(heapCopy.get()));
    auto first = std::make_unique<KhbvDBPrim>();
    KgeoFigure* inArena = KhbvCopyFigure(arena.get(), Track(7));
    KgeoFigure* line = KhbvCopyFigure(arena.get(), KgeoLine({0, 0}, {1, 1}));
    EXPECT_FALSE(arena->Holds(line));
    std::vector<KgeoFigure*> figures{line, inArena, KhbvCopyFigure(arena.get(), Track(8))};
    first->AdoptFigures(figures, arena.get());
    EXPECT_TRUE(figures.empty());
    ASSERT_EQ(first->FigureCount(), 3);
    EXPECT_EQ(first->FigureAt(0), line);
    EXPECT_EQ(first->FigureAt(1), inArena);
    EXPECT_TRUE(arena->Holds(first->FigureAt(2))) << "arena figures stay in place after the first";
    EXPECT_EQ(first->FigureAt(2)->IsEqual(Track(8)), 1);
    auto second = std::make_unique<KhbvDBPrim>();
    second->CopyFrom(*first);
    ASSERT_EQ(second->FigureCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(arena->Holds(second->FigureAt(i))) << "a copied primitive holds heap clones";
        EXPECT_EQ(second->FigureAt(i)->IsEqual(*first->FigureAt(i)), 1);
    }
    KhbvDropFigure(new KgeoLine({0, 0}, {2, 2}), arena.get());
    first.reset();
    arena.reset();
    EXPECT_EQ(second->FigureAt(1)->IsEqual(Track(7)), 1) << "the clones outlive the arena";
}

// A database that goes ends its primitives with their arena: figures in the arena, heap figures after them
// and area parts all go (a leak shows under LeakSanitizer) and every slot is given back; a primitive taken
// out before stays whole with its arena figure while the arena lives.
TEST(FigureArena, ADatabaseGoesWithEveryPrimitiveAndFigure)
{
    const std::size_t before = KhbvPrimPool::SlotsInUse();
    auto database = std::make_unique<KhbvDisplayDB>();
    KhbvFigureArena& arena = database->FigureArena();
    KhbvDBPrim* kept = nullptr;
    for (int i = 0; i < 300; ++i) {
        auto* prim = new KhbvDBPrim();
        std::vector<KgeoFigure*> figures{KhbvCopyFigure(&arena, Track(i))};
        if (i % 3 == 1)
            figures.insert(figures.begin(), new KgeoLine({0, 0}, {i, i}));
        if (i % 3 == 2)
            figures.push_back(new KgeoLine({0, 0}, {i, i}));
        figures.push_back(KhbvCopyFigure(&arena, KgeoCircle({i, 0}, 10)));
        prim->AdoptFigures(figures, &arena);
        if (i % 5 == 0)
            prim->SetLowerHeight(i);
        Add(*database, i % 2 == 0 ? "A" : "B", 0, {i % 4 == 0 ? KhbvKindLine : KhbvKindHole}, prim);
        if (i == 150)
            kept = prim;
    }
    kept->Unlink();
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before + 300);
    delete static_cast<KhbvDBLayer*>(database->Layers().First());   // one layer alone, as the viewer drops one
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before + 151);
    EXPECT_EQ(kept->FigureAt(0)->IsEqual(Track(150)), 1);
    delete kept;
    database.reset();
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before);
}

// A database goes with nouns of every length, far more of them than it ends side by side (short chains
// end and hand their turn on while long ones go on): every primitive goes, with its heap figures and area
// part (a leak shows under LeakSanitizer), and every slot is given back.
TEST(DisplayDB, ADatabaseOfManyNounsOfUnevenLengthsGoesWhole)
{
    const std::size_t before = KhbvPrimPool::SlotsInUse();
    auto database = std::make_unique<KhbvDisplayDB>();
    std::size_t added = 0;
    const std::int32_t kinds[] = {KhbvKindText, KhbvKindLine, KhbvKindHole};
    for (int layer = 0; layer < 20; ++layer) {
        const std::string name = "L" + std::to_string(layer);
        for (int k = 0; k < 3; ++k) {
            const int length = layer == 7 && k == 1 ? 500 : (layer * 3 + k) % 9 + 1;
            for (int i = 0; i < length; ++i) {
                KhbvDBPrim* prim = Circle({i, layer}, k + 1);
                const KgeoLine line({0, 0}, {i, k});
                if (i % 2 == 0)
                    prim->AddFigure(&line);
                if (i % 3 == 0)
                    prim->SetLowerHeight(i);
                Add(*database, name.c_str(), k % 2, {kinds[k]}, prim);
                ++added;
            }
        }
    }
    EXPECT_EQ(database->PrimCount(), static_cast<std::int64_t>(added));
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before + added);
    database.reset();
    EXPECT_EQ(KhbvPrimPool::SlotsInUse(), before);
}
