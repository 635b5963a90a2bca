// Picking through the layers' indexes: on random figures over two layers, the chain of candidates that
// successive hit tests give at a point (each starting after the last) is every primitive under the pick,
// in walk order, as a plain walk over all figures finds them; adding a primitive after a pick is seen.
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_pick_index.h"

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The caller's engine is passed by reference, so each call moves it on and the figures follow from
// its seed and the order of the calls. Start points lie in 0 to 20000 and sizes in 5 to 3000, so
// no figure reaches past 23000 in x or y.
KhbvDBPrim* RandomPrim(std::mt19937& random)
{
    std::uniform_int_distribution<int> at(0, 20000), size(5, 3000), kind(0, 2);
    auto* prim = new KhbvDBPrim;
    const KgeoPoint a{at(random), at(random)};
    switch (kind(random)) {
    case 0: {
        const KgeoCircle circle(a, size(random));
        prim->AddFigure(&circle);
        break;
    }
    case 1: {
        // The 1500 taken off lets lines fall as well as rise: the end lies 1495 below to 1500
        // above the start, and always to its right.
        const KgeoLine line(a, {a.x + size(random), a.y + size(random) - 1500});
        prim->AddFigure(&line);
        break;
    }
    default: {   // two figures, far apart
        const KgeoCircle c1(a, size(random) / 4), c2({at(random), at(random)}, size(random) / 4);
        prim->AddFigure(&c1);
        prim->AddFigure(&c2);
        break;
    }
    }
    return prim;
}

// Every primitive under the pick in walk order (display list B order, nouns, primitives).
std::vector<const KhbvDBPrim*> Walk(KhbvDisplayDB& database, const KgeoPoint& p, const KgeoBox& pick)
{
    // Deliberately uses no index: it tries each figure with the exact hit function, so its answer
    // is the yardstick for the indexed search.
    std::vector<const KhbvDBPrim*> out;
    for (int k = 0; k < database.LayerListB().Count(); ++k) {
        const char* name = database.LayerListB().At(k)->Name().Text();
        for (KChainIterator l(database.Layers()); l.Current() != nullptr; l.Step()) {
            const auto* layer = static_cast<const KhbvDBLayer*>(l.Current());
            // Database layers are matched to the display list by name, which puts the result in
            // list B's order whatever order the database keeps its layers in.
            if (std::string(layer->Name()) != name)
                continue;
            for (KChainIterator n(layer->Nouns()); n.Current() != nullptr; n.Step())
                for (KChainIterator q(static_cast<const KhbvDBNoun*>(n.Current())->Prims()); q.Current(); q.Step()) {
                    const auto* prim = static_cast<const KhbvDBPrim*>(q.Current());
                    for (int i = 0; i < prim->FigureCount(); ++i) {
                        if (KhbvFigureHit(*prim->FigureAt(i), p, pick, pick)) {
                            out.push_back(prim);
                            // One hit is enough. Without leaving the figure loop, a primitive with
                            // two figures under the pick would be listed twice.
                            break;
                        }
                    }
                }
        }
    }
    return out;
}

std::vector<const KhbvDBPrim*> Chain(KhbvDisplayDB& database, const KgeoPoint& p, const KgeoBox& pick)
{
    std::vector<const KhbvDBPrim*> out;
    KhbvHit hit;
    // A result of 0 or more is the place of the hit, and the next search starts one past it; a
    // negative result ends the chain. Starting again at the same index would find the same
    // primitive for ever. The body stores hit.prim before the next call fills the same hit again.
    for (int index = database.HitTest(&hit, p, pick, pick, 0, true); index >= 0;
         index = database.HitTest(&hit, p, pick, pick, index + 1, true))
        out.push_back(hit.prim);
    return out;
}

}  // namespace

TEST(PickIndex, HitChainsMatchAWalkOverEveryFigure)
{
    // A fixed seed gives the same figures and picks on each run with the same library, so a
    // failure can be repeated.
    std::mt19937 random(7);
    KhbvDisplayDB database;
    for (const char* name : {"WIR1", "WIR2"}) {
        database.LayerListA().FindOrAdd(name, 0)->SetVisible(1);
        database.LayerListB().FindOrAdd(name, 0);
    }
    std::uniform_int_distribution<int> kind(1, 4), at(-500, 20500);
    for (int i = 0; i < 3000; ++i) {
        KhbvDBNoun noun;
        noun.SetKind(kind(random));
        // Every third primitive goes to WIR2, 1000 of the 3000, so that the chains have to cross
        // from one layer to the other.
        database.AddPrim(i % 3 == 0 ? "WIR2" : "WIR1", 1, noun, RandomPrim(random));
    }
    // Counts picks that had something under them. Two empty lists also compare equal, so without
    // the check after the loop the comparison could pass without testing any hit.
    int nonEmpty = 0;
    for (int i = 0; i < 400; ++i) {
        const KgeoPoint p{at(random), at(random)};
        const KgeoBox pick(p.x - 20, p.y - 20, p.x + 20, p.y + 20);
        const auto expected = Walk(database, p, pick);
        ASSERT_EQ(Chain(database, p, pick), expected) << p.x << "," << p.y;
        nonEmpty += expected.empty() ? 0 : 1;
    }
    EXPECT_GT(nonEmpty, 50);

    // A primitive added after the index was made is found.
    auto* late = new KhbvDBPrim;
    // The earlier figures end at 23000, so nothing else can answer here. The pick at x 40100 lies
    // on the circle's edge, 40000 + 100.
    const KgeoCircle circle({40000, 40000}, 100);
    late->AddFigure(&circle);
    KhbvDBNoun noun;
    noun.SetKind(3);
    database.AddPrim("WIR1", 1, noun, late);
    KhbvHit hit;
    EXPECT_GE(database.HitTest(&hit, {40100, 40000}, KgeoBox(40090, -10 + 40000, 40110, 40010),
                               KgeoBox(40090, 39990, 40110, 40010), 0, true), 0);
    EXPECT_EQ(hit.prim, late);
}

TEST(PickIndex, LargeAndEmptyPrimitivesKeepTheirPlaceInTheOrder)
{
    KhbvDBLayer layer("L", 1);
    KhbvDBNoun noun;
    noun.SetKind(3);
    layer.AddPrim(noun, new KhbvDBPrim);   // no figures: counted, never answered
    for (int i = 0; i < 50; ++i) {
        auto* prim = new KhbvDBPrim;
        const KgeoCircle small({i * 1000, 0}, 10);
        prim->AddFigure(&small);
        layer.AddPrim(noun, prim);
    }
    auto* plane = new KhbvDBPrim;
    const KgeoCircle big({25000, 0}, 60000);
    plane->AddFigure(&big);
    layer.AddPrim(noun, plane);
    const KhbvPickIndex& index = layer.PickIndex();
    // 1 empty primitive, 50 small circles and 1 big one: the empty one takes ordinal 0, circle i
    // takes i + 1 and the big one takes 51.
    EXPECT_EQ(index.Count(), 52);
    std::vector<const KhbvPickIndex::Entry*> near;
    // Within 20 of x 3000 there is only the small circle with i = 3, which has ordinal 4; its
    // neighbours are 1000 away. The big circle spans -35000 to 85000 and so comes back too, after
    // it in order.
    index.Query({3000, 0}, 20, 0, near);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(near[0]->ordinal, 4);
    EXPECT_EQ(near[1]->ordinal, 51);
    // Starting at ordinal 5 drops the small circle, 4, and keeps the big one, 51. The size of 1
    // also shows that a query replaces what the vector held.
    index.Query({3000, 0}, 20, 5, near);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->prim, plane);
}
