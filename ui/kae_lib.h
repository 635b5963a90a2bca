// "kae-lib": the primitive library through which the Scheme runtime reaches the application framework. It
// makes contexts and canvases, sends handler and context messages, reads a context's exit status, forces
// a handler off its stack, sets and reads the click threshold, makes the framework's input events from
// Scheme values (the event macro texts are calls of these primitives, so replaying a recording rebuilds
// the recorded events), and drives progress counters of the UI layer. Nothing in the system registers the
// library; a host that wants it calls KaeRegisterLibrary after starting the runtime.
//
// Objects travel as integers or handles: a context as its number (kapp_object_ids.h) or a handle, a UI
// canvas likewise, a counter as a handle. An integer or handle that names no registered context is a type
// error, never a pointer taken on trust.
#pragma once

#include "scheme/ksch_object.h"

// The 34 entries of the library.
const KschPrimitiveDef* KaeLibraryTable(int* count);
// Registers the library with the running runtime; 1 on success.
int KaeRegisterLibrary();

// The progress counter that the counter primitives drive: the UI layer's counter widget.
class KaeCounter {
public:
    virtual ~KaeCounter() = default;
    virtual void SetIdleMessage(const char* text) = 0;
    virtual void StartCounting(int total) = 0;
    virtual void Increment(const char* text) = 0;
    virtual void EndCounting() = 0;
    virtual int IsShown() = 0;
};
// Makes a counter from two integers, a title (null for none) and three colour names.
using KaeCounterFactory = KaeCounter* (*)(int a, int b, const char* title, const char* colour1,
                                          const char* colour2, const char* colour3);
// The UI layer's counter widget installs its factory here; without one "kae-defcounter:new" fails.
void KaeSetCounterFactory(KaeCounterFactory factory);
