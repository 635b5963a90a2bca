// KhbvBaseEH: comments on the canvas. Placing takes the context's pending comment (a new text, or a copy
// of the picked comment) to the next click, which adds it with the view box as its area; moving takes
// the picked comment there; deleting removes the picked comment. Picking a comment walks the shown
// comments after the last one picked, so that clicks on the same place go through overlapping texts.
#include "viewer/core/khbv_base_eh.h"

#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "ui/kui_graphics.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_context_comments.h"
#include "viewer/core/khbv_popup_menus.h"

#include <unistd.h>

#include <cstdlib>

namespace {

constexpr int kCommentList = 6;

// The login name and host name a new comment is signed with.
void Sign(KcamMsgDBPrim& record)
{
    const char* user = std::getenv("USER");
    record.SetUser(user != nullptr ? user : "");
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    record.SetHost(host);
}

}  // namespace

int KhbvBaseEH::StartCommentPlacing()
{
    if (!context_->IsDataOpen() || context_->Comments().Pending().Text() == nullptr)
        return 0;
    SetMode(kCommentNew);
    return 1;
}

int KhbvBaseEH::StartCommentMove()
{
    if (!context_->IsDataOpen() || context_->commentSelected == 0)
        return 0;
    SetMode(kCommentMove);
    return 1;
}

int KhbvBaseEH::DeleteComment()
{
    if (context_->commentSelected == 0)
        return 0;
    EraseHighlightList(kCommentList);
    const int done = context_->Comments().Manager().Execute(KhbvCmdDelete, context_->Comments().Pending());
    context_->commentSelected = 0;
    commentIndex_ = -1;
    context_->RaiseCanvasUpdated();
    return done;
}

void KhbvBaseEH::PlaceComment(const KgeoPoint& at)
{
    KhbvContextComments& comments = context_->Comments();
    KcamMsgDBPrim& pending = comments.Pending();
    pending.SetPoint(&at);
    const bool moving = mode_ == kCommentMove;
    if (!moving) {
        pending.SetNumber(0);   // a new comment (or a copy) gets a number of its own
        if (KgrDevice* device = Device()) {
            const KgeoBox area = device->WorldBox();
            pending.SetBox(&area);
        }
        pending.SetShown(1);
        pending.SetDeleted(0);
        Sign(pending);
    }
    EraseHighlightList(kCommentList);
    comments.Manager().Execute(moving ? KhbvCmdModify : KhbvCmdAdd, pending);
    context_->commentSelected = 0;
    commentIndex_ = -1;
    SetMode(kNormal);
    context_->RaiseCanvasUpdated();
}

int KhbvBaseEH::PickComment(const KgeoPoint& at)
{
    EraseHighlightList(kCommentList);
    KhbvContextComments& comments = context_->Comments();
    const int found = comments.FindAt(at, commentIndex_);
    const int index = found >= 0 ? found : comments.FindAt(at, -1);
    if (index < 0) {
        context_->commentSelected = 0;
        commentIndex_ = -1;
        return 0;
    }
    commentIndex_ = index;
    ClearHighlights();
    int i = 0;
    const KcamMsgDBPrim* record = nullptr;
    for (KChainIterator it(comments.Manager().Store().Records()); it.Current() != nullptr; it.Step(), ++i) {
        if (i == index)
            record = static_cast<const KcamMsgDBPrim*>(it.Current());
    }
    comments.Pending().CopyFrom(*record);
    KgrDisplayList* list = context_->GraphicsContext() != nullptr ? context_->GraphicsContext()->DisplayList() : nullptr;
    if (KgrDevice* device = Device(); device != nullptr && list != nullptr) {
        const KgeoVectorText text = comments.TextOf(*record, *device);
        list->AddText(text, 2, kCommentList, 1, nullptr);
        device->BeginBatch();
        device->SetColor(152);
        device->SetFillPattern(0);
        device->SelectFont(context_->japaneseFont);
        device->DrawDisplayKey2(2, kCommentList);
        device->SelectFont(0);
        device->EndBatch();
    }
    if (context_->popupMenuShown != 0)
        KhbvSetCanvasMenu(context_, new HbvCommentMenu(context_, KhbvMenusInJapanese()));
    context_->commentSelected = 1;
    return 1;
}
