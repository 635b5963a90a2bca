// The comment commands of the comment manager and their undo history: see khbv_comment_mgr.h.
//
// Each command changes the store, draws the change, and saves; the undo history records it only when the
// save succeeded. A failed save (no lock, file not writable) turns the command into a reload, so that the
// canvas shows what the file holds.
#include "viewer/core/khbv_comment_mgr.h"

#include <memory>

int KhbvCommentMgr::Execute(int code, const KcamMsgDBPrim& record)
{
    if (commentFile_.empty() || canvas_ == nullptr)
        return 0;
    auto entry = std::make_unique<KhbvCommentCmd>();
    entry->code = code;
    const std::int32_t number = record.Number();
    switch (code) {
    case KhbvCmdAdd: {
        const KcamMsgDBPrim* added = store_.AddCopy(record);
        if (added == nullptr)
            return 0;
        canvas_->DrawComment(added->Number());
        entry->record.CopyFrom(*added);
        break;
    }
    case KhbvCmdDelete:
        if (store_.Find(number) == nullptr)
            return 0;
        canvas_->EraseComment(number);
        entry->record.CopyFrom(*store_.MarkDeleted(record));
        break;
    case KhbvCmdModify:
        if (store_.Find(number) == nullptr)
            return 0;
        canvas_->EraseComment(number);
        store_.Replace(record, entry->record);
        canvas_->DrawComment(number);
        break;
    case KhbvCmdUndelete: {
        const KcamMsgDBPrim* restored = store_.Restore(record);
        if (restored == nullptr)
            return 0;
        canvas_->DrawComment(number);
        entry->record.CopyFrom(*restored);
        break;
    }
    default:
        return 0;
    }
    if (!Save()) {
        Reload();
        return 0;
    }
    // The redo tail goes: everything newer than the current command, or the whole history without one.
    while (history_.Last() != nullptr && history_.Last() != current_)
        delete history_.Last();
    history_.Append(entry.get());
    current_ = entry.release();
    return Recorded();
}

int KhbvCommentMgr::Undo()
{
    if (commentFile_.empty() || canvas_ == nullptr || current_ == nullptr || !Replay(*current_, false))
        return 0;
    current_ = current_ == history_.First() ? nullptr : static_cast<KhbvCommentCmd*>(current_->Prev());
    return Recorded();
}

int KhbvCommentMgr::Redo()
{
    if (commentFile_.empty() || canvas_ == nullptr || current_ == history_.Last())
        return 0;
    auto* next = static_cast<KhbvCommentCmd*>(current_ != nullptr ? current_->Next() : history_.First());
    if (!Replay(*next, true))
        return 0;
    current_ = next;
    return Recorded();
}

bool KhbvCommentMgr::Replay(KhbvCommentCmd& command, bool forward)
{
    KcamMsgDBPrim& record = command.record;
    const std::int32_t number = record.Number();
    bool done = false;
    switch (command.code) {
    case KhbvCmdAdd:
    case KhbvCmdUndelete:
    case KhbvCmdDelete: {
        // An add or undelete shows its comment going forward and hides it going back; a delete the reverse.
        const bool show = (command.code != KhbvCmdDelete) == forward;
        if (show) {
            done = store_.Restore(record) != nullptr;
            if (done)
                canvas_->DrawComment(number);
        } else {
            done = store_.Find(number) != nullptr;
            if (done) {
                canvas_->EraseComment(number);
                store_.MarkDeleted(record);
            }
        }
        break;
    }
    case KhbvCmdModify:
        done = Swap(record);
        break;
    default:
        break;
    }
    if (!done)
        return false;
    if (!Save()) {
        Reload();
        return false;
    }
    return true;
}

bool KhbvCommentMgr::Swap(KcamMsgDBPrim& values)
{
    const std::int32_t number = values.Number();
    if (store_.Find(number) == nullptr)
        return false;
    canvas_->EraseComment(number);
    KcamMsgDBPrim replaced;
    store_.Replace(values, replaced);
    values.CopyFrom(replaced);
    canvas_->DrawComment(number);
    return true;
}

int KhbvCommentMgr::Recorded()
{
    // The comments are now those of the merged file, numbered anew: the history's numbers mean nothing.
    if (merged_)
        ClearHistory();
    return 1;
}
