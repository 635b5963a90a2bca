// KhbvPrimPool: the memory of the display primitives. A design of a million primitives makes a million of
// them in a row and drops them all at once when it closes; one heap block each costs the allocator's
// bookkeeping every time, and most of all after a previous design freed a million blocks of mixed sizes.
// The pool cuts slots of one size from blocks of 64 KB (below the size the system allocator maps fresh
// pages for, so a closed design's blocks serve the next one), past the first 32 from blocks of one huge
// page each, made present on a thread of their own while the reader fills the one before
// (k_fresh_blocks.h), and keeps freed slots on a free list. When the last slot is freed (the design
// closed and no copy of a primitive is left) every block goes back, with the one made ready ahead.
// Requests of any other size go to the global allocator. Safe to use from any thread.
//
// Taking the lock is an atomic exchange, which waits for every memory access before it: a reader that
// makes a primitive per object it loads would wait so once per primitive. While a SlotRun lives on a
// thread, the thread takes fresh slots a run at a time and hands them out without the lock (a freed slot
// is still taken first); the run's end gives back those not handed out.
#pragma once

#include <cstddef>

namespace KhbvPrimPool {

// The size of a slot; a request of at most this many bytes takes one.
constexpr std::size_t kSlotBytes = 128;

void* Allocate(std::size_t bytes);
// The requests of the thread that makes one are served from runs of slots while it lives (nested runs
// are one run). Its end closes a read: the huge block made ready ahead goes back then.
class SlotRun {
public:
    SlotRun();
    ~SlotRun();
    SlotRun(const SlotRun&) = delete;
    SlotRun& operator=(const SlotRun&) = delete;
};
void Release(void* memory, std::size_t bytes);
// Slots given back together, as a database that goes gives back all of its primitives: each is linked as it
// comes, while its memory is in the cache, and the batch joins the free list under one lock when it ends.
// When the batch holds every slot in use, the blocks go back whole and the links are never read.
class ReleaseBatch {
public:
    ReleaseBatch() = default;
    ~ReleaseBatch();
    ReleaseBatch(const ReleaseBatch&) = delete;
    ReleaseBatch& operator=(const ReleaseBatch&) = delete;
    // A slot of a request of `bytes` (Allocate's answer); a request larger than a slot goes at once.
    void Add(void* memory, std::size_t bytes);

private:
    void* first_ = nullptr;   // the slots added, newest first, linked through their first word
    void* last_ = nullptr;
    std::size_t count_ = 0;
};
// Slots in use, blocks held and huge blocks made ready ahead (for tests).
std::size_t SlotsInUse();
std::size_t BlocksHeld();
std::size_t BlocksReadyAhead();

}  // namespace KhbvPrimPool
