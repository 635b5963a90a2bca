// The primitive base and the primitive classes: lists of layouts and primitive owners, the layer rule,
// primitives without a figure, transforms through either interface marking the primitive, copies into
// another layout with each class's own fields, and texts and flags that each class keeps.
#include "layout_test_support.h"

#include "model/layout/klay_base_point.h"
#include "model/layout/klay_check.h"
#include "model/layout/klay_circle.h"
#include "model/layout/klay_hie_port.h"
#include "model/layout/klay_hole.h"
#include "model/layout/klay_junction.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_line.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_null_prim.h"
#include "model/layout/klay_ob_hole.h"
#include "model/layout/klay_rule_area.h"
#include "model/layout/klay_surface.h"
#include "model/layout/klay_text.h"
#include "objectdb/pk_rod_table.h"

namespace {

// Gives each test a layout and a primitive owner. A primitive can be listed in both at once
// through two separate pairs of links, so adding, detaching and deleting have to keep two rings in
// order.
class PrimitiveTest : public LayoutMemoryTest {
protected:
    PrimitiveTest() : m_layout(Make<KlayLayout>()), m_owner(Make<KlayPrimOwner>()) {}

    // Returns an empty string when both rings are in order. The results are joined, so a fault in
    // either list makes the comparison fail and shows its text.
    std::string Checks()
    {
        return KlayCheckListRing(*m_layout, KlayLayoutPrim::LayoutList()) +
               KlayCheckListRing(*m_owner, KlayLayoutPrim::OwnerList());
    }
    // Needs an object with a rod entry, since the entry is read without a check for null.
    static bool Modified(const PkObject* object) { return (object->GetRodEntry()->flags & kPkEntryModified) != 0; }
    // Clears only the modified bit and leaves the entry's other flags alone. Tests call it just
    // before the step of interest, so that a mark seen afterwards comes from that step.
    static void Unmark(const PkObject* object) { object->GetRodEntry()->flags &= ~kPkEntryModified; }

    KlayLayout* m_layout;
    KlayPrimOwner* m_owner;
};

}  // namespace

TEST_F(PrimitiveTest, LayoutsAndOwnersListTheirPrimitives)
{
    KlayCircle* only = m_layout->AddCircle(m_owner, KgeoCircle({0, 0}, 5));
    // The lists are rings: a single primitive is its own next and previous.
    EXPECT_EQ(only->LayoutLinks().next.Get(), only);
    EXPECT_EQ(only->LayoutLinks().previous.Get(), only);
    KlayPrimOwnerIter one(m_owner);
    EXPECT_EQ(one.First(), only);
    // The iterator ends with null after the last primitive, although the links themselves lead
    // round to the first again.
    EXPECT_EQ(one.Next(), nullptr);
    // Kept in the order of adding, so prims[2] is the latest and the one that each list head
    // points to as its last.
    std::vector<KlayLayoutPrim*> prims{only};
    for (int r = 1; r <= 2; ++r)
        prims.push_back(m_layout->AddCircle(m_owner, KgeoCircle({0, 0}, r)));
    EXPECT_EQ(Checks(), "");
    EXPECT_EQ(m_layout->Count(), 3);
    prims[2]->Detach();   // the anchor of both lists: its previous becomes the anchor
    EXPECT_EQ(m_layout->Head().last.Get(), prims[1]);
    EXPECT_EQ(m_owner->Head().last.Get(), prims[1]);
    EXPECT_EQ(Checks(), "");
    // Taking out the first primitive leaves a ring of one; taking out that one must reset the head
    // to null and not leave it pointing at a detached primitive.
    prims[0]->Detach();
    prims[1]->Detach();
    EXPECT_EQ(m_layout->Head().last.Get(), nullptr);
    EXPECT_EQ(m_layout->Count(), 0);
    EXPECT_EQ(Checks(), "");
    // Deleting a layout deletes its primitives and takes them out of their owner.
    KlayCircle* kept = m_layout->AddCircle(m_owner, KgeoCircle({0, 0}, 1));
    // Fetched before the layout is deleted, because the circle goes with it and can no longer be
    // asked for its entry. The entry outlives the object and records the deletion.
    PkRodEntry* entry = kept->GetRodEntry();
    delete m_layout;
    EXPECT_TRUE(entry->IsDeleted());
    EXPECT_EQ(m_owner->Count(), 0);
    // The fixture's pointer would otherwise still point at the deleted layout.
    m_layout = nullptr;
}

