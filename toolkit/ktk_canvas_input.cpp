// Merging of key repeats and wheel notches for a canvas window.
#include "toolkit/ktk_canvas_input.h"

#include "foundation/k_mb_code_set.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_session.h"

#include <algorithm>

namespace {

// Turns a canvas window's key, wheel and paint input into events for the session's dispatcher;
// without a session they go nowhere and their result stays 0. A key press is sent first, then
// queued repeats of it are swallowed and their count goes out as the value of a further press. The
// wheel position is remembered for later key events.
void dispatch(KtkEvent* event)
{
    if (KtkSession* session = KtkGetSession())
        session->GetDispatcher()->Dispatch(event);
}

// A queued key-down of the same key: special keys compare by code, character keys by their first byte.
bool sameKey(const KtkKey& key, const KtkKey& queued)
{
    if (key.IsSpecial())
        return queued.IsSpecial() && queued.SpecialCode() == key.SpecialCode();
    return !queued.IsSpecial() && queued.Character() == key.Character();
}

}  // namespace

int KtkCanvasInput::SendKeyPress(const KtkKey& key, int modifiers, KtkInputQueue& queue)
{
    KtkEvent event(KtkEv::KeyPress);
    event.position = lastPosition_;
    event.target = canvas_;
    event.targetBox = *canvas_->GetGeometryBox();
    event.key = key;
    event.modifiers = modifiers;
    event.value = repeatCount_;
    event.result = 0;
    dispatch(&event);
    const int result = event.result;
    if (canvas_->GetKeyCoalescing() != 1)
        return result;
    // HandleChar clears the lead byte only after its sends, so it still matches here.
    if (key.Character() != 0 && key.Character() == pendingLeadByte_)
        return result;      // a double-byte character is never merged
    repeatCount_ = 0;
    bool severalRepeats = false;
    const int limit = canvas_->GetKeyCoalesceLimit();
    KtkPendingInput message;
    while (queue.TakeKeyMessage(message)) {
        if (message.kind == KtkPendingInput::Char) {
            queue.SendNow(message);
            continue;
        }
        if (message.kind != KtkPendingInput::KeyDown)
            continue;       // other key messages are dropped
        // Another key ends the merging: it returns to the queue as a single press, and the count
        // is dropped. With a limit of 0, a single repeat of the same key is put back too.
        if (!sameKey(key, message.key) || (message.repeat <= 1 && limit == 0)) {
            message.repeat = 1;
            queue.PostBack(message);
            repeatCount_ = 0;
            return 1;
        }
        ++repeatCount_;
        if (message.repeat > 1)
            severalRepeats = true;
    }
    repeatCount_ = std::min(limit, repeatCount_);
    // Must follow the limit: with limit 3, five single repeats give 3, but one message with repeat
    // 4 gives 1, even when the limit is 0.
    if (severalRepeats)
        repeatCount_ = 1;
    // The merged press may find new repeats in turn; the recursion ends when a round counts none.
    return repeatCount_ > 0 ? SendKeyPress(key, modifiers, queue) : result;
}

void KtkCanvasInput::HandleChar(int code, int repeat, int modifiers, KtkInputQueue& queue)
{
    // A lead byte sends nothing and waits for the next call, whose repeat count then applies to
    // the whole character.
    if (pendingLeadByte_ == 0 && KMbCharLength(static_cast<unsigned char>(code)) == 2) {
        pendingLeadByte_ = code;
        return;
    }
    const KtkKey key = pendingLeadByte_ ? KtkKey(pendingLeadByte_, code) : KtkKey(code);
    for (int i = 0; i < repeat; ++i)
        SendKeyPress(key, modifiers, queue);
    pendingLeadByte_ = 0;
}

int KtkCanvasInput::HandleWheel(const KgeoPoint& position, int delta, int modifiers, KtkInputQueue& queue)
{
    lastPosition_ = position;
    KtkEvent event(KtkEv::Wheel);
    event.position = position;
    event.target = canvas_;
    event.modifiers = modifiers;
    // Only the direction is passed on: deltas 120 and 240 both give 1, a negative one gives 0.
    event.value = delta > 0 ? 1 : 0;
    event.button = 2;
    event.result = 0;
    dispatch(&event);
    if (event.result == 0)
        return 0;
    KtkPendingInput message;
    // Once handled, queued notches in the same direction are dropped; the first opposite one goes
    // back and ends the loop.
    while (queue.TakeWheelMessage(message)) {
        if ((message.delta > 0) != (delta > 0)) {
            queue.PostBack(message);
            break;
        }
    }
    return 1;
}

void KtkCanvasInput::HandlePaint(const KgeoBox& update, const KgeoBox& client)
{
    areaBox_ = client;
    // Grown by one on each side: (10,10,50,40) becomes (9,9,51,41), without clipping to the client
    // area.
    visibleBox_ = KgeoBox(update.x1 - 1, update.y1 - 1, update.x2 + 1, update.y2 + 1);
    KtkEvent event(KtkEv::Expose);
    event.target = canvas_;
    event.area = visibleBox_;
    event.targetBox = areaBox_;
    dispatch(&event);
}
