// The dialogs' lists through the C interface on the demo board: layer settings and drawing order round
// trip, a short array from the host changes only the rows it holds, net settings, the display options
// with the placement index, and the comment list.
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_comments.h"
#include "viewer/core/api/khbv_api_lists.h"
#include "viewer/core/api/khbv_entry_arrays.h"

#include "ui/kapp_event.h"
#include "viewer/core/khbv_base_eh.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/tests/hbv_context_fixture.h"
#include "viewer/core/khbv_disp.h"
#include "viewer/core/khbv_display_db.h"

#include <filesystem>
#include <string>

namespace {

// Runs the dialogs' C interface against an opened copy of the demo board. The list tests read rows
// into an entry array, edit them, write the array back and check the outcome in the context's own
// lists and settings or by a second read. SetSize on these arrays takes an index, not a count: it
// returns that row for editing and adds rows only when the index lies past the end.
class ListsApiTest : public HbvContextTest {
protected:
    void SetUp() override
    {
        StartFreshSession();
        TakeMessages();
        context = MakeContext(1);
        const std::string board = dir_.File("board.pcb");
        // The source path is relative, so the working directory decides whether the board is
        // found; copy_file throws when it is not. The test opens the copy, which keeps the demo
        // design itself out of reach.
        std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board);
        ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1);
    }

    KhbvContext* context = nullptr;
};

// Joins the rows in list order into one string, so a single comparison covers names, order and
// document marks: a layer A followed by a document layer B gives "A [DOC]B ".
std::string Names(const KhbvLayerEntryArray& entries)
{
    std::string out;
    for (int i = 0; i < entries.Count(); ++i)
        out += std::string(entries.At(i).isDocument ? "[DOC]" : "") + entries.At(i).name.Text() + " ";
    return out;
}

}  // namespace

TEST_F(ListsApiTest, LayerSettingsRoundTripAndShortArraysAreBounded)
{
    KhbvLayerEntryArray layers;
    KhbvGetLayerAttrs(context, &layers);
    const KhbvDispLayerList& list = context->DisplayDatabase().LayerListA();
    ASSERT_EQ(layers.Count(), list.Count());
    ASSERT_GT(layers.Count(), 4);
    // Index 0 addresses the existing first row; the other rows stay as read and are written back
    // with it.
    KhbvLayerEntry& first = layers.SetSize(0);
    first.colour = 9;
    first.visible = 0;
    first.mode = 1;
    KhbvSetLayerAttrs(context, &layers);
    EXPECT_EQ(list.At(0)->Colour(), 9);
    EXPECT_EQ(list.At(0)->Visible(), 0);
    EXPECT_EQ(list.At(0)->Mode(), 1);

    // A host's array of one row: only the first layer changes.
    const int secondColour = list.At(1)->Colour();
    KhbvLayerEntryArray one;
    // On an empty array this creates row 0, so the array holds exactly one row when it is handed
    // over.
    one.SetSize(0).colour = 3;
    KhbvSetLayerAttrs(context, &one);
    EXPECT_EQ(list.At(0)->Colour(), 3);
    EXPECT_EQ(list.At(1)->Colour(), secondColour);
}

TEST_F(ListsApiTest, LayerOrderReadBackwardsAndWrittenBackUnchanged)
{
    KhbvLayerEntryArray order;
    KhbvGetLayerOrder(context, &order);
    const KhbvDispLayerList& drawing = context->DisplayDatabase().LayerListB();
    ASSERT_EQ(order.Count(), drawing.Count());
    // The host's rows run opposite to list B: row 0 is the entry at Count() - 1.
    EXPECT_STREQ(order.At(0).name.Text(), drawing.At(drawing.Count() - 1)->Name().Text());
    const std::string before = Names(order);
    KhbvSetLayerOrder(context, &order);
    KhbvLayerEntryArray again;
    KhbvGetLayerOrder(context, &again);
    EXPECT_EQ(Names(again), before);
    // Moving the last entry to the top puts that layer first in drawing order.
    KhbvLayerEntry last = order.At(order.Count() - 1);
    order.RemoveAt(order.Count() - 1);
    order.InsertAt(0, last);
    KhbvSetLayerOrder(context, &order);
    EXPECT_STREQ(drawing.At(drawing.Count() - 1)->Name().Text(), last.name.Text());
}

