// The object information of picked primitives: golden reports (a track, a pad of a component pin, a hole,
// a text, a mesh plane, a surface with a cutout), the pieces in which a report is sent as text, and the
// information box text. Goldens are in golden/; HBV_UPDATE_GOLDENS=1 writes them anew.
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_messages.h"
#include "viewer/core/khbv_request_report.h"
#include "viewer/core/khbv_units.h"

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_vector_text.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "platform/res/res_module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lengths and coordinates are whole numbers, 100000 to the millimetre: a hole of radius 15000 is
// 30000 across and reads as 0.3 mm.
constexpr int kMm = 100000;

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps line ends as they are, so goldens compare byte for byte. A file that
    // cannot be opened reads as empty text.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ObjectInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The message module and the unit are settings outside the fixture. Both are remembered
        // before they are changed, so that TearDown can put them back for the tests that follow.
        oldModule_ = ResCurrentModule();
        ResSetCurrentModule(&KhbvMessageModule(false));
        oldUnit_ = KhbvGetUnit();
        KhbvSetUnit(1);
        // The pads below refer to this component by its number, 1, and to its pin by index 1, not
        // by the pin's name "3".
        auto u1 = std::make_unique<KhbvCompRecord>(1, 0, "U1");
        u1->partName = "MCU-64";
        u1->x = 12 * kMm + 50000;
        u1->y = 2 * kMm;
        u1->angle = 1.5707963267948966;
        u1->FindOrAddPin("3", {15 * kMm, 2 * kMm}, "VCC");
        // The move leaves u1 null, so its fields and its pin have to be filled in before this.
        database_.Components().Add(std::move(u1));
    }
    void TearDown() override
    {
        KhbvSetUnit(oldUnit_);
        ResSetCurrentModule(oldModule_);
    }

    // Stores a primitive with one figure (taken) on a layer; the stored primitive.
    KhbvDBPrim* Add(const char* layer, int side, int kind, KgeoFigure* figure, KhbvDBNoun* pattern = nullptr)
    {
        auto* prim = new KhbvDBPrim;
        std::vector<KgeoFigure*> figures{figure};
        prim->AdoptFigures(figures);
        KhbvDBNoun plain;
        // The pattern is copied, so the caller's noun keeps its own kind; the kind argument
        // replaces whatever kind the pattern had. Attributes such as the pad flag or plating
        // belong to the noun and reach the database only this way.
        KhbvDBNoun noun(pattern != nullptr ? *pattern : plain);
        noun.SetKind(kind);
        database_.AddPrim(layer, side, noun, prim);
        return prim;
    }
    struct Found {
        const KhbvDBPrim* prim;
        const KhbvDBNoun* noun;
        const KhbvDBLayer* layer;
    };
    // The report needs the noun and layer that a primitive was stored under, so they are searched
    // for from the top. Primitives are compared by address: two with equal content on one layer
    // stay distinct, and the pointer that Add returned must be the stored object itself.
    Found Find(const KhbvDBPrim* wanted)
    {
        for (KChainIterator l(database_.Layers()); l.Current() != nullptr; l.Step()) {
            auto* layer = static_cast<KhbvDBLayer*>(l.Current());
            for (KChainIterator n(layer->Nouns()); n.Current() != nullptr; n.Step()) {
                auto* noun = static_cast<KhbvDBNoun*>(n.Current());
                for (KChainIterator p(noun->Prims()); p.Current() != nullptr; p.Step()) {
                    if (p.Current() == wanted)
                        return {wanted, noun, layer};
                }
            }
        }
        // A primitive that is not in the database gives three nulls, which Report and Describe
        // pass on as they are.
        return {nullptr, nullptr, nullptr};
    }
    std::string Report(const KhbvDBPrim* prim)
    {
        const Found f = Find(prim);
        return KhbvRequestReportText(database_, f.prim, f.noun, f.layer);
    }
    std::string Describe(const KhbvDBPrim* prim)
    {
        const Found f = Find(prim);
        KString text;
        // The count is one less than the number of lines, that is, the lines below the heading. It
        // is joined to the text as "4:[HOLE..." so that one comparison checks both.
        const int count = database_.DescribePrim(f.prim, f.noun, f.layer, text);
        return std::to_string(count) + ":" + (text.Text() != nullptr ? text.Text() : "");
    }
    void ExpectGolden(const std::string& name, const std::string& text)
    {
        // The path is relative, so the test has to run from the folder that holds golden/.
        const std::string path = "golden/report_" + name + ".txt";
        // Any value of the variable, even an empty one, turns writing on. The unnamed stream
        // closes at the end of the statement, so the read below sees the whole new file and the
        // comparison then checks only that it was written.
        if (std::getenv("HBV_UPDATE_GOLDENS") != nullptr)
            std::ofstream(path, std::ios::binary) << text;
        EXPECT_EQ(text, ReadFile(path)) << name;
    }

    // The test framework makes a new fixture for each test, so primitives gather within one test
    // but do not carry over to the next.
    KhbvDisplayDB database_;
    ResModule* oldModule_ = nullptr;
    int oldUnit_ = 0;
};

}  // namespace

