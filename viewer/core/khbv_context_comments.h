// KhbvContextComments: the comments of a viewer context's open design on its main canvas. It owns the
// comment manager (records, file, lock, undo history: khbv_comment_mgr.h), draws and erases comment texts
// for it, and holds the comment being placed: the text of a new comment, the comment picked for a copy or
// a move, or the comment jumped to.
//
// A comment is drawn when it is not deleted, is shown and has a text: its text at its position (the centre
// of the canvas's window when it has none) in the context's Japanese font, colour 1 (erased in colour 0;
// 0xffff while the context prints). Number -1 is the placement preview.
#pragma once

#include "geometry/kgeo_vector_text.h"
#include "viewer/core/cam/kcam_msg_db.h"
#include "viewer/core/khbv_comment_mgr.h"

class KgrDevice;
class KhbvContext;

class KhbvContextComments : public KhbvCommentCanvas {
public:
    explicit KhbvContextComments(KhbvContext& context) : context_(context) {}

    KhbvCommentMgr& Manager() { return manager_; }
    // The comment being placed (copied, moved, jumped to).
    KcamMsgDBPrim& Pending() { return pending_; }
    // The dragged preview, drawn and erased under number -1.
    KcamMsgDBPrim& Preview() { return preview_; }
    // 0 hides every comment.
    int shown = 1;

    void DrawComment(std::int32_t number) override { Paint(number, 1); }
    void EraseComment(std::int32_t number) override { Paint(number, 0); }
    void DrawAllComments() override { PaintAll(1); }
    void EraseAllComments() override { PaintAll(0); }
    // The canvas drawing's part: every drawable comment on the device.
    void DrawOn(KgrDevice& device);
    // The first shown, undeleted comment after `after` (a store position, -1 for the start) whose text box
    // holds the point; its position in the store, or -1.
    int FindAt(const KgeoPoint& point, int after);
    // The text of a comment as drawn on the main canvas.
    KgeoVectorText TextOf(const KcamMsgDBPrim& record, KgrDevice& device) const;

private:
    void Paint(std::int32_t number, int colour);
    void PaintAll(int colour);
    void Draw(KgrDevice& device, const KcamMsgDBPrim& record) const;
    KgrDevice* MainDevice() const;

    KhbvContext& context_;
    KhbvCommentMgr manager_;
    KcamMsgDBPrim pending_;
    KcamMsgDBPrim preview_;
};
