// Picking, searching and the queries of the C interface on the demo board in a viewer context: the pick
// chain through overlapping primitives ("next" wraps, a click elsewhere starts again), "another" over a
// selection's parts, component and net searches with their highlights and zoom, the reference list with
// its flags, and the point and name queries with their not-found values.
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_search.h"

#include "foundation/k_arrays.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "pattern/kpat_polyline.h"
#include "graphics/kgr_device.h"
#include "ui/kapp_event.h"
#include "ui/kui_graphics.h"
#include "viewer/core/khbv_base_eh.h"
#include "viewer/core/khbv_comp_table.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/tests/hbv_context_fixture.h"
#include "viewer/core/khbv_disp.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_info_box.h"
#include "viewer/core/khbv_pin_list.h"
#include "viewer/core/khbv_units.h"
#include "viewer/core/api/khbv_api_switches.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "geometry/kgeo_vector_text.h"
#include "platform/com/com_variant.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Shared log of both callbacks below, in call order. The callbacks are plain functions without
// access to the fixture, hence the file-level variable; SetUp empties it so that no test sees
// entries of an earlier one.
std::vector<std::string> selected;
// The "comp " and "pin " prefixes keep the two kinds apart in one list, so a test can check which
// was reported first.
void OnCompSelected(const char* reference, intptr_t) { selected.push_back(std::string("comp ") + reference); }
void OnPinSelected(const char* pin, intptr_t) { selected.push_back(std::string("pin ") + pin); }

// Each test gets its own context on a fresh copy of the demo board. Primitives the tests add lie
// around (±3000000, ±3000000), away from the board, so that picks there meet only what the test
// placed.
class SearchPickTest : public HbvContextTest {
protected:
    // The callbacks are registered last, after the board is open, so opening it can add nothing to
    // the log. The demo board is found by a relative path, so the tests depend on the working
    // directory they are started in.
    void SetUp() override
    {
        StartFreshSession();
        TakeMessages();
        selected.clear();
        context = MakeContext(5);
        const std::string board = dir_.File("board.pcb");
        std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board);
        // A fatal failure here leaves SetUp at once, and the test framework then skips the test
        // body, so no test runs on a context without data.
        ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1) << context->openFailureText;
        KhbvSetCompSelectedCallback(context, OnCompSelected);
        KhbvSetPinSelectedCallback(context, OnPinSelected);
    }

    // Asked for anew on each use rather than stored, because the top handler can change with the
    // mode. A handler must be present: the pointer is dereferenced unchecked.
    KhbvBaseEH& Top() const { return *context->TopViewerHandler(); }
    // Sends a left button press straight to the top handler, at board coordinates. The state
    // argument adds modifiers such as kEvStateShift to the button bit; no button-up follows.
    void Click(KgeoPoint at, std::uint32_t state = 0)
    {
        KMouseEvent event(kEvButtonDown, at.x, at.y, nullptr, kEvStateButton1 | state, 0);
        std::uint32_t status = 0;
        Top().OnButtonDown(&event, &status);
    }
    // A primitive of the test's own far from the board on a visible layer.
    KhbvDBPrim* AddCircle(KgeoPoint centre, std::int32_t radius, const char* net)
    {
        // Not deleted by the tests: the primitive is handed to the display database by AddPrim
        // below. The returned pointer stays usable for tagging it afterwards, as AddPinCircle
        // does.
        auto* prim = new KhbvDBPrim;
        const KgeoCircle circle(centre, radius);
        prim->AddFigure(&circle);
        prim->SetNetName(net);
        KhbvDBNoun noun;
        noun.SetKind(3);
        context->DisplayDatabase().AddPrim(VisibleLayer(), 1, noun, prim);
        return prim;
    }
    // A pin's primitive of the test's own: a circle tagged with the component and pin of a pin record.
    const KhbvPinRecord& AddPinCircle(KgeoPoint centre, const char* reference, const char* pin)
    {
        // The reference and the pin must exist on the demo board, since both lookups are
        // dereferenced unchecked. The circle's position has nothing to do with the real pin's;
        // only the component number and pin index tie it to the record.
        const KhbvCompRecord* record = context->DisplayDatabase().Components().FindByReference(reference);
        const KhbvPinRecord* found = record->FindPinByName(pin);
        KhbvDBPrim* prim = AddCircle(centre, 50000, nullptr);
        prim->SetComponentNumber(record->number);
        prim->SetPinIndex(found->index);
        return *found;
    }
    // Reads the selection back through the C interface as plain strings in selection order, "U1 1"
    // for board data and "1" for footprint data, so that tests can compare whole lists.
    std::vector<std::string> SelectedPins() const
    {
        KStringArray pins;
        KhbvGetSelectedPins(context, &pins);
        std::vector<std::string> texts;
        // A null text becomes "", because a std::string must not be built from a null pointer.
        for (int i = 0; i < pins.Count(); ++i)
            texts.push_back(pins[i].Text() != nullptr ? pins[i].Text() : "");
        return texts;
    }
    // Returns the name only after checking that the layer is shown and is no documentation layer,
    // since the tests need their circles to be pickable. Otherwise it records a failure but still
    // returns the name, so the calling test runs on.
    const char* VisibleLayer()
    {
        KhbvDispLayerList& list = context->DisplayDatabase().LayerListA();
        for (int i = 0; i < list.Count(); ++i)
            if (list.At(i)->Visible() && list.At(i)->Documentation() == 0 && list.At(i)->Name() == "WIR1")
                return "WIR1";
        ADD_FAILURE() << "no visible WIR1";
        return "WIR1";
    }
    // The latest pick, or null when nothing is picked. Fetch it again after every click or
    // KhbvNext, as these replace the selection.
    const KhbvDBPrim* First() const { return context->Selection(1).prim.get(); }

    KhbvContext* context = nullptr;
};

}  // namespace

