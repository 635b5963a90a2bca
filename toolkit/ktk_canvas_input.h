// KtkCanvasInput: the paint, key and wheel input of one canvas window. A paint exposes the update
// rectangle grown by one pixel on every side (lines drawn on its edge are repainted whole). While
// the board redraws, key repeats and wheel notches pile up in the window's queue; with key merging on
// (KtkGraphics::StoreModePair) queued repeats of the key just sent are taken out and sent as one more key
// event whose value says how many repeats it stands for (at most the canvas's limit; with limit 0 the
// first queued repeat is put back at once). A wheel event that a handler consumed swallows the queued
// notches turning the same way. A queued message that does not belong to the merge is put back, never lost.
// The binding owns one per canvas window and hands it its queue of pending messages.
#pragma once

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box.h"
#include "toolkit/ktk_key.h"

class KtkGraphics;

// A message waiting in a canvas window's queue.
struct KtkPendingInput {
    enum Kind { Char, KeyDown, Wheel, Other };
    Kind kind = Other;
    KtkKey key;         // KeyDown: the translated key; Char: the character
    int repeat = 1;     // the message's own repeat count
    int delta = 0;      // Wheel: positive turns forward
};

class KtkInputQueue {
public:
    virtual ~KtkInputQueue() = default;
    // Removes the next key message (Char, KeyDown or Other); false when none is queued.
    virtual bool TakeKeyMessage(KtkPendingInput& message) = 0;
    // Removes the next wheel message; false when none is queued.
    virtual bool TakeWheelMessage(KtkPendingInput& message) = 0;
    // Queues the message again, behind what is queued.
    virtual void PostBack(const KtkPendingInput& message) = 0;
    // Delivers a character message at once (it is not merged).
    virtual void SendNow(const KtkPendingInput& message) = 0;
};

class KtkCanvasInput {
public:
    explicit KtkCanvasInput(KtkGraphics* canvas) : canvas_(canvas) {}

    // Sends a key press (kind 3, result preset 0) and merges queued repeats; answers the result word.
    int SendKeyPress(const KtkKey& key, int modifiers, KtkInputQueue& queue);
    // A character message: a lead byte waits for its second byte; each repeat becomes a key press.
    void HandleChar(int code, int repeat, int modifiers, KtkInputQueue& queue);
    // Sends a wheel event (kind 33, result preset 0); when consumed (a non-zero result), swallows queued
    // notches of the same direction and answers 1; else answers 0.
    int HandleWheel(const KgeoPoint& position, int delta, int modifiers, KtkInputQueue& queue);
    // Sends the expose event of a paint: area = the update rectangle grown by one pixel, targetBox = the
    // client area. Both boxes are kept for the canvas's GetVisibleBox and area box.
    void HandlePaint(const KgeoBox& update, const KgeoBox& client);
    const KgeoBox& GetVisibleBox() const { return visibleBox_; }
    const KgeoBox& GetAreaBox() const { return areaBox_; }

    void SetLastPosition(const KgeoPoint& p) { lastPosition_ = p; }
    int GetPendingLeadByte() const { return pendingLeadByte_; }

private:
    KtkGraphics* canvas_;
    int repeatCount_ = 0;
    KgeoPoint lastPosition_{0, 0};
    int pendingLeadByte_ = 0;
    KgeoBox visibleBox_;
    KgeoBox areaBox_;
};
