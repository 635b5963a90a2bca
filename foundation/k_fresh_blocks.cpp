// Blocks made present ahead of need: see k_fresh_blocks.h.
#include "foundation/k_fresh_blocks.h"

#include "foundation/k_recycled_blocks.h"

#include <sys/mman.h>

#include <cstdlib>
#include <system_error>
#include <utility>

namespace {

constexpr std::size_t kSmallPageBytes = 4096;
static_assert(KFreshBlockSupply::kBlockBytes == KRecycledBlocks::kBlockBytes, "a kept block serves as a fresh one");

// A block of one huge page, advised as such (only advice: without huge pages it works the same); null
// without memory.
void* FreshBlock()
{
    void* block = std::aligned_alloc(KFreshBlockSupply::kBlockBytes, KFreshBlockSupply::kBlockBytes);
    if (block != nullptr)
        madvise(block, KFreshBlockSupply::kBlockBytes, MADV_HUGEPAGE);
    return block;
}

// A fresh block with every page present: asked of the system in one call, else written a byte a page.
void* PresentBlock()
{
    void* block = FreshBlock();
    if (block != nullptr && !KMakePresent(block, KFreshBlockSupply::kBlockBytes)) {
        auto* bytes = static_cast<volatile unsigned char*>(block);
        for (std::size_t at = 0; at < KFreshBlockSupply::kBlockBytes; at += kSmallPageBytes)
            bytes[at] = 0;
    }
    return block;
}

}  // namespace

bool KMakePresent(void* memory, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    return madvise(memory, bytes, MADV_POPULATE_WRITE) == 0;
#else
    (void)memory;
    (void)bytes;
    return false;
#endif
}

void* KFreshBlockSupply::Take()
{
    // A block an emptied pool left is present already, and costs nothing while it waits on the shelf.
    void* kept = KRecycledBlocks::Take();
    {
        const std::lock_guard<std::mutex> held(lock_);
        if (kept == nullptr && readyCount_ > 0) {
            void* block = ready_[--readyCount_];
            wake_.notify_one();
            return block;
        }
        if (!worker_.joinable() && !failed_ && !stopping_) {
            try {
                worker_ = std::thread([this] { Work(); });
            } catch (const std::system_error&) {
                failed_ = true;
            }
        }
    }
    return kept != nullptr ? kept : FreshBlock();
}

void KFreshBlockSupply::Work()
{
    std::unique_lock<std::mutex> held(lock_);
    while (!stopping_) {
        if (readyCount_ == kAhead) {
            wake_.wait(held);
            continue;
        }
        held.unlock();
        void* block = PresentBlock();
        held.lock();
        if (block == nullptr) {
            failed_ = true;
            return;
        }
        if (stopping_) {
            std::free(block);
            return;
        }
        ready_[readyCount_++] = block;
    }
}

void KFreshBlockSupply::Release()
{
    const std::lock_guard<std::mutex> one(releasing_);
    std::thread worker;
    {
        const std::lock_guard<std::mutex> held(lock_);
        stopping_ = true;
        worker = std::move(worker_);
    }
    wake_.notify_all();
    if (worker.joinable())
        worker.join();
    const std::lock_guard<std::mutex> held(lock_);
    while (readyCount_ > 0)
        KRecycledBlocks::Give(ready_[--readyCount_]);   // present: the next pool's first block
    stopping_ = false;
    failed_ = false;   // the next design tries again
}

std::size_t KFreshBlockSupply::ReadyCount()
{
    const std::lock_guard<std::mutex> held(lock_);
    return readyCount_;
}