// Three equal circles on one spot make the chain's order visible: it follows the order in which
// they were added.
TEST_F(SearchPickTest, NextCyclesThroughOverlappingPrimitivesAndWraps)
{
    const KgeoPoint far{-3000000, -3000000};
    AddCircle(far, 50000, "A");
    AddCircle(far, 50000, "B");
    AddCircle(far, 50000, "C");
    // A point on the outline, one radius to the right of the centre: (-2950000, -3000000). The
    // centre itself would pick nothing.
    const KgeoPoint rim{far.x + 50000, far.y};
    Click(rim);
    ASSERT_NE(First(), nullptr);
    std::vector<std::string> seen = {First()->NetName()};
    // The click gives "A"; three steps then give "B", "C" and, after the wrap, "A" again.
    for (int i = 0; i < 3; ++i) {
        KhbvNext(context);
        seen.push_back(First()->NetName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C", "A"}));
    // Still 1 after a full round, because this chain wraps. The chain of pin clicks, which does
    // not, answers 0 once its pins are used up.
    EXPECT_EQ(KhbvAskExistNext(context), 1);
    // The previous pick is the second selection; the pick lists take turns.
    EXPECT_STREQ(context->Selection(1).prim->NetName(), "A");
    // A click where nothing lies keeps the selection and the pick point; a click back on the rim starts
    // a new chain at "A".
    Click({far.x + 500000, far.y});
    EXPECT_STREQ(First()->NetName(), "A");
    Click(rim);
    // Had the old chain gone on instead of starting anew, this would be "B".
    EXPECT_STREQ(First()->NetName(), "A");
    // The new pick moves the earlier "A" into the second selection, so both hold the same net.
    EXPECT_STREQ(context->Selection(2).prim->NetName(), "A");
    KhbvClearSelect(context);
    EXPECT_EQ(First(), nullptr);
}

TEST_F(SearchPickTest, PickReportsTheComponentAndPin)
{
    const KhbvCompRecord* u1 = context->DisplayDatabase().Components().FindByReference("U1");
    ASSERT_NE(u1, nullptr);
    const KhbvPinRecord* pin = u1->FindPinByName("1");
    ASSERT_NE(pin, nullptr);
    // On the edge of its pad (a pick wholly inside a figure takes nothing), where the pin's track ends
    // too: "next" goes on to the pad.
    Click({pin->position.x, pin->position.y + 30000});
    ASSERT_NE(First(), nullptr);
    // Steps until a callback reports something. The limit of six is needed because the chain wraps
    // and would otherwise go round without end if nothing were reported.
    for (int i = 0; i < 6 && selected.empty(); ++i)
        KhbvNext(context);
    ASSERT_FALSE(selected.empty());
    // The component is reported ahead of its pin, so it is the first entry of the log.
    EXPECT_EQ(selected.front(), "comp U1");
    EXPECT_EQ(First()->ComponentNumber(), u1->number);
}

TEST_F(SearchPickTest, AnotherGivesTheCentreOfALoneCircleThenNothing)
{
    const KgeoPoint far{-3000000, 3000000};
    AddCircle(far, 40000, "X");
    Click({far.x + 40000, far.y});
    ASSERT_NE(First(), nullptr);
    // The part found by "another" goes into the third selection; the pick itself stays in the
    // first.
    KhbvAnother(context);
    const KhbvDBPrim* part = context->Selection(3).prim.get();
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->FigureAt(0)->TypeCode(), KgeoTypeDot);
    KgeoPoint centre;
    part->FigureAt(0)->ReferencePoint(&centre);
    EXPECT_EQ(centre, far);
    // The stage's value does not matter here, only that a further call leaves it as it was.
    const int stage = Top().AnotherStage();
    KhbvAnother(context);
    EXPECT_EQ(Top().AnotherStage(), stage);   // nothing more
}

TEST_F(SearchPickTest, AnotherWalksTheElementsAndCentreLineOfATrack)
{
    // A local subclass whose sole addition is to give the polyline its width on construction.
    struct WideTrack : KpatPolyline {
        WideTrack(const KgeoPoint* points, int count, std::int32_t width) : KpatPolyline(points, count)
        {
            SetWidth(width, -1);
        }
    };
    const KgeoPoint far{-3000000, 3000000};
    // An L of two segments: 400000 to the right, then 400000 up. With a width of 40000 the outline
    // runs 20000 to either side, so the upright segment's right edge is at far.x + 420000.
    const KgeoPoint points[] = {far, {far.x + 400000, far.y}, {far.x + 400000, far.y + 400000}};
    const WideTrack track(points, 3, 40000);
    auto* prim = new KhbvDBPrim;
    prim->AddFigure(&track);
    KhbvDBNoun noun;
    noun.SetKind(3);
    context->DisplayDatabase().AddPrim(VisibleLayer(), 1, noun, prim);
    Click({far.x + 420000, far.y + 300000});   // on the edge of the second segment
    ASSERT_NE(First(), nullptr);
    std::vector<KgeoBoxRep> parts;
    // Once nothing more is found, the third selection keeps its last part, so a repeated box marks
    // the end. Four rounds leave room for a surplus part to show up in the count.
    for (int i = 0; i < 4; ++i) {
        KhbvAnother(context);
        const KhbvDBPrim* part = context->Selection(3).prim.get();
        ASSERT_NE(part, nullptr);
        KgeoBoxRep box{};
        part->FigureAt(0)->BoundingBox(&box);
        if (!parts.empty() && parts.back() == box)
            break;
        parts.push_back(box);
    }
    // The second segment (wide), then its centre line, then nothing more.
    ASSERT_EQ(parts.size(), 2u);
    // Half the width is added on each side: x is 400000 ± 20000, and the round ends stretch y from
    // -20000 to 400000 + 20000, relative to far.
    EXPECT_EQ(parts[0], (KgeoBoxRep{far.x + 380000, far.y - 20000, far.x + 420000, far.y + 420000}));   // round ends
    // The centre line has no width, so its box shrinks to a line with x1 equal to x2.
    EXPECT_EQ(parts[1], (KgeoBoxRep{far.x + 400000, far.y, far.x + 400000, far.y + 400000}));
}

TEST_F(SearchPickTest, SearchesHighlightAndZoom)
{
    // A null pin name searches for the whole component, a given one for that pin only.
    EXPECT_EQ(KhbvSearchRef(context, "U1", nullptr, 0), 1);
    const auto* all = context->Highlights(3);
    ASSERT_NE(all, nullptr);
    // The count is saved because the next search replaces the highlights that the pointer leads
    // to.
    const std::size_t whole = all->size();
    EXPECT_GT(whole, 8u);
    EXPECT_EQ(KhbvSearchRef(context, "U1", "1", 0), 1);
    ASSERT_NE(context->Highlights(3), nullptr);
    EXPECT_LT(context->Highlights(3)->size(), whole);
    // An unknown pin, an unknown reference and an empty reference each give 0.
    EXPECT_EQ(KhbvSearchRef(context, "U1", "99", 0), 0);
    EXPECT_EQ(KhbvSearchRef(context, "NOPE", nullptr, 0), 0);
    EXPECT_EQ(KhbvSearchRef(context, "", nullptr, 0), 0);

    const KgeoBox before = context->MainCanvas()->device->WorldBox();
    // The last argument, 1, asks for the zoom; the searches above pass 0.
    EXPECT_EQ(KhbvSearchNet(context, "GND", 1), 1);
    const KgeoBox after = context->MainCanvas()->device->WorldBox();
    EXPECT_NE(after, before);
    // Also shows that the net search replaced the highlights of U1 rather than adding to them.
    for (const auto& prim : *context->Highlights(3))
        EXPECT_STREQ(prim->NetName(), "GND");
    EXPECT_EQ(KhbvSearchNet(context, "gnd", 0), 0);   // names match exactly
    EXPECT_EQ(KhbvSearchNet(nullptr, "GND", 0), 0);
}

TEST_F(SearchPickTest, ReferenceListAndQueries)
{
    KStringArray names;
    KhbvIntArray flags;
    // Two parallel arrays: the flag at an index belongs to the name at the same index. A negative
    // flag marks a pin, so the first entry must have a flag of 0 or more.
    ASSERT_EQ(KhbvGetAllRefs(context, &names, &flags), 1);
    ASSERT_EQ(names.Count(), flags.Count());
    std::vector<std::string> references;
    for (int i = 0; i < names.Count(); ++i) {
        if (flags[i] >= 0)
            references.push_back(names[i].Text());
        else
            EXPECT_GT(i, 0);   // pins follow their component
    }
    // Fatal on purpose: front() below must not be called on an empty vector.
    ASSERT_GE(references.size(), 8u);
    EXPECT_EQ(references.front(), "C1");
    EXPECT_TRUE(std::is_sorted(references.begin(), references.end()));   // the demo's names sort alike both ways

    std::int32_t x = 0, y = 0;
    const KhbvCompRecord* u1 = context->DisplayDatabase().Components().FindByReference("U1");
    // Without a pin name the component's own position is returned, with one the position of that
    // pin.
    ASSERT_EQ(KhbvRefPoint(context, "U1", nullptr, &x, &y), 1);
    EXPECT_EQ(x, u1->x);
    ASSERT_EQ(KhbvRefPoint(context, "U1", "4", &x, &y), 1);
    EXPECT_EQ(x, u1->FindPinByName("4")->position.x);
    EXPECT_EQ(KhbvRefPoint(context, "NOPE", nullptr, &x, &y), 0);
    // A failed query overwrites both outputs with the largest 32-bit value. They still held the
    // position of pin 4, so outputs left untouched would be noticed.
    EXPECT_EQ(x, 0x7fffffff);
    EXPECT_EQ(y, 0x7fffffff);
    EXPECT_EQ(KhbvFootTermPoint(context, "1", &x, &y), 0);   // board data

    KString text;
    ASSERT_EQ(KhbvTermNetName(context, "U1", "4", &text), 1);
    EXPECT_STREQ(text.Text(), "GND");
    // An empty pin name is refused, and the text, which held "GND" from the call before, is
    // cleared.
    EXPECT_EQ(KhbvTermNetName(context, "U1", "", &text), 0);
    EXPECT_STREQ(text.Text(), "");
    EXPECT_EQ(KhbvPartName(context, "U1", &text), 1);
    EXPECT_EQ(KhbvPartName(context, "NOPE", &text), 0);

    KStringArray nets;
    ASSERT_EQ(KhbvGetAllNets(context, &nets), 1);
    bool ground = false;
    for (int i = 0; i < nets.Count(); ++i)
        ground = ground || nets[i] == "GND";
    EXPECT_TRUE(ground);
    KStringArray pins;
    EXPECT_EQ(KhbvGetAllPins(context, &pins), 0);   // footprint data only
}

TEST_F(SearchPickTest, PinSelectionTogglesAndCancels)
{
    int updated = 0;
    // A lambda without captures converts to the plain function pointer needed here, so it reaches
    // the counter through the context's user value, which must hold the counter's address.
    context->callbacks.selPinUpdated = [](intptr_t user) { ++*reinterpret_cast<int*>(user); };
    context->userValue = reinterpret_cast<intptr_t>(&updated);
    KStringArray pins;
    pins.Add(KString("U1 4"));
    pins.Add(KString("U1 99"));    // no such pin
    pins.Add(KString("U1"));       // not a reference and a pin
    // Entries that name no pin are skipped without failing the call: of the three only "U1 4" is
    // selected.
    ASSERT_EQ(KhbvSelectPins(context, &pins, 0), 1);
    EXPECT_GT(updated, 0);
    // Hides the file's callback log of the same name within this test.
    KStringArray selected;
    KhbvGetSelectedPins(context, &selected);
    ASSERT_EQ(selected.Count(), 1);
    EXPECT_STREQ(selected[0].Text(), "U1 4");
    ASSERT_NE(context->Highlights(3), nullptr);
    EXPECT_FALSE(context->Highlights(3)->empty());

    KStringArray again;
    again.Add(KString("U1 4"));
    KhbvSelectPins(context, &again, 0);   // without toggle: kept once
    // The array still holds one entry from the first query. A count of 1 thus also shows that the
    // query refills the array instead of appending to it.
    KhbvGetSelectedPins(context, &selected);
    EXPECT_EQ(selected.Count(), 1);
    KhbvSelectPins(context, &again, 1);   // with toggle: dropped
    KhbvGetSelectedPins(context, &selected);
    EXPECT_EQ(selected.Count(), 0);

    KStringArray two;
    two.Add(KString("U1 4"));
    two.Add(KString("C1 1"));
    // Toggling adds pins that are not yet selected, so both go in; cancelling "U1 4" then leaves
    // "C1 1" alone.
    KhbvSelectPins(context, &two, 1);
    KhbvCancelPins(context, &again);
    KhbvGetSelectedPins(context, &selected);
    ASSERT_EQ(selected.Count(), 1);
    EXPECT_STREQ(selected[0].Text(), "C1 1");
    KhbvClearSelect(context);
    KhbvGetSelectedPins(context, &selected);
    EXPECT_EQ(selected.Count(), 0);
    // The counter is a local variable while the context lives on until the fixture's teardown, so
    // the callback must be gone before the test returns.
    context->callbacks.selPinUpdated = nullptr;
}

TEST_F(SearchPickTest, CentringOnPins)
{
    KgrDevice& device = *context->MainCanvas()->device;
    const KgeoBox before = device.WorldBox();
    const KhbvPinRecord* pin = context->DisplayDatabase().Components().FindByReference("U2")->FindPinByName("1");
    KStringArray pins;
    pins.Add(KString("U2 1"));
    ASSERT_EQ(KhbvCenteringPins(context, &pins, 0), 1);
    const KgeoBox moved = device.WorldBox();
    // Widths are taken in 64 bits, since the difference of two 32-bit coordinates can overflow.
    // The sum in the next check uses double for the same reason.
    EXPECT_EQ(std::int64_t{moved.x2} - moved.x1, std::int64_t{before.x2} - before.x1);   // the size kept
    EXPECT_NEAR((double(moved.x1) + moved.x2) / 2, pin->position.x, 100000);
    // The view before the move is kept in the context.
    EXPECT_EQ(context->previousViewBox, before);
    // With 1 as the last argument the view also zooms in, so the visible width shrinks.
    ASSERT_EQ(KhbvCenteringPins(context, &pins, 1), 1);
    EXPECT_LT(std::int64_t{device.WorldBox().x2} - device.WorldBox().x1, std::int64_t{moved.x2} - moved.x1);
    KStringArray unpaired;
    unpaired.Add(KString("U2 1"));
    unpaired.Add(KString("U2"));
    const KgeoBox zoomed = device.WorldBox();
    // One entry without a pin refuses the whole call and leaves the view alone, although the other
    // entry is valid. KhbvSelectPins, by contrast, skips such entries.
    EXPECT_EQ(KhbvCenteringPins(context, &unpaired, 0), 0);
    EXPECT_EQ(device.WorldBox(), zoomed);
}

TEST_F(SearchPickTest, PinClicksStepThroughThePinsUnderThePoint)
{
    int updated = 0;
    context->callbacks.selPinUpdated = [](intptr_t user) { ++*reinterpret_cast<int*>(user); };
    context->userValue = reinterpret_cast<intptr_t>(&updated);
    std::vector<std::string> buttonTexts;
    // The user value is already taken by the counter, and a lambda without captures can reach only
    // static variables, hence this pointer to the local list.
    static std::vector<std::string>* texts = nullptr;
    texts = &buttonTexts;
    KhbvSetButtonUpCallback(context, [](int32_t, int32_t, int32_t, const char* text, intptr_t) { texts->push_back(text); });
    const KgeoPoint far{-3000000, -3000000};
    // The order of adding decides the order of the clicks: first "U1 1", then "U2 1".
    AddPinCircle(far, "U1", "1");
    AddCircle(far, 50000, "NOPIN");   // not a pin: passed over
    AddPinCircle(far, "U2", "1");
    const KgeoPoint other{-3000000, 3000000};
    AddPinCircle(other, "C1", "1");
    const KgeoPoint rim{far.x + 50000, far.y};
    // From here on clicks select pins instead of picking primitives.
    KhbvSetSelectMode(context, 1);

    Click(rim);
    EXPECT_EQ(SelectedPins(), (std::vector<std::string>{"U1 1"}));
    EXPECT_GT(updated, 0);
    ASSERT_NE(context->Highlights(3), nullptr);
    EXPECT_FALSE(context->Highlights(3)->empty());
    EXPECT_EQ(First(), nullptr);   // pins are selected, not picked
    // "U2 1" has not had its turn yet.
    EXPECT_EQ(KhbvAskExistNext(context), 1);
    Click(rim);   // the same place: the next pin replaces it
    EXPECT_EQ(SelectedPins(), (std::vector<std::string>{"U2 1"}));
    EXPECT_EQ(KhbvAskExistNext(context), 0);   // both picked by this chain
    // Unlike the chain of primitives this one does not wrap, so the selection stays as it is.
    KhbvNext(context);
    EXPECT_EQ(SelectedPins(), (std::vector<std::string>{"U2 1"}));
    Click(rim);   // none left: the chain ends
    EXPECT_EQ(SelectedPins(), (std::vector<std::string>{"U2 1"}));
    Click(rim);   // and starts again from the first
    EXPECT_EQ(SelectedPins(), (std::vector<std::string>{"U1 1"}));

    Click({other.x + 50000, other.y}, kEvStateShift);   // Shift keeps what is selected
    EXPECT_EQ(SelectedPins(), (std::vector<std::string>{"U1 1", "C1 1"}));
    // The click on C1 in between ended the earlier chain, so this one starts at "U1 1" again and
    // does not go on to "U2 1".
    Click(rim);   // without it the selection holds the new pin only
    EXPECT_EQ(SelectedPins(), (std::vector<std::string>{"U1 1"}));
    Click({other.x + 500000, other.y});   // nothing there
    EXPECT_EQ(SelectedPins(), (std::vector<std::string>{"U1 1"}));

    // The button callbacks name the pin under the pointer, only in pin selection.
    KMouseEvent up(kEvButtonUp, rim.x, rim.y, nullptr, kEvStateButton1, 0);
    std::uint32_t status = 0;
    Top().OnButtonUp(&up, &status);
    KhbvSetSelectMode(context, 0);
    // Outside pin selection the callback still comes, with an empty text.
    Top().OnButtonUp(&up, &status);
    EXPECT_EQ(buttonTexts, (std::vector<std::string>{"U1 1", ""}));
    // Both callbacks write to locals of this test, the counter and the list of texts, and must not
    // be called once it has returned.
    context->callbacks.selPinUpdated = nullptr;
    context->callbacks.buttonUp = nullptr;
}

TEST_F(SearchPickTest, ReplacingTheLastSelectedPin)
{
    const KhbvCompTable& table = context->DisplayDatabase().Components();
    const KhbvCompRecord* u1 = table.FindByReference("U1");
    const KhbvCompRecord* c1 = table.FindByReference("C1");
    KStringArray pins;
    pins.Add(KString("U1 1"));
    pins.Add(KString("U1 4"));
    KhbvSelectPins(context, &pins, 0);
    ASSERT_EQ(context->SelectedPinCount(), 2);
    // The last entry gives way and the others stay: "U1 1", "U1 4" becomes "U1 1", "C1 1".
    EXPECT_EQ(context->ReplaceLastBoardPin(c1->number, c1->FindPinByName("1")->index), 1);
    EXPECT_EQ(SelectedPins(), (std::vector<std::string>{"U1 1", "C1 1"}));
    // The new pin is already the first entry, so replacing "C1 1" by it leaves a single entry, not
    // two.
    EXPECT_EQ(context->ReplaceLastBoardPin(u1->number, u1->FindPinByName("1")->index), 1);   // kept once
    EXPECT_EQ(SelectedPins(), (std::vector<std::string>{"U1 1"}));
    // With an unknown pin index the call returns 0, yet the last entry is removed all the same:
    // the count falls from 1 to 0.
    EXPECT_EQ(context->ReplaceLastBoardPin(u1->number, 999), 0);
    EXPECT_EQ(context->SelectedPinCount(), 0);
    EXPECT_EQ(context->ReplaceLastFootprintPin(1), 0);   // board data: no footprint pins
    // With nothing selected, index 0 is out of range and both getters give null.
    EXPECT_EQ(context->SelectedBoardPinAt(0), nullptr);
    EXPECT_EQ(context->SelectedFootprintPinAt(0), nullptr);
}

TEST_F(SearchPickTest, InformationBoxShowsTheDistanceOfTwoPicks)
{
    const KgeoPoint a{-3000000, -3000000};
    const KgeoPoint b{a.x + 400000, a.y};   // rims 0.3 mm apart
    AddCircle(a, 50000, "A");
    AddCircle(b, 50000, "B");
    // The right rim of A, then the left rim of B: the two points nearest to each other, at x =
    // -2950000 and x = -2650000.
    Click({a.x + 50000, a.y});
    EXPECT_EQ(context->infoShown, 1);
    Click({b.x - 50000, b.y});
    ASSERT_EQ(context->infoShown, 1);
    KgrDisplayList* list = context->GraphicsContext()->DisplayList();
    EXPECT_NE(list->FindNode2(2, 5), nullptr);
    // The box lies in the window.
    KgrDevice& device = *context->MainCanvas()->device;
    // The box's position is kept in board coordinates but its size in window units, so the
    // position is converted before the two are added.
    KgeoPoint corner;
    device.TransformPoint(&corner, context->infoPosition);
    EXPECT_GE(corner.x, device.WindowBox().x1);
    EXPECT_LE(corner.x + context->infoSize.x, device.WindowBox().x2);

    const KhbvInfoBoxText text = KhbvComposeInfoBox(context->DisplayDatabase(), context->Selection(1),
                                                    context->Selection(2).prim.get(), *First());
    // Must hold before the last two lines are read, as size() - 2 would wrap round on a shorter
    // list.
    ASSERT_GE(text.lines.size(), 3u);
    EXPECT_EQ(text.lines[text.lines.size() - 2], "");
    // The expected text goes through the same formatter, so the check holds in whichever unit is
    // set. 300000 is the centre distance of 400000 less two radii of 50000.
    EXPECT_EQ(text.lines.back(), std::string("Distance: ") + KhbvFormatLengthUnit(300000));
    EXPECT_TRUE(text.measured);
    // The ends of the shortest connection, the point on A first, then the one on B.
    EXPECT_EQ(text.nearest, (KgeoBoxRep{a.x + 50000, a.y, b.x - 50000, b.y}));

    // A text has no distance to a circle.
    KhbvDBPrim label;
    KgeoVectorText vector;
    vector.SetString("X");
    vector.origin = a;
    label.AddFigure(&vector);
    const KhbvInfoBoxText none = KhbvComposeInfoBox(context->DisplayDatabase(), context->Selection(1), &label, *First());
    EXPECT_FALSE(none.measured);
    EXPECT_EQ(none.lines.back(), "Distance: Can't measure");
    // The distance line is replaced by a message, not dropped, so the count matches the measured
    // case.
    EXPECT_EQ(none.count, text.count);

    KhbvShowObjectInfo(context, 0);
    Click({a.x + 50000, a.y});
    EXPECT_EQ(context->infoShown, 0);   // shown only with object information on
    KhbvClearSelect(context);
    // The same node that was found after the second pick: clearing the selection takes the box off
    // the display list.
    EXPECT_EQ(list->FindNode2(2, 5), nullptr);
}

TEST_F(SearchPickTest, NetAttrGivesTheSignalType)
{
    ComVariant value;
    // Set to another type first, so that the check below shows the call itself set it.
    value.vt = kVtR8;
    ASSERT_EQ(KhbvNetAttr(context, "GND", "signaltype", &value), 1);
    EXPECT_EQ(value.vt, kVtI4);
    // The expected class is read from the display database, so the test does not depend on a fixed
    // number.
    EXPECT_EQ(value.lVal, *context->DisplayDatabase().DisplayNets().Find("GND")->NetClass());
    // An unknown attribute of a known net counts as success with an empty value; a missing
    // attribute name, in the table below, is refused.
    EXPECT_EQ(KhbvNetAttr(context, "GND", "Colour", &value), 1);   // known net, other attribute: empty
    EXPECT_EQ(value.vt, kVtEmpty);
    const struct {
        KhbvContext* context;
        const char* net;
        const char* attribute;
    } refused[] = {{context, "NO SUCH NET", "SignalType"}, {context, "", "SignalType"}, {context, "GND", nullptr},
                   {nullptr, "GND", "SignalType"}};
    for (const auto& c : refused) {
        // The previous call leaves the type empty, so it is set again; otherwise a call that does
        // nothing would pass the check.
        value.vt = kVtI4;
        EXPECT_EQ(KhbvNetAttr(c.context, c.net, c.attribute, &value), 0) << (c.net != nullptr ? c.net : "");
        EXPECT_EQ(value.vt, kVtEmpty);
        EXPECT_EQ(value.lVal, -1);
    }
}

TEST_F(SearchPickTest, FootprintPinsByClickSearchAndReplacement)
{
    // The board's database taken as a footprint's: two pins of its pin list drawn one over the other.
    context->SetOpenMode(KhbvContext::kDataOpen | KhbvContext::kFootprintData);
    KhbvPinList& terminals = context->DisplayDatabase().Terminals();
    // The order matters: "1" gets number 1 and "2" number 2, which the checks on the number and
    // the replacement below rely on.
    terminals.FindOrAdd("1");
    terminals.FindOrAdd("2");
    const KgeoPoint far{-3000000, -3000000};
    // Footprint pins are tied to their circles by terminal name, where board pins use a component
    // number and a pin index.
    AddCircle(far, 50000, nullptr)->SetTerminalName("1");
    AddCircle(far, 50000, nullptr)->SetTerminalName("2");
    const KgeoPoint rim{far.x + 50000, far.y};
    KhbvSetSelectMode(context, 1);
    Click(rim);
    EXPECT_EQ(SelectedPins(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Top().PinText(rim), std::string("1"));
    Click(rim);
    EXPECT_EQ(SelectedPins(), (std::vector<std::string>{"2"}));
    ASSERT_NE(context->SelectedFootprintPinAt(0), nullptr);
    EXPECT_EQ(context->SelectedFootprintPinAt(0)->number, 2);
    // The selection holds footprint pins, so the getter for board pins gives null at the same
    // index.
    EXPECT_EQ(context->SelectedBoardPinAt(0), nullptr);
    EXPECT_EQ(context->ReplaceLastFootprintPin(1), 1);
    EXPECT_EQ(SelectedPins(), (std::vector<std::string>{"1"}));

    KhbvClearSelect(context);
    EXPECT_EQ(KhbvSearchPin(context, "2", 0), 1);
    EXPECT_EQ(SelectedPins(), (std::vector<std::string>{"2"}));
    EXPECT_EQ(KhbvSearchPin(context, "1", 0), 1);   // added to the selection
    EXPECT_EQ(SelectedPins(), (std::vector<std::string>{"2", "1"}));
    ASSERT_NE(context->Highlights(3), nullptr);
    // One circle for each of the two selected pins.
    EXPECT_EQ(context->Highlights(3)->size(), 2u);
    // An unknown pin gives 0 and leaves the selection as it was.
    EXPECT_EQ(KhbvSearchPin(context, "9", 0), 0);
    EXPECT_EQ(SelectedPins(), (std::vector<std::string>{"2", "1"}));
}
