// Small integers that name framework objects to the Scheme runtime, whose integers are 32 bits wide while
// the objects' addresses are not: a context gets its number when it is made, a UI canvas when a framework
// canvas takes it, and each gives it up when it goes, so that a stale number names nothing.
#pragma once

#include <cstdint>

// The number of an object, given on first request (never 0).
std::int32_t KappObjectId(const void* object);
// The object a number names, or null.
void* KappObjectOfId(std::int32_t id);
// Forgets the object's number.
void KappForgetObject(const void* object);