TEST_F(ObjectInfoTest, GoldenReports)
{
    // Add takes the figure over, so the test never deletes it and sets its width, flags and dashes
    // beforehand.
    auto* trackLine = new KpatPolyline;
    trackLine->AppendArc(KgeoArc({0, 0}, {5 * kMm, 0}, {10 * kMm, 0}, 0));
    trackLine->AppendPoint({10 * kMm, 5 * kMm});
    trackLine->AppendPoint({20 * kMm, 5 * kMm});
    trackLine->SetWidth(2 * kMm, -1);
    trackLine->flags = 0x11;   // broken line, square pen
    trackLine->dash1 = kMm;
    trackLine->dash2 = kMm / 2;
    KhbvDBPrim* track = Add("WIR1", 1, KhbvKindLine, trackLine);
    track->SetNetName("GND");
    ExpectGolden("track", Report(track));

    // The pad flag is set on a noun, so it goes in as the pattern; what is particular to this one
    // pad is set on the primitive afterwards.
    KhbvDBNoun flashed;
    flashed.SetPadFlag(1);
    KhbvDBPrim* pad = Add("WIR1", 1, KhbvKindPadRef, new KgeoCircle({15 * kMm, 2 * kMm}, 30000), &flashed);
    pad->SetComponentNumber(1);
    pad->SetPinIndex(1);
    pad->SetPadName("P60");
    pad->SetPadstackName("PS60");
    pad->SetNetName("VCC");
    pad->SetFirstLayer(1);
    pad->SetLastLayer(4);
    pad->SetReferencePoint({15 * kMm, 2 * kMm});
    ExpectGolden("pad", Report(pad));

    KhbvDBNoun checkHole;
    checkHole.SetPlated(1);
    checkHole.SetHoleAttribute(1);
    // Multiplying before dividing keeps the half millimetre in whole numbers: 15 * 100000 / 10 is
    // 150000, whereas 15 / 10 would first drop to 1.
    KhbvDBPrim* hole = Add("WIR1-H", 1, KhbvKindHole, new KgeoCircle({15 * kMm / 10, 25 * kMm / 10}, 15000), &checkHole);
    hole->SetPadstackName("VIA30");
    hole->SetFirstLayer(1);
    hole->SetLastLayer(4);
    ExpectGolden("hole", Report(hole));

    auto* textFigure = new KgeoVectorText({kMm, 2 * kMm}, "AB\nCD", 100000, 150000, 20000, 10000, 3, 0, 0, 1, 5000,
                                          2500, 1, 100);
    textFigure->mirrorFlags = 1;
    KhbvDBPrim* text = Add("SILK-A", 0, KhbvKindText, textFigure);
    ExpectGolden("text", Report(text));

    // The hole diameter and the clearance add up to the pitch: 60000 + 40000 = 100000.
    KpatMeshGrid grid;
    grid.pitch = kMm;
    grid.diameter = 60000;
    grid.clearance = 40000;
    grid.holeShape = KpatMeshRound;
    grid.arrangement = KpatMeshFourPoints;
    auto* plane = new KpatMeshPlane(KpatSurface(KgeoBox(0, 0, 4 * kMm, 2 * kMm)), grid);
    ExpectGolden("mesh_plane", Report(Add("WIR2", 1, 28, plane)));

    auto* cutOut = new KpatSurface(KgeoBox(0, 0, 10 * kMm, 10 * kMm));
    // The window lies wholly inside the outline, 2 mm in from its left and lower edges, and so
    // makes a real cutout.
    cutOut->AddNewWindow(KgeoBox(2 * kMm, 2 * kMm, 4 * kMm, 4 * kMm));
    cutOut->penWidth = 20000;
    cutOut->paintWidth = 50000;
    KhbvDBPrim* surface = Add("WIR2", 1, KhbvKindSurface, cutOut);
    surface->SetNetName("GND");
    ExpectGolden("surface", Report(surface));
}