TEST_F(PrimitiveTest, LayerChangesByKindAndLayer)
{
    KlayCircle* circle = m_layout->AddCircle(nullptr, KgeoCircle({0, 0}, 5));
    EXPECT_EQ(circle->SetLayer(12), 1);
    EXPECT_EQ(circle->Layer(), 12);
    // Layer 31 can be entered but not left, so this step has to come after the ordinary change to
    // layer 12.
    EXPECT_EQ(circle->SetLayer(31), 1);
    EXPECT_EQ(circle->SetLayer(3), 0);   // now on layer 31: refused
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);
    KlayJunction* junction = m_layout->AddJunction(nullptr, KgeoCircle({0, 0}, 5));
    EXPECT_EQ(junction->SetLayer(1), 0);   // kind 31 takes no layer
}

TEST_F(PrimitiveTest, NullPrimitivesHaveNoFigure)
{
    auto* null = m_layout->Add<KlayNullPrim>(nullptr);
    // Filled with other values first, so that the zero below shows that BoundingBox writes the box
    // even without a figure.
    KgeoBoxRep box{1, 2, 3, 4};
    null->BoundingBox(&box);
    EXPECT_EQ(box.x2, 0);
    EXPECT_EQ(null->GetFigure(), nullptr);
    EXPECT_EQ(null->IsInside(KgeoBox(-10, -10, 10, 10)), 0);
    // Moving succeeds although there is nothing to move, so a caller that moves a whole set of
    // primitives need not leave this kind out.
    EXPECT_EQ(null->Move({5, 5}), 1);
    EXPECT_EQ(null->PrimKind(), KlayPrimNull);
    null->SetFlags(0x12);
    auto* copy = dynamic_cast<KlayNullPrim*>(null->CopyTo(m_layout, m_owner));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Flags(), 0x12);
}

TEST_F(PrimitiveTest, TransformsThroughTheFigureMarkThePrimitive)
{
    KlayHole* hole = m_layout->AddHole(nullptr, KgeoCircle({0, 0}, 5));
    Unmark(hole);
    // The hole is a primitive and a figure at once. A change made through the figure interface
    // must still mark the database object, or it could be missed when modified objects are saved.
    KgeoFigure& figure = *hole;
    figure.Move({10, 0});
    EXPECT_TRUE(Modified(hole));
    EXPECT_EQ(hole->centre, (KgeoPoint{10, 0}));
    Unmark(hole);
    // Reading the figure leaves the mark alone, but asking for a mutable one sets it at once,
    // because whatever the caller then changes through the pointer goes unnoticed.
    hole->GetFigure();
    EXPECT_FALSE(Modified(hole));
    hole->GetMutableFigure();
    EXPECT_TRUE(Modified(hole));
    EXPECT_EQ(figure.TypeCode(), KgeoTypeCircle);
    EXPECT_EQ(hole->IsHole(), 1);
    EXPECT_EQ(hole->IsPadPlacement(), 0);
    KlayObHole* slot = m_layout->AddObHole(nullptr, KgeoRectangle({0, 0}, 300, 100, 0.5));
    // MoveTo takes the new centre itself and not a distance.
    slot->MoveTo({100, 50});
    EXPECT_EQ(slot->centre, (KgeoPoint{100, 50}));
}

