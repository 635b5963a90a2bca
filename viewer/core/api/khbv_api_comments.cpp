// The C interface: comments on the canvas (see khbv_api_comments.h).
#include "viewer/core/api/khbv_api_comments.h"

#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "ui/kapp_app.h"
#include "viewer/core/khbv_base_eh.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_context_comments.h"

namespace {

// Passes the host's comment commands to the top viewer handler and highlights a stored comment on
// request. The calls share the context's pending comment: KhbvInputComment fills it with a new
// text, KhbvJumpToComment with a stored record, and KhbvCommentCopy starts placing with what it
// already holds. The highlighted text sits in the display list under the keys 2 and this number.
constexpr int kCommentList = 6;

KhbvBaseEH* Top(KhbvContext* context)
{
    return context != nullptr ? context->TopViewerHandler() : nullptr;
}

}  // namespace

extern "C" {

int KhbvInputComment(KhbvContext* context, const char* text)
{
    const KhbvBusyScope held(context);
    KhbvBaseEH* top = Top(context);
    // Tested before the pending comment is touched, so a refused call leaves it as it was.
    if (top == nullptr || text == nullptr || *text == '\0')
        return 0;
    KcamMsgDBPrim& pending = context->Comments().Pending();
    // An empty record is copied in first, so that nothing of an earlier comment, such as its area,
    // stays with the new text.
    pending.CopyFrom(KcamMsgDBPrim());
    pending.SetText(text);
    return top->StartCommentPlacing();
}

int KhbvCommentCopy(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    KhbvBaseEH* top = Top(context);
    return top != nullptr ? top->StartCommentPlacing() : 0;
}

int KhbvCommentMove(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    KhbvBaseEH* top = Top(context);
    return top != nullptr ? top->StartCommentMove() : 0;
}

int KhbvCommentDelete(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    KhbvBaseEH* top = Top(context);
    return top != nullptr ? top->DeleteComment() : 0;
}

int KhbvJumpToComment(KhbvContext* context, int32_t number)
{
    const KhbvBusyScope held(context);
    if (context == nullptr)
        return 0;
    KhbvContextComments& comments = context->Comments();
    if (const KcamMsgDBPrim* record = comments.Manager().Store().Find(number))
        comments.Pending().CopyFrom(*record);
    KAppCanvas* canvas = context->MainCanvas();
    KgrDevice* device = canvas != nullptr ? canvas->device : nullptr;
    KgrDisplayList* list = context->GraphicsContext() != nullptr ? context->GraphicsContext()->DisplayList() : nullptr;
    if (device == nullptr || list == nullptr)
        return 0;
    // The old highlight is painted over in the erase colour while its text is still in the list;
    // once the keys are removed there would be nothing to draw it from.
    device->BeginBatch();
    device->SetColor(154);
    device->SetFillPattern(0);
    device->SelectFont(context->japaneseFont);
    device->DrawDisplayKey2(2, kCommentList);
    device->SelectFont(0);
    device->EndBatch();
    list->RemoveKey2(2, kCommentList);
    const KcamMsgDBPrim& pending = comments.Pending();
    // A hidden comment ends here with 1: the old highlight is gone and no new one is made.
    if (pending.Shown() == 0)
        return 1;
    // A comment without an area leaves the view as it is. The zoom comes before the text is made
    // for the device and drawn.
    if (pending.Area() != nullptr) {
        if (KhbvBaseEH* top = Top(context))
            top->ZoomToBox({pending.Area()->x1, pending.Area()->y1}, {pending.Area()->x2, pending.Area()->y2});
    }
    // The keys 2, 6 and 1 must match the DrawDisplayKey3 call below, and the first two let the
    // next jump find and remove this text.
    list->AddText(comments.TextOf(pending, *device), 2, kCommentList, 1, nullptr);
    device->BeginBatch();
    device->SetColor(152);
    device->SetFillPattern(0);
    device->SelectFont(context->japaneseFont);
    device->DrawDisplayKey3(2, kCommentList, 1);
    device->SelectFont(0);
    device->EndBatch();
    return 1;
}

}  // extern "C"
