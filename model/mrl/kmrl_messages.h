// Message numbers that the manufacturing library pushes on the process error stack beyond those of the
// layout model (model/layout/klay_messages.h, whose 9011 "Not managed by parent object." it shares). None
// of these has a text: they show as the generic "Message No.%d".
//
// A refused value is reported (severity 2, KReportError) and leaves the member as it was; a copy that
// cannot be allocated, a list item that names no object and a line whose processes cannot be deleted are
// posted (severity 3, KmrlPost).
#pragma once

#include <cstdint>

enum : std::int32_t {
    KmrlMsgLineNotDeleted = 21208,        // posted: the processes of the root's line could not be deleted
    KmrlMsgPhotoMachineNoCopy = 21211,    // posted: no room for the copy of a photo machine specification
    KmrlMsgDrillMachineNoCopy = 21212,    // posted: the same for a drill machine specification
    KmrlMsgPhotoTableNoCopy = 21213,      // posted: the same for a photo tool table
    KmrlMsgDrillTableNoCopy = 21214,      // posted: the same for a drill tool table
    KmrlMsgPhotoFormatNoCopy = 21215,     // posted: the same for a photo NC format
    KmrlMsgBadListIndex = 21218,          // a list index of 0 or above the count
    KmrlMsgNoListedObject = 21219,        // posted: a list item names no object, or a deleted one
    KmrlMsgNotPrintable = 21220,          // a name or code that is not printable text
    KmrlMsgBadNumberFormat = 21221,       // a digit pattern other than zeros with one point or V
    KmrlMsgBadSize = 21222,               // a size (or the spoke count of a round thermal) out of range
    KmrlMsgBadAngle = 21223,              // an angle above 359 degrees
    KmrlMsgBadRange = 21224,              // a spoke count of a square thermal, a sequence range, a word 3 of 0
    KmrlMsgWrongApertureType = 21227,     // an aperture whose type does not belong to the list
};

// Pushes a message with severity 3 (the library's "post"); answers 0 like KReportError.
int KmrlPost(std::int32_t number);