TEST_F(PrimitiveTest, CopiesKeepEachClassesOwnFields)
{
    KlayLayout* target = Make<KlayLayout>();
    KlayJunction* junction = m_layout->AddJunction(nullptr, KgeoCircle({1, 2}, 3));
    junction->SetName("J9");
    // Set to show that it stays behind: the copy takes the name and the property but starts with
    // value1 at 0.
    junction->value1 = 4;
    junction->SetValueProp(11, 77);
    auto* junctionCopy = dynamic_cast<KlayJunction*>(junction->CopyTo(target, nullptr));
    ASSERT_NE(junctionCopy, nullptr);
    EXPECT_STREQ(junctionCopy->Name(), "J9");
    EXPECT_EQ(junctionCopy->value1, 0);
    EXPECT_EQ(junctionCopy->FindPropById(11)->Value(), 77);

    KlayHiePort* port = m_layout->AddHiePort(nullptr, KgeoCircle({1, 2}, 3));
    port->value1 = 5;
    port->value2 = 6;
    // The copy's link stays null, so a port copied to another layout does not point back at a
    // junction in the source layout. Of the two values only value1 is copied.
    port->port.Assign(junction);
    auto* portCopy = dynamic_cast<KlayHiePort*>(port->CopyTo(target, nullptr));
    ASSERT_NE(portCopy, nullptr);
    EXPECT_EQ(portCopy->value1, 5);
    EXPECT_EQ(portCopy->value2, 0);
    EXPECT_TRUE(portCopy->port.IsNull());

    KlayBasePoint* point = m_layout->AddBasePoint(nullptr, KgeoDot({10, 10}));
    point->SetValues(1, 2, 3);
    point->byte1 = 8;
    point->SetText("ORIGIN", false);
    auto* pointCopy = dynamic_cast<KlayBasePoint*>(point->CopyTo(target, nullptr));
    ASSERT_NE(pointCopy, nullptr);
    EXPECT_STREQ(pointCopy->Name(), "ORIGIN");
    EXPECT_EQ(pointCopy->value3, 3);
    EXPECT_EQ(pointCopy->byte1, 0);
    // CopyTo leaves byte1 at 0 and CopyAttributes brings it over, so a full duplicate of a base
    // point takes both calls.
    pointCopy->CopyAttributes(point);
    EXPECT_EQ(pointCopy->byte1, 8);
    pointCopy->MoveTo({50, 0});
    EXPECT_EQ(pointCopy->position, (KgeoPoint{50, 0}));

    KpatSurface surface(KgeoBox(0, 0, 100, 100));
    KlayRuleArea* area = m_layout->AddRuleArea(nullptr, surface);
    // The entries have to exist before EntryAt can address them.
    area->GrowEntries(2);
    area->EntryAt(0).key1 = 3;
    area->EntryAt(1).text.AssignText("t");
    auto* areaCopy = dynamic_cast<KlayRuleArea*>(area->CopyTo(target, nullptr));
    ASSERT_NE(areaCopy, nullptr);
    ASSERT_EQ(areaCopy->EntryCount(), 2);
    EXPECT_EQ(areaCopy->EntryAt(0).key1, 3);
    EXPECT_STREQ(areaCopy->EntryAt(1).text.Text(), "t");
    // The text is equal but stored separately, so changing or freeing it in one area does not
    // touch the other.
    EXPECT_NE(areaCopy->EntryAt(1).text.Text(), area->EntryAt(1).text.Text());
    EXPECT_EQ(areaCopy->TestFlagBit4(), 0);
}

