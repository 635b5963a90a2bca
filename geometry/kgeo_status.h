// Status codes of the geometry library and its posters. Figure code never throws: a failing operation posts
// a code on the process error stack (foundation/k_error_stack.h) and answers 0 or its failure value.
// Codes 770-779 are the geometry's own; other subsystems post their own numbers through KgeoPostError.
#pragma once

#include <cstdint>

enum KgeoStatus : std::int32_t {
    KgeoStatusNullDirection = 770,     // a direction vector of length 0; a degenerate oval's box; bad index
    KgeoStatusBadInsertIndex = 771,    // insertion index outside 0..count (severity 2)
    KgeoStatusNoMemory = 772,          // out of memory for a point array (severity 4)
    KgeoStatusCollinear = 773,         // three points on one line where a circle through them is asked for
    KgeoStatusBoxesApart = 774,        // two boxes do not meet (warning, severity 1)
    KgeoStatusBadTangentArc = 776,     // an arc that cannot serve as a tangent arc
    KgeoStatusCoincidentPoints = 777,  // two coincident points where a line through them is asked for
    KgeoStatusZeroDirection = 778,     // a line of zero direction in an on-line test or an intersection
    KgeoStatusNoCrossing = 779,        // no crossing point where one is asked for
};

int KgeoPostError(std::int32_t code);     // pushes (code, 3); answers 0
int KgeoPostWarning(std::int32_t code);   // pushes (code, 1); answers 0
