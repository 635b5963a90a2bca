/* The C interface of the viewer core: comments on the canvas (see khbv_api.h for the conventions).
 *
 *   KhbvInputComment     the text of a new comment; the next click on the canvas places it (0 for an empty
 *                        text)
 *   KhbvCommentCopy      the next click places a copy of the picked comment
 *   KhbvCommentMove      the next click moves the picked comment there
 *   KhbvCommentDelete    deletes the picked comment
 *   KhbvJumpToComment    shows the comment of that number (zooming to the view it was written in) and
 *                        highlights its text
 */
#ifndef HBV_VIEWER_CORE_API_KHBV_API_COMMENTS_H
#define HBV_VIEWER_CORE_API_KHBV_API_COMMENTS_H

#include "viewer/core/api/khbv_api.h"

#ifdef __cplusplus
extern "C" {
#endif

int KhbvInputComment(KhbvContext* context, const char* text);
int KhbvCommentCopy(KhbvContext* context);
int KhbvCommentMove(KhbvContext* context);
int KhbvCommentDelete(KhbvContext* context);
int KhbvJumpToComment(KhbvContext* context, int32_t number);

#ifdef __cplusplus
}
#endif

#endif