TEST_F(ObjectInfoTest, SentPiecesMakeTheSameReport)
{
    KhbvDBPrim* pad = Add("WIR1", 1, KhbvKindPadRef, new KgeoCircle({0, 0}, 30000));
    pad->SetComponentNumber(1);
    pad->SetPinIndex(1);
    const Found f = Find(pad);
    const std::vector<std::string> pieces = KhbvRequestReportPieces(database_, f.prim, f.noun, f.layer);
    std::string joined;
    for (const std::string& piece : pieces)
        joined += piece;
    EXPECT_EQ(joined, Report(pad));
    // This one has to stop the test: the lines below index the pieces directly and would read past
    // the end of a shorter list.
    ASSERT_GE(pieces.size(), 6u);
    EXPECT_EQ(pieces[2], "(");
    EXPECT_EQ(pieces[3], "Belong to Component");
    EXPECT_EQ(pieces[4], "TERMINAL");
    EXPECT_EQ(pieces.back(), std::string(64, '-') + "\n");
    // Without a noun there is no report at all, not even the closing rule of dashes.
    EXPECT_TRUE(KhbvRequestReportText(database_, f.prim, nullptr, f.layer).empty());
}

// A point is written with a comma between its coordinates: x 1.5 and y 2.0 must not read "1.5.2.0".
TEST_F(ObjectInfoTest, CoordinatesAreSeparatedByAComma)
{
    // 150000 reads as 1.5 and 200000 as 2.0, so a whole number keeps its decimal. The circle is
    // only there to give the primitive a figure.
    KhbvDBPrim* base = Add("BPNT", 1, KhbvKindBasePoint, new KgeoCircle({150000, 200000}, 1));
    base->SetReferencePoint({150000, 200000});
    base->SetPadName("M-7");
    const std::string report = Report(base);
    // The searched text spans two lines, which also fixes their order and shows that a base
    // point's pad name is reported as its machine name.
    EXPECT_NE(report.find("COORDINATE      :[1.5,2.0]\nMachine Name    :M-7\n"), std::string::npos) << report;
}

TEST_F(ObjectInfoTest, InformationBoxTexts)
{
    KhbvDBNoun plated;
    plated.SetPlated(1);
    KhbvDBPrim* via = Add("WIR1-H", 1, KhbvKindHole, new KgeoCircle({0, 0}, 15000), &plated);
    via->SetPadstackName("VIA30");
    via->SetFirstLayer(1);
    via->SetLastLayer(4);
    // Four lines follow the heading, hence the 4. The size in the heading is the diameter, twice
    // the radius of 15000.
    EXPECT_EQ(Describe(via), "4:[HOLE(ROUND)](0.3 mm)\n    From-To: 1 - 4\n    PLATE_KIND: PLATED\n"
                             "    PAD_STACK: VIA30\n    Layer name: Padstack Holes(1-2)");

    // No pattern, component or net is given, so only the figure and layer lines follow the
    // heading.
    KhbvDBPrim* pad = Add("WIR1", 1, KhbvKindPadRef, new KgeoCircle({0, 0}, 30000));
    pad->SetPadName("P60");
    EXPECT_EQ(Describe(pad), "2:[PAD](P60)\n    FIGURE: CIRCLE\n    Layer name: Conductive-1");

    KhbvDBPrim* wire = Add("WBOND", 1, KhbvKindNull, new KgeoCircle({0, 0}, 1));
    EXPECT_EQ(Describe(wire), "1:[Bond Wire]\n    Layer name: Bond Wire");

    // This one is described directly, not through Describe, which would find its noun and layer.
    // With both null the heading and the layer line drop out, so the text begins with a line
    // break, and the one net line brings the count from -1 to 0.
    KhbvDBPrim* loose = Add("WIR1", 1, KhbvKindLine, new KgeoCircle({0, 0}, 1));
    loose->SetNetName("N1");
    KString text;
    EXPECT_EQ(database_.DescribePrim(loose, nullptr, nullptr, text), 0) << "without a noun the count starts at -1";
    EXPECT_STREQ(text.Text(), "\n    NetName: N1");
}