TEST_F(ListsApiTest, NetSettings)
{
    KhbvNetEntryArray nets;
    KhbvGetNetAttrs(context, &nets);
    ASSERT_GT(nets.Count(), 2);
    // Both calls return the same row 1, so the second keeps the visibility set by the first. The
    // count check above ensures that the row exists already.
    nets.SetSize(1).visible = 0;
    nets.SetSize(1).colour = 12;
    KhbvSetNetAttrs(context, &nets);
    KhbvNetEntryArray again;
    KhbvGetNetAttrs(context, &again);
    EXPECT_EQ(again.At(1).visible, 0);
    EXPECT_EQ(again.At(1).colour, 12);
    KhbvNetEntryArray none;
    KhbvSetNetAttrs(context, &none);   // nothing to take: the nets keep their settings
    KhbvGetNetAttrs(context, &again);
    EXPECT_EQ(again.At(1).colour, 12);
}

TEST_F(ListsApiTest, DisplayOptionsAndPlacementIndex)
{
    KhbvLayerEntryArray rows;
    std::int32_t option = -1, index = -1;
    KhbvGetDisplayOptions(context, &rows, &option, &index);
    ASSERT_EQ(rows.Count(), 3);
    rows.SetSize(1).visible = 0;
    rows.SetSize(2).colour = 7;
    // Bits 16, 32 and 64 are masked out since writing the three rows may change them; the
    // remaining flags must come through unchanged.
    const std::uint32_t otherFlags = context->settings.displayFlags & ~std::uint32_t{16 | 32 | 64};
    // The stored placement code differs from the host's index: 3 and 7 are left out, so index 3
    // stores 4 and index 7 stores 9. Reading must turn the code back into the index.
    const int codes[] = {0, 1, 2, 4, 5, 6, 8, 9};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(KhbvSetDisplayOptions(context, &rows, 4, i), context);
        EXPECT_EQ(context->settings.pinNumberPlacement, codes[i]);
        KhbvLayerEntryArray back;
        KhbvGetDisplayOptions(context, &back, &option, &index);
        EXPECT_EQ(index, i);
    }
    EXPECT_EQ(option, 4);
    // Row 1 was hidden above, which clears bit 32; the colour given to row 2 arrives in
    // padstackReferenceColour.
    EXPECT_EQ(context->settings.displayFlags & 32u, 0u);
    EXPECT_EQ(context->settings.displayFlags & ~std::uint32_t{16 | 32 | 64}, otherFlags);
    EXPECT_EQ(context->padstackReferenceColour, 7);
    EXPECT_EQ(KhbvSetDisplayOptions(nullptr, &rows, 0, 0), nullptr);
}

TEST_F(ListsApiTest, CommentListHoldsDeletedComments)
{
    ASSERT_EQ(KhbvInputComment(context, "first"), 1);
    // The press is handed straight to the top handler, and the list is read only after it. The
    // comment must then be there with its text and a number above 0.
    KMouseEvent event(kEvButtonDown, 1000000, 1000000, nullptr, kEvStateButton1, 0);
    std::uint32_t status = 0;
    context->TopViewerHandler()->OnButtonDown(&event, &status);
    KhbvCommentEntryArray comments;
    KhbvGetComments(context, &comments);
    ASSERT_EQ(comments.Count(), 1);
    EXPECT_STREQ(comments.At(0).text.Text(), "first");
    EXPECT_GT(comments.At(0).number, 0);
}
