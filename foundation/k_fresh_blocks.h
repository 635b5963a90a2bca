// KFreshBlockSupply: blocks of one huge page (2 MB, aligned to their size and advised as huge) made present
// ahead of need on a thread of the supply's own. The first write into fresh memory costs the kernel a fault
// and a cleared page, and a huge page at times a compaction that stalls the writer for milliseconds: a
// reader that fills block after block (a design's primitives, its figures) pays all of that on its own
// thread unless the block it asks for is present already.
//
// States: idle (no worker, nothing ready) -> Take starts the worker -> working (it keeps at most kAhead
// blocks ready, and sleeps while they wait) -> Release ends the worker and shelves the blocks not taken
// (k_recycled_blocks.h) -> idle. Take hands out a block kept on the process's shelf when there is one, else
// a ready block, else a fresh block that its caller faults in as it writes; a worker that cannot start or a
// system that refuses the advice leaves every block fresh. A block taken is the caller's, given back with
// KRecycledBlocks::Give (or freed with std::free). Safe to use from any thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

class KFreshBlockSupply {
public:
    static constexpr std::size_t kBlockBytes = std::size_t(2) << 20;
    // Blocks kept ready: a reader fills one in milliseconds and the worker makes one in less, so one is
    // enough; each one ready is memory held beside the design's until it is taken or released.
    static constexpr std::size_t kAhead = 1;

    KFreshBlockSupply() = default;
    ~KFreshBlockSupply() { Release(); }
    KFreshBlockSupply(const KFreshBlockSupply&) = delete;
    KFreshBlockSupply& operator=(const KFreshBlockSupply&) = delete;

    // A block of kBlockBytes aligned to its size, present when one was ready; null without memory.
    void* Take();
    // Ends the worker and shelves the ready blocks (the blocks taken stay their takers'); the next Take may
    // start a worker again, even where the last one failed.
    void Release();
    // Blocks ready now (for tests).
    std::size_t ReadyCount();

private:
    void Work();

    // Held through a whole Release: a second Release must not clear stopping_ while the first still waits
    // for the worker to see it (the worker would go on and the first would wait for ever).
    std::mutex releasing_;
    std::mutex lock_;
    std::condition_variable wake_;   // the worker waits on it while kAhead blocks are ready
    std::thread worker_;             // joinable while working
    bool stopping_ = false;          // set by Release while it ends the worker
    bool failed_ = false;            // the worker could not start, or found no memory: blocks stay fresh
    void* ready_[kAhead] = {};       // [0, readyCount_) present and untouched since
    std::size_t readyCount_ = 0;
};

// Makes [memory, memory + bytes) present for writing, as a first write into each page would; false when the
// system does not do it in one call (the pages then fault in at their first use). `memory` lies on a 4 KB page
// boundary.
bool KMakePresent(void* memory, std::size_t bytes);
