// Pieces of wide polylines outside a surface, surface crossing points and the mode factory.

#include "drawmodes/kpat_dsm_factory.h"
#include "drawmodes/kpat_dsm_wide.h"
#include "drawmodes/kpat_pieces_outside.h"
#include "drawmodes/tests/drawmodes_test_support.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_oblong.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"

namespace {

using PiecesOutside = DrawModesTest;
using Factory = DrawModesTest;

// Gathers the pieces in the order they have in out. The returned pointers are borrowed: out holds
// the objects, and as its destructor frees only the block, each test that expects pieces ends with
// DeleteAll.
std::vector<KpatPolyline*> Pieces(const KpatPolyline& line, const KpatPolygon& frame, KObjArray<KgeoFigure>& out)
{
    KpatPolylinePiecesOutside(line, frame, out);
    std::vector<KpatPolyline*> pieces;
    for (int i = 0; i < out.Count(); ++i)
        pieces.push_back(static_cast<KpatPolyline*>(out.Items()[i]));
    return pieces;
}

TEST_F(PiecesOutside, ALineThroughTheFrameKeepsItsTwoOutsideParts)
{
    const KpatPolygon frame = Square(400, -100, 200);
    KObjArray<KgeoFigure> out;
    // The frame covers x from 400 to 600, so the line along y = 0 is cut at those two places and
    // the part between is dropped.
    const std::vector<KpatPolyline*> pieces = Pieces(Track({Point(0, 0, 10), Point(1000, 0, 10)}), frame, out);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->FirstPoint().x, 0);
    EXPECT_EQ(pieces[0]->LastRecordPoint().x, 400);
    EXPECT_EQ(pieces[1]->FirstPoint().x, 600);
    EXPECT_EQ(pieces[1]->LastRecordPoint().x, 1000);
    out.DeleteAll();
}

TEST_F(PiecesOutside, LinesWhollyInsideVanishAndLinesOutsideStay)
{
    const KpatPolygon frame = Square(0, 0, 1000);
    KObjArray<KgeoFigure> inside, outside;
    EXPECT_TRUE(Pieces(Track({Point(100, 500, 10), Point(900, 500, 10)}), frame, inside).empty());
    ASSERT_EQ(Pieces(Track({Point(100, 2000, 10), Point(900, 2000, 10), Point(900, 3000, 10)}), frame, outside).size(), 1u);
    EXPECT_EQ(static_cast<KpatPolyline*>(outside.Items()[0])->VertexCount(), 3) << "uncut elements follow the first";
    outside.DeleteAll();
}

TEST_F(PiecesOutside, ACrossingAtAVertexGivesNoOnePointPolyline)
{
    // The frame's left side runs through the middle vertex at (500, 0). The cut falls where one
    // element ends and the next begins, so a piece of a single point could arise there; the number
    // of pieces is left open.
    const KpatPolygon frame = Square(500, -100, 200);
    KObjArray<KgeoFigure> out;
    const std::vector<KpatPolyline*> pieces = Pieces(Track({Point(0, 0, 10), Point(500, 0, 10), Point(1000, 0, 10)}), frame, out);
    for (const KpatPolyline* p : pieces)
        EXPECT_GE(p->VertexCount(), 2);
    out.DeleteAll();
}

TEST_F(PiecesOutside, SurfaceOutlinesCrossWithWindowOffsets)
{
    KpatSurface a(Square(0, 0, 1000)), b(Square(500, 500, 1000));
    KpatPolygon hole = Square(100, 100, 100);
    hole.Reverse();
    a.AddNewWindow(hole);
    std::vector<KpatCrossPoint> crossings;
    // The outlines of the two squares cross at (500, 1000) and (1000, 500). The window, from 100
    // to 200, does not reach b and adds none.
    EXPECT_EQ(KpatSurfaceCrossPoints(a, b, crossings), 2);
}

