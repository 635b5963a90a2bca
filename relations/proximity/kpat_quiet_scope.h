// The relations answer by their result and post nothing: the geometry helpers they call may post status
// numbers on the way (a segment pair without a crossing, a null vector, a zero-length line), which would
// flood the three-entry error stack with noise that no caller reads. The scope captures what a relation's
// top entry posts into a log that is dropped when the entry returns.
#pragma once

#include "foundation/k_error_stack.h"

class KpatQuietScope {
public:
    KpatQuietScope() = default;
    KpatQuietScope(const KpatQuietScope&) = delete;
    KpatQuietScope& operator=(const KpatQuietScope&) = delete;

private:
    // What the relation posts goes to a log of its own, which is dropped: the stack the thread posts to
    // (the process-wide one, or the log of a capture in progress) is never touched.
    KErrorLog noise_;
    const KErrorCapture capture_{noise_};
};
