// A small primitive library for the tests, the fuzz target and the benchmarks: list and vector
// operations, equality, integer arithmetic and comparison, apply, map and for-each (which call Scheme
// procedures through re-entry hooks), and display, write and newline. Nothing in the system registers
// primitives, so the product ships none; these exist so that Scheme programs can be run against the
// runtime through its host interface.
#pragma once

#include <iosfwd>

// Registers the primitives (after KschInitRuntime); 1 on success.
int KschRegisterTestPrimitives();
// Where display, write and newline print (default: the standard output stream).
void KschSetTestOutput(std::ostream* out);
// Scheme definitions of a few helpers on top of the primitives (cadr, memq, assv, zero?, negative?, ...):
// one datum per entry, null-terminated.
extern const char* const kKschTestPrelude[];
// Evaluates the prelude; 1 when every definition succeeded.
int KschLoadTestPrelude();