TEST_F(Factory, SelectorsMakeTheirModesAndEntriesCheckTheFigure)
{
    struct Case {
        int selector;
        int modeNumber;
        int words;   // what the mode writes for the square
    };
    // Selectors 3 and 4 make modes 4 and 3; the others keep their number. The word counts fit four
    // words for a record plus four for each vertex: 20 is a single record of four corners, and 120
    // is an outline of five points, 24, with eight strokes of two, 8 * 12 = 96.
    for (const Case c : {Case{1, 1, 120}, Case{2, 2, 20}, Case{3, 4, 56}, Case{4, 3, 32}, Case{5, 5, 32}, Case{6, 6, 32}}) {
        KpatDsmBase* mode = KpatCreateDrawingMode(c.selector);
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->ModeNumber(), c.modeNumber);
        EXPECT_EQ(KpatDrawModeEntry(mode, KpatDsmEntry::Surface, KgeoCircle({0, 0}, 5)), 0);
        EXPECT_EQ(KpatDrawModeEntry(mode, KpatDsmEntry::Polygon, Square(0, 0, 100, 10)), 1);
        // Starts at -1 so that a cursor left untouched by the call would fail the check.
        int cursor = -1;
        EXPECT_NE(KpatPrimitiveWords(&cursor), nullptr);
        EXPECT_EQ(cursor, c.words) << c.selector;
        KpatDestroyDrawingMode(mode);
    }
    EXPECT_EQ(KpatCreateDrawingMode(0), nullptr);
    EXPECT_EQ(KpatCreateDrawingMode(7), nullptr);
    // The modes made above are destroyed by now, so there are no words to hand out and the cursor
    // has to be set to 0.
    int cursor = -1;
    EXPECT_EQ(KpatPrimitiveWords(&cursor), nullptr);
    EXPECT_EQ(cursor, 0);
}

// The words the entry leaves for the figure, or "refused" when it does not take it.
std::vector<std::int32_t> EntryWords(KpatDsmBase* mode, KpatDsmEntry entry, const KgeoFigure& figure)
{
    // A lone -1 marks refusal, which keeps it apart from a figure that is taken but writes nothing
    // and so gives an empty list.
    if (KpatDrawModeEntry(mode, entry, figure) == 0)
        return {-1};
    int cursor = 0;
    const std::int32_t* words = KpatPrimitiveWords(&cursor);
    // Copies the words out, so that the results of two calls can be held side by side for
    // comparison.
    return {words, words + cursor};
}

TEST_F(Factory, EntriesTakeTheirOwnKindAndItsSubclassesOnly)
{
    KpatDsmBase* mode = KpatCreateDrawingMode(KpatSelectWide);
    ASSERT_NE(mode, nullptr);
    const KpatSurface surface(Square(0, 0, 100));
    const KpatMeshPlane mesh(surface, KpatMeshGrid{});
    const KpatPolygon polygon = Square(0, 0, 100);
    const KpatPolyline track = Track({Point(0, 0, 10), Point(100, 0, 10)});
    const KgeoCircle circle({0, 0}, 5);
    const std::vector<std::int32_t> refused{-1};
    struct Case {
        KpatDsmEntry entry;
        const KgeoFigure* figure;
        bool taken;
    };
    for (const Case c : {Case{KpatDsmEntry::Surface, &surface, true}, Case{KpatDsmEntry::Surface, &polygon, false},
                         Case{KpatDsmEntry::Polygon, &surface, true}, Case{KpatDsmEntry::Polygon, &track, false},
                         Case{KpatDsmEntry::Polyline, &track, true}, Case{KpatDsmEntry::Polyline, &polygon, false},
                         Case{KpatDsmEntry::Rectangle, &circle, false}, Case{KpatDsmEntry::Text, &circle, false},
                         Case{KpatDsmEntry::LinearDimension, &circle, false}, Case{KpatDsmEntry::DimensionText, &track, false}}) {
        const std::vector<std::int32_t> words = EntryWords(mode, c.entry, *c.figure);
        EXPECT_EQ(words != refused, c.taken) << static_cast<int>(c.entry) << " on type " << c.figure->TypeCode();
    }
    // A mesh plane answers a type code of its own but is drawn as the surface it is.
    ASSERT_NE(mesh.TypeCode(), surface.TypeCode());
    EXPECT_EQ(EntryWords(mode, KpatDsmEntry::Surface, mesh), EntryWords(mode, KpatDsmEntry::Surface, surface));
    // Without a mode the entry answers 0 even for a figure of the right kind.
    EXPECT_EQ(KpatDrawModeEntry(nullptr, KpatDsmEntry::Surface, surface), 0);
    KpatDestroyDrawingMode(mode);
}

}  // namespace
