// Comments on the canvas through the C interface: placing a new comment with a click, two contexts on one
// design seeing each other's comments, picking, moving and deleting a comment, undo, and jumping to one.
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_comments.h"

#include "graphics/kgr_device.h"
#include "ui/kapp_event.h"
#include "ui/kui_graphics.h"
#include "viewer/core/khbv_base_eh.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/tests/hbv_context_fixture.h"
#include "viewer/core/khbv_context_comments.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs two viewer contexts on one copy of the demo board, acting through the C calls and made-up
// mouse clicks and reading the result from each context's own store. What one context changes
// shows in the other once KhbvCheckComments is called on it. Placing and moving take two steps:
// the call prepares the action, and the next click gives the point and completes it. With no such
// action waiting, a click on a comment's text picks it, and move and delete then work on the
// picked comment.
class CommentsCanvasTest : public HbvContextTest {
protected:
    void SetUp() override
    {
        StartFreshSession();
        TakeMessages();
        board = dir_.File("board.pcb");
        // The source path is relative, so the test depends on its working directory. Working on a
        // copy puts the comment file in the temporary directory and leaves the demo folder
        // unchanged.
        std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board);
        // std::ref makes the list hold references to the members, so the loop assigns first and
        // second themselves and not copies of their null pointers.
        for (KhbvContext*& made : {std::ref(first), std::ref(second)}) {
            made = MakeContext(1);
            ASSERT_EQ(KhbvOpenData(made, board.c_str(), 0), 1);
        }
    }
    // Hands the event straight to the top handler. The point is in the units comments are stored
    // in: a click at 3000000,4000000 gives a comment with that position.
    static void Click(KhbvContext* context, KgeoPoint at)
    {
        KMouseEvent event(kEvButtonDown, at.x, at.y, nullptr, kEvStateButton1, 0);
        std::uint32_t status = 0;
        context->TopViewerHandler()->OnButtonDown(&event, &status);
    }
    // "text@x,y" of every comment that is not deleted, in store order.
    static std::vector<std::string> Texts(KhbvContext* context)
    {
        std::vector<std::string> out;
        for (KChainIterator it(context->Comments().Manager().Store().Records()); it.Current(); it.Step()) {
            const auto* record = static_cast<const KcamMsgDBPrim*>(it.Current());
            // Each comment listed must have a text and a position, as those placed by a click do.
            if (record->Deleted() == 0)
                out.push_back(std::string(record->Text()) + "@" + std::to_string(record->Position()->x) + "," +
                              std::to_string(record->Position()->y));
        }
        return out;
    }

    std::string board;
    KhbvContext* first = nullptr;
    KhbvContext* second = nullptr;
};

}  // namespace

TEST_F(CommentsCanvasTest, PlacedCommentsAreSharedBetweenViewers)
{
    EXPECT_EQ(KhbvInputComment(first, ""), 0);
    ASSERT_EQ(KhbvInputComment(first, "check C1"), 1);
    EXPECT_EQ(first->TopViewerHandler()->Mode(), KhbvBaseEH::kCommentNew);
    Click(first, {3000000, 4000000});
    EXPECT_EQ(first->TopViewerHandler()->Mode(), KhbvBaseEH::kNormal);
    EXPECT_EQ(Texts(first), (std::vector<std::string>{"check C1@3000000,4000000"}));

    KhbvCheckComments(second);
    EXPECT_EQ(Texts(second), Texts(first));
    ASSERT_EQ(KhbvInputComment(second, "R1 value?"), 1);
    Click(second, {5000000, 2000000});
    KhbvCheckComments(first);
    EXPECT_EQ(Texts(first), (std::vector<std::string>{"check C1@3000000,4000000", "R1 value?@5000000,2000000"}));
}

TEST_F(CommentsCanvasTest, PickMoveDeleteAndUndo)
{
    ASSERT_EQ(KhbvInputComment(first, "here"), 1);
    const KgeoPoint at{3000000, 4000000};
    Click(first, at);
    // A click on the comment's text picks it.
    KgeoBoxRep box;
    // The new comment is still the pending one after its click, so its text can be measured on the
    // canvas's device to find a point that hits it.
    first->Comments().TextOf(first->Comments().Pending(), *first->MainCanvas()->device).BoundingBox(&box);
    // Halving the difference avoids the sum x1 + x2, which could overflow with large coordinates.
    const KgeoPoint inside{box.x1 + (box.x2 - box.x1) / 2, box.y1 + (box.y2 - box.y1) / 2};
    Click(first, inside);
    ASSERT_EQ(first->commentSelected, 1);
    ASSERT_EQ(KhbvCommentMove(first), 1);
    Click(first, {1000000, 1000000});
    EXPECT_EQ(Texts(first), (std::vector<std::string>{"here@1000000,1000000"}));

    KhbvCommentUndo(first);   // the move undone
    EXPECT_EQ(Texts(first), (std::vector<std::string>{"here@3000000,4000000"}));
    // The undo has put the comment back where it was measured, so the same point hits its text
    // again.
    Click(first, inside);
    ASSERT_EQ(first->commentSelected, 1);
    EXPECT_EQ(KhbvCommentDelete(first), 1);
    EXPECT_TRUE(Texts(first).empty());
    EXPECT_EQ(KhbvCommentDelete(first), 0);   // nothing picked any more
    KhbvCommentUndo(first);
    EXPECT_EQ(Texts(first).size(), 1u);
    // Another viewer sees the file as it stands.
    KhbvCheckComments(second);
    EXPECT_EQ(Texts(second), Texts(first));
}

TEST_F(CommentsCanvasTest, JumpZoomsToTheCommentsView)
{
    first->TopViewerHandler()->ZoomToBox({2000000, 3000000}, {4000000, 5000000});
    // The view at the time of writing is what the jump must bring back.
    const KgeoBox written = first->MainCanvas()->device->WorldBox();
    ASSERT_EQ(KhbvInputComment(first, "look"), 1);
    Click(first, {3000000, 4000000});
    KhbvAllData(first);
    // If the view had not changed, the last check would pass even with a jump that did nothing.
    ASSERT_NE(first->MainCanvas()->device->WorldBox(), written);
    // The comment just placed took the latest number, one below the next free one.
    const std::int32_t number = first->Comments().Manager().Store().NextNumber() - 1;
    EXPECT_EQ(KhbvJumpToComment(first, number), 1);
    EXPECT_EQ(first->MainCanvas()->device->WorldBox(), written);
}
