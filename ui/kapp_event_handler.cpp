/*
 * Routes an event by type, or a bound action by number, to one virtual operation and hands its
 * answer back unchanged. Finish only stores the exit status and raises quitRequest, so the handler
 * still exists when it returns. BeforeHandling and AfterHandling bracket a delivery and share
 * depth.
 */
#include "ui/kapp_event_handler.h"

#include "graphics/kgr_device.h"
#include "ui/kapp_context.h"
#include "ui/kapp_event.h"

int KEventHandler::OnExpose(KEvent* event, std::uint32_t*)
{
    if (event->device != nullptr)
        event->device->ClearAll();
    return 0;
}

void KEventHandler::Finish(int exitStatus)
{
    Context()->exitStatus = exitStatus;
    quitRequest = 1;
}

int KEventHandler::DispatchByType(KEvent* e, std::uint32_t* s)
{
    switch (e->type) {
    case kEvButtonUp: return OnButtonUp(e, s);
    case kEvButtonDown: return OnButtonDown(e, s);
    case kEvButtonDbClick: return OnButtonDbClick(e, s);
    case kEvMouseMove: return OnMouseMove(e, s);
    case kEvKeyInput: return OnKeyInput(e, s);
    case kEvExpose: return OnExpose(e, s);
    case kEvEnter: return OnEnter(e, s);
    case kEvLeave: return OnLeave(e, s);
    case kEvMenu: return OnMenuEvent9(e, s);
    case kEvMenuNoPosition: return OnMenuEvent10(e, s);
    case kEvScroll: return OnScroll(e, s);
    case kEvWheel: return OnWheel(e, s);
    default: return 0;
    }
}

bool KCadEventHandler::FollowerListens() const
{
    // Both brackets ask this, so while tracing is suspended the depth count stands still as well
    // as the calls.
    return follower != nullptr && (Context()->traceFlags & KAppContext::kTraceSuspended) == 0;
}

void KCadEventHandler::BeforeHandling(KgrDevice* device)
{
    if (!FollowerListens())
        return;
    if (depth == 0)
        follower->OnHandlingBegins(device);
    ++depth;
}

void KCadEventHandler::AfterHandling(const KgeoPoint& position, KgrDevice* device)
{
    if (!FollowerListens())
        return;
    // With one nested run depth goes 1, 2, 1, 0 and the follower hears only the last step. If the
    // follower was attached after the beginning, the count would reach -1; it is put back to 0 and
    // the end is still reported.
    if (--depth <= 0) {
        depth = 0;
        follower->OnHandlingEnds(position, device);
    }
}

int KCadEventHandler::OnQuitAction(KEvent*, std::uint32_t*)
{
    Finish(0);
    return 1;
}

int KCadEventHandler::RunAction(int action, KEvent* e, std::uint32_t* s)
{
    switch (action) {
    case 1: return OnPointAction(e, s);
    case 2: return OnDeleteLastAction(e, s);
    case 3: return OnFinishAction(e, s);
    case 4: return OnQuitAction(e, s);
    case 5: return OnMenuAction(e, s);
    case 6: return OnHelpAction(e, s);
    default: return 0;
    }
}
