// Keeping the prefetches of a function that does nothing else.
#pragma once

// The compiler takes a function that only prefetches for one without effect and drops its calls before it
// inlines them, prefetches and all. A call of this at the function's end is an empty statement the compiler
// must keep, on the address given: the function then has an effect, and its prefetches stay.
inline void KKeepPrefetches(const void* address)
{
    asm volatile("" : : "r"(address));
}
