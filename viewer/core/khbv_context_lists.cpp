// Building a viewer context's display lists: see khbv_context.h.
#include "viewer/core/khbv_context.h"

#include "graphics/kgr_context.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/khbv_display_lists.h"

#include <new>

namespace {

// A figure the drawing modes found no memory for is left out of the picture, and the design stays shown.
void TellPictureIncomplete()
{
    KcamAppErrorLog().Warning(kKhbvMsgPictureIncomplete);
    KcamAppErrorLog().Flush();
}

}  // namespace

void KhbvContext::BuildDisplayLists()
{
    KgrContext* graphics = GraphicsContext();
    if (graphics == nullptr || graphics->DisplayList() == nullptr)
        return;
    KgrDisplayList& list = *graphics->DisplayList();
    // Memory may be back: the lists that lack figures are converted again rather than kept.
    KhbvDropDisplayLists(list, *database_, incompleteLists_);
    ForgetIncompleteLists();
    listsIncomplete_ = !KhbvBuildDisplayListsWhole(list, *database_, incompleteLists_);
    if (listsIncomplete_)
        TellPictureIncomplete();
}

void KhbvContext::BuildShownIncompleteLists()
{
    if (incompleteShown_)
        BuildDisplayListsKeepingDesign();
}

void KhbvContext::BuildDisplayListsKeepingDesign()
{
    try {
        BuildDisplayLists();
    } catch (const std::bad_alloc&) {
        // The lists this build made are gone again: the picture lacks them until the next drawing builds them.
        listsIncomplete_ = true;
        TellPictureIncomplete();
    }
}

void KhbvContext::ForgetIncompleteLists()
{
    listsIncomplete_ = false;
    incompleteLists_.clear();
    incompleteShown_ = false;
}