TEST_F(PrimitiveTest, LinesTextsAndSurfacesKeepTheirFlagsAndTexts)
{
    KpatPolyline track;
    track.AppendPoint({0, 0});
    track.AppendPoint({100, 0});
    KlaySLine* special = m_layout->AddSLine(nullptr, track, nullptr);
    EXPECT_EQ(special->Text(), nullptr);
    // Bit 4 is set from the start on a line made by AddSLine and clear on one made by AddLine,
    // even with the same track and no text.
    EXPECT_EQ(special->TestFlagBit4(), 1);
    EXPECT_EQ(m_layout->AddLine(nullptr, track)->TestFlagBit4(), 0);
    KpatSurface outline(KgeoBox(0, 0, 100, 100));
    KlaySurface* surface = m_layout->AddSurface(nullptr, outline);
    surface->SetFlagBit4(true);
    EXPECT_EQ(surface->TestFlagBit4(), 1);
    KgeoVectorText text;
    text.SetString("T");
    KlayText* label = m_layout->AddText(nullptr, text, false);
    Unmark(label);
    // The caller owns the figure copy, hence the unique_ptr. Making it marks the label as
    // modified, although only a copy is handed out.
    std::unique_ptr<KgeoFigure> copy(label->CreateFigureCopy());
    EXPECT_TRUE(Modified(label));
    EXPECT_STREQ(static_cast<KgeoVectorText*>(copy.get())->String(), "T");
    Unmark(label);
    label->GetMutableFigure();
    EXPECT_TRUE(Modified(label));
}

TEST_F(PrimitiveTest, FigureStorageLivesWithThePrimitive)
{
    // A primitive of a database keeps its vertices in that database's heap, grown there too; one of no
    // database keeps them in the process heap.
    KpatPolyline track;
    track.AppendPoint({0, 0});
    track.AppendPoint({100, 0});
    KlayLine* line = m_layout->AddLine(nullptr, track);
    EXPECT_EQ(PkMemHeap::Of(line->Records()), m_database.Heap());
    // Adds 39 vertices to the first two, so that the storage has to grow, and the heap is checked
    // again afterwards.
    for (int x = 200; x <= 4000; x += 100)
        line->AppendPoint({x, 0});
    EXPECT_EQ(PkMemHeap::Of(line->Records()), m_database.Heap());
    // Made on the stack outside any database, so it has no handle and its vertices come from the
    // process heap.
    KlayLine loose(track);
    EXPECT_EQ(loose.Handle(), PkObject::kNoHandle);
    EXPECT_EQ(PkMemHeap::Of(loose.Records()), PkMemHeap::GetProcHeap());
}

// A text's margins and pen width come from the file as any 32-bit values: the box of the text grows by
// them without overflowing and stays ordered.
TEST_F(PrimitiveTest, TextBoxesOfExtremeMarginsAndPensStayOrdered)
{
    constexpr std::int32_t kMax = 0x7fffffff;
    // In the first case the margins add up to 1635351151 * 2 = 3270702302, already past the 32-bit
    // limit of 2147483647 before any doubling. The last case has negative margins, which would
    // shrink the box until its sides cross.
    const struct {
        std::uint8_t frameFlags;
        std::int32_t margin1, margin2, penWidth;
    } cases[] = {
        {2, 0x61797a6f, 0x61797a6f, 0},   // both margins: their sum and its double leave 32 bits
        {1, kMax, 0, 0},                  // one margin, doubled
        {0, 0, 0, kMax},                  // a pen of the largest width
        {2, -kMax, -kMax, 0},
    };
    for (const auto& c : cases) {
        KgeoVectorText text;
        text.SetString("T");
        text.characterWidth = text.characterHeight = 100;
        text.origin = {1000, -1000};
        text.frameFlags = c.frameFlags;
        text.margin1 = c.margin1;
        text.margin2 = c.margin2;
        text.penWidth = c.penWidth;
        KgeoBoxRep box;
        m_layout->AddText(nullptr, text, false)->BoundingBox(&box);
        // Only the order of the corners is checked, not their values. The flags are converted to
        // int because a std::uint8_t would be printed as a character.
        EXPECT_LE(box.x1, box.x2) << int(c.frameFlags) << " " << c.margin1 << " " << c.penWidth;
        EXPECT_LE(box.y1, box.y2) << int(c.frameFlags) << " " << c.margin1 << " " << c.penWidth;
    }
}
